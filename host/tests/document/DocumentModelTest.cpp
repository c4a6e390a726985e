// The document model: documents, layers, spreads, page items, tags, commands, threads, the
// text rule, transforms and the document file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "ISession.h"
#include "IDocumentCommands.h"
#include "CObserver.h"
#include "IGeometry.h"
#include "IIntData.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IObserver.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ISubject.h"
#include "ITextModel.h"
#include "ITextAttributes.h"
#include "IObjectModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/Documents.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

namespace {

using host::HostTest;

// Fixture whose helpers reach the model through the same utilities and commands as the code under
// test. The helpers keep no state between calls; whatever a test changes lives in the documents,
// the journal and the session it works on.
class DocumentModelTest : public HostTest {
 protected:
  // Answers an empty pointer when the utility cannot be had, as
  // RemovedInterfaceAndMissingUtilityAnswerNull shows for a utility made missing. The other tests
  // use the result unchecked, which holds as long as they leave the utilities in place.
  template <class T>
  static InterfacePtr<T> Utils() {
    return InterfacePtr<T>(UtilsBoss::QueryUtils<T>());
  }
  // With the defaults each of the two pages has a spread of its own, so spread index 0 and page
  // index 0 go together. Tests that need several pages on a spread must pass perSpread, as the
  // first test does with 3 pages at 2 a spread.
  static UIDRef NewDoc(int32 pages = 2, int32 perSpread = 1) {
    return host::NewTestDocument("Test", pages, perSpread).document;
  }
  // Inserts through a processed command, so the change is journalled like any other. ASSERT_EQ
  // needs a function that returns void and leaves only this helper when it fails, so a calling
  // test runs on after a failed insert.
  static void InsertText(const UIDRef& story, int32 at, const char* text) {
    InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
    ICommand* insert = cmds->InsertCmd(at, WideString(text));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    // The command is held as a plain pointer here, so its reference is given back by hand once it
    // has been processed. Elsewhere an InterfacePtr does this.
    insert->Release();
  }
  // The text includes the end-of-story return, because TotalLength counts it. Expected values
  // therefore end in "\r", and an emptied story reads "\r" rather than "".
  static std::string Text(const UIDRef& story) {
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }
  // Puts the file under the test's own file root, so tests can use plain names such as "doc.xml"
  // and share them between writing and opening.
  std::string Path(const char* name) const { return FileRootPath() + "/" + name; }
};

TEST_F(DocumentModelTest, NewDocumentHasSpreadsPagesMasterAndLayerAndIsFront) {
  const UIDRef doc = NewDoc(3, 2);
  ASSERT_TRUE(doc.IsValid());
  InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  InterfacePtr<IMasterSpreadList> masters(doc, kMasterSpreadListIID);
  InterfacePtr<ILayerList> layers(doc, kLayerListIID);
  EXPECT_EQ(spreads->GetSpreadCount(), 2);  // 2 + 1 pages
  EXPECT_EQ(pages->GetPageCount(), 3);
  ASSERT_EQ(masters->GetMasterSpreadCount(), 1);
  // A master spread is found by prefix and name together, and a new document's one master answers
  // to "A" and "Master".
  EXPECT_EQ(masters->FindMasterSpread("A", "Master"), masters->GetNthMasterSpreadUID(0));
  ASSERT_EQ(layers->GetCount(), 1);
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  EXPECT_FALSE(document->IsModified());
  PMString text;
  pages->GetPageString(pages->GetNthPageUID(2), &text);
  EXPECT_EQ(text, PMString("3"));
  // Starts a section at the second page, numbered from 10 with prefix "S". The third page is one
  // further on, so its string goes from "3" to "S11"; the section thus reaches the pages after the
  // one it was set on.
  pages->SetSection(pages->GetNthPageUID(1), 10, "S");
  pages->GetPageString(pages->GetNthPageUID(2), &text);
  EXPECT_EQ(text, PMString("S11"));
  InterfacePtr<IPage> page(doc.GetDataBase(), pages->GetNthPageUID(0), kPageIID);
  EXPECT_EQ(page->GetMasterSpreadUID(), masters->GetNthMasterSpreadUID(0));
  // 600 is the width NewTestDocument gives when none is passed. A document file that states no
  // page size gets 612 instead, as HandWrittenFixtureOpensWithDefaults expects.
  EXPECT_EQ(page->GetBoundsInSpread().Width(), 600.0);

  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  ASSERT_TRUE(app);
  EXPECT_EQ(::GetUIDRef(app->GetFrontDocument()), doc);
  InterfacePtr<ILayoutControlData> view(app->GetFrontLayoutView(), kLayoutControlDataIID);
  ASSERT_TRUE(view);
  // The front view of a new document starts on its first page.
  EXPECT_EQ(view->GetPage(), pages->GetNthPageUID(0));
}

TEST_F(DocumentModelTest, NewLayerCommandAddsASpreadLayerOnEverySpreadAndIsJournalled) {
  const UIDRef doc = NewDoc(2);
  // Making the document may itself leave entries in the journal. Clearing it here lets the test
  // count exactly the three commands it processes below.
  host::GetJournal().Clear();
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewLayerCmdBoss));
  ASSERT_TRUE(command);
  InterfacePtr<INewLayerCmdData> data(command, kNewLayerCmdDataIID);
  // The two flags are visible and locked, in that order: DocumentFileRoundTripKeepsEverything
  // passes kFalse, kTrue and reads back a layer that is hidden and locked.
  data->Set(doc, "Notes", kTrue, kTrue);
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  // The command puts the layer it made into its own item list, so the UID can be read only after
  // processing has succeeded.
  const UID layer = command->GetItemList()->At(0);
  InterfacePtr<IDocumentLayer> notes(doc.GetDataBase(), layer, kDocumentLayerIID);
  EXPECT_EQ(notes->GetName(), PMString("Notes"));
  EXPECT_TRUE(notes->IsLocked());
  InterfacePtr<ILayerList> layers(doc, kLayerListIID);
  EXPECT_EQ(layers->FindByName("Notes"), layer);
  EXPECT_EQ(layers->GetLayerIndex(layer), 0);  // on top
  for (int32 s = 0; s < 2; ++s) {
    InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
    InterfacePtr<IHierarchy> spread(doc.GetDataBase(), spreads->GetNthSpreadUID(s), kHierarchyIID);
    // A spread's children are its spread layers in the order of the document's layer list, so the
    // new top layer must be child 0 on both spreads. Code that takes a spread layer by index
    // relies on this: adding a layer on top moves "Layer 1" from index 0 to index 1.
    InterfacePtr<ISpreadLayer> first(doc.GetDataBase(), spread->GetChildUID(0), kSpreadLayerIID);
    EXPECT_EQ(first->GetDocLayerUID(), layer);  // the spreads' layers follow the list
  }

  InterfacePtr<ICommand> show(CmdUtils::CreateCommand(kShowLayerCmdBoss));
  InterfacePtr<IBoolData> visible(show, kBoolDataIID);
  visible->Set(kFalse);
  // The show command takes its target from the item list and its direction from the bool data, so
  // kFalse hides the layer. The printable command below works the same way.
  show->SetItemList(UIDList(UIDRef(doc.GetDataBase(), layer)));
  ASSERT_EQ(CmdUtils::ProcessCommand(show), kSuccess);
  // The layer interface was fetched before the command ran and is not fetched again, so this also
  // checks that a held interface reads the current state.
  EXPECT_FALSE(notes->IsVisible());
  InterfacePtr<ICommand> print(CmdUtils::CreateCommand(kLayerPrintableCmdBoss));
  InterfacePtr<IBoolData>(print, kBoolDataIID)->Set(kFalse);
  print->SetItemList(UIDList(UIDRef(doc.GetDataBase(), layer)));
  ASSERT_EQ(CmdUtils::ProcessCommand(print), kSuccess);
  EXPECT_FALSE(notes->IsPrintable());

  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  // One entry each for new, show and printable, in the order processed. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].id, kNewLayerCmdBoss.Get());
  EXPECT_EQ(commands[1].id, kShowLayerCmdBoss.Get());
  ASSERT_EQ(commands[1].items.size(), 1u);
  EXPECT_EQ(commands[1].items[0], UIDRef(doc.GetDataBase(), layer));
}

TEST_F(DocumentModelTest, PageItemsHaveHierarchyKindsAndPages) {
  const UIDRef doc = NewDoc(2);
  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  // Coordinates are those of the spread layer, whose origin is the centre of a single page. A page
  // 600 wide spans -300 to 300 in x, so the rectangle and the text frame lie on it while the
  // ellipse, starting at x = 2000, is far outside.
  const UIDRef rect = items->CreateRectangle(layer, PMRect(-100, -100, 0, 0));
  const UIDRef text = items->CreateTextFrame(layer, PMRect(-50, -50, 50, 50));
  const UIDRef off = items->CreateEllipse(layer, PMRect(2000, 2000, 2100, 2100));
  ASSERT_TRUE(rect.IsValid() && text.IsValid() && off.IsValid());

  InterfacePtr<IHierarchy> layerHierarchy(layer, kHierarchyIID);
  EXPECT_EQ(layerHierarchy->GetChildCount(), 3);
  InterfacePtr<IHierarchy> h(text, kHierarchyIID);
  EXPECT_EQ(h->GetParentUID(), layer.GetUID());
  InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
  EXPECT_EQ(h->GetSpreadUID(), spreads->GetNthSpreadUID(0));
  EXPECT_EQ(h->GetLayerUID(), layer.GetUID());
  InterfacePtr<IPageItemKind> kind(text, kPageItemKindIID);
  EXPECT_EQ(kind->GetKind(), IPageItemKind::kTextFrame);
  InterfacePtr<IGraphicFrameData> frame(text, kGraphicFrameDataIID);
  ASSERT_TRUE(frame->IsTextFrame());
  // A text frame is two objects: the graphic frame item, and a child that holds the text layout.
  // The frame's text content UID is that child, which is the one to ask for ITextFrameColumn.
  EXPECT_EQ(frame->GetTextContentUID(), h->GetChildUID(0));

  InterfacePtr<ISpread> spread(doc.GetDataBase(), spreads->GetNthSpreadUID(0), kSpreadIID);
  UIDList onPage(doc.GetDataBase());
  spread->GetItemsOnPage(0, &onPage);
  EXPECT_EQ(onPage.Length(), 2);  // the ellipse lies on the pasteboard
  EXPECT_TRUE(onPage.Contains(rect.GetUID()));
  UIDList all(doc.GetDataBase());
  // The last argument takes in the items on the pasteboard too, which brings the ellipse back: 2
  // items on the page become 3.
  spread->GetItemsOnPage(0, &all, 1);
  EXPECT_EQ(all.Length(), 3);

  InterfacePtr<ILayerUtils> layerUtils = Utils<ILayerUtils>();
  InterfacePtr<IDocumentLayer> docLayer(layerUtils->QueryDocumentLayer(rect));
  ASSERT_TRUE(docLayer);
  EXPECT_EQ(docLayer->GetName(), PMString("Layer 1"));
  // The active layer is the document's, asked of the document only.
  InterfacePtr<IDocumentLayer> active(layerUtils->QueryActiveLayer(doc));
  ASSERT_TRUE(active);
  // Compared by UIDRef, which names the document object whichever interface pointer it was reached
  // through.
  EXPECT_EQ(::GetUIDRef(active), ::GetUIDRef(docLayer));
  // An item is no document, so the query answers null rather than looking up the document the item
  // belongs to.
  EXPECT_FALSE(InterfacePtr<IDocumentLayer>(layerUtils->QueryActiveLayer(rect)));
}

