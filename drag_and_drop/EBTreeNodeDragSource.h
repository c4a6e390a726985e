// EBTreeNodeDragSource: drag source of the rows of the extension browser. An "Xml Rendering" node
// travels with the rendering flavor and its id; every other node as the host's page-item flavor
// without data, which the layout's rendering drop does not take.
#pragma once

#include "CDragDropSource.h"

class EBTreeNodeDragSource : public CDragDropSource {
 public:
  explicit EBTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~EBTreeNodeDragSource() override = default;

  // Any item row but the tree's root (WillDragTreeRow).
  bool16 WillDrag(IEvent* event) const override;
  // An "Xml Rendering" node (without case): the drag data ItemID and the option
  // "dragSrcFlavor", both the node's id. Any other node: one drag item of the page-item flavor.
  bool16 DoAddDragContent(IDragDropController* controller) override;
};
