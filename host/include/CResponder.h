// Base of responders: finds its service provider on its own object; Respond is the responder's.
#pragma once

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IK2ServiceProvider.h"
#include "IResponder.h"

#pragma GCC visibility push(default)

class CResponder : public CPMUnknown<IResponder> {
 public:
  explicit CResponder(IPMUnknown* boss) : CPMUnknown(boss) {}

  IK2ServiceProvider* GetResponderService() override {
    IPMUnknown* provider = QueryInterface(kServiceProviderIID);
    if (!provider) return nullptr;
    provider->Release();  // it lives as long as this responder's object
    return static_cast<IK2ServiceProvider*>(provider);
  }
  void SignalFailed(ISignalMgr*) override {}
};

#pragma GCC visibility pop
