// CBFieldDataExchangeHandler: data-exchange handler of content-browser field drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDataExchangeHandlerFor.h"

class CBFieldDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit CBFieldDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~CBFieldDataExchangeHandler() override = default;
};
