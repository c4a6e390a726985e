// Running script files. The stand-in runs no script language: a script file does what the
// callback registered for its path does (host/Scripts.h); a file without one fails to run.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IScriptRunner;

// The parameters of one run, made for the runner that takes them (which they do not keep).
class RunScriptParams {
 public:
  explicit RunScriptParams(IScriptRunner* /*runner*/) {}
  // Whether the host shows its own alert when the script fails (true when made).
  void SetShowErrorAlert(bool16 show) { fShowErrorAlert = show != kFalse; }
  bool16 GetShowErrorAlert() const { return fShowErrorAlert ? kTrue : kFalse; }

 private:
  bool fShowErrorAlert = true;
};

// Runs script files of one language.
class IScriptRunner : public IPMUnknown {
 public:
  enum { kDefaultIID = 30483 };  // kScriptRunnerIID
  // kSuccess when the script ran to its end; the script's error code otherwise.
  virtual ErrorCode RunFile(const IDFile& file, const RunScriptParams& params) = 0;
};

// The script managers by their id; on the utility boss.
class IScriptUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 30485 };  // kScriptUtilsIID
  enum : int32 { kJavaScriptManagerID = 0x19901 };
  // The runner of the script manager with the id, with a reference; null for an unknown id.
  virtual IScriptRunner* QueryScriptRunner(int32 scriptManagerID) const = 0;
};

#pragma GCC visibility pop
