// MTProjectDataExchangeHandler: the data-exchange handler of master-snippet drags (a master snippet of the
// library browser).
#pragma once

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/FlavorDataExchangeHandler.h"

class MTProjectDataExchangeHandler : public FlavorDataExchangeHandler<kMTProjectFlavor> {
 public:
  explicit MTProjectDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~MTProjectDataExchangeHandler() override = default;
};
