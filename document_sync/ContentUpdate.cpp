#include "document_sync/ContentUpdate.h"

#include <vector>

#include "CAlert.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/LinkedPages.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "document_sync/HeldPages.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "page_builder/PageItemHelpers.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/UnitHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

bool OptionIsTrue(const char* key) {
  return OptionValue(key).IsEqual(PMString("true"), kFalse);
}

// The number of copies the server makes of an amount typed into the dialog: an amount of at
// least one and not above 20 is truncated toward zero; anything else (a fraction below one, 0,
// the dialog's -1 on cancel) is no duplicate, 0. The bound is checked on the typed number itself:
// in single precision 0.99999999 would already read as one copy.
int32 CopiesOfAmount(PMReal amount) {
  const double value = ::ToDouble(amount);
  if (!(value >= 1.0) || value > 20.00000001) return 0;
  return static_cast<int32>(static_cast<float>(value));
}

void Duplicate(const PMString& itemId, ItemTree tree) {
  ServiceClient* client = GetPanelServiceClient();
  if (!client) return;
  bool16 includeChildren = kTrue;
  if (GetNodeChildCount(itemId, tree) > 0) {
    const int16 answer = CAlert::ModalAlert(PMString(kFolionetStringPrefix "kDuplicateSubItemsStringKey"),
                                            PMString("Yes"), PMString("No"), PMString("Cancel"), 3,
                                            CAlert::eQuestionIcon);
    if (answer != 1 && answer != 2) return;
    includeChildren = answer == 1 ? kTrue : kFalse;
  }
  const PMReal amount = RunAmountDialog(PMString(kFolionetStringPrefix "kMTDuplicateDialogTitleStringKey"), PMReal(1.0),
                                        PMString(kFolionetStringPrefix "kAmountStringKey"));
  if (amount == PMReal(-1.0)) return;  // cancelled
  const int32 copies = CopiesOfAmount(amount);
  if (copies == 0) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDuplicateAmountStringKey"));
    return;
  }
  // The item by the name its tree shows, or the server's name for it where the tree has no node; a
  // name the server did not give is its id, which only labels the messages below.
  CallFailures unnamed;
  const PMString name =
      FindTreeNode(itemId, tree) ? GetNodeShownName(itemId, tree) : ServerItemShownName(client, itemId, unnamed);
  // The server makes no copy of an item it no longer has, and says nothing of it.
  const ServiceResult<ItemOnServer> source = AskItemOnServer(client, itemId);
  switch (ItemOnServerAnswer(source)) {
    case ItemOnServer::kExists:
      break;
    case ItemOnServer::kGone:
      CAlert::WarningAlert(KeyTextWithParameters(kFolionetStringPrefix "kDuplicateSourceGoneStringKey", {name}));
      return;
    case ItemOnServer::kUnanswered:
      AlertCallFailed(source.Outcome());
      return;
  }
  const ServiceOutcome duplicated = client->DuplicateItem(itemId, includeChildren, copies);
  // Copies made but not answered show below the parent, read again, before the user is told.
  if (RereadIfMayHaveBeenDone(duplicated, [&] {
        NotifyTreeNodeChanged(GetParentNodeId(itemId, tree), ItemTree::kProjectTree);
      }))
    return;
  if (duplicated.Failed()) {
    const PMString& reason = duplicated.Answer();
    if (reason.IsEmpty() || duplicated.Status() == CallStatus::kSessionEnded)
      AlertCallFailed(duplicated);
    else
      CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kDuplicateRefusedStringKey", {name, CutServerText(reason, kShownServerTextCharacters)}));
    return;
  }
  NotifyTreeNodeChanged(GetParentNodeId(itemId, tree), ItemTree::kProjectTree);
  PMString count;
  count.AppendNumber(copies);
  CAlert::InformationAlert(copies == 1 ? KeyTextWithParameters(kFolionetStringPrefix "kDuplicatedOneStringKey", {name})
                                       : KeyTextWithParameters(kFolionetStringPrefix "kDuplicatedStringKey", {count, name}));
}

// The bounds of a frame inset 10 mm from every edge of the page, in the coordinates of the
// page's spread (where new items take their bounds); false without the page's geometry.
bool InsetPageBounds(const UIDRef& page, PMRect* bounds) {
  InterfacePtr<IGeometry> geometry(page, kGeometryIID);
  InterfacePtr<IHierarchy> hierarchy(page, kHierarchyIID);
  if (!geometry || !hierarchy) return false;
  InterfacePtr<ISpread> spread(UIDRef(page.GetDataBase(), hierarchy->GetSpreadUID()), kSpreadIID);
  if (!spread) return false;
  const PMRect onPasteboard = geometry->GetBoundsInPasteboard();
  const PMReal inset = MillimetresToPoints(10.0);
  const PMMatrix toSpread = TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix());
  const PMPoint leftTop = toSpread.Transform(PMPoint(onPasteboard.Left() + inset, onPasteboard.Top() + inset));
  const PMPoint rightBottom = toSpread.Transform(PMPoint(onPasteboard.Right() - inset, onPasteboard.Bottom() - inset));
  *bounds = PMRect(leftTop.X(), leftTop.Y(), rightBottom.X(), rightBottom.Y());
  return true;
}

