// The interface of a widget manager of a tree view (makes and fills row widgets).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ITreeViewWidgetMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 40103 };  // kTreeViewWidgetMgrIID
};

#pragma GCC visibility pop