TEST_F(DocumentModelTest, TagStoreKeepsKeysInOrderAndNotifiesTheItem) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateGraphicFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 10, 10));
  host::GetJournal().Clear();
  InterfacePtr<ITagStore> tags(frame, kTagStoreIID);
  ASSERT_TRUE(tags);
  tags->SetTag("RenderingID", "7");
  tags->SetTag("QuorvaneID", "42");
  // A tag with an empty value is still stored, since the count below is 3, yet GetTag gives the
  // same answer for it as for a key never set. Only the count and the key list tell the two apart.
  tags->SetTag("QuorvaneMediaID", "");
  EXPECT_EQ(tags->GetTag("QuorvaneID"), PMString("42"));
  EXPECT_EQ(tags->GetTag("QuorvaneMediaID"), tags->GetTag("Never"));
  ASSERT_EQ(tags->GetTagCount(), 3);
  // Keys come back in alphabetical order, not in the order set: "RenderingID" was set first and is
  // last. "QuorvaneID" comes before "QuorvaneMediaID" because "I" sorts before "M" where they
  // first differ.
  EXPECT_EQ(tags->GetNthTagKey(0), PMString("QuorvaneID"));
  EXPECT_EQ(tags->GetNthTagKey(2), PMString("RenderingID"));
  tags->SetLabel("label");
  EXPECT_EQ(tags->GetLabel(), PMString("label"));

  const auto notes = host::GetJournal().OfKind(host::JournalKind::kNotification);
  // Three tags and the label make four notifications, so setting the label is announced with the
  // same change and protocol as setting a tag. An observer of tags therefore hears label changes
  // as well.
  ASSERT_EQ(notes.size(), 4u);
  for (const auto& note : notes) {
    EXPECT_EQ(note.id, kSetTagChange.Get());
    EXPECT_EQ(note.protocol, kTagStoreProtocol.Get());
    ASSERT_EQ(note.items.size(), 1u);
    EXPECT_EQ(note.items[0], frame);
  }
  // The document carries a tag store of its own.
  InterfacePtr<ITagStore> docTags(doc, kTagStoreIID);
  // The same key is set on the document with another value, through the interface of the document
  // object instead of a page item.
  docTags->SetTag("QuorvaneID", "9");
  EXPECT_EQ(docTags->GetTag("QuorvaneID"), PMString("9"));
}

// A key set again keeps its place among the keys and takes the new value; the key and value given
// stay with the caller as they were.
TEST_F(DocumentModelTest, TagSetAgainTakesItsNewValueInItsPlace) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateGraphicFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 10, 10));
  InterfacePtr<ITagStore> tags(frame, kTagStoreIID);
  ASSERT_TRUE(tags);
  // The first value has 36 characters and the second none. Going from long to empty and back to
  // long makes the store give up and take again a string that is unlikely to fit inside a small
  // string object.
  const PMString key("QuorvaneMediaIdentifier"), first("a value longer than any short string"), second("");
  tags->SetTag(key, first);
  tags->SetTag("ItemReferenceID", "r");
  tags->SetTag("RenderingID", "7");
  EXPECT_EQ(tags->GetTag(key), first);
  tags->SetTag(key, second);
  EXPECT_EQ(tags->GetTag(key), second);
  tags->SetTag("RenderingID", "8");
  ASSERT_EQ(tags->GetTagCount(), 3);
  EXPECT_EQ(tags->GetNthTagKey(0), PMString("ItemReferenceID"));
  // The key was set first but sorts between "ItemReferenceID" and "RenderingID". Setting it again
  // added no second entry, so the count stays 3.
  EXPECT_EQ(tags->GetNthTagKey(1), key);
  EXPECT_EQ(tags->GetNthTagKey(2), PMString("RenderingID"));
  EXPECT_EQ(tags->GetTag("RenderingID"), PMString("8"));
  EXPECT_EQ(tags->GetTag("ItemReferenceID"), PMString("r"));
  EXPECT_EQ(key, PMString("QuorvaneMediaIdentifier"));
  EXPECT_EQ(first, PMString("a value longer than any short string"));
  tags->SetTag(key, first);
  EXPECT_EQ(tags->GetTag(key), first);
  EXPECT_EQ(tags->GetTagCount(), 3);
}

TEST_F(DocumentModelTest, GroupAndDeleteChangeTheHierarchyThroughCommands) {
  const UIDRef doc = NewDoc();
  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef a = items->CreateRectangle(layer, PMRect(0, 0, 10, 10));
  const UIDRef b = items->CreateRectangle(layer, PMRect(20, 0, 30, 10));
  const UIDRef c = items->CreateRectangle(layer, PMRect(40, 0, 50, 10));
  // The three rectangles are made before this point so that their creation does not count towards
  // the commands and hierarchy changes checked below.
  host::GetJournal().Clear();
  UIDList pair(doc.GetDataBase());
  pair.Append(a.GetUID());
  pair.Append(b.GetUID());
  const UIDRef group = items->Group(pair);
  ASSERT_TRUE(group.IsValid());
  InterfacePtr<IHierarchy> layerH(layer, kHierarchyIID);
  // The layer held a, b and c. Grouping a and b takes both out and puts the group in, which leaves
  // two children: the group and c.
  ASSERT_EQ(layerH->GetChildCount(), 2);
  EXPECT_EQ(layerH->GetChildUID(0), group.GetUID());  // in place of the topmost member
  EXPECT_EQ(layerH->GetChildUID(1), c.GetUID());
  InterfacePtr<IPageItemTypeUtils> types = Utils<IPageItemTypeUtils>();
  EXPECT_TRUE(types->IsGroup(group));
  InterfacePtr<IGeometry> groupGeometry(group, kGeometryIID);
  // The group's bounds are the union of its members: 0 to 10 and 20 to 30 in x give 0 to 30, with
  // y from 0 to 10 for both.
  EXPECT_EQ(groupGeometry->GetBoundsInParent(), PMRect(0, 0, 30, 10));

  ASSERT_EQ(items->Delete(UIDList(c)), kSuccess);
  EXPECT_EQ(layerH->GetChildCount(), 1);
  // Deleting removes the object from the database and not just from the layer's children, so its
  // UID stops being valid at once. The old UIDRef can still be compared, as is done with the
  // journal entry below.
  EXPECT_FALSE(doc.GetDataBase()->IsValidUID(c.GetUID()));

  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].id, kGroupCmdBoss.Get());
  EXPECT_EQ(commands[1].id, kDeleteCmdBoss.Get());
  ASSERT_EQ(commands[1].items.size(), 1u);
  EXPECT_EQ(commands[1].items[0], c);
  // Each told the document's hierarchy subject.
  int hierarchyNotes = 0;
  for (const auto& note : host::GetJournal().OfKind(host::JournalKind::kNotification))
    if (note.id == kHierarchyChange.Get() && note.protocol == kDocumentHierarchyProtocol.Get()) ++hierarchyNotes;
  // One hierarchy change for the group and one for the delete. Moving two members into the group
  // does not announce a change for each of them.
  EXPECT_EQ(hierarchyNotes, 2);

  // A text frame cannot leave its frame item by grouping.
  const UIDRef t = items->CreateTextFrame(layer, PMRect(0, 0, 10, 10));
  InterfacePtr<IGraphicFrameData> tf(t, kGraphicFrameDataIID);
  EXPECT_FALSE(items->Group(UIDList(UIDRef(doc.GetDataBase(), tf->GetTextContentUID()))).IsValid());
  // The refused grouping has left the layer alone: its two children are the group from before and
  // the new text frame, c having been deleted.
  EXPECT_EQ(layerH->GetChildCount(), 2);
}

// Each object of a document has one state record: records come and go with their objects, places
// of deleted ones are taken again, and closing the document ends every record it made.
TEST_F(DocumentModelTest, StateRecordsFollowTheObjectsAndCloseEndsThemAll) {
  // Records of other documents may be alive when the test starts, so the checks work on the
  // difference from this count.
  const int64_t before = host::LiveDocumentNodes();
  const UIDRef doc = NewDoc();
  IDataBase* db = doc.GetDataBase();
  // Each check compares the records made since the start with the UIDs the database lists. The two
  // must agree after creation, after deletion and after places have been reused.
  auto recordsAlive = [&] { return host::LiveDocumentNodes() - before; };
  auto objects = [&] { return static_cast<int64_t>(db->GetUIDs().size()); };
  EXPECT_EQ(recordsAlive(), objects());

  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  std::vector<UIDRef> made;
  for (int i = 0; i < 600; ++i) made.push_back(items->CreateRectangle(layer, PMRect(i, 0, i + 5, 5)));
  UIDList gone(db);
  // Takes the even indices, 300 of the 600 rectangles, so the freed places lie scattered between
  // records still in use.
  for (size_t i = 0; i < made.size(); i += 2) gone.Append(made[i].GetUID());
  ASSERT_EQ(items->Delete(gone), kSuccess);
  EXPECT_EQ(recordsAlive(), objects());
  std::vector<UIDRef> frames;
  // Each text frame brings three objects: the frame, its text frame child and a story. That makes
  // 900 new records for 300 freed places, so both reused and fresh places are put to use.
  for (int i = 0; i < 300; ++i) frames.push_back(items->CreateTextFrame(layer, PMRect(i, 10, i + 5, 15)));
  EXPECT_EQ(recordsAlive(), objects());

  // The items left and those made since each keep their own state.
  for (size_t i = 1; i < made.size(); i += 2) {
    InterfacePtr<IGeometry> geometry(made[i], kGeometryIID);
    ASSERT_TRUE(geometry);
    const double left = static_cast<double>(i);
    // The left edge was set to the index when the item was made. A record mixed up with a
    // neighbour's or overwritten by a reused place would therefore show a wrong number here.
    EXPECT_EQ(geometry->GetBoundsInParent(), PMRect(left, 0, left + 5, 5));
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    InterfacePtr<IGeometry> geometry(frames[i], kGeometryIID);
    ASSERT_TRUE(geometry);
    const double left = static_cast<double>(i);
    EXPECT_EQ(geometry->GetBoundsInParent(), PMRect(left, 10, left + 5, 15));
  }

  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  ASSERT_EQ(docs->CloseDocument(doc), kSuccess);
  EXPECT_EQ(host::LiveDocumentNodes(), before);
}

