// The document responder on the four document signals, the document observer on hierarchy
// changes and duplicates, and the page-item observer on set-tag notifications.
#include <string>
#include <vector>

#include "IDocument.h"
#include "IObjectModel.h"
#include "IObserver.h"
#include "ISubject.h"
#include "K2Vector.h"
#include "LazyNotificationData.h"
#include "PMString.h"
#include "host/Journal.h"
#include "host/Signals.h"
#include "plugin_frame/IMTOptions.h"
#include "host/UI.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin/MTDocumentObserver.h"
#include "plugin_frame/MTDocumentServiceProvider.h"
#include "plugin/MTDrawablePageItemObserver.h"
#include "item_trees/IProjectTVDataModel.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "tests/item_trees/CollectionsFixture.h"

namespace {

class DocumentObserversTest : public CollectionsFixture {
 protected:
  // Saves the collections document and opens the file again: as an untitled copy, or for editing.
  UIDRef Reopen(bool asCopy) {
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    const IDFile file(PMString(FileRootPath() + "/collections.xml"));
    EXPECT_EQ(docs->SaveDocument(fDoc, file), kSuccess);
    const UIDRef opened = asCopy ? docs->OpenDocumentCopy(file) : docs->OpenDocument(file);
    EXPECT_TRUE(opened.IsValid());
    return opened;
  }
  static UIDRef In(const UIDRef& document, const UIDRef& object) {
    return UIDRef(document.GetDataBase(), object.GetUID());
  }
  static bool DocumentObserved(const UIDRef& document) {
    InterfacePtr<ISubject> subject(document, kSubjectIID);
    InterfacePtr<IObserver> observer(document, IID_IMTDOCUMENTOBSERVER);
    return subject && observer &&
           subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kDocumentHierarchyProtocol,
                               IID_IMTDOCUMENTOBSERVER);
  }
  static bool ItemObserved(const UIDRef& item) {
    InterfacePtr<ISubject> subject(item, kSubjectIID);
    InterfacePtr<IObserver> observer(item, IID_IMTDRAWABLEPAGEITEMOBSERVER);
    return subject && observer &&
           subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kTagStoreProtocol,
                               IID_IMTDRAWABLEPAGEITEMOBSERVER);
  }
  // The review tree's data model, found as the plug-in finds it.
  static InterfacePtr<IProjectTVDataModel> ReviewModel() {
    return InterfacePtr<IProjectTVDataModel>(QueryReviewTreeDataModel());
  }
  // Links the item to a content item by writing its tags directly (which rebuilds nothing), so
  // that a rebuild of the review tree from its document lists it; then empties the review tree.
  static void LinkAndEmptyReviewTree(const UIDRef& item) {
    SetTag(item, "QuorvaneFieldname", "Body");
    SetTag(item, "ItemReferenceID", "c1");
    host::DeliverLazyNotifications();
    InterfacePtr<IProjectTVDataModel> model = ReviewModel();
    ASSERT_TRUE(model);
    model->Clear();
  }
  // The page items of the review tree's frame nodes, group by group, as the model holds them
  // (each frame's parent is its group, each group's parent the root). Empty when the tree was not
  // rebuilt since it was emptied.
  static std::vector<UIDRef> Reviewed() {
    std::vector<UIDRef> items;
    InterfacePtr<IProjectTVDataModel> model = ReviewModel();
    if (!model) return items;
    const PMString root = model->GetRootId();
    const ProjectTVDataNode* rootNode = model->GetNode(root);
    if (!rootNode) return items;
    for (const PMString& group : Split(rootNode->GetChildIDs())) {
      EXPECT_EQ(model->GetParentId(group), root);
      const ProjectTVDataNode* groupNode = model->GetNode(group);
      if (!groupNode) continue;
      for (const PMString& frame : Split(groupNode->GetChildIDs())) {
        EXPECT_EQ(model->GetParentId(frame), group);
        if (auto* node = dynamic_cast<const RVDataNode*>(model->GetNode(frame))) items.push_back(node->GetPageItemRef());
      }
    }
    return items;
  }
  static std::vector<PMString> Split(const PMString& ids) {
    std::vector<PMString> parts;
    std::string text = ids.GetUTF8String();
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|')) {
      parts.emplace_back(text.substr(0, at));
      text.erase(0, at + 1);
    }
    return parts;
  }
  // Sends a document signal for the document as the host does.
  static void Signal(ServiceID signal, const UIDRef& document) {
    IPMUnknown* data = ::CreateObject(kDocumentSignalDataBoss, kDocumentSignalDataIID);
    ASSERT_TRUE(data);
    static_cast<IDocumentSignalData*>(data)->Set(document, IDFile());
    host::FireSignal(signal, data);
    data->Release();
  }
  // The notification the set-tag command sends to an item: class ids added in this order.
  static void TagNotification(const UIDRef& item, std::initializer_list<ClassID> added) {
    InterfacePtr<ISubject> subject(item, kSubjectIID);
    auto* data = new ListLazyNotificationData<ClassID>();
    for (ClassID id : added) data->ItemAdded(id);
    subject->ModelChange(kMTSetScriptTagCmdBoss, kTagStoreProtocol, nullptr, data);
    host::DeliverLazyNotifications();
  }
  // Writes the tag through the set-tag command.
  static ErrorCode SetTagByCommand(const UIDRef& item, const char* key, const char* value) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
    if (!command) return kFailure;
    InterfacePtr<IMTOptions> options(command, IID_IMTOPTIONS);
    options->SetValue(key, value);
    command->SetItemList(UIDList(item));
    return CmdUtils::ProcessCommand(command);
  }
};

