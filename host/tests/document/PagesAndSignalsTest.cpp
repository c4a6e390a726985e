// Pages and masters through the host's page commands, the front view's page, document signals,
// anchored objects, story locks and database transactions.
#include <gtest/gtest.h>
#include <cstring>
#include <optional>

#include "CPMUnknown.h"
#include "CObserver.h"
#include "CResponder.h"
#include "ISubject.h"
#include "LazyNotificationData.h"
#include "CServiceProvider.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocFileHandler.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISession.h"
#include "ISignalMgr.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "IGeometry.h"
#include "ILink.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Journal.h"

namespace {

class PagesAndSignalsTest : public host::HostTest {
 protected:
  // Pages are 500 wide and 700 high, which is where the 500 and 700 in the checks below come from.
  UIDRef NewDoc(int32 pages, int32 pagesPerSpread = 1) {
    return host::NewTestDocument("P", pages, pagesPerSpread, 500, 700, PMRect(20, 20, 20, 20)).document;
  }
};

TEST_F(PagesAndSignalsTest, NewPageDeletePageApplyMasterAndShowPage) {
  const UIDRef doc = NewDoc(1, 2);  // two pages a spread: the first new page joins the first
  InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  InterfacePtr<IMasterSpreadList> masters(doc, kMasterSpreadListIID);
  const UIDRef lastSpread(doc.GetDataBase(), spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1));

  InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
  // Asks for two pages at once. The spread has room for one, so the other has to begin a new
  // spread, and the command's item list holds both in page order.
  InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(lastSpread, 2, -1);
  ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
  ASSERT_EQ(newPage->GetItemList()->Length(), 2);
  EXPECT_EQ(pages->GetPageCount(), 3);
  // The document had one page, so the new ones are at indexes 1 and 2, and the second entry of the
  // item list is the page at index 2.
  EXPECT_EQ(pages->GetNthPageUID(2), newPage->GetItemList()->At(1));
  InterfacePtr<IPage> added(doc.GetDataBase(), newPage->GetItemList()->At(1), kPageIID);
  EXPECT_EQ(added->GetBoundsInSpread().Width(), 500.0);
  // Pages side by side on their spread.
  InterfacePtr<IPage> first(doc.GetDataBase(), pages->GetNthPageUID(0), kPageIID);
  InterfacePtr<IPage> second(doc.GetDataBase(), pages->GetNthPageUID(1), kPageIID);
  EXPECT_EQ(first->GetBoundsInSpread().Right(), second->GetBoundsInSpread().Left());

  InterfacePtr<ICommand> apply(CmdUtils::CreateCommand(kApplyMasterCmdBoss));
  // A reference with a valid database but kInvalidUID stands for no master, and the page then
  // reports kInvalidUID as its master spread.
  InterfacePtr<IApplyMasterCmdData>(apply, kApplyMasterCmdDataIID)->SetApplyMasterCmdData(UIDRef(doc.GetDataBase(), kInvalidUID));
  apply->SetItemList(UIDList(UIDRef(doc.GetDataBase(), pages->GetNthPageUID(0))));
  ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  EXPECT_EQ(first->GetMasterSpreadUID(), kInvalidUID);
  InterfacePtr<ICommand> reapply(CmdUtils::CreateCommand(kApplyMasterCmdBoss));
  InterfacePtr<IApplyMasterCmdData>(reapply, kApplyMasterCmdDataIID)
      ->SetApplyMasterCmdData(UIDRef(doc.GetDataBase(), masters->GetNthMasterSpreadUID(0)));
  reapply->SetItemList(UIDList(UIDRef(doc.GetDataBase(), pages->GetNthPageUID(0))));
  ASSERT_EQ(CmdUtils::ProcessCommand(reapply), kSuccess);
  EXPECT_EQ(first->GetMasterSpreadUID(), masters->GetNthMasterSpreadUID(0));

  InterfacePtr<ICommand> show(CmdUtils::CreateCommand(kShowPageCmdBoss));
  // Shows the page at index 2 on purpose: the deletions further down remove it and so test what
  // the view falls back to.
  InterfacePtr<IUIDData>(show, kUIDDataIID)->Set(doc.GetDataBase(), pages->GetNthPageUID(2));
  ASSERT_EQ(CmdUtils::ProcessCommand(show), kSuccess);
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  // The same view is read again after the deletions, so it has to follow the document without
  // being queried anew.
  InterfacePtr<ILayoutControlData> view(app->GetFrontLayoutView(), kLayoutControlDataIID);
  EXPECT_EQ(view->GetPage(), pages->GetNthPageUID(2));

