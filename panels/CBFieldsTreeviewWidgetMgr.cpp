/*
 * Gives the content browser's field tree its row widget, row text and icon list, as overrides of
 * what ProjectTVWidgetMgr leaves to each tree.
 */
#include "panels/CBFieldsTreeviewWidgetMgr.h"

#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void CBFieldsTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentFieldsRowRsrcID, kFolionetPluginID); }

PMString CBFieldsTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  // A null node gives an empty text, so callers may pass the result of a failed lookup.
  return node ? node->GetDisplayName() : PMString();
}

bool CBFieldsTreeviewWidgetMgr::IconTree(ItemTree* tree, IconColumn* column) const {
  *tree = ItemTree::kContentFields;
  *column = IconColumn::kContentFields;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeviewWidgetMgr)
