// MTAddConnectionDialogController: controller of the add/edit web-host dialog.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDialogController.h"

class MTAddConnectionDialogController : public CDialogController {
 public:
  explicit MTAddConnectionDialogController(IPMUnknown* boss) : CDialogController(boss) {}
  ~MTAddConnectionDialogController() override = default;
};
