// Motion presets and animations, buttons and multi-state objects: what the utilities make, take
// and refuse, and what the document file keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HostIds.h"
#include "HostTest.h"
#include "IDataBase.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IInteractive.h"
#include "IPageItem.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Journal.h"

namespace {

// Drives the interactive utilities on a new document and reads the outcome back through those
// utilities, the item hierarchy, the command journal and the saved file. SetUp makes the document
// and fetches the utilities; the tests then draw rectangles on its spread layer, change them, and
// check that refused calls leave the earlier result alone. Presets live in a database other than
// the document's, so a preset is passed as a database together with a UID. Convert, Children and
// StateNames turn answers into plain values that one expectation can compare.
class InteractiveTest : public host::HostTest {
 protected:
  // The base class goes first, then the document. QueryMotionPresetList without an argument
  // answers the application's list, which lies outside the document made here.
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("I");
    items.reset(UtilsBoss::QueryUtils<IPageItemUtils>());
    forms.reset(UtilsBoss::QueryUtils<IFormFieldUtils>());
    animations.reset(UtilsBoss::QueryUtils<IAnimationUtils>());
    InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
    presets.reset(presetUtils->QueryMotionPresetList());
  }
  // Releases the interfaces in the fixture before the base class tears down, so that none of these
  // pointers is still held when it does.
  void TearDown() override {
    items.reset();
    forms.reset();
    animations.reset();
    presets.reset();
    HostTest::TearDown();
  }
  // A 10 x 10 rectangle with its top at 0. The tests place them at least 20 apart, so they never
  // overlap, and creation order is their order among the siblings of the layer.
  UIDRef Rect(PMReal left) { return items->CreateRectangle(made.layer, PMRect(left, 0, left + 10, 10)); }
  // Answers the children in hierarchy order, so comparisons check position as well as membership.
  // An object without a hierarchy gives an empty list.
  std::vector<UID> Children(const UIDRef& object) {
    InterfacePtr<IHierarchy> h(object, kHierarchyIID);
    std::vector<UID> children;
    for (int32 i = 0; h && i < h->GetChildCount(); ++i) children.push_back(h->GetChildUID(i));
    return children;
  }
  // Names in state order. An object that counts no states gives an empty list.
  std::vector<std::string> StateNames(const UIDRef& mso) {
    std::vector<std::string> names;
    for (int32 i = 0; i < forms->GetStateCount(mso); ++i) names.push_back(forms->GetStateName(mso, i).GetUTF8String());
    return names;
  }
  // Folds the error code into the result: a refused conversion answers kInvalidUIDRef, which the
  // refusal checks compare against. Otherwise it answers the first converted object, which is
  // enough here because each list is expected to become one button or one multi-state object.
  UIDRef Convert(const UIDList& list, ClassID cls) {
    UIDList converted;
    if (forms->ConvertToFormField(list, cls, &converted) != kSuccess) return kInvalidUIDRef;
    return converted.GetRef(0);
  }

  host::TestDocument made;
  InterfacePtr<IPageItemUtils> items;
  InterfacePtr<IFormFieldUtils> forms;
  InterfacePtr<IAnimationUtils> animations;
  InterfacePtr<IMotionPresetList> presets;
};

TEST_F(InteractiveTest, TheApplicationsPresetsAreObjectsOfTheSessionFoundByExactName) {
  ASSERT_TRUE(presets);
  EXPECT_EQ(presets->GetNthName(0), PMString("Appear"));  // position 0 is a real preset
  EXPECT_EQ(presets->FindByName("Appear"), 0);
  // The name must match in case too, and a miss is -1 because 0 is already the position of
  // "Appear".
  EXPECT_EQ(presets->FindByName("Fade In"), 1);
  EXPECT_EQ(presets->FindByName("fade in"), -1);
  EXPECT_EQ(presets->FindByName(""), -1);
  const UID fade = presets->GetNthPresetUID(1);
  EXPECT_NE(fade, kInvalidUID);
  // Asking twice gives the same UID: the preset is a lasting object and not one made for each
  // call.
  EXPECT_EQ(presets->GetNthPresetUID(1), fade);
  EXPECT_NE(presets->GetNthPresetUID(0), fade);
  // Positions run from 0 to GetCount() - 1, so the count itself is the first position past the
  // end.
  EXPECT_EQ(presets->GetNthPresetUID(presets->GetCount()), kInvalidUID);
  EXPECT_TRUE(presets->GetDataBase()->IsValidUID(fade));
  InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
  // Given the document's database, the utilities answer no list at all; they do not fall back to
  // the application's.
  EXPECT_EQ(presetUtils->QueryMotionPresetList(made.document.GetDataBase()), nullptr);
}

