#include "panels/TreeQueries.h"

#include <cstdio>
#include <string>

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "host/Journal.h"
#include "panels/IProjectTVDataModel.h"

namespace {

std::string Hex(uint32 id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", id);
  return text;
}

// One journal line per question: the query, the node, the tree, and whether the tree was found.
void RecordQuery(const char* query, const PMString& nodeId, WidgetID panel, WidgetID tree, bool found) {
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kPlugIn;
  entry.what = query;
  entry.id = tree.Get();
  entry.text = nodeId.GetUTF8String();
  entry.details = {"panel " + Hex(panel.Get()), "tree " + Hex(tree.Get()), found ? "tree found" : "no tree"};
  host::GetJournal().Add(std::move(entry));
}

}  // namespace

IProjectTVDataModel* QueryTreeDataModel(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(panelWidgetId) : nullptr;
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  IControlView* tree = widgets ? widgets->FindWidget(treeWidgetId, 9999) : nullptr;
  if (!tree) return nullptr;
  return static_cast<IProjectTVDataModel*>(tree->QueryInterface(IID_IPROJECTTVDATAMODEL));
}

PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  RecordQuery("GetNodeItemType", nodeId, panelWidgetId, treeWidgetId, model != nullptr);
  return PMString();  // the model loads no nodes yet
}

PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  RecordQuery("GetParentNodeId", nodeId, panelWidgetId, treeWidgetId, model != nullptr);
  return PMString();  // the model loads no nodes yet
}