// A number kept on a page item by an implementation of its own (as a plug-in adds one), marked
// changed before each change; and an observer of the item's tags that records what it hears.
constexpr PMIID kItemNumberIID{0x7B01};
// The interface and implementation IDs below are this test's own. They are bound together when the
// test adds them to kSplineItemBoss, so a spline item answers both interfaces.
constexpr PMIID kItemTagObserverIID{0x7B02};
constexpr ImplementationID kItemNumberImpl{0x7B11};
constexpr ImplementationID kItemTagObserverImpl{0x7B12};

// The number lives in this object and not in the document's state record. The object therefore has
// to outlive the last reference once a number is set, or the value would fall back to 0.
class ItemNumber : public CPMUnknown<IIntData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 value) override {
    // Called before the field changes. It is what marks the document modified, and the test checks
    // this by clearing the flag just before Set.
    PreDirty();
    fValue = value;
  }
  int32 GetInt() const override { return fValue; }

 private:
  int32 fValue = 0;
};

// Records each tag change with the item it came from. The item is read from the subject passed in,
// so the record names the announcing object and not the observer.
class ItemTagObserver : public CObserver {
 public:
  explicit ItemTagObserver(IPMUnknown* boss) : CObserver(boss, kItemTagObserverIID) {}
  void Update(ClassID change, ISubject* subject, PMIID protocol, void*) override {
    // Changes that arrive under another protocol are passed over, so the list counts tag changes
    // alone.
    if (protocol == kTagStoreProtocol) Heard().push_back({change, ::GetUIDRef(subject)});
  }
  // The list is shared by all observers of this class and lives as long as the program, which lets
  // the test read it without reaching the observer object. The test must clear it before use,
  // since a repeated run would find the old entries.
  static std::vector<std::pair<ClassID, UIDRef>>& Heard() {
    static std::vector<std::pair<ClassID, UIDRef>> heard;
    return heard;
  }
};

// A page item's and a story's objects are made while they are asked for and go with the last
// reference, their state staying in the document; an item that comes to hold something of its
// own (a number set through its own implementation, an observer attached) keeps its object.
TEST_F(DocumentModelTest, PageItemObjectsAreMadeWhileAskedForAndTheirStateStays) {
  host::ObjectModel* model = host::CurrentObjectModel();
  ASSERT_TRUE(host::RegisterHostImpl<ItemNumber>(*model, kItemNumberImpl));
  ASSERT_TRUE(host::RegisterHostImpl<ItemTagObserver>(*model, kItemTagObserverImpl));
  // Both implementations are registered first, and the interfaces are added before any item of the
  // test is made, so each rectangle and text frame below has them available.
  model->AddInterfaces(kSplineItemBoss, {{kItemNumberIID, kItemNumberImpl}, {kItemTagObserverIID, kItemTagObserverImpl}});
  ItemTagObserver::Heard().clear();

  const UIDRef doc = NewDoc();
  IDataBase* db = doc.GetDataBase();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  const UIDRef rect = items->CreateRectangle(layer, PMRect(0, 0, 10, 10));
  const UIDRef numbered = items->CreateRectangle(layer, PMRect(20, 0, 30, 10));
  const UIDRef observed = items->CreateRectangle(layer, PMRect(40, 0, 50, 10));
  const UIDRef frame = items->CreateTextFrame(layer, PMRect(0, 20, 100, 80));
  ASSERT_TRUE(rect.IsValid() && numbered.IsValid() && observed.IsValid() && frame.IsValid());
  const UIDRef story = Utils<ITextUtils>()->GetStory(frame);
  ASSERT_TRUE(story.IsValid());
  for (const UIDRef& object : {rect, numbered, observed, frame, story}) {
    EXPECT_TRUE(db->IsValidUID(object.GetUID()));
    // GetBoss answers the live object or null and does not make one. The UIDs are valid while no
    // object exists, because creation leaves only the state behind once its own references are
    // gone.
    EXPECT_EQ(db->GetBoss(object.GetUID()), nullptr) << object.GetUID().Get();
  }
  EXPECT_EQ(db->GetClass(rect.GetUID()), kSplineItemBoss);
  EXPECT_EQ(db->GetClass(story.GetUID()), kTextStoryBoss);

  // Held, the item is one object for all its holders; released, it goes and its state stays.
  {
    InterfacePtr<IGeometry> geometry(rect, kGeometryIID);
    InterfacePtr<ITagStore> tags(rect, kTagStoreIID);
    ASSERT_TRUE(geometry && tags);
    EXPECT_EQ(host::BossOf(geometry), host::BossOf(tags));
    EXPECT_EQ(db->GetBoss(rect.GetUID()), host::BossOf(geometry));
    // The move goes through another utility while geometry is held. The bounds go from (0, 0, 10,
    // 10) to (5, -7, 15, 3), and the held interface sees it because both work on the same state.
    ASSERT_EQ(Utils<ITransformUtils>()->MoveItems(UIDList(rect), PMPoint(5, -7)), kSuccess);
    EXPECT_EQ(geometry->GetBoundsInParent(), PMRect(5, -7, 15, 3));
    tags->SetTag("QuorvaneID", "12");
  }
  // Both pointers went out of scope with the block, so the object is gone. The next lines make it
  // afresh for one expression each, and the check after them shows that reading does not keep it
  // alive.
  EXPECT_EQ(db->GetBoss(rect.GetUID()), nullptr);
  EXPECT_EQ(InterfacePtr<IGeometry>(rect, kGeometryIID)->GetBoundsInParent(), PMRect(5, -7, 15, 3));
  EXPECT_EQ(InterfacePtr<ITagStore>(rect, kTagStoreIID)->GetTag("QuorvaneID"), PMString("12"));
  EXPECT_EQ(db->GetBoss(rect.GetUID()), nullptr);

  InsertText(story, 0, "kept in the story");
  EXPECT_EQ(db->GetBoss(story.GetUID()), nullptr);
  EXPECT_EQ(Text(story), std::string("kept in the story\r"));

  // A number set through the item's own implementation is the object's: it keeps the object.
  db->ClearModified();
  // The temporary pointer is released at the end of this statement, so what keeps the object from
  // here on is the number set in it.
  InterfacePtr<IIntData>(numbered, kItemNumberIID)->Set(7);
  EXPECT_TRUE(db->IsModified());
  EXPECT_NE(db->GetBoss(numbered.GetUID()), nullptr);
  // A fresh object would answer 0, its starting value. Reading 7 shows that the second request met
  // the same object.
  EXPECT_EQ(InterfacePtr<IIntData>(numbered, kItemNumberIID)->GetInt(), 7);

  // An observer attached to the item's subject keeps the object and hears later changes made
  // through references taken afresh.
  {
    InterfacePtr<IObserver> observer(observed, kItemTagObserverIID);
    InterfacePtr<ISubject> subject(observed, kSubjectIID);
    ASSERT_TRUE(observer && subject);
    // The subject, and not this pointer, must keep the observer reachable after the block ends.
    // Protocol and attachment ID are given again, unchanged, when it is detached below.
    subject->AttachObserver(ISubject::kRegularAttachment, observer, kTagStoreProtocol, kItemTagObserverIID);
  }
  EXPECT_NE(db->GetBoss(observed.GetUID()), nullptr);
  InterfacePtr<ITagStore>(observed, kTagStoreIID)->SetTag("QuorvaneID", "13");
  InterfacePtr<ITagStore>(rect, kTagStoreIID)->SetTag("QuorvaneID", "14");  // watched by nobody
  // One entry: the change on the observed item. The same key set on the other rectangle adds none,
  // so attaching concerns a single item although both have the observer interface.
  ASSERT_EQ(ItemTagObserver::Heard().size(), 1u);
  EXPECT_EQ(ItemTagObserver::Heard()[0].first, kSetTagChange);
  EXPECT_EQ(ItemTagObserver::Heard()[0].second, observed);
  {
    // The observer is detached before the document is saved and closed, using the same attachment
    // kind, protocol and ID it was attached with.
    InterfacePtr<IObserver> observer(observed, kItemTagObserverIID);
    InterfacePtr<ISubject>(observed, kSubjectIID)
        ->DetachObserver(ISubject::kRegularAttachment, observer, kTagStoreProtocol, kItemTagObserverIID);
  }

  // The items' state survives the file as before.
  const std::string path = Path("asked.xml");
  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  const IDFile file(PMString(path.c_str()));
  ASSERT_EQ(docs->SaveDocument(doc, file), kSuccess);
  ASSERT_EQ(docs->CloseDocument(doc), kSuccess);
  const UIDRef reopened = docs->OpenDocument(file);
  ASSERT_TRUE(reopened.IsValid());
  IDataBase* again = reopened.GetDataBase();
  // Opening the file restores state and classes without leaving objects behind, just as creation
  // does. UIDs carry over, so the old UIDRefs serve to name the items in the new database.
  EXPECT_EQ(again->GetBoss(rect.GetUID()), nullptr);
  EXPECT_EQ(again->GetClass(rect.GetUID()), kSplineItemBoss);
  EXPECT_EQ(InterfacePtr<IGeometry>(again, rect.GetUID(), kGeometryIID)->GetBoundsInParent(), PMRect(5, -7, 15, 3));
  EXPECT_EQ(Text(UIDRef(again, story.GetUID())), std::string("kept in the story\r"));
  EXPECT_EQ(again->GetBoss(story.GetUID()), nullptr);
  EXPECT_EQ(docs->CloseDocument(reopened), kSuccess);
}

