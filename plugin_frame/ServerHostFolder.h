// The server the user typed, as the session keeps it: the name of the server's folder in the
// download cache (the option "ServerHost"), and the server without any user name or password.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// The server's host and port alone, lower-cased: the scheme, any user name and password before
// "@" and the path (from the first "/", "?" or "#") are left out. An IPv6 address stays in its
// brackets, written in its canonical form. A port follows the host after "_"
// ("127.0.0.1_44085"); "%", "_" and ":" of host or port are percent-encoded ("%25", "%5F",
// "%3A"), so that every server has a folder of its own, one plain folder name: "host",
// "user@host" and "user:password@host" name the same one.
PMString ServerHostFolderName(const PMString& server);

// The server text without a user name and password before "@" in its authority (after the
// scheme, up to the first "/", "?" or "#"), everything else as it is: "http://user:pw@host:1/x"
// gives "http://host:1/x". A password is not kept in the session's options.
PMString WithoutUserInformation(const PMString& server);

// Records the session's server (the option "ServerHost") on a document the session has just opened
// or built from it, as the document's "QuorvaneServer" tag, so that the document's file carries
// the server its ids are of once it is saved; nothing while no server host is set.
void RecordSessionServer(const UIDRef& document);