  // Deleting a page takes its items with it; the last page of a document cannot go.
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // The rectangle is placed relative to the second page's bounds in the spread, 10 in from its
  // left and top, so that it belongs to that page and not to its neighbour.
  const PMRect secondBounds = second->GetBoundsInSpread();
  const UIDRef onSecond = items->CreateRectangle(
      layer, PMRect(secondBounds.Left() + 10, secondBounds.Top() + 10, secondBounds.Left() + 20, secondBounds.Top() + 20));
  InterfacePtr<IHierarchy> h(onSecond, kHierarchyIID);
  EXPECT_EQ(h->GetPageUID(), pages->GetNthPageUID(1));
  // The UID is kept because index 1 names a different page once this one is deleted.
  const UID secondUID = pages->GetNthPageUID(1);
  InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  del->SetItemList(UIDList(UIDRef(doc.GetDataBase(), secondUID)));
  ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
  EXPECT_EQ(pages->GetPageCount(), 2);
  EXPECT_FALSE(doc.GetDataBase()->IsValidUID(onSecond.GetUID()));
  // Runs from the back so that a deletion does not shift the indexes still to come, and stops
  // before index 0 to keep one page. Two pages are left at this point, so it runs once and deletes
  // the shown page, which moved from index 2 to 1.
  for (int32 i = pages->GetPageCount() - 1; i > 0; --i) {
    InterfacePtr<ICommand> d(CmdUtils::CreateCommand(kDeletePageCmdBoss));
    d->SetItemList(UIDList(UIDRef(doc.GetDataBase(), pages->GetNthPageUID(i))));
    ASSERT_EQ(CmdUtils::ProcessCommand(d), kSuccess);
  }
  EXPECT_EQ(view->GetPage(), pages->GetNthPageUID(0));  // the shown page went: the first is shown
  InterfacePtr<ICommand> lastOne(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  lastOne->SetItemList(UIDList(UIDRef(doc.GetDataBase(), pages->GetNthPageUID(0))));
  // Refusal is checked twice: the command reports no success, and the page count stays at 1.
  EXPECT_NE(CmdUtils::ProcessCommand(lastOne), kSuccess);
  EXPECT_EQ(pages->GetPageCount(), 1);
}

TEST_F(PagesAndSignalsTest, NewPagesAfterAFullSpreadBeginNewSpreadsOfThePagesPerSpread) {
  struct Case {
    int32 pagesPerSpread;
    int32 added;
    std::vector<int32> spreadPages;  // pages of each spread afterwards
  };
  // Each document starts with one page. With 2 pages a spread and 4 added there are 5 pages,
  // filling two spreads and leaving one page on a third. With 3 a spread and 2 added, everything
  // fits on the first.
  for (const Case& c : {Case{1, 3, {1, 1, 1, 1}}, Case{2, 4, {2, 2, 1}}, Case{3, 2, {3}}}) {
    const UIDRef doc = NewDoc(1, c.pagesPerSpread);
    InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    // Added one by one at the end of the last spread, as a publication adds its pages.
    for (int32 i = 0; i < c.added; ++i) {
      // Looked up again on each turn, since the page added before may have begun a new last
      // spread.
      const UIDRef last(doc.GetDataBase(), spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1));
      InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
      InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(last, 1, -1);
      ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
      // The page the document began with is index 0, so the page added on turn i must be at i + 1.
      EXPECT_EQ(pages->GetNthPageUID(i + 1), newPage->GetItemList()->At(0)) << c.pagesPerSpread;
    }
    std::vector<int32> counts;
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
      InterfacePtr<ISpread> spread(doc.GetDataBase(), spreads->GetNthSpreadUID(s), kSpreadIID);
      counts.push_back(spread->GetNumPages());
    }
    EXPECT_EQ(counts, c.spreadPages) << c.pagesPerSpread;
    // Each spread lies below the one before it.
    for (int32 s = 1; s < spreads->GetSpreadCount(); ++s) {
      InterfacePtr<ISpread> above(doc.GetDataBase(), spreads->GetNthSpreadUID(s - 1), kSpreadIID);
      InterfacePtr<ISpread> below(doc.GetDataBase(), spreads->GetNthSpreadUID(s), kSpreadIID);
      // The offset down the pasteboard must grow by more than the page height of 700, so the pages
      // of two neighbouring spreads cannot overlap.
      EXPECT_GT(below->GetInnerToPasteboardMatrix().Ty(), above->GetInnerToPasteboardMatrix().Ty() + 700);
    }
  }
}

// A page added after a full spread in the middle of the document begins a spread of its own
// there, laid out with its page: it and every spread after it lie one spread's step below the
// one before, and its page is centred on it.
TEST_F(PagesAndSignalsTest, ANewSpreadBetweenTwoSpreadsIsLaidOutWithTheSpreadsAfterIt) {
  const UIDRef doc = NewDoc(3, 1);
  InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  ASSERT_EQ(spreads->GetSpreadCount(), 3);
  // Kept by UID because its index changes: two spreads are inserted before it, moving it from 1 to
  // 3.
  const UID second = spreads->GetNthSpreadUID(1);
  InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
  // Names the first spread, not the last. It is full with its one page, so the two new pages get a
  // spread each and the count goes from 3 to 5.
  InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(UIDRef(doc.GetDataBase(), spreads->GetNthSpreadUID(0)), 2, -1);
  ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
  ASSERT_EQ(spreads->GetSpreadCount(), 5);
  EXPECT_EQ(spreads->GetNthSpreadUID(3), second) << "the new spreads go after the first";
  ASSERT_EQ(pages->GetPageCount(), 5);
  EXPECT_EQ(pages->GetNthPageUID(1), newPage->GetItemList()->At(0));
  EXPECT_EQ(pages->GetNthPageUID(2), newPage->GetItemList()->At(1));
  // Reads a spread's vertical offset on the pasteboard by its current index, so it also reflects
  // the order after the insertion.
  const auto top = [&](int32 s) {
    InterfacePtr<ISpread> spread(doc.GetDataBase(), spreads->GetNthSpreadUID(s), kSpreadIID);
    return double(spread->GetInnerToPasteboardMatrix().Ty());
  };
  // Measured between the old first spread and the first new one, and then required of every later
  // pair.
  const double step = top(1) - top(0);
  EXPECT_GT(step, 700);
  // The pairs cover new after new, old after new and old after old, so spreads that were not moved
  // down to make room would fail here.
  for (int32 s = 2; s < 5; ++s) EXPECT_DOUBLE_EQ(top(s) - top(s - 1), step) << s;
  for (int32 i = 0; i < 2; ++i) {
    InterfacePtr<IPage> added(doc.GetDataBase(), newPage->GetItemList()->At(i), kPageIID);
    const PMRect bounds = added->GetBoundsInSpread();
    // The left edge is the negative of the right edge when the page is centred on the spread's
    // origin: a page 500 wide runs from -250 to 250.
    EXPECT_DOUBLE_EQ(double(bounds.Left()), -double(bounds.Right())) << i;
  }
}

