// The widgets of a panel (a dialog's panel, a panel of the panel manager, a tree row): its direct
// children in order, and a search by widget id through the levels below.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView;

class IPanelControlData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1543 };  // kPanelControlDataIID
  // The number of direct children.
  virtual int32 Length() const = 0;
  // The child at the index, no reference added; null outside 0 .. Length() - 1.
  virtual IControlView* GetWidget(int32 index) const = 0;
  // The first widget with the id, looked for in the children first and then, child by child, in
  // their panels, down to depthSearch levels below the children (0: the children only). No
  // reference added; null when there is none. The panel itself is not a candidate.
  virtual IControlView* FindWidget(const WidgetID& widgetID, int32 depthSearch = 0) const = 0;
  // The index of the child, -1 when it is no direct child.
  virtual int32 GetIndex(const IControlView* widget) const = 0;
  // Adds a view made from a view resource (CreateObject with a RsrcSpec) as the last child (at
  // -1) or at the index; the panel then owns it. False for a view that is no such loose view.
  virtual bool16 AddWidget(IControlView* /*widget*/, int32 /*at*/ = -1) { return kFalse; }
  // Removes the child at the index; a child that was added is deleted with its widgets.
  virtual void RemoveWidget(int32 /*index*/) {}
  // Removes every child that was added (the children of the panel's own view resource stay).
  virtual void ReleaseAll() {}
};

#pragma GCC visibility pop
