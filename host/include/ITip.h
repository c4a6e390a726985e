// The interface of a tip provider of widgets.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class ITip : public IPMUnknown {
 public:
  enum { kDefaultIID = 40102 };  // kTipIID
  // The tip of the widget on whose boss the provider sits; the empty text for none.
  virtual PMString GetTipText() = 0;
};

#pragma GCC visibility pop