TEST_F(PagesAndSignalsTest, PageTextsAndPlacesFollowEveryChangeOfPagesAndSections) {
  const UIDRef doc = NewDoc(3);
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
  // Collects the text of every page in order and checks on the way that GetPageIndex undoes
  // GetNthPageUID. Each call is therefore also a test of the page places.
  const auto texts = [&] {
    std::vector<std::string> result;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
      PMString text;
      pages->GetPageString(pages->GetNthPageUID(i), &text, kTrue, kTrue, kFalse, kTrue);
      result.push_back(text.GetUTF8String());
      EXPECT_EQ(pages->GetPageIndex(pages->GetNthPageUID(i)), i);
    }
    return result;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "2", "3"}));
  const UID second = pages->GetNthPageUID(1);
  pages->SetSection(second, 10, "S");
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "S10", "S11"}));
  // The numbers of pages and sections stay as they were, so page texts remembered under those
  // counts alone would still read S10 here.
  pages->SetSection(second, 20, "T");  // the same section changed: as many sections as before
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "T20", "T21"}));

  const UIDRef last(doc.GetDataBase(), spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1));
  InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
  InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(last, 1, -1);
  ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
  // The new page falls into the section that starts at the second page and goes on from T21 to
  // T22.
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "T20", "T21", "T22"}));

  InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  del->SetItemList(UIDList(UIDRef(doc.GetDataBase(), pages->GetNthPageUID(0))));
  ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
  // With the first page gone the section's own first page is at index 0. It keeps T20, because the
  // section belongs to the page and not to a position.
  EXPECT_EQ(pages->GetPageIndex(second), 0);
  EXPECT_EQ(texts()[0], "T20");
  // Three pages remain, so index 3 is one past the end and gives no page.
  EXPECT_EQ(pages->GetNthPageUID(3), kInvalidUID);
  // The page added last was at index 3 and has moved down by one with the others.
  EXPECT_EQ(pages->GetPageIndex(newPage->GetItemList()->At(0)), 2);
}

// A responder of the kind a plug-in registers for the document signals.
std::vector<std::pair<uint32, UIDRef>>* gHeard = nullptr;

// Records the signal's id and document in the order of arrival, and checks at each one that the
// document can be used.
class TestDocResponder : public CResponder {
 public:
  using CResponder::CResponder;
  void Respond(ISignalMgr* signalMgr) override {
    InterfacePtr<IDocumentSignalData> data(signalMgr, kDocumentSignalDataIID);
    if (!gHeard || !data) return;
    gHeard->push_back({signalMgr->GetServiceID().Get(), data->GetDocument()});
    // At every signal the document is open and has its pages.
    InterfacePtr<IPageList> pages(data->GetDocument(), kPageListIID);
    EXPECT_TRUE(pages && pages->GetPageCount() > 0);
  }
};

// Subscribes one responder to three signals. HasMultipleIDs makes the list from GetServiceIDs
// count instead of the single id. The signal for opening a document for editing is not in the
// list, so the responder does not hear it.
class TestDocProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kAfterNewDocSignal; }
  bool16 HasMultipleIDs() const override { return kTrue; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override {
    ids.push_back(kAfterNewDocSignal);
    ids.push_back(kAfterOpenDocSignal);
    ids.push_back(kBeforeCloseDocSignal);
  }
};

