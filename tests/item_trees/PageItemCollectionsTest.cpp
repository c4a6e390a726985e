// Page-item collections, tag filters, page lookup, selection, frames, locks and records, on the
// collections document (CollectionsFixture.h).
#include <map>
#include <string>

#include "IDocument.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "ISelection.h"
#include "ISession.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/TextFrameLinks.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "item_trees/PageItemCollections.h"
#include "tests/item_trees/CollectionsFixture.h"

namespace {

// Checks the page-item functions on one prepared document: collecting and filtering items, looking
// up pages, selecting, changing frames, links and locks, and building records. The fixture
// supplies the items, a test adjusts tags, layers or interfaces, and results are mostly compared
// as UID lists. Where it matters how a result was reached, the test clears the command journal
// after its setup and looks at the commands run since. Failures are brought about with
// host::FailCommand and host::RemoveInterface. The walk to an ancestor is tested on a small map
// first and then on the panel trees.
class PageItemCollectionsTest : public CollectionsFixture {
 protected:
  static PMReal Opacity(const UIDRef& item) {
    InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
    return style->GetOpacity();
  }
  // The insert lock comes first and the attribute lock second; comparing with kFalse turns the
  // host's flags into plain bools that a pair can be compared by.
  static std::pair<bool, bool> Locks(const UIDRef& object) {
    InterfacePtr<IItemLockData> locks(object, kItemLockDataIID);
    return {locks->GetInsertLock() != kFalse, locks->GetAttributeLock() != kFalse};
  }
  // Text locks and text length belong to the story, not to the frame, so tests that check them go
  // through this.
  static UIDRef StoryOf(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    return text->GetStory(frame);
  }
  // Writes a file without image content, which is enough for link tests: they depend on the file's
  // path and existence, not on a picture. Two files in one test need different names.
  IDFile WriteFile(const char* name) const {
    return IDFile(PMString(host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kNoImage)));
  }
};

// ---- Collections -------------------------------------------------------------------------------

TEST_F(PageItemCollectionsTest, DocumentItemsComeSpreadsFirstThenMastersWithGroupsAsLeavesAndHiddenLayersLeftOut) {
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kFalse)),
            UIDsOf({fT1, fR1, fE1, fR2, fImage, fT2, fDup1, fDup2, fM1, fM2, fM3}));
  // With all layers every spread's layers come in hierarchy order: the hidden layer is on top.
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kTrue)),
            UIDsOf({fH1, fT1, fR1, fE1, fR2, fImage, fT2, fDup1, fDup2, fMH, fM1, fM2, fM3}));
  // The list has to carry the document's database, because its UIDs mean nothing without it.
  EXPECT_EQ(CollectDocumentPageItems(fDoc, kFalse).GetDataBase(), fDoc.GetDataBase());
}

TEST_F(PageItemCollectionsTest, ASpreadLayerWithoutItsLayerInterfaceIsSkippedUnlessAllLayersAreAsked) {
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  // Without the interface the layer's visibility cannot be read. The collection that respects
  // visibility then drops the three items there, fT2, fDup1 and fDup2, while the other never needs
  // to ask and still finds 13: the 11 visible items plus fH1 and fMH.
  host::RemoveInterface(LayerOf(fSpread2, layers->FindByName("Layer 1")), kSpreadLayerIID);
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kFalse)), UIDsOf({fT1, fR1, fE1, fR2, fImage, fM1, fM2, fM3}));
  EXPECT_EQ(CollectDocumentPageItems(fDoc, kTrue).Length(), 13);
}

