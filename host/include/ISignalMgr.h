// The signal manager handed to responders: the service (signal) being sent and, through
// QueryInterface, the interfaces of the signal's data (for example a document signal's data).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ISignalMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 292 };  // kSignalMgrIID
  virtual ServiceID GetServiceID() const = 0;
};

#pragma GCC visibility pop