TEST_F(DocumentObserversTest, TheProviderNamesTheFourSignalsAfterWhatTheListHolds) {
  InterfacePtr<IK2ServiceProvider> provider(
      static_cast<IK2ServiceProvider*>(::CreateObject(kMTDocumentResponderBoss, kServiceProviderIID)));
  ASSERT_TRUE(provider);
  K2Vector<ServiceID> ids{ServiceID(7)};
  provider->GetServiceIDs(ids);
  EXPECT_EQ(ids, (K2Vector<ServiceID>{ServiceID(7), kAfterNewDocSignal, kAfterOpenDocSignal, kBeforeCloseDocSignal,
                                      kAfterOpenDocForEditSignal}));
  EXPECT_EQ(provider->GetServiceID(), kAfterNewDocSignal);
  EXPECT_TRUE(provider->HasMultipleIDs());
  EXPECT_FALSE(provider->IsDefaultServiceProvider());
  // The name is a key of the string table, translated when the host shows it.
  PMString name("shown before", kFalse);
  name.Translate();
  provider->GetName(&name);
  EXPECT_EQ(name, PMString("Document Responder Service"));
  EXPECT_TRUE(name.IsTranslatable());
  EXPECT_FALSE(name.HasTranslated());
}

TEST_F(DocumentObserversTest, AnUntitledCopyLosesItsServerIdsExceptOnHiddenLayers) {
  SetTag(fT1, "QuorvaneFieldname", "Body");
  SetTag(fT1, "FlowName", "A");
  const UIDRef copy = Reopen(true);
  EXPECT_EQ(Tag(copy, "QuorvaneID"), PMString(""));
  for (const UIDRef& item : {fT1, fE1, fT2, fDup1, fDup2}) {
    EXPECT_EQ(Tag(In(copy, item), "QuorvaneID"), PMString("")) << item.GetUID().Get();
    EXPECT_TRUE(ItemObserved(In(copy, item))) << item.GetUID().Get();
  }
  for (const UIDRef& page : {fPage1, fPage2}) EXPECT_EQ(Tag(In(copy, page), "QuorvaneID"), PMString(""));
  // Items on the hidden layer keep their ids and get no observer.
  EXPECT_EQ(Tag(In(copy, fH1), "QuorvaneID"), PMString("h1"));
  EXPECT_EQ(Tag(In(copy, fMH), "QuorvaneID"), PMString("mh"));
  EXPECT_FALSE(ItemObserved(In(copy, fH1)));
  // Other tags stay.
  EXPECT_EQ(Tag(In(copy, fT1), "QuorvaneFieldname"), PMString("Body"));
  EXPECT_EQ(Tag(In(copy, fT1), "FlowName"), PMString("A"));
  EXPECT_TRUE(DocumentObserved(copy));
  // The original is untouched.
  EXPECT_EQ(Tag(fT1, "QuorvaneID"), PMString("t1"));
}

