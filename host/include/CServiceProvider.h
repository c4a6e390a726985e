// Base of service providers: one service, no name, not the default provider, instantiation and
// threading policy 0. A provider overrides what differs.
#pragma once

#include "CPMUnknown.h"
#include "IK2ServiceProvider.h"

#pragma GCC visibility push(default)

class CServiceProvider : public CPMUnknown<IK2ServiceProvider> {
 public:
  explicit CServiceProvider(IPMUnknown* boss) : CPMUnknown(boss) {}

  void GetName(PMString*) override {}
  ServiceID GetServiceID() override { return kInvalidService; }
  bool16 IsDefaultServiceProvider() override { return kFalse; }
  int32 GetInstantiationPolicy() override { return 0; }
  bool16 HasMultipleIDs() const override { return kFalse; }
  void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override { serviceIDs.push_back(GetServiceID()); }
  int32 GetThreadingPolicy() const override { return 0; }
};

#pragma GCC visibility pop