TEST_F(InteractiveTest, AnAppliedPresetStartsAnAnimationThatTheSettersChange) {
  const UIDRef rect = Rect(0);
  AnimationRecord record;
  EXPECT_FALSE(animations->GetAnimation(rect, &record));
  EXPECT_EQ(animations->SetDuration(rect, 2), kFailure);  // no animation yet
  // The UID is that of a real preset, but paired with the wrong database, so it must not be taken.
  // The next line turns this round: the right database with a UID that is no preset.
  EXPECT_EQ(animations->ApplyMotionPreset(rect, made.document.GetDataBase(), presets->GetNthPresetUID(1)), kFailure);
  EXPECT_EQ(animations->ApplyMotionPreset(rect, presets->GetDataBase(), UID(99999)), kFailure);
  ASSERT_EQ(animations->ApplyMotionPreset(rect, presets->GetDataBase(), presets->GetNthPresetUID(1)), kSuccess);
  ASSERT_TRUE(animations->GetAnimation(rect, &record));
  EXPECT_EQ(record.preset, PMString("Fade In"));
  // These values come with the preset and are the baseline for the setters below, each of which
  // moves a value away from it.
  EXPECT_EQ(record.duration, 1.0);
  EXPECT_EQ(record.playCount, 1);
  EXPECT_FALSE(record.loop);
  EXPECT_TRUE(record.motionPath.empty());

  K2Vector<PMPathPoint> path(2);
  // Both direction handles sit on the anchor. The first point keeps its default values, so the
  // second is the one worth checking after the round trip.
  path[1].anchor = path[1].left = path[1].right = PMPoint(100, 5);
  path[1].type = PMPathPoint::kCS;
  EXPECT_EQ(animations->SetDuration(rect, 2.5), kSuccess);
  EXPECT_EQ(animations->SetHideAfterAnimating(rect, kTrue), kSuccess);
  EXPECT_EQ(animations->SetHideUntilAnimated(rect, kTrue), kSuccess);
  EXPECT_EQ(animations->SetPlayCount(rect, 3), kSuccess);
  EXPECT_EQ(animations->SetLoop(rect, kTrue), kSuccess);
  EXPECT_EQ(animations->SetEaseType(rect, AnimationRecord::kEaseInOut), kSuccess);
  EXPECT_EQ(animations->SetAnimateMode(rect, AnimationRecord::kAnimateOffset), kSuccess);
  EXPECT_EQ(animations->SetMotionPath(rect, path), kSuccess);
  // A key frame is a frame number followed by a value: 90.5 at frame 12. The fraction shows that
  // values are not cut to whole numbers.
  EXPECT_EQ(animations->SetKeyFrames(rect, IAnimationUtils::kRotationKeyFrames, K2Vector<AnimationKeyFrame>{{0, 0}, {12, 90.5}}),
            kSuccess);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  K2Vector<PMPathPoint> badPath(1);
  badPath[0].anchor = PMPoint(nan, 0);
  // The calls run while this list is being built, in the order written; the loop below merely
  // compares their results. The rectangle already has an animation by now, so a failure comes from
  // the bad argument and not from a missing animation as at the start. The last entry has a good
  // preset but a target that is no page item.
  const std::vector<std::pair<const char*, ErrorCode>> refused = {
      {"negative duration", animations->SetDuration(rect, -1)},
      {"endless duration", animations->SetDuration(rect, std::numeric_limits<double>::infinity())},
      {"no play", animations->SetPlayCount(rect, 0)},
      {"ease 4", animations->SetEaseType(rect, 4)},
      {"mode -1", animations->SetAnimateMode(rect, -1)},
      {"path not a number", animations->SetMotionPath(rect, badPath)},
      {"key frames of property 4", animations->SetKeyFrames(rect, 4, K2Vector<AnimationKeyFrame>(1))},
      {"key frame before frame 0", animations->SetKeyFrames(rect, IAnimationUtils::kOpacityKeyFrames, K2Vector<AnimationKeyFrame>{{-1, 50}})},
      {"key frame not a number", animations->SetKeyFrames(rect, IAnimationUtils::kXKeyFrames, K2Vector<AnimationKeyFrame>{{0, nan}})},
      {"the spread layer", animations->ApplyMotionPreset(made.layer, presets->GetDataBase(), presets->GetNthPresetUID(1))},
  };
  for (const auto& r : refused) EXPECT_EQ(r.second, kFailure) << r.first;

  // Read again after the refusals: the duration is still 2.5 and not -1, and the play count still
  // 3 and not 0, so a refused call changes nothing.
  ASSERT_TRUE(animations->GetAnimation(rect, &record));
  EXPECT_EQ(record.duration, 2.5);
  EXPECT_TRUE(record.hideAfterAnimating);
  EXPECT_TRUE(record.hideUntilAnimated);
  EXPECT_EQ(record.playCount, 3);
  EXPECT_TRUE(record.loop);
  EXPECT_EQ(record.ease, AnimationRecord::kEaseInOut);
  EXPECT_EQ(record.mode, AnimationRecord::kAnimateOffset);
  ASSERT_EQ(record.motionPath.size(), 2u);
  EXPECT_EQ(record.motionPath[1].anchor, PMPoint(100, 5));
  EXPECT_EQ(record.motionPath[1].type, PMPathPoint::kCS);
  ASSERT_EQ(record.rotationKeyFrames.size(), 2u);
  EXPECT_EQ(record.rotationKeyFrames[1].frame, 12);
  EXPECT_EQ(record.rotationKeyFrames[1].value, 90.5);
  // Both properties were offered a bad key frame above. Empty lists show that nothing of a refused
  // list was stored.
  EXPECT_TRUE(record.opacityKeyFrames.empty());
  EXPECT_TRUE(record.xKeyFrames.empty());
  // A copy of the item has an animation of its own, the same until one of them is changed.
  const UIDList copies = items->Duplicate(UIDList(rect), PMPoint(20, 0));
  ASSERT_EQ(copies.Length(), 1);
  AnimationRecord copied;
  ASSERT_TRUE(animations->GetAnimation(copies.GetRef(0), &copied));
  EXPECT_EQ(copied.preset, PMString("Fade In"));
  EXPECT_EQ(copied.duration, 2.5);
  ASSERT_EQ(copied.rotationKeyFrames.size(), 2u);
  EXPECT_EQ(copied.rotationKeyFrames[1].value, 90.5);
  // One change on each side, to different fields, shows independence both ways: the copy gets
  // duration 4 and keeps 3 plays, while the original keeps 2.5 and gets 5 plays.
  EXPECT_EQ(animations->SetDuration(copies.GetRef(0), 4), kSuccess);
  EXPECT_EQ(animations->SetPlayCount(rect, 5), kSuccess);
  ASSERT_TRUE(animations->GetAnimation(copies.GetRef(0), &copied));
  ASSERT_TRUE(animations->GetAnimation(rect, &record));
  EXPECT_EQ(copied.duration, 4.0);
  EXPECT_EQ(copied.playCount, 3);
  EXPECT_EQ(record.duration, 2.5);
  EXPECT_EQ(record.playCount, 5);
  // A new preset starts a new animation.
  ASSERT_EQ(animations->ApplyMotionPreset(rect, presets->GetDataBase(), presets->GetNthPresetUID(0)), kSuccess);
  ASSERT_TRUE(animations->GetAnimation(rect, &record));
  EXPECT_EQ(record.preset, PMString("Appear"));
  // Back from 5 to the preset's own 1, and the rotation key frames are gone: applying a preset
  // replaces the whole record and does not merge into it.
  EXPECT_EQ(record.playCount, 1);
  EXPECT_TRUE(record.rotationKeyFrames.empty());
}

