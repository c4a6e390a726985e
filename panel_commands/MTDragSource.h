// MTDragSource: drag source of the rows of the project tree, the work box, the library browser
// and the image library. A master snippet of the library browser travels as the library's flavor
// with its id; every other node as the host's page-item flavor without data, which the project
// tree's rows know by "dragItemId". Rows of the work box start no drag.
#pragma once

#include "CDragDropSource.h"
#include "PMString.h"

class MTDragSource : public CDragDropSource {
 public:
  explicit MTDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~MTDragSource() override = default;

  // No in the work box; elsewhere the row's node id goes to "dragItemId" and the answer is yes
  // when it is not empty.
  bool16 WillDrag(IEvent* event) const override;
  // The row's node id, also written to "dragItemId"; false (nothing written) for a row without an
  // item node.
  bool16 GetDraggedNodeId(PMString& id) const;
  // A master snippet node in the library browser: the drag data ItemID
  // and "dragItemId", both the node's id. Any other node, also one the library does not hold:
  // one drag item of the page-item flavor. No content for a row without an item node.
  bool16 DoAddDragContent(IDragDropController* controller) override;
};
