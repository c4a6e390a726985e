// SelectionSuiteASB: the abstract-selection side of the plug-in's selection suite. It answers by
// asking the concrete suites of the current selection.
#pragma once

#include "CPMUnknown.h"
#include "plugin_frame/ISelectionSuite.h"

class SelectionSuiteASB : public CPMUnknown<ISelectionSuite> {
 public:
  explicit SelectionSuiteASB(IPMUnknown* boss) : CPMUnknown<ISelectionSuite>(boss) {}
  ~SelectionSuiteASB() override = default;

  // The one concrete suite's items; with none or several, an empty list that names no database.
  UIDList GetSelectedItems() const override;
  // True when a concrete suite, asked from the last to the first, says its selection is empty;
  // false when none does or there is none.
  bool16 IsSelectionEmpty() const override;
};
