#include "panel_commands/OpenItems.h"

#include <algorithm>
#include <initializer_list>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_sync/ContentUpdate.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/PageState.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/DocumentServer.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "page_builder/DocumentHelpers.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/MenuStates.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "document_sync/HeldPages.h"
#include "document_helpers/StringHelpers.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

// The open documents in the host's list order; no references added.
K2Vector<IDocument*> OpenDocuments() {
  K2Vector<IDocument*> open;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  if (!documents) return open;
  for (int32 i = 0; i < documents->GetDocCount(); ++i)
    if (IDocument* document = documents->GetNthDoc(i)) open.push_back(document);
  return open;
}

// The folder item a master opened from the tree is downloaded under: the library browser's
// selected node from the library browser, else the project tree's root.
PMString MasterFolderItem(ItemTree tree) {
  return tree == ItemTree::kLibraryBrowser ? GetSelectedNodeId(ItemTree::kLibraryBrowser) : GetProjectTreeRootId();
}

PMString DocumentServerId(IDocument* document) { return GetPageItemTag(::GetUIDRef(document), PMString("QuorvaneID")); }

// A document item names its master in the field "Reference"; without one nothing is built from
// it (the warning "kNoMasterAssignedStringKey"). A field that could not be read is told by its
// cause, and nothing is built either.
bool HasMasterOrWarn(ServiceClient* client, const PMString& documentId) {
  const ServiceResult<PMString> master = client->GetDataFieldValue(documentId, PMString("Reference"));
  if (AlertIfCallFailed(master.Outcome())) return false;
  if (!master.value().IsEmpty()) return true;
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoMasterAssignedStringKey"));
  return false;
}

// An open document linked to one of the loaded document nodes of the main tree refuses the
// opening; for a document item only the document of that item does.
bool OpenDocumentBlocksOpening(const PMString& id) {
  const K2Vector<PMString> documentIds = GetNodeIdsOfKind(ItemKind::kDocument, ItemTree::kProjectTree);
  const bool openingDocument =
      GetNodeItemKind(id, ItemTree::kProjectTree) == ItemKind::kDocument;
  for (IDocument* document : OpenDocuments()) {
    const PMString tag = DocumentServerId(document);
    if (openingDocument && tag != id) continue;
    for (const PMString& documentId : documentIds)
      if (tag == documentId) return true;
  }
  return false;
}

void NotInFrontDocument() { CAlert::InformationAlert(PMString(kFolionetStringPrefix "kOpenDocumentFirstStringKey")); }

// The errors shown of a run: the first few; the alert says how many more there are.
constexpr size_t kPublishErrorsShown = 3;

void RefreshFrontReviewTree() {
  if (IDocument* front = FrontDocument()) RefreshReviewTree(front);
}

// The publish XML the server composes for the item, downloaded with the files it names; "" when
// there is none, after an alert that says why: the server's fault and its reason, no connection,
// an answer without a publish file, or the download of the file the server named.
PMString FetchPublishXmlOrAlert(const PMString& id, bool16 highRes, bool16 fromLibrary) {
  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> sent = client->SendBuildPublishXml(id, highRes, fromLibrary);
  if (sent.Failed() || sent.value().IsEmpty()) {
    // A call the Load's time bound refused or cut: the end of the Load names it.
    if (sent.Status() == CallStatus::kPastActionBound) return PMString();
    const PMString& reason = sent.Answer();
    if (!reason.IsEmpty()) {
      PMString message = KeyTextWithParameters(kFolionetStringPrefix "kPublishXmlRefusedStringKey",
                                          {CutServerText(reason, kShownServerTextCharacters)});
      message.SetTranslatable(kFalse);
      CAlert::ErrorAlert(message);
    } else if (sent.Status() == CallStatus::kNoServer) {
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kServerNotReachedStringKey"));
    } else if (sent.Failed()) {
      // No answer came (none in time, the user stopped waiting, a dropped connection): that, not
      // a missing publish file, is what the user reads.
      CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kPublishXmlUnansweredStringKey",
                                               {CallFailureReason(sent.Outcome())}));
      FollowSessionEnded(sent.Outcome());
    } else {
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kPublishXmlNotSentStringKey"));
    }
    return PMString();
  }
  const PMString& reply = sent.value();
  const ServiceResult<PMString> downloaded = client->DownloadPublishXml(reply, id, highRes);
  const PMString path = downloaded.Done() ? downloaded.value() : PMString();
  if (path.IsEmpty() || !FileUtils::DoesFileExist(IDFile(path))) {
    PMString message =
        KeyTextWithParameters(kFolionetStringPrefix "kPublishXmlNotDownloadedStringKey", {downloads::PrepareUrl(reply)});
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
    return PMString();
  }
  return path;
}

