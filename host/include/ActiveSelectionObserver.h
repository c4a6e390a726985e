// Base of observers of the active selection (the layout selection of the front document). While
// attached it watches the abstract selection's subject (kSelectionProtocol) and holds the
// selection's manager; every change of the selection runs SelectionChangeHook.
#pragma once

#include "CObserver.h"

#pragma GCC visibility push(default)

class ISelectionManager;
// What a change of the selection concerns; the stand-in sends none (declared for the signature).
class ISelectionMessage;

class ActiveSelectionObserver : public CObserver {
 public:
  explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachIID = kObserverIID) : CObserver(boss, attachIID) {}

  // Attaches to the abstract selection's subject under the attach interface id and takes its
  // manager; nothing when the host has no selection utilities.
  void AutoAttach() override;
  // Detaches again and lets go of the manager.
  void AutoDetach() override;
  // A selection change (kSelectionChange on kSelectionProtocol) runs SelectionChangeHook.
  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;

 protected:
  // The selection changed. The stand-in sends no message with a change: the argument is null.
  virtual void SelectionChangeHook(const ISelectionMessage* message) {}
  // The abstract selection's suite, with a reference; null without one.
  IPMUnknown* QueryAbstractSelection(PMIID suiteIID) const;

  // The manager of the selection while attached (no reference held); null otherwise.
  ISelectionManager* fCurrentSelection = nullptr;

 private:
  bool fAttachedToSelection = false;
};

#pragma GCC visibility pop
