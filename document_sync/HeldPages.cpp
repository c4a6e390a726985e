/*
 * Finds out whether the user may write to server pages and tells the user when not. Page items are
 * mapped to the document pages they stand on, those to server ids, and each id is put through the
 * same series of questions. The answer keeps a refusal, a page that is gone and a question without
 * an answer apart, since each is told differently. Failed calls gather in a CallFailures that
 * travels with the questions and supplies the reason shown. The functions that guard a save answer
 * true only when every page asked about is held.
 */
#include "document_sync/HeldPages.h"

#include <set>

#include "CAlert.h"
#include "IHierarchy.h"
#include "InterfacePtr.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/PageItemAttributes.h"
#include "item_trees/ItemDataRecord.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"

// Falls back from the "Name" tag to the script label and then to the kind of item, so a message
// can name an unnamed frame too. The result is marked untranslatable because it may be the user's
// own text, which must not be looked up as a string key.
PMString PageItemShownName(const UIDRef& item) {
  PMString name = GetPageItemTag(item, PMString("Name"));
  if (name.IsEmpty()) name = GetScriptLabel(item);
  if (name.IsEmpty()) name = IsGroupItem(item) ? PMString("Group") : GetFrameKindName(item);
  name.SetTranslatable(kFalse);
  return name;
}

namespace {

// The answer after a question the server did not grant: a failed call says nothing of the page;
// a refusal is asked about, as the server refuses a page it no longer has as well.
PageHold Refused(ServiceClient* client, const PMString& pageId, const ServiceOutcome& question, CallFailures& calls) {
  if (!calls.Note(question)) return PageHold::kUnknown;
  const ServiceResult<bool16> exists = client->CheckIfItemExist(pageId);
  if (!calls.Note(exists.Outcome())) return PageHold::kUnknown;
  return *exists ? PageHold::kNotHeld : PageHold::kGone;
}

// The answer of one question of AskPageHeld: granted, or what Refused makes of it.
bool Granted(const ServiceResult<bool16>& question) { return question.Done() && *question; }

}  // namespace

// Asks three questions in turn, and the first one not granted ends the series. A page that is
// checked out but lacks the write right gives kNotHeld when it exists and kGone when it does not.
// An empty id is kNotHeld without any call.
PageHold AskPageHeld(ServiceClient* client, const PMString& pageId, CallFailures& calls) {
  if (pageId.IsEmpty()) return PageHold::kNotHeld;
  const ServiceResult<bool16> checkedOut = client->CheckItemIsCheckedOut(pageId);
  if (!Granted(checkedOut)) return Refused(client, pageId, checkedOut.Outcome(), calls);
  const ServiceResult<bool16> mayWrite = client->CheckRequestedPrivelege(pageId, PMString("write"));
  if (!Granted(mayWrite)) return Refused(client, pageId, mayWrite.Outcome(), calls);
  const ServiceResult<bool16> editable = client->CheckIfItemCanBeEdited(pageId);
  if (!Granted(editable)) return Refused(client, pageId, editable.Outcome(), calls);
  return PageHold::kHeld;
}

// True with an empty pageId means that no page lies above the item; false means that this could
// not be found out. Pass calls without earlier failures, as one noted before would also give
// false.
bool16 FindServerPageAbove(ServiceClient* client, const PMString& itemId, PMString* pageId, CallFailures& calls) {
  constexpr size_t kMaxDepth = 64;  // a bound on the walk up a server that lists a cycle
  const PMString separator("|", kFalse);
  *pageId = PMString();
  // The ancestors, nearest first, each once.
  ServerIdList ancestors;
  PMString chain;
  for (PMString current = calls.Take(client->GetParentID(itemId)); !current.IsEmpty() && ancestors.size() < kMaxDepth;
       current = calls.Take(client->GetParentID(current))) {
    // A parent equal to the item itself or already in the list closes a cycle: with A below B and
    // B below A, the walk from A keeps only B.
    if (current == itemId || FindStringIndex(ancestors, current) >= 0) break;
    if (!ancestors.empty()) chain.Append(separator);
    chain.Append(current);
    ancestors.push_back(current);
  }
  // The end of the walk does not say why it ended; the noted failures tell a lost answer from the
  // top of the tree. Going on with a shortened chain could miss the page.
  if (calls.Any()) return kFalse;
  if (ancestors.empty()) return kTrue;
  // Their kinds, in one read.
  std::set<PMString> pages;
  const PMString strings = calls.Take(client->CollectDataStringCaller(chain, kFalse, kFalse, kProjectTreeKind));
  if (calls.Any()) return kFalse;
  for (const PMString& dataString : SplitString(strings, PMString("#", kFalse))) {
    const ItemDataRecord record(dataString);
    if (record.GetItemKind() == ItemKind::kPage) pages.insert(record.GetItemID());
  }
  // The walk's own order decides, not the order of the records read: with ancestors 31, 20 and 4,
  // of which 20 and 4 are pages, the answer is 20.
  for (const PMString& id : ancestors)
    if (pages.count(id)) {
      *pageId = id;
      break;
    }
  return kTrue;
}

