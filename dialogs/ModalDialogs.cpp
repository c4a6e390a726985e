#include "dialogs/ModalDialogs.h"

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
#include "dialogs/MTDialogController.h"
#include "plugin_frame/FolionetID.h"
#include "dialogs/MTAddConnectionDialogController.h"
#include "plugin_frame/ServerHostFolder.h"
#include "ITriStateControlData.h"
#include "document_helpers/StringHelpers.h"
#include "dialogs/WidgetHelpers.h"

namespace {

constexpr int32 kSelectLanguageDialogRsrcID = 251;
constexpr int32 kAmountDialogRsrcID = 256;
constexpr int32 kCommentDialogRsrcID = 262;
constexpr int32 kNameDialogRsrcID = 277;

// One dialog made from a view resource, with its controller and panel; empty members when the
// host lacks one of them. Every interface goes with the object.
struct Dialog {
  InterfacePtr<IDialog> dialog;
  InterfacePtr<IDialogController> controller;
  InterfacePtr<IPanelControlData> panel;
  bool IsComplete() const { return dialog && controller && panel; }
};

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
  SetDialogCancelled(false);
  made.dialog->Open();
  made.dialog->WaitForDialog();
  return !IsDialogCancelled();
}

void Write(PMString* out, const PMString& value) {
  if (out) *out = value;
}

}  // namespace

bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut) {
  Dialog made = MakeDialog(kMTWebHostDialogRsrcID, title);
  if (!made.dialog || !made.controller) return false;
  made.controller->SetTextControlData(kEntryTextWidgetID, host);
  made.controller->SetTextControlData(kEntryLabelWidgetID, label);
  made.controller->SetTextControlData(kEntryHintWidgetID, hint);
  SetAddConnectionCancelled(false);
  made.dialog->Open();
  made.dialog->WaitForDialog();
  if (IsAddConnectionCancelled()) return false;
  Write(hostOut, made.controller->GetTextControlData(kEntryTextWidgetID));
  return true;
}

bool RunSettingsDialog(const PMString& title, const PMString& projectFolder, const PMString& webHosts,
                       PMString* projectFolderOut, PMString* webHostsOut) {
  PMString hosts = webHosts;
  for (;;) {
    Dialog made = MakeDialog(kMTSettingsDialogRsrcID, title);
    if (!made.IsComplete()) return false;
    made.controller->SetTextControlData(kProjectFolderTextWidgetID, projectFolder);
    IControlView* list = made.panel->FindWidget(kWebHostListWidgetID, 9999);
    InterfacePtr<ITreeViewMgr> listMgr(list, kTreeViewMgrIID);
    InterfacePtr<IStringListData> listData(list, kStringListDataIID);
    if (!listMgr || !listData) return false;
    listMgr->ChangeRoot(kTrue);
    // A host kept with a user name and password ("http://user:secret@host/") is listed, and kept,
    // without them: config.ini is no place for a password.
    K2Vector<PMString> listed;
    for (const PMString& entry : SplitString(hosts, PMString("|"))) listed.push_back(WithoutUserInformation(entry));
    listData->SetStringList(listed);
    if (!RunModal(made)) return false;

    Write(projectFolderOut, made.controller->GetTextControlData(kProjectFolderTextWidgetID));
    PMString joined;
    for (const PMString& entry : listData->GetStringList()) {
      if (entry.IsEmpty()) continue;
      if (!joined.IsEmpty()) joined.Append(PMString("|"));
      joined.Append(WithoutUserInformation(entry));
    }
    // config.ini gives back at most this many characters: a longer list would lose its last host.
    if (joined.GetUTF16().size() <= static_cast<size_t>(kMaxWebHostsLength)) {
      joined.SetTranslatable(kFalse);
      Write(webHostsOut, joined);
      return true;
    }
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainCountExeededStringKey"));
    hosts = joined;
    Write(webHostsOut, PMString());
  }
}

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
  for (PMString entry : entries) {
    entry.SetTranslatable(kFalse);
    list->AddString(entry);
  }
  selection->Select(preselected, kTrue, kFalse);
  if (!RunModal(made)) return -1;
  Write(textOut, made.controller->GetTextControlData(kLanguageListWidgetID));
  return selection->GetSelected();
}

PMReal RunAmountDialog(const PMString& title, const PMReal& initial, const PMString& label) {
  PMReal amount = -1.0;
  Dialog made = MakeDialog(kAmountDialogRsrcID, title);
  if (!made.IsComplete()) return amount;
  made.controller->SetTextValue(kAmountNumberWidgetID, initial);
  made.controller->SetTextControlData(kAmountLabelWidgetID, label);
  if (!RunModal(made)) return amount;
  return made.controller->GetTextValue(kAmountNumberWidgetID);
}

