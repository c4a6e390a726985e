// A service started when the host starts (host::RunStartupServices) and stopped when it stops
// (host::RunShutdownServices). Its class offers kStartupShutdownService through its service
// provider (the host's kStartupShutdownProviderImpl).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IStartupShutdownService : public IPMUnknown {
 public:
  enum { kDefaultIID = 261 };  // kStartupShutdownIID
  virtual void Startup() = 0;
  virtual void Shutdown() = 0;
};

#pragma GCC visibility pop
