// The server host of a session: the name of the server's folder in the download cache, kept as
// the option "ServerHost" and made from the server the user typed.
#pragma once

#include "PMString.h"

// The server's host and port alone, lower-cased: the scheme, any user name and password before
// "@" and the path (from the first "/", "?" or "#") are left out. An IPv6 address stays in its
// brackets, written in its canonical form. A port follows the host after "_"
// ("127.0.0.1_44085"); "%", "_" and ":" of host or port are percent-encoded ("%25", "%5F",
// "%3A"), so that every server has a folder of its own, one plain folder name: "host",
// "user@host" and "user:password@host" name the same one.
PMString ServerHostFolderName(const PMString& server);
