// Which buttons of the main panel can be pressed for the kind of the project tree's selected
// node, and who owns the selected item; and the text helper every panel writes its labels with.
#pragma once

#include "IDTypes.h"
#include "PMString.h"

// Enables the main panel's buttons by the kind (compared without case), the host product and the
// selected node's subtree, and shows the selected item's owner. An empty or unknown kind disables
// every button.
void UpdateMainPanelButtons(const PMString& kind);
// Sets the text widget of the panel (found to any depth); an empty or "null" text becomes "".
// Nothing happens when the panel, the widget or its text interface is missing.
void SetPanelWidgetText(const PMString& text, WidgetID widget, WidgetID panelWidget);
// True on the copy-editing host: the locale's feature set has the high byte 0x02 or 0xFF.
bool IsCopyEditingHost();
