#include "panel_commands/ModalDialogs.h"

#include "IControlView.h"
#include "IDialog.h"
#include "IDialogController.h"
#include "IDialogMgr.h"
#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "plugin/FolionetID.h"
#include "plugin/FrameCalls.h"
#include "plugin/MTAddConnectionDialogController.h"

bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut) {
  InterfacePtr<IApplication> application(GetExecutionContextSession());
  if (!application) return false;
  InterfacePtr<IDialogMgr> dialogMgr(application);
  if (!dialogMgr) return false;
  RsrcSpec rsrc(WLocaleSetting::GetLocale(), kFolionetPluginID, kViewRsrcType, kMTWebHostDialogRsrcID, kTrue);
  InterfacePtr<IDialog> dialog(dialogMgr->CreateNewDialog(rsrc, IDialog::kMovableModal));
  if (!dialog) return false;
  InterfacePtr<IDialogController> controller(dialog->GetDialogPanel());
  if (!controller) return false;
  InterfacePtr<IWindow> window(dialog);
  if (window) window->SetTitle(title);

  controller->SetTextControlData(kMTHostTextWidgetID, host);
  controller->SetTextControlData(kMTHostLabelWidgetID, label);
  controller->SetTextControlData(kMTHostHintWidgetID, hint);
  SetAddConnectionCancelled(false);
  dialog->Open();
  dialog->WaitForDialog();
  if (IsAddConnectionCancelled()) return false;
  if (hostOut) *hostOut = controller->GetTextControlData(kMTHostTextWidgetID);
  return true;
}