// A closed document gives back all of its objects: documents made and closed one after another
// leave no object and no node of theirs alive.
TEST_F(DocumentModelTest, DocumentsClosedOneAfterAnotherLeaveNothingAlive) {
  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  // The lambda returns nothing, as ASSERT_EQ requires. Its pointer to the page item utility ends
  // with each call, so no reference taken inside a round is carried into the next count.
  auto makeAndClose = [&] {
    const UIDRef doc = NewDoc(300);
    const UIDRef layer = host::SpreadLayerOf(doc, 0);
    InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
    for (int i = 0; i < 100; ++i) items->CreateTextFrame(layer, PMRect(i, 0, i + 5, 5));
    ASSERT_EQ(docs->CloseDocument(doc), kSuccess);
  };
  // One round runs before the counts are taken, so that anything made at first use and kept
  // afterwards belongs to the baseline. Without it such objects would look like leaks of the later
  // rounds.
  makeAndClose();
  const int32 objects = host::LiveObjectCount();
  const int64_t nodes = host::LiveDocumentNodes();
  // Each of the 24 rounds makes 300 pages and 100 text frames, so even one object left behind per
  // document would raise the final counts by 24.
  for (int round = 0; round < 24; ++round) makeAndClose();
  EXPECT_EQ(host::LiveObjectCount(), objects);
  EXPECT_EQ(host::LiveDocumentNodes(), nodes);
}

TEST_F(DocumentModelTest, FailingDeleteCommandLeavesTheItem) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef a = items->CreateRectangle(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 10, 10));
  // The fault is set after the rectangle exists and names the delete command, so the creation is
  // untouched and the failure falls on the Delete below. The item must then be as valid as before,
  // not half removed.
  host::FailCommand(kDeleteCmdBoss);
  EXPECT_NE(items->Delete(UIDList(a)), kSuccess);
  EXPECT_TRUE(doc.GetDataBase()->IsValidUID(a.GetUID()));
}

TEST_F(DocumentModelTest, RemovedInterfaceAndMissingUtilityAnswerNull) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef a = items->CreateRectangle(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 10, 10));
  const UIDRef b = items->CreateRectangle(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 10, 10));
  // The interface is taken from this one item, not from its class: b, made the same way, still
  // answers its tag store.
  host::RemoveInterface(a, kTagStoreIID);
  EXPECT_FALSE(InterfacePtr<ITagStore>(a, kTagStoreIID));
  EXPECT_TRUE(InterfacePtr<ITagStore>(b, kTagStoreIID));
  host::MakeUtilityMissing(kTransformUtilsIID);
  EXPECT_FALSE(Utils<ITransformUtils>());
}

TEST_F(DocumentModelTest, TransformsActAboutTheReferencePoint) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef a = items->CreateRectangle(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 100, 50));
  InterfacePtr<IGeometry> g(a, kGeometryIID);
  // Read from the item instead of written out, because the rectangle was given in layer
  // coordinates and the pasteboard has another origin. The later expectations are all relative to
  // this.
  const PMRect start = g->GetBoundsInPasteboard();
  const PMPoint centre((start.Left() + start.Right()) / 2, (start.Top() + start.Bottom()) / 2);
  InterfacePtr<ITransformUtils> transform = Utils<ITransformUtils>();

  // A quarter turn about the centre swaps width and height and keeps the centre.
  ASSERT_EQ(transform->TransformItems(UIDList(a), kPasteboardSpace, centre, TransformMatrices::Rotation(90)), kSuccess);
  // The turned 100 by 50 rectangle must measure 50 by 100. The comparison allows 1e-9 because sine
  // and cosine of 90 degrees are not exact in floating point.
  PMRect r = g->GetBoundsInPasteboard();
  EXPECT_NEAR(r.Width(), 50.0, 1e-9);
  EXPECT_NEAR(r.Height(), 100.0, 1e-9);
  EXPECT_NEAR((r.Left() + r.Right()) / 2, centre.X(), 1e-9);
  EXPECT_NEAR((r.Top() + r.Bottom()) / 2, centre.Y(), 1e-9);
  // Turns the item back so that start again describes its bounds, to within rounding. The scaling
  // step depends on that, since it uses the left-top corner of start as its fixed point.
  ASSERT_EQ(transform->TransformItems(UIDList(a), kPasteboardSpace, centre, TransformMatrices::Rotation(-90)), kSuccess);

  // Scaling by 2 about the left-top corner keeps that corner.
  ASSERT_EQ(transform->TransformItems(UIDList(a), kPasteboardSpace, start.LeftTop(), TransformMatrices::Scaling(2, 2)),
            kSuccess);
  // The original 100 by 50 becomes 200 by 100, growing right and down from the fixed corner.
  r = g->GetBoundsInPasteboard();
  EXPECT_NEAR(r.Left(), start.Left(), 1e-9);
  EXPECT_NEAR(r.Top(), start.Top(), 1e-9);
  EXPECT_NEAR(r.Width(), 200.0, 1e-9);

  // Scale 1, 1 changes nothing; resize about the right-bottom corner keeps it.
  const PMMatrix before = g->GetInnerToParentMatrix();
  ASSERT_EQ(transform->TransformItems(UIDList(a), kPasteboardSpace, centre, TransformMatrices::Scaling(1, 1)), kSuccess);
  // Compared exactly and not within a tolerance: scaling by 1 must not bring even a rounding
  // difference into the matrix.
  EXPECT_TRUE(g->GetInnerToParentMatrix() == before);
  InterfacePtr<IGeometryUtils> resize = Utils<IGeometryUtils>();
  const PMPoint corner = g->GetBoundsInPasteboard().RightBottom();
  // The last two numbers are the wanted size, not factors: the item goes from 200 by 100 to 40 by
  // 30 while its right-bottom corner stays put.
  ASSERT_EQ(resize->ResizeItems(UIDList(a), kPasteboardSpace, corner, 40, 30), kSuccess);
  r = g->GetBoundsInPasteboard();
  EXPECT_NEAR(r.Width(), 40.0, 1e-9);
  EXPECT_NEAR(r.Height(), 30.0, 1e-9);
  EXPECT_NEAR(r.Right(), corner.X(), 1e-9);
  EXPECT_NEAR(r.Bottom(), corner.Y(), 1e-9);

  // Skew moves x by tan(angle) times the distance below the reference point.
  const PMRect s0 = g->GetBoundsInPasteboard();
  ASSERT_EQ(transform->TransformItems(UIDList(a), kPasteboardSpace, s0.LeftTop(), TransformMatrices::SkewHorizontal(45)),
            kSuccess);
  r = g->GetBoundsInPasteboard();
  // The item is 40 wide and 30 high. With tan(45) = 1 the bottom edge shifts by 30 while the top
  // edge, level with the reference point, stays, so the bounds widen to 70.
  EXPECT_NEAR(r.Width(), 40.0 + 30.0, 1e-9);
  // A move is a translation.
  ASSERT_EQ(transform->MoveItems(UIDList(a), PMPoint(5, -7)), kSuccess);
  // Here r still holds the bounds from before the move, so the difference is the move itself.
  EXPECT_NEAR(g->GetBoundsInPasteboard().Left(), r.Left() + 5, 1e-9);
  EXPECT_NEAR(g->GetBoundsInPasteboard().Top(), r.Top() - 7, 1e-9);
}

TEST_F(DocumentModelTest, CapacityRuleDecidesOversetAndThreadsCarryTheText) {
  const UIDRef doc = NewDoc();
  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  // Text in DejaVu Sans Mono, 6.02 points a character. 61 x 24 points: 10 characters per line, 2
  // lines = 20 characters (also as the capacity counts, in 6-point cells).
  const UIDRef first = items->CreateTextFrame(layer, PMRect(0, 0, 61, 24));
  // Two columns with gutter 12 in 134 x 12: (134 - 12) / 2 = 61 wide: 10 per line, 1 line, 2 columns.
  const UIDRef second = items->CreateTextFrame(layer, PMRect(0, 100, 134, 112), 2, 12);
  InterfacePtr<ITextUtils> text = Utils<ITextUtils>();
  const UIDRef story = text->GetStory(first);
  InsertText(story, 0, "abcdefghijklmnopqrstuvwxyz0123456789");  // 36 characters
  // Set after the insert because it acts on a range of existing characters. The family decides
  // where lines break, so the overset counts below hold for this font.
  host::SetFontFamily(story, 0, 36, "DejaVu Sans Mono");
  InterfacePtr<IGraphicFrameData> fd1(first, kGraphicFrameDataIID);
  InterfacePtr<ITextFrameColumn> col1(doc.GetDataBase(), fd1->GetTextContentUID(), kTextFrameColumnIID);
  // The capacity comes from the frame's size: 61 / 6 gives 10 whole cells a line and 24 / 12 gives
  // 2 lines, so 20.
  EXPECT_EQ(col1->GetCapacity(), 20);
  EXPECT_TRUE(text->IsOverset(first));
  // 36 - 20 = 16. The end-of-story return is character 37 and is not counted, or the answer would
  // be 17.
  EXPECT_EQ(text->GetOversetCount(first), 16);

  ASSERT_EQ(text->LinkFrames(first, second), kSuccess);
  EXPECT_EQ(text->GetStory(second), story);
  InterfacePtr<IGraphicFrameData> fd2(second, kGraphicFrameDataIID);
  InterfacePtr<ITextFrameColumn> col2(doc.GetDataBase(), fd2->GetTextContentUID(), kTextFrameColumnIID);
  EXPECT_EQ(col2->GetCapacity(), 20);
  // The second frame takes up where the first is full. It starts at 20 and spans the remaining 16
  // of its own 20 places, so nothing is overset any more.
  EXPECT_EQ(col2->TextStart(), 20);
  EXPECT_EQ(col2->TextSpan(), 16);
  EXPECT_FALSE(text->IsOverset(first));
  EXPECT_EQ(col1->GetNextFrame(), fd2->GetTextContentUID());

  // The per-frame override replaces the rule; the change is told to the frame's subject.
  host::GetJournal().Clear();
  // With the override the thread holds 20 + 5 = 25 characters, and 36 - 25 = 11 are overset. The
  // count is asked of the first frame but covers the whole thread.
  col2->SetCapacityOverride(5);
  EXPECT_EQ(text->GetOversetCount(first), 11);
  const auto told = host::GetJournal().OfKind(host::JournalKind::kNotification);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].id, kDirectChange.Get());
  // The notification names the text frame child and not the frame item around it, so an observer
  // of the layout must attach to the child.
  EXPECT_EQ(told[0].items[0], UIDRef(doc.GetDataBase(), fd2->GetTextContentUID()));
  // A negative value takes the override away and lets the rule decide again.
  col2->SetCapacityOverride(-1);

  // Unlinking leaves the text with the thread's first frame.
  ASSERT_EQ(text->UnlinkFrame(second), kSuccess);
  // The unlinked frame gets a different story of its own. The old story keeps its full text, and
  // with 20 places left its overset is back at 16.
  EXPECT_NE(text->GetStory(second), story);
  EXPECT_EQ(Text(story), std::string("abcdefghijklmnopqrstuvwxyz0123456789\r"));
  EXPECT_EQ(text->GetOversetCount(first), 16);

  // Fit frame to content grows the lone frame to the lines its text needs: 36 / 10 -> 4 lines.
  InterfacePtr<IFrameContentUtils> fit = Utils<IFrameContentUtils>();
  ASSERT_EQ(fit->FitFrameToContent(UIDList(first)), kSuccess);
  InterfacePtr<IGeometry> g(first, kGeometryIID);
  // The text breaks into lines of 10, 10, 10 and 6 characters, so 4 lines of 12 points give a
  // height of 48.
  EXPECT_NEAR(g->GetBoundsInParent().Height(), 48.0, 1e-9);
  EXPECT_FALSE(text->IsOverset(first));
}

