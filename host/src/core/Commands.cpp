// Command processing, command sequences, the global error code and the command journal.
#include <map>
#include <string>
#include <vector>

#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "ISubject.h"
#include "PMString.h"
#include "host/Failures.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

namespace {

ErrorCode gGlobalError = kSuccess;
PMString gErrorString;  // the text given with gGlobalError, when it was set with one
int gCommandDepth = 0;                       // commands being processed, nested
std::vector<ICommandSequence*> gSequences;   // open sequences, innermost last

bool AtTopLevel() { return gCommandDepth == 0 && gSequences.empty(); }

class CommandSequenceImpl : public CPMUnknown<ICommandSequence> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetName(const PMString& name) override { fName = name; }
  PMString GetName() const override { return fName; }

 private:
  PMString fName;
};

std::map<PMIID, host::DataDescriber>& Describers() {
  static std::map<PMIID, host::DataDescriber> describers;
  return describers;
}

// The command's data: every interface built on its object except ICommand.
std::vector<std::string> DescribeCommandData(const host::Boss* boss) {
  std::vector<std::string> result;
  if (!boss) return result;
  for (const host::InterfaceBinding& binding : boss->BuiltInterfaces()) {
    if (binding.interfaceID == kCommandIID) continue;
    IPMUnknown* data = boss->QueryInterface(binding.interfaceID);
    if (!data) continue;  // removed by a fault
    result.push_back(host::DescribeData(binding.interfaceID, data));
    data->Release();
  }
  return result;
}

std::vector<UIDRef> ItemsOf(const ICommand* command) {
  std::vector<UIDRef> items;
  if (const UIDList* list = command->GetItemList())
    for (int32 i = 0; i < list->Length(); ++i) items.push_back(list->GetRef(i));
  return items;
}

}  // namespace

namespace ErrorUtils {
void PMSetGlobalErrorCode(ErrorCode code, const PMString* errorString) {
  gGlobalError = code;
  gErrorString = code != kSuccess && errorString ? *errorString : PMString();
}
ErrorCode PMGetGlobalErrorCode() { return gGlobalError; }
const PMString* PMGetGlobalErrorString() {
  return gGlobalError != kSuccess && !gErrorString.IsEmpty() ? &gErrorString : nullptr;
}
}  // namespace ErrorUtils

namespace CmdUtils {

ICommand* CreateCommand(ClassID commandClass) {
  return static_cast<ICommand*>(::CreateObject(commandClass, kCommandIID));
}

ErrorCode ProcessCommand(ICommand* command) {
  if (!command) return kFailure;
  const bool topLevel = AtTopLevel();
  if (topLevel) ErrorUtils::PMSetGlobalErrorCode(kSuccess);

  host::Journal& journal = host::GetJournal();
  const bool recording = journal.IsRecording(host::JournalKind::kCommand);
  host::ObjectModel* model = host::CurrentObjectModel();
  // The command's class is wanted by the journal and by the failures made for a class only.
  const bool failures = model && model->HasCommandFailures();
  const host::Boss* boss = recording || failures ? host::BossOf(command) : nullptr;
  const ClassID commandClass = boss ? boss->GetClass() : kInvalidClass;
  size_t number = host::Journal::kNotKept;
  if (recording) {
    host::JournalEntry entry;
    entry.kind = host::JournalKind::kCommand;
    entry.id = commandClass.Get();
    entry.items = ItemsOf(command);
    entry.details = DescribeCommandData(boss);
    number = journal.Add(std::move(entry));
  }

  const ErrorCode injected = failures ? model->CommandFailure(commandClass) : kSuccess;
  const char* what = "";  // for the journal
  // The command stays while it runs, whatever it does with its references; a step that throws
  // (the process ran out of memory) leaves the depth and the reference as they were before it.
  struct Running {
    explicit Running(ICommand* c) : command(c) { command->AddRef(); }
    ~Running() {
      if (deeper) --gCommandDepth;
      if (command) command->Release();
    }
    ICommand* command;
    bool deeper = false;
  } running(command);
  if (gGlobalError != kSuccess) {
    what = "skipped";  // an earlier command of the sequence failed
  } else if (injected != kSuccess) {
    what = "failed by fault";
    ErrorUtils::PMSetGlobalErrorCode(injected);
    command->SetCommandState(ICommand::kFailed);
  } else {
    ++gCommandDepth;
    running.deeper = true;
    command->ProcessDo();
    if (gGlobalError == kSuccess) command->ProcessNotify();
    --gCommandDepth;
    running.deeper = false;
    command->SetCommandState(gGlobalError == kSuccess ? ICommand::kDone : ICommand::kFailed);
  }
  // The name is for the journal only. The entry is gone when the journal was cleared while the
  // command ran (the host shell clears what it has shown).
  if (host::JournalEntry* entry = journal.Numbered(number)) {
    PMString* name = command->ProcessCreateName();
    entry->what = what;
    entry->text = name ? name->GetUTF8String() : std::string();
    entry->result = gGlobalError;
    delete name;
  }
  ErrorCode result = gGlobalError;
  running.command = nullptr;
  command->Release();
  if (topLevel) host::DeliverLazyNotifications();
  return result;
}

ICommandSequence* BeginCommandSequence() {
  if (AtTopLevel()) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  auto* sequence = static_cast<ICommandSequence*>(::CreateObject(kCommandSequenceBoss, kCommandSequenceIID));
  if (!sequence) return nullptr;
  gSequences.push_back(sequence);
  // The journal's entry is made only while it records, as a command's is.
  if (host::Journal& journal = host::GetJournal(); journal.IsRecording(host::JournalKind::kSequence)) {
    host::JournalEntry entry;
    entry.kind = host::JournalKind::kSequence;
    entry.what = "begin";
    journal.Add(std::move(entry));
  }
  return sequence;
}

ErrorCode EndCommandSequence(ICommandSequence* sequence) {
  if (!sequence) return kFailure;
  if (gSequences.empty() || gSequences.back() != sequence) {
    host::ReportFailure("a command sequence was ended that is not the innermost open one");
    return kFailure;
  }
  gSequences.pop_back();
  if (host::Journal& journal = host::GetJournal(); journal.IsRecording(host::JournalKind::kSequence)) {
    host::JournalEntry entry;
    entry.kind = host::JournalKind::kSequence;
    entry.what = "end";
    entry.text = sequence->GetName().GetUTF8String();
    entry.result = gGlobalError;
    journal.Add(std::move(entry));
  }
  ErrorCode result = gGlobalError;
  sequence->Release();
  if (AtTopLevel()) host::DeliverLazyNotifications();
  return result;
}

SequenceContext::SequenceContext() : fSequence(BeginCommandSequence()) {}
SequenceContext::SequenceContext(const PMString& name) : fSequence(BeginCommandSequence()) {
  if (fSequence) fSequence->SetName(name);
}
SequenceContext::~SequenceContext() {
  if (fSequence) EndCommandSequence(fSequence);
}

}  // namespace CmdUtils

