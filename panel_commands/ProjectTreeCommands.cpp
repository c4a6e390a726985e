#include "panel_commands/ProjectTreeCommands.h"

#include <set>
#include <vector>

#include "AcquireWaitCursor.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/MainPanelButtons.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"

namespace {

// One pass of the reveal. `parentWasLoaded` tells whether the parent's node was loaded before
// the pass: then the pass could only reload the parent, and a second pass would add nothing.
bool RevealViaParents(const PMString& itemId, ItemTree tree, int32 depth,
                      bool* parentWasLoaded) {
  if (depth >= kMaxRevealDepth) return false;
  PanelTreeView view(tree);
  if (!view.model || !view.manager) return false;
  ServiceClient* client = GetPanelServiceClient();
  // A question that failed ends the reveal, and the user is told why.
  const ServiceResult<bool16> exists = client->CheckIfItemExist(itemId);
  if (AlertIfCallFailed(exists.Outcome()) || !*exists) return false;
  const ServiceResult<PMString> parent = client->GetParentID(itemId);
  if (AlertIfCallFailed(parent.Outcome())) return false;
  const PMString& parentId = *parent;
  if (parentId.IsEmpty()) return false;
  const bool loaded = FindTreeNode(parentId, tree) != nullptr;
  if (parentWasLoaded) *parentWasLoaded = loaded;
  if (!loaded && !RevealViaParents(parentId, tree, depth + 1, nullptr)) return false;
  view.manager->ExpandNode(MakeProjectTVNodeID(parentId));
  // The expanded parent's children are loaded now, not at the view's next layout, so that the
  // caller finds the item's node at once.
  GetNodeChildCount(parentId, tree);
  ReloadProjectTree(parentId);
  return true;
}

}  // namespace

CallFailures ReloadProjectTree(const PMString& itemId, ReloadSelection selection) {
  AcquireWaitCursor wait;
  const OneFailureTold once;
  PanelTreeView view(ItemTree::kProjectTree);
  if (!view.Complete()) return CallFailures();
  // The tree's reads (the root, the children the expanding and the redrawing ask for) are counted
  // from here; the questions asked here go into calls.
  const int32 reads = TreeReadMark(ItemTree::kProjectTree);
  CallFailures calls;
  if (itemId.IsEmpty() || itemId == GetTreeRootId(ItemTree::kProjectTree)) {
    const PMString rootId = OptionValue(kProjectItemIDOptionKey);
    const ServiceOutcome root = SetTreeRoot(rootId, ItemTree::kProjectTree);
    view.manager->ChangeRoot(kFalse);
    // A root whose read failed is told as a tree not shown, not as a command not done: commands
    // the server did read the tree again; nothing below the root is asked for.
    if (root.Done()) {
      ExpandTreeToItem(ItemTree::kProjectTree, rootId, ItemKind::kPage);
    } else if (root.Status() != CallStatus::kPastActionBound) {
      AlertNotDoneBecause(kFolionetStringPrefix "kProjectTreeNotReadStringKey", root);
    }
  } else {
    // Only the server's answer that the item is gone removes its node; a call that failed is told
    // and the tree stays as it is.
    ServiceClient* client = GetPanelServiceClient();
    const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
    calls.Note(item.Outcome());
    switch (ItemOnServerAnswer(item)) {
      case ItemOnServer::kExists: {
        const NodeID_rv node = MakeProjectTVNodeID(itemId);
        if (selection == ReloadSelection::kSelectItem) view.controller->Select(node, kTrue, kTrue);
        ResetTreeNodeChildren(itemId, ItemTree::kProjectTree);
        view.manager->NodeChanged(node, kTrue);
        ExpandTreeToItem(ItemTree::kProjectTree, itemId, ItemKind::kPage);
        break;
      }
      case ItemOnServer::kGone:
        // The reads of the removal are among those counted from the mark.
        static_cast<void>(RemoveTreeNode(itemId, ItemTree::kProjectTree));
        break;
      case ItemOnServer::kUnanswered:
        AlertCallFailed(item.Outcome());
        break;
    }
  }
  const PMString selectedId = view.SelectedItemId();
  const ProjectTVDataNode* node = selectedId.IsEmpty() ? nullptr : FindTreeNode(selectedId, ItemTree::kProjectTree);
  if (node) calls.Add(UpdateMainPanelButtons(SelectedKindOf(node->GetItemType())));
  calls.Add(TreeReadFailuresSince(ItemTree::kProjectTree, reads));
  return calls;
}

