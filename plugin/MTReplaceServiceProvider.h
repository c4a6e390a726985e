// MTReplaceServiceProvider: service provider of the place signals.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CServiceProvider.h"

class MTReplaceServiceProvider : public CServiceProvider {
 public:
  explicit MTReplaceServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ~MTReplaceServiceProvider() override = default;
};
