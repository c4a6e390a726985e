#include "item_trees/TreeQueries.h"

#include <set>
#include <utility>
#include <vector>

#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ISubject.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewHierarchyAdapter.h"
#include "IWidgetParent.h"
#include "WidgetBaseIds.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ProjectTVDataNode.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

constexpr int32 kMaxTreeDepth = 1000;  // a bound on a walk up the model's parents

// The tree view of the panel, no reference added; null when the panel or the widget is missing.
IControlView* FindTreeView(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(panelWidgetId) : nullptr;
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  return widgets ? widgets->FindWidget(treeWidgetId, 9999) : nullptr;
}

PMString Translated(const char* key) {
  PMString text(key);
  text.Translate();
  return text;
}

}  // namespace

PanelTreeView::PanelTreeView(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  IControlView* view = FindTreeView(panelWidgetId, treeWidgetId);
  model.reset(view ? static_cast<IProjectTVDataModel*>(view->QueryInterface(IID_IPROJECTTVDATAMODEL)) : nullptr);
  manager.reset(view ? static_cast<ITreeViewMgr*>(view->QueryInterface(kTreeViewMgrIID)) : nullptr);
  controller.reset(view ? static_cast<ITreeViewController*>(view->QueryInterface(kTreeViewControllerIID)) : nullptr);
}

void NotifyTreeNodeChanged(const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  IControlView* tree = FindTreeView(panelWidgetId, treeWidgetId);
  InterfacePtr<ISubject> subject(tree, kSubjectIID);
  if (!subject) return;
  PMString changed(itemId);
  subject->ModelChange(kMTTreeNodeChangedMessage, IID_IPROJECTTVDATAMODEL, &changed);
}

IProjectTVDataModel* QueryTreeDataModel(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  IControlView* tree = FindTreeView(panelWidgetId, treeWidgetId);
  if (!tree) return nullptr;
  return static_cast<IProjectTVDataModel*>(tree->QueryInterface(IID_IPROJECTTVDATAMODEL));
}

const ProjectTVDataNode* FindTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  // The model lives on the tree view's boss, which the panel keeps: the node outlives the query.
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetNode(itemId) : nullptr;
}

PMString GetNodeDisplayName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  return node ? node->GetDisplayName() : PMString();
}

PMString GetNodeName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  return node ? node->GetName() : PMString();
}

PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(nodeId, panelWidgetId, treeWidgetId);
  return node ? node->GetItemType() : PMString();
}

ItemKind GetNodeItemKind(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(nodeId, panelWidgetId, treeWidgetId);
  return node ? node->GetItemKind() : ItemKind::kUnknown;
}

PMString GetNodeIconName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  return node ? node->GetIconName() : PMString();
}

PMString GetNodeToolTip(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  return node ? node->GetToolTip() : PMString();
}

PMString GetNodeShownName(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PMString name = GetNodeDisplayName(itemId, panelWidgetId, treeWidgetId);
  if (name.IsEmpty()) name = GetNodeName(itemId, panelWidgetId, treeWidgetId);
  if (name.IsEmpty()) name = itemId;
  return name;
}

bool16 NodeHasRights(PMString itemId, int32 mask, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  return node && (node->GetRights() & mask) == mask ? kTrue : kFalse;
}

int32 GetNodeChildCount(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetChildCount(itemId) : 0;
}

PMString GetNthChildId(PMString parentId, int32 n, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  if (!model || n < 0 || n >= model->GetChildCount(parentId)) return PMString();
  return model->GetNthChildId(parentId, n);
}

PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetParentId(nodeId) : PMString();
}

PMString GetTreeRootId(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetRootId() : PMString();
}

PMString GetProjectTreeRootId() { return GetTreeRootId(kMainPanelWidgetID, kProjectTreeWidgetID); }

K2Vector<PMString> GetNodeIdsOfType(PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->GetNodeIdsOfType(itemType) : K2Vector<PMString>();
}

K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  // The model compares types without case, as kinds are read.
  if (kind == ItemKind::kUnknown) return K2Vector<PMString>();
  return GetNodeIdsOfType(WireText(kind), panelWidgetId, treeWidgetId);
}

