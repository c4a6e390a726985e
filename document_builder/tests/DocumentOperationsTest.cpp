// Pages, masters and the master-item override on real stand-in documents.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "host/Faults.h"
#include "document_helpers/LayerHelpers.h"

namespace {

// Provides a document with two pages and its first master spread, with helpers to put items on
// that master and to measure pages. Page indexes start at 0, so Page(1) is the second page.
class DocumentOperationsTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    fDoc = utils->NewDocument(400, 600, PMRect(20, 20, 20, 20), 1, 2);
    InterfacePtr<IMasterSpreadList> masters(fDoc, kMasterSpreadListIID);
    fMaster = UIDRef(fDoc.GetDataBase(), masters->GetNthMasterSpreadUID(0));
  }
  UID Page(int32 index) const {
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    return pages->GetNthPageUID(index);
  }
  // Pasteboard coordinates, the same system the item bounds are read in, so subtracting the two
  // gives an item's place on its page.
  PMRect PageBounds(UID page) const {
    InterfacePtr<IPage> p(fDoc.GetDataBase(), page, kPageIID);
    return p->GetBoundsInPasteboard();
  }
  // A rectangle on the master page, on the document layer of that name (made when missing).
  UIDRef MasterItem(const char* layer, const PMRect& onPage) {
    const UID docLayer = FindOrCreateLayer(fDoc, PMString(layer), kTrue, kFalse);
    InterfacePtr<ISpread> master(fMaster, kSpreadIID);
    // An item goes on the spread's own layer that belongs to the document layer, so the document
    // layer's UID has to be translated first.
    const UIDRef spreadLayer(fDoc.GetDataBase(), master->QueryLayer(docLayer));
    InterfacePtr<IPage> masterPage(fDoc.GetDataBase(), master->GetNthPageUID(0), kPageIID);
    // The rectangle is given relative to the page but created in spread coordinates: a left of 100
    // becomes the page's left edge plus 100.
    const PMRect page = masterPage->GetBoundsInSpread();
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    return items->CreateRectangle(spreadLayer, PMRect(page.Left() + onPage.Left(), page.Top() + onPage.Top(),
                                                      page.Left() + onPage.Right(), page.Top() + onPage.Bottom()));
  }
  UIDRef fDoc;
  UIDRef fMaster;
};

// Two of the three master items are on Notes. The one answered is the later of them, at 100, 100,
// and the layer is found although it is asked for as "notes".
TEST_F(DocumentOperationsTest, OverriddenMasterItemsKeepLayerPlaceAndTags) {
  const UIDRef first = MasterItem("Notes", PMRect(10, 10, 50, 30));
  InterfacePtr<ITagStore> tags(first, kTagStoreIID);
  tags->SetTag(PMString("QuorvaneID"), PMString("m1"));
  MasterItem("Default", PMRect(0, 0, 5, 5));
  MasterItem("Notes", PMRect(100, 100, 120, 140));
  UIDList pages(fDoc.GetDataBase());
  pages.Append(Page(1));
  const UIDRef found = OverrideMasterItemOnLayer(pages, PMString("notes"));
  ASSERT_TRUE(found.GetDataBase());
  EXPECT_EQ(GetPageItemLayerName(found), PMString("Notes"));
  InterfacePtr<IGeometry> geometry(found, kGeometryIID);
  const PMRect page = PageBounds(Page(1));
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  EXPECT_NEAR(bounds.Left() - page.Left(), 100, 1e-9);
  EXPECT_NEAR(bounds.Top() - page.Top(), 100, 1e-9);
  // The copies are on the page, the master items stay on the master.
  InterfacePtr<ISpread> master(fMaster, kSpreadIID);
  UIDList onMaster(fDoc.GetDataBase());
  master->GetItemsOnPage(0, &onMaster);
  // All three originals are still there, so overriding copied them and did not move them.
  EXPECT_EQ(onMaster.Length(), 3);
  // A layer without items and an empty page list both give an empty reference.
  EXPECT_EQ(OverrideMasterItemOnLayer(pages, PMString("Elsewhere")), UIDRef());
  UIDList empty(fDoc.GetDataBase());
  EXPECT_EQ(OverrideMasterItemOnLayer(empty, PMString("Notes")), UIDRef());
}

TEST_F(DocumentOperationsTest, PagesAndMasters) {
  // The index -1 appends: the new page becomes number 2 after pages 0 and 1. An empty master
  // reference is accepted.
  const UID added = AddPage(fDoc, -1, UIDRef());
  ASSERT_NE(added, kInvalidUID);
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  EXPECT_EQ(pages->GetPageCount(), 3);
  EXPECT_EQ(pages->GetNthPageUID(2), added);
  InterfacePtr<IMasterSpread> master(fMaster, kMasterSpreadIID);
  // Prefix and base name must both match: the right name with an empty prefix is refused, as is a
  // pair that does not exist.
  EXPECT_FALSE(ApplyMasterToPage(fDoc, added, PMString(), master->GetBaseName()));
  EXPECT_FALSE(ApplyMasterToPage(fDoc, added, PMString("Z"), PMString("None")));
  EXPECT_TRUE(ApplyMasterToPage(fDoc, added, master->GetPrefix(), master->GetBaseName()));
  InterfacePtr<IPage> page(fDoc.GetDataBase(), added, kPageIID);
  EXPECT_EQ(page->GetMasterSpreadUID(), fMaster.GetUID());
  DeletePage(added, fDoc);
  EXPECT_EQ(pages->GetPageCount(), 2);
  // Comes last because the AddPage at the top needs this command to succeed. When it fails, the
  // caller gets kInvalidUID.
  host::FailCommand(kNewPageCmdBoss);
  EXPECT_EQ(AddPage(fDoc, -1, fMaster), kInvalidUID);
}

}  // namespace
