#include "dialogs/MTConnectionsListBoxObserver.h"

#include "IControlView.h"
#include "IDialog.h"
#include "IDialogController.h"
#include "IPanelControlData.h"
#include "ISubject.h"
#include "ITreeViewController.h"
#include "IWidgetParent.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTConnectionsListBoxObserver)

void MTConnectionsListBoxObserver::AutoAttach() {
  InterfacePtr<ISubject> subject(this);
  if (subject && !subject->IsAttached(ISubject::kRegularAttachment, this, kTreeViewSelectionProtocol, kObserverIID))
    subject->AttachObserver(ISubject::kRegularAttachment, this, kTreeViewSelectionProtocol, kObserverIID);
}

void MTConnectionsListBoxObserver::AutoDetach() {
  InterfacePtr<ISubject> subject(this);
  if (subject) subject->DetachObserver(ISubject::kRegularAttachment, this, kTreeViewSelectionProtocol, kObserverIID);
}

void MTConnectionsListBoxObserver::Update(ClassID theChange, ISubject*, PMIID protocol, void*) {
  if (theChange != kListSelectionChangedMessage || protocol != kTreeViewSelectionProtocol) return;
  // The settings dialog that encloses the list, its controller and its panel.
  InterfacePtr<IWidgetParent> parent(this);
  if (!parent) return;
  InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(kDialogIID)));
  if (!dialog) return;
  InterfacePtr<IDialogController> controller(dialog->GetDialogPanel());
  if (!controller) return;
  InterfacePtr<IPanelControlData> panel(controller->QueryIfNilElseAddRef());
  if (!panel) return;
  IControlView* editButton = panel->FindWidget(kEditHostButtonWidgetID, 9999);
  IControlView* deleteButton = panel->FindWidget(kDeleteHostButtonWidgetID, 9999);
  InterfacePtr<ITreeViewController> list(this);
  if (!editButton || !deleteButton || !list) return;
  NodeIDList selected;
  list->GetSelectedItems(selected);
  for (IControlView* button : {editButton, deleteButton}) {
    if (selected.empty()) button->Disable(kTrue);
    else button->Enable(kTrue, kTrue);
  }
}