bool16 NodeHasDescendantOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  return model ? model->HasDescendantOfType(itemId, itemType) : kFalse;
}

namespace {

// Depth first over the loaded children only, without a call and without recursion: a tree of any
// depth is searched in the memory of its loaded nodes. True when a loaded descendant matches.
template <class Matches>
bool16 HasLoadedDescendantWhere(const PMString& itemId, Matches matches, WidgetID panelWidgetId,
                                WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  const ProjectTVDataNode* start = model ? model->GetNode(itemId) : nullptr;
  if (!start) return kFalse;
  std::set<PMString> visited{itemId};
  std::vector<std::pair<const ProjectTVDataNode*, PMString>> pending{{start, itemId}};
  while (!pending.empty()) {
    const ProjectTVDataNode* node = pending.back().first;
    const PMString key = pending.back().second;
    pending.pop_back();
    for (int32 i = node->GetChildCount() - 1; i >= 0; --i) {
      const PMString childId = node->GetChild(i).GetItemID();
      const ProjectTVDataNode* child = model->GetNode(childId);
      // Only a node loaded under this one is its descendant.
      if (!child || child->GetParentID() != key || !visited.insert(childId).second) continue;
      if (matches(*child)) return kTrue;
      pending.emplace_back(child, childId);
    }
  }
  return kFalse;
}

// The node itself or its nearest loaded ancestor that matches; "" when the walk leaves the loaded
// nodes or comes round to a node it passed.
template <class Matches>
PMString FindAncestorIdWhere(const PMString& itemId, Matches matches, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(panelWidgetId, treeWidgetId));
  if (!model) return PMString();
  std::set<PMString> visited;
  const ProjectTVDataNode* node = model->GetNode(itemId);
  while (node && !matches(*node)) {
    if (!visited.insert(node->GetItemID()).second) return PMString();
    node = model->GetNode(model->GetParentId(node->GetItemID()));
  }
  return node ? node->GetItemID() : PMString();
}

}  // namespace

bool16 NodeHasLoadedDescendantOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId,
                                     WidgetID treeWidgetId) {
  return HasLoadedDescendantWhere(
      itemId, [&itemType](const ProjectTVDataNode& node) { return node.GetItemType().Compare(kFalse, itemType) == 0; },
      panelWidgetId, treeWidgetId);
}

bool16 NodeHasLoadedDescendantOfKind(PMString itemId, ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  if (kind == ItemKind::kUnknown) return kFalse;
  return HasLoadedDescendantWhere(
      itemId, [kind](const ProjectTVDataNode& node) { return node.GetItemKind() == kind; }, panelWidgetId,
      treeWidgetId);
}

PMString FindAncestorIdOfType(PMString itemId, PMString itemType, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  return FindAncestorIdWhere(
      itemId, [&itemType](const ProjectTVDataNode& node) { return node.GetItemType() == itemType; }, panelWidgetId,
      treeWidgetId);
}

PMString FindAncestorIdOfKind(PMString itemId, ItemKind kind, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  if (kind == ItemKind::kUnknown) return PMString();
  return FindAncestorIdWhere(
      itemId, [kind](const ProjectTVDataNode& node) { return node.GetItemKind() == kind; }, panelWidgetId,
      treeWidgetId);
}

bool16 IsTreeEmpty(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.model || !tree.controller) return kFalse;
  return tree.model->IsEmpty();
}

PMString GetSelectedNodeId(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.controller) return PMString();
  NodeIDList selected;
  tree.controller->GetSelectedItems(selected);
  PMString itemId;
  if (selected.empty() || !ItemIdOfNode(selected.front(), &itemId)) return PMString();
  return itemId;
}

void ClearTreeView(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.model || !tree.manager) return;
  tree.model->Clear();
  tree.manager->ChangeRoot(kTrue);
}

void RemoveTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.model || !tree.manager || !tree.controller) return;
  // A selection on the node or below it goes with the node, and nothing is selected in its place:
  // the next command of the panel must not act on a node the user did not choose (its parent).
  NodeIDList selected;
  tree.controller->GetSelectedItems(selected);
  bool selectionGoes = false;
  for (const NodeID& node : selected) {
    PMString selectedId;
    if (!ItemIdOfNode(node, &selectedId)) continue;
    PMString at = selectedId;
    for (int32 level = 0; level < kMaxTreeDepth && !at.IsEmpty() && !selectionGoes; ++level) {
      selectionGoes = at == itemId;
      at = tree.model->GetParentId(at);
    }
    if (selectionGoes) break;
  }
  if (selectionGoes) tree.controller->DeselectAll(kTrue, kTrue);
  tree.manager->BeforeNodeDeleted(MakeProjectTVNodeID(itemId));
  K2Vector<PMString> ids;
  ids.push_back(itemId);
  tree.model->RemoveNodes(ids);
}

void AlertItemGoneFromServer(const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
  RemoveTreeNode(itemId, panelWidgetId, treeWidgetId);
}

bool TellWhyRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal, WidgetID panelWidgetId,
                    WidgetID treeWidgetId) {
  const ItemOnServer item = TellWhyItemRefused(client, itemId, refusal);
  if (item == ItemOnServer::kGone) RemoveTreeNode(itemId, panelWidgetId, treeWidgetId);
  return item != ItemOnServer::kExists;
}

bool ReloadTreeNodeChildren(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.model || !tree.manager || !tree.model->ReloadChildren(itemId)) return false;
  tree.manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
  return true;
}

void RefreshTreeNode(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  PanelTreeView tree(panelWidgetId, treeWidgetId);
  if (!tree.model || !tree.manager) return;
  tree.model->RefreshNode(itemId);
  tree.manager->NodeChanged(MakeProjectTVNodeID(itemId), kFalse, kFalse);
}

PMString BuildDeleteConfirmation(PMString itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  ServiceClient* client = GetPanelServiceClient();
  PMString name = client->GetItemDisplayNameByID(itemId).value();
  if (name.IsEmpty()) name = GetNodeName(itemId, panelWidgetId, treeWidgetId);
  name.SetTranslatable(kFalse);

  PMString text = Translated(kFolionetStringPrefix "kDeleteSelectedItemStringKey");
  StringUtils::ReplaceStringParameters(&text, name);

  const PMString flow = client->GetDataFieldsValues(itemId, PMString("FlowName|FlowOrder"), PMString("|")).value();
  if (!flow.IsEmpty()) {
    const K2Vector<PMString> values = SplitString(flow, PMString("|"));
    if (!values.empty() && !IsNullOrEmpty(values.front())) {
      text.Append(PMString("\n", kFalse));
      text.Append(Translated(kFolionetStringPrefix "kDeleteContentFlowStringKey"));
      return text;
    }
  }
  const int32 links = client->GetNumberOfLinksForItem(itemId).value();
  if (GetNodeChildCount(itemId, panelWidgetId, treeWidgetId) > 0) {
    text.Append(PMString("\n", kFalse));
    text.Append(Translated(kFolionetStringPrefix "kDeleteSelectedItemWithChildsStringKey"));
  }
  if (links > 0) {
    text.Append(PMString("\n", kFalse));
    text.Append(Translated(kFolionetStringPrefix "kDeleteSelectedItemWithLinksStringKey"));
  }
  return text;
}

bool ReadRowItemId(const IPMUnknown* row, PMString* itemId) {
  InterfacePtr<ITreeNodeIDData> nodeData(row, kTreeNodeIDDataIID);
  if (!nodeData) return false;
  const NodeID node = nodeData->Get();
  if (node.GetNodeType() != kProjectTVNodeType) return false;
  *itemId = TreeNodePtr<ProjectTVNodeID>(node)->GetItemID();
  return true;
}

IPMUnknown* QueryRowTreeView(const IPMUnknown* row) {
  InterfacePtr<IWidgetParent> parent(row, kWidgetParentIID);
  return parent ? parent->QueryParentFor(kTreeViewHierarchyAdapterIID) : nullptr;
}

IProjectTVDataModel* QueryRowTreeModel(const IPMUnknown* row) {
  InterfacePtr<IPMUnknown> treeView(QueryRowTreeView(row));
  return treeView ? static_cast<IProjectTVDataModel*>(treeView->QueryInterface(IProjectTVDataModel::kDefaultIID))
                  : nullptr;
}
