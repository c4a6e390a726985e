// ProjectTVHierarchyAdapter: tree-view hierarchy adapter of the item trees.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewHierarchyAdapter.h"

class ProjectTVHierarchyAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  explicit ProjectTVHierarchyAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
  ~ProjectTVHierarchyAdapter() override = default;
};
