#include "panels/EBTreeviewWidgetMgr.h"

#include "base/PanelTrees.h"
#include "base/ProjectTVDataNode.h"
#include "base/FolionetID.h"
#include "base/ImplementationGlue.h"

void EBTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kExtensionRowRsrcID, kFolionetPluginID); }

PMString EBTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

bool EBTreeviewWidgetMgr::IconTree(WidgetID* panel, WidgetID* tree, IconColumn* column) const {
  *panel = kExtensionBrowserWidgetID;
  *tree = kExtensionTreeWidgetID;
  *column = IconColumn::kExtension;
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(EBTreeviewWidgetMgr)
