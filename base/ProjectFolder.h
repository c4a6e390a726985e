// The project folder, the root of the local download cache: only a full path names one. A relative
// path would name a different place for each working directory the application happens to run in.
#pragma once

#include "PMString.h"

// Whether the text names a folder by its full path (it starts at the file system's root).
bool IsAbsoluteProjectFolder(const PMString& folder);
