// The selection of a tree view, by node id. A change made with notifyOfChange is told to the tree
// widget's subject as kListSelectionChangedMessage (1899) on protocol kTreeViewControllerIID
// (1642). A tree view selects one node at a time unless its resource allows several.
#pragma once

#include "IPMUnknown.h"
#include "NodeID.h"

#pragma GCC visibility push(default)

class ITreeViewController : public IPMUnknown {
 public:
  enum { kDefaultIID = 1642 };  // kTreeViewControllerIID
  // The selected nodes, in the order they were selected.
  virtual void GetSelectedItems(NodeIDList& selected) const = 0;
  // Selects the node (in a single-selection tree: instead of the selected one).
  virtual void Select(const NodeID& node, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  virtual void Deselect(const NodeID& node, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  virtual void DeselectAll(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  virtual bool16 IsSelected(const NodeID& node) const = 0;
  // Scrolls the tree so that the node's row is in view (expanding its ancestors as needed).
  virtual void ScrollToNode(const NodeID& node) = 0;
};

#pragma GCC visibility pop
