#include "panel_commands/ImageViewerCommands.h"

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "panel_commands/ModalDialogs.h"
#include "panels/IProjectTVDataModel.h"
#include "panels/ImageViewerGrid.h"
#include "panels/PanelServerAccess.h"
#include "panels/PanelTrees.h"
#include "panels/ProjectTVDataNode.h"
#include "panels/TreeQueries.h"
#include "plugin/FolionetID.h"
#include "plugin/IMTFacade.h"
#include "plugin/MTFacade.h"
#include "plugin/WidgetHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

constexpr int32 kFindDialogViewID = 252;

bool IsLoggedIn() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade && !facade->GetValue(PMString("Username")).IsEmpty();
}

}  // namespace

void ReloadImageViewer(PMString itemId) {
  ShowImageViewerInfoArea(kFalse);
  IControlView* tree = FindPanelWidget(kImageViewerTreeWidgetID, kImageViewerPanelWidgetID);
  InterfacePtr<IProjectTVDataModel> model(tree, IID_IPROJECTTVDATAMODEL);
  InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
  InterfacePtr<ITreeViewController> controller(tree, kTreeViewControllerIID);
  if (!model || !manager) return;
  if (!IsLoggedIn()) {
    model->Clear();
    manager->ChangeRoot(kFalse);
    ClearThumbnailGrid();
    return;
  }
  if (!controller) return;
  ServiceClient* client = GetPanelServiceClient();
  if (itemId.IsEmpty() || itemId == GetTreeRootId(kImageViewerPanelWidgetID, kImageViewerTreeWidgetID)) {
    const PMString root = client->GetImagesLibraryStartNodeId();
    if (root.IsEmpty()) {
      model->Clear();
      manager->ChangeRoot(kFalse);
      return;
    }
    model->SetRoot(root, kFalse, kTrue, kImageViewerTreeKind);
    manager->ChangeRoot(kFalse);
  } else if (client->CheckIfItemExist(itemId)) {
    model->ResetChildren(itemId);
    manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
  } else {
    const PMString parentId = GetParentNodeId(itemId, kImageViewerPanelWidgetID, kImageViewerTreeWidgetID);
    K2Vector<PMString> ids;
    ids.push_back(itemId);
    manager->BeforeNodeDeleted(MakeProjectTVNodeID(itemId));
    model->RemoveNodes(ids);
    if (!parentId.IsEmpty()) controller->Select(MakeProjectTVNodeID(parentId), kTrue, kTrue);
  }
  OpenImageViewerFolder();
}

void OpenImageViewerFolder() {
  if (!FindPanelWidget(kIVScrollPanelWidgetID, kImageViewerPanelWidgetID)) return;
  AcquireWaitCursor wait;
  ClearThumbnailGrid();
  const PMString id = GetSelectedNodeId(kImageViewerPanelWidgetID, kImageViewerTreeWidgetID);
  PMString type = GetNodeItemType(id, kImageViewerPanelWidgetID, kImageViewerTreeWidgetID);
  type.ToLower();
  if (!id.IsEmpty() && type.IndexOf(PMString("folder")) >= 0) FillThumbnailGrid(id, PMString());
}

void ShowImageViewerFind() {
  const PMString id = GetSelectedNodeId(kImageViewerPanelWidgetID, kImageViewerTreeWidgetID);
  if (id.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoItemSelectedStringKey"));
    return;
  }
  PMString text;
  if (!RunFindDialog(PMString(kFolionetStringPrefix "kIVFindButtonStringKey"), PMString(),
                     PMString(kFolionetStringPrefix "kIVFindDialogLabelStringKey"), PMString(), &text,
                     kFindDialogViewID) ||
      text.IsEmpty())
    return;
  ShowImageViewerInfoArea(kFalse);
  if (FillThumbnailGrid(id, text) == 0)
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kIVWidgetHelper1StringKey"));
}

void UpdateImageViewerButtons(PMString itemType) {
  const bool16 enable = itemType.Compare(kFalse, PMString("Media Folder")) == 0 ? kTrue : kFalse;
  EnablePanelWidget(kIVFindButtonWidgetID, enable, kImageViewerPanelWidgetID);
  EnablePanelWidget(kIVRefreshButtonWidgetID, enable, kImageViewerPanelWidgetID);
}
