// CBFieldDataExchangeHandler: the data-exchange handler of content-browser field drags (a field of the field
// tree).
#pragma once

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/FlavorDataExchangeHandler.h"

class CBFieldDataExchangeHandler : public FlavorDataExchangeHandler<kCBFieldFlavor> {
 public:
  explicit CBFieldDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~CBFieldDataExchangeHandler() override = default;
};
