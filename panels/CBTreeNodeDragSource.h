// CBTreeNodeDragSource: drag source of the content browser's item tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropSource.h"

class CBTreeNodeDragSource : public CDragDropSource {
 public:
  explicit CBTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~CBTreeNodeDragSource() override = default;
};
