#include "panels/ProjectTVDataModel.h"

#include <utility>
#include <vector>

#include "CAlert.h"
#include "IControlView.h"
#include "InterfacePtr.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/PanelServerAccess.h"
#include "plugin_frame/ImplementationGlue.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

// The title key a tree of the kind shows on its root; empty for kinds that keep the server's
// names.
PMString RootTitleOfKind(int32 treeKind) {
  switch (treeKind) {
    case 3: return NonTranslatable(kFolionetStringPrefix "kEBTreeTitleKey");
    case 4: return NonTranslatable(kFolionetStringPrefix "kWBTreeTitleKey");
    case 6: return NonTranslatable(kFolionetStringPrefix "kLBTreeTitleKey");
    case 7: return NonTranslatable(kFolionetStringPrefix "kCBTreeTitleKey");
    default: return PMString();
  }
}

const std::vector<PMString>& ChildIdsOf(const ProjectTVDataNode& node) { return node.ChildIdList(); }

std::vector<PMString> LoadedChildIdsOf(const ProjectTVDataNode& node) {
  std::vector<PMString> ids;
  for (int32 i = 0; i < node.GetChildCount(); ++i) ids.push_back(node.GetChild(i).GetItemID());
  return ids;
}

}  // namespace

void CopyRecordToNode(const ItemDataRecord& record, ProjectTVDataNode* node, bool withChildIDs) {
  node->SetName(record.GetName());
  node->SetDisplayName(record.GetDisplayName());
  node->SetItemType(record.GetItemType());
  node->SetIconName(record.GetIconName());
  node->SetRights(record.GetRights());
  if (withChildIDs) node->SetChildIDs(record.GetChildIDs());
  node->SetAlternateKey(record.GetAlternateKey());
  node->SetToolTip(record.GetToolTip());
  node->SetNote(record.GetNote());
  node->SetFieldName(record.GetFieldName());
  node->SetItemReferenceID(record.GetItemReferenceID());
  node->SetItemReferenceDisplayName(record.GetItemReferenceDisplayName());
  node->SetSecondaryInfo(record.GetSecondaryInfo());
}

ProjectTVDataNode* ProjectTVDataModel::Find(const PMString& itemId) const {
  if (itemId.IsEmpty()) return nullptr;  // an empty id names no item
  auto at = fNodes.find(itemId);
  return at == fNodes.end() ? nullptr : at->second.get();
}

PMString ProjectTVDataModel::GetRootId() const { return fRoot ? fRoot->GetItemID() : PMString(); }

const ProjectTVDataNode* ProjectTVDataModel::FindNodeByAlternateKey(const PMString& key) const {
  for (const auto& entry : fNodes)
    if (entry.second->GetAlternateKey().Compare(kFalse, key) == 0) return entry.second.get();
  return nullptr;
}

PMString ProjectTVDataModel::GetParentId(const PMString& itemId) const {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return PMString();
  if (fRoot && (node == fRoot || node->GetItemID() == fRoot->GetItemID())) return PMString();
  return node->GetParentID();
}

int32 ProjectTVDataModel::GetChildCount(const PMString& itemId) {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return 0;
  if (node->GetChildCount() > 0) return node->GetChildCount();
  FetchChildren(itemId);
  node = Find(itemId);
  return node ? node->GetChildCount() : 0;
}

int32 ProjectTVDataModel::GetChildIndex(const PMString& parentId, const PMString& childId) {
  const ProjectTVDataNode* parent = Find(parentId);
  if (!parent) return -1;
  if (parent->GetChildCount() == 0) {
    FetchChildren(parentId);
    parent = Find(parentId);
    if (!parent) return -1;
  }
  return parent->ChildIndexOf(childId);
}

PMString ProjectTVDataModel::GetNthChildId(const PMString& parentId, int32 n) {
  if (n < 0) return PMString();
  const ProjectTVDataNode* parent = Find(parentId);
  if (parent && parent->GetChildCount() > 0) {
    const std::vector<PMString>& ids = ChildIdsOf(*parent);
    const size_t index = static_cast<size_t>(n);
    if (index < ids.size() && !ids[index].IsEmpty() && Find(ids[index])) return ids[index];
  }
  // Not loaded yet, or the child-id list is stale after a removal: fetch the children again.
  FetchChildren(parentId);
  parent = Find(parentId);
  if (!parent || n >= parent->GetChildCount()) return PMString();
  return parent->GetChild(n).GetItemID();
}

