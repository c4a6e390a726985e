// The main panel's popup menu: its fixed actions, its session and resolution states, and the
// session test of the menu actions.
#pragma once

#include <vector>

#include "PMString.h"

// The logged-out form: the log-in item at 2.0, no log-off item, no server-host item (and no
// server-host action).
void SetLoggedOutMenu();
// The logged-in form: the log-off item named after the user at 2.0 and the server-host item,
// named by "ServerHost", at 1.0.
void SetLoggedInMenu();
// "UseHighRes" := "false", then the menu offers high resolution (and the reverse).
void SetUseHighResOff();
void SetUseHighResOn();
// The use-high-resolution item (or the use-low-resolution item) at 5.0, the other one removed.
void ShowUseHighResMenuItem();
void ShowUseLowResMenuItem();
// True while the option "Username" is not empty.
bool IsLoggedIn();
