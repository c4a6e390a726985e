#include "drag_and_drop/DropFrame.h"

#include "CAlert.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IDataExchangeHandler.h"
#include "IDocumentCommands.h"
#include "IDragDropController.h"
#include "IDragDropTarget.h"
#include "ILayoutHitTest.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"

namespace {

const DropFrameRules kRules[] = {
    // flavor, sets the global error code, empties "dragItemId", missing drag data
    {kIVCustomFlavor, true, false, kSuccess},
    {kCBFieldFlavor, true, true, kFailure},
    {kMTProjectFlavor, true, false, kSuccess},
    {kCBTreeNodeFlavor, true, true, kFailure},
    {kEBTreeNodeFlavor, false, true, kSuccess},
};
const DropFrameRules kNoRules{kNoExternalFlavor, true, false, kFailure};

// Steps 2 to 6 of the frame: the drag data read into the site, or the failure code.
ErrorCode PrepareDrop(IDragDropTarget* target, IDragDropController* controller, DragDrop::CommandType type,
                      const DropFrameRules& rules, DropSite* site, bool* haveData) {
  *haveData = false;
  if (type != DragDrop::kDropCommand) return kFailure;
  UIDRef spread;
  if (!FindDropPoint(target, controller, &site->layout, &site->point, &spread)) {
    // Let go beyond every spread of the layout: the user reads why nothing happened.
    InterfacePtr<ILayoutControlData> layout(target, kLayoutControlDataIID);
    if (layout) CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDropNoSpreadStringKey"));
    return kFailure;
  }
  if (MakeSpreadCurrent(site->layout, spread) == SpreadChange::kNotMade) return kFailure;
  if (const ErrorCode internalized = controller->InternalizeDrag(kNoExternalFlavor, rules.flavor);
      internalized != kSuccess)
    return internalized;
  InterfacePtr<IDataExchangeHandler> handler(controller->QueryTargetHandler());
  if (!handler) return kFailure;
  InterfacePtr<IMTDragData> data(handler, IMTDragData::kDefaultIID);
  if (!data) return rules.missingDragDataResult;
  site->itemId = data->GetItemID();
  site->selectedProjectItemId = data->GetSelectedProjectItemID();
  site->dataItemId = data->GetDataItemID();
  site->displayName = data->GetDisplayName();
  *haveData = true;
  return kSuccess;
}

}  // namespace

const DropFrameRules& DropFrameRulesFor(PMFlavor flavor) {
  for (const DropFrameRules& rules : kRules)
    if (rules.flavor == flavor) return rules;
  return kNoRules;
}

ErrorCode RunDropFrame(IDragDropTarget* target, IDragDropController* controller, DragDrop::CommandType type,
                       const DropFrameRules& rules, const DropWork& work) {
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  if (!sequence) return kFailure;
  sequence->SetName("ProcessDragDropCommand");

  DropSite site;
  bool haveData = false;
  ErrorCode result = controller ? PrepareDrop(target, controller, type, rules, &site, &haveData) : kFailure;
  // What a drop brings is of the session's server: a document of another server takes none of it
  // (the warning, and nothing is asked of the server).
  if (haveData && work) {
    IDocument* document = site.layout ? site.layout->GetDocument() : nullptr;
    if (!document || ClaimDocumentForSessionOrAlert(::GetUIDRef(document))) result = work(site);
  }
  // "dragItemId" is emptied inside the sequence: a command after it would start from a clear
  // global error code and lose the one the drop reports. A code that the work's own commands
  // left is kept aside meanwhile, as it would keep the option command from running.
  if (rules.clearsDragItemId) {
    const ErrorCode pending = ErrorUtils::PMGetGlobalErrorCode();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    if (facade) facade->SetValue(kDragItemIdOptionKey, "");
    ErrorUtils::PMSetGlobalErrorCode(pending);
  }
  if (result != kSuccess && rules.setsGlobalErrorCode) ErrorUtils::PMSetGlobalErrorCode(result);
  CmdUtils::EndCommandSequence(sequence);
  return result;
}

DragDrop::TargetResponse CouldAcceptOwnFlavor(const DataObjectIterator* iterator, PMFlavor flavor) {
  if (!iterator) return DragDrop::kWontAcceptTargetResponse;
  DragDrop::TargetResponse response = iterator->FindFlavor(flavor);
  if (response.fFlavorOffered == 0) return DragDrop::kWontAcceptTargetResponse;
  response.fAccept = 1;
  response.fMove = 0;
  return response;
}

bool FindDropPoint(const IPMUnknown* target, const IDragDropController* controller, ILayoutControlData** layout,
                   PMPoint* point, UIDRef* spread) {
  *layout = nullptr;
  if (!target || !controller) return false;
  InterfacePtr<IControlView> view(target, kControlViewIID);
  InterfacePtr<ILayoutControlData> layoutData(target, kLayoutControlDataIID);
  if (!view || !layoutData) return false;
  InterfacePtr<ILayoutViewUtils> viewUtils(UtilsBoss::QueryUtils<ILayoutViewUtils>());
  InterfacePtr<ISpreadUtils> spreadUtils(UtilsBoss::QueryUtils<ISpreadUtils>());
  if (!viewUtils || !spreadUtils) return false;
  *point = viewUtils->ViewToPasteboard(view, controller->GetDragPoint());
  *spread = spreadUtils->GetSpreadAtPoint(view, *point);
  if (!spread->IsValid()) return false;
  *layout = layoutData.get();  // the target's boss keeps it
  return true;
}

SpreadChange MakeSpreadCurrent(ILayoutControlData* layout, const UIDRef& spread) {
  if (!layout) return SpreadChange::kNotMade;
  if (layout->GetSpreadRef() == spread) return SpreadChange::kAlreadyCurrent;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
  InterfacePtr<ILayoutCmdData> data(command, kLayoutCmdDataIID);
  if (!command || !data) return SpreadChange::kNotMade;
  IDocument* document = layout->GetDocument();
  data->Set(document ? ::GetUIDRef(document) : kInvalidUIDRef, layout);
  command->SetItemList(UIDList(spread));
  if (CmdUtils::ProcessCommand(command) != kSuccess) {
    // Within a drop's sequence the code would stop every later command of the drop.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return SpreadChange::kFailed;
  }
  return SpreadChange::kMadeCurrent;
}
