// Base of the views of widgets and panels. A view keeps its widget id and whether it is shown;
// ReadWrite streams both (the widget id as a 32-bit number, then the shown flag).
#pragma once

#include "CPMUnknown.h"
#include "IControlView.h"
#include "IPMStream.h"
#include "host/UI.h"

#pragma GCC visibility push(default)

class DVHostedWidgetView : public CPMUnknown<IControlView> {
 public:
  explicit DVHostedWidgetView(IPMUnknown* boss) : CPMUnknown<IControlView>(boss) {}

  // On a widget of a view resource the widget's own state answers (the id from the resource, the
  // enabled and shown flags the host and the user change); elsewhere the view's fields do.
  bool16 IsVisible() const override {
    return host::ui::IsWidgetBoss(this) ? host::ui::IsWidgetVisible(this) : fVisible;
  }
  void Show(bool16 visible = kTrue) override {
    fVisible = visible ? kTrue : kFalse;
    if (host::ui::IsWidgetBoss(this)) host::ui::ShowWidget(this, fVisible);
  }
  void Hide() override { Show(kFalse); }
  WidgetID GetWidgetID() const override {
    return host::ui::IsWidgetBoss(this) ? host::ui::WidgetIDOf(this) : fWidgetID;
  }
  void SetWidgetID(const WidgetID& id) override {
    fWidgetID = id;
    if (host::ui::IsWidgetBoss(this)) host::ui::SetWidgetIDOf(this, id);
  }
  bool16 IsEnabled() const override { return host::ui::IsWidgetBoss(this) ? host::ui::IsWidgetEnabled(this) : kTrue; }
  void Enable(bool16 enable = kTrue, bool16 invalidate = kTrue) override {
    if (host::ui::IsWidgetBoss(this)) host::ui::EnableWidget(this, enable, invalidate);
  }
  void Disable(bool16 invalidate = kTrue) override { Enable(kFalse, invalidate); }
  void Invalidate() override {
    if (host::ui::IsWidgetBoss(this)) host::ui::InvalidateWidget(this);
  }
  PMRect GetFrame() const override { return host::ui::WidgetFrame(this); }
  void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) override {
    host::ui::SetWidgetFrame(this, frame, invalidate);
  }
  void MoveTo(const PMPoint& leftTop, bool16 invalidate = kTrue) override {
    PMRect frame = GetFrame();
    frame.MoveTo(leftTop);
    SetFrame(frame, invalidate);
  }
  void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override {
    PMRect frame = GetFrame();
    frame.SetDimensions(dimensions.X(), dimensions.Y());
    SetFrame(frame, invalidate);
  }
  void SetFrameBinding(int32 binding) override { host::ui::SetWidgetFrameBinding(this, binding); }
  int32 GetFrameBinding() const override { return host::ui::WidgetFrameBinding(this); }
  void Hilite() override { host::ui::HiliteWidget(this, kTrue); }
  void Unhilite() override { host::ui::HiliteWidget(this, kFalse); }
  bool16 IsHilited() const override { return host::ui::IsWidgetHilited(this); }

  virtual void ReadWrite(IPMStream* stream, ImplementationID) {
    if (!stream) return;
    int32 id = static_cast<int32>(GetWidgetID().Get());
    bool16 visible = IsVisible();
    stream->XferInt32(id);
    stream->XferBool(visible);
    if (stream->IsReading() && !stream->HasFailed()) {
      SetWidgetID(WidgetID(static_cast<uint32>(id)));
      Show(visible);
    }
  }

 private:
  WidgetID fWidgetID;
  bool16 fVisible = kTrue;
};

// A control's view.
class DVControlView : public DVHostedWidgetView {
 public:
  using DVHostedWidgetView::DVHostedWidgetView;
};

// A panel's view.
class DVPanelView : public DVHostedWidgetView {
 public:
  using DVHostedWidgetView::DVHostedWidgetView;
};

// A panel view that erases its background; it streams the erase flag after the base's fields.
class DVErasablePanelView : public DVPanelView {
 public:
  using DVPanelView::DVPanelView;

  void ReadWrite(IPMStream* stream, ImplementationID implementation) override {
    DVHostedWidgetView::ReadWrite(stream, implementation);
    if (!stream) return;
    bool16 erasable = fErasable;
    stream->XferBool(erasable);
    if (stream->IsReading() && !stream->HasFailed()) fErasable = erasable ? kTrue : kFalse;
  }

 private:
  bool16 fErasable = kTrue;
};

// The erasable panel view of the layout host's panels.
class CIDErasablePanelView : public DVErasablePanelView {
 public:
  using DVErasablePanelView::DVErasablePanelView;
};

#pragma GCC visibility pop
