// Animation of a new page item: the motion preset that the element's "Animation" names, its
// timing, visibility, repetition, easing and direction, and the motion path of "AniPath".
#include "HostIds.h"
#include "IInteractive.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/Pages.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

using namespace vocabulary;

namespace {

constexpr NamedValue kEasings[] = {{"None", 0}, {"EaseIn", 1}, {"EaseOut", 2}, {"EaseInOut", 3}};
constexpr NamedValue kAnimateModes[] = {{"AnimateFrom", 0}, {"AnimateTo", 1}, {"kAnimateOffset", 2}};

// The attribute's value ("" when the element has none), found by one look-up of the name.
WideString Value(const XMLReference& element, vocabulary::Name name) {
  return ReadElementAttribute(element, vocabulary::ReadName(name)).value;
}

}  // namespace

void PageContentBuilder::ReadAnimation(const UIDRef& document, const UIDRef& item, const XMLReference& element,
                                       UID page) {
  const WideString name = Value(element, kAnimationAnimation);
  if (name.IsEmpty()) return;
  InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
  InterfacePtr<IMotionPresetList> presets(presetUtils ? presetUtils->QueryMotionPresetList(nullptr) : nullptr);
  if (!presets) return;
  // The preset must stand after the first place of the list: position 0 is refused like a name
  // that the list does not hold.
  const int32 position = presets->FindByName(PMString(name));
  if (position <= 0) {
    InterfacePtr<IIDXMLElement> xml(element.Instantiate());
    PMString message = AttributeText(xml ? xml->GetTagString() : WideString(), TextOf(kAnimationAnimation), name);
    message.Append(NonTranslatable(position < 0 ? ": the host has no motion preset of that name"
                                      : ": the preset at the first place of the host's list is not applied"));
    message.Append(NonTranslatable("; the item is not animated"));
    AddSubstitution(NonTranslatable(TextOf(kAnimationAnimation)), message);
    return;
  }
  const UID preset = presets->GetNthPresetUID(position);
  InterfacePtr<IAnimationUtils> animation(UtilsBoss::QueryUtils<IAnimationUtils>());
  if (preset == kInvalidUID || !animation) return;
  animation->ApplyMotionPreset(item, presets->GetDataBase(), preset);

  // A duration or play count that is no number is its default, with a publish error.
  PMReal duration = 1.0, plays = 1.0;
  ReadNumber(element, kAnimationDuration, duration, "the duration is 1 second");
  ReadNumber(element, kAnimationNPlays, plays, "it plays once");
  animation->SetDuration(item, duration);
  animation->SetHideAfterAnimating(item, ReadFlag(element, kAnimationHideA, false, "the item is not hidden after it") ? kTrue : kFalse);
  animation->SetHideUntilAnimated(item, ReadFlag(element, kAnimationHideI, false, "the item is not hidden before it") ? kTrue : kFalse);
  animation->SetPlayCount(item, static_cast<int32>(double(plays)));
  animation->SetLoop(item, ReadFlag(element, kAnimationLoop, false, "the animation plays once") ? kTrue : kFalse);
  animation->SetEaseType(item, ValueByName(kEasings, Value(element, kAnimationSpeed), 0));
  animation->SetAnimateMode(item, ValueByName(kAnimateModes, Value(element, kAnimationAnimate), 0));
  K2Vector<PMPathPoint> path;
  ReadMotionPath(document, page, element, path);
  animation->SetMotionPath(item, path);
}

void PageContentBuilder::ReadMotionPath(const UIDRef& document, UID page, const XMLReference& element,
                                        K2Vector<PMPathPoint>& points) {
  const PMString text(Value(element, kAnimationAniPath));
  PMPoint origin;
  if (text.IsEmpty() || !PageOrigin(document, page, origin)) return;
  // A coordinate that is no length within the page bounds leaves its point out; an empty one is 0.
  bool usable = true;
  const auto at = [&](const K2Vector<PMString>& fields, size_t x) {
    PMReal px = 0.0, py = 0.0;
    usable = ReadGeometryText(WideString(fields[x]), GeometryKind::kLength, fLengthsInMillimetres, px,
                              &fMillimetreUnit) != GeometryRead::kRefused &&
             usable;
    usable = ReadGeometryText(WideString(fields[x + 1]), GeometryKind::kLength, fLengthsInMillimetres, py,
                              &fMillimetreUnit) != GeometryRead::kRefused &&
             usable;
    return PMPoint(px + origin.X(), py + origin.Y());
  };
  for (const PMString& pointText : SplitString(text, NonTranslatable("|"))) {
    // A point without fields ends the path: what follows it is not read.
    if (pointText.IndexOf(NonTranslatable(";")) < 0) break;
    const K2Vector<PMString> fields = SplitString(pointText, NonTranslatable(";"));
    PMPathPoint point;
    usable = true;
    if (fields[0] == NonTranslatable("kL")) {
      if (fields.size() < 3) continue;  // too short to hold its point: skipped, never read past
      point.type = PMPathPoint::kL;
      point.left = point.anchor = point.right = at(fields, 1);
    } else if (fields[0] == NonTranslatable("kCS") || fields[0] == NonTranslatable("kCK")) {
      if (fields.size() < 7) continue;
      point.type = fields[0] == NonTranslatable("kCS") ? PMPathPoint::kCS : PMPathPoint::kCK;
      point.left = at(fields, 1);
      point.anchor = at(fields, 3);
      point.right = at(fields, 5);
    } else {
      continue;  // an unknown type
    }
    if (usable) {
      points.push_back(point);
      continue;
    }
    PMString message(TagOf(element));
    message.SetTranslatable(kFalse);
    message.Append(NonTranslatable(" AniPath point \""));
    message.Append(pointText.CharCount() > 40 ? pointText.Substring(0, 40) + NonTranslatable("...") : pointText);
    message.Append(NonTranslatable("\" has a coordinate that is no length within the page bounds; the point is left out"));
    AddPublishError(NonTranslatable(TextOf(kAnimationAniPath)), message);
  }
}
