// MTActionComponent: the actions of the main panel's popup menu (about, language, log in, log
// off, clear cache, image resolution, change password, settings) and their enabled states.
#pragma once

#include "CActionComponent.h"

class MTActionComponent : public CActionComponent {
 public:
  explicit MTActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}
  ~MTActionComponent() override = default;

  void DoAction(ActionID action) override;
  // The session-bound actions (language, clear cache, both resolutions, change password) are
  // enabled only while a user is logged in; others keep the state the host gave them.
  void UpdateActionStates(ActionStateList* states) override;
};

// Reloads the browsers and the image viewer after a log in, then sets every panel's buttons by
// its own tree's selection.
void RefreshAllPanels();
// The about alert.
void ShowAboutBox();
