// MTButtonObserver: observer of the panels' buttons.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class MTButtonObserver : public CObserver {
 public:
  explicit MTButtonObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTButtonObserver() override = default;
};
