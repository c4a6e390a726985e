// CBTreeNodeDataExchangeHandler: data-exchange handler of content-browser item drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDataExchangeHandlerFor.h"

class CBTreeNodeDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit CBTreeNodeDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~CBTreeNodeDataExchangeHandler() override = default;
};
