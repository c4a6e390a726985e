// MTPanelObserver: observer of the main panel and of the item trees' panels. The host attaches it
// each time a panel is shown, and it brings every panel's buttons in line with its own tree's
// selection then (logged out: their state for no selection); logged in, the main panel shows the
// content language's flag and name again. It observes nothing afterwards.
#pragma once

#include "CObserver.h"

class MTPanelObserver : public CObserver {
 public:
  explicit MTPanelObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTPanelObserver() override = default;

  void AutoAttach() override;
};
