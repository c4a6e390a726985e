// RVSelectionObserver: active-selection observer that refreshes the review tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "ActiveSelectionObserver.h"

class RVSelectionObserver : public ActiveSelectionObserver {
 public:
  explicit RVSelectionObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss) {}
  ~RVSelectionObserver() override = default;
};
