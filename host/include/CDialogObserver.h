// Base of the observer of a dialog's widgets; it sits on the dialog's panel. AttachToWidget and
// DetachFromWidget attach it to the subject of a widget found by id (to any depth) in the panel
// given. The dialog's OK and Cancel come to the host's modal loop directly, so the base's Update,
// AutoAttach and AutoDetach do nothing.
#pragma once

#include "CObserver.h"

#pragma GCC visibility push(default)

class IPanelControlData;

class CDialogObserver : public CObserver {
 public:
  explicit CDialogObserver(IPMUnknown* boss, PMIID attachIID = kObserverIID) : CObserver(boss, attachIID) {}

  void Update(ClassID, ISubject*, PMIID, void*) override {}
  void AutoAttach() override {}
  void AutoDetach() override {}

 protected:
  // Attaches (regular attachment) to the widget's subject for the protocol; a missing widget or
  // subject is skipped.
  void AttachToWidget(const WidgetID& widgetId, const PMIID& protocol, IPanelControlData* panel);
  void DetachFromWidget(const WidgetID& widgetId, const PMIID& protocol, IPanelControlData* panel);
};

#pragma GCC visibility pop