TEST_F(PagesAndSignalsTest, DocumentSignalsNameTheDocument) {
  host::ObjectModel* model = host::CurrentObjectModel();
  ASSERT_TRUE(host::RegisterHostImpl<TestDocResponder>(*model, ImplementationID(0x14972B)));
  ASSERT_TRUE(host::RegisterHostImpl<TestDocProvider>(*model, ImplementationID(0x14972C)));
  // The class joins the responder with the provider that says what it listens to. Both
  // implementations are registered first, and the class is defined before the document is made, so
  // that the very first signal is heard.
  model->DefineClass({ClassID(0x149720), kInvalidClass,
                      {{kResponderIID, ImplementationID(0x14972B)}, {kServiceProviderIID, ImplementationID(0x14972C)}}});
  std::vector<std::pair<uint32, UIDRef>> heard;
  gHeard = &heard;
  const UIDRef doc = NewDoc(1);
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/s.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(doc, file), kSuccess);
  const UIDRef copy = docs->OpenDocumentCopy(file);
  InterfacePtr<IDocument> untitled(copy, kDocumentIID);
  // A document opened as a copy has no file of its own, unlike the one opened for editing below.
  EXPECT_TRUE(untitled->GetDocFile().IsEmpty());
  ASSERT_EQ(docs->CloseDocument(copy), kSuccess);
  // Opening the saved document for editing sends a signal of its own.
  const UIDRef edited = docs->OpenDocument(file);
  InterfacePtr<IDocument> saved(edited, kDocumentIID);
  EXPECT_FALSE(saved->GetDocFile().IsEmpty());
  // Recording ends before the results are read, so signals sent after this point do not reach the
  // local list.
  gHeard = nullptr;
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], std::make_pair(kAfterNewDocSignal.Get(), doc));
  EXPECT_EQ(heard[1], std::make_pair(kAfterOpenDocSignal.Get(), copy));
  EXPECT_EQ(heard[2], std::make_pair(kBeforeCloseDocSignal.Get(), copy));
  // The journal holds signals whether or not a responder listens. It has four, the three heard and
  // the one for opening to edit, which comes last.
  const auto signals = host::GetJournal().OfKind(host::JournalKind::kSignal);
  ASSERT_EQ(signals.size(), 4u);
  EXPECT_EQ(signals[3].id, kAfterOpenDocForEditSignal.Get());
}

TEST_F(PagesAndSignalsTest, AnchoredObjectsAndStoryLocksSurviveTheFile) {
  const UIDRef doc = NewDoc(1);
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(layer, PMRect(0, 0, 300, 300));
  // This starts as an ordinary item on the layer and becomes anchored only later. The trailing
  // underscore is needed because inline is a C++ keyword.
  const UIDRef inline_ = items->CreateRectangle(layer, PMRect(0, 0, 12, 12));
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  const UIDRef story = text->GetStory(frame);
  InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(cmds->InsertCmd(0, WideString("ab")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  // Position 1 lies between the two letters. The command inserts one character for the object and
  // moves the item from the layer into the story.
  InterfacePtr<ICommand> anchor(cmds->InsertAnchoredObjectCmd(1, inline_));
  ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  // U+FFFC, the object replacement character, marks the anchor, and the story ends with its own
  // return. The text is thus 4 characters long although only 2 were typed.
  EXPECT_EQ(model->GetText(0, 4).GetUTF16(), std::u16string(u"a\uFFFCb\r"));
  EXPECT_EQ(model->GetAnchoredItem(1), inline_.GetUID());
  InterfacePtr<IHierarchy> layerH(layer, kHierarchyIID);
  EXPECT_EQ(layerH->GetChildIndex(inline_.GetUID()), -1);  // it left the layer

  InterfacePtr<IItemLockData> lock(story, kItemLockDataIID);
  // The lock is checked when the insert command is processed. It stays on through the save below,
  // so that the file has a set lock to keep.
  lock->SetInsertLock(kTrue);
  InterfacePtr<ICommand> refused(cmds->InsertCmd(0, WideString("x")));
  EXPECT_NE(CmdUtils::ProcessCommand(refused), kSuccess);

  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/a.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(doc, file), kSuccess);
  const UIDRef copy = docs->OpenDocument(file);
  ASSERT_TRUE(copy.IsValid());
  // The file keeps UIDs, so the original story's UID together with the copy's database finds the
  // same story in the copy.
  const UIDRef copyStory(copy.GetDataBase(), story.GetUID());
  InterfacePtr<ITextModel> copyModel(copyStory, kTextModelIID);
  EXPECT_EQ(copyModel->GetAnchoredItem(1), inline_.GetUID());
  InterfacePtr<IHierarchy> anchored(copy.GetDataBase(), inline_.GetUID(), kHierarchyIID);
  // The parent is the story and not a frame or layer, so the anchoring itself is restored and not
  // only the item.
  EXPECT_EQ(anchored->GetParentUID(), story.GetUID());
  EXPECT_TRUE(InterfacePtr<IItemLockData>(copyStory, kItemLockDataIID)->GetInsertLock());

  // Deleting an anchored item empties its anchor character.
  const UIDRef second = items->CreateEllipse(layer, PMRect(0, 0, 5, 5));
  // The lock must come off the original before anything can be inserted again. The opened copy has
  // its own lock data, already checked above.
  lock->SetInsertLock(kFalse);
  // Anchoring at position 0 pushes the first anchor from 1 to 2 until the new character is removed
  // again.
  InterfacePtr<ICommand> anchor2(cmds->InsertAnchoredObjectCmd(0, second));
  ASSERT_EQ(CmdUtils::ProcessCommand(anchor2), kSuccess);
  EXPECT_EQ(model->GetAnchoredItem(0), second.GetUID());
  ASSERT_EQ(items->Delete(UIDList(second)), kSuccess);
  // The anchor character is still in the text after its item is deleted, but it no longer names an
  // item.
  EXPECT_EQ(model->GetAnchoredItem(0), kInvalidUID);
  // Removes that empty anchor character and so brings the first anchor back to position 1, which
  // the last deletion relies on.
  InterfacePtr<ICommand> removeChar(cmds->DeleteCmd(0, 1));
  ASSERT_EQ(CmdUtils::ProcessCommand(removeChar), kSuccess);

  // Deleting the anchor character deletes the anchored item.
  lock->SetInsertLock(kFalse);
  InterfacePtr<ICommand> del(cmds->DeleteCmd(1, 1));
  ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
  EXPECT_FALSE(doc.GetDataBase()->IsValidUID(inline_.GetUID()));
}

TEST_F(PagesAndSignalsTest, TransactionsNestWithoutMarkingTheDocument) {
  const UIDRef doc = NewDoc(1);
  IDataBase* db = doc.GetDataBase();
  db->BeginTransaction();
  db->BeginTransaction();
  // Transactions are counted, so each begin needs an end of its own.
  EXPECT_EQ(db->GetTransactionDepth(), 2);
  EXPECT_TRUE(db->EndTransaction());
  EXPECT_TRUE(db->EndTransaction());
  // A third end has no begin left to match and returns false.
  EXPECT_FALSE(db->EndTransaction());
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  // Beginning and ending transactions without changing anything must not make the document look
  // modified.
  EXPECT_FALSE(document->IsModified());
}

// A responder for the replace signal that records what it was told.
struct PlaceHeard {
  // Starts at -1, so a responder that was never called cannot be mistaken for one that heard the
  // expected state 1.
  int32 state = -1;
  bool content = false;
  UIDRef item;
};
// Set only around the call under test; the responder does nothing while it is null.
PlaceHeard* gPlace = nullptr;

// Copies what it needs out of the signal data while the signal is being sent, because the test
// reads the results only afterwards.
class TestPlaceResponder : public CResponder {
 public:
  using CResponder::CResponder;
  void Respond(ISignalMgr* signalMgr) override {
    InterfacePtr<IPlaceSignalData> data(signalMgr, kPlaceSignalDataIID);
    if (!gPlace || !data || signalMgr->GetServiceID() != kReplaceSignal) return;
    gPlace->state = data->GetPlaceState();
    gPlace->content = data->GetPlacedContent() != nullptr;
    // Only the first item is kept, which is enough for a single placed image.
    gPlace->item = data->GetItems().GetRef(0);
  }
};
// Listens to one signal, so a single id is enough and no id list is needed.
class TestPlaceProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kReplaceSignal; }
};

