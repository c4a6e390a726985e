#include "panels/CBTreeviewWidgetMgr.h"

#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void CBTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentItemsRowRsrcID, kFolionetPluginID); }

PMString CBTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

bool CBTreeviewWidgetMgr::IconTree(WidgetID* panel, WidgetID* tree, IconColumn* column) const {
  *panel = kContentBrowserWidgetID;
  *tree = kContentItemsTreeWidgetID;
  *column = IconColumn::kContentItems;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBTreeviewWidgetMgr)
