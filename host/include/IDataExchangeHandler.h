// The interface of a data-exchange handler of a drag flavor.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDataExchangeHandler : public IPMUnknown {
 public:
  enum { kDefaultIID = 40109 };  // kDataExchangeHandlerIID
};

#pragma GCC visibility pop
