/*
 * Gives the content browser's item tree its row widget, row text and icon list, the parts in which
 * it differs from the other ProjectTVWidgetMgr trees.
 */
#include "panels/CBTreeviewWidgetMgr.h"

#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void CBTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentItemsRowRsrcID, kFolionetPluginID); }

PMString CBTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  // A null node yields an empty text instead of being dereferenced.
  return node ? node->GetDisplayName() : PMString();
}

bool CBTreeviewWidgetMgr::IconTree(ItemTree* tree, IconColumn* column) const {
  *tree = ItemTree::kContentItems;
  *column = IconColumn::kContentItems;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBTreeviewWidgetMgr)
