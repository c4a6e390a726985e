/*
 * Reacts to a finished placement by emptying three server tags on the frame around the placed
 * item. Respond first filters by service and place state, then climbs from the placed item to its
 * parent, since the tags sit on the frame and not on its content. The tags are changed through one
 * command, and every failed check returns before that command is processed.
 */
#include "plugin/MTReplaceResponder.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "ISignalMgr.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/IMTOptions.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTReplaceServiceProvider.h"

namespace {

// The place state of content that was placed.
constexpr int32 kPlacedState = 1;

}  // namespace

void MTReplaceResponder::Respond(ISignalMgr* signalMgr) {
  if (!signalMgr || signalMgr->GetServiceID() != MTReplaceServiceProvider::kReplaceService) return;
  InterfacePtr<IPlaceSignalData> data(signalMgr, kPlaceSignalDataIID);
  if (!data) return;
  if (data->GetPlaceState() != kPlacedState || data->GetPlacedContent() == nullptr) return;

  // Only the first item of the signal is handled; further items placed with it keep their frames'
  // tags.
  const UIDList items = data->GetItems();
  const UIDRef placed = items.GetRef(0);
  if (!placed.IsValid()) return;
  // The frame whose content was replaced holds the placed item.
  InterfacePtr<IHierarchy> hierarchy(placed, kHierarchyIID);
  if (!hierarchy) return;
  const UID frameUID = hierarchy->GetParentUID();
  if (frameUID == kInvalidUID) return;
  const UIDRef frame(placed.GetDataBase(), frameUID);

  // The texts every placement asks with, made once.
  static const PMString kFieldKey(kFieldNameTagKey);
  static const PMString kMediaKey("QuorvaneMediaID");
  static const PMString kReferenceKey("ItemReferenceID");
  static const PMString kCleared("");
  if (PageItemKindOf(frame) != ItemKind::kImageFrame) return;
  // A frame with a field name is still bound to the server, so its media and reference tags must
  // survive.
  if (!GetPageItemTag(frame, kFieldKey).IsEmpty()) return;

  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!cmd) return;
  // The command carries its tag keys and values in this interface, so they are set before it is
  // processed.
  InterfacePtr<IMTOptions> tags(cmd, IID_IMTOPTIONS);
  if (!tags) return;
  tags->SetValue(kFieldKey, kCleared);
  tags->SetValue(kMediaKey, kCleared);
  tags->SetValue(kReferenceKey, kCleared);
  cmd->SetItemList(UIDList(frame));
  CmdUtils::ProcessCommand(cmd);
}

DEFINE_IMPLEMENTATION_GLUE(MTReplaceResponder)
