// CBTreeNodeDataExchangeHandler: the data-exchange handler of content-browser item drags (an item of the item
// tree).
#pragma once

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/FlavorDataExchangeHandler.h"

class CBTreeNodeDataExchangeHandler : public FlavorDataExchangeHandler<kCBTreeNodeFlavor> {
 public:
  explicit CBTreeNodeDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~CBTreeNodeDataExchangeHandler() override = default;
};