TEST_F(PageItemCollectionsTest, ADocumentWhoseItemsAreAllHiddenCollectsNothingWithoutTheAllLayersFlag) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  // From here fDoc is the new document, so the fixture's item references, which belong to the
  // earlier one, must not be used in the rest of the test.
  fDoc = docs->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, "Hidden only");
  InterfacePtr<ICommand> newLayer(CmdUtils::CreateCommand(kNewLayerCmdBoss));
  InterfacePtr<INewLayerCmdData>(newLayer, kNewLayerCmdDataIID)->Set(fDoc, "Off", kFalse, kFalse);
  ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  InterfacePtr<ISpreadList> spreads(fDoc, kSpreadListIID);
  const UIDRef off = LayerOf(UIDRef(fDoc.GetDataBase(), spreads->GetNthSpreadUID(0)), layers->FindByName("Off"));
  const UIDRef a = Items()->CreateRectangle(off, PMRect(0, 0, 10, 10));
  const UIDRef b = Items()->CreateEllipse(off, PMRect(20, 0, 30, 10));
  EXPECT_TRUE(CollectDocumentPageItems(fDoc, kFalse).IsEmpty());
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kTrue)), UIDsOf({a, b}));
}

TEST_F(PageItemCollectionsTest, ALayerShownOrHiddenBetweenCollectionsCountsOnEverySpreadItHasItemsOn) {
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  const UID visible = layers->FindByName("Layer 1");
  const UID hidden = layers->FindByName("Hidden");
  // The hidden layer gets an item on the second spread too, where it had none.
  const UIDRef h2 = Items()->CreateRectangle(LayerOf(fSpread2, hidden), PMRect(100, 100, 150, 150));
  ASSERT_TRUE(h2.IsValid());
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kFalse)),
            UIDsOf({fT1, fR1, fE1, fR2, fImage, fT2, fDup1, fDup2, fM1, fM2, fM3}));
  // Visibility is set on the document's layer and applies to its part on each spread, masters
  // included. Swapping the two layers therefore swaps the whole result. The count with all layers
  // is 14 either way: the fixture's 13 items and h2.
  SetLayerVisible(fDoc, hidden, kTrue);
  SetLayerVisible(fDoc, visible, kFalse);
  EXPECT_EQ(UIDsOf(CollectDocumentPageItems(fDoc, kFalse)), UIDsOf({fH1, h2, fMH}));
  EXPECT_EQ(CollectDocumentPageItems(fDoc, kTrue).Length(), 14);
}

TEST_F(PageItemCollectionsTest, FlattenGroupGivesTheLeavesThroughNestedGroups) {
  EXPECT_EQ(UIDsOf(FlattenGroup(fOuterGroup)), UIDsOf({fR1, fE1, fR2}));
  EXPECT_EQ(UIDsOf(FlattenGroup(fMasterGroup)), UIDsOf({fM2, fM3}));
  // An item that is no group has no leaves and is not returned as its own leaf. The empty list
  // still carries the item's database, so a caller can go on using it.
  EXPECT_TRUE(FlattenGroup(fR1).IsEmpty());
  EXPECT_EQ(FlattenGroup(fR1).GetDataBase(), fDoc.GetDataBase());
}

TEST_F(PageItemCollectionsTest, ItemsOnAPageWithAndWithoutFlattening) {
  // Unlike the document collection without its flag, the page collection includes the hidden
  // layer's fH1. The outer group stays a single entry here and is replaced by its three leaves in
  // the flattened form.
  EXPECT_EQ(UIDsOf(CollectPageItemsOnPage(fPage1.GetUID(), fDoc, kFalse)), UIDsOf({fH1, fT1, fOuterGroup, fImage}));
  EXPECT_EQ(UIDsOf(CollectPageItemsOnPageFlattened(fPage1.GetUID(), fDoc)),
            UIDsOf({fH1, fT1, fR1, fE1, fR2, fImage}));
  EXPECT_EQ(UIDsOf(CollectPageItemsOnPage(fPage2.GetUID(), fDoc, kTrue)), UIDsOf({fT2, fDup1, fDup2}));
  EXPECT_TRUE(CollectPageItemsOnPage(kInvalidUID, fDoc, kTrue).IsEmpty());
}

// ---- Tag filters -------------------------------------------------------------------------------

