// SelectionSuiteCSB: the layout-selection side of the plug-in's selection suite.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CPMUnknown.h"
#include "plugin/ISelectionSuite.h"

class SelectionSuiteCSB : public CPMUnknown<ISelectionSuite> {
 public:
  explicit SelectionSuiteCSB(IPMUnknown* boss) : CPMUnknown<ISelectionSuite>(boss) {}
  ~SelectionSuiteCSB() override = default;
};
