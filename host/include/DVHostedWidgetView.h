// Base of the views of widgets and panels. A view keeps its widget id and whether it is shown;
// ReadWrite streams both (the widget id as a 32-bit number, then the shown flag).
#pragma once

#include "CPMUnknown.h"
#include "IControlView.h"
#include "IPMStream.h"

#pragma GCC visibility push(default)

class DVHostedWidgetView : public CPMUnknown<IControlView> {
 public:
  explicit DVHostedWidgetView(IPMUnknown* boss) : CPMUnknown<IControlView>(boss) {}

  bool16 IsVisible() const override { return fVisible; }
  void Show(bool16 visible = kTrue) { fVisible = visible ? kTrue : kFalse; }
  void Hide() { fVisible = kFalse; }
  WidgetID GetWidgetID() const { return fWidgetID; }
  void SetWidgetID(const WidgetID& id) { fWidgetID = id; }

  virtual void ReadWrite(IPMStream* stream, ImplementationID) {
    if (!stream) return;
    int32 id = static_cast<int32>(fWidgetID.Get());
    bool16 visible = fVisible;
    stream->XferInt32(id);
    stream->XferBool(visible);
    if (stream->IsReading() && !stream->HasFailed()) {
      fWidgetID = WidgetID(static_cast<uint32>(id));
      fVisible = visible ? kTrue : kFalse;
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
  bool16 IsErasable() const { return fErasable; }
  void SetErasable(bool16 erasable) { fErasable = erasable ? kTrue : kFalse; }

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