TEST_F(PageItemCollectionsTest, FlowNameFilterKeepsOnlyTheNamedNonEmptyFlow) {
  SetTag(fT1, "FlowName", "A");
  // The lower-case name shows that the comparison is exact: fT2 is not part of flow "A".
  SetTag(fT2, "FlowName", "a");
  SetTag(fR1, "FlowName", "A");
  const UIDList all = CollectDocumentPageItems(fDoc, kTrue);
  EXPECT_EQ(UIDsOf(FilterPageItemsByFlowName(all, "A")), UIDsOf({fT1, fR1}));
  // An empty name keeps nothing, not even the items without a flow.
  EXPECT_TRUE(FilterPageItemsByFlowName(all, "").IsEmpty());
}

TEST_F(PageItemCollectionsTest, TaggedAndUntaggedFiltersNeverKeepAnItemWithoutTags) {
  const UIDList items = ListOf({fT1, fR1, fE1, fDup1, fImage});
  // With its tag store gone, fImage can be called neither tagged nor untagged, so both filters
  // drop it. The two results therefore add up to four of the five items.
  host::RemoveInterface(fImage, kTagStoreIID);
  EXPECT_EQ(UIDsOf(FilterTaggedPageItems(items)), UIDsOf({fT1, fE1, fDup1}));
  EXPECT_EQ(UIDsOf(FilterUntaggedPageItems(items)), UIDsOf({fR1}));
  EXPECT_EQ(items.Length(), 5);  // the input is left alone
}

TEST_F(PageItemCollectionsTest, ServerIdMatchingKeepsDuplicatesAndAppendsEachMatchedId) {
  const UIDList all = CollectDocumentPageItems(fDoc, kTrue);
  const ServerIdList ids{"dup", "t2", "nothing"};
  ServerIdList matched{"before"};
  EXPECT_EQ(UIDsOf(MatchPageItemsByServerIds(all, ids, &matched)), UIDsOf({fT2, fDup1, fDup2}));
  // Matched ids follow the order of the items, not of the id list: "t2" comes before "dup"
  // although it is listed after it. An id is appended once per matching item, hence "dup" twice,
  // and the entry already in the list stays.
  EXPECT_EQ(matched, (ServerIdList{"before", "t2", "dup", "dup"}));
  EXPECT_EQ(UIDsOf(FilterPageItemsByServerIds(all, ids)), UIDsOf({fT2, fDup1, fDup2}));
  // The comparison is exact, and an empty id matches no untagged item.
  EXPECT_TRUE(FilterPageItemsByServerIds(all, ServerIdList{"DUP", ""}).IsEmpty());
}

TEST_F(PageItemCollectionsTest, DocumentServerIdsAreThoseOfItsPagesInPageOrder) {
  EXPECT_EQ(ListDocumentServerIds(Document()), (ServerIdList{"p1", "p2"}));
  // An empty id means that the page has no server item, so the page is left out instead of
  // contributing an empty string.
  SetTag(fPage1, "QuorvaneID", "");
  EXPECT_EQ(ListDocumentServerIds(Document()), (ServerIdList{"p2"}));
  EXPECT_TRUE(ListDocumentServerIds(nullptr).empty());
}

TEST_F(PageItemCollectionsTest, StringIndexIsTheFirstEqualEntry) {
  const ServerIdList ids{"a", "b", "a", ""};
  // "a" stands at 0 and 2 and gives 0. An empty string is an ordinary entry here, found at 3,
  // unlike in the tag filters, and -1 means that there is no equal entry.
  const std::pair<const char*, int32> table[] = {{"a", 0}, {"b", 1}, {"", 3}, {"A", -1}, {"c", -1}};
  for (const auto& [text, index] : table) EXPECT_EQ(FindStringIndex(ids, text), index) << text;
}

// ---- Pages and the layout view -----------------------------------------------------------------

