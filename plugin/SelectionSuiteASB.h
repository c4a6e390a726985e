// SelectionSuiteASB: the abstract-selection side of the plug-in's selection suite.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CPMUnknown.h"
#include "plugin/ISelectionSuite.h"

class SelectionSuiteASB : public CPMUnknown<ISelectionSuite> {
 public:
  explicit SelectionSuiteASB(IPMUnknown* boss) : CPMUnknown<ISelectionSuite>(boss) {}
  ~SelectionSuiteASB() override = default;
};
