// Tree views: the controller (selection), the manager (rows) and the lazy walk of the hierarchy
// adapter that lays the rows out.
#include <algorithm>
#include <unordered_map>

#include "CPMUnknown.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "ITreeViewController.h"
#include "ITreeViewHierarchyAdapter.h"
#include "ITreeViewMgr.h"
#include "ITreeViewWidgetMgr.h"
#include "UIState.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"

const NodeID kInvalidNodeID;

namespace host::ui {
namespace {

// Depth starts at -1 for the root, so the root's children are at 0 and the walk gives up on nodes
// deeper than 1000.
constexpr int32 kMaxDepth = 1000;

std::string Describe(const NodeID& node) {
  return node.IsValid() ? node.Get()->GetDescription().GetUTF8String() : std::string("(invalid)");
}

bool Contains(const std::set<NodeID>& nodes, const NodeID& node) { return nodes.count(node) != 0; }

// One switch for all trees. Turning it off stops new notes but leaves those already kept.
bool gKeepAdapterCalls = true;  // KeepAdapterCalls

void NoteCall(TreeState& state, std::string call) {
  if (gKeepAdapterCalls) state.calls.push_back(std::move(call));
}

// The rows own the views, and children only points into them. It has to be rebuilt whenever rows
// are added or taken away, or it would point at widgets that have ended.
void SetChildrenFromRows(Widget* tree) {
  tree->children.clear();
  for (auto& row : tree->tree->rows)
    if (row.view && row.view->Root()) tree->children.push_back(row.view->Root());
}

// Fills the row through the tree's widget manager.
void ApplyNodeData(Widget* tree, TreeRowState& row) {
  ITreeViewWidgetMgr* mgr = static_cast<ITreeViewWidgetMgr*>(Peek(tree, kTreeViewWidgetMgrIID));
  if (!mgr || !row.view || !row.view->Root()) return;
  IPanelControlData* panel = static_cast<IPanelControlData*>(Peek(row.view->Root(), kPanelControlDataIID));
  mgr->ApplyNodeDataToWidget(row.node, panel, 0);
}

// Builds the row but does not fill it; ApplyNodeData does that later. A tree without a widget
// manager, or a style without a resource, gets an empty panel, so the node still has its place
// among the rows.
std::unique_ptr<ViewInstance> MakeRow(Widget* tree, const NodeID& node) {
  TreeState& state = *tree->tree;
  ITreeViewWidgetMgr* mgr = static_cast<ITreeViewWidgetMgr*>(Peek(tree, kTreeViewWidgetMgrIID));
  ViewResource resource;
  resource.kind = "panel";
  if (mgr) {
    if (!state.stylesRegistered) {
      // Set before the call, so the styles are registered once for the tree even if the manager's
      // code leads back here.
      state.stylesRegistered = true;
      mgr->RegisterRowStyle();
    }
    PluginID plugin;
    RsrcID rsrc = 0;
    const int32 style = mgr->GetWidgetTypeForNode(node);
    if (mgr->GetStyleWidget(style, plugin, rsrc)) {
      if (const ViewResource* found = FindViewResource(plugin, ViewID(static_cast<uint32>(rsrc)))) {
        // A copy, so that the kind can be changed for this row while the registered resource keeps
        // its own.
        resource = *found;
        resource.kind = "panel";
      } else {
        ReportFailure("tree view " + Hex(tree->id.Get()) + ": no view resource " + std::to_string(rsrc) +
                      " of plug-in " + Hex(plugin.Get()) + " for its row style " + std::to_string(style));
      }
    }
  }
  auto view = BuildView(resource, tree, nullptr);
  if (view && view->Root()) view->Root()->rowNode = node;
  return view;
}

}  // namespace

// Brings the rows in line with the root, the expanded nodes and the adapter. It returns at once
// when nothing has changed, so callers can ask before each use of the rows. A view is carried over
// from the old rows where its node is still there, built where the node is new, and ended where
// the node is gone.
void LayoutTree(Widget* tree) {
  if (!tree || !tree->tree || !tree->tree->needsLayout) return;
  TreeState& state = *tree->tree;
  // Cleared before the work starts: if the adapter or the widget manager changes the tree during
  // the layout, the flag is set again and the next call sees it.
  state.needsLayout = false;
  auto* adapter = static_cast<ITreeViewHierarchyAdapter*>(Peek(tree, kTreeViewHierarchyAdapterIID));
  std::vector<TreeRowState> old;
  old.swap(state.rows);
  std::vector<TreeRowState> rows;
  std::vector<size_t> fresh;  // rows made now, filled once the rows are in place
  if (adapter) {
    // The root is asked for once and then remembered until ChangeRoot forgets it.
    if (!state.rootKnown) {
      NoteCall(state, "root");
      state.root = adapter->GetRootNode();
      state.rootKnown = true;
    }
    // Depth-first over the root and the expanded nodes; nothing below a collapsed node is asked.
    // The old rows that have a view, by their node's description: a row is found again without
    // going through all of them.
    std::unordered_map<std::string, std::vector<size_t>> oldRows;
    for (size_t i = 0; i < old.size(); ++i)
      if (old[i].view) oldRows[Describe(old[i].node)].push_back(i);
    struct Walker {
      Widget* tree;
      TreeState& state;
      ITreeViewHierarchyAdapter* adapter;
      std::vector<TreeRowState>& old;
      std::unordered_map<std::string, std::vector<size_t>>& oldRows;
      std::vector<TreeRowState>& rows;
      std::vector<size_t>& fresh;
      // The first old row of the node that still has its view; null when there is none.
      TreeRowState* OldRow(const NodeID& node) {
        const auto named = oldRows.find(Describe(node));
        if (named == oldRows.end()) return nullptr;
        // The description only narrows the search, since different nodes may share one; the
        // comparison decides. A view already taken over is null here, so a node met twice in the
        // walk does not get the same view twice.
        for (size_t i : named->second)
          if (old[i].view && old[i].node == node) return &old[i];
        return nullptr;
      }
      // Adds the node's row, then goes through its children if it is expanded. With a hidden root
      // whose children are A and C, and A expanded over B, the rows come out as A at depth 0, B at
      // 1 and C at 0.
      void Visit(const NodeID& node, int32 depth, bool shown) {
        if (depth > kMaxDepth) {  // an adapter whose expanded nodes lead back to themselves
          ReportFailure("tree view " + Hex(tree->id.Get()) + ": more than " + std::to_string(kMaxDepth) +
                        " levels below the root, at " + Describe(node));
          return;
        }
        if (shown) {
          TreeRowState row;
          row.node = node;
          row.depth = depth;
          if (TreeRowState* was = OldRow(node)) {
            // A row taken over keeps its widgets as they are and is not filled again; NodeChanged
            // is the way to refresh it.
            row.view = std::move(was->view);
          } else {
            row.view = MakeRow(tree, node);
            // The size before the push is the place the row is about to take. Places are kept
            // rather than pointers, because the vector may move its rows as it grows.
            fresh.push_back(rows.size());
          }
          rows.push_back(std::move(row));
        }
        // The root is always gone into, without being listed in expanded. The adapter is not asked
        // how many children a collapsed node has.
        if (!(node == state.root) && !Contains(state.expanded, node)) return;
        const std::string name = Describe(node);
        NoteCall(state, "children " + name);
        const int32 count = adapter->GetNumChildren(node);
        for (int32 i = 0; i < count; ++i) {
          // A child turned down is not fetched, but the numbering stays the adapter's: of three
          // children with the middle one refused, 0 and 2 are fetched.
          if (!adapter->ShouldAddNthChild(node, i)) continue;
          NoteCall(state, "child " + name + " " + std::to_string(i));
          NodeID child = adapter->GetNthChild(node, i);
          if (child.IsValid()) Visit(child, depth + 1, true);
        }
      }
    } walker{tree, state, adapter, old, oldRows, rows, fresh};
    if (state.root.IsValid()) walker.Visit(state.root, -1, state.showRoot);
  }
  const bool shown = tree->view && tree->view->shown;
  for (auto& row : old)
    if (row.view) row.view.reset();  // rows of nodes that are gone
  state.rows = std::move(rows);
  SetChildrenFromRows(tree);
  // By now the tree holds its new rows and children, so a widget manager that looks at the tree
  // while it fills a row finds them complete.
  for (size_t index : fresh) {
    TreeRowState& row = state.rows[index];
    ApplyNodeData(tree, row);
    if (shown) ShowView(row.view.get());
  }
}

namespace {

Widget* TreeOf(const IPMUnknown* anyInterface) {
  Widget* w = WidgetOf(anyInterface);
  return w && w->tree ? w : nullptr;
}

class TreeViewControllerImpl : public CPMUnknown<ITreeViewController> {
 public:
  using CPMUnknown::CPMUnknown;
  void GetSelectedItems(NodeIDList& selected) const override {
    selected.clear();
    if (Widget* tree = TreeOf(this)) selected = tree->tree->selected;
  }
  void Select(const NodeID& node, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* tree = TreeOf(this);
    if (!tree || !node.IsValid()) return;
    NodeIDList& selected = tree->tree->selected;
    // In a single-selection tree the new node replaces the old one; otherwise it is added, though
    // not twice. Selecting a node that is already selected still goes through Changed, so
    // observers are told again.
    if (!tree->tree->multiple) selected.clear();
    if (selected.Location(node) < 0) selected.push_back(node);
    Changed(tree, invalidate, notifyOfChange);
  }
  void Deselect(const NodeID& node, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* tree = TreeOf(this);
    if (!tree) return;
    NodeIDList& selected = tree->tree->selected;
    const int32 index = selected.Location(node);
    // Unlike Select, this tells no one when there is nothing to change.
    if (index < 0) return;
    selected.erase(selected.begin() + index);
    Changed(tree, invalidate, notifyOfChange);
  }
  void DeselectAll(bool16 invalidate, bool16 notifyOfChange) override {
    Widget* tree = TreeOf(this);
    if (!tree || tree->tree->selected.empty()) return;
    tree->tree->selected.clear();
    Changed(tree, invalidate, notifyOfChange);
  }
  bool16 IsSelected(const NodeID& node) const override {
    Widget* tree = TreeOf(this);
    return tree && tree->tree->selected.Location(node) >= 0 ? kTrue : kFalse;
  }
  void ScrollToNode(const NodeID& node) override {
    Widget* tree = TreeOf(this);
    if (!tree || !node.IsValid()) return;
    // Its ancestors are expanded, so that the node gets a row.
    auto* adapter = static_cast<ITreeViewHierarchyAdapter*>(Peek(tree, kTreeViewHierarchyAdapterIID));
    TreeState& state = *tree->tree;
    if (adapter) {
      NodeID parent = adapter->GetParentNode(node);
      // Ends at the root, at a node without a parent, or after 1000 steps, so parents that lead
      // round in a circle cannot hold it up. The node itself is not expanded.
      for (int guard = 0; parent.IsValid() && !(parent == state.root) && guard < 1000; ++guard) {
        // The insert tells whether the parent was still collapsed; only then is a new layout
        // needed.
        if (state.expanded.insert(parent).second) state.needsLayout = true;
        parent = adapter->GetParentNode(parent);
      }
    }
    state.scrolledTo = node;
    ++tree->invalidations;
  }

