#include "panels/CBTreeviewWidgetMgr.h"

#include "base/PanelTrees.h"
#include "base/ProjectTVDataNode.h"
#include "base/FolionetID.h"
#include "base/ImplementationGlue.h"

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
