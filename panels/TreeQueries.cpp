/*
 * Answers questions about a tree node from two widget ids: the session's panel manager gives the
 * panel, the panel's widgets give the tree view, and the tree view gives its data model. Both node
 * queries repeat that lookup on each call, so no pointer is kept between calls.
 */
#include "panels/TreeQueries.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "panels/IProjectTVDataModel.h"
#include "panels/ProjectTVDataNode.h"
#include "plugin/FrameCalls.h"

IProjectTVDataModel* QueryTreeDataModel(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(panelWidgetId) : nullptr;
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  IControlView* tree = widgets ? widgets->FindWidget(treeWidgetId, 9999) : nullptr;
  if (!tree) return nullptr;
  return static_cast<IProjectTVDataModel*>(tree->QueryInterface(IID_IPROJECTTVDATAMODEL));
}

PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  // The smart pointer takes over the reference that QueryTreeDataModel returns, so the model is
  // held while node is read.
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  const ProjectTVDataNode* node = model ? model->GetNode(nodeId) : nullptr;
  return node ? node->GetItemType() : PMString();
}

PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetParentId(nodeId) : PMString();
}
