// Base of a dialog's controller: every host call does nothing (ValidateDialogFields accepts the
// fields) and the widget calls work on the dialog's panel, on whose boss the controller sits. A
// derived controller replaces what its dialog needs.
#pragma once

#include "CPMUnknown.h"
#include "IDialogController.h"

#pragma GCC visibility push(default)

class CDialogController : public CPMUnknown<IDialogController> {
 public:
  explicit CDialogController(IPMUnknown* boss) : CPMUnknown<IDialogController>(boss) {}

  void InitializeDialogFields(IActiveContext*) override {}
  WidgetID ValidateDialogFields(IActiveContext*) override { return kDefaultWidgetId; }
  void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
  void ResetDialogFields(IActiveContext*) override {}
  void CancelDialog() override {}
  void DialogClosing() override {}

  IPanelControlData* QueryIfNilElseAddRef(IPanelControlData* panel = nullptr) const override;
  void SetTextControlData(const WidgetID& widgetId, const PMString& text, IPanelControlData* panel = nullptr,
                          bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) override;
  PMString GetTextControlData(const WidgetID& widgetId, IPanelControlData* panel = nullptr) override;
  void SetTriStateControlData(const WidgetID& widgetId, bool16 selected, IPanelControlData* panel = nullptr,
                              bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) override;
  void SetTriStateControlData(const WidgetID& widgetId, ITriStateControlData::TriState state,
                              IPanelControlData* panel = nullptr, bool16 invalidate = kTrue,
                              bool16 notifyOfChange = kFalse) override;
  ITriStateControlData::TriState GetTriStateControlData(const WidgetID& widgetId,
                                                        IPanelControlData* panel = nullptr) override;
  void SetTextValue(const WidgetID& widgetId, const PMReal& value, IPanelControlData* panel = nullptr,
                    bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) override;
  PMReal GetTextValue(const WidgetID& widgetId, IPanelControlData* panel = nullptr, bool16* error = nullptr) override;
  IStringListControlData* QueryListControlDataInterface(const WidgetID& widgetId,
                                                        IPanelControlData* panel = nullptr) override;

 protected:
  // The widget's interface with a reference; null when the widget or the interface is missing.
  IPMUnknown* QueryWidgetInterface(const WidgetID& widgetId, PMIID interfaceID, IPanelControlData* panel) const;
};

#pragma GCC visibility pop
