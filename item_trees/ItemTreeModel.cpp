#include "item_trees/ItemTreeModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "document_helpers/StringHelpers.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PanelServerAccess.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"

namespace {

// The title key a tree of the kind shows on its root; empty for kinds that keep the server's
// names.
PMString RootTitleOfKind(TreeKind treeKind) {
  switch (treeKind) {
    case kExtensionTreeKind: return NonTranslatable(kFolionetStringPrefix "kEBTreeTitleKey");
    case kWorkBoxTreeKind: return NonTranslatable(kFolionetStringPrefix "kWBTreeTitleKey");
    case kLibraryTreeKind: return NonTranslatable(kFolionetStringPrefix "kLBTreeTitleKey");
    case kContentItemsTreeKind: return NonTranslatable(kFolionetStringPrefix "kCBTreeTitleKey");
    case kProjectTreeKind:
    case kImageViewerTreeKind:
    case kContentFieldsTreeKind: break;
  }
  return PMString();
}

const std::vector<PMString>& ChildIdsOf(const ProjectTVDataNode& node) { return node.ChildIdList(); }

std::vector<PMString> LoadedChildIdsOf(const ProjectTVDataNode& node) {
  std::vector<PMString> ids;
  for (int32 i = 0; i < node.GetChildCount(); ++i) ids.push_back(node.GetChild(i).GetItemID());
  return ids;
}

}  // namespace

ItemDataFetch PanelItemDataFetch() {
  return [](const PMString& itemIds, bool16 fromWorkBox, bool16 fromImagesViewer, TreeKind treeKind) {
    return GetPanelServiceClient()->CollectDataStringCaller(itemIds, fromWorkBox, fromImagesViewer, treeKind);
  };
}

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

ItemTreeModel::ItemTreeModel(ItemDataFetch fetch) : fFetch(std::move(fetch)) {}

void ItemTreeModel::AddListener(ItemTreeListener* listener) {
  if (listener && std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end())
    fListeners.push_back(listener);
}

void ItemTreeModel::RemoveListener(ItemTreeListener* listener) {
  fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), listener), fListeners.end());
}

template <class Notice>
void ItemTreeModel::Tell(Notice notice) {
  // A listener may leave while it is told: the others are told from a copy of the list.
  const std::vector<ItemTreeListener*> listeners = fListeners;
  for (ItemTreeListener* listener : listeners)
    if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end()) notice(*listener);
}

ServiceResult<PMString> ItemTreeModel::Fetch(const PMString& itemIds, TreeKind treeKind) const {
  return Counted(fFetch(itemIds, kFalse, fImagesViewer, treeKind));
}

ServiceResult<PMString> ItemTreeModel::Counted(ServiceResult<PMString> reply) const {
  if (reply.Failed()) {
    ++fFetchFailures;
    fLatestFetchFailure = reply.Outcome();
  }
  return reply;
}

CallFailures ItemTreeModel::FetchFailuresSince(int32 mark) const {
  CallFailures failures;
  for (int32 i = mark < 0 ? 0 : mark; i < fFetchFailures; ++i) failures.Note(fLatestFetchFailure);
  return failures;
}

ProjectTVDataNode* ItemTreeModel::Find(const PMString& itemId) const {
  if (itemId.IsEmpty()) return nullptr;  // an empty id names no item
  auto at = fNodes.find(itemId);
  return at == fNodes.end() ? nullptr : at->second.get();
}

PMString ItemTreeModel::GetRootId() const { return fRoot ? fRoot->GetItemID() : PMString(); }

const ProjectTVDataNode* ItemTreeModel::FindNodeByAlternateKey(const PMString& key) const {
  for (const auto& entry : fNodes)
    if (entry.second->GetAlternateKey().Compare(kFalse, key) == 0) return entry.second.get();
  return nullptr;
}

PMString ItemTreeModel::GetParentId(const PMString& itemId) const {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return PMString();
  if (fRoot && (node == fRoot || node->GetItemID() == fRoot->GetItemID())) return PMString();
  return node->GetParentID();
}

