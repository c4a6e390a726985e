// MTTipHandler: the tips of the panels' buttons (their tooltip keys, translated by the host) and
// of the item trees' rows (the item's own tool-tip text, looked up in the main project tree).
#pragma once

#include "AbstractTip.h"

class MTTipHandler : public AbstractTip {
 public:
  explicit MTTipHandler(IPMUnknown* boss) : AbstractTip(boss) {}
  ~MTTipHandler() override = default;

  PMString GetTipText() override;
};

// The tip of the tree row on whose boss the handler sits; "" when the row names no loaded item.
PMString GetTreeNodeTip(IPMUnknown* row);
