/*
 * Puts the plug-in's own click handling in front of the row's default handler. The mouse methods
 * forward to that handler through QueryDefaultHandler and answer kFalse when there is none; double
 * and right clicks first check the widget id to see whether the plug-in has a part to play.
 */
#include "panel_commands/MTTreeviewEventHandler.h"

#include "IControlView.h"
#include "InterfacePtr.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/ItemProperties.h"
#include "panel_commands/TreeNodeMouse.h"
#include "panels/ReviewTree.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTTreeviewEventHandler)

IEventHandler* MTTreeviewEventHandler::QueryDefaultHandler() const {
  return static_cast<IEventHandler*>(QueryInterface(IID_IIVDEFAULTEVENTHANDLER));
}

bool MTTreeviewEventHandler::IsTreeNodeWidget() const {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  return view && view->GetWidgetID() == kTreeRowWidgetID;
}

bool16 MTTreeviewEventHandler::LButtonDn(IEvent* event) {
  InterfacePtr<IEventHandler> handler(QueryDefaultHandler());
  return handler ? handler->LButtonDn(event) : kFalse;
}

bool16 MTTreeviewEventHandler::ButtonDblClk(IEvent* event) {
  if (IsTreeNodeWidget()) SelectNodePageItems(this);
  InterfacePtr<IEventHandler> handler(QueryDefaultHandler());
  return handler ? handler->ButtonDblClk(event) : kFalse;
}

bool16 MTTreeviewEventHandler::RButtonDn(IEvent* event) {
  // The copy-editing host edits no item properties: the host's own handling of the button's
  // release takes the click.
  if (IsHostProduct(HostProduct::kCopyEditing) || !IsTreeNodeWidget()) {
    InterfacePtr<IEventHandler> handler(QueryDefaultHandler());
    return handler ? handler->RButtonUp(event) : kFalse;
  }
  RowTree tree;
  // A row whose tree is not found, or that lies in the review tree, still uses up the click, but
  // no editor opens.
  if (!FindRowTree(this, &tree) || tree.review) return kTrue;
  bool16 reload = kFalse;
  // The row is shown anew only when the editor call returns true; reload is filled in by that call
  // and passed on.
  if (EditItemProperties(this, &reload)) ShowEditedRowItem(this, tree, reload != kFalse);
  return kTrue;
}
