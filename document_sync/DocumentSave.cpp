#include "document_sync/DocumentSave.h"

#include <vector>

#include "CAlert.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "TaskProgressBar.h"
#include "document_sync/HeldPages.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/PageSave.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// The names of the pages a document save passed over or could not save.
struct PagesNotSaved {
  std::vector<PMString> failed;   // the server did not store all of the page's save
  std::vector<PMString> notHeld;  // not checked out to the user now
  std::vector<PMString> gone;     // no longer on the server
  std::vector<PMString> stored;   // stored whole
  CallFailures calls;             // the failures of every call of the save, in the order made
  CallFailures unread;            // the reads of the tree's nodes that failed, now or before the save
  int32 reads = 0;                // the tree's failed reads noted in calls so far (TreeReadMark)
  int32 sent = 0;                 // the pages whose save was made, stored or not
};

// The reads of the tree that failed since those noted last, noted among the save's calls.
void NoteTreeReads(ItemTree tree, PagesNotSaved& pages) {
  pages.calls.Add(TreeReadFailuresSince(tree, pages.reads));
  pages.reads = TreeReadMark(tree);
}

// The number of the node's children for the save; a read of them that failed (now, or before the
// save and kept on the node) is no "none": its outcome goes to unread and the node's name to
// failed, as its pages were not saved.
int32 ChildrenToSave(const PMString& nodeId, ItemTree tree, PagesNotSaved& pages) {
  const ServiceResult<int32> counted = CountNodeChildren(nodeId, tree);
  NoteTreeReads(tree, pages);
  if (!pages.unread.Note(counted.Outcome())) pages.failed.push_back(GetNodeShownName(nodeId, tree));
  return *counted > 0 ? *counted : 0;
}

// Whether the user holds the server page now (AskPageHeld), as every save of a page asks: a page
// not held goes to notHeld, one the server no longer has to gone, one whose question failed to
// failed; nothing is written under any of them.
bool PageHeldForSave(ServiceClient* client, const PMString& pageId, const PMString& name, PagesNotSaved& pages) {
  switch (AskPageHeld(client, pageId, pages.calls)) {
    case PageHold::kHeld:
      return true;
    case PageHold::kNotHeld:
      pages.notHeld.push_back(name);
      return false;
    case PageHold::kGone:
      pages.gone.push_back(name);
      return false;
    case PageHold::kUnknown:
      pages.failed.push_back(name);
      return false;
  }
  return false;
}

// Saves every linked page two levels below the document's node that the user holds. Answers the
// number of pages the server stored when the user cancelled inside a page loop, -1 otherwise
// (done, or cancelled between two children).
int32 SaveLinkedPages(ServiceClient* client, const PMString& documentId, const UIDRef& document,
                      ItemTree tree, PagesNotSaved& pages) {
  pages.reads = TreeReadMark(tree);
  const int32 children = ChildrenToSave(documentId, tree, pages);
  TaskProgressBar bar(KeyTextWithNames(kFolionetStringPrefix "kSaveDocumentProgressStringKey",
                                       {GetNodeShownName(documentId, tree)}),
                      children);
  int32 saved = 0;
  for (int32 c = 0; c < children; ++c) {
    const PMString child = GetNthChildId(documentId, c, tree);
    const PMString childName = GetNodeShownName(child, tree);
    bar.DoTask(KeyTextWithNames(kFolionetStringPrefix "kSaveItemTaskStringKey", {childName}));
    const int32 grandchildren = ChildrenToSave(child, tree, pages);
    TaskProgressBar pagesBar(KeyTextWithNames(kFolionetStringPrefix "kSavePagesProgressStringKey", {childName}),
                             grandchildren);
    for (int32 g = 0; g < grandchildren; ++g) {
      const PMString pageId = GetNthChildId(child, g, tree);
      NoteTreeReads(tree, pages);
      // The name is read first: the save reloads the tree at the page.
      const PMString name = GetNodeShownName(pageId, tree);
      pagesBar.DoTask(KeyTextWithNames(kFolionetStringPrefix "kSavePageProgressStringKey", {name}));
      const UID page = FindPageItemByServerId(pageId);
      // Once a call of the pages' saves went unanswered, what the server holds is not known: no
      // further page is written, and each is named as not saved.
      if (page != kInvalidUID && pages.calls.AnyUnsettled()) {
        pages.failed.push_back(name);
      } else if (page != kInvalidUID) {
        if (PageHeldForSave(client, pageId, name, pages)) {
          // Only a page the server stored counts as saved; one it did not is named instead. The
          // page's save answers the tree's reads it made with its other calls.
          ++pages.sent;
          const bool16 stored = SavePageToServer(pageId, page, document, 1, 0, pages.calls);
          pages.reads = TreeReadMark(tree);
          if (stored) {
            ++saved;
            pages.stored.push_back(name);
          } else {
            pages.failed.push_back(name);
          }
        }
      }
      if (pagesBar.WasCancelled()) return saved;
    }
    if (bar.WasCancelled()) return -1;
  }
  return -1;
}

}  // namespace

