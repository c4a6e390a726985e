// The linked-page operations on a front document: the lock state's answer, clearing linked pages
// over a panel tree depth first, deleting linked pages and linked page items, and what each does
// without a front document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IDocumentCommands.h"
#include "document_sync/CheckOut.h"
#include "document_sync/LinkedPages.h"
#include "document_helpers/PageItemTags.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "item_trees/PageItemCollections.h"

namespace {

class LinkedPagesTest : public LinkedPagesFixture {
 protected:
  // The main panel's project tree rooted at "r" with the scripted children.
  void Tree(const std::string& rootChildren) {
    Serve("r", Item("r", "Folder", rootChildren));
    Model()->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
  }
  bool Exists(const UIDRef& item) const {
    InterfacePtr<IPMUnknown> object(item, kHierarchyIID);
    return object != nullptr;
  }
};

TEST_F(LinkedPagesTest, LockStateAnswersForTheLastItemHandled) {
  // Page 1 ends with the group's ellipse, which has no story; a page ending with a text frame
  // answers true.
  EXPECT_EQ(SetLinkedPageLockState(PMString("page-cover"), 1, 40.0), 0);
  EXPECT_TRUE(Locked(fTitle));
  EXPECT_TRUE(Locked(StoryOf(fTitle)));
  EXPECT_TRUE(Locked(fEllipse));
  const UIDRef frame = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(150, 50, 250, 100));
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(SetLinkedPageLockState(PMString("page-2"), 1, 40.0), 1);
  EXPECT_TRUE(Locked(StoryOf(frame)));
  EXPECT_TRUE(Locked(fOffer));
  // No linked page: nothing, no alert.
  const size_t from = JournalSize();
  EXPECT_EQ(SetLinkedPageLockState(PMString("frame-cover-title"), 1, 40.0), 0);
  EXPECT_EQ(SetLinkedPageLockState(PMString("PAGE-COVER"), 0, 100.0), 0);  // exact comparison
  EXPECT_TRUE(Alerts(from).empty());
  EXPECT_TRUE(Locked(fTitle));
}

TEST_F(LinkedPagesTest, ClearingAFolderEmptiesThePagesBelowItDepthFirstAndKeepsThePages) {
  Serve("page-cover|sub", Item("page-cover", "P_Page") + "#" + Item("sub", "Folder", "page-2"));
  Serve("page-2", Item("page-2", "p_page"));
  Tree("page-cover|sub");
  ClearPagesUnderItem(PMString("r"), ItemTree::kProjectTree);
  EXPECT_TRUE(OnPage(0).IsEmpty());
  EXPECT_TRUE(OnPage(1).IsEmpty());
  EXPECT_FALSE(Exists(fRect));
  EXPECT_FALSE(Exists(fEllipse));
  // The third page shares page-2's id but is not its linked page.
  EXPECT_EQ(OnPage(2).Length(), 1);
  EXPECT_EQ(PageCount(), 3);
}

TEST_F(LinkedPagesTest, DeletingChildLinkedPagesDeletesTheFirstLinkedPageOfEachChild) {
  Serve("page-cover|page-2|nowhere", Item("page-cover", "P_Page") + "#" + Item("page-2", "P_Page") + "#" +
                                         Item("nowhere", "P_Page"));
  Tree("page-cover|page-2|nowhere");
  DeleteChildLinkedPages(PMString("r"), ItemTree::kProjectTree);
  ASSERT_EQ(PageCount(), 1);
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  EXPECT_EQ(pages->GetNthPageUID(0), fPage[2].GetUID());
  EXPECT_TRUE(Exists(fThird));
  // One delete-page command per page, its flag cleared.
  const auto deletes = host::GetJournal().OfClass(kDeletePageCmdBoss);
  ASSERT_EQ(deletes.size(), 2u);
  for (const auto& entry : deletes) EXPECT_NE(entry.Line().find("false"), std::string::npos) << entry.Line();

  DeletePageByUid(fPage[2].GetUID());  // the host keeps a document's last page
  EXPECT_EQ(PageCount(), 1);
}

