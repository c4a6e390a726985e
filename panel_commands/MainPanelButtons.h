// Which buttons of the main panel can be pressed for the kind of the project tree's selected
// node, and who owns the selected item.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "panel_commands/PanelButtonStates.h"
#include "service_client/ServiceResult.h"
#include "plugin_frame/HostProduct.h"  // IsHostProduct, which the panels' commands ask
#include "panels/PanelWidgets.h"  // SetPanelWidgetText, which every panel writes its labels with

// Enables the main panel's buttons by the selected node's kind, the host product and the selected
// node's subtree, and shows the selected item's owner. No kind, or one no row lists (kUnknown among
// them), disables every button. Answers the failure of the owner question, when it failed.
CallFailures UpdateMainPanelButtons(SelectedKind selected);
