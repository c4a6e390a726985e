// A service provider: tells the host which services (signals) the objects of its class serve.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"

#pragma GCC visibility push(default)

class PMString;

class IK2ServiceProvider : public IPMUnknown {
 public:
  enum { kDefaultIID = 285 };  // kServiceProviderIID

  virtual void GetName(PMString* name) = 0;
  // The service; with several, the first.
  virtual ServiceID GetServiceID() = 0;
  virtual bool16 IsDefaultServiceProvider() = 0;
  virtual int32 GetInstantiationPolicy() = 0;
  virtual bool16 HasMultipleIDs() const = 0;
  // Appends every service id to the list (the list is not cleared first).
  virtual void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) = 0;
  virtual int32 GetThreadingPolicy() const = 0;
};

#pragma GCC visibility pop