// A document observer of the kind a plug-in puts on documents: it reads the changing command's
// item list.
std::vector<UIDRef>* gCommandItems = nullptr;
// Counts lazy notifications apart from the regular ones, so a test can require exactly one of each
// kind.
int32 gLazy = 0;
// The regular update reads the items from the command that made the change, while the lazy one
// looks only at the type of its data.
class TestDocObserver : public CObserver {
 public:
  explicit TestDocObserver(IPMUnknown* boss) : CObserver(boss, kObserverIID) {}
  void Update(ClassID change, ISubject*, PMIID protocol, void* changedBy) override {
    // Protocol and change are checked before the cast below. The pointer arrives as void*, and
    // reading it as a command relies on the hierarchy change passing one.
    if (!gCommandItems || protocol != kDocumentHierarchyProtocol || change != kHierarchyChange || !changedBy) return;
    const UIDList* list = static_cast<ICommand*>(changedBy)->GetItemList();
    for (int32 i = 0; i < list->Length(); ++i) gCommandItems->push_back(list->GetRef(i));
  }
  void LazyUpdate(ISubject*, PMIID protocol, const LazyNotificationData* data) override {
    // The dynamic cast accepts only list data of UIDs. Missing data or data of another type is not
    // counted.
    if (protocol == kDocumentHierarchyProtocol && dynamic_cast<const ListLazyNotificationData<UID>*>(data)) ++gLazy;
  }
};

// The test's document observer, attached to the document's hierarchy protocol regularly and
// lazily for as long as this lives.
class HierarchyListener {
 public:
  // The order matters: the implementation is registered, then added to the document class under an
  // interface id of its own, and only then queried. Any failure leaves a pointer empty, which the
  // caller sees through Attached.
  explicit HierarchyListener(const UIDRef& doc) {
    host::ObjectModel* model = host::CurrentObjectModel();
    if (!host::RegisterHostImpl<TestDocObserver>(*model, ImplementationID(0x14972A))) return;
    // The observer gets a separate interface id instead of kObserverIID, and the same id is passed
    // when attaching and detaching.
    model->AddInterfaces(kDocBoss, {{PMIID(0x149707), ImplementationID(0x14972A)}});
    fObserver = InterfacePtr<IObserver>(doc, PMIID(0x149707));
    fSubject = InterfacePtr<ISubject>(doc, kSubjectIID);
    if (Attached())
      fSubject->AttachObserver(ISubject::kRegularAndLazyAttachment, fObserver, kDocumentHierarchyProtocol,
                               PMIID(0x149707));
  }
  // Detaches with exactly the arguments used to attach, and only if attaching took place.
  ~HierarchyListener() {
    if (Attached())
      fSubject->DetachObserver(ISubject::kRegularAndLazyAttachment, fObserver, kDocumentHierarchyProtocol,
                               PMIID(0x149707));
  }
  // A copy would detach the same observer a second time when destroyed, so copying is ruled out.
  HierarchyListener(const HierarchyListener&) = delete;
  HierarchyListener& operator=(const HierarchyListener&) = delete;
  bool Attached() const { return fObserver && fSubject; }

