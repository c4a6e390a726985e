#include "plugin/MTDocumentResponder.h"

#include "HostIds.h"
#include "IDocument.h"
#include "IObserver.h"
#include "ISignalMgr.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "item_trees/DocumentServer.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "document_sync/CheckOut.h"
#include "plugin/MTDocumentObserver.h"
#include "plugin/MTDrawablePageItemObserver.h"
#include "item_trees/PageItemCollections.h"

namespace {

const PMString kServerIdKey(kServerIdTagKey);

void AutoAttachObserver(const UIDRef& object, PMIID observerIID) {
  InterfacePtr<IObserver> observer(object, observerIID);
  if (observer) observer->AutoAttach();
}

void AutoDetachObserver(const UIDRef& object, PMIID observerIID) {
  InterfacePtr<IObserver> observer(object, observerIID);
  if (observer) observer->AutoDetach();
}

// A saved document opened for editing keeps its server links; its observers are attached, so
// that duplicates lose their server ids and tag changes rebuild the review tree as in a new one.
void Observe(const UIDRef& document) {
  AutoAttachObserver(document, IID_IMTDOCUMENTOBSERVER);
  const UIDList items = CollectDocumentPageItems(document, kFalse);
  for (int32 i = 0; i < items.Length(); ++i) AutoAttachObserver(items.GetRef(i), IID_IMTDRAWABLEPAGEITEMOBSERVER);
}

// A new document or an untitled copy: no server links (nor the server they were of), observers
// attached.
void UnlinkAndObserve(const UIDRef& document) {
  AutoAttachObserver(document, IID_IMTDOCUMENTOBSERVER);
  SetPageItemTag(document, kServerIdKey, PMString());
  SetPageItemTag(document, PMString(kServerHostTagKey), PMString());
  const UIDList items = CollectDocumentPageItems(document, kFalse);
  for (int32 i = 0; i < items.Length(); ++i) {
    SetPageItemTag(items.GetRef(i), kServerIdKey, PMString());
    AutoAttachObserver(items.GetRef(i), IID_IMTDRAWABLEPAGEITEMOBSERVER);
  }
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return;
  for (int32 i = 0; i < pages->GetPageCount(); ++i)
    SetPageItemTag(UIDRef(document.GetDataBase(), pages->GetNthPageUID(i)), kServerIdKey, PMString());
}

void StopObserving(const UIDRef& document) {
  AutoDetachObserver(document, IID_IMTDOCUMENTOBSERVER);
  const UIDList items = CollectDocumentPageItems(document, kFalse);
  for (int32 i = 0; i < items.Length(); ++i) AutoDetachObserver(items.GetRef(i), IID_IMTDRAWABLEPAGEITEMOBSERVER);
}

}  // namespace

void MTDocumentResponder::Respond(ISignalMgr* signalMgr) {
  if (!signalMgr) return;
  const ServiceID service = signalMgr->GetServiceID();
  InterfacePtr<IDocumentSignalData> data(signalMgr, kDocumentSignalDataIID);
  if (!data) return;
  const UIDRef document = data->GetDocument();
  if (service == kAfterNewDocSignal || service == kAfterOpenDocSignal)
    UnlinkAndObserve(document);
  else if (service == kAfterOpenDocForEditSignal)
    Observe(document);
  else if (service == kBeforeCloseDocSignal) {
    // The pages the user holds checked out stay so on the server when the document goes: the
    // user is asked whether to check them in while its changes are still unsaved.
    OfferCheckInBeforeClose(document);
    StopObserving(document);
  }
}

DEFINE_IMPLEMENTATION_GLUE(MTDocumentResponder)