bool ExpandTreeToItem(ItemTree tree, const PMString& itemId, ItemKind stopKind) {
  PanelTreeView view(tree);
  if (!view.model || !view.manager) return false;
  // Depth first in child order, each node's children counted when it is reached, as a recursion
  // would go; the nodes still to go on with are kept in a list, so that a tree of any depth is
  // expanded in constant stack. The model never holds a cycle (a child equal to an ancestor is
  // skipped), and a node reached twice is not expanded again, so the walk ends with the tree.
  struct Level {
    PMString id;
    int32 count;
    int32 next;
  };
  std::vector<Level> levels{{itemId, GetNodeChildCount(itemId, tree), 0}};
  std::set<PMString> reached{itemId};
  while (!levels.empty()) {
    if (levels.back().next >= levels.back().count) {
      levels.pop_back();
      continue;
    }
    const PMString parentId = levels.back().id;
    const int32 i = levels.back().next++;
    const PMString childId = GetNthChildId(parentId, i, tree);
    const ProjectTVDataNode* child = FindTreeNode(childId, tree);
    if (child && child->GetItemKind() == stopKind) {
      // A stop node stays collapsed; its children and their children are loaded.
      const int32 grandCount = GetNodeChildCount(childId, tree);
      for (int32 g = 0; g < grandCount; ++g) {
        const PMString grandId = GetNthChildId(childId, g, tree);
        const int32 greatCount = GetNodeChildCount(grandId, tree);
        for (int32 k = 0; k < greatCount; ++k) GetNthChildId(grandId, k, tree);
      }
    } else if (reached.insert(childId).second) {
      view.manager->ExpandNode(MakeProjectTVNodeID(childId));
      levels.push_back({childId, GetNodeChildCount(childId, tree), 0});
    }
  }
  return true;
}

bool RevealItemViaParents(const PMString& itemId, ItemTree tree) {
  return RevealViaParents(itemId, tree, 0, nullptr);
}

void RevealItemInProjectTree(const PMString& itemId, ItemTree tree) {
  {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
    const WidgetID panel = PanelTreeOf(tree).panel;
    if (panels && panels->GetPanelFromWidgetID(panel)) panels->ShowPanelByWidgetID(panel);
  }
  RevealAndSelectTreeNode(itemId, tree);
}

bool RevealAndSelectTreeNode(const PMString& itemId, ItemTree tree) {
  PanelTreeView view(tree);
  if (!view.Complete()) return false;
  // Each pass loads the parent chain and reloads the parent. A pass whose parent was already
  // loaded can add no node, so a parent that does not list the item ends the reveal.
  for (int32 pass = 0; pass < kMaxRevealDepth && !FindTreeNode(itemId, tree); ++pass) {
    bool parentWasLoaded = false;
    if (!RevealViaParents(itemId, tree, 0, &parentWasLoaded)) break;
    if (parentWasLoaded && !FindTreeNode(itemId, tree)) break;
  }
  if (!FindTreeNode(itemId, tree)) return false;
  const NodeID_rv node = MakeProjectTVNodeID(itemId);
  view.controller->DeselectAll(kTrue, kTrue);
  view.controller->Select(node, kTrue, kTrue);
  view.controller->ScrollToNode(node);
  return true;
}

void FindReferencedItem() {
  AcquireWaitCursor wait;
  const PMString selectedId = OptionValue(kSelectedItemIDOptionKey);
  const ServiceResult<PMString> referenced =
      GetPanelServiceClient()->GetDataFieldValue(selectedId, PMString("Item Reference"));
  if (AlertIfCallFailed(referenced.Outcome())) return;
  RevealItemInProjectTree(*referenced, ItemTree::kContentItems);
}
