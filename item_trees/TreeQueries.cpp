#include "item_trees/TreeQueries.h"

#include <set>
#include <utility>
#include <vector>

#include "item_trees/ItemTreeModel.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ProjectTVDataNode.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

CallFailures NotifyTreeNodeChanged(const PMString& itemId, ItemTree tree) {
  // The tree's view passes the notice on to its observers.
  ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->NoteNodeChanged(itemId) : CallFailures();
}

int32 TreeReadMark(ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->FetchFailureMark() : 0;
}

CallFailures TreeReadFailuresSince(ItemTree tree, int32 mark) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->FetchFailuresSince(mark) : CallFailures();
}

const ProjectTVDataNode* FindTreeNode(PMString itemId, ItemTree tree) {
  // The model lives as long as its view, which the panel keeps: the node outlives the query.
  const ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->GetNode(itemId) : nullptr;
}

PMString GetNodeDisplayName(PMString itemId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  return node ? node->GetDisplayName() : PMString();
}

PMString GetNodeName(PMString itemId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  return node ? node->GetName() : PMString();
}

PMString GetNodeItemType(PMString nodeId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(nodeId, tree);
  return node ? node->GetItemType() : PMString();
}

ItemKind GetNodeItemKind(PMString nodeId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(nodeId, tree);
  return node ? node->GetItemKind() : ItemKind::kUnknown;
}

PMString GetNodeIconName(PMString itemId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  return node ? node->GetIconName() : PMString();
}

PMString GetNodeToolTip(PMString itemId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  return node ? node->GetToolTip() : PMString();
}

PMString GetNodeShownName(PMString itemId, ItemTree tree) {
  return ShownName(GetNodeDisplayName(itemId, tree), [&] { return GetNodeName(itemId, tree); }, itemId);
}

PMString ServerItemShownName(ServiceClient* client, const PMString& itemId, CallFailures& calls) {
  return ShownName(calls.Take(client->GetItemDisplayNameByID(itemId)),
                   [&] { return calls.Take(client->GetItemNameByID(itemId)); }, itemId);
}

bool16 NodeHasRights(PMString itemId, int32 mask, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  return node && (node->GetRights() & mask) == mask ? kTrue : kFalse;
}

int32 GetNodeChildCount(PMString itemId, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->GetChildCount(itemId) : 0;
}

PMString GetNthChildId(PMString parentId, int32 n, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model || n < 0 || n >= model->GetChildCount(parentId)) return PMString();
  return model->GetNthChildId(parentId, n);
}

PMString GetParentNodeId(PMString nodeId, ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->GetParentId(nodeId) : PMString();
}

PMString GetTreeRootId(ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->GetRootId() : PMString();
}

PMString GetProjectTreeRootId() { return GetTreeRootId(ItemTree::kProjectTree); }

K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind, ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model || kind == ItemKind::kUnknown) return K2Vector<PMString>();
  return model->GetNodeIdsOfKind(kind);
}

bool16 NodeHasDescendantOfKind(PMString itemId, ItemKind kind, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model || kind == ItemKind::kUnknown) return kFalse;
  return model->HasDescendantOfKind(itemId, kind);
}

namespace {

// Depth first over the loaded children only, without a call and without recursion: a tree of any
// depth is searched in the memory of its loaded nodes. True when a loaded descendant matches.
template <class Matches>
bool16 HasLoadedDescendantWhere(const PMString& itemId, Matches matches, ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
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
PMString FindAncestorIdWhere(const PMString& itemId, Matches matches, ItemTree tree) {
  const ItemTreeModel* model = FindItemTreeModel(tree);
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

bool16 NodeHasLoadedDescendantOfKind(PMString itemId, ItemKind kind, ItemTree tree) {
  if (kind == ItemKind::kUnknown) return kFalse;
  return HasLoadedDescendantWhere(
      itemId, [kind](const ProjectTVDataNode& node) { return node.GetItemKind() == kind; }, tree);
}

PMString FindAncestorIdOfKind(PMString itemId, ItemKind kind, ItemTree tree) {
  if (kind == ItemKind::kUnknown) return PMString();
  return FindAncestorIdWhere(
      itemId, [kind](const ProjectTVDataNode& node) { return node.GetItemKind() == kind; }, tree);
}

ServiceResult<int32> CountNodeChildren(PMString itemId, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model || !model->GetNode(itemId)) return ServiceResult<int32>(ServiceOutcome(), -1);
  const ServiceOutcome read = model->LoadChildren(itemId);
  if (read.Failed()) return ServiceResult<int32>(read, -1);
  const ProjectTVDataNode* node = model->GetNode(itemId);
  return ServiceResult<int32>(read, node ? node->GetChildCount() : -1);
}

CallFailures RemoveTreeNode(PMString itemId, ItemTree tree) {
  // The tree's views follow the model: they drop the node's rows and a selection that went with it.
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model) return CallFailures();
  const int32 mark = model->FetchFailureMark();
  K2Vector<PMString> ids;
  ids.push_back(itemId);
  model->RemoveNodes(ids);
  return model->FetchFailuresSince(mark);
}

ServiceResult<bool16> ReloadTreeNodeChildren(PMString itemId, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model) return ServiceResult<bool16>(ServiceOutcome(), kFalse);
  // The views redraw the node's rows as the model tells them, reading nodes as they do.
  const int32 mark = model->FetchFailureMark();
  const ServiceResult<bool16> reloaded = model->ReloadChildren(itemId);
  if (reloaded.Failed() || !*reloaded) return ServiceResult<bool16>(reloaded.Outcome(), kFalse);
  const CallFailures redrawn = model->FetchFailuresSince(mark);
  return ServiceResult<bool16>(redrawn.Latest(), kTrue);
}

