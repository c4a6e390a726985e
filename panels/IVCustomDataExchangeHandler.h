// IVCustomDataExchangeHandler: data-exchange handler of image-viewer drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDataExchangeHandlerFor.h"

class IVCustomDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit IVCustomDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~IVCustomDataExchangeHandler() override = default;
};
