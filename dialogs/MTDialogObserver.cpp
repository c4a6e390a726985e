#include "dialogs/MTDialogObserver.h"

#include "CAlert.h"
#include "FileUtils.h"
#include "IControlView.h"
#include "IDialog.h"
#include "IDialogController.h"
#include "IDocument.h"
#include "IPanelControlData.h"
#include "ISession.h"
#include "ISubject.h"
#include "IWidgetParent.h"
#include "InterfacePtr.h"
#include "SDKFolderChooser.h"
#include "plugin_frame/FolionetID.h"
#include "dialogs/MTDialogController.h"
#include "dialogs/ModalDialogs.h"
#include "plugin_frame/ImplementationGlue.h"
#include "dialogs/WebHostList.h"
#include "document_helpers/StringHelpers.h"

DEFINE_IMPLEMENTATION_GLUE(MTDialogObserver)

namespace {

const WidgetID kObservedButtons[] = {kProjectFolderButtonWidgetID, kAddHostButtonWidgetID,
                                     kDeleteHostButtonWidgetID, kEditHostButtonWidgetID};
// The focus given to the dialog window after a confirmed delete.

bool AnyDocumentOpen() {
  InterfacePtr<IApplication> application(GetExecutionContextSession());
  if (!application) return false;
  InterfacePtr<IDocumentList> documents(application->QueryDocumentList());
  return documents && documents->GetDocCount() > 0;
}

void ChooseProjectFolder(IDialogController* controller) {
  if (AnyDocumentOpen()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMTCloseOpenedDocuments"));
    return;
  }
  SDKFolderChooser chooser;
  chooser.SetTitle(Translated(kFolionetStringPrefix "kMTChooseFolderStringKey"));
  chooser.ShowDialog();
  if (!chooser.IsChosen()) return;
  controller->SetTextControlData(kProjectFolderTextWidgetID, FileUtils::SysFileToPMString(chooser.GetIDFile()),
                                 nullptr, kTrue, kTrue);
}

void EnableButton(IPanelControlData* panel, WidgetID id, bool enable) {
  IControlView* button = panel->FindWidget(id, 9999);
  if (!button) return;
  if (enable) button->Enable(kTrue, kTrue);
  else button->Disable(kTrue);
}

}  // namespace

void MTDialogObserver::AutoAttach() {
  CDialogObserver::AutoAttach();
  InterfacePtr<IPanelControlData> panel(this);
  if (!panel) return;
  for (WidgetID id : kObservedButtons) AttachToWidget(id, kTriStateControlDataIID, panel);
}

void MTDialogObserver::AutoDetach() {
  CDialogObserver::AutoDetach();
  InterfacePtr<IPanelControlData> panel(this);
  if (!panel) return;
  for (WidgetID id : kObservedButtons) DetachFromWidget(id, kTriStateControlDataIID, panel);
}

void MTDialogObserver::Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) {
  CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
  if (theChange != kTrueStateMessage || protocol != kTriStateControlDataIID) return;
  InterfacePtr<IControlView> pressed(theSubject);
  if (!pressed) return;
  const WidgetID id = pressed->GetWidgetID();
  InterfacePtr<IDialogController> controller(this);
  if (!controller) return;
  InterfacePtr<IPanelControlData> panel(controller->QueryIfNilElseAddRef());
  if (!panel) return;

  if (id == kProjectFolderButtonWidgetID) {
    ChooseProjectFolder(controller);
    return;
  }
  WidgetID focus = id;
  const PMString hint = Translated(kFolionetStringPrefix "kUrlHintStringKey");
  const PMString label(kFolionetStringPrefix "kMTWebserverStringKey");
  if (id == kAddHostButtonWidgetID) {
    PMString typed;
    if (RunWebHostDialog(PMString(kFolionetStringPrefix "kMTAddStringKey"), PMString(""), label, hint, &typed))
      AddWebHost(panel, typed);
    else
      SetDialogCancelled(false);
  } else if (id == kEditHostButtonWidgetID) {
    PMString typed;
    if (RunWebHostDialog(PMString(kFolionetStringPrefix "kMTEditStringKey"), GetSelectedWebHost(panel), label, hint,
                         &typed))
      EditWebHost(panel, typed);
    else
      SetDialogCancelled(false);
  } else if (id == kDeleteHostButtonWidgetID) {
    const int16 answer = CAlert::ModalAlert(PMString(kFolionetStringPrefix "kDeleteMessageStringKey"), PMString("OK"),
                                            PMString("Cancel"), PMString(""), 2, 4);
    // 2 is Cancel; 0 is no button at all (an alert nobody answered), which deletes nothing either.
    if (answer != 2 && answer != 0) {
      DeleteSelectedWebHost(panel);
      EnableButton(panel, kDeleteHostButtonWidgetID, false);
      EnableButton(panel, kEditHostButtonWidgetID, false);
      focus = kFocusAfterDeleteWidgetID;
    }
  } else {
    return;
  }
  // The dialog's window keeps the focus on the button pressed (after a confirmed delete: the id
  // FocusAfterDelete).
  InterfacePtr<IWidgetParent> parent(this);
  InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(kWindowIID)) : nullptr);
  if (window) window->SetFocusWidget(focus);
}
