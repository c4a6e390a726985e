// SelectionSuiteCSB: the layout-selection side of the plug-in's selection suite; it reads the
// selected page items of the layout selection it sits on.
#pragma once

#include "CPMUnknown.h"
#include "plugin_frame/ISelectionSuite.h"

class SelectionSuiteCSB : public CPMUnknown<ISelectionSuite> {
 public:
  explicit SelectionSuiteCSB(IPMUnknown* boss) : CPMUnknown<ISelectionSuite>(boss) {}
  ~SelectionSuiteCSB() override = default;

  // The selected page items (asked with the options 1 and 0); an empty list without them.
  UIDList GetSelectedItems() const override;
  // True exactly when the selected items (asked with the options 0 and 0) are none.
  bool16 IsSelectionEmpty() const override;
};