namespace host {

void SetDataDescriber(PMIID interfaceID, DataDescriber describer) { Describers()[interfaceID] = std::move(describer); }

std::string DescribeData(PMIID interfaceID, IPMUnknown* data) {
  auto it = Describers().find(interfaceID);
  if (it != Describers().end() && it->second) return it->second(data);
  char text[24];
  std::snprintf(text, sizeof text, "0x%X", interfaceID.Get());
  return text;
}

void RemoveInterface(const IPMUnknown* object, PMIID interfaceID) {
  if (Boss* boss = BossOf(object)) boss->RemoveInterface(interfaceID);
}
void RemoveInterface(const UIDRef& object, PMIID interfaceID) {
  if (!object.GetDataBase()) return;
  // The object is asked for, so that one made only when asked for is there (and kept from then on).
  IPMUnknown* held = object.GetDataBase()->Instantiate(object.GetUID(), kIPMUnknownIID);
  if (Boss* boss = BossOf(held)) boss->RemoveInterface(interfaceID);
  if (held) held->Release();
}
void RemoveInterfaceFromClass(ClassID classID, PMIID interfaceID) {
  if (ObjectModel* model = CurrentObjectModel()) model->RemoveInterfaceFromClass(classID, interfaceID);
}
void MakeUtilityMissing(PMIID interfaceID) {
  if (Boss* utils = UtilsBossObject()) utils->RemoveInterface(interfaceID);
}
void FailCommand(ClassID commandClass, ErrorCode code) {
  if (ObjectModel* model = CurrentObjectModel()) model->SetCommandFailure(commandClass, code);
}
void FailCommandCreation(ClassID commandClass) {
  if (ObjectModel* model = CurrentObjectModel()) model->SetCreationFailure(commandClass);
}

// Called when a session starts and ends: no command or sequence is open and the error code is clear.
void ResetCommandState() {
  if (!gSequences.empty()) ReportFailure("a command sequence was still open when the session ended");
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  gCommandDepth = 0;
  for (ICommandSequence* sequence : gSequences) sequence->Release();
  gSequences.clear();
}

void RegisterCommandImplementations(ObjectModel& model) {
  RegisterHostImpl<CommandSequenceImpl>(model, kCommandSequenceImpl);
  model.DefineClass({kCommandSequenceBoss, kInvalidClass, {{kCommandSequenceIID, kCommandSequenceImpl}}});
}

}  // namespace host
