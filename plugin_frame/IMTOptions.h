// The option store's interface: an ordered set of (key, value) text pairs. The session workspace
// carries the store; the plug-in's two commands carry one each as their data.
#pragma once

#include "FolionetID.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IMTOptions : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IMTOPTIONS.Get() };

  // Replaces the value of key; an empty key changes nothing.
  virtual void SetValue(const PMString& key, const PMString& value) = 0;
  // The value of key; the empty text when the key is not set.
  virtual PMString GetValue(const PMString& key) const = 0;
  // The key at index in key order; the first key for an index outside 0 .. Count() - 1, and the
  // empty text when the store is empty.
  virtual PMString KeyAt(int32 index) const = 0;
  virtual int32 Count() const = 0;
};
