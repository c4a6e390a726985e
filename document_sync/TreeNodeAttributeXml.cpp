#include "document_sync/TreeNodeAttributeXml.h"

#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"

PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, ItemKind kind, WidgetID panelWidgetId,
                           WidgetID treeWidgetId) {
  PMString imageItemId;
  switch (kind) {
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      // Asking for children may fetch them from the server: only an image frame needs its first child.
      if (GetNodeChildCount(itemId, panelWidgetId, treeWidgetId) > 0)
        imageItemId = GetNthChildId(itemId, 0, panelWidgetId, treeWidgetId);
      break;
    default:
      break;
  }
  return ExportAttrsForKind(item, kind, imageItemId);
}

PMString ExportAttrsByKind(const UIDRef& item, const PMString& itemId, const PMString& kind, WidgetID panelWidgetId,
                           WidgetID treeWidgetId) {
  return ExportAttrsByKind(item, itemId, ParseItemKind(kind), panelWidgetId, treeWidgetId);
}

PMString ExportItemAttrs(const UIDRef& item, const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  return ExportAttrsByKind(item, itemId, GetNodeItemKind(itemId, panelWidgetId, treeWidgetId), panelWidgetId,
                           treeWidgetId);
}

PMString ExportSelectedItemAttrs(const UIDRef& item, const PMString& itemId) {
  return ExportItemAttrs(item, itemId, kMainPanelWidgetID, kProjectTreeWidgetID);
}
