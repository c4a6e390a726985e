// CBTreeNodeDragSource: drag source of the rows of the content browser's item tree. An item drag
// carries the content-browser item flavor with the item and its display name.
#pragma once

#include "CDragDropSource.h"

class CBTreeNodeDragSource : public CDragDropSource {
 public:
  explicit CBTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~CBTreeNodeDragSource() override = default;

  // Any item row but the tree's root (WillDragTreeRow).
  bool16 WillDrag(IEvent* event) const override;
  // The drag data ItemID and DisplayName of the row's node, taken from the tree's own model;
  // "dragItemId" the item. A node the model does not hold adds no content.
  bool16 DoAddDragContent(IDragDropController* controller) override;
};
