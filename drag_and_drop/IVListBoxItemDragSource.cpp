/*
 * Lets a cell be dragged by the media id it keeps. WillDrag and DoAddDragContent test the same two
 * conditions, an id that is not empty and a panel-control interface on the cell; the second then
 * hands the id to AddFlavorDragContent.
 */
#include "drag_and_drop/IVListBoxItemDragSource.h"

#include "HostIds.h"
#include "IColor.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "InterfacePtr.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DragSources.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/ImplementationGlue.h"

namespace {

// The media id the cell keeps as its string data; "" when it keeps none.
PMString CellMediaId(const IPMUnknown* cell) {
  InterfacePtr<IControlView> view(cell, kControlViewIID);
  InterfacePtr<IStringData> mediaId(view, kWidgetStringDataIID);
  return mediaId ? mediaId->GetString() : PMString();
}

bool IsContainer(const IPMUnknown* cell) {
  // Only the presence of the interface counts, not the number of widgets, so an empty container
  // passes too.
  InterfacePtr<IPanelControlData> widgets(cell, kPanelControlDataIID);
  return static_cast<bool>(widgets);
}

}  // namespace

bool16 IVListBoxItemDragSource::WillDrag(IEvent*) const {
  return !CellMediaId(this).IsEmpty() && IsContainer(this) ? kTrue : kFalse;
}

bool16 IVListBoxItemDragSource::DoAddDragContent(IDragDropController* controller) {
  const PMString mediaId = CellMediaId(this);
  // Tested again before the controller is used, so this method does not rely on an earlier
  // WillDrag.
  if (mediaId.IsEmpty() || !IsContainer(this)) return kFalse;
  // Captures mediaId by reference, so the callback must not be run after this method returns.
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(mediaId);
    return true;
  };
  return AddFlavorDragContent(controller, kIVCustomFlavor, write, {{kDragItemIdOptionKey, mediaId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(IVListBoxItemDragSource)