PMString MasterNotSavedMessage(bool16 uploaded, bool16 attributesStored, const CallFailures& calls,
                               bool16 pagesAsked) {
  PMString message;
  if (!uploaded && !calls.Any()) {
    // No call failed and no file was stored: the copy to send could not be made here, or the
    // server's answer was not its success; nothing reached the server.
    message = Translated(kFolionetStringPrefix "kMasterNotSavedStringKey");
  } else {
    // A step the server answered without storing it has no failed call of its own (a done outcome).
    const ServiceOutcome& failed = calls.Latest();
    const char* key = kFolionetStringPrefix "kDocumentSetupNotSavedStringKey";
    if (!uploaded)
      key = failed.MayHaveBeenDone() ? kFolionetStringPrefix "kMasterFileMayHaveBeenSavedStringKey"
                                     : kFolionetStringPrefix "kMasterNotSavedBecauseStringKey";
    else if (!attributesStored)
      key = kFolionetStringPrefix "kMasterSavedInPartStringKey";
    message = KeyTextWithParameters(key, {calls.Any() ? CallFailureReason(failed) : WriteFailureReason(calls)});
  }
  if (pagesAsked) {
    message.Append(PMString(" "));
    message.Append(Translated(kFolionetStringPrefix "kPagesNotSavedAfterMasterStringKey"));
  }
  message.SetTranslatable(kFalse);
  return message;
}

PMString PagesNotSavedMessage(const std::vector<PMString>& pageNames) {
  return KeyTextWithNames(kFolionetStringPrefix "kPagesNotSavedStringKey", pageNames);
}

PMString CancelledSaveMessage(int32 pagesSaved) {
  PMString message = Translated(kFolionetStringPrefix "kSavingCancelledAfterStringKey");
  message.AppendNumber(pagesSaved);
  message.Append(PMString(" "));
  message.Append(Translated(kFolionetStringPrefix "kSavingCancelledPagesStringKey"));
  message.SetTranslatable(kFalse);
  return message;
}