// The text pattern's local file; "" when the server gave none. The fetch's failure goes into calls.
PMString FetchPattern(const PMString& itemId, CallFailures& calls) {
  ServiceClient* client = GetPanelServiceClient();
  const PMString path = client ? calls.Take(client->FetchTextItemPattern(itemId)) : PMString();
  return !path.IsEmpty() && FileUtils::DoesFileExist(IDFile(path)) ? path : PMString();
}

void ShowModal(const char* key) {
  CAlert::ModalAlert(PMString(key), PMString("OK"), PMString(), PMString(), 1, CAlert::eInformationIcon);
}

}  // namespace

void DuplicateSelectedItem(const PMString& itemId) {
  if (OptionIsTrue(kFromWorkBoxOptionKey))
    Duplicate(itemId, ItemTree::kWorkBox);
  else if (OptionIsTrue(kFromLibraryBrowserOptionKey))
    Duplicate(itemId, ItemTree::kLibraryBrowser);
  else
    Duplicate(itemId, ItemTree::kProjectTree);
}

void DuplicateProjectTreeItem(const PMString& itemId) { Duplicate(itemId, ItemTree::kProjectTree); }

int32 ApplySoftText(const PMString& itemId) {
  IDocument* front = GetFrontDocument();
  if (!front || !ClaimDocumentForSessionOrAlert(::GetUIDRef(front))) return 1;
  const UIDRef document = ::GetUIDRef(front);
  const UID page = GetFrontLayoutPageUID();
  PMRect bounds;
  if (page == kInvalidUID || !InsetPageBounds(UIDRef(document.GetDataBase(), page), &bounds)) return 1;
  // The pattern first: a server that gives none leaves the linked frames as they are. A fetch that
  // went unanswered or that the server refused with a reason of its own is told by its cause, not as
  // a server that has no pattern.
  CallFailures fetched;
  const PMString pattern = FetchPattern(itemId, fetched);
  if (pattern.IsEmpty()) {
    if (!AlertIfCallFailedWithCause(fetched.Latest())) AlertRenditionNotAvailable();
    return 1;
  }
  DeleteLinkedPageItems(document, itemId);
  const UIDRef layer = GetSpreadLayerByName(document, page, PMString("Default"));
  const UIDRef frame = CreateTextFrameInBounds(layer, bounds, 1, kFalse, 12.0);
  if (!frame.IsValid()) return 1;
  SetPageItemServerId(frame, itemId);
  FillFrameFromRenditionFile(document, frame, pattern);
  return 1;
}

bool FillFrameFromTextPattern(const UIDRef& frame, const PMString& itemId, const UIDRef& document, CallFailures& calls) {
  const PMString pattern = FetchPattern(itemId, calls);
  return !pattern.IsEmpty() && FillFrameFromRenditionFile(document, frame, pattern);
}

void UpdateFrameContent(const PMString& itemId) {
  IDocument* front = GetFrontDocument();
  if (front && !ClaimDocumentForSessionOrAlert(::GetUIDRef(front))) return;
  if (!SelectPageItemByServerId(itemId).IsValid()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kContentNeedsOneLinkedFrameStringKey"));
    return;
  }
  // The frame's text goes to the server only while the user holds the page it stands on.
  if (!ItemPagesHeldOrAlert(GetPanelServiceClient(), GetSelectedPageItems())) return;
  // The server answers the number of fields it stored: saved only when that is the field.
  CallFailures sent;
  const int32 result = SaveSelectedFrameContent(itemId, sent);
  if (sent.Any()) {
    const ServiceOutcome& failed = sent.Latest();
    // An answer lost after the server got the story: it may hold it, and a second save is safe.
    if (failed.MayHaveBeenDone()) {
      CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kContentAnswerLostStringKey",
                                               {CallFailureReason(failed)}));
      FollowSessionEnded(failed);
    } else if (failed.RefusedByAnswer()) {
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kContentRefusedStringKey"));
    } else {
      AlertCallFailed(failed);  // a fault by the server's reason, any other failure by its cause
    }
    return;
  }
  if (result < 0)
    ShowModal(kFolionetStringPrefix "kContentNotSentStringKey");
  else
    ShowModal(kFolionetStringPrefix "kContentSavedStringKey");
}

int32 SaveSelectedFrameContent(const PMString& itemId, CallFailures& calls) {
  const UIDList selection = GetSelectedPageItems();
  if (selection.Length() >= 2) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kHandleOnlyOneStringKey"));
    return -1;
  }
  if (selection.IsEmpty()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kSelectFrameToSaveTextStringKey"));
    return -1;
  }
  PMString story;
  GetFrameStoryXml(selection.GetRef(0), story);
  ServiceClient* client = GetPanelServiceClient();
  if (!client) return -1;
  const ServiceResult<int32> stored = client->SetDataFieldValue(itemId, PMString("Content"), story);
  // A write that failed stored nothing; the caller tells why from calls.
  return calls.Note(stored.Outcome()) ? *stored : -1;
}
