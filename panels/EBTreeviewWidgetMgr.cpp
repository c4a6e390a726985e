/*
 * Gives the extension browser's tree its row widget, row text and icon list through the overrides
 * of ProjectTVWidgetMgr.
 */
#include "panels/EBTreeviewWidgetMgr.h"

#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void EBTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kExtensionRowRsrcID, kFolionetPluginID); }

PMString EBTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  // A null node shows as an empty text.
  return node ? node->GetDisplayName() : PMString();
}

bool EBTreeviewWidgetMgr::IconTree(ItemTree* tree, IconColumn* column) const {
  *tree = ItemTree::kExtensionBrowser;
  *column = IconColumn::kExtension;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(EBTreeviewWidgetMgr)