 private:
  static void Changed(Widget* tree, bool16 invalidate, bool16 notifyOfChange) {
    if (invalidate) ++tree->invalidations;
    if (notifyOfChange) Notify(tree, kListSelectionChangedMessage, kTreeViewSelectionProtocol);
  }
};

class TreeViewMgrImpl : public CPMUnknown<ITreeViewMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  void ChangeRoot(bool16) override {
    Widget* tree = TreeOf(this);
    if (!tree) return;
    TreeState& state = *tree->tree;
    // The views are hidden while they still exist; clearing the rows then ends them, and children
    // must go too because it points into them.
    HideRows(tree, 0, state.rows.size());
    state.rows.clear();
    tree->children.clear();
    state.rootKnown = false;
    state.root = NodeID();
    // The expanded nodes belonged to the old hierarchy. The new root is not asked for here but at
    // the next layout.
    state.expanded.clear();
    state.needsLayout = true;
    ++tree->invalidations;
    if (!state.selected.empty()) {
      // Emptied before the notification, so an observer that reads the selection gets the empty
      // one. Telling observers comes last, when the rest of the state has been reset.
      state.selected.clear();
      Notify(tree, kListSelectionChangedMessage, kTreeViewSelectionProtocol);
    }
  }
  // Only marks the tree; the children's rows appear at the next LayoutTree. A node already
  // expanded causes no new layout.
  void ExpandNode(const NodeID& node) override {
    Widget* tree = TreeOf(this);
    if (tree && tree->tree->expanded.insert(node).second) tree->tree->needsLayout = true;
  }
  bool16 IsNodeExpanded(const NodeID& node) const override {
    Widget* tree = TreeOf(this);
    return tree && Contains(tree->tree->expanded, node) ? kTrue : kFalse;
  }
  void NodeChanged(const NodeID& node, bool16 recursive, bool16 invalidate) override {
    Widget* tree = TreeOf(this);
    if (!tree) return;
    TreeState& state = *tree->tree;
    if (invalidate) ++tree->invalidations;
    for (auto& row : state.rows) {
      if (!(row.node == node)) continue;
      // The given node equals the old one but may carry newer data, so the row and its root widget
      // take it over before they are filled.
      row.node = node;
      if (row.view && row.view->Root()) row.view->Root()->rowNode = node;
      ApplyNodeData(tree, row);
      // The children may have changed as well, and a layout asks the adapter for them again.
      if (recursive) state.needsLayout = true;
      return;
    }
    state.needsLayout = true;  // a node without a row gets one at the next layout
  }
  void BeforeNodeDeleted(const NodeID& node) override {
    Widget* tree = TreeOf(this);
    if (!tree) return;
    TreeState& state = *tree->tree;
    for (size_t i = 0; i < state.rows.size(); ++i) {
      if (!(state.rows[i].node == node)) continue;
      // The rows below a node are those that follow it and lie deeper. With depths 0, 1, 2, 1, 0
      // and the node in row 1, end stops at 3, so rows 1 and 2 go.
      size_t end = i + 1;
      while (end < state.rows.size() && state.rows[end].depth > state.rows[i].depth) ++end;
      // Has to come before the erase, which destroys the views.
      HideRows(tree, i, end);
      state.rows.erase(state.rows.begin() + static_cast<long>(i), state.rows.begin() + static_cast<long>(end));
      SetChildrenFromRows(tree);
      break;
    }
    // The node is forgotten even when it has no row, for example below a collapsed parent. No
    // selection notification is sent here.
    const int32 index = state.selected.Location(node);
    if (index >= 0) state.selected.erase(state.selected.begin() + index);
    state.expanded.erase(node);
    ++tree->invalidations;
  }

