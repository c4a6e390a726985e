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

// The strings every placed image is compared with and tagged with, made once.
struct ReplaceStrings {
  const PMString imageFrame{"P_ImageFrame"};
  const PMString fieldName{kFieldNameTagKey};
  const PMString mediaId{"QuorvaneMediaID"};
  const PMString itemReferenceId{"ItemReferenceID"};
  const PMString empty{""};
};

const ReplaceStrings& Strings() {
  static const ReplaceStrings strings;
  return strings;
}

}  // namespace

void MTReplaceResponder::Respond(ISignalMgr* signalMgr) {
  if (!signalMgr || signalMgr->GetServiceID() != MTReplaceServiceProvider::kReplaceService) return;
  InterfacePtr<IPlaceSignalData> data(signalMgr, kPlaceSignalDataIID);
  if (!data) return;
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

  const ReplaceStrings& strings = Strings();
  if (!GetPageItemKind(frame).IsEqual(strings.imageFrame, kFalse)) return;
  if (!GetPageItemTag(frame, strings.fieldName).IsEmpty()) return;

  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!cmd) return;
  InterfacePtr<IMTOptions> tags(cmd, IID_IMTOPTIONS);
  if (!tags) return;
  tags->SetValue(strings.fieldName, strings.empty);
  tags->SetValue(strings.mediaId, strings.empty);
  tags->SetValue(strings.itemReferenceId, strings.empty);
  cmd->SetItemList(UIDList(frame));
  CmdUtils::ProcessCommand(cmd);
}

DEFINE_IMPLEMENTATION_GLUE(MTReplaceResponder)
