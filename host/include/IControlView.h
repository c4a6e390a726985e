// A control view: the view of a widget (its widget id, whether it is enabled and shown, and how
// often it was invalidated, that is asked to redraw), and of the front layout view (class
// kLayoutViewBoss, with ILayoutControlData), which keeps the defaults below.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView : public IPMUnknown {
 public:
  enum { kDefaultIID = 1537 };  // kControlViewIID
  virtual bool16 IsVisible() const = 0;

  // The widget's id in its view resource; kInvalidWidgetID for a view that is no widget.
  virtual WidgetID GetWidgetID() const { return kInvalidWidgetID; }
  virtual void SetWidgetID(const WidgetID&) {}
  virtual bool16 IsEnabled() const { return kTrue; }
  virtual void Enable(bool16 enable = kTrue, bool16 invalidate = kTrue) {}
  virtual void Disable(bool16 invalidate = kTrue) {}
  virtual void Show(bool16 show = kTrue) {}
  virtual void Hide() {}
  // Asks the view to redraw; the stand-in counts the requests (host/UI.h).
  virtual void Invalidate() {}
  // The resource id of the icon an icon widget shows (0: none).
  virtual int32 GetRsrcID() const { return 0; }
  virtual void SetRsrcID(int32 /*iconId*/, bool16 /*invalidate*/ = kTrue) {}
};

#pragma GCC visibility pop
