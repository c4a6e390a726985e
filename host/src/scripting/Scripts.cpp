// Script runners of the stand-in: the callbacks registered by script path.
#include "host/Scripts.h"

#include <map>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "host/ObjectModel.h"

namespace host {

namespace {

struct ScriptState {
  std::map<std::string, ScriptBehaviour> behaviours;
  std::vector<ScriptRun> runs;
};

ScriptState& State() {
  static ScriptState state;
  return state;
}

class ScriptRunnerImpl : public CPMUnknown<IScriptRunner> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode RunFile(const IDFile& file, const RunScriptParams& params) override {
    ScriptRun run;
    run.path = file.GetPath().GetUTF8String();
    run.showErrorAlert = params.GetShowErrorAlert() != kFalse;
    const auto found = State().behaviours.find(run.path);
    // A file that no callback stands for cannot be run.
    run.result = found == State().behaviours.end() ? kFailure : found->second(params);
    State().runs.push_back(run);
    return run.result;
  }
};

class ScriptUtilsImpl : public CPMUnknown<IScriptUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  IScriptRunner* QueryScriptRunner(int32 scriptManagerID) const override {
    if (scriptManagerID != kJavaScriptManagerID) return nullptr;
    return static_cast<IScriptRunner*>(::CreateObject(kScriptManagerBoss, kScriptRunnerIID));
  }
};

}  // namespace

void RegisterScript(const std::string& path, ScriptBehaviour behaviour) { State().behaviours[path] = std::move(behaviour); }

const std::vector<ScriptRun>& ScriptRuns() { return State().runs; }

// Called when a session starts: forgets the scripts of the session before.
void RegisterScriptImplementations(ObjectModel& model) {
  State() = ScriptState();
  RegisterHostImpl<ScriptRunnerImpl>(model, kScriptRunnerImpl);
  RegisterHostImpl<ScriptUtilsImpl>(model, kScriptUtilsImpl);
  model.DefineClass({kScriptManagerBoss, kInvalidClass, {{kScriptRunnerIID, kScriptRunnerImpl}}});
  model.AddInterfaces(kUtilsBoss, {{kScriptUtilsIID, kScriptUtilsImpl}});
}

}  // namespace host
