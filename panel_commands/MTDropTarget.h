// MTDropTarget: the drop target of the rows of the main panel's project tree. It takes layout page
// items (the host's page-item flavor carrying page items), content-browser items (19508) and
// library master snippets (19507), and tree nodes that travel as page-item drags without data,
// which it knows by the option "dragItemId" and the kind rules of ProjectTreeNodeTakesNode. The
// drop itself is ProjectTreeDrop's.
#pragma once

#include "CDragDropTarget.h"

class MTDropTarget : public CDragDropTarget {
 public:
  explicit MTDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}
  ~MTDropTarget() override = default;

  // The first flavor the drag offers of the page-item flavor, 19508 and 19507, answered with the
  // drop and move fields set, when the row's node takes the drag: a page-item drag carrying page
  // items is taken whatever "dragItemId" holds; otherwise the dragged node ("dragItemId") must
  // pass the kind rules. Rows of other trees than the project tree, and rows without an item node,
  // take nothing.
  DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator* iterator, const IDragDropSource* source,
                                            const IDragDropController* controller) const override;
  // Shows the host's drag cursor 370.
  void DoDragEnter() override;
  // Under the wait cursor: on a tree-node widget, page items carried by the drag are saved under
  // the row's item, any other drag is a node drop; kSuccess after a node drop that reached the
  // server (and on a widget that is no tree-node widget, where nothing is done), kFailure else.
  ErrorCode ProcessDragDropCommand(IDragDropController* controller, DragDrop::CommandType type) override;
};

// The drag's page-item flavor internalised gives a handler whose scrap holds at least one page
// item. False without a controller, when the drag offers no page-item flavor, or its scrap is
// empty (a tree node dragged as a page-item drag carries none).
bool DragCarriesPageItems(IDragDropController* controller);