// Before a Load replaces a page the user holds checked out that has changes not yet saved to the
// server: the user is asked, and only OK goes on. True when the Load may go on. When the question
// whether the user holds the page fails, the Load stops with its cause told: it would otherwise
// replace the edits unasked.
bool LoadOverEditsAsked(ServiceClient* client, const PMString& pageId) {
  IDocument* front = FrontDocument();
  if (!front) return true;
  const UIDRef document = ::GetUIDRef(front);
  const UID page = FindLinkedPage(document, pageId);
  if (page == kInvalidUID || !PageHasEditsNotSaved(document, page)) return true;
  const ServiceResult<bool16> held = client->CheckItemIsCheckedOut(pageId);
  if (AlertIfCallFailed(held.Outcome())) return false;
  if (!*held) return true;
  PMString question = KeyTextWithParameters(kFolionetStringPrefix "kLoadOverEditsStringKey",
                                       {GetNodeShownName(pageId, ItemTree::kProjectTree)});
  question.SetTranslatable(kFalse);
  return CAlert::ModalAlert(question, PMString("OK"), PMString("Cancel"), PMString(), 2, CAlert::eQuestionIcon) == 1;
}

}  // namespace

void ShowPublishErrors(const PublishLog& log) {
  const size_t count = static_cast<size_t>(std::max(log.ErrorCount(), 0));
  if (count == 0) return;
  PMString number;
  number.AppendNumber(static_cast<int32>(count));
  PMString first;
  first.SetTranslatable(kFalse);
  for (size_t i = 0; i < count && i < kPublishErrorsShown; ++i) {
    if (i > 0) first.Append(PMString("\n", kFalse));
    first.Append(log.ErrorMessage(i));
  }
  if (count > kPublishErrorsShown) {
    PMString more;
    more.AppendNumber(static_cast<int32>(count - kPublishErrorsShown));
    first.Append(PMString("\n", kFalse));
    first.Append(KeyTextWithParameters(kFolionetStringPrefix "kPublishMoreErrorsStringKey", {more}));
  }
  PMString message = KeyTextWithParameters(kFolionetStringPrefix "kPublishErrorsStringKey", {number, first});
  message.SetTranslatable(kFalse);
  CAlert::ErrorAlert(message);
}

void OpenServerDocument() {
  const PMString id = OptionValue(kSelectedItemIDOptionKey);
  if (OpenDocumentBlocksOpening(id)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kCloseAllDocsStringKey"));
    return;
  }
  const bool16 highRes = OptionValue(kUseHighResOptionKey).IsEqual(PMString("true"), kFalse);
  const bool16 fromLibrary = OptionValue(kFromLibraryBrowserOptionKey).IsEqual(PMString("true"), kFalse);
  const PMString path = FetchPublishXmlOrAlert(id, highRes, fromLibrary);
  if (path.IsEmpty()) return;
  const K2Vector<IDocument*> before = OpenDocuments();
  PublishLog log;
  PublishingRun run(&log);
  run.RunPublishingInstance(path, 0, PMString(), PMString(), 0);
  ShowPublishErrors(log);
  RefreshFrontReviewTree();
  CallFailures stateReads;
  std::vector<PMString> notRead;
  for (IDocument* document : OpenDocuments()) {
    // What the run opened is of the session's server, wherever the project folder later points;
    // its linked pages are recorded as got in the state of the publish file they were built from.
    if (std::find(before.begin(), before.end(), document) == before.end()) {
      RecordSessionServer(::GetUIDRef(document));
      RecordServerStateOfPages(::GetUIDRef(document), path, stateReads, notRead);
    }
    const PMString tag = DocumentServerId(document);
    if (tag.IsEmpty()) continue;
    const ProjectTVDataNode* node = FindTreeNode(tag, ItemTree::kProjectTree);
    if (node) RenameDocumentKeepingSuffix(::GetUIDRef(document), node->GetDisplayName());
  }
  // The pages are built; a page whose server state could not be read is told, by name and cause:
  // its check-out brings it up to date from the server.
  if (!notRead.empty()) {
    std::vector<PMString> names;
    for (const PMString& pageId : notRead) names.push_back(GetNodeShownName(pageId, ItemTree::kProjectTree));
    CAlert::WarningAlert(KeyTextWithParameters(kFolionetStringPrefix "kPageStatesNotReadStringKey",
                                               {CallFailureReason(stateReads.Latest())}, names));
    FollowSessionEnded(stateReads.Latest());
  }
}