void SaveDocumentToServer(ItemTree tree) {
  IDocument* front = GetFrontDocument();
  if (!front) return;
  const UIDRef document = ::GetUIDRef(front);
  ServiceClient* client = GetPanelServiceClient();
  const PMString documentId = OptionValue(kSelectedItemIDOptionKey);

  // A read of the master that went unanswered says nothing of it: its cause is told, and nothing
  // is saved on its strength.
  const ServiceResult<PMString> reference = client->GetDataFieldValue(documentId, PMString("Reference"));
  if (AlertIfCallFailed(reference.Outcome())) return;
  const PMString& masterId = *reference;
  if (masterId.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoMasterAssignedStringKey"));
    return;
  }
  // A master opened from another master in front would become this document's master: nothing is
  // sent (it is linked to no page of the document either).
  if (DocumentOpenedFromAnotherMaster(document, masterId)) {
    const ServiceResult<PMString> masterName = client->GetItemNameByID(masterId);
    const bool named = masterName.Done() && !masterName.value().IsEmpty();
    AlertDocumentIsNotTheMaster(named ? masterName.value() : masterId, document);
    return;
  }
  // The master is offered only when the server answers that the user may write it; a right that
  // could not be asked is told with its cause, and the master is not saved on a guess.
  const ServiceResult<bool16> right = client->CheckRequestedPrivelege(masterId, PMString("write"));
  const ServiceResult<bool16> editable = right.Done() && right.value()
                                             ? client->CheckIfItemCanBeEdited(masterId)
                                             : ServiceResult<bool16>(ServiceOutcome(), kFalse);
  // The stand-in for a question not asked (no write right) is done: the failed question is told.
  const ServiceOutcome& rightsQuestion = editable.Failed() ? editable.Outcome() : right.Outcome();
  if (rightsQuestion.Failed()) {
    if (rightsQuestion.Status() == CallStatus::kSessionEnded) {
      AlertCallFailed(rightsQuestion);
      return;
    }
    // Nothing of the document is saved on the strength of a question that went unanswered: the
    // user saves again once the server answers.
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kMasterRightsUnknownStringKey",
                                             {CallFailureReason(rightsQuestion)}));
    return;
  }
  const bool16 masterWritable = rightsQuestion.Done() && right.value() && editable.value() ? kTrue : kFalse;
  bool16 saveMaster = masterWritable;
  bool16 savePages = kTrue;
  if (!RunSaveOptionsDialog(PMString(kFolionetStringPrefix "kSaveDocumentStringKey"),
                            PMString(kFolionetStringPrefix "kMTSaveMasterStringKey"),
                            PMString(kFolionetStringPrefix "kMTSaveDocsStringKey"), &saveMaster, &savePages,
                            masterWritable ? kFalse : kTrue, kFalse))
    return;

  bool16 masterStored = kFalse;
  if (saveMaster) {
    // The master is saved only when the server stored its file, its resources and setup, and the
    // document item's setup; anything less is reported, never "saved". A session that ended
    // meanwhile is told first: the user must log in again before anything can be saved.
    CallFailures calls;
    const ServiceResult<PMString> named = client->GetItemNameByID(masterId);
    if (!calls.Note(named.Outcome())) {
      // A session that ended is told first, as at every other step of the save.
      if (AlertIfSessionEnded(calls))
        CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMasterNotSavedStringKey"));
      else
        AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotSavedBecauseStringKey", named.Outcome());
      return;
    }
    const PMString& masterName = *named;
    if (masterName.IsEmpty()) {
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMasterNotSavedStringKey"));
      return;
    }
    // Each step is sent only after the one before it was stored; the first that was not ends the
    // save, pages included, and the user reads what reached the server before it and why it stopped.
    bool16 attributesStored = kFalse;
    const bool16 uploaded = !UploadMasterDocument(masterName, masterId, kFalse, calls, &attributesStored).IsEmpty();
    const bool16 setupStored = uploaded && attributesStored && SaveDocumentSetup(document, documentId, calls);
    if (!setupStored) {
      if (AlertIfSessionEnded(calls))
        CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMasterNotSavedStringKey"));
      else
        CAlert::ErrorAlert(MasterNotSavedMessage(uploaded, attributesStored, calls, savePages));
      return;
    }
    if (!savePages) CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMasterDocumentSavedStringKey"));
    masterStored = kTrue;
  }
  if (savePages) {
    // Every call of the page saves, also those the tree and each page's save make.
    PagesNotSaved pages;
    const int32 cancelledAfter = SaveLinkedPages(client, documentId, document, tree, pages);
    // A master saved before pages of which none was sent (each passed over or its questions
    // unanswered) is all the server holds of the save: the user reads so before what was not done.
    const bool whole = pages.failed.empty() && !pages.calls.Any() && !pages.unread.Any() && masterStored == saveMaster;
    const bool pagesWhole = whole && pages.notHeld.empty() && pages.gone.empty() && cancelledAfter < 0;
    const bool masterAloneTold = masterStored && pages.sent == 0 && !pagesWhole;
    if (masterAloneTold) CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMasterSavedNoPageStringKey"));
    AlertPagesNotHeld(pages.notHeld, pages.gone);
    // A call refused by its answer is told by the page it was for.
    if (!AlertIfCallFailed(pages.calls.LatestUnsettled())) AlertIfCallsFailed(pages.unread);
    if (!pages.failed.empty()) CAlert::ErrorAlert(PagesNotSavedMessage(pages.failed));
    if (cancelledAfter >= 0) CAlert::InformationAlert(CancelledSaveMessage(cancelledAfter));
    // A save that failed part-way tells what it stored, so that the user knows what the server
    // holds of the document now. Pages passed over (not held, gone) are no failure of the save.
    std::vector<PMString> stored = pages.stored;
    if (masterStored) stored.insert(stored.begin(), Translated(kFolionetStringPrefix "kMasterDocumentShownStringKey"));
    // (A master stored alone was told so above.)
    if (!whole && !stored.empty() && !masterAloneTold) {
      PMString text = Translated(kFolionetStringPrefix "kDocumentNotSavedWholeStringKey");
      text.Append(PMString(" ", kFalse));
      text.Append(KeyTextWithNames(kFolionetStringPrefix "kStoredOnServerStringKey", stored));
      text.Append(PMString(".", kFalse));
      text.SetTranslatable(kFalse);
      CAlert::ErrorAlert(text);
    }
  }
}
