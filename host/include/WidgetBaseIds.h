// Ids of the interfaces of widgets, dialogs, drag and drop and responders, and the widget ids the
// host gives meaning to.
#pragma once

#include "IDTypes.h"

#pragma GCC visibility push(default)

constexpr PMIID kTipIID{40102};  // ITip
constexpr PMIID kTreeViewWidgetMgrIID{40103};  // ITreeViewWidgetMgr
constexpr PMIID kTreeViewHierarchyAdapterIID{1651};  // ITreeViewHierarchyAdapter
constexpr PMIID kDialogControllerIID{1578};  // IDialogController
constexpr PMIID kEventHandlerIID{40106};  // IEventHandler
constexpr PMIID kDragDropSourceIID{40107};  // IDragDropSource
constexpr PMIID kDragDropTargetIID{40108};  // IDragDropTarget
constexpr PMIID kDataExchangeHandlerIID{40109};  // IDataExchangeHandler
constexpr PMIID kDragDropTargetFlavorHelperIID{40110};  // IDragDropTargetFlavorHelper
constexpr PMIID kPanoramaIID{1554};  // IPanorama; also the protocol of its changes

// ValidateDialogFields: no widget is invalid.
constexpr WidgetID kDefaultWidgetId{0};
// The OK and Cancel buttons of a dialog, named to ApplyDialogFields.
constexpr WidgetID kOKButtonWidgetID{1};
constexpr WidgetID kCancelButton_WidgetID{2};
// The expander of a tree row, which opens and closes the row's node; a plug-in's row widget holds
// it beside its own widgets.
constexpr WidgetID kTreeRowExpanderWidgetID{1566};

#pragma GCC visibility pop