K2Vector<PMString> ItemTreeModel::GetNodeIdsOfKind(ItemKind kind) const {
  K2Vector<PMString> ids;
  for (const auto& entry : fNodes)
    if (entry.second->GetItemKind() == kind) ids.push_back(entry.first);
  return ids;
}

int32 ItemTreeModel::GetChildCount(const PMString& itemId) {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return 0;
  if (node->GetChildCount() > 0) return node->GetChildCount();
  // A failed fetch leaves the node without loaded children: it counts none, and the outcome is
  // kept on the node and told to the listeners.
  static_cast<void>(FetchChildren(itemId));
  node = Find(itemId);
  return node ? node->GetChildCount() : 0;
}

int32 ItemTreeModel::GetChildIndex(const PMString& parentId, const PMString& childId) {
  const ProjectTVDataNode* parent = Find(parentId);
  if (!parent) return -1;
  if (parent->GetChildCount() == 0) {
    static_cast<void>(FetchChildren(parentId));  // kept on the node and told, as in GetChildCount
    parent = Find(parentId);
    if (!parent) return -1;
  }
  return parent->ChildIndexOf(childId);
}

PMString ItemTreeModel::GetNthChildId(const PMString& parentId, int32 n) {
  if (n < 0) return PMString();
  ProjectTVDataNode* parent = Find(parentId);
  if (parent && parent->GetChildCount() > 0) {
    const std::vector<PMString>& ids = ChildIdsOf(*parent);
    const size_t index = static_cast<size_t>(n);
    if (index < ids.size() && !ids[index].IsEmpty() && Find(ids[index])) return ids[index];
  }
  // Not loaded yet, or the child-id list is stale after a removal: fetch the children again.
  static_cast<void>(FetchChildren(parentId));  // kept on the node and told, as in GetChildCount
  parent = Find(parentId);
  if (!parent || n >= parent->GetChildCount()) return PMString();
  return parent->GetChild(n).GetItemID();
}

bool16 ItemTreeModel::HasDescendantOfKind(const PMString& itemId, ItemKind kind) {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node) return kFalse;
  if (node->GetChildCount() == 0) {
    static_cast<void>(FetchChildren(itemId));  // kept on the node and told, as in GetChildCount
    node = Find(itemId);
    if (!node) return kFalse;
  }
  std::set<PMString> visited{itemId};
  for (const PMString& child : LoadedChildIdsOf(*node))
    if (SearchDescendantOfKind(child, kind, visited)) return kTrue;
  return kFalse;
}

bool16 ItemTreeModel::SearchDescendantOfKind(const PMString& itemId, ItemKind kind, std::set<PMString>& visited) {
  // Depth first in child order, with a list of the ids still to visit instead of recursion, so
  // that a tree of any depth is searched in constant stack.
  std::vector<PMString> pending{itemId};
  while (!pending.empty()) {
    const PMString id = pending.back();
    pending.pop_back();
    const ProjectTVDataNode* node = Find(id);
    if (!node || !visited.insert(id).second) continue;
    if (node->GetItemKind() == kind) return kTrue;
    if (node->GetChildCount() == 0) {
      static_cast<void>(FetchChildren(id));  // kept on the node and told, as in GetChildCount
      node = Find(id);
      if (!node) continue;
    }
    const std::vector<PMString> children = LoadedChildIdsOf(*node);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return kFalse;
}

const ServiceOutcome* ItemTreeModel::FailedRead(const PMString& itemId) const {
  const auto at = fUnread.find(itemId);
  return at == fUnread.end() ? nullptr : &at->second;
}

ServiceOutcome ItemTreeModel::SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer,
                                      TreeKind treeKind) {
  Clear();
  if (rootId.IsEmpty()) return ServiceOutcome();
  ServiceResult<PMString> reply = fFetch ? Counted(fFetch(rootId, fromWorkBox, fromImagesViewer, treeKind))
                                         : ServiceResult<PMString>(ServiceOutcome(), PMString());
  // A root whose record could not be read is made without children; the caller tells why.
  const ItemDataRecord record(reply.Done() ? reply.value() : PMString());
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
  return reply.Outcome();
}

