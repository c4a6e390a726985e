// MTDialogController: controller of the log-in dialog.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDialogController.h"

class MTDialogController : public CDialogController {
 public:
  explicit MTDialogController(IPMUnknown* boss) : CDialogController(boss) {}
  ~MTDialogController() override = default;
};
