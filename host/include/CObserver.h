// Base of observers: keeps the attach interface id and the enabled flag; every notification and
// auto-attach operation does nothing until a derived observer overrides it.
#pragma once

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IObserver.h"

#pragma GCC visibility push(default)

class CObserver : public CPMUnknown<IObserver> {
 public:
  explicit CObserver(IPMUnknown* boss, PMIID attachIID = kObserverIID) : CPMUnknown(boss), fAttachIID(attachIID) {}

  void Update(ClassID, ISubject*, PMIID, void*) override {}
  void AutoAttach() override {}
  void AutoDetach() override {}
  void SetAttachIID(PMIID attachIID) override { fAttachIID = attachIID; }
  PMIID GetAttachIID() const override { return fAttachIID; }
  void SetEnabled(bool16 enabled) override { fEnabled = enabled != kFalse; }
  bool16 IsEnabled() const override { return fEnabled ? kTrue : kFalse; }
  void LazyUpdate(ISubject*, PMIID, const LazyNotificationData*) override {}

 private:
  PMIID fAttachIID;
  bool fEnabled = true;
};

#pragma GCC visibility pop
