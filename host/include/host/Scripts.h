// What script files do in the stand-in: a test or the shell registers a callback by the script
// file's path; running the file calls it. Registrations last until the session ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "IScriptUtils.h"

#pragma GCC visibility push(default)

namespace host {

using ScriptBehaviour = std::function<ErrorCode(const RunScriptParams& params)>;

// The callback for the script file at the path (UTF-8, as IDFile names it).
void RegisterScript(const std::string& path, ScriptBehaviour behaviour);

struct ScriptRun {
  std::string path;
  bool showErrorAlert = true;
  ErrorCode result = kSuccess;
  // The script-argument store (IScriptArgs) when the run began: name and value, by name.
  std::vector<std::pair<std::string, std::string>> arguments;
};
// The runs of the session, in order.
const std::vector<ScriptRun>& ScriptRuns();

}  // namespace host

#pragma GCC visibility pop
