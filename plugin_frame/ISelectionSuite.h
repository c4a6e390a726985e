// The plug-in's selection suite: the page items selected in the layout, and whether that
// selection is empty. Callers get the abstract side (SelectionSuiteASB) from the host's
// selection utilities; it asks the concrete sides (SelectionSuiteCSB) on the current selection.
#pragma once

#include "IPMUnknown.h"
#include "UIDList.h"
#include "plugin_frame/FolionetID.h"

class ISelectionSuite : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_ISELECTIONSUITE.Get() };

  virtual UIDList GetSelectedItems() const = 0;
  virtual bool16 IsSelectionEmpty() const = 0;
};

// The plug-in's selection suite from the host's selection utilities, with a reference; null when
// the utilities or the suite are missing.
ISelectionSuite* QuerySelectionSuite();