TEST_F(PageItemCollectionsTest, PageLookupByIdShowsThePageAndFindsNoFrames) {
  EXPECT_EQ(GetFrontLayoutPageUID(), fPage1.GetUID());
  host::GetJournal().Clear();
  // The lookup has a side effect: a page that is found is also brought to the front of the layout
  // view. Callers that want just the UID must expect the view to move.
  EXPECT_EQ(FindPageItemByServerId("p2"), fPage2.GetUID());
  EXPECT_EQ(GetFrontLayoutPageUID(), fPage2.GetUID());
  const auto shows = Commands(kShowPageCmdBoss);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].result, kSuccess);
  ASSERT_EQ(shows[0].items.size(), 1u);
  EXPECT_EQ(shows[0].items[0], fSpread2);  // the page's owner

  EXPECT_EQ(FindPageItemByServerId("t1"), kInvalidUID);  // a frame's id
  EXPECT_EQ(FindPageItemByServerId("P2"), kInvalidUID);
  // Still one command, the one from "p2": the two lookups that failed did not move the view.
  EXPECT_EQ(Commands(kShowPageCmdBoss).size(), 1u);
}

// An empty id names no server item: the page without a link is not found by it, nor shown.
TEST_F(PageItemCollectionsTest, PageLookupByAnEmptyIdFindsNoUnlinkedPage) {
  // Page 1's id is now empty and would equal an empty search text, so a plain comparison would
  // find this page and show it.
  SetTag(fPage1, "QuorvaneID", "");
  host::GetJournal().Clear();
  EXPECT_EQ(FindPageItemByServerId(""), kInvalidUID);
  EXPECT_TRUE(Commands(kShowPageCmdBoss).empty());
  EXPECT_EQ(FindPageItemByServerId("p2"), fPage2.GetUID());
}

TEST_F(PageItemCollectionsTest, PageLookupWithoutAFrontDocumentFindsNothing) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  // Closing the document leaves no front document, and both lookups then answer kInvalidUID rather
  // than failing.
  ASSERT_EQ(docs->CloseDocument(fDoc), kSuccess);
  EXPECT_EQ(FindPageItemByServerId("p1"), kInvalidUID);
  EXPECT_EQ(GetFrontLayoutPageUID(), kInvalidUID);
}

// ---- Selection ---------------------------------------------------------------------------------

TEST_F(PageItemCollectionsTest, SelectingByIdsTakesVisibleLayersAndScrollsOnlyForFlagOne) {
  const ServerIdList ids{"t1", "h1", "t2"};
  SelectPageItemsByServerIds(&ids, 1);
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fT1, fT2}));
  EXPECT_EQ(LastScrollMode(), ILayoutSelectionSuite::kScrollIntoView);
  // The flag is a number, not a truth value: 2 is non-zero and still does not scroll. The selected
  // items are the same for either value.
  SelectPageItemsByServerIds(&ids, 2);
  EXPECT_EQ(LastScrollMode(), ILayoutSelectionSuite::kDontScroll);
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fT1, fT2}));

  // No match, or no ids: everything is deselected.
  const ServerIdList none{"h1"};
  SelectPageItemsByServerIds(&none, 1);
  EXPECT_TRUE(Selected().IsEmpty());
  // Puts something into the selection first; otherwise the call without ids would have nothing to
  // deselect and the check would prove nothing.
  SelectPageItems(ListOf({fR1}), kFalse);
  SelectPageItemsByServerIds(nullptr, 1);
  EXPECT_TRUE(Selected().IsEmpty());
}

TEST_F(PageItemCollectionsTest, SelectingAListReplacesTheSelectionWithTheScrollModeOfTheFlag) {
  SelectPageItems(ListOf({fR1, fT2}), kTrue);
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fR1, fT2}));
  EXPECT_EQ(LastScrollMode(), ILayoutSelectionSuite::kScrollIntoView);
  SelectPageItems(ListOf({fDup1}), kFalse);
  EXPECT_EQ(UIDsOf(Selected()), UIDsOf({fDup1}));
  EXPECT_EQ(LastScrollMode(), ILayoutSelectionSuite::kDontScroll);
  DeselectAll();
  EXPECT_TRUE(Selected().IsEmpty());
}

// ---- Frames --------------------------------------------------------------------------------------

