// MTTipHandler: tip provider of the panels' widgets.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "AbstractTip.h"

class MTTipHandler : public AbstractTip {
 public:
  explicit MTTipHandler(IPMUnknown* boss) : AbstractTip(boss) {}
  ~MTTipHandler() override = default;
};
