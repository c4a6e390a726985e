/*
 * Exports a page item's attributes as XML and sends them to the server under the given item id.
 * The save functions differ only in the writer they choose; all of them end in SendAttributes.
 */
#include "document_sync/AttributeSave.h"

#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/PanelServerAccess.h"
#include "service_client/ServiceClient.h"

namespace {

bool16 SendAttributes(const PMString& itemId, const PMString& attributeXml) {
  // The call's outcome is reduced to a yes or no, so callers cannot tell why a save failed.
  return GetPanelServiceClient()->SetAttributesByXml(itemId, attributeXml).Done() ? kTrue : kFalse;
}

}  // namespace

bool16 SaveTextFrameAttrs(const UIDRef& item, const PMString& itemId) {
  return SendAttributes(itemId, ExportTextFrameAttrs(item));
}

bool16 SaveRectangleAttrs(const UIDRef& item, const PMString& itemId) {
  return SendAttributes(itemId, ExportRectangleAttrs(item));
}

bool16 SaveEllipseAttrs(const UIDRef& item, const PMString& itemId) {
  return SendAttributes(itemId, ExportEllipseAttrs(item));
}

bool16 SavePathAttrs(const UIDRef& item, const PMString& itemId) {
  return SendAttributes(itemId, ExportPathAttrs(item));
}

bool16 SaveImageFrameAttrs(const UIDRef& item, const PMString& itemId, const PMString& imageItemId) {
  return SendAttributes(itemId, ExportImageFrameXml(item, imageItemId));
}
