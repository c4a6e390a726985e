// IVListBoxItemDragSource: drag source of the image viewer's items.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropSource.h"

class IVListBoxItemDragSource : public CDragDropSource {
 public:
  explicit IVListBoxItemDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~IVListBoxItemDragSource() override = default;
};
