/*
 * Row text comes from the node handed in, while the icon is found by looking the item id up again
 * in the review tree.
 */
#include "panels/RVTreeviewWidgetMgr.h"

#include "IControlView.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

void RVTreeviewWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kReviewTreeRowRsrcID, kFolionetPluginID); }

PMString RVTreeviewWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  return node ? node->GetDisplayName() : PMString();
}

void RVTreeviewWidgetMgr::ApplyNodeIcon(IControlView* iconWidget, const PMString& itemId) const {
  // The cast gives null for an unknown id too, so one test covers both cases.
  const auto* node = dynamic_cast<const RVDataNode*>(FindReviewTreeNode(itemId));
  if (iconWidget && node) iconWidget->SetRsrcID(node->GetIconId());
}

DEFINE_IMPLEMENTATION_GLUE(RVTreeviewWidgetMgr)
