#include "plugin/MTReplaceResponder.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "ISignalMgr.h"
#include "InterfacePtr.h"
#include "base/PageItemKind.h"
#include "base/PageItemTags.h"
#include "base/IMTOptions.h"
#include "base/FolionetID.h"
#include "base/ImplementationGlue.h"
#include "base/MTReplaceServiceProvider.h"

namespace {

// The place state of content that was placed.
constexpr int32 kPlacedState = 1;

}  // namespace

void MTReplaceResponder::Respond(ISignalMgr* signalMgr) {
  if (!signalMgr) return;
  const ServiceID service = signalMgr->GetServiceID();
  InterfacePtr<IPlaceSignalData> data(signalMgr, kPlaceSignalDataIID);
  if (!data || service != MTReplaceServiceProvider::kReplaceService) return;
  if (data->GetPlaceState() != kPlacedState || data->GetPlacedContent() == nullptr) return;

  const UIDList items = data->GetItems();
  const UIDRef placed = items.GetRef(0);
  if (!placed.IsValid()) return;
  // The frame whose content was replaced holds the placed item.
  InterfacePtr<IHierarchy> hierarchy(placed, kHierarchyIID);
  if (!hierarchy) return;
  const UID frameUID = hierarchy->GetParentUID();
  if (frameUID == kInvalidUID) return;
  const UIDRef frame(placed.GetDataBase(), frameUID);

  const PMString kind = GetPageItemKind(frame);
  const PMString field = GetPageItemTag(frame, kFieldNameTagKey);
  if (!kind.IsEqual(PMString("P_ImageFrame"), kFalse) || !field.IsEmpty()) return;

  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!cmd) return;
  InterfacePtr<IMTOptions> tags(cmd, IID_IMTOPTIONS);
  if (!tags) return;
  tags->SetValue(kFieldNameTagKey, "");
  tags->SetValue("QuorvaneMediaID", "");
  tags->SetValue("ItemReferenceID", "");
  cmd->SetItemList(UIDList(frame));
  CmdUtils::ProcessCommand(cmd);
}

DEFINE_IMPLEMENTATION_GLUE(MTReplaceResponder)