// The failures of the name lookup stay local, so a missing label is not mixed into the reasons the
// caller reports.
PMString ServerPageName(ServiceClient* client, const PMString& pageId) {
  if (FindTreeNode(pageId, ItemTree::kProjectTree))
    return GetNodeShownName(pageId, ItemTree::kProjectTree);
  // The name only labels a message about the page; a name the server did not give is its id.
  CallFailures unnamed;
  return ServerItemShownName(client, pageId, unnamed);
}

// Empty both for an item that has no owner page and for one whose page carries no server id.
PMString ServerPageOfItem(const UIDRef& item) {
  const UID page = GetOwnerPage(item);
  if (page == kInvalidUID) return PMString();
  return GetPageItemServerId(UIDRef(item.GetDataBase(), page));
}

// Each page is listed once, in the order of its first item: frames on pages P, Q and P give P, Q,
// which spares repeated questions. Items without a server page add nothing, so the list may be
// empty.
ServerIdList ServerPagesOfItems(const UIDList& items) {
  ServerIdList pages;
  ServerIdLookup seen;
  for (int32 i = 0; i < items.Length(); ++i) {
    const PMString page = ServerPageOfItem(items.GetRef(i));
    if (!page.IsEmpty() && seen.Add(page)) pages.push_back(page);
  }
  return pages;
}

void AlertPagesNotHeld(const std::vector<PMString>& notHeld, const std::vector<PMString>& gone) {
  if (!notHeld.empty()) CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPagesNotHeldStringKey", notHeld));
  if (!gone.empty()) CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPagesGoneStringKey", gone));
}

// Every page is asked before anything is shown, so one message can name all the pages refused. An
// empty list answers true without a call or an alert.
bool16 PagesHeldOrAlert(ServiceClient* client, const ServerIdList& pageIds) {
  CallFailures calls;
  std::vector<PMString> notHeld, gone;
  bool16 unknown = kFalse;
  for (const PMString& id : pageIds) {
    const PageHold hold = AskPageHeld(client, id, calls);
    if (hold == PageHold::kNotHeld) notHeld.push_back(ServerPageName(client, id));
    else if (hold == PageHold::kGone) gone.push_back(ServerPageName(client, id));
    else if (hold == PageHold::kUnknown) unknown = kTrue;
  }
  // Unanswered questions are told apart from refusals: with one page held and one unanswered, only
  // the call failure is shown, and the answer is still false.
  if (unknown) AlertIfCallsFailed(calls);
  AlertPagesNotHeld(notHeld, gone);
  return notHeld.empty() && gone.empty() && !unknown ? kTrue : kFalse;
}

bool16 ItemPagesHeldOrAlert(ServiceClient* client, const UIDList& items) {
  return PagesHeldOrAlert(client, ServerPagesOfItems(items));
}

// The place of the items is checked in the document first; the server is asked about the page only
// when all of them stand on it.
bool16 ItemsMayGoUnderPageOrAlert(ServiceClient* client, const UIDList& items, const PMString& pageId) {
  const UIDRef document = DocumentOf(items.GetDataBase());
  const UID page = FindLinkedPage(document, pageId);
  std::vector<PMString> elsewhere;
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), kHierarchyIID);
    // The test for an invalid page comes first because an item that is on no page could otherwise
    // compare equal to it. When the page is not linked in the document, every item is therefore
    // named.
    if (page == kInvalidUID || !hierarchy || hierarchy->GetPageUID() != page)
      elsewhere.push_back(PageItemShownName(items.GetRef(i)));
  }
  if (!elsewhere.empty()) {
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsNotOnPageStringKey", elsewhere));
    return kFalse;
  }
  return PagesHeldOrAlert(client, {pageId});
}

void AlertWhyPageItemLocked(ServiceClient* client, const UIDRef& item) {
  const PMString pageId = ServerPageOfItem(item);
  CallFailures calls;
  // Without a server page there is nothing to ask, so the lock is put down to the document, just
  // as when the page is held.
  const PageHold hold = pageId.IsEmpty() ? PageHold::kHeld : AskPageHeld(client, pageId, calls);
  if (hold == PageHold::kUnknown) {
    AlertIfCallsFailed(calls);
    return;
  }
  if (hold == PageHold::kHeld) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFrameLockedInDocumentStringKey"));
    return;
  }
  if (hold == PageHold::kGone) {
    AlertPagesNotHeld({}, {ServerPageName(client, pageId)});
    return;
  }
  // Not held: a page the user could check out says so; one nobody may edit now is locked.
  const ServiceResult<bool16> editable = client->CheckIfItemCanBeEdited(pageId);
  // kNotHeld may come from any of three refusals, so the question about editing is put once more
  // by itself. Without its answer neither of the two texts below can be chosen, and the failure is
  // told instead.
  if (editable.Failed()) {
    AlertCallFailed(editable.Outcome());
    return;
  }
  CAlert::WarningAlert(KeyTextWithNames(*editable ? kFolionetStringPrefix "kFramePageNotHeldStringKey"
                                                 : kFolionetStringPrefix "kFramePageLockedStringKey",
                                        {ServerPageName(client, pageId)}));
}
