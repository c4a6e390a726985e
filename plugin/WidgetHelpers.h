// Enabling, hiding and filling widgets of the plug-in's panels and dialogs. Panels are found by
// their widget id through the application's panel manager, widgets inside them to any depth.
// Nothing happens when a panel or widget cannot be found.
#pragma once

#include "IDTypes.h"
#include "K2Vector.h"
#include "PMString.h"

class IControlView;
class IPanelControlData;
class IStringListControlData;

// The panel's view, no reference added; null when there is none.
IControlView* FindPanel(WidgetID panelWidget);
// The widget inside the panel of that widget id (to any depth), no reference added; null when
// there is none.
IControlView* FindPanelWidget(WidgetID widget, WidgetID panelWidget);

// Enable flag set: enabled with redraw and change notification; clear: disabled with redraw.
void EnablePanelWidget(WidgetID widget, bool16 enable, WidgetID panelWidget);
// The same on a widget of the given dialog panel; takes over the reference to the panel.
void EnableDialogWidget(WidgetID widget, bool16 enable, IPanelControlData* dialogPanel);
// Hide flag set: the widget is hidden; clear: shown.
void HidePanelWidget(WidgetID widget, bool16 hide, WidgetID panelWidget);
// Hides (flag set) or shows the whole panel.
void HidePanel(WidgetID panelWidget, bool16 hide);

// Adds the non-empty entries of a "|"-joined list at the end of the control, in order, without
// redraw or change notification; one leading and one trailing "|" give no entry. Takes over the
// reference to the control.
void FillDropDownFromList(PMString list, IStringListControlData* control);
// Splits a "|"-joined list of pairs (id, name, id, name ...) and adds the names (the pieces at odd
// positions) at the end of the control with redraw and change notification; returns every piece
// (none for an empty text). Takes over the reference to the control.
K2Vector<PMString> FillDropDownFromPairs(PMString list, IStringListControlData* control);
