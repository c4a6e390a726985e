// The log-in dialog (view 250) and the session commands of the main panel's popup menu: log in,
// log off and the change-password page.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "dialogs/MTDialogController.h"  // the dialog's field widgets, which the controller checks

constexpr int32 kLogInDialogRsrcID = 250;

// Runs the log-in dialog until the server accepts the user (true) or the user cancels (false).
bool LogInToServer();
// Asks, logs out on the server, resets the session options, empties the trees and rebuilds the
// menu; false when the user answered "No".
bool LogOffFromServer();
// Opens the server's change-password page in the default browser when "URL" is a web address.
void OpenChangePasswordPage();

// The server typed or chosen in the dialog as the session's URL: "http://" put in front unless it
// begins with a scheme (recognised without regard to case), "/" appended unless it ends with one;
// a user name and password before "@" are left out (WithoutUserInformation).
PMString LogInUrl(const PMString& server);
// The server as the session's server host, the name of its cache folder (ServerHostFolderName).
PMString LogInServerHost(const PMString& server);
