// The main panel's popup menu in its session states.
#pragma once

// The logged-out form: the log-in item at 2.0, no log-off item, no server-host item (and no
// server-host action).
void SetLoggedOutMenu();
// Sets the option "UseHighRes" to "false" and offers the switch to high resolution.
void SetUseHighResOff();
// The menu offers high resolution: the use-high-resolution item at 5.0, no use-low-resolution item.
void ShowUseHighResMenuItem();
