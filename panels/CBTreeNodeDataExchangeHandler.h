// CBTreeNodeDataExchangeHandler: the data-exchange handler of content-browser item drags (an item of the item
// tree).
#pragma once

#include "panels/DragFlavors.h"
#include "panels/FlavorDataExchangeHandler.h"

class CBTreeNodeDataExchangeHandler : public FlavorDataExchangeHandler<kCBTreeNodeFlavor> {
 public:
  explicit CBTreeNodeDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~CBTreeNodeDataExchangeHandler() override = default;
};
