// IVCustomDataExchangeHandler: the data-exchange handler of image-viewer drags (a thumbnail's media item).
#pragma once

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/FlavorDataExchangeHandler.h"

class IVCustomDataExchangeHandler : public FlavorDataExchangeHandler<kIVCustomFlavor> {
 public:
  explicit IVCustomDataExchangeHandler(IPMUnknown* boss) : FlavorDataExchangeHandler(boss) {}
  ~IVCustomDataExchangeHandler() override = default;
};
