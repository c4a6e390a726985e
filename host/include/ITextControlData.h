// The text of a text widget (static text, edit box, a drop-down's shown text, a button's label).
// Setting it with notifyOfChange tells the widget's subject kTextChangeStateMessage on protocol
// kTextControlDataIID.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class ITextControlData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1539 };  // kTextControlDataIID
  virtual void SetString(const PMString& text, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  virtual PMString GetString() const = 0;
};

#pragma GCC visibility pop
