// MTDialogController: controller of the log-in dialog; its cancel is remembered in the
// process-wide dialog cancelled flag, which every dialog runner clears before it opens its dialog.
#pragma once

#include "CDialogController.h"

class MTDialogController : public CDialogController {
 public:
  explicit MTDialogController(IPMUnknown* boss) : CDialogController(boss) {}
  ~MTDialogController() override = default;
};

void SetDialogCancelled(bool cancelled);
bool IsDialogCancelled();
