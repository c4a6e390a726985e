// The triggers and page events of animations: what the timing utility takes and refuses, the
// timing owner and its page-event order, and what the document file keeps.
#include <gtest/gtest.h>

#include <string>

#include "HostIds.h"
#include "HostTest.h"
#include "IAnimationTiming.h"
#include "IDocumentCommands.h"
#include "IInteractive.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace {

class AnimationTimingTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("T", 2);
    items.reset(UtilsBoss::QueryUtils<IPageItemUtils>());
    timing.reset(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  }
  void TearDown() override {
    items.reset();
    timing.reset();
    HostTest::TearDown();
  }
  UIDRef Animated(const UIDRef& layer, PMReal left) {
    const UIDRef item = items->CreateRectangle(layer, PMRect(left, 0, left + 10, 10));
    InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
    InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
    InterfacePtr<IMotionPresetList> presets(presetUtils->QueryMotionPresetList());
    EXPECT_EQ(animations->ApplyMotionPreset(item, presets->GetDataBase(), presets->GetNthPresetUID(1)), kSuccess);
    return item;
  }
  static K2Vector<int32> Codes(std::initializer_list<int32> codes) { return K2Vector<int32>(codes); }

  host::TestDocument made;
  InterfacePtr<IPageItemUtils> items;
  InterfacePtr<IAnimationTimingUtils> timing;
};

TEST_F(AnimationTimingTest, TriggersNeedAnAnimationAndCodesInRange) {
  const UIDRef plain = items->CreateRectangle(made.layer, PMRect(0, 0, 10, 10));
  K2Vector<int32> read = Codes({42});
  EXPECT_FALSE(timing->GetTriggers(plain, &read));
  EXPECT_EQ(read, Codes({42}));
  EXPECT_EQ(timing->SetTriggers(plain, Codes({5})), kFailure);
  EXPECT_EQ(timing->SetOnPageEvent(plain, IAnimationTimingUtils::kPageLoad, kTrue), kFailure);

  const UIDRef item = Animated(made.layer, 20);
  ASSERT_TRUE(timing->GetTriggers(item, &read));
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(timing->SetTriggers(item, Codes({5, 0, 9})), kSuccess);
  EXPECT_EQ(timing->SetTriggers(item, Codes({3, 256})), kFailure);
  EXPECT_EQ(timing->SetTriggers(item, Codes({-1})), kFailure);
  EXPECT_EQ(timing->SetOnPageEvent(item, 3, kTrue), kFailure);
  ASSERT_TRUE(timing->GetTriggers(item, &read));
  EXPECT_EQ(read, Codes({5, 0, 9}));

  // A new preset starts a new animation: no triggers, no page events.
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageClick, kTrue), kSuccess);
  Animated(made.layer, 40);  // another item, to keep the first one's order honest below
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
  InterfacePtr<IMotionPresetList> presets(presetUtils->QueryMotionPresetList());
  ASSERT_EQ(animations->ApplyMotionPreset(item, presets->GetDataBase(), presets->GetNthPresetUID(2)), kSuccess);
  ASSERT_TRUE(timing->GetTriggers(item, &read));
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(timing->GetPageEventPosition(timing->GetTimingOwner(item), IAnimationTimingUtils::kPageClick, item), -1);
}

TEST_F(AnimationTimingTest, OwnerIsTheItemsSpreadAndListsItsPageEventsInOrder) {
  const UIDRef a = Animated(made.layer, 0);
  const UIDRef b = Animated(made.layer, 20);
  const UIDRef c = Animated(made.layer, 40);
  const UIDRef owner = timing->GetTimingOwner(b);
  EXPECT_EQ(owner, made.spread);
  EXPECT_EQ(timing->GetTimingOwner(made.document), kInvalidUIDRef);
  for (const UIDRef& item : {a, c}) ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kTrue), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(b, IAnimationTimingUtils::kPageClick, kTrue), kSuccess);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageLoad, a), 0);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageLoad, c), 1);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageLoad, b), -1);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageClick, b), 0);
  ASSERT_EQ(timing->SetOnPageEvent(a, IAnimationTimingUtils::kPageLoad, kFalse), kSuccess);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageLoad, c), 0);
  // Another spread's timing does not start the item; an item of another document is none of its.
  const host::TestDocument other = host::NewTestDocument("U");
  EXPECT_EQ(timing->GetPageEventPosition(other.spread, IAnimationTimingUtils::kPageLoad, c), -1);
  EXPECT_EQ(timing->GetPageEventPosition(owner, IAnimationTimingUtils::kPageLoad, made.document), -1);
}

TEST_F(AnimationTimingTest, TheDocumentFileKeepsTriggersAndPageEvents) {
  const UIDRef item = Animated(made.layer, 0);
  ASSERT_EQ(timing->SetTriggers(item, Codes({3, 8, 0})), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kTrue), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageClick, kTrue), kSuccess);
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const std::string path = FileRootPath() + "/timing.xml";
  ASSERT_EQ(docs->SaveDocument(made.document, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string before = host::DescribeDocument(made.document);
  EXPECT_NE(before.find(" triggers 3 8 0 on-page-load on-page-click"), std::string::npos) << before;
  ASSERT_EQ(docs->CloseDocument(made.document), kSuccess);
  const UIDRef opened = docs->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(opened.IsValid());
  const std::string after = host::DescribeDocument(opened);
  EXPECT_EQ(before.substr(before.find('\n')), after.substr(after.find('\n')));
  K2Vector<int32> read;
  ASSERT_TRUE(timing->GetTriggers(UIDRef(opened.GetDataBase(), item.GetUID()), &read));
  EXPECT_EQ(read, Codes({3, 8, 0}));

  std::string error;
  EXPECT_FALSE(host::ReadAndCloseDocumentFile(
      R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/><SpreadLayer uid="6" layer="3">)"
      R"(<Item uid="10" kind="spline"><Animation preset="Spin" triggers="3 300"/></Item></SpreadLayer></Spread></HostDocument>)",
      &error));
  EXPECT_NE(error.find("triggers=\"3 300\""), std::string::npos) << error;
}

}  // namespace
