// Enabling and filling widgets of the plug-in's dialogs, and the panels' owner label. The panels'
// own widgets are found and changed through panels/PanelWidgets.h.
#pragma once

#include "IDTypes.h"
#include "K2Vector.h"
#include "PMString.h"

class IControlView;
class IPanelControlData;
class IStringListControlData;

// Enable flag set: the view is enabled with redraw and change notification; clear: disabled with
// redraw. Nothing happens for no view.
void EnableView(IControlView* view, bool16 enable);

// The owner label of the panels: the translated "kMTOwnedBy", one blank, then the owner; an empty
// owner gives the translated "kMTOwnedByUserNobody" in its place when nobodyWhenEmpty is set, and
// nothing after the blank otherwise.
PMString OwnedByLabel(const PMString& owner, bool16 nobodyWhenEmpty);

// EnableView on a widget of the given dialog panel; takes over the reference to the panel.
void EnableDialogWidget(WidgetID widget, bool16 enable, IPanelControlData* dialogPanel);

// Adds the non-empty entries of a "|"-joined list at the end of the control, in order, without
// redraw or change notification; one leading and one trailing "|" give no entry. Takes over the
// reference to the control.
void FillDropDownFromList(PMString list, IStringListControlData* control);
// Splits a "|"-joined list of pairs (id, name, id, name ...) and adds the names (the pieces at odd
// positions) at the end of the control with redraw and change notification; returns every piece
// (none for an empty text). Takes over the reference to the control.
K2Vector<PMString> FillDropDownFromPairs(PMString list, IStringListControlData* control);