TEST_F(PageItemCollectionsTest, ClearingAFrameStoryDeletesTheWholeThreadsTextButTheFinalCharacter) {
  InsertText(fT1, "some story text");
  LinkTextFrames(fT1, fT2);
  // The call names the second frame while the text was typed into the first. Linked frames share
  // one story, so clearing through either frame empties both.
  EXPECT_TRUE(ClearFrameStory(fT2));
  EXPECT_EQ(StoryText(fT1), "");
  InterfacePtr<ITextModel> model(StoryOf(fT1), kTextModelIID);
  // The one character left is the story's final one, which must not be deleted; StoryText leaves
  // it out, so it reports an empty text.
  EXPECT_EQ(model->TotalLength(), 1);
}

TEST_F(PageItemCollectionsTest, ClearingAnEmptyStoryDeletesNothingAndSucceeds) {
  host::GetJournal().Clear();
  EXPECT_TRUE(ClearFrameStory(fT1));
  // With just the final character in the story there is nothing to delete, so no command is run,
  // and that counts as success.
  EXPECT_TRUE(Commands(kDeleteTextCmdBoss).empty());
}

TEST_F(PageItemCollectionsTest, ClearingFailsForItemsWithoutAStoryOrWhenTheDeleteFails) {
  EXPECT_FALSE(ClearFrameStory(fR1));
  EXPECT_FALSE(ClearFrameStory(fImage));
  InsertText(fT1, "kept");
  host::FailCommand(kDeleteTextCmdBoss);
  EXPECT_FALSE(ClearFrameStory(fT1));
  // A failed delete is reported as false and leaves the text whole.
  EXPECT_EQ(StoryText(fT1), "kept");
}

TEST_F(PageItemCollectionsTest, RelinkingUpdatesALinkToTheSameFileAndRelinksOthers) {
  const IDFile first = WriteFile("first.dat");
  const IDFile second = WriteFile("second.dat");
  ASSERT_TRUE(Items()->PlaceImage(fImage, first).IsValid());
  InterfacePtr<IURIUtils> uris(UtilsBoss::QueryUtils<IURIUtils>());
  InterfacePtr<ILinkManager> links(fDoc, kLinkManagerIID);
  ASSERT_EQ(links->GetLinkCount(), 1);
  // Relinking keeps this link and changes the resource it points to, so the same UID can be used
  // below to read the new URI.
  const UID link = links->GetNthLinkUID(0);

  host::GetJournal().Clear();
  EXPECT_TRUE(RelinkFrameGraphic(fImage, first));
  EXPECT_EQ(Commands(kUpdateLinkCmdBoss).size(), 1u);
  EXPECT_TRUE(Commands(kRelinkCmdBoss).empty());

  EXPECT_TRUE(RelinkFrameGraphic(fImage, second));
  EXPECT_EQ(Commands(kRelinkCmdBoss).size(), 1u);
  InterfacePtr<ILink> linkData(UIDRef(fDoc.GetDataBase(), link), kLinkIID);
  EXPECT_EQ(links->GetResourceURI(linkData->GetResource()), uris->IDFileToURI(second));

  // A link to a file that went missing is relinked, not updated; relinking to it fails.
  std::remove(second.GetSysPath().c_str());
  host::GetJournal().Clear();
  // The link already points to this file, but the file is gone, so the equal URI is not enough for
  // an update. The relink is tried and fails, and the journal records the attempt all the same.
  EXPECT_FALSE(RelinkFrameGraphic(fImage, second));
  EXPECT_EQ(Commands(kRelinkCmdBoss).size(), 1u);
  EXPECT_TRUE(Commands(kUpdateLinkCmdBoss).empty());
}

