// MTDrawablePageItemObserver: observer of tagged page items that rebuilds the review tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class MTDrawablePageItemObserver : public CObserver {
 public:
  explicit MTDrawablePageItemObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTDrawablePageItemObserver() override = default;
};
