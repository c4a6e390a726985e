#include "panels/CBFieldsTreeviewWidgetMgr.h"

#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void CBFieldsTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentFieldsRowRsrcID, kFolionetPluginID); }

PMString CBFieldsTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

bool CBFieldsTreeviewWidgetMgr::IconTree(WidgetID* panel, WidgetID* tree, IconColumn* column) const {
  *panel = kContentBrowserWidgetID;
  *tree = kContentFieldsTreeWidgetID;
  *column = IconColumn::kContentFields;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeviewWidgetMgr)
