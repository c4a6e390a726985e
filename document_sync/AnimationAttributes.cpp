/*
 * Turns the animation of a page item into text attributes. CollectAnimationAttributes reads the
 * animation record for the plain fields and calls the other functions for key frames, triggers and
 * the motion path; the key-frame getters fetch the record again through the item. Lists are built
 * with "|" after each entry and the last one is stripped at the end, except that
 * AnimationTriggerEvents leaves it on so that page events can be appended. Whatever the host
 * cannot supply leads to an empty text or list, not to an error.
 */
#include "document_sync/AnimationAttributes.h"

#include "HostIds.h"
#include "IAnimationTiming.h"
#include "IHierarchy.h"
#include "IInteractive.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_sync/PageItemAttributes.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "page_builder/PageItemVocabulary.h"

using namespace vocabulary;

namespace {
PMString Flag(bool16 set) { return NonTranslatable(set ? "True" : "False"); }

// The key frames of the item's animation that the member names; "" without animation.
PMString KeyFrames(const UIDRef& item, K2Vector<AnimationKeyFrame> AnimationRecord::*list) {
  PMString text = NonTranslatable();
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord animation;
  // GetAnimation answers false for an item without animation, and the text is still empty at this
  // point.
  if (!animations || !animations->GetAnimation(item, &animation)) return text;
  // The member pointer picks one of the record's key-frame lists, so the four getters share this
  // loop.
  for (const AnimationKeyFrame& keyFrame : animation.*list) {
    text.AppendNumber(double(keyFrame.value), 2);
    text.Append("|");
  }
  // Two key frames have given "v1|v2|" by now and leave as "v1|v2".
  return StripTrailingSeparator(text, NonTranslatable("|"));
}

}  // namespace

PMString GetOpacityKeyFrames(const UIDRef& item) { return KeyFrames(item, &AnimationRecord::opacityKeyFrames); }
PMString GetRotationKeyFrames(const UIDRef& item) { return KeyFrames(item, &AnimationRecord::rotationKeyFrames); }
PMString GetXKeyFrames(const UIDRef& item) { return KeyFrames(item, &AnimationRecord::xKeyFrames); }
PMString GetYKeyFrames(const UIDRef& item) { return KeyFrames(item, &AnimationRecord::yKeyFrames); }

