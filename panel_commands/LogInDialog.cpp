#include "panel_commands/LogInDialog.h"

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "IControlView.h"
#include "IDialog.h"
#include "IDialogController.h"
#include "IDialogMgr.h"
#include "IDocument.h"
#include "IDropDownListController.h"
#include "IPanelControlData.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "TaskProgressBar.h"
#include "WLocaleSetting.h"
#include "host/WinApi.h"
#include "document_sync/CheckOut.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ConfigValues.h"
#include "panel_commands/ImageViewerCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/MTDialogController.h"
#include "panel_commands/MenuStates.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/SessionCommands.h"
#include "panel_commands/WorkBoxCommands.h"
#include "item_trees/ItemTrees.h"
#include "server_alerts/CallAlerts.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/ServerHostFolder.h"
#include "document_helpers/StringHelpers.h"
#include "dialogs/WidgetHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

void SetOption(IMTFacade* facade, const char* key, const PMString& value) {
  if (facade) facade->SetValue(PMString(key), value);
}

enum class Attempt { kCancelled, kMissingHost, kRefused, kPastTimeBound, kAccepted };

// One round of the log-in dialog: fill it, run it, and ask the server.
Attempt RunLogInAttempt(IMTFacade* facade) {
  InterfacePtr<IApplication> application(GetExecutionContextSession());
  if (!application) return Attempt::kMissingHost;
  InterfacePtr<IDialogMgr> dialogMgr(application);
  if (!dialogMgr) return Attempt::kMissingHost;
  RsrcSpec rsrc(WLocaleSetting::GetLocale(), kFolionetPluginID, kViewRsrcType, kLogInDialogRsrcID, kTrue);
  InterfacePtr<IDialog> dialog(dialogMgr->CreateNewDialog(rsrc, IDialog::kMovableModal));
  if (!dialog) return Attempt::kMissingHost;
  InterfacePtr<IDialogController> controller(dialog->GetDialogPanel());
  if (!controller) return Attempt::kMissingHost;
  InterfacePtr<IPanelControlData> panel(controller->QueryIfNilElseAddRef());
  if (!panel) return Attempt::kMissingHost;
  SetDialogCancelled(false);

  const PMString webHosts = ReadConfigValue(PMString("WebHosts"));
  IControlView* dropDown = panel->FindWidget(kLogInServerWidgetID, 9999);
  InterfacePtr<IDropDownListController> selection(dropDown, kDropDownListControllerIID);
  InterfacePtr<IStringListControlData> entries(controller->QueryListControlDataInterface(kLogInServerWidgetID));
  if (!selection || !entries) return Attempt::kMissingHost;
  int32 selected = selection->GetSelected();
  if (selected < 0) selected = 0;
  entries->Clear(kFalse, kFalse);
  entries->AddString(PMString(kFolionetStringPrefix "kMTSelectWebHostStringKey"));
  if (!webHosts.IsEmpty()) {
    entries->AddRef();  // the helper takes a reference of its own
    FillDropDownFromList(webHosts, entries);
  }
  selection->Select(selected, kTrue, kFalse);

  dialog->Open();
  dialog->WaitForDialog();
  if (IsDialogCancelled()) return Attempt::kCancelled;

  const PMString user = controller->GetTextControlData(kLogInUserWidgetID, panel);
  const PMString password = controller->GetTextControlData(kLogInPasswordWidgetID, panel);
  const PMString server = controller->GetTextControlData(kLogInServerWidgetID, panel);
  controller->SetTextControlData(kLogInPasswordWidgetID, PMString(), panel);

  const PMString url = LogInUrl(server);
  const PMString serverHost = LogInServerHost(server);
  SetOption(facade, kServerHostOptionKey, serverHost);

  const PMString folder = OptionValue(kProjectFolderOptionKey);
  // The server's answer may take as long as the call's time-outs: the user sees the wait cursor
  // and a bar naming the server waited for.
  AcquireWaitCursor wait;
  ServiceClient* client = GetServiceClient(user, 0, url, folder, serverHost);
  bool accepted = false;
  CallStatus ended = CallStatus::kDone;
  PMString faultReason;
  if (client) {
    TaskProgressBar waiting(PMString(kFolionetStringPrefix "kMTLogInDialogTitleKey"), 1, kFalse);
    PMString task = KeyTextWithParameters(kFolionetStringPrefix "kLogInWaitingStringKey", {url});
    task.SetTranslatable(kFalse);
    waiting.DoTask(task);
    const ServiceResult<bool16> answer = client->LogIn(password);
    accepted = answer.Done() && *answer;
    ended = answer.Status();
    if (ended == CallStatus::kRefused) faultReason = answer.Outcome().Answer();
  }
  if (!accepted) {
    // The user action ran past its time bound: it stops, and its end says so.
    if (ended == CallStatus::kPastActionBound) return Attempt::kPastTimeBound;
    // A server that could not be reached, that did not answer in time, or whose certificate was
    // not accepted, did not refuse: the user is told which it was.
    const bool unreached = ended == CallStatus::kNoServer;
    const bool silent = ended == CallStatus::kTimedOut;
    const bool cancelled = ended == CallStatus::kCancelled;
    const bool certificate = ended == CallStatus::kCertificateRefused;
    // A call that got no answer the client could read (a dropped connection, an HTTP error, a
    // reply that is no SOAP) was not refused either.
    const bool unanswered = ended == CallStatus::kUnanswered || ended == CallStatus::kMalformedReply;
    // A fault with the server's own reason is not a refusal of the user name and password: the
    // user reads that reason.
    if (!faultReason.IsEmpty()) {
      CAlert::ErrorAlert(CallFailedText(ServiceOutcome(ended, faultReason)));
      return Attempt::kRefused;
    }
    CAlert::ErrorAlert(PMString(unreached     ? kFolionetStringPrefix "kServerNotReachedStringKey"
                                : silent      ? kFolionetStringPrefix "kServerDidNotAnswerStringKey"
                                : cancelled   ? kFolionetStringPrefix "kLogInCancelledStringKey"
                                : certificate ? kFolionetStringPrefix "kServerCertificateRefusedStringKey"
                                : unanswered  ? kFolionetStringPrefix "kServerUnansweredStringKey"
                                              : kFolionetStringPrefix "kLoginFailedStringKey"));
    return Attempt::kRefused;
  }
  // The password is not kept: the client holds the session cookie it got for it.
  SetOption(facade, kUsernameOptionKey, user);
  SetOption(facade, kURLOptionKey, url);
  SetLoggedInMenu();
  // The user's default language; a question that went unanswered leaves the language as it was
  // and is told after the log in.
  const ServiceResult<int32> language = client->GetUserDefaultLanguage();
  if (!language.Failed()) {
    PMString languageText;
    languageText.AppendNumber(*language < 0 ? 0 : *language);
    SetOption(facade, kLanguageIndexOptionKey, languageText);
  }
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kLoggedInStringKey"));
  AlertIfCallFailed(language.Outcome());
  return Attempt::kAccepted;
}

