// The interface of a hierarchy adapter of a tree view (the base serves flat lists).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ITreeViewHierarchyAdapter : public IPMUnknown {
 public:
  enum { kDefaultIID = 40104 };  // kTreeViewHierarchyAdapterIID
};

#pragma GCC visibility pop
