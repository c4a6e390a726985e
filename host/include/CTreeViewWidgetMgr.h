// Base of a widget manager of a tree view (makes and fills row widgets); the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewWidgetMgr.h"

#pragma GCC visibility push(default)

class CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
 public:
  explicit CTreeViewWidgetMgr(IPMUnknown* boss) : CPMUnknown<ITreeViewWidgetMgr>(boss) {}
};

#pragma GCC visibility pop