K2Vector<PMString> ProjectTVDataModel::GetNodeIdsOfType(const PMString& itemType) const {
  K2Vector<PMString> ids;
  for (const auto& entry : fNodes)
    if (entry.second->GetItemType().Compare(kFalse, itemType) == 0) ids.push_back(entry.first);
  return ids;
}

bool16 ProjectTVDataModel::HasDescendantOfType(const PMString& itemId, const PMString& itemType) {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return kFalse;
  if (node->GetChildCount() == 0) {
    FetchChildren(itemId);
    node = Find(itemId);
    if (!node) return kFalse;
  }
  bool16 found = kFalse;
  std::set<PMString> visited{itemId};
  for (const PMString& child : LoadedChildIdsOf(*node)) {
    SearchDescendantOfType(child, itemType, found, visited);
    if (found) break;
  }
  return found;
}

void ProjectTVDataModel::SearchDescendantOfType(const PMString& itemId, const PMString& itemType, bool16& found,
                                                std::set<PMString>& visited) {
  // Depth first in child order, with a list of the ids still to visit instead of recursion, so
  // that a tree of any depth is searched in constant stack.
  std::vector<PMString> pending{itemId};
  while (!found && !pending.empty()) {
    const PMString id = pending.back();
    pending.pop_back();
    const ProjectTVDataNode* node = Find(id);
    if (!node || !visited.insert(id).second) continue;
    if (node->GetItemType().Compare(kFalse, itemType) == 0) {
      found = kTrue;
      return;
    }
    if (node->GetChildCount() == 0) {
      FetchChildren(id);
      node = Find(id);
      if (!node) continue;
    }
    const std::vector<PMString> children = LoadedChildIdsOf(*node);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void ProjectTVDataModel::SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer,
                                 int32 treeKind) {
  Clear();
  if (rootId.IsEmpty()) return;
  const ItemDataRecord record(CollectDataString(rootId, fromWorkBox, fromImagesViewer, treeKind));
  auto root = std::make_unique<ProjectTVDataNode>();
  root->SetItemID(record.GetItemID());
  CopyRecordToNode(record, root.get(), true);
  root->SetTreeKind(treeKind);
  const PMString title = RootTitleOfKind(treeKind);
  if (!title.IsEmpty()) {
    root->SetName(title);
    root->SetDisplayName(title);
  }
  fRoot = root.get();
  fNodes[rootId] = std::move(root);
}

const std::set<PMString>& ProjectTVDataModel::KeysUpToRoot(const PMString& itemId) {
  const ProjectTVDataNode* node = Find(itemId);
  const PMString parentKey = !node || node == fRoot ? PMString() : node->GetParentID();
  // The kept path is cut back to the node's parent: fetching down a branch, or back up to a node
  // on it, costs no walk of the tree.
  while (!fFetchPath.empty() && fFetchPath.back() != parentKey) {
    fFetchPathKeys.erase(fFetchPath.back());
    fFetchPath.pop_back();
  }
  if (fFetchPath.empty() && !parentKey.IsEmpty()) {
    // A node off the kept path: its ancestors are walked once.
    std::vector<PMString> chain;
    std::set<PMString> seen;
    for (PMString key = parentKey; const ProjectTVDataNode* up = Find(key);) {
      if (!seen.insert(key).second) break;
      chain.push_back(key);
      if (up == fRoot) break;
      key = up->GetParentID();
    }
    for (auto key = chain.rbegin(); key != chain.rend(); ++key) {
      fFetchPath.push_back(*key);
      fFetchPathKeys.insert(*key);
    }
  }
  if (fFetchPathKeys.insert(itemId).second) fFetchPath.push_back(itemId);
  return fFetchPathKeys;
}

void ProjectTVDataModel::ForgetFetchPath() {
  fFetchPath.clear();
  fFetchPathKeys.clear();
}

void ProjectTVDataModel::FetchChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  // A node whose read failed is asked again only after a reset of its children (Refresh), so that
  // a tree drawn again and again neither repeats the call nor the alert.
  if (!node || fUnread.count(itemId) != 0) return;
  const bool16 fromImagesViewer = IsImagesViewerTree();
  if (node->GetNeedsRefresh()) {
    const PMString own = CollectDataString(node->GetItemID(), kFalse, fromImagesViewer, node->GetTreeKind());
    if (fCollectFailed) {
      NoteUnread(*node, itemId);
      return;
    }
    CopyRecordToNode(ItemDataRecord(own), node, true);
    node->SetNeedsRefresh(kFalse);
  }
  if (node->GetChildIDs().IsEmpty()) return;
  const PMString reply = CollectDataString(node->GetChildIDs(), kFalse, fromImagesViewer, node->GetTreeKind());
  if (fCollectFailed) {
    // The call failed: that says nothing about the children, so the node keeps its child ids and
    // is shown unread, and the user is told why.
    NoteUnread(*node, itemId);
    return;
  }
  if (reply.IsEmpty()) {
    // The server answered that it knows none of the children.
    node->SetChildIDs(PMString());
    return;
  }
  AdoptChildren(node, itemId, reply);
}

