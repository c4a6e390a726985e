// MTProjectDataExchangeHandler: the data-exchange handler of master-snippet drags (a master snippet of the
// library browser).
#pragma once

#include "panels/DragFlavors.h"
#include "panels/FlavorDataExchangeHandler.h"

class MTProjectDataExchangeHandler : public FlavorDataExchangeHandler<kMTProjectFlavor> {
 public:
  explicit MTProjectDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~MTProjectDataExchangeHandler() override = default;
};