TEST_F(LinkedPagesTest, DeletingLinkedPageItemsTakesTheTaggedItemsOfTheChildren) {
  DeleteLinkedPageItems(PMString("snippet-offer"));
  EXPECT_FALSE(Exists(fOffer));
  EXPECT_TRUE(Exists(fTitle));
  SetPageItemTag(fEllipse, "QuorvaneID", "frame-cover-photo");
  Serve("frame-cover-title|frame-cover-photo",
        Item("frame-cover-title", "P_TextFrame") + "#" + Item("frame-cover-photo", "P_ImageFrame"));
  Tree("frame-cover-title|frame-cover-photo");
  DeleteAllChildLinkedPageItems(PMString("r"), ItemTree::kProjectTree);
  EXPECT_FALSE(Exists(fTitle));
  EXPECT_FALSE(Exists(fEllipse));  // a group's member
  EXPECT_TRUE(Exists(fRect));
  EXPECT_TRUE(Exists(fThird));
}

TEST_F(LinkedPagesTest, ChildLinkedPageItemsAreTheFrontDocumentsItemsTaggedWithAChildsId) {
  SetPageItemTag(fEllipse, "QuorvaneID", "frame-cover-photo");
  SetPageItemTag(fThird, "QuorvaneID", "frame-cover-title");  // two items linked to one child
  SetPageItemTag(fRect, "QuorvaneID", "FRAME-COVER-PHOTO");    // ids compare exactly
  Serve("frame-cover-photo|frame-cover-title|page-cover",
        Item("frame-cover-photo", "P_ImageFrame") + "#" + Item("frame-cover-title", "P_TextFrame") + "#" +
            Item("page-cover", "P_Page"));
  Serve("empty", Item("empty", "Folder"));
  Tree("frame-cover-photo|frame-cover-title|page-cover|empty");
  const size_t from = JournalSize();
  const UIDList found = FindChildLinkedPageItems(PMString("r"), ItemTree::kProjectTree);
  // Collection order (spread by spread, groups as their members), not child order; the page
  // tagged "page-cover" is no page item.
  std::vector<UID> uids;
  for (int32 i = 0; i < found.Length(); ++i) uids.push_back(found[i]);
  EXPECT_EQ(uids, (std::vector<UID>{fTitle.GetUID(), fEllipse.GetUID(), fThird.GetUID()}));
  EXPECT_EQ(found.GetDataBase(), fDoc.GetDataBase());

  // A node without children, and a node not in the tree, give nothing and show nothing.
  EXPECT_TRUE(FindChildLinkedPageItems(PMString("empty"), ItemTree::kProjectTree).IsEmpty());
  EXPECT_TRUE(FindChildLinkedPageItems(PMString("unknown"), ItemTree::kProjectTree).IsEmpty());
  EXPECT_TRUE(Alerts(from).empty());
}

TEST_F(LinkedPagesTest, WithoutAFrontDocumentTheCommandsWarnAndTheClearingsSayNothing) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(docs->CloseDocument(fDoc), kSuccess);
  SetOption("SelectedItemID", "page-2");
  const size_t from = JournalSize();
  EXPECT_FALSE(CheckOutSelectedPageItem());
  EXPECT_FALSE(CheckInSelectedPageItem());
  EXPECT_EQ(SetLinkedPageLockState(PMString("page-2"), 1, 40.0), 0);
  ClearPageItemsOfPage(PMString("page-2"));
  DeleteLinkedPageItems(PMString("snippet-offer"));
  DeletePageByUid(fPage[0].GetUID());
  EXPECT_TRUE(FindChildLinkedPageItems(PMString("r"), ItemTree::kProjectTree).IsEmpty());
  const std::string warning = "warning " kFolionetStringPrefix "kOpenMasterFirstStringKey";
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{warning, warning, warning, warning}));
  EXPECT_EQ(server->Requests("CheckOutPageItem").size(), 0u);
  EXPECT_EQ(server->Requests("CheckInPageItem").size(), 0u);
}

}  // namespace
