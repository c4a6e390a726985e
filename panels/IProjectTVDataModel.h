// The data model of an item tree. Its operations arrive with the item trees.
#pragma once

#include "IPMUnknown.h"
#include "plugin/FolionetID.h"

class IProjectTVDataModel : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x149700 };
};
