// Widget utilities on the utility boss (UtilsBoss::QueryUtils<IWidgetUtils>()).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView;

class IWidgetUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 1664 };  // kWidgetUtilsIID
  // The widget with the id that is related to the given widget (or an interface of its object):
  // looked for inside each enclosing panel in turn, from the nearest outwards, to any depth.
  // Null when there is none; otherwise the caller holds a reference.
  virtual IControlView* QueryRelatedWidget(const IPMUnknown* from, const WidgetID& id) = 0;
};

#pragma GCC visibility pop
