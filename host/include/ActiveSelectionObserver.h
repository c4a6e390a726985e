// Base of observers of the active selection (the selection of the front view).
#pragma once

#include "CObserver.h"

#pragma GCC visibility push(default)

class ActiveSelectionObserver : public CObserver {
 public:
  explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachIID = kObserverIID) : CObserver(boss, attachIID) {}
};

#pragma GCC visibility pop