 private:
  InterfacePtr<IObserver> fObserver;
  InterfacePtr<ISubject> fSubject;
};

TEST_F(PagesAndSignalsTest, PlacingIntoAFrameSendsTheReplaceSignalAndCreationNamesItsItem) {
  host::ObjectModel* model = host::CurrentObjectModel();
  ASSERT_TRUE(host::RegisterHostImpl<TestPlaceResponder>(*model, ImplementationID(0x14972E)));
  ASSERT_TRUE(host::RegisterHostImpl<TestPlaceProvider>(*model, ImplementationID(0x14972D)));
  model->DefineClass({ClassID(0x149721), kInvalidClass,
                      {{kResponderIID, ImplementationID(0x14972E)}, {kServiceProviderIID, ImplementationID(0x14972D)}}});
  const UIDRef doc = NewDoc(1);
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // Held in an optional so that the observer can be detached in the middle of the test, before the
  // image is placed.
  std::optional<HierarchyListener> listener;
  listener.emplace(doc);
  ASSERT_TRUE(listener->Attached());
  std::vector<UIDRef> commandItems;
  gCommandItems = &commandItems;
  gLazy = 0;
  // Only this creation falls within the recording, so exactly one command item and one lazy
  // notification are expected.
  const UIDRef frame = items->CreateGraphicFrame(layer, PMRect(0, 0, 50, 50));
  gCommandItems = nullptr;
  // The create command names the new item, as a document observer reads it; the lazy
  // notification follows with the list data.
  ASSERT_EQ(commandItems.size(), 1u);
  EXPECT_EQ(commandItems[0], frame);
  EXPECT_EQ(gLazy, 1);
  listener.reset();

  // The file has a .jpg name but holds no image, which leads to the fixed natural bounds checked
  // at the end.
  const std::string path = host::WriteImageFile(FileRootPath() + "/x.jpg", host::TestImage::kNoImage);
  PlaceHeard heard;
  gPlace = &heard;
  const UIDRef image = items->PlaceImage(frame, IDFile(PMString(path.c_str())));
  gPlace = nullptr;
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(heard.state, 1);
  EXPECT_TRUE(heard.content);
  // The signal names the new image, not the frame it was placed into; the frame is found as the
  // image's parent.
  EXPECT_EQ(heard.item, image);
  InterfacePtr<IHierarchy> h(image, kHierarchyIID);
  EXPECT_EQ(h->GetParentUID(), frame.GetUID());
  InterfacePtr<IImageItem> img(image, kImageItemIID);
  EXPECT_EQ(img->GetNaturalBounds(), PMRect(0, 0, 100, 100));  // not PNG or JPEG
}

// Commands made one after another, each released before the next is made, each name only the
// item they made and announce only that one: nothing of one command's arguments or results is left
// for the next.
TEST_F(PagesAndSignalsTest, EachOfCommandsMadeInTurnNamesOnlyItsOwnItem) {
  const UIDRef doc = NewDoc(1);
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  std::optional<HierarchyListener> listener;
  listener.emplace(doc);
  ASSERT_TRUE(listener->Attached());
  std::vector<UIDRef> made;
  for (int32 i = 0; i < 4; ++i) {
    // The list and the lazy counter start afresh on each turn, so a count of one means one for
    // this item and not a total.
    std::vector<UIDRef> commandItems;
    gCommandItems = &commandItems;
    gLazy = 0;
    // Items are 8 wide and begin every 10, so they do not overlap: item 2 runs from 20 to 28.
    const PMRect bounds(10.0 * i, 0, 10.0 * i + 8, 8);
    // Text frames and graphic frames alternate, so anything left over would come from a command
    // that made the other kind of frame.
    const UIDRef item = i % 2 ? items->CreateTextFrame(layer, bounds) : items->CreateGraphicFrame(layer, bounds);
    gCommandItems = nullptr;
    ASSERT_TRUE(item.IsValid());
    ASSERT_EQ(commandItems.size(), 1u) << "item " << i;
    EXPECT_EQ(commandItems[0], item);
    EXPECT_EQ(gLazy, 1);
    for (const UIDRef& before : made) EXPECT_NE(item, before);
    made.push_back(item);
  }
  listener.reset();
  InterfacePtr<IHierarchy> parent(layer, kHierarchyIID);
  ASSERT_EQ(parent->GetChildCount(), 4);
  // The layer lists its children in the order they were made, with the newest last.
  for (int32 i = 0; i < 4; ++i) EXPECT_EQ(parent->GetChildUID(i), made[static_cast<size_t>(i)].GetUID());
}