TEST_F(InteractiveTest, ASingleItemBecomesTwoStatesItselfAndTheHostsCopy) {
  // Made in this order on one layer, so the middle item has a sibling on either side and a wrong
  // insertion position would show.
  const UIDRef below = Rect(0), item = Rect(20), above = Rect(40);
  const UIDRef mso = Convert(UIDList(item), kMultiStateObjectItemBoss);
  ASSERT_TRUE(mso.IsValid());
  // The object takes the item's place among its siblings; the item is its first state.
  EXPECT_EQ(Children(made.layer), (std::vector<UID>{below.GetUID(), mso.GetUID(), above.GetUID()}));
  ASSERT_EQ(forms->GetStateCount(mso), 2);
  // The original keeps its UID when it becomes a state, so references to it stay good.
  EXPECT_EQ(forms->GetNthState(mso, 0), item);
  const UIDRef copy = forms->GetNthState(mso, 1);
  EXPECT_NE(copy, item);
  InterfacePtr<IGeometry> itemGeometry(item, kGeometryIID), copyGeometry(copy, kGeometryIID);
  // The copy lies exactly over the original, without an offset.
  EXPECT_EQ(copyGeometry->GetBoundsInPasteboard(), itemGeometry->GetBoundsInPasteboard());
  EXPECT_EQ(StateNames(mso), (std::vector<std::string>{"State 1", "State 2"}));

  // Added items become states after them; the two others leave the layer.
  UIDList more(below);
  more.Append(above.GetUID());
  ASSERT_EQ(forms->AddItemsAsStates(mso, more), kSuccess);
  EXPECT_EQ(Children(made.layer), (std::vector<UID>{mso.GetUID()}));
  // Numbering goes on from the existing states, so two additions to two states become 3 and 4.
  EXPECT_EQ(StateNames(mso), (std::vector<std::string>{"State 1", "State 2", "State 3", "State 4"}));
  EXPECT_EQ(forms->AddItemsAsStates(mso, UIDList(mso)), kFailure);  // itself
  EXPECT_EQ(forms->AddItemsAsStates(mso, UIDList(item)), kFailure);  // one of its states

  ASSERT_EQ(forms->DeleteState(mso, 1), kSuccess);  // the copy
  // Deleting a state deletes its item from the database as well; it is not handed back to the
  // layer.
  EXPECT_FALSE(made.document.GetDataBase()->IsValidUID(copy.GetUID()));
  EXPECT_EQ(Children(mso), (std::vector<UID>{item.GetUID(), below.GetUID(), above.GetUID()}));
  ASSERT_EQ(forms->RenameState(mso, 1, "Second"), kSuccess);
  // Names stay with their states when one is removed. After the deletion the names were 1, 3 and
  // 4, so position 1 held "State 3" until the renaming.
  EXPECT_EQ(StateNames(mso), (std::vector<std::string>{"State 1", "Second", "State 4"}));
  // Three states are left, at positions 0 to 2, so 3 is just past the end.
  EXPECT_EQ(forms->RenameState(mso, 3, "x"), kFailure);
  EXPECT_EQ(forms->DeleteState(mso, -1), kFailure);
  // Positions close up after each deletion, so deleting 0 twice removes the original item and then
  // the former "below", leaving "above" as the last state.
  ASSERT_EQ(forms->DeleteState(mso, 0), kSuccess);
  ASSERT_EQ(forms->DeleteState(mso, 0), kSuccess);
  EXPECT_EQ(forms->DeleteState(mso, 0), kFailure);  // the last state stays
  EXPECT_EQ(forms->GetStateCount(mso), 1);
  EXPECT_NE(host::DescribeDocument(made.document).find("multi-state object " + std::to_string(mso.GetUID().Get())),
            std::string::npos);
  // Every change is one command: a conversion, an addition, four deletions and a renaming.
  size_t done = 0;
  // Checks each entry's result so that a refused command could not raise the count. The successful
  // calls above are one conversion, one addition, three deletions and one renaming: 1 + 1 + 3 + 1
  // = 6.
  for (const auto& entry : host::GetJournal().OfClass(kFormFieldCmdBoss)) done += entry.result == kSuccess ? 1 : 0;
  EXPECT_EQ(done, 6u);
}

