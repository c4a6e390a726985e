#include "document_sync/CheckOut.h"

#include "CAlert.h"
#include "IDocument.h"
#include "ISession.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "document_sync/HeldPages.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/Render.h"
#include "item_trees/DocumentServer.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "item_trees/TreeQueries.h"
#include "server_alerts/TreeAlerts.h"
#include "dialogs/WidgetHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

PMString SelectedItemId() {
  return OptionValue(kSelectedItemIDOptionKey);
}

// The document the selected page is checked out or in for: the open document of the server
// document the page lies under in the project tree, whichever document is in front; else the front
// document. It must be of the session's server (or of none yet): else the warning, and an invalid
// reference, as without a front document.
UIDRef DocumentOfPageOrWarn(const PMString& itemId) {
  IDocument* front = GetFrontDocument();
  if (!front) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return UIDRef();
  }
  IDocument* own = FindOpenDocumentOf(ServerDocumentOfNode(itemId, ItemTree::kProjectTree));
  const UIDRef document = ::GetUIDRef(own ? own : front);
  return ClaimDocumentForSessionOrAlert(document) ? document : UIDRef();
}

// Locks or unlocks the page's items in its document; in the front document the page is also shown
// in the layout view, where the user goes on with it.
void SetPageLockState(const UIDRef& document, const PMString& itemId, int16 lockFlag, PMReal opacity) {
  IDocument* front = GetFrontDocument();
  if (front && ::GetUIDRef(front) == document)
    SetLinkedPageLockState(itemId, lockFlag, opacity);
  else
    SetLinkedPageLockState(document, itemId, lockFlag, opacity);
}

// After a refusal: a failed call (refusal, the refusing call's outcome), or an item the server
// answers is gone (another session deleted it: its node leaves the project tree), is told instead
// of the refusal. True when told.
bool16 ToldWhyRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal) {
  return TellWhyRefused(client, itemId, refusal, ItemTree::kProjectTree) ? kTrue : kFalse;
}

}  // namespace

ServiceOutcome ShowOwnerOfItem(ServiceClient* client, const PMString& itemId, bool16 nobodyWhenEmpty) {
  const ServiceResult<PMString> owner = client->FetchOwnerOfItem(itemId);
  // The project tree's model keeps the line; the main panel shows it.
  if (ItemTreeModel* model = FindItemTreeModel(ItemTree::kProjectTree))
    model->SetOwnerLine(owner.Failed() ? PMString() : OwnedByLabel(*owner, nobodyWhenEmpty));
  AlertIfCallFailed(owner.Outcome());
  return owner.Outcome();
}

bool16 CheckOutSelectedPageItem() {
  const PMString itemId = SelectedItemId();
  const UIDRef document = DocumentOfPageOrWarn(itemId);
  if (!document.IsValid()) return kFalse;
  ServiceClient* client = GetPanelServiceClient();
  if (itemId.IsEmpty()) return kFalse;  // nothing selected: nothing to check out
  if (const ServiceResult<bool16> checkedOut = client->CheckOutPageItem(itemId);
      checkedOut.Failed() || !*checkedOut) {
    if (checkedOut.Outcome().MayHaveBeenDone()) {
      // The answer was lost after the server got the check-out: whether the user holds the page is
      // asked again. A page held was checked out and goes on as one answered; any other is told so.
      CallFailures asked;
      if (AskPageHeld(client, itemId, asked) != PageHold::kHeld) {
        AlertMayHaveBeenDone(checkedOut.Outcome());
        return kFalse;
      }
    } else {
      if (!ToldWhyRefused(client, itemId, checkedOut.Outcome()))
        CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCouldNotBeCheckedOut"));
      return kFalse;
    }
  }
  // The user edits the page from the server's latest: a page the server changed since this
  // document got it is brought up to date before it is unlocked. A page that cannot be is not
  // held: the check-out is given back.
  // A read of the server's page or a give-back that went unanswered is told by its cause after the
  // page's own message.
  CallFailures failed;
  const PageUpdate update = BringLinkedPageUpToDate(document, itemId, failed);
  if (update == PageUpdate::kNotRead || update == PageUpdate::kNotBuilt) {
    const std::vector<PMString> page{GetNodeShownName(itemId, ItemTree::kProjectTree)};
    // A give-back the server refuses is told by the message below; another failure by its cause.
    const ServiceResult<bool16> givenBack = client->CheckInPageItem(itemId);
    if (!givenBack.RefusedByAnswer()) failed.Note(givenBack.Outcome());
    const bool16 released = *givenBack;
    CAlert::ErrorAlert(KeyTextWithNames(released ? kFolionetStringPrefix "kPageNotBroughtUpToDateStringKey"
                                                 : kFolionetStringPrefix "kPageNotBroughtUpToDateHeldStringKey",
                                        page));
    AlertIfCallsFailed(failed);
    return kFalse;
  }
  SetPageLockState(document, itemId, 0, 100.0);
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemSuccesfullyCheckedOut"));
  static_cast<void>(ShowOwnerOfItem(client, itemId, kFalse));
  if (update == PageUpdate::kRefreshed)
    CAlert::InformationAlert(KeyTextWithNames(kFolionetStringPrefix "kPageBroughtUpToDateStringKey",
                                              {GetNodeShownName(itemId, ItemTree::kProjectTree)}));
  if (update == PageUpdate::kRefreshedNotKnown)
    CAlert::InformationAlert(KeyTextWithNames(kFolionetStringPrefix "kPageNotKnownBroughtUpToDateStringKey",
                                              {GetNodeShownName(itemId, ItemTree::kProjectTree)}));
  return kTrue;
}

