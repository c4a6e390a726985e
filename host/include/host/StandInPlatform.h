// What only the stand-in's platform calls have, for tests and the host shell: the GUIDs a test
// gives CoCreateGuid and the record of the documents ShellExecuteW was asked to open
// (host/WinApi.h). No platform offers these, and the plug-in's own code does not use them
// (scripts/check-boundaries.sh).
#pragma once

#include <functional>
#include <vector>

#include "HostTypes.h"
#include "PMString.h"
#include "host/WinApi.h"

#pragma GCC visibility push(default)

namespace host {

// ---- GUIDs -------------------------------------------------------------------------------------
// CoCreateGuid takes its GUIDs from the source; a source returns false to fail. An empty source
// restores random GUIDs.
using GuidSource = std::function<bool(GUID&)>;
void SetGuidSource(GuidSource source);

// ---- Documents opened --------------------------------------------------------------------------
// Every request ShellExecuteW took, in order.
struct OpenedDocument {
  PMString verb;
  PMString target;
  int32 showCommand = 0;
};
const std::vector<OpenedDocument>& OpenedDocuments();
void ClearOpenedDocuments();

}  // namespace host

#pragma GCC visibility pop