TEST_F(InteractiveTest, SeveralItemsBecomeOneStateEachAndAButtonHoldsItsItems) {
  const UIDRef a = Rect(0), b = Rect(20), c = Rect(40), d = Rect(60);
  UIDList pair(a);
  pair.Append(b.GetUID());
  const UIDRef mso = Convert(pair, kMultiStateObjectItemBoss);
  ASSERT_TRUE(mso.IsValid());
  // With two items there are already two states, so the copy made for a single item is left out.
  EXPECT_EQ(Children(mso), (std::vector<UID>{a.GetUID(), b.GetUID()}));  // no copy
  UIDList buttonItems(c);
  buttonItems.Append(d.GetUID());
  const UIDRef button = Convert(buttonItems, kPushButtonItemBoss);
  ASSERT_TRUE(button.IsValid());
  EXPECT_EQ(Children(button), (std::vector<UID>{c.GetUID(), d.GetUID()}));
  // A button's children are its content and not states, which is also why adding states to it is
  // refused below.
  EXPECT_EQ(forms->GetStateCount(button), 0);
  const UIDRef loose = Rect(100);
  EXPECT_EQ(forms->AddItemsAsStates(button, UIDList(loose)), kFailure);

  // Refused: another class, items of two parents, nothing at all.
  EXPECT_EQ(Convert(UIDList(loose), kGroupItemBoss), kInvalidUIDRef);
  // The first item moved into the multi-state object above, so its parent is no longer the layer
  // that holds the loose rectangle.
  UIDList twoParents(loose);
  twoParents.Append(a.GetUID());
  EXPECT_EQ(Convert(twoParents, kPushButtonItemBoss), kInvalidUIDRef);
  EXPECT_EQ(Convert(UIDList(made.document.GetDataBase()), kPushButtonItemBoss), kInvalidUIDRef);
  // Each new object stands where its items stood, and the loose rectangle is still a child of the
  // layer after all the refusals.
  EXPECT_EQ(Children(made.layer), (std::vector<UID>{mso.GetUID(), button.GetUID(), loose.GetUID()}));
}

