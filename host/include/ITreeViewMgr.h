// The rows of a tree view. The tree asks its hierarchy adapter (ITreeViewHierarchyAdapter) for
// the nodes it shows, lazily, as a real tree view does: the root, and the children of the root
// and of every expanded node, when it lays its rows out (when it is shown, and again at the next
// user action after it was told of a change). Each shown node gets a row widget from the tree's
// widget manager (ITreeViewWidgetMgr), which fills it.
#pragma once

#include "IPMUnknown.h"
#include "NodeID.h"

#pragma GCC visibility push(default)

class ITreeViewMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 1643 };  // kTreeViewMgrIID
  // Forgets every row and the selection and shows the tree again from the adapter's root.
  virtual void ChangeRoot(bool16 forceRebuild = kFalse) = 0;
  virtual void ExpandNode(const NodeID& node) = 0;
  virtual bool16 IsNodeExpanded(const NodeID& node) const = 0;
  // The node changed: its row (and, with recursive, its children) is filled again. A node that
  // has no row yet gets one at the next layout.
  virtual void NodeChanged(const NodeID& node, bool16 recursive = kFalse, bool16 invalidate = kTrue) = 0;
  // The node is about to go: its row and its children's rows go, and it leaves the selection.
  virtual void BeforeNodeDeleted(const NodeID& node) = 0;
};

#pragma GCC visibility pop