// A document that closes takes its frames with it: the text another document laid out stays as it
// was, a document made next in the memory it gave back lays out its own frames, and a frame
// changed after the close is laid out again.
TEST_F(DocumentModelTest, ClosingADocumentLeavesTheTextLayoutOfTheOthersAsItWas) {
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  InterfacePtr<ITextUtils> text = Utils<ITextUtils>();
  // Two threaded frames of 20 characters each, and the column of the second (see the capacity rule).
  struct Thread {
    UIDRef doc, first, second;
    // Holds a reference to an object of the document, so it has to be reset before that document
    // is closed.
    InterfacePtr<ITextFrameColumn> column;
  };
  // The lambda returns a value, which rules out the ASSERT macros inside it. A failed link is
  // therefore reported without stopping the test.
  auto makeThread = [&](const char* letters) {
    Thread t;
    t.doc = NewDoc();
    const UIDRef layer = host::SpreadLayerOf(t.doc, 0);
    t.first = items->CreateTextFrame(layer, PMRect(0, 0, 61, 24));
    t.second = items->CreateTextFrame(layer, PMRect(0, 100, 134, 112), 2, 12);
    InsertText(text->GetStory(t.first), 0, letters);
    host::SetFontFamily(text->GetStory(t.first), 0, static_cast<int32>(std::strlen(letters)), "DejaVu Sans Mono");
    EXPECT_EQ(text->LinkFrames(t.first, t.second), kSuccess);
    InterfacePtr<IGraphicFrameData> data(t.second, kGraphicFrameDataIID);
    t.column = InterfacePtr<ITextFrameColumn>(t.doc.GetDataBase(), data->GetTextContentUID(), kTextFrameColumnIID);
    return t;
  };
  Thread kept = makeThread("abcdefghijklmnopqrstuvwxyz0123456789");  // 36 characters
  EXPECT_EQ(text->GetOversetCount(kept.first), 0);
  EXPECT_EQ(kept.column->TextStart(), 20);
  {
    Thread gone = makeThread("0123456789012345678901234567890123456789012");  // 43 characters
    // The thread holds 20 + 20 = 40 characters, so 3 of the 43 are left over. Asking for the count
    // also has the text laid out before the document is closed.
    EXPECT_EQ(text->GetOversetCount(gone.first), 3);
    // Dropped before the close so that no pointer of the test still refers to an object of the
    // document that goes away.
    gone.column.reset();
    ASSERT_EQ(Utils<IDocumentUtils>()->CloseDocument(gone.doc), kSuccess);
  }
  EXPECT_EQ(text->GetOversetCount(kept.first), 0);
  EXPECT_EQ(kept.column->TextSpan(), 16);

  Thread next = makeThread("abcdefghijklmnopqrstuvwxyz01234567890123");  // 40 characters
  // 40 characters fill the thread to the last place. Overset is still 0, because the end-of-story
  // return does not count.
  EXPECT_EQ(text->GetOversetCount(next.first), 0);
  next.column->SetCapacityOverride(5);
  // 20 + 5 = 25 places for 40 characters leave 15. The same override on the kept document's 36
  // characters leaves 11.
  EXPECT_EQ(text->GetOversetCount(next.first), 15);
  kept.column->SetCapacityOverride(5);
  EXPECT_EQ(text->GetOversetCount(kept.first), 11);
  kept.column->SetCapacityOverride(-1);
  EXPECT_EQ(text->GetOversetCount(kept.first), 0);
  // The kept document has just been changed twice. The answer here must stay at 15, which shows
  // that the layouts of two open documents do not mix.
  EXPECT_EQ(text->GetOversetCount(next.first), 15);
  next.column.reset();
  kept.column.reset();
}

TEST_F(DocumentModelTest, LinkingAFrameWithTextAppendsItsStory) {
  const UIDRef doc = NewDoc();
  const UIDRef layer = host::SpreadLayerOf(doc, 0);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef a = items->CreateTextFrame(layer, PMRect(0, 0, 600, 600));
  const UIDRef b = items->CreateTextFrame(layer, PMRect(0, 0, 600, 600));
  InterfacePtr<ITextUtils> text = Utils<ITextUtils>();
  InsertText(text->GetStory(a), 0, "one");
  InsertText(text->GetStory(b), 0, "two");
  InterfacePtr<IStoryList> stories(doc, kStoryListIID);
  const int32 before = stories->GetStoryCount();
  ASSERT_EQ(text->LinkFrames(a, b), kSuccess);
  // The linked frame's text is appended before the end-of-story return, and the two returns become
  // one. The second story is then gone from the story list.
  EXPECT_EQ(Text(text->GetStory(a)), "onetwo\r");
  EXPECT_EQ(stories->GetStoryCount(), before - 1);
}

TEST_F(DocumentModelTest, StoryKeepsStyleRunsAttributesAndItsFinalCharacter) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateTextFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 600, 600));
  InterfacePtr<ITextUtils> text = Utils<ITextUtils>();
  const UIDRef story = text->GetStory(frame);
  InsertText(story, 0, "Head\rBody text");
  InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
  // The range names a single character, but a paragraph style goes to the whole paragraph that
  // holds it. "Head\r" takes positions 0 to 4, so position 6 styles everything from 5 to the end,
  // the end-of-story return included.
  InterfacePtr<ICommand> para(cmds->ApplyParagraphStyleCmd(6, 1, "Body"));
  ASSERT_EQ(CmdUtils::ProcessCommand(para), kSuccess);
  // Unlike the paragraph style this covers just the range given: positions 5 to 8, the word
  // "Body". Position 9 is the blank after it.
  InterfacePtr<ICommand> chars(cmds->ApplyCharacterStyleCmd(5, 4, "Bold"));
  ASSERT_EQ(CmdUtils::ProcessCommand(chars), kSuccess);
  InterfacePtr<ICommand> attr(cmds->ApplyAttributeCmd(0, 2, 0x1234, "12"));
  ASSERT_EQ(CmdUtils::ProcessCommand(attr), kSuccess);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  EXPECT_EQ(model->GetParagraphStyleAt(0), PMString(""));
  EXPECT_EQ(model->GetParagraphStyleAt(5), PMString("Body"));
  EXPECT_EQ(model->GetParagraphStyleAt(model->TotalLength() - 1), PMString("Body"));
  EXPECT_EQ(model->GetCharacterStyleAt(8), PMString("Bold"));
  EXPECT_EQ(model->GetCharacterStyleAt(9), PMString(""));
  EXPECT_EQ(model->GetAttributesAt(1).at(0x1234), PMString("12"));
  EXPECT_TRUE(model->GetAttributesAt(2).empty());
  const auto runs = model->GetCharacterStyleRuns();
  // The runs cover the story without gaps: unstyled 0 to 4, "Bold" 5 to 8, unstyled 9 to 14.
  // Stretches without a style are runs as well.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].start, 5);
  EXPECT_EQ(runs[1].length, 4);

  // Deleting everything keeps the end-of-story character.
  InterfacePtr<ICommand> wipe(cmds->DeleteCmd(0, model->TotalLength()));
  ASSERT_EQ(CmdUtils::ProcessCommand(wipe), kSuccess);
  // The delete range included the end-of-story return. The command still succeeds and leaves that
  // character in place.
  EXPECT_EQ(model->TotalLength(), 1);
  EXPECT_EQ(Text(story), "\r");
}