TEST_F(DocumentObserversTest, ASavedTaggedDocumentReopenedForEditingKeepsItsServerIdsAndIsObserved) {
  const UIDRef reopened = Reopen(false);
  EXPECT_EQ(Tag(reopened, "QuorvaneID"), PMString("doc"));
  EXPECT_EQ(Tag(In(reopened, fT1), "QuorvaneID"), PMString("t1"));
  EXPECT_EQ(Tag(In(reopened, fE1), "QuorvaneID"), PMString("e1"));
  EXPECT_EQ(Tag(In(reopened, fPage2), "QuorvaneID"), PMString("p2"));
  EXPECT_TRUE(DocumentObserved(reopened));
  for (const UIDRef& item : {fT1, fE1, fT2, fDup1})
    EXPECT_TRUE(ItemObserved(In(reopened, item))) << item.GetUID().Get();
  // The same items as in a new document: none on the hidden layer.
  EXPECT_FALSE(ItemObserved(In(reopened, fH1)));
  EXPECT_EQ(Tag(In(reopened, fH1), "QuorvaneID"), PMString("h1"));
}

TEST_F(DocumentObserversTest, ADuplicateInAReopenedDocumentLosesItsServerIdAndTagChangesRefreshTheTree) {
  const UIDRef reopened = Reopen(false);
  const UIDRef linked = In(reopened, fT1);
  ASSERT_EQ(Tag(linked, "QuorvaneID"), PMString("t1"));
  UIDList original(reopened.GetDataBase());
  original.Append(linked.GetUID());
  const UIDList copies = Items()->Duplicate(original, PMPoint(10, 10));
  ASSERT_EQ(copies.Length(), 1);
  EXPECT_EQ(Tag(copies.GetRef(0), "QuorvaneID"), PMString(""));
  EXPECT_EQ(Tag(linked, "QuorvaneID"), PMString("t1"));
  EXPECT_TRUE(ItemObserved(copies.GetRef(0)));

  // A tag change through the set-tag command rebuilds the review tree of the reopened document.
  LinkAndEmptyReviewTree(linked);
  ASSERT_EQ(SetTagByCommand(linked, "QuorvaneFieldname", "Body"), kSuccess);
  EXPECT_EQ(Reviewed(), std::vector<UIDRef>{linked});
}

TEST_F(DocumentObserversTest, ANewDocumentIsObservedAndItsAddedItemsGetObservers) {
  EXPECT_TRUE(DocumentObserved(fDoc));
  EXPECT_TRUE(ItemObserved(fT1));
  EXPECT_TRUE(ItemObserved(fH1));  // added by a command: observed whatever its layer
  EXPECT_TRUE(ItemObserved(fM1));
}

TEST_F(DocumentObserversTest, ASignalWithoutDocumentDataOrOfAnotherServiceChangesNothing) {
  host::FireSignal(kAfterNewDocSignal, nullptr);
  Signal(ServiceID(3597), fDoc);
  EXPECT_EQ(Tag(fDoc, "QuorvaneID"), PMString("doc"));
  EXPECT_EQ(Tag(fT1, "QuorvaneID"), PMString("t1"));
  EXPECT_EQ(Tag(fPage1, "QuorvaneID"), PMString("p1"));
  // The document's own new-document signal clears them.
  Signal(kAfterNewDocSignal, fDoc);
  EXPECT_EQ(Tag(fDoc, "QuorvaneID"), PMString(""));
  EXPECT_EQ(Tag(fT1, "QuorvaneID"), PMString(""));
  EXPECT_EQ(Tag(fPage1, "QuorvaneID"), PMString(""));
  EXPECT_EQ(Tag(fH1, "QuorvaneID"), PMString("h1"));
}

