// EBTreeNodeDragSource: drag source of the extension browser's tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropSource.h"

class EBTreeNodeDragSource : public CDragDropSource {
 public:
  explicit EBTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~EBTreeNodeDragSource() override = default;
};
