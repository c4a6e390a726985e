#include "document_sync/AttributeSave.h"

#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/PanelServerAccess.h"
#include "service_client/ServiceClient.h"

namespace {

bool16 SendAttributes(const PMString& itemId, const PMString& attributeXml, CallFailures& calls) {
  return calls.Note(GetPanelServiceClient()->SetAttributesByXml(itemId, attributeXml).Outcome()) ? kTrue : kFalse;
}

}  // namespace

bool16 SaveTextFrameAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls) {
  return SendAttributes(itemId, ExportTextFrameAttrs(item), calls);
}

bool16 SaveRectangleAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls) {
  return SendAttributes(itemId, ExportRectangleAttrs(item), calls);
}

bool16 SaveEllipseAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls) {
  return SendAttributes(itemId, ExportEllipseAttrs(item), calls);
}

bool16 SavePathAttrs(const UIDRef& item, const PMString& itemId, CallFailures& calls) {
  return SendAttributes(itemId, ExportPathAttrs(item), calls);
}

bool16 SaveImageFrameAttrs(const UIDRef& item, const PMString& itemId, const PMString& imageItemId, CallFailures& calls) {
  return SendAttributes(itemId, ExportImageFrameXml(item, imageItemId), calls);
}