void ProjectTVDataModel::NoteUnread(const ProjectTVDataNode& node, const PMString& itemId) {
  fUnread.insert(itemId);
  const ServiceClient* client = GetPanelServiceClient();
  // A call the user action's time bound cut is named by the end of that action.
  if (!client || client->LastFailurePastActionBound()) return;
  PMString name = node.GetDisplayName();
  if (name.IsEmpty()) name = node.GetName();
  if (name.IsEmpty()) name = itemId;
  name.SetTranslatable(kFalse);
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kChildrenNotReadStringKey", {name, CallFailureReason(client)}));
  FollowSessionEnded(client);
}

void ProjectTVDataModel::AdoptChildren(ProjectTVDataNode* node, const PMString& itemId, const PMString& reply) {
  // A child that is this node or one of its ancestors would make the tree cyclic: skipped. So is
  // a record without an id: no later lookup could find its node.
  const std::set<PMString>& ancestors = KeysUpToRoot(itemId);
  const PMString rootItemId = fRoot ? fRoot->GetItemID() : PMString();
  node->ClearChildren();
  PMString answered;
  answered.SetTranslatable(kFalse);
  for (const PMString& piece : SplitString(reply, NonTranslatable("#"))) {
    const ItemDataRecord record(piece);
    const PMString childId = record.GetItemID();
    if (childId.IsEmpty() || ancestors.count(childId) != 0 || childId == rootItemId) continue;
    if (ProjectTVDataNode* old = Find(childId)) {
      if (old == fRoot) continue;  // the root is never replaced
      std::set<PMString> visited{childId};
      RemoveLoadedChildren(*old, childId, visited);
      fNodes.erase(childId);
    }
    fUnread.erase(childId);
    auto child = std::make_unique<ProjectTVDataNode>();
    child->SetItemID(childId);
    CopyRecordToNode(record, child.get(), true);
    child->SetParentID(itemId);
    child->SetTreeKind(node->GetTreeKind());
    node->AddChild(*child);
    fNodes[childId] = std::move(child);
    answered.Append(childId);
    answered.Append(NonTranslatable("|"));
  }
  node->SetChildIDs(answered);
}

void ProjectTVDataModel::RefreshNode(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node) return;
  const ItemDataRecord record(
      CollectDataString(node->GetItemID(), kFalse, IsImagesViewerTree(), node->GetTreeKind()));
  CopyRecordToNode(record, node, false);
  node->SetNeedsRefresh(kFalse);
}

void ProjectTVDataModel::ResetChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node) return;
  fUnread.erase(itemId);
  ForgetFetchPath();
  std::set<PMString> visited{itemId};
  RemoveLoadedChildren(*node, itemId, visited);
  node->SetNeedsRefresh(kTrue);
  node->ClearChildren();
}

