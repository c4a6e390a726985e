#include "panels/CBFieldsTreeviewWidgetMgr.h"

#include "panels/PanelTrees.h"
#include "panels/ProjectTVDataNode.h"
#include "plugin/FolionetID.h"
#include "plugin/ImplementationGlue.h"

void CBFieldsTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kContentFieldsRowRsrcID, kFolionetPluginID); }

PMString CBFieldsTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

bool CBFieldsTreeviewWidgetMgr::IconTree(WidgetID* panel, WidgetID* tree, IconColumn* column) const {
  *panel = kContentBrowserPanelWidgetID;
  *tree = kContentFieldsTreeWidgetID;
  *column = IconColumn::kContentFields;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeviewWidgetMgr)
