// The project folder, the root of the local download cache: only a full path names one. A relative
// path would name a different place for each working directory the application happens to run in.
#pragma once

#include "PMString.h"

// Whether the text names a folder by its full path (it starts at the file system's root).
bool IsAbsoluteProjectFolder(const PMString& folder);

// The folder of one server in the cache: the project folder (a full path) with the server host's
// folder (one plain folder name) below it; "" when the project folder is no full path or the host
// no plain name. Every file of that server lies in it and no file of another server does.
PMString ServerCacheFolder(const PMString& projectFolder, const PMString& serverHost);
// The same for the session: the options "ProjectFolder" and "ServerHost".
PMString SessionServerCacheFolder();
