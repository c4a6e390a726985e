// EBTreeNodeDataExchangeHandler: the data-exchange handler of rendering drags (an "Xml Rendering" node of the
// extension browser).
#pragma once

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/FlavorDataExchangeHandler.h"

class EBTreeNodeDataExchangeHandler : public FlavorDataExchangeHandler<kEBTreeNodeFlavor> {
 public:
  explicit EBTreeNodeDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~EBTreeNodeDataExchangeHandler() override = default;
};
