// MTDialogObserver: observer of the settings dialog's buttons (on the dialog's panel): the
// project-folder chooser, and add, edit and delete of web hosts.
#pragma once

#include "CDialogObserver.h"

class MTDialogObserver : public CDialogObserver {
 public:
  explicit MTDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
  ~MTDialogObserver() override = default;

  void AutoAttach() override;
  void AutoDetach() override;
  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
};
