// MTTreeviewEventHandler: the mouse handler of the item trees' rows (the tree-node widget
// TreeRow). A double click selects the page items linked to the row's item before the host's own
// handling; a right click opens the item-properties editor (not on the copy-editing host, and
// never in the review panel) and is not passed on. Every other event goes to the host's own
// handler of the row, which the row keeps under IID_IIVDEFAULTEVENTHANDLER.
#pragma once

#include "DVHostedWidgetEH.h"

class MTTreeviewEventHandler : public DVHostedWidgetEH {
 public:
  explicit MTTreeviewEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~MTTreeviewEventHandler() override = default;

  bool16 LButtonDn(IEvent* event) override;
  bool16 RButtonDn(IEvent* event) override;
  bool16 ButtonDblClk(IEvent* event) override;

 private:
  // The host's own handler of the row, with a reference; null when the row has none.
  IEventHandler* QueryDefaultHandler() const;
  // True when this handler serves the tree-node widget.
  bool IsTreeNodeWidget() const;
};