TEST_F(PageItemCollectionsTest, RelinkingFailsWithoutLinksOrWhenALinkOperationFails) {
  const IDFile file = WriteFile("picture.dat");
  EXPECT_FALSE(RelinkFrameGraphic(fImage, file));  // an empty frame has no graphic
  EXPECT_FALSE(RelinkFrameGraphic(fT1, file));     // a text frame's child has no links
  ASSERT_TRUE(Items()->PlaceImage(fImage, file).IsValid());
  host::FailCommand(kUpdateLinkCmdBoss);
  EXPECT_FALSE(RelinkFrameGraphic(fImage, file));
  host::FailCommand(kRelinkCmdBoss);
  // The link points to picture.dat, so another file takes the relinking path, whose command has
  // been made to fail; the call before it took the updating path.
  EXPECT_FALSE(RelinkFrameGraphic(fImage, WriteFile("other.dat")));
}

TEST_F(PageItemCollectionsTest, LocksAndOpacityOfCheckedInAndCheckedOutItems) {
  // Checked in (or not checked out): locked, 40 %.
  EXPECT_TRUE(SetPageItemLocks(fT1, 1, 1, 40.0));
  EXPECT_EQ(Locks(fT1), std::make_pair(true, true));
  EXPECT_EQ(Locks(StoryOf(fT1)), std::make_pair(true, true));
  EXPECT_DOUBLE_EQ(Opacity(fT1), 40.0);
  // Checked out: unlocked, 100 %.
  EXPECT_TRUE(SetPageItemLocks(fT1, 0, 1, 100.0));
  EXPECT_EQ(Locks(fT1), std::make_pair(false, false));
  EXPECT_EQ(Locks(StoryOf(fT1)), std::make_pair(false, false));
  EXPECT_DOUBLE_EQ(Opacity(fT1), 100.0);
  // Without the apply flag the opacity stays.
  EXPECT_TRUE(SetPageItemLocks(fT1, 1, 0, 10.0));
  // The opacity passed was 10, but the third argument was 0, so the 100 set by the call before
  // remains, even though the item is locked again.
  EXPECT_DOUBLE_EQ(Opacity(fT1), 100.0);
}

TEST_F(PageItemCollectionsTest, LocksOfAnItemWithoutAStoryAreSetButAnsweredFalse) {
  // False does not mean that nothing happened: the image frame has no story to lock, yet its own
  // locks and its opacity are already set. A caller cannot take false as a sign of an unchanged
  // item.
  EXPECT_FALSE(SetPageItemLocks(fImage, 1, 1, 40.0));
  EXPECT_EQ(Locks(fImage), std::make_pair(true, true));
  EXPECT_DOUBLE_EQ(Opacity(fImage), 40.0);
  host::RemoveInterface(fR1, kItemLockDataIID);
  // Here the work ends early: without lock data on the item the opacity is not touched either, and
  // stays at 100.
  EXPECT_FALSE(SetPageItemLocks(fR1, 1, 1, 40.0));
  EXPECT_DOUBLE_EQ(Opacity(fR1), 100.0);
}

TEST_F(PageItemCollectionsTest, DeletingRunsOneDeleteCommandPerItem) {
  host::GetJournal().Clear();
  // The commands follow the order of the list, one item each, so a deletion that fails does not
  // take the others down with it. Afterwards the UIDs are no longer valid in the database, and the
  // references to these items must not be used again.
  DeletePageItems(ListOf({fDup1, fR1, fDup2}));
  const auto deletes = Commands(kDeleteCmdBoss);
  ASSERT_EQ(deletes.size(), 3u);
  EXPECT_EQ(deletes[0].items, std::vector<UIDRef>{fDup1});
  EXPECT_EQ(deletes[1].items, std::vector<UIDRef>{fR1});
  EXPECT_EQ(deletes[2].items, std::vector<UIDRef>{fDup2});
  for (const UIDRef& gone : {fDup1, fR1, fDup2}) EXPECT_FALSE(fDoc.GetDataBase()->IsValidUID(gone.GetUID()));
  host::GetJournal().Clear();
  DeletePageItems(UIDList(fDoc.GetDataBase()));
  EXPECT_TRUE(Commands(kDeleteCmdBoss).empty());
}