// Random edits through the story's own commands, checked against a plain record per character
// kept here: the story keeps its records as runs, which every edit cuts and joins.
TEST_F(DocumentModelTest, StoryRecordsFollowEveryEditAndSurviveTheFile) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateTextFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 600, 600));
  InterfacePtr<ITextUtils> textUtils = Utils<ITextUtils>();
  const UIDRef story = textUtils->GetStory(frame);
  InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);

  // The expected state of one character. An empty style name stands for no style, and an attribute
  // that is not set has no entry in the map.
  struct Record {
    std::string paragraph, character;
    std::map<uint32, std::string> attributes;
  };
  std::string text = "\r";
  // Text and records must keep the same length: insert and erase below change both together, and
  // the checks index one by positions in the other.
  std::vector<Record> records(1);  // one per character, the end-of-story character's included

  // Each character's styles and attributes, and the paragraph and character style runs, as the story
  // answers them.
  auto check = [&](const UIDRef& target, const std::vector<Record>& expected, const std::string& when) {
    InterfacePtr<ITextModel> model(target, kTextModelIID);
    // The text compared is the variable above, captured by reference, so it serves for the story
    // and for the reopened copy alike.
    ASSERT_EQ(Text(target), text) << when;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int32 at = static_cast<int32>(i);
      std::map<uint32, std::string> attributes;
      for (const auto& [cls, value] : model->GetAttributesAt(at)) attributes[cls] = value.GetUTF8String();
      ASSERT_EQ(model->GetParagraphStyleAt(at).GetUTF8String(), expected[i].paragraph) << when << " at " << i;
      ASSERT_EQ(model->GetCharacterStyleAt(at).GetUTF8String(), expected[i].character) << when << " at " << i;
      ASSERT_EQ(attributes, expected[i].attributes) << when << " at " << i;
    }
    // Builds the expected runs by joining neighbours of equal name: "", "", "Bold" gives (0, 2,
    // "") and (2, 1, "Bold"). The story must therefore never keep two adjacent runs of the same
    // name, even where an edit has brought them together.
    for (const bool paragraph : {true, false}) {
      std::vector<std::tuple<int32, int32, std::string>> want, got;
      for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& name = paragraph ? expected[i].paragraph : expected[i].character;
        if (!want.empty() && std::get<2>(want.back()) == name)
          ++std::get<1>(want.back());
        else
          want.emplace_back(static_cast<int32>(i), 1, name);
      }
      for (const TextRun& run : paragraph ? model->GetParagraphStyleRuns() : model->GetCharacterStyleRuns())
        got.emplace_back(run.start, run.length, run.name.GetUTF8String());
      ASSERT_EQ(got, want) << when << (paragraph ? " paragraph runs" : " character runs");
    }
  };
  auto process = [](ICommand* command) {
    // Takes over the reference the command was made with, so the command is released when the
    // lambda returns.
    InterfacePtr<ICommand> owned(command);
    return CmdUtils::ProcessCommand(owned);
  };

  // A fixed seed gives the same edits on each run of a build, so a failing edit number can be
  // repeated. The distribution's results are left to the library, so another standard library may
  // draw other edits.
  std::mt19937 random(20240611);
  // Answers 0 to below - 1 and needs below to be at least 1. Drawing a position from the text size
  // meets this because the end-of-story return is never erased.
  auto pick = [&](int32 below) { return std::uniform_int_distribution<int32>(0, below - 1)(random); };
  const char* const styles[] = {"", "Body", "Head", "Note"};
  const uint32 classes[] = {0x1B01, 0x1B02, 0x1B03};
  const char* const values[] = {"", "1", "2.5", "Bold"};  // "" takes the attribute away
  auto letters = [&] {
    std::string add;
    // Makes 1 to 9 characters, of which about one in six is a return, so paragraphs stay short and
    // edits often cross their ends.
    for (int32 n = 1 + pick(9); n > 0; --n) add += pick(6) == 0 ? '\r' : static_cast<char>('a' + pick(26));
    return add;
  };
  // New text takes the record of the character before it (the first character's at 0).
  auto insert = [&](int32 at, const std::string& add) {
    // Taken as a copy, because the insertion below may move the vector's elements. For position 0
    // there is no character before, so the one now at the front is used.
    Record like = records[static_cast<size_t>(at > 0 ? at - 1 : 0)];
    text.insert(static_cast<size_t>(at), add);
    records.insert(records.begin() + at, add.size(), like);
  };
  // The end-of-story character stays.
  auto erase = [&](int32 at, int32 count) {
    // Cuts the range so that it ends before the last character: with 10 characters, position 8 and
    // count 5 it becomes min(5, 10 - 1 - 8) = 1.
    count = std::min(count, static_cast<int32>(text.size()) - 1 - at);
    text.erase(static_cast<size_t>(at), static_cast<size_t>(count));
    records.erase(records.begin() + at, records.begin() + at + count);
  };
  for (int32 edit = 1; edit <= 400; ++edit) {
    const int32 size = static_cast<int32>(text.size());
    // The order of these draws is part of the sequence. Adding or swapping one changes all later
    // edits.
    const int32 at = pick(size), count = pick(16);
    // The end may include the end-of-story return, since styles and attributes apply to it. Only
    // erase stops short of it.
    const int32 end = std::min(at + count, size);
    // Two of the seven values insert and one deletes, and a delete takes at most 7 characters, so
    // the text tends to grow over the run. The default branch takes the last value, 6.
    switch (pick(7)) {
      case 0:
      case 1: {
        const std::string add = letters();
        ASSERT_EQ(process(cmds->InsertCmd(at, WideString(add.c_str()))), kSuccess);
        insert(at, add);
        break;
      }
      case 2:
        // The halved count runs from 0 to 7, so an empty range occurs too, and the command must
        // still succeed on it.
        ASSERT_EQ(process(cmds->DeleteCmd(at, count / 2)), kSuccess);
        erase(at, count / 2);
        break;
      case 3: {
        const std::string add = letters();
        ASSERT_EQ(process(cmds->ReplaceCmd(at, count / 2, WideString(add.c_str()))), kSuccess);
        // Erase has to come before insert. At position 0 the new text then takes the record of the
        // first character that is left, not of one just replaced.
        erase(at, count / 2);
        insert(at, add);
        break;
      }
      case 4: {
        // Whole paragraphs, from the one that holds the start to the one that holds the end.
        const std::string style = styles[pick(4)];
        ASSERT_EQ(process(cmds->ApplyParagraphStyleCmd(at, count, PMString(style.c_str()))), kSuccess);
        // An empty range still styles the paragraph at its position, hence at least one character.
        // In "ab\rcd\r" with position 4 and count 0, the loops widen 4 to 5 into 3 to 6, which is
        // "cd\r". A range that ends right after a return does not reach into the next paragraph.
        int32 from = at, to = std::max(end, from + 1);
        while (from > 0 && text[static_cast<size_t>(from - 1)] != '\r') --from;
        while (to < size && text[static_cast<size_t>(to - 1)] != '\r') ++to;
        for (int32 i = from; i < to; ++i) records[static_cast<size_t>(i)].paragraph = style;
        break;
      }
      case 5: {
        const std::string style = styles[pick(4)];
        ASSERT_EQ(process(cmds->ApplyCharacterStyleCmd(at, count, PMString(style.c_str()))), kSuccess);
        for (int32 i = at; i < end; ++i) records[static_cast<size_t>(i)].character = style;
        break;
      }
      default: {
        const uint32 cls = classes[pick(3)];
        const std::string value = values[pick(4)];
        ASSERT_EQ(process(cmds->ApplyAttributeCmd(at, count, cls, PMString(value.c_str()))), kSuccess);
        for (int32 i = at; i < end; ++i) {
          // An empty value removes the entry instead of storing it, so the expected map equals
          // that of a character which never had the attribute.
          if (value.empty())
            records[static_cast<size_t>(i)].attributes.erase(cls);
          else
            records[static_cast<size_t>(i)].attributes[cls] = value;
        }
        break;
      }
    }
    if (edit % 20 == 0) {
      // A failed assertion leaves only the lambda it stands in. The wrapper stops the test at the
      // first bad state instead of letting later edits pile further failures on it.
      ASSERT_NO_FATAL_FAILURE(check(story, records, "after edit " + std::to_string(edit)));
    }
  }
  // Guards the test itself: with a short text the edits would have covered few runs.
  ASSERT_GT(text.size(), 100u);

  // The document file keeps every record but the end-of-story character's, which is not written.
  const IDFile file(PMString(Path("records.xml").c_str()));
  ASSERT_EQ(Utils<IDocumentUtils>()->SaveDocument(doc, file), kSuccess);
  const UIDRef copy = Utils<IDocumentUtils>()->OpenDocument(file);
  ASSERT_TRUE(copy.IsValid());
  // The copy's last character comes back with no styles or attributes, so the expected record is
  // emptied to match before comparing.
  records.back() = Record();
  // Frame UIDs are the same in the reopened document, so the copy's story is found through the
  // original frame's UID. The check is not wrapped here, so the copy is closed even when it fails.
  check(textUtils->GetStory(UIDRef(copy.GetDataBase(), frame.GetUID())), records, "reopened");
  ASSERT_EQ(Utils<IDocumentUtils>()->CloseDocument(copy), kSuccess);
}

TEST_F(DocumentModelTest, TextAttributeObjectsApplyAsOneCommand) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateTextFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 600, 600));
  const UIDRef story = Utils<ITextUtils>()->GetStory(frame);
  InsertText(story, 0, "abcdef");
  InterfacePtr<ITextAttrInt16> strike(static_cast<ITextAttrInt16*>(CreateObject(kTextAttrStrikethroughBoss, kTextAttrInt16IID)));
  InterfacePtr<ITextAttrString> face(static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, kTextAttrStringIID)));
  InterfacePtr<ITextAttrReal> size(static_cast<ITextAttrReal*>(CreateObject(kTextAttrPointSizeBoss, kTextAttrRealIID)));
  InterfacePtr<ITextAttrReal> size2(static_cast<ITextAttrReal*>(CreateObject(kTextAttrPointSizeBoss, kTextAttrRealIID)));
  ASSERT_TRUE(strike && face && size && size2);
  // An attribute object answers the one value interface that suits it. The point size is a real
  // number, so asking it for the string interface gives null.
  EXPECT_FALSE(InterfacePtr<IPMUnknown>(CreateObject(kTextAttrPointSizeBoss, kTextAttrStringIID)));
  strike->Set(1);
  face->Set("Bold", kTrue);
  size->Set(9.5);
  size2->Set(12);
  AttributeBossList list;
  EXPECT_TRUE(list.ApplyAttribute(strike));
  EXPECT_TRUE(list.ApplyAttribute(face));
  EXPECT_TRUE(list.ApplyAttribute(size));
  EXPECT_TRUE(list.ApplyAttribute(size2));  // replaces the first size
  // The list holds at most one object per attribute class: four were applied, and the second point
  // size took the place of the first.
  EXPECT_EQ(list.CountBosses(), 3);
  InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
  InterfacePtr<ICommand> apply(cmds->ApplyAttributesCmd(1, 2, list));
  ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  const auto attrs = model->GetAttributesAt(2);
  ASSERT_EQ(attrs.size(), 3u);
  EXPECT_EQ(attrs.at(kTextAttrStrikethroughBoss.Get()), PMString("1"));
  EXPECT_EQ(attrs.at(kTextAttrFontStyleBoss.Get()), PMString("Bold"));
  // Values are kept as text under the class ID of the attribute object. The real 12 is stored as
  // "12", without decimals, and the 9.5 it replaced leaves no trace.
  EXPECT_EQ(attrs.at(kTextAttrPointSizeBoss.Get()), PMString("12"));
  // The range (1, 2) covers characters 1 and 2, so the neighbours on both sides, 0 and 3, must
  // have stayed without attributes.
  EXPECT_TRUE(model->GetAttributesAt(0).empty());
  EXPECT_TRUE(model->GetAttributesAt(3).empty());
  // An empty list is still one command, which changes nothing.
  InterfacePtr<ICommand> none(cmds->ApplyAttributesCmd(0, 6, AttributeBossList()));
  ASSERT_EQ(CmdUtils::ProcessCommand(none), kSuccess);
  EXPECT_EQ(model->GetAttributesAt(2).size(), 3u);
}