 private:
  // Hides the rows from up to but not including to. It removes none of them; the callers do that
  // afterwards.
  static void HideRows(Widget* tree, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (tree->tree->rows[i].view) HideView(tree->tree->rows[i].view.get());
  }
};

}  // namespace

void RegisterTreeViewImplementations(ObjectModel& model) {
  RegisterHostImpl<TreeViewControllerImpl>(model, kTreeViewControllerImpl);
  RegisterHostImpl<TreeViewMgrImpl>(model, kTreeViewMgrImpl);
}

std::vector<TreeRow> TreeRows(IControlView* view) {
  std::vector<TreeRow> rows;
  Widget* tree = TreeOf(view);
  if (!tree) return rows;
  // Pending changes are worked in first, so the result shows the tree as it is now. The widget
  // pointers in it are borrowed from the rows and hold only until those rows go.
  LayoutTree(tree);
  for (auto& row : tree->tree->rows) {
    TreeRow out;
    out.node = row.node;
    out.depth = row.depth;
    out.widget = row.view ? ViewOf(row.view->Root()) : nullptr;
    out.description = Describe(row.node);
    rows.push_back(out);
  }
  return rows;
}

// Gives a copy of the notes and starts no layout, so expansions not yet laid out have left no
// calls here.
std::vector<std::string> AdapterCalls(IControlView* view) {
  Widget* tree = TreeOf(view);
  return tree ? tree->tree->calls : std::vector<std::string>();
}

void ClearAdapterCalls(IControlView* view) {
  if (Widget* tree = TreeOf(view)) tree->tree->calls.clear();
}

void KeepAdapterCalls(bool keep) { gKeepAdapterCalls = keep; }

NodeID ScrolledToNode(IControlView* view) {
  Widget* tree = TreeOf(view);
  return tree ? tree->tree->scrolledTo : NodeID();
}

}  // namespace host::ui