TEST_F(PageItemCollectionsTest, AFailedDeletionDoesNotStopTheOthers) {
  host::FailCommand(kDeleteCmdBoss);
  host::GetJournal().Clear();
  DeletePageItems(ListOf({fDup1, fDup2}));
  // The journal counts attempts, whether they succeed or not, so two entries show that the second
  // item was still tried after the first failure.
  EXPECT_EQ(Commands(kDeleteCmdBoss).size(), 2u);
}

// ---- Records and trees -----------------------------------------------------------------------

TEST_F(PageItemCollectionsTest, LinkedRecordsArePageByPageOfOrdinarySpreadsWithFieldAndReference) {
  // The items are tagged in an order that differs from the page order, so the records cannot come
  // out right by following the tagging. fR1 gets a field name but no reference, and a record needs
  // both.
  for (const UIDRef& item : {fT2, fE1, fH1, fM1, fR1}) SetTag(item, "QuorvaneFieldname", "Body");
  for (const UIDRef& item : {fT2, fE1, fH1, fM1}) SetTag(item, "ItemReferenceID", "item-7");
  SetTag(fE1, "ItemReferenceDisplayName", "Item seven");
  SetTag(fE1, "RenderingID", "r-3");
  const K2Vector<PageItemRecord> records = CollectLinkedItemRecords(Document());
  // Page by page, each page's items in layer order (the hidden layer is on top), groups as leaves;
  // not r1 (no reference), not m1 (master).
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].GetPageItemRef(), fH1);
  EXPECT_EQ(records[1].GetPageItemRef(), fE1);
  EXPECT_EQ(records[2].GetPageItemRef(), fT2);
  EXPECT_EQ(records[1].GetItemID(), PMString("e1"));
  EXPECT_EQ(GetRecordFieldName(records[1]), PMString("Body"));
  EXPECT_EQ(GetRecordItemReferenceID(records[1]), PMString("item-7"));
  EXPECT_EQ(records[1].GetItemReferenceDisplayName(), PMString("Item seven"));
  EXPECT_EQ(records[1].GetRenderingID(), PMString("r-3"));
  EXPECT_EQ(records[1].GetPageItemType(), PMString("P_Ellipse"));
  EXPECT_EQ(records[1].GetIconId(), 308);
  EXPECT_EQ(records[2].GetPageItemType(), PMString("P_TextFrame"));
  EXPECT_EQ(records[2].GetIconId(), 313);
}

TEST_F(PageItemCollectionsTest, NoRecordsWithoutADocumentOrItsTags) {
  SetTag(fT1, "QuorvaneFieldname", "Body");
  SetTag(fT1, "ItemReferenceID", "item-7");
  EXPECT_EQ(CollectLinkedItemRecords(Document()).size(), 1u);
  EXPECT_TRUE(CollectLinkedItemRecords(nullptr).empty());
  // The item's own tags are still there and gave one record just before; the document's tag store
  // is needed as well, and without it nothing is collected.
  host::RemoveInterface(fDoc, kTagStoreIID);
  EXPECT_TRUE(CollectLinkedItemRecords(Document()).empty());
}

TEST_F(PageItemCollectionsTest, ARecordOfAnItemWithoutServerIdGetsATemporaryId) {
  const PageItemRecord record(fR1);
  // The temporary id is the prefix followed by the item's UID in decimal, so a UID of 240 would
  // give "tempID240". It differs between items of one document.
  EXPECT_EQ(record.GetItemID(), PMString("tempID") + PMString(std::to_string(fR1.GetUID().Get())));
  EXPECT_EQ(record.GetPageItemType(), PMString("P_Rectangle"));
  EXPECT_EQ(record.GetIconId(), 310);
  const PageItemRecord group(fOuterGroup);
  EXPECT_EQ(group.GetIconId(), 300);
}

