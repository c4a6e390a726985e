// MTProjectDataExchangeHandler: data-exchange handler of project-tree drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDataExchangeHandlerFor.h"

class MTProjectDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit MTProjectDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~MTProjectDataExchangeHandler() override = default;
};