TEST_F(PagesAndSignalsTest, MergeStoriesCommandThenLinkAsTheFlowThreadingDoes) {
  const UIDRef doc = NewDoc(1);
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // 10 characters of DejaVu Sans Mono (6.02 points each) a line.
  const UIDRef a = items->CreateTextFrame(layer, PMRect(0, 0, 61, 12));
  const UIDRef b = items->CreateTextFrame(layer, PMRect(0, 20, 61, 32));
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  const UIDRef storyA = text->GetStory(a), storyB = text->GetStory(b);
  for (const auto& [story, chars] : {std::make_pair(storyA, "0123456789AB"), std::make_pair(storyB, "xyz")}) {
    InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
    InterfacePtr<ICommand> insert(cmds->InsertCmd(0, WideString(chars)));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    // The font is set after the text is inserted, over just the inserted characters. The strings
    // are plain ASCII, so strlen gives the number of characters.
    host::SetFontFamily(story, 0, static_cast<int32>(std::strlen(chars)), "DejaVu Sans Mono");
  }
  // The first story has 12 characters and its frame shows 10, so "AB" does not fit.
  EXPECT_TRUE(text->IsOverset(storyA));
  InterfacePtr<IFrameListComposer> composer(storyA, kFrameListComposerIID);
  EXPECT_TRUE(composer->RecomposeThruLastFrame());
  // The second story's text goes to the end of the first, before the closing return. The frames
  // are not joined by this; that is the separate step of LinkFrames below.
  InterfacePtr<ICommand> merge(text->CreateMergeStoriesCmd(storyB, storyA, 0));
  ASSERT_TRUE(merge);
  ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
  InterfacePtr<ITextModel> modelA(storyA, kTextModelIID), modelB(storyB, kTextModelIID);
  EXPECT_EQ(modelA->GetText(0, 100).GetUTF8String(), "0123456789ABxyz\r");
  // The emptied story still has its closing return, so its length is 1 and not 0.
  EXPECT_EQ(modelB->TotalLength(), 1);
  // Linking follows the merge, so the second frame's story has no text left of its own and the
  // frame can show the rest of the first story.
  ASSERT_EQ(text->LinkFrames(a, b), kSuccess);
  EXPECT_EQ(text->GetOversetCount(a), 0);
  InterfacePtr<IGraphicFrameData> fa(a, kGraphicFrameDataIID), fb(b, kGraphicFrameDataIID);
  InterfacePtr<ITextFrameColumn> ca(doc.GetDataBase(), fa->GetTextContentUID(), kTextFrameColumnIID);
  InterfacePtr<ITextFrameColumn> cb(doc.GetDataBase(), fb->GetTextContentUID(), kTextFrameColumnIID);
  EXPECT_TRUE(ca->IsFirstInThread());
  EXPECT_FALSE(ca->IsLastInThread());
  EXPECT_TRUE(cb->IsLastInThread());
  EXPECT_FALSE(cb->IsAloneInThread());
  // The first frame takes characters 0 to 9. The second starts at 10 and holds "ABxyz", a span of
  // 5 that leaves out the closing return.
  EXPECT_EQ(cb->TextStart(), 10);
  EXPECT_EQ(cb->TextSpan(), 5);
  EXPECT_FALSE(text->CreateMergeStoriesCmd(a, storyA, 0));  // a frame item is no story
}

// What a document observer sees of a duplicate: the copy command (3846) related to a duplicate
// command (3845) that is still being processed.
struct CopySeen {
  bool related = false;
  // The value -1 means that no related command was seen.
  int32 relatedState = -1;
  std::vector<UIDRef> items;
};
CopySeen* gCopy = nullptr;
// Looks at the related command while the copy is being announced, because the duplicate command's
// state is different once it has finished.
class CopyObserver : public CObserver {
 public:
  explicit CopyObserver(IPMUnknown* boss) : CObserver(boss, kObserverIID) {}
  void Update(ClassID change, ISubject*, PMIID protocol, void* changedBy) override {
    if (!gCopy || protocol != kDocumentHierarchyProtocol || change != kHierarchyChange || !changedBy) return;
    auto* command = static_cast<ICommand*>(changedBy);
    const host::Boss* boss = host::BossOf(command);
    // Other commands may announce a hierarchy change too, so everything but the copy command is
    // skipped by its class.
    if (!boss || boss->GetClass() != kCopyPageItemsCmdBoss) return;
    InterfacePtr<ICommandRelation> relation(command, kCommandRelationIID);
    ICommand* related = relation ? relation->GetRelatedCommand() : nullptr;
    // It is not enough that some command is related; it has to be of the duplicate command's
    // class.
    gCopy->related = related && host::BossOf(related)->GetClass() == kDuplicateCmdBoss;
    gCopy->relatedState = related ? related->GetCommandState() : -1;
    for (int32 i = 0; i < command->GetItemList()->Length(); ++i) gCopy->items.push_back(command->GetItemList()->GetRef(i));
  }
};