// A tree given as node -> (kind, parent).
struct Tree {
  std::map<std::string, std::pair<std::string, std::string>> nodes;
  // Runs the walk with two lookups into the map, one for the kind and one for the parent. A node
  // missing from the map answers an empty string to both, which is how the walk recognises a node
  // that is not loaded; find is used so that asking does not add the node.
  PMString Walk(const char* start, const char* kind) const {
    return WalkToAncestorOfKind(
        start, kind,
        [this](const PMString& id) {
          auto at = nodes.find(id.GetUTF8String());
          return at == nodes.end() ? PMString() : PMString(at->second.first);
        },
        [this](const PMString& id) {
          auto at = nodes.find(id.GetUTF8String());
          return at == nodes.end() ? PMString() : PMString(at->second.second);
        });
  }
};

TEST(AncestorOfKind, WalksUpToTheNearestNodeOfTheKindOrTheFirstUnloadedNode) {
  Tree tree{{{"page", {"P_Page", "doc"}},
             {"frame", {"P_TextFrame", "page"}},
             {"doc", {"P_Document", "project"}},
             {"project", {"Project", "root"}}}};
  EXPECT_EQ(tree.Walk("frame", "P_TextFrame"), PMString("frame"));  // the start is of the kind
  EXPECT_EQ(tree.Walk("frame", "P_Page"), PMString("page"));
  EXPECT_EQ(tree.Walk("frame", "P_Document"), PMString("doc"));
  // The walk passes frame, page, doc and project without finding the kind, then reaches "root",
  // which the map names as a parent but does not hold. That id is the answer, so a caller can load
  // the node and continue from there.
  EXPECT_EQ(tree.Walk("frame", "Book"), PMString("root"));  // "root" is not loaded
  EXPECT_EQ(tree.Walk("unknown", "P_Page"), PMString("unknown"));
}

// A circle gives an empty answer, distinct from the id returned for an unloaded node. From "a" the
// walk goes to "b", "c" and back to "a", where it must stop or it would never end. The start is
// tested before any step, so "b" is still found as a Folder inside the same loop.
TEST(AncestorOfKind, EndsOnATreeThatLeadsBackToANodeAlreadyPassed) {
  Tree self{{{"a", {"Folder", "a"}}}};
  EXPECT_EQ(self.Walk("a", "P_Page"), PMString());
  Tree loop{{{"a", {"Folder", "b"}}, {"b", {"Folder", "c"}}, {"c", {"Folder", "a"}}}};
  EXPECT_EQ(loop.Walk("a", "P_Page"), PMString());
  EXPECT_EQ(loop.Walk("b", "Folder"), PMString("b"));
}

TEST_F(PageItemCollectionsTest, AncestorInAPanelTreeThatIsNotLoadedIsTheStartNode) {
  EXPECT_EQ(FindAncestorOfKind("node-1", "P_Page", ItemTree::kProjectTree), PMString("node-1"));
  // The review tree is found and holds its nodes, but has no node of that id: the walk stops at
  // the start, whose type and parent are empty.
  SetTag(fT1, "QuorvaneFieldname", "Body");
  SetTag(fT1, "ItemReferenceID", "c1");
  RefreshReviewTree(Document());
  InterfacePtr<IProjectTVDataModel> model(QueryReviewTreeDataModel());
  // The lines below use the model directly, so the test has to end here if there is none.
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->GetNode("t1"));
  EXPECT_FALSE(model->GetNode("node-1"));
  // The review tree's type and parent of a node, as the walk reads them.
  const NodeQuery typeOf = [&model](const PMString& id) {
    const ProjectTVDataNode* node = model->GetNode(id);
    return node ? node->GetItemType() : PMString();
  };
  const NodeQuery parentOf = [&model](const PMString& id) { return model->GetParentId(id); };
  EXPECT_EQ(typeOf("node-1"), PMString());
  EXPECT_EQ(parentOf("node-1"), PMString());
  EXPECT_EQ(WalkToAncestorOfKind("node-1", "Content", typeOf, parentOf), PMString("node-1"));
  // A loaded node answers its parent: the frame its group, the group the root, the root nothing.
  EXPECT_EQ(parentOf("t1"), PMString("c1"));
  EXPECT_EQ(parentOf("c1"), model->GetRootId());
  EXPECT_EQ(parentOf(model->GetRootId()), PMString());
}

}  // namespace