const std::set<PMString>& ItemTreeModel::KeysUpToRoot(const PMString& itemId) {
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

void ItemTreeModel::ForgetFetchPath() {
  fFetchPath.clear();
  fFetchPathKeys.clear();
}

ServiceOutcome ItemTreeModel::LoadChildren(const PMString& itemId) {
  const ProjectTVDataNode* node = Find(itemId);
  if (!node || node->GetChildCount() > 0) return ServiceOutcome();
  return FetchChildren(itemId);
}

ServiceOutcome ItemTreeModel::FetchChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node || !fFetch) return ServiceOutcome();
  // A node whose read failed is asked again only after a reset of its children (Refresh), so that
  // a tree drawn again and again does not repeat the call.
  if (const ServiceOutcome* failed = FailedRead(itemId)) return *failed;
  if (node->GetNeedsRefresh()) {
    ServiceResult<PMString> own = Fetch(node->GetItemID(), node->GetTreeKind());
    if (own.Failed()) {
      NoteUnread(itemId, own.Outcome());
      return own.Outcome();
    }
    CopyRecordToNode(ItemDataRecord(own.value()), node, true);
    node->SetNeedsRefresh(kFalse);
  }
  if (node->GetChildIDs().IsEmpty()) return ServiceOutcome();
  ServiceResult<PMString> reply = Fetch(node->GetChildIDs(), node->GetTreeKind());
  if (reply.Failed()) {
    // The call failed: that says nothing about the children, so the node keeps its child ids and
    // stays unread.
    NoteUnread(itemId, reply.Outcome());
    return reply.Outcome();
  }
  if (reply.value().IsEmpty()) {
    // The server answered that it knows none of the children.
    node->SetChildIDs(PMString());
    return reply.Outcome();
  }
  AdoptChildren(node, itemId, reply.value());
  return reply.Outcome();
}

void ItemTreeModel::NoteUnread(const PMString& itemId, const ServiceOutcome& outcome) {
  fUnread[itemId] = outcome;
  Tell([&](ItemTreeListener& listener) { listener.FetchFailed(itemId, outcome); });
}

void ItemTreeModel::AdoptChildren(ProjectTVDataNode* node, const PMString& itemId, const PMString& reply) {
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

ServiceOutcome ItemTreeModel::RefreshNode(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node || !fFetch) return ServiceOutcome();
  ServiceResult<PMString> reply = Fetch(node->GetItemID(), node->GetTreeKind());
  // A call that failed answers nothing about the item: its name, type and rights stay as they were
  // rather than read as empty, and the caller tells why.
  if (reply.Failed()) return reply.Outcome();
  CopyRecordToNode(ItemDataRecord(reply.value()), node, false);
  node->SetNeedsRefresh(kFalse);
  Tell([&](ItemTreeListener& listener) { listener.NodeRefreshed(itemId); });
  return reply.Outcome();
}

void ItemTreeModel::DropChildren(ProjectTVDataNode* node, const PMString& itemId) {
  fUnread.erase(itemId);
  ForgetFetchPath();
  std::set<PMString> visited{itemId};
  RemoveLoadedChildren(*node, itemId, visited);
  node->SetNeedsRefresh(kTrue);
  node->ClearChildren();
}

void ItemTreeModel::ResetChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node) return;
  DropChildren(node, itemId);
  Tell([&](ItemTreeListener& listener) { listener.ChildrenReset(itemId); });
}

