// MTConnectionsListBoxObserver: observer of the settings dialog's web-host list.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CObserver.h"

class MTConnectionsListBoxObserver : public CObserver {
 public:
  explicit MTConnectionsListBoxObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTConnectionsListBoxObserver() override = default;
};