TEST_F(DocumentObserversTest, SignalBeforeCloseDetachesTheObserversOfTheCollectedItems) {
  const UIDRef copy = Reopen(true);
  SetTag(In(copy, fH1), "QuorvaneID", "h1");
  InterfacePtr<IObserver>(In(copy, fH1), IID_IMTDRAWABLEPAGEITEMOBSERVER)->AutoAttach();
  Signal(kBeforeCloseDocSignal, copy);
  EXPECT_FALSE(DocumentObserved(copy));
  EXPECT_FALSE(ItemObserved(In(copy, fT1)));
  EXPECT_FALSE(ItemObserved(In(copy, fE1)));
  EXPECT_TRUE(ItemObserved(In(copy, fH1)));  // not collected: hidden layer
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  EXPECT_EQ(docs->CloseDocument(copy), kSuccess);
}

TEST_F(DocumentObserversTest, TheSetTagNotificationRebuildsTheReviewTreeOnlyWhileObserved) {
  LinkAndEmptyReviewTree(fT1);
  TagNotification(fT1, {kMTSetScriptTagCmdBoss});
  EXPECT_EQ(Reviewed(), std::vector<UIDRef>{fT1});  // built from the front document

  // The set-tag class only in a later place: no rebuild.
  LinkAndEmptyReviewTree(fT1);
  TagNotification(fT1, {kDeleteCmdBoss, kMTSetScriptTagCmdBoss});
  EXPECT_TRUE(Reviewed().empty());

  // Tags written directly: no rebuild.
  SetTag(fT1, "QuorvaneFieldname", "Head");
  host::DeliverLazyNotifications();
  EXPECT_TRUE(Reviewed().empty());

  // After the signal before close the items are no longer observed.
  Signal(kBeforeCloseDocSignal, fDoc);
  TagNotification(fT1, {kMTSetScriptTagCmdBoss});
  EXPECT_TRUE(Reviewed().empty());
}

TEST_F(DocumentObserversTest, TheSetTagCommandRebuildsTheReviewTreeOfTheFrontDocument) {
  LinkAndEmptyReviewTree(fT1);
  ASSERT_EQ(SetTagByCommand(fT1, "QuorvaneFieldname", "Head"), kSuccess);
  EXPECT_EQ(Tag(fT1, "QuorvaneFieldname"), PMString("Head"));
  EXPECT_EQ(Reviewed(), std::vector<UIDRef>{fT1});
  Signal(kBeforeCloseDocSignal, fDoc);
  LinkAndEmptyReviewTree(fT1);
  ASSERT_EQ(SetTagByCommand(fT1, "QuorvaneFieldname", "Head"), kSuccess);
  EXPECT_TRUE(Reviewed().empty());
}

TEST_F(DocumentObserversTest, AHierarchyChangeOfTheFrontDocumentRebuildsTheReviewTree) {
  LinkAndEmptyReviewTree(fT1);
  const UIDRef made = Items()->CreateRectangle(fLayer2, PMRect(0, 100, 50, 150));
  EXPECT_TRUE(ItemObserved(made));
  EXPECT_EQ(Reviewed(), std::vector<UIDRef>{fT1});
}

