// The session's service registry (interface 288 of the session): the providers of a service,
// in the order of their class ids.
#pragma once

#include "IK2ServiceProvider.h"

#pragma GCC visibility push(default)

class IK2ServiceRegistry : public IPMUnknown {
 public:
  enum { kDefaultIID = 288 };  // kK2ServiceRegistryIID
  virtual int32 GetServiceProviderCount(ServiceID service) = 0;
  // A fresh object of the nth provider's class, with a reference; null outside the count.
  virtual IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 n) = 0;
};

#pragma GCC visibility pop
