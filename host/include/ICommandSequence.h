// A command sequence: commands processed between its begin and its end form one undoable step.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class PMString;

class ICommandSequence : public IPMUnknown {
 public:
  enum { kDefaultIID = 280 };  // kCommandSequenceIID
  virtual void SetName(const PMString& name) = 0;
  virtual PMString GetName() const = 0;
};

#pragma GCC visibility pop
