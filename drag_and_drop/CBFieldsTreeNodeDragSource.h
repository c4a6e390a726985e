// CBFieldsTreeNodeDragSource: drag source of the rows of the content browser's field tree. A
// field drag carries the content-browser field flavor with the field, its name and the content
// item selected in the item tree, whose field the drop renders.
#pragma once

#include "CDragDropSource.h"

class CBFieldsTreeNodeDragSource : public CDragDropSource {
 public:
  explicit CBFieldsTreeNodeDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~CBFieldsTreeNodeDragSource() override = default;

  // The row's field id goes to "dragItemId" at once, whatever the answer. Yes when an item is
  // selected in the item tree and the field is no template section (without case); then the
  // selected item's id goes to "SelectedItemID".
  bool16 WillDrag(IEvent* event) const override;
  // The drag data: ItemID the field, SelectedProjectItemID the selected item, then, when the
  // field is loaded in the field tree, DisplayName the selected item's display name and
  // DataItemID the field's name; the options "dragItemId" and "SelectedItemID". A field not
  // loaded adds no content (the first two fields stay written).
  bool16 DoAddDragContent(IDragDropController* controller) override;
};
