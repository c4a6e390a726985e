// Selection through the plug-in's selection suite: the selected item of a server id, revealing a
// threaded frame, and the layout selection as the suite reports it.
#include <vector>

#include "ISelection.h"
#include "document_helpers/TextFrameLinks.h"
#include "host/Journal.h"
#include "item_trees/PageItemCollections.h"
#include "tests/item_trees/CollectionsFixture.h"

namespace {

using PageItemSelectionTest = CollectionsFixture;

TEST_F(PageItemSelectionTest, TheSuiteReportsTheLayoutSelection) {
  EXPECT_TRUE(GetSelectedPageItems().IsEmpty());
  SelectPageItems(ListOf({fT2, fR1}), kFalse);
  EXPECT_EQ(UIDsOf(GetSelectedPageItems()), UIDsOf({fT2, fR1}));
  DeselectAll();
  EXPECT_TRUE(GetSelectedPageItems().IsEmpty());
}

TEST_F(PageItemSelectionTest, SelectingOneIdAnswersTheItemOnlyWhenItIsTheOnlyOne) {
  EXPECT_EQ(SelectPageItemByServerId("t2"), fT2);
  EXPECT_EQ(LastScrollMode(), ILayoutSelectionSuite::kDontScroll);
  // An id on two frames: no item, both selected.
  EXPECT_EQ(SelectPageItemByServerId("dup"), kInvalidUIDRef);
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fDup1, fDup2}));
  EXPECT_EQ(SelectPageItemByServerId("h1"), kInvalidUIDRef);  // hidden layer
  EXPECT_TRUE(Selected().IsEmpty());
}

TEST_F(PageItemSelectionTest, RevealingAThreadedFrameTakesItOutOfItsThread) {
  InsertText(fT1, "flowing text");
  LinkTextFrames(fT1, fT2);
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  ASSERT_EQ(text->GetStory(fT1), text->GetStory(fT2));
  RevealPageItemByServerId("t2");
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fT2}));
  EXPECT_NE(text->GetStory(fT1), text->GetStory(fT2));
  EXPECT_EQ(StoryText(fT1), "flowing text");
  EXPECT_EQ(StoryText(fT2), "");
  // A frame alone in its thread is left as it is.
  host::GetJournal().Clear();
  RevealPageItemByServerId("t2");
  EXPECT_TRUE(Commands(kUnlinkTextFrameCmdBoss).empty());
}

}  // namespace