bool RunCommentDialog(const PMString& title, const PMString& comment, const PMString& label, PMString* commentOut) {
  Dialog made = MakeDialog(kCommentDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  // The field holds the text it shows: a preset key left as it was is sent as the user read it,
  // never as the key.
  PMString preset = comment;
  preset.Translate();
  preset.SetTranslatable(kFalse);
  made.controller->SetTextControlData(kCommentTextWidgetID, preset);
  made.controller->SetTextControlData(kCommentLabelWidgetID, label);
  if (!RunModal(made)) return false;
  Write(commentOut, made.controller->GetTextControlData(kCommentTextWidgetID));
  return true;
}

bool RunNameDialog(const PMString& title, const PMString& name, const PMString& nameLabel, const PMString& displayName,
                   const PMString& displayNameLabel, PMString* nameOut, PMString* displayNameOut) {
  Dialog made = MakeDialog(kNameDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  PMString namePreset = name;
  namePreset.SetTranslatable(kFalse);
  made.controller->SetTextControlData(kEntryTextWidgetID, namePreset);
  made.controller->SetTextControlData(kEntryLabelWidgetID, nameLabel);
  made.controller->SetTextControlData(kDisplayNameTextWidgetID, displayName);
  made.controller->SetTextControlData(kDisplayNameLabelWidgetID, displayNameLabel);
  if (!RunModal(made)) return false;
  // Read back through a wide-string copy, as the host hands the typed texts over.
  Write(nameOut, PMString(WideString(made.controller->GetTextControlData(kEntryTextWidgetID).GetUTF16())));
  Write(displayNameOut, PMString(WideString(made.controller->GetTextControlData(kDisplayNameTextWidgetID).GetUTF16())));
  return true;
}

namespace {

constexpr int32 kAddItemDialogRsrcID = 263;
constexpr int32 kRenameDialogRsrcID = 264;
constexpr int32 kRenumberPagesDialogRsrcID = 268;
constexpr int32 kSaveOptionsDialogRsrcID = 273;

PMString ReadWide(const Dialog& made, WidgetID widget) {
  return PMString(WideString(made.controller->GetTextControlData(widget).GetUTF16()));
}

bool IsChecked(const Dialog& made, WidgetID widget) {
  return made.controller->GetTriStateControlData(widget) == ITriStateControlData::kSelected;
}

// Enables or disables the check box; false when the dialog lacks it.
bool SetCheckBoxEnabled(const Dialog& made, WidgetID widget, bool16 disabled) {
  IControlView* box = made.panel->FindWidget(widget, 9999);
  if (!box) return false;
  if (disabled) box->Disable(kTrue);
  else box->Enable(kTrue, kTrue);
  return true;
}

}  // namespace

bool RunFindDialog(const PMString& title, const PMString& searchText, const PMString& label, const PMString& hint,
                   PMString* searchTextOut, int32 viewId) {
  Dialog made = MakeDialog(viewId, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kEntryTextWidgetID, searchText);
  made.controller->SetTextControlData(kEntryLabelWidgetID, label);
  made.controller->SetTextControlData(kEntryHintWidgetID, hint);
  if (!RunModal(made)) return false;
  Write(searchTextOut, ReadWide(made, kEntryTextWidgetID));
  return true;
}

bool RunAddItemDialog(const PMString& title, const PMString& name, const PMString& displayName,
                      const PMString& branchLabel, const PMString& branchPairs, PMString* nameOut,
                      PMString* displayNameOut, PMString* branchOut) {
  Dialog made = MakeDialog(kAddItemDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  PMString namePreset = name;
  namePreset.SetTranslatable(kFalse);
  made.controller->SetTextControlData(kItemNameWidgetID, namePreset);
  made.controller->SetTextControlData(kItemDisplayNameWidgetID, displayName);
  made.controller->SetTextControlData(kBranchLabelWidgetID, branchLabel);
  InterfacePtr<IStringListControlData> list(made.controller->QueryListControlDataInterface(kBranchListWidgetID));
  InterfacePtr<IDropDownListController> selection(made.panel->FindWidget(kBranchListWidgetID, 9999),
                                                  kDropDownListControllerIID);
  if (!list || !selection) return false;
  list->Clear(kFalse, kFalse);
  K2Vector<PMString> pairs;
  if (!branchPairs.IsEmpty()) {
    list->AddRef();  // the helper takes a reference of its own
    pairs = FillDropDownFromPairs(branchPairs, list);
  }
  if (list->Length() > 0) selection->Select(0, kTrue, kFalse);
  if (!RunModal(made)) return false;
  Write(nameOut, made.controller->GetTextControlData(kItemNameWidgetID));
  Write(displayNameOut, made.controller->GetTextControlData(kItemDisplayNameWidgetID));
  const int32 chosen = selection->GetSelected();
  if (branchOut && chosen != -1 && static_cast<size_t>(2 * chosen) < pairs.size()) *branchOut = pairs[2 * chosen];
  return true;
}

bool RunRenameDialog(const PMString& title, const PMString& name, const PMString& displayName, const PMString&,
                     const PMString&, PMString* nameOut, PMString* displayNameOut) {
  Dialog made = MakeDialog(kRenameDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kItemNameWidgetID, name);
  made.controller->SetTextControlData(kItemDisplayNameWidgetID, displayName);
  if (!RunModal(made)) return false;
  Write(nameOut, made.controller->GetTextControlData(kItemNameWidgetID));
  Write(displayNameOut, made.controller->GetTextControlData(kItemDisplayNameWidgetID));
  return true;
}

bool RunSaveOptionsDialog(const PMString& title, const PMString& firstLabel, const PMString& secondLabel,
                          bool16* firstFlag, bool16* secondFlag, bool16 firstDisabled, bool16 secondDisabled) {
  Dialog made = MakeDialog(kSaveOptionsDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kSaveFirstCheckWidgetID, firstLabel);
  made.controller->SetTriStateControlData(kSaveFirstCheckWidgetID, firstFlag ? *firstFlag : kFalse);
  made.controller->SetTextControlData(kSaveSecondCheckWidgetID, secondLabel);
  made.controller->SetTriStateControlData(kSaveSecondCheckWidgetID, secondFlag ? *secondFlag : kFalse);
  if (!SetCheckBoxEnabled(made, kSaveFirstCheckWidgetID, firstDisabled) ||
      !SetCheckBoxEnabled(made, kSaveSecondCheckWidgetID, secondDisabled))
    return false;
  if (!RunModal(made)) return false;
  if (firstFlag) *firstFlag = IsChecked(made, kSaveFirstCheckWidgetID) ? kTrue : kFalse;
  if (secondFlag) *secondFlag = IsChecked(made, kSaveSecondCheckWidgetID) ? kTrue : kFalse;
  return true;
}

bool RunRenumberPagesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                            const PMString& startNumber, bool16* renumber, PMString* nameOut,
                            PMString* displayNameOut, PMString* startNumberOut) {
  Dialog made = MakeDialog(kRenumberPagesDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kItemNameWidgetID, name);
  made.controller->SetTextControlData(kItemDisplayNameWidgetID, displayName);
  made.controller->SetTextControlData(kStartNumberWidgetID, startNumber);
  made.controller->SetTriStateControlData(kRenumberCheckWidgetID, renumber ? *renumber : kFalse);
  if (!RunModal(made)) return false;
  Write(nameOut, ReadWide(made, kItemNameWidgetID));
  Write(displayNameOut, ReadWide(made, kItemDisplayNameWidgetID));
  Write(startNumberOut, made.controller->GetTextControlData(kStartNumberWidgetID));
  if (renumber) *renumber = IsChecked(made, kRenumberCheckWidgetID) ? kTrue : kFalse;
  return true;
}

namespace {

constexpr int32 kTextFramePropertiesDialogRsrcID = 265;
constexpr int32 kPagePropertiesDialogRsrcID = 266;
constexpr int32 kSnippetPropertiesDialogRsrcID = 275;

void WriteFlag(bool16* out, bool on) {
  if (out) *out = on ? kTrue : kFalse;
}

}  // namespace

bool RunTextFramePropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                                  const PMString& flowName, const PMString& flowOrder, bool16* fitFrame,
                                  PMString* nameOut, PMString* displayNameOut, PMString* flowNameOut,
                                  PMString* flowOrderOut, bool16 fitFrameDisabled) {
  Dialog made = MakeDialog(kTextFramePropertiesDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kItemNameWidgetID, name);
  made.controller->SetTextControlData(kItemDisplayNameWidgetID, displayName);
  made.controller->SetTextControlData(kFlowNameWidgetID, flowName);
  made.controller->SetTextControlData(kFlowOrderWidgetID, flowOrder);
  made.controller->SetTriStateControlData(kFitFrameCheckWidgetID, fitFrame ? *fitFrame : kFalse);
  if (!SetCheckBoxEnabled(made, kFitFrameCheckWidgetID, fitFrameDisabled)) return false;
  if (!RunModal(made)) return false;
  Write(nameOut, ReadWide(made, kItemNameWidgetID));
  Write(displayNameOut, ReadWide(made, kItemDisplayNameWidgetID));
  Write(flowNameOut, made.controller->GetTextControlData(kFlowNameWidgetID));
  Write(flowOrderOut, made.controller->GetTextControlData(kFlowOrderWidgetID));
  WriteFlag(fitFrame, IsChecked(made, kFitFrameCheckWidgetID));
  return true;
}

bool RunPagePropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                             const PMString& masterPrefix, const PMString& masterBase, const PMString& flowMasterPrefix,
                             const PMString& flowMasterBase, const PMString& spreadId, bool16 flow, PMString* nameOut,
                             PMString* displayNameOut, PMString* masterPrefixOut, PMString* masterBaseOut,
                             PMString* flowMasterPrefixOut, PMString* flowMasterBaseOut, PMString* spreadIdOut,
                             bool16* flowOut) {
  Dialog made = MakeDialog(kPagePropertiesDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  const struct {
    WidgetID widget;
    const PMString& text;
    PMString* out;
  } texts[] = {
      {kItemNameWidgetID, name, nameOut},
      {kItemDisplayNameWidgetID, displayName, displayNameOut},
      {kMasterPrefixWidgetID, masterPrefix, masterPrefixOut},
      {kMasterBaseWidgetID, masterBase, masterBaseOut},
      {kFlowMasterPrefixWidgetID, flowMasterPrefix, flowMasterPrefixOut},
      {kFlowMasterBaseWidgetID, flowMasterBase, flowMasterBaseOut},
      {kSpreadIdWidgetID, spreadId, spreadIdOut},
  };
  for (const auto& text : texts) made.controller->SetTextControlData(text.widget, text.text);
  made.controller->SetTriStateControlData(kFlowCheckWidgetID, flow);
  if (!RunModal(made)) return false;
  for (const auto& text : texts) Write(text.out, made.controller->GetTextControlData(text.widget));
  WriteFlag(flowOut, IsChecked(made, kFlowCheckWidgetID));
  return true;
}

bool RunSnippetPropertiesDialog(const PMString& title, const PMString& name, const PMString& displayName,
                                const PMString& imageScaling, const PMString& path, const PMString& field,
                                const PMString& scalingPairs, PMString* nameOut, PMString* displayNameOut,
                                PMString* imageScalingOut, PMString* pathOut, PMString* fieldOut, bool16* childItems,
                                bool16* singleTable) {
  Dialog made = MakeDialog(kSnippetPropertiesDialogRsrcID, title);
  if (!made.IsComplete()) return false;
  made.controller->SetTextControlData(kItemNameWidgetID, name);
  made.controller->SetTextControlData(kItemDisplayNameWidgetID, displayName);
  made.controller->SetTextControlData(kSnippetPathWidgetID, path);
  made.controller->SetTextControlData(kSnippetFieldWidgetID, field);
  InterfacePtr<IStringListControlData> list(made.controller->QueryListControlDataInterface(kScalingListWidgetID));
  InterfacePtr<IDropDownListController> selection(made.panel->FindWidget(kScalingListWidgetID, 9999),
                                                  kDropDownListControllerIID);
  if (!list || !selection) return false;
  list->Clear(kFalse, kFalse);
  K2Vector<PMString> pairs;
  if (!scalingPairs.IsEmpty()) {
    list->AddRef();  // the helper takes a reference of its own
    pairs = FillDropDownFromPairs(scalingPairs, list);
  }
  if (list->Length() > 0) {
    const PMString current = imageScaling.IsEmpty() ? PMString("None") : imageScaling;
    int32 preselected = -1;
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (pairs[i] == current) {
        preselected = static_cast<int32>(i / 2);
        break;
      }
    }
    selection->Select(preselected, kTrue, kFalse);
  }
  made.controller->SetTriStateControlData(kChildItemsCheckWidgetID, childItems ? *childItems : kFalse);
  made.controller->SetTriStateControlData(kSingleTableCheckWidgetID, singleTable ? *singleTable : kFalse);
  if (!RunModal(made)) return false;
  Write(nameOut, made.controller->GetTextControlData(kItemNameWidgetID));
  Write(displayNameOut, made.controller->GetTextControlData(kItemDisplayNameWidgetID));
  const int32 chosen = selection->GetSelected();
  if (imageScalingOut && chosen != -1 && static_cast<size_t>(2 * chosen) < pairs.size())
    *imageScalingOut = pairs[2 * chosen];
  Write(pathOut, made.controller->GetTextControlData(kSnippetPathWidgetID));
  Write(fieldOut, made.controller->GetTextControlData(kSnippetFieldWidgetID));
  WriteFlag(childItems, IsChecked(made, kChildItemsCheckWidgetID));
  WriteFlag(singleTable, IsChecked(made, kSingleTableCheckWidgetID));
  return true;
}
