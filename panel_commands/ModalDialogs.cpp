/*
 * Runs the plug-in's modal dialogs, each as one blocking call that returns the user's input. A
 * runner has MakeDialog create the dialog, presets its widgets, waits in the modal loop and reads
 * the widgets back once the user has confirmed. Whether the user cancelled travels through a flag
 * kept outside the dialog, which must be cleared before the dialog opens. Results go through
 * optional out pointers or the return value, and a missing host object is answered like a cancel.
 */
#include "panel_commands/ModalDialogs.h"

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
#include "IStringListData.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "WLocaleSetting.h"
#include "WideString.h"
#include "panel_commands/MTDialogController.h"
#include "plugin/FolionetID.h"
#include "plugin/FrameCalls.h"
#include "plugin/MTAddConnectionDialogController.h"
#include "plugin/StringHelpers.h"

namespace {

// These numbers select the view resources in MakeDialog and must match the ids in the plug-in's
// resources.
constexpr int32 kSelectLanguageDialogRsrcID = 251;
constexpr int32 kAmountDialogRsrcID = 256;
constexpr int32 kCommentDialogRsrcID = 262;
constexpr int32 kNameDialogRsrcID = 277;

// Widget ids must agree with the views above, as presets and results are addressed by them alone.
constexpr WidgetID kLanguageLabelWidgetID{0x149714};
constexpr WidgetID kLanguageListWidgetID{0x149715};
constexpr WidgetID kAmountNumberWidgetID{0x149732};
constexpr WidgetID kAmountLabelWidgetID{0x149731};
constexpr WidgetID kCommentTextWidgetID{0x14978C};
constexpr WidgetID kCommentLabelWidgetID{0x14978B};
constexpr WidgetID kNameTextWidgetID{0x149718};
constexpr WidgetID kNameLabelWidgetID{0x149717};
constexpr WidgetID kDisplayNameTextWidgetID{0x149921};
constexpr WidgetID kDisplayNameLabelWidgetID{0x149920};

// One dialog made from a view resource, with its controller and panel; empty members when the
// host lacks one of them. Every interface goes with the object.
struct Dialog {
  InterfacePtr<IDialog> dialog;
  InterfacePtr<IDialogController> controller;
  InterfacePtr<IPanelControlData> panel;
  bool IsComplete() const { return dialog && controller && panel; }
};

// Creates the dialog without opening it, so that the caller can fill the widgets first. Each
// failed step returns what was made so far, which is why callers check the members they need. A
// missing window costs only the title and does not make the result incomplete.
Dialog MakeDialog(int32 view, const PMString& title) {
  Dialog made;
  InterfacePtr<IApplication> application(GetExecutionContextSession());
  if (!application) return made;
  InterfacePtr<IDialogMgr> dialogMgr(application);
  if (!dialogMgr) return made;
  RsrcSpec rsrc(WLocaleSetting::GetLocale(), kFolionetPluginID, kViewRsrcType, view, kTrue);
  made.dialog = InterfacePtr<IDialog>(dialogMgr->CreateNewDialog(rsrc, IDialog::kMovableModal));
  if (!made.dialog) return made;
  made.controller = InterfacePtr<IDialogController>(made.dialog->GetDialogPanel());
  if (!made.controller) return made;
  made.panel = InterfacePtr<IPanelControlData>(made.controller->QueryIfNilElseAddRef());
  InterfacePtr<IWindow> window(made.dialog);
  if (window) window->SetTitle(title);
  return made;
}

// Clears the flag, runs the modal loop and answers whether the user confirmed.
bool RunModal(const Dialog& made) {
  // The flag outlives a single dialog; a cancel left over from an earlier one could otherwise be
  // taken for this one's answer.
  SetDialogCancelled(false);
  made.dialog->Open();
  made.dialog->WaitForDialog();
  return !IsDialogCancelled();
}

// A null pointer means that the caller does not want this value.
void Write(PMString* out, const PMString& value) {
  if (out) *out = value;
}

}  // namespace

bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut) {
  // IsComplete is not asked here because this runner never uses the panel.
  Dialog made = MakeDialog(kMTWebHostDialogRsrcID, title);
  if (!made.dialog || !made.controller) return false;
  made.controller->SetTextControlData(kMTHostTextWidgetID, host);
  made.controller->SetTextControlData(kMTHostLabelWidgetID, label);
  made.controller->SetTextControlData(kMTHostHintWidgetID, hint);
  // This dialog has a cancel flag of its own, separate from the one RunModal clears and reads, so
  // RunModal cannot replace these lines.
  SetAddConnectionCancelled(false);
  made.dialog->Open();
  made.dialog->WaitForDialog();
  if (IsAddConnectionCancelled()) return false;
  Write(hostOut, made.controller->GetTextControlData(kMTHostTextWidgetID));
  return true;
}

