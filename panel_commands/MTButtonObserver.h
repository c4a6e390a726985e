// MTButtonObserver: observer of the panels' push buttons. A press resets the browser flags,
// records the selection of the button's tree and runs the button's command (PanelButtonCommands).
#pragma once

#include "CObserver.h"

class MTButtonObserver : public CObserver {
 public:
  explicit MTButtonObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTButtonObserver() override = default;

  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;
};
