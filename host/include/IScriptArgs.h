// The named arguments handed to the next script run; on the utility boss. A caller saves the
// store, sets its arguments, runs a script and restores what it saved.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IScriptArgs : public IPMUnknown {
 public:
  enum { kDefaultIID = 30489 };  // kScriptArgsIID
  // Sets (or replaces) the argument of the name; an empty name is ignored.
  virtual void Set(const PMString& name, const PMString& value) = 0;
  virtual PMString Get(const PMString& name) const = 0;  // "" when not set
  virtual bool16 IsDefined(const PMString& name) const = 0;
  virtual int32 GetCount() const = 0;
  virtual void Clear() = 0;
  // Save pushes a copy of the arguments; Restore brings back the last copy saved (and drops it).
  // Saves nest up to 64 deep (a further Save answers kFalse and keeps nothing); Restore without a
  // save answers kFalse and changes nothing.
  virtual bool16 Save() = 0;
  virtual bool16 Restore() = 0;
};

#pragma GCC visibility pop