// Text commands made one after another, each released before the next is made: every command
// acts on its own arguments alone, and the journal describes each with its own.
TEST_F(DocumentModelTest, TextCommandsMadeInTurnKeepNothingOfTheOneBefore) {
  const UIDRef doc = NewDoc();
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  const UIDRef frame = items->CreateTextFrame(host::SpreadLayerOf(doc, 0), PMRect(0, 0, 600, 600));
  const UIDRef story = Utils<ITextUtils>()->GetStory(frame);
  InsertText(story, 0, "abcdefgh");
  InterfacePtr<ITextModelCmds> cmds(story, kTextModelCmdsIID);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  // Gives the command back right after processing, so the next one may be made from the same
  // memory. That is the situation this test is about; holding the commands to the end would hide
  // it.
  auto process = [](ICommand* command) {
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (command) command->Release();
    return result;
  };

  InterfacePtr<ITextAttrInt16> strike(static_cast<ITextAttrInt16*>(CreateObject(kTextAttrStrikethroughBoss, kTextAttrInt16IID)));
  ASSERT_TRUE(strike);
  strike->Set(1);
  AttributeBossList list;
  ASSERT_TRUE(list.ApplyAttribute(strike));
  ASSERT_EQ(process(cmds->ApplyAttributesCmd(0, 2, list)), kSuccess);
  // An empty list after a full one changes nothing.
  ASSERT_EQ(process(cmds->ApplyAttributesCmd(2, 2, AttributeBossList())), kSuccess);
  ASSERT_EQ(process(cmds->ApplyAttributeCmd(4, 1, 0x1234, "12")), kSuccess);
  // An empty list again, this time after a command with a single attribute, whose class and value
  // must not show up on character 5.
  ASSERT_EQ(process(cmds->ApplyAttributesCmd(5, 1, AttributeBossList())), kSuccess);
  EXPECT_EQ(model->GetAttributesAt(1).size(), 1u);
  EXPECT_TRUE(model->GetAttributesAt(2).empty());
  EXPECT_TRUE(model->GetAttributesAt(3).empty());
  ASSERT_EQ(model->GetAttributesAt(4).size(), 1u);
  EXPECT_EQ(model->GetAttributesAt(4).at(0x1234), PMString("12"));
  EXPECT_TRUE(model->GetAttributesAt(5).empty());

  host::GetJournal().Clear();
  // The long text is followed by a delete, which has no text at all, and later by the short "xy".
  // Anything left over from an earlier command would show in the details compared below.
  ASSERT_EQ(process(cmds->ReplaceCmd(0, 1, WideString("a long text that no short string holds"))), kSuccess);
  ASSERT_EQ(process(cmds->DeleteCmd(0, 2)), kSuccess);
  ASSERT_EQ(process(cmds->ApplyCharacterStyleCmd(0, 3, "Bold")), kSuccess);
  ASSERT_EQ(process(cmds->InsertCmd(0, WideString("xy"))), kSuccess);
  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size(), 4u);
  const std::string target = " target=" + host::DescribeUIDRef(story);
  EXPECT_EQ(commands[0].details, std::vector<std::string>{"replace" + target + " text=\"a long text that no short string holds\""});
  // A delete has no text part in its description, so the replace command's long text must not
  // appear here.
  EXPECT_EQ(commands[1].details, std::vector<std::string>{"delete" + target});
  EXPECT_EQ(commands[2].details, std::vector<std::string>{"character style" + target + " text=\"Bold\""});
  EXPECT_EQ(commands[3].details, std::vector<std::string>{"insert" + target + " text=\"xy\""});
  EXPECT_EQ(Text(story).substr(0, 6), "xylong");
  // The delete turned "a long..." into "long...", and "lon" was made bold. With "xy" in front,
  // "lon" stands at positions 2 to 4, so position 2 is bold and position 5, the "g", is not.
  EXPECT_EQ(model->GetCharacterStyleAt(2), PMString("Bold"));
  EXPECT_EQ(model->GetCharacterStyleAt(5), PMString(""));
}

