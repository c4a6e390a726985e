// A host string list kept on a widget (the entries of a list shown by a tree view, for one).
// Setting it changes nothing else: the widget shows it when its tree view is rebuilt.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IStringListData : public IPMUnknown {
 public:
  enum { kDefaultIID = 4139 };  // kStringListDataIID
  virtual void SetStringList(const K2Vector<PMString>& list) = 0;
  virtual const K2Vector<PMString>& GetStringList() const = 0;
};

#pragma GCC visibility pop
