// CBFieldsTreeNodeDragSource: drag source of the content browser's field tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropSource.h"

class CBFieldsTreeNodeDragSource : public CDragDropSource {
 public:
  explicit CBFieldsTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~CBFieldsTreeNodeDragSource() override = default;
};
