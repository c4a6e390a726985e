#include "dialogs/WidgetHelpers.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IStringListControlData.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/StringHelpers.h"

namespace {

constexpr int32 kWidgetSearchDepth = 9999;

void Enable(IControlView* view, bool16 enable) {
  if (!view) return;
  if (enable)
    view->Enable(kTrue, kTrue);
  else
    view->Disable(kTrue);
}

void Hide(IControlView* view, bool16 hide) {
  if (!view) return;
  if (hide)
    view->Hide();
  else
    view->Show(kTrue);
}

}  // namespace

IControlView* FindPanel(WidgetID panelWidget) {
  ISession* session = GetExecutionContextSession();
  if (!session) return nullptr;
  InterfacePtr<IPanelMgr> panels(session, kPanelMgrIID);
  return panels ? panels->GetPanelFromWidgetID(panelWidget) : nullptr;
}

IControlView* FindPanelWidget(WidgetID widget, WidgetID panelWidget) {
  IControlView* panel = FindPanel(panelWidget);
  if (!panel) return nullptr;
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  return widgets ? widgets->FindWidget(widget, kWidgetSearchDepth) : nullptr;
}

void SetPanelWidgetText(const PMString& text, WidgetID widget, WidgetID panelWidget) {
  InterfacePtr<ITextControlData> textData(FindPanelWidget(widget, panelWidget), kTextControlDataIID);
  if (!textData) return;
  PMString shown = IsNullOrEmpty(text) ? PMString() : text;
  shown.SetTranslatable(kFalse);
  textData->SetString(shown, kTrue, kTrue);
}

PMString OwnedByLabel(const PMString& owner, bool16 nobodyWhenEmpty) {
  PMString label(kFolionetStringPrefix "kMTOwnedBy");
  label.Translate();
  label.Append(PMString(" "));
  if (owner.IsEmpty() && nobodyWhenEmpty) {
    PMString nobody(kFolionetStringPrefix "kMTOwnedByUserNobody");
    nobody.Translate();
    label.Append(nobody);
  } else {
    label.Append(owner);
  }
  return label;
}

void EnablePanelWidget(WidgetID widget, bool16 enable, WidgetID panelWidget) {
  Enable(FindPanelWidget(widget, panelWidget), enable);
}

void EnableDialogWidget(WidgetID widget, bool16 enable, IPanelControlData* dialogPanel) {
  InterfacePtr<IPanelControlData> panel(dialogPanel);  // released on every path
  if (!panel) return;
  Enable(panel->FindWidget(widget, kWidgetSearchDepth), enable);
}

void HidePanelWidget(WidgetID widget, bool16 hide, WidgetID panelWidget) {
  Hide(FindPanelWidget(widget, panelWidget), hide);
}

void HidePanel(WidgetID panelWidget, bool16 hide) { Hide(FindPanel(panelWidget), hide); }

void FillDropDownFromList(PMString list, IStringListControlData* control) {
  InterfacePtr<IStringListControlData> entries(control);
  if (!entries) return;
  const UTF16TextChar bar = '|';
  if (list.CharCount() > 1 && list[list.CharCount() - 1] == bar) list.Remove(list.CharCount() - 1, 1);
  if (list.CharCount() > 0 && list[0] == bar) list.Remove(0, 1);
  for (const PMString& entry : SplitString(list, "|"))
    if (!entry.IsEmpty()) entries->AddString(entry, IStringListControlData::kEnd, kFalse, kFalse);
}

K2Vector<PMString> FillDropDownFromPairs(PMString list, IStringListControlData* control) {
  InterfacePtr<IStringListControlData> entries(control);
  K2Vector<PMString> pieces;
  if (list.IsEmpty()) return pieces;
  pieces = SplitString(list, "|");
  if (!entries) return pieces;
  for (size_t i = 1; i < pieces.size(); i += 2)
    entries->AddString(pieces[i], IStringListControlData::kEnd, kTrue, kTrue);
  return pieces;
}
