// The application's panels (the view resources of kind "palette"), found by the widget id of
// their panel. On the application (the session) and, as the panel-lookup utility, on the utility
// boss. A panel is made when it is first asked for; showing it attaches the observers of its
// widgets (AutoAttach), hiding it detaches them.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView;

class IPanelMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 1666 };  // kPanelMgrIID
  // The panel's view, no reference added; null when no panel has the id.
  virtual IControlView* GetPanelFromWidgetID(const WidgetID& panelWidgetId) const = 0;
  virtual void ShowPanelByWidgetID(const WidgetID& panelWidgetId) = 0;
  virtual void HidePanelByWidgetID(const WidgetID& panelWidgetId) = 0;
  virtual bool16 IsPanelWithWidgetIDShown(const WidgetID& panelWidgetId) const = 0;
};

#pragma GCC visibility pop
