// MTTreeviewObserver: observer of tree selection changes.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class MTTreeviewObserver : public CObserver {
 public:
  explicit MTTreeviewObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTTreeviewObserver() override = default;
};