PMString AnimationTriggerEvents(const UIDRef& item) {
  PMString events = NonTranslatable();
  InterfacePtr<IAnimationTimingUtils> timing(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  K2Vector<int32> triggers;
  if (!timing || !timing->GetTriggers(item, &triggers)) return events;
  // The names stand in the order of the trigger codes, starting at kOnSelfClick, and carry their
  // own separator. A name added or moved here must keep that order and the limit of 6 below.
  static const char* const kNames[] = {"OnSelfClick|", "OnSelfRollover|", "OnClick|",
                                       "OnRelease|",   "OnRollover|",     "OnRolloff|"};
  for (int32 code : triggers) {
    // Codes are counted from kOnSelfClick, which is 3: code 5 gives index 2, "OnClick|", while 2
    // gives -1 and 9 gives 6, both outside the table and written as "None|".
    const int32 index = code - IAnimationTimingUtils::kOnSelfClick;
    events.Append(NonTranslatable(index >= 0 && index < 6 ? kNames[index] : "None|"));
  }
  return events;
}

bool IsAnimatedOnPageEvent(const UIDRef& item, int32 pageEvent) {
  // The hierarchy is only tested for presence; an item without one is not looked up in any timing.
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return false;
  InterfacePtr<IAnimationTimingUtils> timing(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  if (!timing) return false;
  // Page events are kept with the timing owner, not with the item, so the owner has to be found
  // before the item's position can be asked for.
  const UIDRef owner = timing->GetTimingOwner(item);
  if (!owner.IsValid()) return false;
  // Only -1 means that the event does not start the item; position 0 is the first in the event's
  // list and counts.
  return timing->GetPageEventPosition(owner, pageEvent, item) != -1;
}

PMString FormatMotionPathPoint(const PMPathPoint& point, const PMRect& reference) {
  PMString text = NonTranslatable();
  // The separator goes before each number, so the type word comes first and no ";" is left at the
  // end. With the reference's left at 10, an x of 82 is 72 points away and is written as 25.4
  // millimetres.
  auto append = [&](const PMPoint& p) {
    text.Append(";");
    text.Append(RealText(PointsToMillimetres(p.X() - reference.Left())));
    text.Append(";");
    text.Append(RealText(PointsToMillimetres(p.Y() - reference.Top())));
  };
  switch (point.type) {
    case PMPathPoint::kCS:
    case PMPathPoint::kCK:
      text.Append(point.type == PMPathPoint::kCS ? "kCS" : "kCK");
      // The order left, anchor, right is part of the format, because the fields carry no names.
      append(point.left);
      append(point.anchor);
      append(point.right);
      break;
    case PMPathPoint::kL:
      text.Append("kL");
      // A straight point is written from its left member alone, as CollectPathPoints also does.
      append(point.left);
      break;
    default:
      break;
  }
  return text;
}

// The stand-in keeps a motion path in pasteboard coordinates, so the points are only measured
// from the owner page's left-top corner.
PMString GetMotionPathText(const UIDRef& item, const K2Vector<PMPathPoint>& path) {
  InterfacePtr<IPage> page(item.GetDataBase(), GetOwnerPage(item), kPageIID);
  if (!page) return NonTranslatable();
  const PMRect reference = page->GetBoundsInPasteboard();
  PMString text = NonTranslatable();
  for (const PMPathPoint& point : path) {
    const PMString one = FormatMotionPathPoint(point, reference);
    // An unknown point type gives an empty text; appending it would leave an empty field between
    // two separators.
    if (one.IsEmpty()) continue;
    text.Append(one);
    text.Append("|");
  }
  return StripTrailingSeparator(text, NonTranslatable("|"));
}

AttrPairList CollectAnimationAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  AnimationRecord animation;
  if (!animations || !animations->GetAnimation(item, &animation)) return pairs;
  // The presets are the application's: the host keeps none in documents.
  InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
  InterfacePtr<IMotionPresetList> presets(presetUtils ? presetUtils->QueryMotionPresetList(nullptr) : nullptr);
  if (!presets) return pairs;
  // A negative position means that the list has no preset of this name. The Animation pair is then
  // still written, with an empty value, so the number of pairs stays the same.
  const int32 position = presets->FindByName(animation.preset);

  PMString duration = NonTranslatable();
  duration.AppendNumber(double(animation.duration), 3);
  // Both tables are indexed by the record's own codes, ease 0 to 3 and mode 0 to 2, so their order
  // must follow those codes.
  static const char* const kSpeeds[] = {"None", "EaseIn", "EaseOut", "EaseInOut"};
  static const char* const kModes[] = {"AnimateFrom", "AnimateTo", "kAnimateOffset"};
  PMString events = AnimationTriggerEvents(item);
  // Page events follow the item's own triggers: a click trigger and a page load give
  // "OnClick|OnPageLoad|", which is stripped to "OnClick|OnPageLoad" when the pair is written.
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageLoad)) events.Append("OnPageLoad|");
  if (IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageClick)) events.Append("OnPageClick|");

  AppendPair(pairs, WrittenName(kAnimationAnimation), position >= 0 ? presets->GetNthName(position) : NonTranslatable());
  AppendPair(pairs, WrittenName(kAnimationDuration), duration);
  AppendPair(pairs, WrittenName(kAnimationHideA), Flag(animation.hideAfterAnimating));
  AppendPair(pairs, WrittenName(kAnimationHideI), Flag(animation.hideUntilAnimated));
  AppendPair(pairs, WrittenName(kAnimationNPlays), IntToWideString(animation.playCount));
  AppendPair(pairs, WrittenName(kAnimationOpKeyFr), GetOpacityKeyFrames(item));
  AppendPair(pairs, WrittenName(kAnimationLoop), Flag(animation.loop));
  AppendPair(pairs, WrittenName(kAnimationRotKeyFr), GetRotationKeyFrames(item));
  AppendPair(pairs, WrittenName(kAnimationXKeyFr), GetXKeyFrames(item));
  AppendPair(pairs, WrittenName(kAnimationYKeyFr), GetYKeyFrames(item));
  // The range is tested before the table is read: ease 2 gives "EaseOut", while 4 or -1 gives
  // "None". The mode below falls back to "AnimateFrom" in the same way.
  AppendPair(pairs, WrittenName(kAnimationSpeed), NonTranslatable(animation.ease >= 0 && animation.ease <= 3 ? kSpeeds[animation.ease] : "None"));
  AppendPair(pairs, WrittenName(kAnimationAnimate), NonTranslatable(animation.mode >= 0 && animation.mode <= 2 ? kModes[animation.mode] : "AnimateFrom"));
  AppendPair(pairs, WrittenName(kAnimationEvents), StripTrailingSeparator(events, NonTranslatable("|")));
  AppendPair(pairs, WrittenName(kAnimationAniPath), GetMotionPathText(item, animation.motionPath));
  return pairs;
}