TEST_F(DocumentObserversTest, ABurstOfChangesRebuildsTheReviewTreeOnceWhenItEnds) {
  LinkAndEmptyReviewTree(fT1);
  const int32 refreshes = host::ui::WaitCursorAcquisitions();  // the review tree refreshes under it
  {
    const DocumentChangeBurst burst;
    const UIDRef made = Items()->CreateRectangle(fLayer2, PMRect(0, 100, 50, 150));
    EXPECT_TRUE(ItemObserved(made));  // observers attach at once
    ASSERT_EQ(SetTagByCommand(fT1, "QuorvaneFieldname", "Head"), kSuccess);
    {
      const DocumentChangeBurst inner;
      Items()->CreateRectangle(fLayer2, PMRect(0, 200, 50, 250));
    }
    // The inner burst ended inside the outer one: nothing yet.
    EXPECT_TRUE(Reviewed().empty());
    EXPECT_EQ(host::ui::WaitCursorAcquisitions(), refreshes);
  }
  EXPECT_EQ(Reviewed(), std::vector<UIDRef>{fT1});
  EXPECT_EQ(host::ui::WaitCursorAcquisitions(), refreshes + 1);

  // A burst whose changes ask for no refresh leaves the tree alone.
  LinkAndEmptyReviewTree(fT1);
  { const DocumentChangeBurst quiet; }
  EXPECT_TRUE(Reviewed().empty());
  EXPECT_EQ(host::ui::WaitCursorAcquisitions(), refreshes + 1);
}

TEST_F(DocumentObserversTest, AHierarchyChangeOfAnotherDocumentAttachesObserversButRebuildsNothing) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef front = docs->NewDocument(300, 300, PMRect(0, 0, 0, 0), 1, 1, "Front");
  ASSERT_NE(front.GetDataBase(), fDoc.GetDataBase());
  LinkAndEmptyReviewTree(fT1);
  const UIDRef made = Items()->CreateRectangle(fLayer2, PMRect(0, 100, 50, 150));  // in the document behind
  EXPECT_TRUE(ItemObserved(made));
  EXPECT_TRUE(Reviewed().empty());
}

TEST_F(DocumentObserversTest, DuplicatesLoseTheirServerIdsAndTheOriginalsKeepThem) {
  const UIDList copies = Items()->Duplicate(ListOf({fT1, fDup1}), PMPoint(10, 10));
  ASSERT_EQ(copies.Length(), 2);
  EXPECT_EQ(Tag(copies.GetRef(0), "QuorvaneID"), PMString(""));
  EXPECT_EQ(Tag(copies.GetRef(1), "QuorvaneID"), PMString(""));
  EXPECT_TRUE(ItemObserved(copies.GetRef(0)));
  EXPECT_EQ(Tag(fT1, "QuorvaneID"), PMString("t1"));
  EXPECT_EQ(Tag(fDup1, "QuorvaneID"), PMString("dup"));
}

TEST_F(DocumentObserversTest, ACopyOutsideARunningDuplicateKeepsItsServerIds) {
  // A copy command alone names no related command.
  InterfacePtr<ICommand> alone(CmdUtils::CreateCommand(kCopyPageItemsCmdBoss));
  alone->SetItemList(ListOf({fT1}));
  ASSERT_EQ(CmdUtils::ProcessCommand(alone), kSuccess);
  EXPECT_EQ(Tag(alone->GetItemList()->GetRef(0), "QuorvaneID"), PMString("t1"));

  // A copy related to a duplicate that is done already.
  InterfacePtr<ICommand> done(CmdUtils::CreateCommand(kDuplicateCmdBoss));
  done->SetItemList(ListOf({fDup2}));
  ASSERT_EQ(CmdUtils::ProcessCommand(done), kSuccess);
  ASSERT_NE(done->GetCommandState(), ICommand::kNotDone);
  InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyPageItemsCmdBoss));
  InterfacePtr<ICommandRelation>(copy, kCommandRelationIID)->SetRelatedCommand(done);
  copy->SetItemList(ListOf({fDup1}));
  ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
  EXPECT_EQ(Tag(copy->GetItemList()->GetRef(0), "QuorvaneID"), PMString("dup"));
}

}  // namespace
