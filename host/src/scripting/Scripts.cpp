// Script runners of the stand-in: the callbacks registered by script path.
#include "host/Scripts.h"

#include <map>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IScriptArgs.h"
#include "host/ObjectModel.h"

namespace host {

namespace {

using Arguments = std::map<std::u16string, std::u16string>;

// How deep saves of the argument store nest: a caller that saves without restoring, again and
// again, meets a refusal instead of growing the store without end.
constexpr size_t kMaxSavedArguments = 64;

struct ScriptState {
  std::map<std::string, ScriptBehaviour> behaviours;
  std::vector<ScriptRun> runs;
  Arguments arguments;             // the script-argument store of the session
  std::vector<Arguments> saved;    // what Save kept, the last save last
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
    for (const auto& [name, value] : State().arguments)
      run.arguments.emplace_back(PMString(name).GetUTF8String(), PMString(value).GetUTF8String());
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

class ScriptArgsImpl : public CPMUnknown<IScriptArgs> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const PMString& name, const PMString& value) override {
    if (name.IsEmpty()) return;
    State().arguments[name.GetUTF16()] = value.GetUTF16();
  }
  PMString Get(const PMString& name) const override {
    const auto found = State().arguments.find(name.GetUTF16());
    PMString value = found == State().arguments.end() ? PMString() : PMString(found->second);
    value.SetTranslatable(kFalse);
    return value;
  }
  bool16 IsDefined(const PMString& name) const override {
    return State().arguments.count(name.GetUTF16()) ? kTrue : kFalse;
  }
  int32 GetCount() const override { return static_cast<int32>(State().arguments.size()); }
  void Clear() override { State().arguments.clear(); }
  bool16 Save() override {
    if (State().saved.size() >= kMaxSavedArguments) return kFalse;
    State().saved.push_back(State().arguments);
    return kTrue;
  }
  bool16 Restore() override {
    if (State().saved.empty()) return kFalse;
    State().arguments = std::move(State().saved.back());
    State().saved.pop_back();
    return kTrue;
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
  RegisterHostImpl<ScriptArgsImpl>(model, kScriptArgsImpl);
  model.DefineClass({kScriptManagerBoss, kInvalidClass, {{kScriptRunnerIID, kScriptRunnerImpl}}});
  model.AddInterfaces(kUtilsBoss, {{kScriptUtilsIID, kScriptUtilsImpl}, {kScriptArgsIID, kScriptArgsImpl}});
}

}  // namespace host
