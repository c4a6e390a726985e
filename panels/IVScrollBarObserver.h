// IVScrollBarObserver: observer of the image viewer's scroll bar.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class IVScrollBarObserver : public CObserver {
 public:
  explicit IVScrollBarObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~IVScrollBarObserver() override = default;
};
