#include "dialogs/MTDialogController.h"

#include "CAlert.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "InterfacePtr.h"
#include "WidgetBaseIds.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/ProjectFolder.h"

DEFINE_IMPLEMENTATION_GLUE(MTDialogController)

namespace {
bool gDialogCancelled = false;
}

void SetDialogCancelled(bool cancelled) { gDialogCancelled = cancelled; }
bool IsDialogCancelled() { return gDialogCancelled; }

void MTDialogController::CancelDialog() { SetDialogCancelled(true); }

WidgetID MTDialogController::ValidateDialogFields(IActiveContext* context) {
  const WidgetID base = CDialogController::ValidateDialogFields(context);
  InterfacePtr<IDialogController> controller(this, kDialogControllerIID);
  if (!controller) return base;
  InterfacePtr<IPanelControlData> panel(controller->QueryIfNilElseAddRef());
  if (!panel) return base;
  // The settings dialog: the project folder is the cache's root, and only a full path names one.
  if (panel->FindWidget(kProjectFolderTextWidgetID, 9999)) {
    if (IsAbsoluteProjectFolder(controller->GetTextControlData(kProjectFolderTextWidgetID, panel))) return base;
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTProjectFolderNotAbsoluteStringKey"));
    return kProjectFolderTextWidgetID;
  }
  if (!panel->FindWidget(kLogInMarkerWidgetID, 9999)) return base;
  if (controller->GetTextControlData(kLogInUserWidgetID, panel).IsEmpty()) return kLogInUserWidgetID;
  if (controller->GetTextControlData(kLogInPasswordWidgetID, panel).IsEmpty()) return kLogInPasswordWidgetID;
  PMString server = controller->GetTextControlData(kLogInServerWidgetID, panel);
  server.Translate();
  PMString placeholder(kFolionetStringPrefix "kMTSelectWebHostStringKey");
  placeholder.Translate();
  if (server == placeholder) return kLogInServerWidgetID;
  return base;
}
