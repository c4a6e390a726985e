/*
 * Reads options straight from the session workspace's store, but writes them through a command, so
 * that a write can be undone and observers are notified. OptionValue is the short way to read: it
 * fetches the facade, asks for one key and releases the facade again.
 */
#include "plugin_frame/MTFacade.h"

#include "CmdUtils.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "plugin_frame/IMTOptions.h"
#include "plugin_frame/ImplementationGlue.h"

namespace {
// The session's workspace, with a reference; null without one.
IWorkspace* QueryWorkspace() {
  ISession* session = GetExecutionContextSession();
  return session ? session->QueryWorkspace() : nullptr;
}
}  // namespace

MTFacade::MTFacade(IPMUnknown* boss) : CPMUnknown<IMTFacade>(boss) {}

ErrorCode MTFacade::SetValue(const PMString& key, const PMString& value) {
  InterfacePtr<IWorkspace> workspace(QueryWorkspace());
  if (!workspace) return kFailure;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTChangeOptionsCmdBoss));
  if (!command) return kFailure;
  command->SetCreatorID(fCreatorCounter++);
  // The workspace must be the first item, as the command writes its pairs to item 0 only.
  command->SetItemList(UIDList(workspace.get()));
  InterfacePtr<IMTOptions> data(command, IID_IMTOPTIONS);
  if (!data) return kFailure;
  // The pair goes into the command's own data, not into the workspace; the store changes only when
  // the command is processed.
  data->SetValue(key, value);
  return CmdUtils::ProcessCommand(command);
}

PMString MTFacade::GetValue(const PMString& key) {
  InterfacePtr<IWorkspace> workspace(QueryWorkspace());
  if (!workspace) return PMString();
  InterfacePtr<IMTOptions> options(workspace, IID_IMTOPTIONS);
  if (!options) return PMString();
  return options->GetValue(key);
}

IMTFacade* QueryMTFacade() { return UtilsBoss::QueryUtils<IMTFacade>(IID_IMTFACADE); }

PMString OptionValue(const char* key) {
  // QueryMTFacade hands over a reference, which the InterfacePtr releases on return.
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(key, kFalse)) : PMString();
}

DEFINE_IMPLEMENTATION_GLUE(MTFacade)