bool StartsWithNoCase(PMString text, const char* prefix) {
  PMString lower = text;
  lower.ToLower();
  return lower.IndexOf(PMString(prefix)) == 0;
}

}  // namespace

PMString LogInUrl(const PMString& server) {
  PMString url = WithoutUserInformation(server);
  // The scheme is recognised without regard to case: "HTTPS://host" is an https address.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) url.Insert(PMString("http://"), 0);
  if (url.IsEmpty() || url.GetUTF16().back() != u'/') url.Append(PMString("/"));
  url.SetTranslatable(kFalse);
  return url;
}

PMString LogInServerHost(const PMString& server) { return ServerHostFolderName(server); }

bool LogInToServer() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  for (;;) {
    switch (RunLogInAttempt(facade)) {
      case Attempt::kAccepted:
        return true;
      case Attempt::kCancelled:
      case Attempt::kMissingHost:
      case Attempt::kPastTimeBound:
        return false;
      case Attempt::kRefused:
        break;  // the dialog again
    }
  }
}

bool LogOffFromServer() {
  // Log off checks nothing in: the question names the pages that stay checked out, and the changes
  // not saved of their documents, before the user answers.
  PMString question(kFolionetStringPrefix "kLogOffStringKey");
  const std::vector<PMString> held = DescribeCheckedOutPagesOfOpenDocuments();
  if (!held.empty()) {
    PMString logOff = question;
    logOff.Translate();
    question = KeyTextWithNames(kFolionetStringPrefix "kLogOffCheckedOutStringKey", held);
    question.Append(PMString(". ", kFalse));
    question.Append(logOff);
    question.SetTranslatable(kFalse);
  }
  const int16 answer = CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 2, 4);
  if (answer == 2 || answer == 0) return false;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  const PMString url = OptionValue(kURLOptionKey);
  const PMString user = OptionValue(kUsernameOptionKey);
  const ServiceOutcome loggedOut = LogOutServiceClient(user, url);

  const struct {
    const char* key;
    const char* value;
  } kReset[] = {
      {kUsernameOptionKey, ""},        {kSelectedItemIDOptionKey, ""},      {kSelectedMasterOptionKey, ""},   {kProjectItemIDOptionKey, ""},
      {kLanguageIndexOptionKey, "0"},  {kFromLibraryBrowserOptionKey, "false"}, {kFromWorkBoxOptionKey, "false"}, {kDragItemIdOptionKey, ""},
      {kClearMediaPanelOptionKey, "true"}, {kCpCommandOptionKey, ""},       {kCpIDOptionKey, ""},             {kCookiesCollectionOptionKey, ""},
  };
  for (const auto& reset : kReset) SetOption(facade, reset.key, PMString(reset.value));

  // Every item tree is emptied; its rows then read as the logged-out refresh text.
  // "ProjectItemID" is empty now, so the project tree reloads empty.
  ReloadProjectTree(PMString());
  for (const ItemTreeTraits& tree : kItemTrees)
    if (tree.tree != ItemTree::kProjectTree && tree.tree != ItemTree::kWorkBox && tree.tree != ItemTree::kImageViewer)
      ClearTreeView(tree.tree);
  ReloadWorkBox(PMString());
  ReloadImageViewer(PMString());
  SetLoggedOutMenu();
  UpdateMainPanelButtons(std::nullopt);
  UpdateLibraryButtons(std::nullopt);
  UpdateContentBrowserButtons(std::nullopt);
  UpdateTemplateSectionButton(std::nullopt);
  UpdateWorkBoxButtons(std::nullopt);
  UpdateImageViewerButtons(std::nullopt);
  EnableReviewButton(PMString());
  // The user is logged off here whatever the server answered; a server that did not end its side
  // of the session is told, with why.
  if (loggedOut.Failed())
    CAlert::WarningAlert(KeyTextWithParameters(kFolionetStringPrefix "kLogOutNotAnsweredStringKey",
                                               {CallFailureReason(loggedOut)}));
  return true;
}

void OpenChangePasswordPage() {
  const PMString url = OptionValue(kURLOptionKey);
  // Only a web address goes to the browser: anything else would be opened as a local file or program.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return;
  PMString page = url;
  page.Append(PMString("quorvane/login/changepassword.aspx"));
  host::ShellExecuteW(PMString("open"), page, 5);
}
