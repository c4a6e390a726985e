/*
 * Connects the panels to the service client: it builds the client from the stored options, shows a
 * progress bar during long waits and sorts call outcomes into what a panel needs to know. The bar
 * object lives as long as the plug-in and is shared by the calls, so each wait has to finish with
 * Ended before the next one can open a fresh bar.
 */
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"

#include <memory>

#include "TaskProgressBar.h"
#include "document_helpers/StringHelpers.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"

namespace {

// The bar of a call that waits long for the server: opened once the call has waited
// kWaitBarAfterSeconds, a task a second, closed when the call ends; its cancel stops the wait.
class ServerWaitBarImpl : public CallWaiting {
 public:
  bool Waited(int seconds, int boundSeconds) override {
    if (seconds < kWaitBarAfterSeconds) return true;
    if (!bar) {
      // One task for each second from now to the bound, both included: a bar opened at second 5 of
      // 60 gets 60 - 5 + 1 = 56 tasks. A bound already reached still gives one task.
      const int32 tasks = boundSeconds > seconds ? boundSeconds - seconds + 1 : 1;
      bar = std::make_unique<TaskProgressBar>(PMString(kFolionetStringPrefix "kWaitingForServerStringKey"), tasks);
    }
    PMString number;
    number.AppendNumber(static_cast<int32>(seconds));
    bar->DoTask(KeyTextWithParameters(kFolionetStringPrefix "kWaitingForServerTaskStringKey", {number}));
    return !bar->WasCancelled();
  }
  void Ended() override { bar.reset(); }

 private:
  std::unique_ptr<TaskProgressBar> bar;
};
}  // namespace

CallWaiting* ServerWaitBar() {
  static ServerWaitBarImpl bar;
  return &bar;
}

ServiceClient* GetPanelServiceClient() {
  PMString language;
  PMString user;
  PMString url;
  PMString folder;
  PMString host;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) {
    language = facade->GetValue(PMString(kLanguageIndexOptionKey));
    user = facade->GetValue(PMString(kUsernameOptionKey));
    url = facade->GetValue(PMString(kURLOptionKey));
    folder = facade->GetValue(PMString(kProjectFolderOptionKey));
    host = facade->GetValue(PMString(kServerHostOptionKey));
  }
  // The language option is stored as text and converted here. Without a facade the client is still
  // requested, with all the texts empty.
  return GetServiceClient(user, language.GetAsNumber(), url, folder, host);
}

ServiceResult<ItemOnServer> AskItemOnServer(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<bool16> exists = client->CheckIfItemExist(itemId);
  // The answer may be read only once the call is known to have succeeded; otherwise a failed call
  // could pass for kGone.
  if (exists.Failed()) return {exists.Outcome(), ItemOnServer::kUnanswered};
  return {exists.Outcome(), *exists ? ItemOnServer::kExists : ItemOnServer::kGone};
}

bool CallWentUnanswered(const ServiceOutcome& call) {
  switch (call.Status()) {
    case CallStatus::kDone:
    case CallStatus::kRefusedByAnswer:
    case CallStatus::kNotDownloaded:
    case CallStatus::kNotSent:
      return false;
    case CallStatus::kRefused:
      // A refusal that carries text is the server's own answer; one without text counts as
      // unanswered, as does any status not listed here.
      return call.Answer().IsEmpty();
    default:
      return true;
  }
}
