// Running a script file through the host's script runner.
#pragma once

#include "IDFile.h"
#include "PMString.h"

// Clears the message. A missing file: "No script to execute" and false. Otherwise the file is run
// by the runner of the host's script manager 0x19901, without the host's own error alert: true
// when it ran to its end, else "Script failed to run." and false (also when the host has no such
// runner).
bool16 RunScriptFile(const IDFile& scriptFile, PMString& message);
