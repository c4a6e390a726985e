// Check-out and check-in of the server item selected in the main panel's project tree (its id in
// the option "SelectedItemID"): the server call, the owner label of the main panel and the lock
// state of the item's linked page.
#pragma once

#include "IDTypes.h"

// Checks the item out. Granted: the owner label shows the owner (nothing after the blank when the
// server names none), the linked page is unlocked at 100 % and the information alert
// "kItemSuccesfullyCheckedOut" is shown; the answer is true. Refused or failed: the information
// alert "kItemCouldNotBeCheckedOut", nothing else changes, false. Without a front document the
// warning "kOpenMasterFirstStringKey" and false. With no item selected nothing is asked or
// shown and the answer is false.
bool16 CheckOutSelectedPageItem();
// Checks the item in. Accepted: the owner label (the nobody text when the server names no owner)
// and the information alert "kItemSuccesfullyCheckedIn", true. Refused or failed: the information
// alert "kItemCouldNotBeCheckedIn", false. Either way the linked page is then locked at 40 %.
// Without a front document the warning "kOpenMasterFirstStringKey" and false. With no item
// selected nothing is asked, shown or locked and the answer is false.
bool16 CheckInSelectedPageItem();
