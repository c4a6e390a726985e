// MTDialogController: controller of the plug-in's modal dialogs. A cancel is remembered in the
// process-wide dialog cancelled flag, which every dialog runner clears before it opens its dialog
// and reads after the modal loop; the log-in dialog is refused while its fields are incomplete, the
// settings dialog while its project folder is not a full path.
#pragma once

#include "CDialogController.h"
#include "IDTypes.h"
#include "plugin_frame/FolionetID.h"

class MTDialogController : public CDialogController {
 public:
  explicit MTDialogController(IPMUnknown* boss) : CDialogController(boss) {}
  ~MTDialogController() override = default;

  // Sets the cancelled flag and nothing else.
  void CancelDialog() override;
  // In the log-in dialog (the one holding the marker widget): the user name, then the password,
  // then the server drop-down when its placeholder entry is still chosen. In the settings dialog
  // (the one holding the project folder's field): the project folder, which must be a full path
  // (a warning says so). Otherwise the base's.
  WidgetID ValidateDialogFields(IActiveContext* context) override;
};

void SetDialogCancelled(bool cancelled);
bool IsDialogCancelled();
