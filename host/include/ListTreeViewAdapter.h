// Base of a hierarchy adapter of a tree view (the base serves flat lists); the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewHierarchyAdapter.h"

#pragma GCC visibility push(default)

class ListTreeViewAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  explicit ListTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
};

#pragma GCC visibility pop