// Edits the web hosts as a list, while callers pass and receive them as one text separated by "|".
// The loop ends on a cancel, a missing host object or a list that fits the length limit; a list
// that is too long brings a warning and a new dialog.
bool RunSettingsDialog(const PMString& title, const PMString& projectFolder, const PMString& webHosts,
                       PMString* projectFolderOut, PMString* webHostsOut) {
  PMString hosts = webHosts;
  for (;;) {
    Dialog made = MakeDialog(kMTSettingsDialogRsrcID, title);
    if (!made.IsComplete()) return false;
    made.controller->SetTextControlData(kMTProjectFolderTextWidgetID, projectFolder);
    IControlView* list = made.panel->FindWidget(kMTConnectionsListWidgetID, 9999);
    InterfacePtr<ITreeViewMgr> listMgr(list, kTreeViewMgrIID);
    InterfacePtr<IStringListData> listData(list, kStringListDataIID);
    if (!listMgr || !listData) return false;
    listMgr->ChangeRoot(kTrue);
    listData->SetStringList(SplitString(hosts, PMString("|")));
    if (!RunModal(made)) return false;

    Write(projectFolderOut, made.controller->GetTextControlData(kMTProjectFolderTextWidgetID));
    PMString joined;
    // Empty entries are dropped and the separator is put only between hosts: "a", "" and "b" give
    // "a|b". The length tested below counts UTF-16 units with the separators included, and a list
    // of exactly the limit is accepted.
    for (const PMString& entry : listData->GetStringList()) {
      if (entry.IsEmpty()) continue;
      if (!joined.IsEmpty()) joined.Append(PMString("|"));
      joined.Append(entry);
    }
    // config.ini gives back at most this many characters: a longer list would lose its last host.
    if (joined.GetUTF16().size() <= static_cast<size_t>(kMaxWebHostsLength)) {
      joined.SetTranslatable(kFalse);
      Write(webHostsOut, joined);
      return true;
    }
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainCountExeededStringKey"));
    // The next pass starts from the list as the user left it, so that it can be shortened instead
    // of typed again.
    hosts = joined;
    Write(webHostsOut, PMString());
  }
}

// Answers the zero-based index of the chosen entry and writes its text to textOut; choosing the
// third entry gives 2. A cancel or a missing interface gives -1 and leaves textOut untouched.
int32 RunSelectLanguageDialog(const PMString& title, const K2Vector<PMString>& entries, int32 preselected,
                              const PMString& label, PMString* textOut) {
  Dialog made = MakeDialog(kSelectLanguageDialogRsrcID, title);
  if (!made.IsComplete()) return -1;
  made.controller->SetTextControlData(kLanguageLabelWidgetID, label);
  InterfacePtr<IStringListControlData> list(made.controller->QueryListControlDataInterface(kLanguageListWidgetID));
  InterfacePtr<IDropDownListController> selection(made.panel->FindWidget(kLanguageListWidgetID, 9999),
                                                  kDropDownListControllerIID);
  if (!list || !selection) return -1;
  list->Clear(kFalse, kFalse);
  // Taken by value because the translation mark is changed on the copy; the caller's entries stay
  // as they are.
  for (PMString entry : entries) {
    entry.SetTranslatable(kFalse);
    list->AddString(entry);
  }
  // Must follow the filling of the list, since the index refers to the entries just added.
  selection->Select(preselected, kTrue, kFalse);
  if (!RunModal(made)) return -1;
  Write(textOut, made.controller->GetTextControlData(kLanguageListWidgetID));
  return selection->GetSelected();
}

// Returns -1.0 for a cancel or an incomplete dialog, so callers cannot use that number as a real
// amount. A confirmed number is returned without a range check here.
PMReal RunAmountDialog(const PMString& title, const PMReal& initial, const PMString& label) {
  PMReal amount = -1.0;
  Dialog made = MakeDialog(kAmountDialogRsrcID, title);
  if (!made.IsComplete()) return amount;
  made.controller->SetTextValue(kAmountNumberWidgetID, initial);
  made.controller->SetTextControlData(kAmountLabelWidgetID, label);
  if (!RunModal(made)) return amount;
  return made.controller->GetTextValue(kAmountNumberWidgetID);
}

// Confirming an emptied field counts as success: the answer is true and commentOut becomes empty,
// which lets a user delete a comment.
bool RunCommentDialog(const PMString& title, const PMString& comment, const PMString& label, PMString* commentOut) {
  Dialog made = MakeDialog(kCommentDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kCommentTextWidgetID, comment);
  made.controller->SetTextControlData(kCommentLabelWidgetID, label);
  if (!RunModal(made)) return false;
  Write(commentOut, made.controller->GetTextControlData(kCommentTextWidgetID));
  return true;
}

bool RunNameDialog(const PMString& title, const PMString& name, const PMString& nameLabel, const PMString& displayName,
                   const PMString& displayNameLabel, PMString* nameOut, PMString* displayNameOut) {
  Dialog made = MakeDialog(kNameDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  // The name is data and must appear exactly as given, even if it equals a translation key; the
  // copy is needed because the parameter is const.
  PMString namePreset = name;
  namePreset.SetTranslatable(kFalse);
  made.controller->SetTextControlData(kNameTextWidgetID, namePreset);
  made.controller->SetTextControlData(kNameLabelWidgetID, nameLabel);
  made.controller->SetTextControlData(kDisplayNameTextWidgetID, displayName);
  made.controller->SetTextControlData(kDisplayNameLabelWidgetID, displayNameLabel);
  if (!RunModal(made)) return false;
  // Read back through a wide-string copy, as the host hands the typed texts over.
  Write(nameOut, PMString(WideString(made.controller->GetTextControlData(kNameTextWidgetID).GetUTF16())));
  Write(displayNameOut, PMString(WideString(made.controller->GetTextControlData(kDisplayNameTextWidgetID).GetUTF16())));
  return true;
}