ServiceOutcome RefreshTreeNode(PMString itemId, ItemTree tree) {
  ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->RefreshNode(itemId) : ServiceOutcome();
}

ServiceResult<PMString> BuildDeleteConfirmation(PMString itemId, ItemTree tree) {
  ServiceClient* client = GetPanelServiceClient();
  // The question names the item as the server names it: a read of the name that failed gives no
  // question, as the reads of what goes with it below. A name the server answers empty is the
  // node's (ShownName).
  const ServiceResult<PMString> displayName = client->GetItemDisplayNameByID(itemId);
  if (displayName.Failed()) return ServiceResult<PMString>(displayName.Outcome(), PMString());
  const PMString name = ShownName(*displayName, [&] { return GetNodeName(itemId, tree); }, itemId);

  PMString text = KeyTextWithParameters(kFolionetStringPrefix "kDeleteSelectedItemStringKey", {name});

  // The lines say what goes with the item. A read behind one of them that failed says nothing of
  // that, so no question is built: a user must not confirm a delete whose extent was not read.
  const ServiceResult<PMString> flow = client->GetDataFieldsValues(itemId, PMString("FlowName|FlowOrder"), PMString("|"));
  if (flow.Failed()) return ServiceResult<PMString>(flow.Outcome(), PMString());
  if (!flow.value().IsEmpty()) {
    const K2Vector<PMString> values = SplitString(flow.value(), PMString("|"));
    if (!values.empty() && !IsNullOrEmpty(values.front())) {
      text.Append(PMString("\n", kFalse));
      text.Append(Translated(kFolionetStringPrefix "kDeleteContentFlowStringKey"));
      return ServiceResult<PMString>(ServiceOutcome(), text);
    }
  }
  const ServiceResult<int32> links = client->GetNumberOfLinksForItem(itemId);
  if (links.Failed()) return ServiceResult<PMString>(links.Outcome(), PMString());
  const ServiceResult<int32> children = CountNodeChildren(itemId, tree);
  if (children.Failed()) return ServiceResult<PMString>(children.Outcome(), PMString());
  if (*children > 0) {
    text.Append(PMString("\n", kFalse));
    text.Append(Translated(kFolionetStringPrefix "kDeleteSelectedItemWithChildsStringKey"));
  }
  if (*links > 0) {
    text.Append(PMString("\n", kFalse));
    text.Append(Translated(kFolionetStringPrefix "kDeleteSelectedItemWithLinksStringKey"));
  }
  return ServiceResult<PMString>(ServiceOutcome(), text);
}

ServiceOutcome SetTreeRoot(PMString rootId, ItemTree tree) {
  const ItemTreeTraits& traits = TraitsOf(tree);
  ItemTreeModel* model = FindItemTreeModel(tree);
  return model ? model->SetRoot(rootId, traits.fromWorkBox, traits.fromImagesViewer, traits.kind) : ServiceOutcome();
}

void ResetTreeNodeChildren(PMString itemId, ItemTree tree) {
  if (ItemTreeModel* model = FindItemTreeModel(tree)) model->ResetChildren(itemId);
}

void ClearTreeItems(ItemTree tree) {
  if (ItemTreeModel* model = FindItemTreeModel(tree)) model->Clear();
}
