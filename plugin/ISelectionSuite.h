// The plug-in's selection suite: the page items selected in the layout. Its operations arrive
// with the selection helpers that use them.
#pragma once

#include "IPMUnknown.h"
#include "plugin/FolionetID.h"

class ISelectionSuite : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x149701 };
};
