#include "document_sync/CheckOut.h"

#include "CAlert.h"
#include "InterfacePtr.h"
#include "document_sync/LinkedPages.h"
#include "base/OptionKeys.h"
#include "base/PanelServerAccess.h"
#include "base/PanelTrees.h"
#include "base/FolionetID.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "base/PageItemCollections.h"
#include "base/WidgetHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

constexpr WidgetID kOwnerLabelWidgetID{0x149789};

PMString SelectedItemId() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(kSelectedItemIDOptionKey)) : PMString();
}

void ShowOwner(ServiceClient* client, const PMString& itemId, bool16 nobodyWhenEmpty) {
  SetPanelWidgetText(OwnedByLabel(client->FetchOwnerOfItem(itemId), nobodyWhenEmpty), kOwnerLabelWidgetID,
                     kMainPanelWidgetID);
}

bool16 HasFrontDocumentOrWarn() {
  if (GetFrontDocument()) return kTrue;
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
  return kFalse;
}

}  // namespace

bool16 CheckOutSelectedPageItem() {
  if (!HasFrontDocumentOrWarn()) return kFalse;
  ServiceClient* client = GetPanelServiceClient();
  const PMString itemId = SelectedItemId();
  if (itemId.IsEmpty()) return kFalse;  // nothing selected: nothing to check out
  if (!client->CheckOutPageItem(itemId)) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCouldNotBeCheckedOut"));
    return kFalse;
  }
  ShowOwner(client, itemId, kFalse);
  SetLinkedPageLockState(itemId, 0, 100.0);
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemSuccesfullyCheckedOut"));
  return kTrue;
}

bool16 CheckInSelectedPageItem() {
  if (!HasFrontDocumentOrWarn()) return kFalse;
  ServiceClient* client = GetPanelServiceClient();
  const PMString itemId = SelectedItemId();
  if (itemId.IsEmpty()) return kFalse;  // nothing selected: nothing to check in
  const bool16 accepted = client->CheckInPageItem(itemId);
  if (accepted) {
    ShowOwner(client, itemId, kTrue);
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemSuccesfullyCheckedIn"));
  } else {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCouldNotBeCheckedIn"));
  }
  // A refused check-in locks and dims the page all the same: the user does not hold the item.
  SetLinkedPageLockState(itemId, 1, 40.0);
  return accepted;
}
