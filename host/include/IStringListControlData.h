// The entries of a drop-down list.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IStringListControlData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40200 };  // kStringListControlDataIID
  enum { kEnd = -1 };
  virtual void Clear(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  // Adds the entry before the index (kEnd: at the end).
  virtual void AddString(const PMString& entry, int32 index = kEnd, bool16 invalidate = kTrue,
                         bool16 notifyOfChange = kTrue) = 0;
  virtual int32 Length() const = 0;
  // The entry at the index; empty outside the list.
  virtual PMString GetString(int32 index) const = 0;
  // The index of the first equal entry, -1 when none.
  virtual int32 GetIndex(const PMString& entry) const = 0;
};

#pragma GCC visibility pop
