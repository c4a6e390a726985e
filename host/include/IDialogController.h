// The controller of a dialog, on the dialog's panel. The host calls InitializeDialogFields when the
// dialog opens; at OK it calls ValidateDialogFields, which names the first invalid widget (the
// dialog stays open with that widget focused) or gives kDefaultWidgetId, and then
// ApplyDialogFields before the dialog closes; at Cancel it calls CancelDialog before the dialog
// closes; DialogClosing comes last either way. The widget calls reach the dialog's widgets by id
// (searched to any depth in the panel given, or in the dialog's own panel).
#pragma once

#include "IPMUnknown.h"
#include "ITriStateControlData.h"
#include "PMReal.h"
#include "PMString.h"
#include "WidgetBaseIds.h"

#pragma GCC visibility push(default)

class IActiveContext;
class IPanelControlData;
class IStringListControlData;

class IDialogController : public IPMUnknown {
 public:
  enum { kDefaultIID = 1578 };  // kDialogControllerIID

  virtual void InitializeDialogFields(IActiveContext* context) = 0;
  virtual WidgetID ValidateDialogFields(IActiveContext* context) = 0;
  virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& widgetId) = 0;
  virtual void ResetDialogFields(IActiveContext* context) = 0;
  virtual void CancelDialog() = 0;
  virtual void DialogClosing() = 0;

  // The panel given with a reference added, or, for null, the dialog's own panel with a reference.
  virtual IPanelControlData* QueryIfNilElseAddRef(IPanelControlData* panel = nullptr) const = 0;
  // Widget calls: a widget that is missing, or lacks the interface, is skipped (setters) or gives
  // the empty value (getters).
  virtual void SetTextControlData(const WidgetID& widgetId, const PMString& text, IPanelControlData* panel = nullptr,
                                  bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) = 0;
  virtual PMString GetTextControlData(const WidgetID& widgetId, IPanelControlData* panel = nullptr) = 0;
  virtual void SetTriStateControlData(const WidgetID& widgetId, bool16 selected, IPanelControlData* panel = nullptr,
                                      bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) = 0;
  virtual void SetTriStateControlData(const WidgetID& widgetId, ITriStateControlData::TriState state,
                                      IPanelControlData* panel = nullptr, bool16 invalidate = kTrue,
                                      bool16 notifyOfChange = kFalse) = 0;
  virtual ITriStateControlData::TriState GetTriStateControlData(const WidgetID& widgetId,
                                                                IPanelControlData* panel = nullptr) = 0;
  virtual void SetTextValue(const WidgetID& widgetId, const PMReal& value, IPanelControlData* panel = nullptr,
                            bool16 invalidate = kTrue, bool16 notifyOfChange = kFalse) = 0;
  virtual PMReal GetTextValue(const WidgetID& widgetId, IPanelControlData* panel = nullptr, bool16* error = nullptr) = 0;
  // The drop-down's entries with a reference; null when the widget or its list is missing.
  virtual IStringListControlData* QueryListControlDataInterface(const WidgetID& widgetId,
                                                                IPanelControlData* panel = nullptr) = 0;
};

#pragma GCC visibility pop
