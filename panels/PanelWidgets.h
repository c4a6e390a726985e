// Finding, enabling, hiding and filling widgets of the plug-in's panels. Panels are found by their
// widget id through the application's panel manager, widgets inside them to any depth. Nothing
// happens when a panel or widget cannot be found.
#pragma once

#include "IDTypes.h"
#include "PMString.h"

class IControlView;

// The panel's view, no reference added; null when there is none.
IControlView* FindPanel(WidgetID panelWidget);
// The widget inside the panel of that widget id (to any depth), no reference added; null when
// there is none.
IControlView* FindPanelWidget(WidgetID widget, WidgetID panelWidget);

// Sets the text of the panel's text widget (found to any depth), marked as not to be translated;
// an empty or "null" text becomes "". Nothing happens when the panel, the widget or its text
// interface is missing.
void SetPanelWidgetText(const PMString& text, WidgetID widget, WidgetID panelWidget);

// EnableView on the panel's widget.
void EnablePanelWidget(WidgetID widget, bool16 enable, WidgetID panelWidget);
// Hide flag set: the panel's widget is hidden; clear: shown.
void HidePanelWidget(WidgetID widget, bool16 hide, WidgetID panelWidget);
// Hides (flag set) or shows the whole panel.
void HidePanel(WidgetID panelWidget, bool16 hide);
