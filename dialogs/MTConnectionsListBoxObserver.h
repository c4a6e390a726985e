// MTConnectionsListBoxObserver: on the settings dialog's web-host list. When the list's selection
// changes it enables the edit and delete buttons while a row is selected and disables them when
// none is.
#pragma once

#include "CObserver.h"

class MTConnectionsListBoxObserver : public CObserver {
 public:
  explicit MTConnectionsListBoxObserver(IPMUnknown* boss) : CObserver(boss) {}
  ~MTConnectionsListBoxObserver() override = default;

  void AutoAttach() override;
  void AutoDetach() override;
  void Update(ClassID theChange, ISubject* theSubject, PMIID protocol, void* changedBy) override;
};