void ShowCheckOutStateOfPageItems(IDocument* document) {
  AcquireWaitCursor wait;
  if (!document) return;
  const UIDRef documentRef = ::GetUIDRef(document);
  // Another server's ids would be asked of this one: such a document keeps its state.
  if (!DocumentIsOfSessionServer(documentRef)) return;
  ServiceClient* client = GetPanelServiceClient();
  // A page whose question went unanswered is not known to be held: it is locked as one not held,
  // so that no edit is made that could not be saved, and the user is told which and why.
  CallFailures unasked;
  std::vector<PMString> unknown;
  for (const PMString& id : ListDocumentServerIds(document)) {
    const ServiceResult<bool16> held = client->CheckItemIsCheckedOut(id);
    if (!unasked.Note(held.Outcome())) unknown.push_back(ServerPageName(client, id));
    if (held.Done() && *held)
      SetLinkedPageLockState(documentRef, id, kFalse, PMReal(100.0));
    else
      SetLinkedPageLockState(documentRef, id, kTrue, PMReal(40.0));
  }
  if (unknown.empty()) return;
  CAlert::WarningAlert(KeyTextWithParameters(kFolionetStringPrefix "kHoldNotAskedStringKey",
                                             {CallFailureReason(unasked.Latest())}, unknown));
  FollowSessionEnded(unasked.Latest());
}

void ShowCheckOutStateOfPageItems() { ShowCheckOutStateOfPageItems(FrontDocument()); }

void OpenSelectedItem(ItemTree tree) {
  AcquireWaitCursor wait;
  BoundedUserAction bounded(kFolionetStringPrefix "kLoadActionStringKey");
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  const PMString id = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  const K2Vector<IDocument*> openBefore = OpenDocuments();
  bool showCheckOutState = false;
  switch (kind) {
    case ItemKind::kProject:
    case ItemKind::kBook:
    case ItemKind::kDocumentsFolder:
      OpenServerDocument();
      showCheckOutState = true;
      break;
    case ItemKind::kDocument:
      if (!HasMasterOrWarn(client, id)) return;
      OpenServerDocument();
      showCheckOutState = true;
      break;
    case ItemKind::kPagesFolder:
      // Pages are rendered only into the document they belong to, brought to the front; without it
      // open they are built as without a front document.
      if (BringDocumentOfNodeToFront(id, tree)) {
        if (RenderPagesOfItemFromServer(id, tree)) RefreshFrontReviewTree();
      } else {
        const PMString parent = GetParentNodeId(id, tree);
        if (!parent.IsEmpty() && !HasMasterOrWarn(client, parent)) return;
        OpenServerDocument();
      }
      showCheckOutState = true;
      break;
    case ItemKind::kMasterDocument:
    case ItemKind::kFile:
      OpenMasterOfSelectedDocument(tree, MasterFolderItem(tree));
      break;
    case ItemKind::kPage:
      if (BringDocumentOfNodeToFront(id, tree)) {
        if (!LoadOverEditsAsked(client, id)) return;
        if (RenderPageFromServer(id, tree)) RefreshFrontReviewTree();
      } else {
        const PMString document = FindAncestorIdOfKind(id, ItemKind::kDocument, tree);
        if (!document.IsEmpty() && !HasMasterOrWarn(client, document)) return;
        OpenServerDocument();
      }
      showCheckOutState = true;
      break;
    case ItemKind::kMasterSnippet:
      // A master snippet is always placed from the library browser's tree.
      if (FrontDocument()) RenderItemIntoDocument(id, ItemTree::kLibraryBrowser);
      else NotInFrontDocument();
      break;
    case ItemKind::kText:
      if (FrontDocument()) ApplySoftText(id);
      else NotInFrontDocument();
      break;
    case ItemKind::kSnippet:
      if (FrontDocument()) RenderItemIntoDocument(id, tree);
      else NotInFrontDocument();
      break;
    default:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
      break;
  }
  // What was loaded is locked and dimmed where the user does not hold its page, on either host, so
  // that edits and drops reach only pages the user holds: the front document and every document
  // the Load opened.
  if (showCheckOutState) {
    IDocument* front = FrontDocument();
    ShowCheckOutStateOfPageItems(front);
    for (IDocument* document : OpenDocuments())
      if (document != front && std::find(openBefore.begin(), openBefore.end(), document) == openBefore.end())
        ShowCheckOutStateOfPageItems(document);
  }
  ReloadProjectTree(id);
}
