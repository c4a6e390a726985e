// MTDialogObserver: observer of the settings dialog's buttons.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDialogObserver.h"

class MTDialogObserver : public CDialogObserver {
 public:
  explicit MTDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
  ~MTDialogObserver() override = default;
};