ServiceResult<bool16> ItemTreeModel::ReloadChildren(const PMString& itemId) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node || !fFetch) return ServiceResult<bool16>(ServiceOutcome(), kFalse);
  ServiceResult<PMString> own = Fetch(node->GetItemID(), node->GetTreeKind());
  if (own.Failed()) return ServiceResult<bool16>(own.Outcome(), kFalse);
  const ItemDataRecord self(own.value());
  if (own.value().IsEmpty() || self.GetItemID() != node->GetItemID())
    return ServiceResult<bool16>(own.Outcome(), kFalse);
  PMString reply;
  if (!self.GetChildIDs().IsEmpty()) {
    ServiceResult<PMString> children = Fetch(self.GetChildIDs(), node->GetTreeKind());
    if (children.Failed() || children.value().IsEmpty()) return ServiceResult<bool16>(children.Outcome(), kFalse);
    reply = std::move(children).value();
  }
  DropChildren(node, itemId);
  CopyRecordToNode(self, node, true);
  node->SetNeedsRefresh(kFalse);
  if (node == fRoot && !RootTitleOfKind(node->GetTreeKind()).IsEmpty()) {
    node->SetName(RootTitleOfKind(node->GetTreeKind()));
    node->SetDisplayName(RootTitleOfKind(node->GetTreeKind()));
  }
  if (reply.IsEmpty()) node->SetChildIDs(PMString());
  else AdoptChildren(node, itemId, reply);
  Tell([&](ItemTreeListener& listener) { listener.ChildrenReloaded(itemId); });
  return ServiceResult<bool16>(ServiceOutcome(), kTrue);
}

void ItemTreeModel::RemoveNodes(const K2Vector<PMString>& itemIds) {
  std::set<PMString> visited;
  K2Vector<PMString> removed;
  for (const PMString& id : itemIds) {
    if (!Find(id) || visited.count(id) != 0) continue;
    RemoveNode(id, visited);
    removed.push_back(id);
  }
  if (!removed.empty()) Tell([&](ItemTreeListener& listener) { listener.NodesRemoved(removed); });
}

void ItemTreeModel::RemoveLoadedChildren(const ProjectTVDataNode& node, const PMString& nodeKey,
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
  for (const PMString& id : gone) {
    fUnread.erase(id);
    fNodes.erase(id);
  }
}

void ItemTreeModel::RemoveNode(const PMString& itemId, std::set<PMString>& visited) {
  ProjectTVDataNode* node = Find(itemId);
  if (!node || !visited.insert(itemId).second) return;
  ForgetFetchPath();
  fUnread.erase(itemId);
  if (ProjectTVDataNode* parent = Find(GetParentId(itemId))) parent->RemoveChild(*node);
  RemoveLoadedChildren(*node, itemId, visited);
  if (node == fRoot) fRoot = nullptr;
  fNodes.erase(itemId);
}

void ItemTreeModel::Clear() {
  ForgetFetchPath();
  fUnread.clear();
  fRoot = nullptr;
  fNodes.clear();
  Tell([](ItemTreeListener& listener) { listener.Cleared(); });
}

CallFailures ItemTreeModel::NoteNodeChanged(const PMString& itemId) {
  CallFailures calls;
  Tell([&](ItemTreeListener& listener) { listener.NodeChanged(itemId, calls); });
  return calls;
}

void ItemTreeModel::SetOwnerLine(const PMString& line) {
  fOwnerLine = line;
  Tell([&](ItemTreeListener& listener) { listener.OwnerLineChanged(line); });
}

bool ItemTreeModel::Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node) {
  if (!node || fNodes.count(itemId) != 0) return false;
  ForgetFetchPath();
  fNodes.emplace(itemId, std::move(node));
  return true;
}

void ItemTreeModel::Erase(const PMString& itemId) {
  auto at = fNodes.find(itemId);
  if (at == fNodes.end()) return;
  ForgetFetchPath();
  fUnread.erase(itemId);
  if (at->second.get() == fRoot) fRoot = nullptr;
  fNodes.erase(at);
}

PMString ItemTreeModel::FirstIdFrom(const PMString& key) const {
  const auto at = fNodes.lower_bound(key);
  return at == fNodes.end() ? PMString() : at->first;
}
