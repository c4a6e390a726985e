// A dialog made by the dialog manager from a view resource: its window (IWindow, 274) and its
// panel (the view's root widget, which carries the dialog's controller and observers).
//
// Open shows the dialog: the panel's trees lay out, every observer of its widgets is attached
// (AutoAttach) and the journal gets a "dialog open" entry with the view id, the title and the
// fields as preset. WaitForDialog is the host's modal loop: it takes the scripted user's answers
// (question "dialog", host/UI.h) until the dialog closes by OK or Cancel. Closing detaches the
// observers (AutoDetach).
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IControlView;

class IDialog : public IPMUnknown {
 public:
  enum { kDefaultIID = 40203 };  // kDialogIID
  enum DialogType : int32 { kModeless = 0, kMovableModal = 1 };

  virtual void Open() = 0;
  virtual void WaitForDialog() = 0;
  // Closes without asking the controller (as a window's close box does not).
  virtual void Close() = 0;
  virtual bool16 IsOpen() const = 0;
  // The dialog's panel, no reference added.
  virtual IControlView* GetDialogPanel() const = 0;
};

// The window of a dialog.
class IWindow : public IPMUnknown {
 public:
  enum { kDefaultIID = 274 };  // kWindowIID
  // The title is a string key unless marked not translatable; the user reads its translation.
  virtual void SetTitle(const PMString& title) = 0;
  virtual PMString GetTitle() const = 0;
  // The widget that has the keyboard focus (kInvalidWidgetID: none).
  virtual void SetFocusWidget(const WidgetID& widgetId) = 0;
  virtual WidgetID GetFocusWidget() const = 0;
};

#pragma GCC visibility pop
