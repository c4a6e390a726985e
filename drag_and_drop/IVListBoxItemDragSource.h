// IVListBoxItemDragSource: drag source of a thumbnail cell of the image viewer. A thumbnail drag
// carries the image-viewer flavor with the media item id the cell keeps.
#pragma once

#include "CDragDropSource.h"

class IVListBoxItemDragSource : public CDragDropSource {
 public:
  explicit IVListBoxItemDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~IVListBoxItemDragSource() override = default;

  // Yes when the cell keeps a media id and is a container of widgets; writes nothing.
  bool16 WillDrag(IEvent* event) const override;
  // The drag data ItemID and the option "dragItemId", both the media id.
  bool16 DoAddDragContent(IDragDropController* controller) override;
};
