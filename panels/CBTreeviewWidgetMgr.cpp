#include "panels/CBTreeviewWidgetMgr.h"

#include "panels/PanelTrees.h"
#include "panels/ProjectTVDataNode.h"
#include "plugin/FolionetID.h"
#include "plugin/ImplementationGlue.h"

void CBTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentItemsRowRsrcID, kFolionetPluginID); }

PMString CBTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

bool CBTreeviewWidgetMgr::IconTree(WidgetID* panel, WidgetID* tree, IconColumn* column) const {
  *panel = kContentBrowserPanelWidgetID;
  *tree = kContentItemsTreeWidgetID;
  *column = IconColumn::kContentItems;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBTreeviewWidgetMgr)
