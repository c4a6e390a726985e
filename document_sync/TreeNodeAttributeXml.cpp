#include "document_sync/TreeNodeAttributeXml.h"

#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"

namespace {

bool IsImageFrameKind(const PMString& kind) {
  return kind.IsEqual(PMString("P_ImageFrame"), kFalse) || kind.IsEqual(PMString("P_EmptyImageFrame"), kFalse);
}

}  // namespace

PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, const PMString& kind, WidgetID panelWidgetId,
                           WidgetID treeWidgetId) {
  PMString imageItemId;
  // Asking for children may fetch them from the server: only an image frame needs its first child.
  if (IsImageFrameKind(kind) && GetNodeChildCount(itemId, panelWidgetId, treeWidgetId) > 0)
    imageItemId = GetNthChildId(itemId, 0, panelWidgetId, treeWidgetId);
  return ExportAttrsForKind(item, kind, imageItemId);
}

PMString ExportItemAttrs(const UIDRef& item, const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  return ExportAttrsByKind(item, itemId, GetNodeItemType(itemId, panelWidgetId, treeWidgetId), panelWidgetId,
                           treeWidgetId);
}

PMString ExportSelectedItemAttrs(const UIDRef& item, const PMString& itemId) {
  return ExportItemAttrs(item, itemId, kMainPanelWidgetID, kProjectTreeWidgetID);
}
