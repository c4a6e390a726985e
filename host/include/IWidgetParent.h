// The widgets around a widget: its parent, and the nearest enclosing object with an interface.
// A dialog's panel has the dialog (IDialog, IWindow) as its parent.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IWidgetParent : public IPMUnknown {
 public:
  enum { kDefaultIID = 40202 };  // kWidgetParentIID
  // The parent (its boss), no reference added; null for a top-level panel.
  virtual IPMUnknown* GetParent() const = 0;
  // The interface of the nearest parent, grandparent ... that has it, with a reference; null when
  // none has it. The widget itself is not asked.
  virtual IPMUnknown* QueryParentFor(const PMIID& interfaceID) const = 0;
};

#pragma GCC visibility pop
