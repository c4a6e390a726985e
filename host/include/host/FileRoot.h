// The folder under which the host keeps its application-local files (the cached-data folders of
// FileUtils). Tests and the shell set it; until then it is "folionet-host" in the system's
// temporary folder.
#pragma once

#include "PMString.h"

#pragma GCC visibility push(default)

namespace host {

void SetFileRoot(const PMString& folder);
PMString FileRoot();

}  // namespace host

#pragma GCC visibility pop