TEST_F(PagesAndSignalsTest, DuplicateCopiesItemsThroughARelatedCopyCommand) {
  host::ObjectModel* model = host::CurrentObjectModel();
  ASSERT_TRUE(host::RegisterHostImpl<CopyObserver>(*model, ImplementationID(0x14972A)));
  // The ids are those HierarchyListener uses for its own observer class, so this test attaches its
  // observer by hand. The interface is added before the document is made.
  model->AddInterfaces(kDocBoss, {{PMIID(0x149707), ImplementationID(0x14972A)}});
  const UIDRef doc = NewDoc(1);
  const UIDRef layer = host::SpreadLayerOf(doc);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(layer, PMRect(0, 0, 100, 100));
  // The tag, the text and the position each follow the item in a different way, and each is
  // checked on the copy.
  InterfacePtr<ITagStore>(frame, kTagStoreIID)->SetTag("QuorvaneID", "7");
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> cmds(text->GetStory(frame), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(cmds->InsertCmd(0, WideString("copy me")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);

  InterfacePtr<IObserver> observer(doc, PMIID(0x149707));
  InterfacePtr<ISubject> subject(doc, kSubjectIID);
  subject->AttachObserver(ISubject::kRegularAndLazyAttachment, observer, kDocumentHierarchyProtocol, PMIID(0x149707));
  CopySeen seen;
  gCopy = &seen;
  const UIDList copies = items->Duplicate(UIDList(frame), PMPoint(10, 20));
  gCopy = nullptr;
  subject->DetachObserver(ISubject::kRegularAndLazyAttachment, observer, kDocumentHierarchyProtocol, PMIID(0x149707));

  ASSERT_EQ(copies.Length(), 1);
  EXPECT_TRUE(seen.related);
  // The duplicate command is still not done when the copy is announced, which shows that the copy
  // runs inside it.
  EXPECT_EQ(seen.relatedState, ICommand::kNotDone);
  ASSERT_EQ(seen.items.size(), 1u);
  // The copy command's item list names the new item and not the source, and it is the same item
  // that Duplicate returns.
  EXPECT_EQ(seen.items[0], copies.GetRef(0));
  const UIDRef copy = copies.GetRef(0);
  EXPECT_EQ(InterfacePtr<ITagStore>(copy, kTagStoreIID)->GetTag("QuorvaneID"), PMString("7"));
  InterfacePtr<IGeometry> g0(frame, kGeometryIID), g1(copy, kGeometryIID);
  // Both positions are compared on the pasteboard, where the copy must lie exactly the given
  // offset of 10 and 20 from the original.
  EXPECT_NEAR(g1->GetBoundsInPasteboard().Left(), g0->GetBoundsInPasteboard().Left() + 10, 1e-9);
  EXPECT_NEAR(g1->GetBoundsInPasteboard().Top(), g0->GetBoundsInPasteboard().Top() + 20, 1e-9);
  const UIDRef copyStory = text->GetStory(copy);
  ASSERT_TRUE(copyStory.IsValid());
  // The copy has a story of its own with the same text, so the two frames do not share one story.
  EXPECT_NE(copyStory, text->GetStory(frame));
  InterfacePtr<ITextModel> copyText(copyStory, kTextModelIID);
  EXPECT_EQ(copyText->GetText(0, 100).GetUTF8String(), "copy me\r");
  InterfacePtr<IHierarchy> layerH(layer, kHierarchyIID);
  EXPECT_EQ(layerH->GetChildUID(layerH->GetChildCount() - 1), copy.GetUID());  // on top

  // A copy command processed alone names no related command.
  InterfacePtr<ICommand> alone(CmdUtils::CreateCommand(kCopyPageItemsCmdBoss));
  // Run directly and not through Duplicate, the same command must work with no relation set.
  alone->SetItemList(UIDList(frame));
  ASSERT_EQ(CmdUtils::ProcessCommand(alone), kSuccess);
  InterfacePtr<ICommandRelation> relation(alone, kCommandRelationIID);
  EXPECT_EQ(relation->GetRelatedCommand(), nullptr);
}

TEST_F(PagesAndSignalsTest, ASavedCopyLeavesTheDocumentItsFileNameAndModifiedFlag) {
  const UIDRef doc = NewDoc(2);
  InterfacePtr<IDocFileHandler> files(UtilsBoss::QueryUtils<IDocFileHandler>());
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  // The name is taken before saving, so that a rename to the copy's file name would be noticed.
  const PMString name = document->GetName();
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // The document has to be modified first, otherwise the later check could not tell a kept flag
  // from one that was never set.
  ASSERT_TRUE(items->CreateRectangle(host::SpreadLayerOf(doc), PMRect(10, 10, 50, 50)).IsValid());
  ASSERT_TRUE(document->IsModified());
  const std::string path = FileRootPath() + "/copy.indd";
  ASSERT_EQ(files->SaveACopy(doc, IDFile(PMString(path.c_str()))), kSuccess);
  // Saving a copy does not tie the document to that file: it still has no file, keeps its name and
  // still counts as modified.
  EXPECT_TRUE(document->GetDocFile().IsEmpty());
  EXPECT_EQ(document->GetName(), name);
  EXPECT_TRUE(document->IsModified());
  // An empty file is answered with kFailure.
  EXPECT_EQ(files->SaveACopy(doc, IDFile()), kFailure);

  // The copy opens as the same document.
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef copy = docs->OpenDocumentCopy(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(copy.IsValid());
  // Compares the contents of both documents as described by the same function, while the original
  // is still open beside its copy.
  EXPECT_EQ(host::PictureBody(copy), host::PictureBody(doc));
}

}  // namespace