TEST_F(DocumentModelTest, DocumentFileRoundTripKeepsEverything) {
  const UIDRef doc = NewDoc(2);
  InterfacePtr<IPageItemUtils> items = Utils<IPageItemUtils>();
  InterfacePtr<ICommand> newLayer(CmdUtils::CreateCommand(kNewLayerCmdBoss));
  InterfacePtr<INewLayerCmdData> layerData(newLayer, kNewLayerCmdDataIID);
  layerData->Set(doc, "Notes", kFalse, kTrue);
  ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
  // "Notes" now lies on top with index 0, so index 1 on the first spread is the original layer,
  // while index 0 on the second spread belongs to "Notes". Text frames on both spreads are
  // threaded later, so the thread crosses layers and spreads.
  const UIDRef layer0 = host::SpreadLayerOf(doc, 0, 1), layer1 = host::SpreadLayerOf(doc, 1, 0);
  const UIDRef a = items->CreateRectangle(layer0, PMRect(0, 0, 10, 10));
  const UIDRef b = items->CreateEllipse(layer0, PMRect(20, 0, 30, 10));
  UIDList pair(doc.GetDataBase());
  pair.Append(a.GetUID());
  pair.Append(b.GetUID());
  const UIDRef group = items->Group(pair);
  ASSERT_EQ(items->SetFill(UIDList(a), "Red"), kSuccess);
  InterfacePtr<ITagStore>(a, kTagStoreIID)->SetTag("QuorvaneID", "id-1");
  InterfacePtr<ITagStore>(group, kTagStoreIID)->SetLabel("group label");
  const UIDRef f1 = items->CreateTextFrame(layer0, PMRect(-100, -100, -40, -76));
  const UIDRef f2 = items->CreateTextFrame(layer1, PMRect(0, 0, 60, 24), 2, 6);
  InterfacePtr<ITextUtils> text = Utils<ITextUtils>();
  // The backslash and the control character test the file's escaping: XML 1.0 cannot hold
  // character 1, and the backslash starts the file's own escapes, so each has to be written
  // specially to come back unchanged.
  InsertText(text->GetStory(f1), 0, "First\rSecond paragraph with \\ and \x01 in it");
  InterfacePtr<ITextModelCmds> cmds(text->GetStory(f1), kTextModelCmdsIID);
  InterfacePtr<ICommand> style(cmds->ApplyParagraphStyleCmd(7, 1, "Body"));
  ASSERT_EQ(CmdUtils::ProcessCommand(style), kSuccess);
  InterfacePtr<ICommand> bold(cmds->ApplyCharacterStyleCmd(0, 5, "Bold"));
  ASSERT_EQ(CmdUtils::ProcessCommand(bold), kSuccess);
  ASSERT_EQ(text->LinkFrames(f1, f2), kSuccess);
  // A turn by 30 degrees gives matrix entries with no short decimal form. They are compared
  // exactly after reopening, so the file must write numbers in full precision.
  InterfacePtr<ITransformUtils>(Utils<ITransformUtils>())
      ->TransformItems(UIDList(f2), kPasteboardSpace, PMPoint(0, 0), TransformMatrices::Rotation(30));
  InterfacePtr<IMasterSpreadList> masters(doc, kMasterSpreadListIID);
  InterfacePtr<ISpread> master(doc.GetDataBase(), masters->GetNthMasterSpreadUID(0), kSpreadIID);
  InterfacePtr<ILayerList> layers(doc, kLayerListIID);
  const UIDRef onMaster(doc.GetDataBase(), master->QueryLayer(layers->GetNthLayerUID(0)));
  const UIDRef masterItem = items->CreateRectangle(onMaster, PMRect(0, 0, 5, 5));
  // The gap makes the UIDs non-consecutive, so the file has to record each UID; numbering the
  // objects afresh on opening would not match.
  items->Delete(UIDList(items->CreateRectangle(layer0, PMRect(0, 0, 1, 1))));  // leaves a UID gap
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  InterfacePtr<ITagStore>(doc.GetDataBase(), pages->GetNthPageUID(1), kTagStoreIID)->SetTag("QuorvaneID", "page-2");

  InterfacePtr<IDocument> document(doc, kDocumentIID);
  EXPECT_TRUE(document->IsModified());
  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  const IDFile file(PMString(Path("doc.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(doc, file), kSuccess);
  EXPECT_FALSE(document->IsModified());
  const UIDRef copy = docs->OpenDocument(file);
  ASSERT_TRUE(copy.IsValid());
  // The original is still open, and the file opens as a separate document with a database of its
  // own. That is what lets the checks below compare the two side by side.
  ASSERT_NE(copy.GetDataBase(), doc.GetDataBase());
  IDataBase* db = copy.GetDataBase();

  // Same UIDs, same classes.
  for (UID uid : doc.GetDataBase()->GetUIDs()) EXPECT_EQ(db->GetClass(uid), doc.GetDataBase()->GetClass(uid)) << uid.Get();
  InterfacePtr<ILayerList> copyLayers(copy, kLayerListIID);
  ASSERT_EQ(copyLayers->GetCount(), 2);
  InterfacePtr<IDocumentLayer> notes(db, copyLayers->GetNthLayerUID(0), kDocumentLayerIID);
  EXPECT_EQ(notes->GetName(), PMString("Notes"));
  EXPECT_FALSE(notes->IsVisible());
  EXPECT_TRUE(notes->IsLocked());
  InterfacePtr<ISpreadList> copySpreads(copy, kSpreadListIID);
  EXPECT_EQ(copySpreads->GetSpreadCount(), 2);
  InterfacePtr<IHierarchy> g(db, group.GetUID(), kHierarchyIID);
  ASSERT_EQ(g->GetChildCount(), 2);
  EXPECT_EQ(g->GetChildUID(1), b.GetUID());
  EXPECT_EQ(InterfacePtr<ITagStore>(db, a.GetUID(), kTagStoreIID)->GetTag("QuorvaneID"), PMString("id-1"));
  EXPECT_EQ(InterfacePtr<ITagStore>(db, group.GetUID(), kTagStoreIID)->GetLabel(), PMString("group label"));
  EXPECT_EQ(InterfacePtr<IGraphicStyleAttributes>(db, a.GetUID(), kGraphicStyleIID)->GetFillSwatch(), PMString("Red"));
  // The page UID is asked of the original and used in the copy, which works because the UIDs were
  // kept.
  EXPECT_EQ(InterfacePtr<ITagStore>(db, pages->GetNthPageUID(1), kTagStoreIID)->GetTag("QuorvaneID"), PMString("page-2"));
  EXPECT_TRUE(db->IsValidUID(masterItem.GetUID()));
  for (const UIDRef& item : {a, b, f1, f2, masterItem}) {
    InterfacePtr<IGeometry> was(item, kGeometryIID), now(db, item.GetUID(), kGeometryIID);
    // Compares the whole path from item to pasteboard, so a changed matrix on a group, layer or
    // spread would show up here too.
    EXPECT_TRUE(was->GetInnerToPasteboardMatrix() == now->GetInnerToPasteboardMatrix()) << item.GetUID().Get();
    EXPECT_EQ(was->GetPathBoundingBox(), now->GetPathBoundingBox());
  }
  const UIDRef story = text->GetStory(UIDRef(db, f1.GetUID()));
  EXPECT_EQ(story, text->GetStory(UIDRef(db, f2.GetUID())));
  EXPECT_EQ(Text(story), Text(text->GetStory(f1)));
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  EXPECT_EQ(model->GetParagraphStyleAt(10), PMString("Body"));
  EXPECT_EQ(model->GetCharacterStyleAt(4), PMString("Bold"));
  EXPECT_EQ(model->GetCharacterStyleAt(5), PMString(""));
  InterfacePtr<IFrameList> frames(story, kFrameListIID);
  ASSERT_EQ(frames->GetFrameCount(), 2);
  InterfacePtr<IDocument> reopened(copy, kDocumentIID);
  EXPECT_FALSE(reopened->IsModified());
  EXPECT_EQ(reopened->GetName(), PMString("doc.xml"));

  // Closing both leaves no document.
  ASSERT_EQ(docs->CloseDocument(copy), kSuccess);
  ASSERT_EQ(docs->CloseDocument(doc), kSuccess);
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  // The front document goes from the copy to none only because the original is closed as well.
  EXPECT_EQ(app->GetFrontDocument(), nullptr);
}

TEST_F(DocumentModelTest, HandWrittenFixtureOpensWithDefaults) {
  FILE* f = std::fopen(Path("master.xml").c_str(), "w");
  // A minimal file that leaves out page sizes, swatches and the like to see what opening fills in.
  // The text frame and its story must name each other: item 11 gives story 12, and story 12 lists
  // frame 11.
  std::fputs(R"(<HostDocument version="1">
  <Layer uid="3" name="Layer 1"/>
  <MasterSpread uid="4" prefix="A" name="Master"><Page uid="5"/><SpreadLayer uid="6" layer="3"/></MasterSpread>
  <Spread uid="7">
    <Page uid="8" master="4"><Tag key="QuorvaneID" value="p"/></Page>
    <SpreadLayer uid="9" layer="3">
      <Item uid="10" kind="spline" frame="text" matrix="1 0 0 1 0 0" label="a\uZZ\u0041">
        <Point anchor="-30 -6"/><Point anchor="30 -6"/><Point anchor="30 6"/><Point anchor="-30 6"/>
        <Tag key="FlowName" value="A"/>
        <Item uid="11" kind="textframe" story="12"/>
      </Item>
    </SpreadLayer>
  </Spread>
  <Story uid="12" text="Line 1\u000DLine 2" frames="11"/>
</HostDocument>)",
             f);
  std::fclose(f);
  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  const UIDRef doc = docs->OpenDocument(IDFile(PMString(Path("master.xml").c_str())));
  ASSERT_TRUE(doc.IsValid());
  IDataBase* db = doc.GetDataBase();
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  ASSERT_EQ(pages->GetPageCount(), 1);
  InterfacePtr<IPage> page(db, pages->GetNthPageUID(0), kPageIID);
  EXPECT_EQ(page->GetBoundsInSpread().Width(), 612.0);  // the default page size
  EXPECT_EQ(page->GetMasterSpreadUID(), UID(4));
  PMString text;
  pages->GetPageString(UID(8), &text);
  EXPECT_EQ(text, PMString("1"));
  EXPECT_EQ(InterfacePtr<ITagStore>(db, UID(10), kTagStoreIID)->GetTag("FlowName"), PMString("A"));
  EXPECT_EQ(InterfacePtr<ITagStore>(db, UID(10), kTagStoreIID)->GetLabel(), PMString("a\\uZZA"));  // a bad escape stays
  InterfacePtr<ITextUtils> textUtils = Utils<ITextUtils>();
  EXPECT_EQ(Text(textUtils->GetStory(UIDRef(db, UID(10)))), "Line 1\rLine 2\r");
  InterfacePtr<ITextFrameColumn> column(db, UID(11), kTextFrameColumnIID);
  // The path points run from -30 to 30 and from -6 to 6, so 60 / 6 = 10 cells and 12 / 12 = 1
  // line.
  EXPECT_EQ(column->GetCapacity(), 10);  // 60 x 12: one line of ten
  // The one line ends with the first paragraph.
  EXPECT_EQ(textUtils->GetOversetCount(UIDRef(db, UID(10))), 6);
  // The document gets new objects after the file's.
  const UIDRef more = Utils<IPageItemUtils>()->CreateRectangle(UIDRef(db, UID(9)), PMRect(0, 0, 5, 5));
  // The highest UID in the file is 12. New objects must be numbered above it, or they would
  // collide with objects already loaded.
  EXPECT_TRUE(UID(12) < more.GetUID());
}

TEST_F(DocumentModelTest, OpeningAFileThatIsNoDocumentFails) {
  InterfacePtr<IDocumentUtils> docs = Utils<IDocumentUtils>();
  FILE* f = std::fopen(Path("bad.xml").c_str(), "w");
  std::fputs("<Other/>", f);
  std::fclose(f);
  EXPECT_FALSE(docs->OpenDocument(IDFile(PMString(Path("bad.xml").c_str()))).IsValid());
  // A file that does not exist gives an invalid reference just as a file with the wrong root
  // element does, so callers have one answer to check.
  EXPECT_FALSE(docs->OpenDocument(IDFile(PMString(Path("missing.xml").c_str()))).IsValid());
  // A text frame naming a story that does not list it, and a UID used twice, are refused.
  for (const char* body :
       {R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/>
           <SpreadLayer uid="6" layer="3"><Item uid="7" kind="spline" frame="text">
           <Item uid="8" kind="textframe" story="9"/></Item></SpreadLayer></Spread>
           <Story uid="9" text="" frames=""/></HostDocument>)",
        R"(<HostDocument version="1"><Layer uid="3" name="L"/><Layer uid="3" name="M"/></HostDocument>)"}) {
    FILE* g = std::fopen(Path("inconsistent.xml").c_str(), "w");
    std::fputs(body, g);
    std::fclose(g);
    // In the first body, text frame 8 names story 9 while that story lists no frames; in the
    // second, two layers share UID 3. The body is printed on failure to tell which one was
    // accepted.
    EXPECT_FALSE(docs->OpenDocument(IDFile(PMString(Path("inconsistent.xml").c_str()))).IsValid()) << body;
  }
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> list(app->QueryDocumentList());
  // Each refused file may have been partly read by then. None may leave an entry in the session's
  // document list.
  EXPECT_EQ(list->GetDocCount(), 0);
}

}  // namespace

namespace {

class DescribeDocumentTest : public host::HostTest {};

TEST_F(DescribeDocumentTest, PicturesLayersPagesItemsAndStories) {
  // The page is 100 by 200 and alone on its spread, small numbers that keep the expected picture
  // easy to work out by hand.
  const host::TestDocument made = host::NewTestDocument("Pic", 1, 1, 100, 200, PMRect(0, 0, 0, 0));
  const UIDRef doc = made.document, layer = made.layer;
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // The layer's origin is the page centre, so (-50, -100) is the page's left-top corner. On the
  // pasteboard the page top is at y = 0, which moves y by 100: -100 to -88 becomes 0 to 12 in the
  // picture.
  const UIDRef frame = items->CreateTextFrame(layer, PMRect(-50, -100, 10, -88));
  InterfacePtr<ITagStore>(frame, kTagStoreIID)->SetTag("QuorvaneID", "42");
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModelCmds> cmds(text->GetStory(frame), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(cmds->InsertCmd(0, WideString("Hello\rworld")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  const std::string picture = host::DescribeDocument(doc);
  // The picture says "modified" because the frame, tag and text were added after the document was
  // made. Each search prints the whole picture when it fails.
  EXPECT_NE(picture.find("document \"Pic\" modified\n"), std::string::npos) << picture;
  // UIDs in the order made: document 1, workspace 2, swatches 3 to 6, layer 7, the master spread
  // 8 with its layer 9 and page 10, the spread 11 with its layer 12 and page 13, the XML story 14
  // and root 15, the stroke styles 16 to 19, object styles 20 to 22 and the root paragraph,
  // character, table and cell styles 23 to 26, the language 27, the frame 28 with its text frame 29
  // and story 30.
  // The spread's page is placed with its top at y = 0 on the
  // pasteboard.
  EXPECT_NE(picture.find("layer 7 \"Layer 1\"\n"), std::string::npos) << picture;
  EXPECT_NE(picture.find("master spread 8 A-Master\n  page 10 \"A\""), std::string::npos) << picture;
  EXPECT_NE(picture.find("spread 11\n  page 13 \"1\" [-50 0 50 200] master 8\n"), std::string::npos) << picture;
  // The frame's one line of ten cells shows the first paragraph, its return included.
  EXPECT_NE(picture.find("  on layer \"Layer 1\"\n    text frame 28 [-50 0 10 12] QuorvaneID=\"42\"\n"
                         "      text 29 story 30 capacity 10 shows 0+6\n"),
            std::string::npos)
      << picture;
  // "Hello\r" takes 6 characters on the frame's one line, leaving the 5 of "world" overset. The
  // end-of-story return appears in the text but not in the count.
  EXPECT_NE(picture.find("story 30 \"Hello\\rworld\\r\" frames 29 overset 5\n"), std::string::npos) << picture;
  EXPECT_NE(picture.find("swatch \"Black\" space CMYK 0 0 0 1\n"), std::string::npos) << picture;
  // A reference to no document gives an empty picture instead of failing, so it can be printed
  // without a check first.
  EXPECT_EQ(host::DescribeDocument(UIDRef()), "");
}

}  // namespace
