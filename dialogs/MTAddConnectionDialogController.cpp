#include "dialogs/MTAddConnectionDialogController.h"

#include "CAlert.h"
#include "IPanelControlData.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "dialogs/WebHostList.h"

DEFINE_IMPLEMENTATION_GLUE(MTAddConnectionDialogController)

namespace {
bool gAddConnectionCancelled = false;
}

bool IsAddConnectionCancelled() { return gAddConnectionCancelled; }
void SetAddConnectionCancelled(bool cancelled) { gAddConnectionCancelled = cancelled; }

void MTAddConnectionDialogController::CancelDialog() { SetAddConnectionCancelled(true); }

WidgetID MTAddConnectionDialogController::ValidateDialogFields(IActiveContext* context) {
  WidgetID result = CDialogController::ValidateDialogFields(context);
  InterfacePtr<IPanelControlData> panel(QueryIfNilElseAddRef());
  if (!panel || !panel->FindWidget(kWebHostMarkerWidgetID, 9999)) return result;
  if (!ValidateHostUrl(GetTextControlData(kEntryTextWidgetID, panel))) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainNotValidLabelKey"));
    return kEntryTextWidgetID;
  }
  return result;
}
