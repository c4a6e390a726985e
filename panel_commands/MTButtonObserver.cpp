/*
 * Ties the panels' push buttons to their commands: AutoAttach subscribes to the widget's boolean
 * control data, and Update passes the pressed widget's id to RunPanelButton. Attaching and
 * detaching both ask ObservedButton first, so a widget outside the button table is left alone.
 */
#include "panel_commands/MTButtonObserver.h"

#include "HostIds.h"
#include "IControlView.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "panel_commands/PanelButtonCommands.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTButtonObserver)

namespace {

// The widget id of the observer's button when it is one of the table's buttons.
bool ObservedButton(IPMUnknown* self, WidgetID* id) {
  InterfacePtr<IControlView> view(self, kControlViewIID);
  if (!view) return false;
  *id = view->GetWidgetID();
  return FindPanelButton(*id) != nullptr;
}

}  // namespace

void MTButtonObserver::AutoAttach() {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  WidgetID id;
  if (!subject || !ObservedButton(this, &id)) return;
  // Checked first so that a second AutoAttach without a detach in between adds no second
  // attachment.
  if (!subject->IsAttached(ISubject::kRegularAttachment, this, kBooleanControlDataIID, kObserverIID))
    subject->AttachObserver(ISubject::kRegularAttachment, this, kBooleanControlDataIID, kObserverIID);
}

void MTButtonObserver::AutoDetach() {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  WidgetID id;
  if (!subject || !ObservedButton(this, &id)) return;
  if (subject->IsAttached(ISubject::kRegularAttachment, this, kBooleanControlDataIID, kObserverIID))
    subject->DetachObserver(ISubject::kRegularAttachment, this, kBooleanControlDataIID, kObserverIID);
}

void MTButtonObserver::Update(ClassID theChange, ISubject*, PMIID protocol, void*) {
  // Only the change to the true state counts as a press; other messages and protocols are dropped
  // here.
  if (theChange != kTrueStateMessage || protocol != kBooleanControlDataIID) return;
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (!view) return;
  RunPanelButton(view->GetWidgetID());
}
