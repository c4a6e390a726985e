// Base of a data-exchange handler of a drag flavor; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IDataExchangeHandler.h"

#pragma GCC visibility push(default)

class CDataExchangeHandlerFor : public CPMUnknown<IDataExchangeHandler> {
 public:
  explicit CDataExchangeHandlerFor(IPMUnknown* boss) : CPMUnknown<IDataExchangeHandler>(boss) {}
};

#pragma GCC visibility pop
