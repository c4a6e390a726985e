/*
 * Reaches the plug-in's panels and the widgets in them by widget id. The lookups build on each
 * other: session, panel manager, panel view, then the widget inside it. A step that finds nothing
 * hands null on, so callers need no check that a panel is open.
 */
#include "panels/PanelWidgets.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "dialogs/WidgetHelpers.h"
#include "document_helpers/StringHelpers.h"

namespace {

// The "any depth" of the lookups rests on this limit on nested levels.
constexpr int32 kWidgetSearchDepth = 9999;

// Hide flag set: the view is hidden; clear: shown. Nothing happens for no view.
void HideView(IControlView* view, bool16 hide) {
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
  // With the flag off, a text that happens to equal a string key is shown as it stands, not
  // replaced by its translation.
  shown.SetTranslatable(kFalse);
  textData->SetString(shown, kTrue, kTrue);
}

void EnablePanelWidget(WidgetID widget, bool16 enable, WidgetID panelWidget) {
  EnableView(FindPanelWidget(widget, panelWidget), enable);
}

void HidePanelWidget(WidgetID widget, bool16 hide, WidgetID panelWidget) {
  HideView(FindPanelWidget(widget, panelWidget), hide);
}

void HidePanel(WidgetID panelWidget, bool16 hide) { HideView(FindPanel(panelWidget), hide); }
