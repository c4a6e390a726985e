// A control view: the view of a widget (its widget id, whether it is enabled and shown, and how
// often it was invalidated, that is asked to redraw), and of the front layout view (class
// kLayoutViewBoss, with ILayoutControlData), which keeps the defaults below.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

// A region of the screen to redraw; the stand-in draws whole views and passes null.
using SysRgn = void*;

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

  // Geometry: the frame in the parent's coordinates, in points (a widget of a view resource
  // starts with the frame the resource gives). MoveTo keeps the size, Resize the left-top corner.
  virtual PMRect GetFrame() const { return PMRect(); }
  virtual void SetFrame(const PMRect& /*frame*/, bool16 /*invalidate*/ = kTrue) {}
  virtual void MoveTo(const PMPoint& /*leftTop*/, bool16 /*invalidate*/ = kTrue) {}
  virtual void Resize(const PMPoint& /*dimensions*/, bool16 /*invalidate*/ = kTrue) {}
  // The size the view takes when the user asks for the given one (width, height); the host asks
  // before it resizes a panel for the user. By default every size is taken.
  virtual PMPoint ConstrainDimensions(const PMPoint& dimensions) const { return dimensions; }
  // How the frame follows its parent's resizing; the stand-in keeps the number.
  virtual void SetFrameBinding(int32 /*binding*/) {}
  virtual int32 GetFrameBinding() const { return 0; }
  // Hiliting a panel hilites every widget inside it.
  virtual void Hilite() {}
  virtual void Unhilite() {}
  virtual bool16 IsHilited() const { return kFalse; }
  // The host asks the view to draw itself into the view port (host/UI.h: DrawWidget).
  virtual void Draw(IPMUnknown* /*viewPort*/, SysRgn /*updateRegion*/) {}
  // The window that holds the view was shown (the panel manager calls it on every widget).
  virtual void WindowShown() {}
};

#pragma GCC visibility pop
