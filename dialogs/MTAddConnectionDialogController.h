// MTAddConnectionDialogController: controller of the add/edit web-host dialog (view 278). A host
// that fails ValidateHostUrl keeps the dialog open on the host field; a cancel is remembered in
// the add-connection cancelled flag, which the dialog's runner clears before it opens the dialog
// and reads after it closed. The flag is separate from the other dialogs' cancelled flag.
#pragma once

#include "CDialogController.h"

class MTAddConnectionDialogController : public CDialogController {
 public:
  explicit MTAddConnectionDialogController(IPMUnknown* boss) : CDialogController(boss) {}
  ~MTAddConnectionDialogController() override = default;

  void CancelDialog() override;
  WidgetID ValidateDialogFields(IActiveContext* context) override;
};

bool IsAddConnectionCancelled();
void SetAddConnectionCancelled(bool cancelled);