bool16 CheckInSelectedPageItem() {
  const PMString itemId = SelectedItemId();
  const UIDRef document = DocumentOfPageOrWarn(itemId);
  if (!document.IsValid()) return kFalse;
  ServiceClient* client = GetPanelServiceClient();
  if (itemId.IsEmpty()) return kFalse;  // nothing selected: nothing to check in
  if (const ServiceResult<bool16> checkedIn = client->CheckInPageItem(itemId);
      checkedIn.Failed() || !*checkedIn) {
    // The answer was lost after the server got the check-in: whether the user still holds the page
    // is asked again. A page no longer held was checked in and goes on as one answered; a question
    // that fails leaves it not known, and the user is told so.
    PageHold hold = PageHold::kHeld;
    if (checkedIn.Outcome().MayHaveBeenDone()) {
      CallFailures asked;
      hold = AskPageHeld(client, itemId, asked);
      if (hold == PageHold::kUnknown) {
        AlertMayHaveBeenDone(checkedIn.Outcome());
        return kFalse;
      }
    }
    if (hold != PageHold::kNotHeld) {
      // A refused check-in leaves the page as it is: its edits were not saved, and locking them
      // would keep the user from saving them once the page is checked out again.
      if (!ToldWhyRefused(client, itemId, checkedIn.Outcome()))
        CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCouldNotBeCheckedIn"));
      return kFalse;
    }
  }
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemSuccesfullyCheckedIn"));
  static_cast<void>(ShowOwnerOfItem(client, itemId, kTrue));
  SetPageLockState(document, itemId, 1, 40.0);
  return kTrue;
}

std::vector<CheckedOutPage> CheckedOutPagesOf(const UIDRef& document, CallFailures& calls) {
  std::vector<CheckedOutPage> held;
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages || OptionValue(kUsernameOptionKey).IsEmpty()) return held;
  if (!DocumentIsOfSessionServer(document)) return held;
  ServiceClient* client = GetPanelServiceClient();
  ServerIdLookup asked;
  for (int32 i = 0; i < pages->GetPageCount(); ++i) {
    const PMString id = GetPageItemServerId(UIDRef(document.GetDataBase(), pages->GetNthPageUID(i)));
    if (id.IsEmpty() || !asked.Add(id)) continue;
    if (!calls.Take(client->CheckItemIsCheckedOut(id))) continue;
    held.push_back({id, ServerItemShownName(client, id, calls)});
  }
  return held;
}

std::vector<CheckedOutPage> CheckedOutPagesTellingFailures(const UIDRef& document) {
  CallFailures asked;
  const std::vector<CheckedOutPage> held = CheckedOutPagesOf(document, asked);
  AlertIfCallsFailed(asked);
  return held;
}

std::vector<PMString> DescribeCheckedOutPagesOfOpenDocuments() {
  std::vector<PMString> described;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  PMString unsaved(kFolionetStringPrefix "kChangesNotSavedStringKey");
  unsaved.Translate();
  CallFailures asked;
  for (int32 i = 0; documents && i < documents->GetDocCount(); ++i) {
    IDocument* document = documents->GetNthDoc(i);
    for (const CheckedOutPage& page : CheckedOutPagesOf(::GetUIDRef(document), asked)) {
      PMString text = page.name;
      text.Append(PMString(" (", kFalse));
      text.Append(document->GetName());
      if (document->IsModified()) {
        text.Append(PMString(", ", kFalse));
        text.Append(unsaved);
      }
      text.Append(PMString(")", kFalse));
      text.SetTranslatable(kFalse);
      described.push_back(text);
    }
  }
  AlertIfCallsFailed(asked);
  return described;
}

void OfferCheckInBeforeClose(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc || !doc->IsModified()) return;
  // The pages the server did answer are offered after the cause of any question it did not.
  const std::vector<CheckedOutPage> held = CheckedOutPagesTellingFailures(document);
  if (held.empty()) return;
  std::vector<PMString> names;
  for (const CheckedOutPage& page : held) names.push_back(page.name);
  PMString question = KeyTextWithNames(kFolionetStringPrefix "kCloseCheckedOutStringKey", names);
  PMString offer(kFolionetStringPrefix "kCheckInOnCloseStringKey");
  offer.Translate();
  question.Append(PMString(". ", kFalse));
  question.Append(offer);
  question.SetTranslatable(kFalse);
  if (CAlert::ModalAlert(question, PMString("Check in", kFalse), PMString("Keep checked out", kFalse), PMString(), 2,
                         CAlert::eQuestionIcon) != 1)
    return;
  ServiceClient* client = GetPanelServiceClient();
  std::vector<PMString> refused;
  std::vector<PMString> unanswered;
  CallFailures failed;
  for (const CheckedOutPage& page : held) {
    const ServiceResult<bool16> checkedIn = client->CheckInPageItem(page.id);
    if (checkedIn.RefusedByAnswer())
      refused.push_back(page.name);
    else if (!failed.Note(checkedIn.Outcome()))
      unanswered.push_back(page.name);
  }
  if (!refused.empty())
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPagesNotCheckedInStringKey", refused));
  if (!unanswered.empty()) {
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kPagesNotCheckedInBecauseStringKey",
                                             {CallFailureReason(failed.Latest())}, unanswered));
    FollowSessionEnded(failed.Latest());
  }
}
