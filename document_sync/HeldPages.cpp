#include "document_sync/HeldPages.h"

#include "CAlert.h"
#include "IHierarchy.h"
#include "InterfacePtr.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/PageItemAttributes.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"

PMString PageItemShownName(const UIDRef& item) {
  PMString name = GetPageItemTag(item, PMString("Name"));
  if (name.IsEmpty()) name = GetScriptLabel(item);
  if (name.IsEmpty()) name = IsGroupItem(item) ? PMString("Group") : GetFrameKindName(item);
  name.SetTranslatable(kFalse);
  return name;
}

namespace {

// The answer after a question the server did not grant: a failed call says nothing of the page.
PageHold Refused(const ServiceClient* client) {
  return client->LastCallFailed() ? PageHold::kUnknown : PageHold::kNotHeld;
}

}  // namespace

PageHold AskPageHeld(ServiceClient* client, const PMString& pageId) {
  if (pageId.IsEmpty()) return PageHold::kNotHeld;
  if (!client->CheckItemIsCheckedOut(pageId)) return Refused(client);
  if (!client->CheckRequestedPrivelege(pageId, PMString("write"))) return Refused(client);
  if (!client->CheckIfItemCanBeEdited(pageId)) return Refused(client);
  return PageHold::kHeld;
}

PMString ServerPageName(ServiceClient* client, const PMString& pageId) {
  if (FindTreeNode(pageId, kMainPanelWidgetID, kProjectTreeWidgetID))
    return GetNodeShownName(pageId, kMainPanelWidgetID, kProjectTreeWidgetID);
  PMString name = client->GetItemDisplayNameByID(pageId);
  if (name.IsEmpty()) name = client->GetItemNameByID(pageId);
  if (name.IsEmpty()) name = pageId;
  name.SetTranslatable(kFalse);
  return name;
}

PMString ServerPageOfItem(const UIDRef& item) {
  const UID page = GetOwnerPage(item);
  if (page == kInvalidUID) return PMString();
  return GetPageItemServerId(UIDRef(item.GetDataBase(), page));
}

ServerIdList ServerPagesOfItems(const UIDList& items) {
  ServerIdList pages;
  for (int32 i = 0; i < items.Length(); ++i) {
    const PMString page = ServerPageOfItem(items.GetRef(i));
    if (!page.IsEmpty() && FindStringIndex(pages, page) < 0) pages.push_back(page);
  }
  return pages;
}

bool16 PagesHeldOrAlert(ServiceClient* client, const ServerIdList& pageIds) {
  const unsigned long long failedBefore = client->FailedCallCount();
  std::vector<PMString> notHeld;
  bool16 unknown = kFalse;
  for (const PMString& id : pageIds) {
    const PageHold hold = AskPageHeld(client, id);
    if (hold == PageHold::kNotHeld) notHeld.push_back(ServerPageName(client, id));
    else if (hold == PageHold::kUnknown) unknown = kTrue;
  }
  if (unknown) AlertIfCallsFailedSince(client, failedBefore);
  if (!notHeld.empty()) CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPagesNotHeldStringKey", notHeld));
  return notHeld.empty() && !unknown ? kTrue : kFalse;
}

bool16 ItemPagesHeldOrAlert(ServiceClient* client, const UIDList& items) {
  return PagesHeldOrAlert(client, ServerPagesOfItems(items));
}

bool16 ItemsMayGoUnderPageOrAlert(ServiceClient* client, const UIDList& items, const PMString& pageId) {
  const UIDRef document = DocumentOf(items.GetDataBase());
  const UID page = FindLinkedPage(document, pageId);
  std::vector<PMString> elsewhere;
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), kHierarchyIID);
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
  const unsigned long long failedBefore = client->FailedCallCount();
  const PageHold hold = pageId.IsEmpty() ? PageHold::kHeld : AskPageHeld(client, pageId);
  if (hold == PageHold::kUnknown) {
    AlertIfCallsFailedSince(client, failedBefore);
    return;
  }
  if (hold == PageHold::kHeld) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFrameLockedInDocumentStringKey"));
    return;
  }
  // Not held: a page the user could check out says so; one nobody may edit now is locked.
  const bool16 editable = client->CheckIfItemCanBeEdited(pageId);
  if (client->LastCallFailed()) {
    AlertCallFailed(client);
    return;
  }
  CAlert::WarningAlert(KeyTextWithNames(editable ? kFolionetStringPrefix "kFramePageNotHeldStringKey"
                                                 : kFolionetStringPrefix "kFramePageLockedStringKey",
                                        {ServerPageName(client, pageId)}));
}
