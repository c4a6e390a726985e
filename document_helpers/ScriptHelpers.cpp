/*
 * Runs a script file through the host's runner and turns the outcome into a flag and a fixed
 * message. The message stays empty on success.
 */
#include "document_helpers/ScriptHelpers.h"

#include "FileUtils.h"
#include "HostIds.h"
#include "IScriptUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"

bool16 RunScriptFile(const IDFile& scriptFile, PMString& message) {
  message.clear();
  message.SetTranslatable(kFalse);
  if (!FileUtils::DoesFileExist(scriptFile)) {
    message = PMString("No script to execute", kFalse);
    return kFalse;
  }
  InterfacePtr<IScriptUtils> scripts(UtilsBoss::QueryUtils<IScriptUtils>());
  InterfacePtr<IScriptRunner> runner(scripts ? scripts->QueryScriptRunner(IScriptUtils::kJavaScriptManagerID) : nullptr);
  // Starting from failure makes a missing utility or runner end in the same message as a script
  // that failed.
  ErrorCode result = kFailure;
  if (runner) {
    RunScriptParams params(runner);
    // The caller decides whether to show the failure; the host shows none of its own.
    params.SetShowErrorAlert(kFalse);
    result = runner->RunFile(scriptFile, params);
  }
  if (result == kSuccess) return kTrue;
  message = PMString("Script failed to run.", kFalse);
  return kFalse;
}
