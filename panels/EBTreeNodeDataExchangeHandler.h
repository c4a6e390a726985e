// EBTreeNodeDataExchangeHandler: data-exchange handler of extension-browser drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDataExchangeHandlerFor.h"

class EBTreeNodeDataExchangeHandler : public CDataExchangeHandlerFor {
 public:
  explicit EBTreeNodeDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss) {}
  ~EBTreeNodeDataExchangeHandler() override = default;
};
