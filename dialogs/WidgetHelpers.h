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

// Sets the text of the panel's text widget (found to any depth), marked as not to be translated;
// an empty or "null" text becomes "". Nothing happens when the panel, the widget or its text
// interface is missing.
void SetPanelWidgetText(const PMString& text, WidgetID widget, WidgetID panelWidget);
// The owner label of the panels: the translated "kMTOwnedBy", one blank, then the owner; an empty
// owner gives the translated "kMTOwnedByUserNobody" in its place when nobodyWhenEmpty is set, and
// nothing after the blank otherwise.
PMString OwnedByLabel(const PMString& owner, bool16 nobodyWhenEmpty);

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