bool16 ProjectTVDataModel::ReloadChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node) return kFalse;
  const bool16 fromImagesViewer = IsImagesViewerTree();
  const PMString own = CollectDataString(node->GetItemID(), kFalse, fromImagesViewer, node->GetTreeKind());
  const ItemDataRecord self(own);
  if (own.IsEmpty() || self.GetItemID() != node->GetItemID()) return kFalse;
  PMString reply;
  if (!self.GetChildIDs().IsEmpty()) {
    reply = CollectDataString(self.GetChildIDs(), kFalse, fromImagesViewer, node->GetTreeKind());
    if (reply.IsEmpty()) return kFalse;
  }
  ResetChildren(itemId);
  CopyRecordToNode(self, node, true);
  node->SetNeedsRefresh(kFalse);
  if (node == fRoot && !RootTitleOfKind(node->GetTreeKind()).IsEmpty()) {
    node->SetName(RootTitleOfKind(node->GetTreeKind()));
    node->SetDisplayName(RootTitleOfKind(node->GetTreeKind()));
  }
  if (reply.IsEmpty()) node->SetChildIDs(PMString());
  else AdoptChildren(node, itemId, reply);
  return kTrue;
}

void ProjectTVDataModel::RemoveNodes(const K2Vector<PMString>& itemIds) {
  std::set<PMString> visited;
  for (const PMString& id : itemIds) RemoveNode(id, visited);
}

void ProjectTVDataModel::RemoveLoadedChildren(const ProjectTVDataNode& node, const PMString& nodeKey,
                                              std::set<PMString>& visited) {
  // Every node loaded below this one goes, found level by level with a list instead of recursion,
  // so that a subtree of any depth is removed in constant stack.
  std::vector<std::pair<PMString, PMString>> pending;  // (child id, the key of its parent)
  for (const PMString& child : ChildIdsOf(node)) pending.emplace_back(child, nodeKey);
  std::vector<PMString> gone;
  for (size_t next = 0; next < pending.size(); ++next) {
    const PMString id = pending[next].first;
    const ProjectTVDataNode* loaded = Find(id);
    // Only a node loaded under this one is its descendant; a node of the same id elsewhere stays.
    if (!loaded || loaded == fRoot || loaded->GetParentID() != pending[next].second || !visited.insert(id).second)
      continue;
    gone.push_back(id);
    for (const PMString& child : ChildIdsOf(*loaded)) pending.emplace_back(child, id);
  }
  for (const PMString& id : gone) fNodes.erase(id);
}

void ProjectTVDataModel::RemoveNode(const PMString& itemId, std::set<PMString>& visited) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node || !visited.insert(itemId).second) return;
  ForgetFetchPath();
  fUnread.erase(itemId);
  if (ProjectTVDataNode* parent = Find(GetParentId(itemId))) parent->RemoveChild(*node);
  RemoveLoadedChildren(*node, itemId, visited);
  if (node == fRoot) fRoot = nullptr;
  fNodes.erase(itemId);
}

void ProjectTVDataModel::Clear() {
  ForgetFetchPath();
  fUnread.clear();
  fRoot = nullptr;
  fNodes.clear();
}

bool ProjectTVDataModel::Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node) {
  if (!node || fNodes.count(itemId) != 0) return false;
  ForgetFetchPath();
  fNodes.emplace(itemId, std::move(node));
  return true;
}

void ProjectTVDataModel::Erase(const PMString& itemId) {
  auto at = fNodes.find(itemId);
  if (at == fNodes.end()) return;
  ForgetFetchPath();
  fUnread.erase(itemId);
  if (at->second.get() == fRoot) fRoot = nullptr;
  fNodes.erase(at);
}

PMString ProjectTVDataModel::FirstIdFrom(const PMString& key) const {
  const auto at = fNodes.lower_bound(key);
  return at == fNodes.end() ? PMString() : at->first;
}

bool16 ProjectTVDataModel::IsImagesViewerTree() const {
  InterfacePtr<IControlView> view(this);
  return view && view->GetWidgetID() == kImageViewerTreeWidgetID ? kTrue : kFalse;
}

PMString ProjectTVDataModel::CollectDataString(const PMString& itemIds, bool16 fromWorkBox, bool16 fromImagesViewer,
                                               int32 caller) const {
  ServiceClient* client = GetPanelServiceClient();
  fCollectFailed = false;
  if (!client) return PMString();
  const ServiceResult<PMString> reply = client->CollectDataStringCaller(itemIds, fromWorkBox, fromImagesViewer, caller);
  fCollectFailed = reply.Failed();
  return reply.value();
}

DEFINE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