TEST_F(InteractiveTest, TheDocumentFileKeepsFormsAndAnimations) {
  const UIDRef item = Rect(0);
  ASSERT_EQ(animations->ApplyMotionPreset(item, presets->GetDataBase(), presets->GetNthPresetUID(3)), kSuccess);
  K2Vector<PMPathPoint> path(1);
  path[0].anchor = PMPoint(3, 4);
  ASSERT_EQ(animations->SetMotionPath(item, path), kSuccess);
  ASSERT_EQ(animations->SetLoop(item, kTrue), kSuccess);
  ASSERT_EQ(animations->SetKeyFrames(item, IAnimationUtils::kYKeyFrames, K2Vector<AnimationKeyFrame>{{0, 10}, {24, -2.25}}), kSuccess);
  // The animated item becomes the first state, so its animation has to be written from inside a
  // nested object.
  const UIDRef mso = Convert(UIDList(item), kMultiStateObjectItemBoss);
  // The new name has spaces and a bar in it and must come back from the file unchanged.
  ASSERT_EQ(forms->RenameState(mso, 1, "Copy | of it"), kSuccess);
  Convert(UIDList(Rect(50)), kPushButtonItemBoss);
  const std::string before = host::PictureBody(made.document);
  // Pins the wording once, so that the comparison after reopening cannot pass with the animation
  // missing from both texts. A key frame reads frame:value, so 24:-2.25 is the value -2.25 at
  // frame 24.
  EXPECT_NE(before.find("animation \"Fly-in from Left\" 1s plays 1 loop ease 0 mode 0 path 3,4 y-keys 0:10 24:-2.25"), std::string::npos)
      << before;
  const UIDRef opened = host::SaveCloseAndReopen(made.document, FileRootPath() + "/forms.xml");
  ASSERT_TRUE(opened.IsValid());
  EXPECT_EQ(before, host::PictureBody(opened));
  // The file keeps UIDs, so the object is found in the reopened database under its old number. The
  // old UIDRef still names the closed document's database and cannot be used for this.
  EXPECT_EQ(StateNames(UIDRef(opened.GetDataBase(), mso.GetUID())), (std::vector<std::string>{"State 1", "Copy | of it"}));

  // The common start of a small document. The loop adds one case's items and the closing tags, so
  // the item is all that differs between the cases.
  const std::string layer = R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/><SpreadLayer uid="6" layer="3">)";
  // Each case pairs an item with a piece of the expected message. The first has two names for one
  // child; the second has a name on a group that is not a multi-state object.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"(<Item uid="10" kind="group" form="states"><State name="a"/><State name="b"/><Item uid="11" kind="spline"/></Item>)",
       "a name for each state"},
      {R"(<Item uid="10" kind="group"><State name="a"/><Item uid="11" kind="spline"/></Item>)", "a name for each state"},
      {R"(<Item uid="10" kind="spline" form="button"/>)", "on no group"},
      {R"(<Item uid="10" kind="spline"><Animation preset="Spin" ease="4"/></Item>)", "ease=\"4\""},
      {R"(<Item uid="10" kind="spline"><Animation preset="Spin" plays="0"/></Item>)", "plays=\"0\""},
      {R"(<Item uid="10" kind="spline"><Animation preset=""/></Item>)", "no preset"},
      {R"(<Item uid="10" kind="spline"><Animation preset="Spin"><KeyFrame frame="1" value="2"/></Animation></Item>)", "no property"},
      {R"(<Item uid="10" kind="spline"><Animation preset="Spin"><KeyFrame property="4" value="2"/></Animation></Item>)", "property=\"4\""},
      {R"(<Item uid="10" kind="spline"><Animation preset="Spin"><KeyFrame property="0" value="nan"/></Animation></Item>)", "value=\"nan\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::ReadAndCloseDocumentFile(layer + c.first + "</SpreadLayer></Spread></HostDocument>", &error))
        << c.first;
    // Checking the message as well as the refusal makes sure the file failed for the intended
    // reason and not for some other slip in the text.
    EXPECT_NE(error.find(c.second), std::string::npos) << error;
  }
}

}  // namespace
