#include "panels/ProjectTVDataModel.h"

#include <utility>

#include "CAlert.h"
#include "IControlView.h"
#include "ISubject.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "panels/PanelWidgets.h"
#include "document_helpers/StringHelpers.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/ImplementationGlue.h"
#include "service_client/ServiceResult.h"

ProjectTVDataModel::ProjectTVDataModel(IPMUnknown* boss, ItemDataFetch fetch)
    : CPMUnknown<IProjectTVDataModel>(boss), fOwnModel(std::move(fetch)) {
  fOwnModel.AddListener(this);
  Settle();
}

ProjectTVDataModel::~ProjectTVDataModel() { fModel->RemoveListener(this); }

bool ProjectTVDataModel::Settle() {
  if (fSettled) return true;
  // The tree is known by the widget this view is: its entry in the table of the panels' trees
  // names the tree, whose model the session holds.
  InterfacePtr<IControlView> view(this);
  const WidgetID widget = view ? view->GetWidgetID() : kInvalidWidgetID;
  if (widget == kInvalidWidgetID) return false;
  fSettled = true;
  ItemTree tree = ItemTree::kProjectTree;
  if (!FindItemTree(widget, &tree)) return true;  // the review tree is no server-fed tree
  fPanel = PanelTreeOf(tree).panel;
  ItemTreeModel* model = FindItemTreeModel(tree);
  if (!model) {
    fOwnModel.SetImagesViewerTree(TraitsOf(tree).fromImagesViewer);
    return true;
  }
  fOwnModel.RemoveListener(this);
  fModel = model;
  fModel->AddListener(this);
  // A line set before this view was built (a check-out while the panel was not made yet) is the
  // label's from the start, not only once the model tells of a new one.
  if (!fModel->OwnerLine().IsEmpty()) OwnerLineChanged(fModel->OwnerLine());
  return true;
}

void ProjectTVDataModel::ShowModel(ItemTreeModel* model) {
  fModel->RemoveListener(this);
  fModel = model ? model : &fOwnModel;
  fModel->AddListener(this);
  fSettled = true;
}

ItemTreeModel& ProjectTVDataModel::Model() {
  Settle();
  return *fModel;
}

void ProjectTVDataModel::SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer,
                                 TreeKind treeKind) {
  // A root the server did not answer for is an empty node under the id: the tree shows it empty,
  // and the command that set it reads the server's state of its own.
  static_cast<void>(Model().SetRoot(rootId, fromWorkBox, fromImagesViewer, treeKind));
}

bool16 ProjectTVDataModel::ReloadChildren(const PMString& itemId) {
  // The interface answers whether the node was read again; a caller that needs why reads the
  // model's outcome.
  const ServiceResult<bool16> reloaded = Model().ReloadChildren(itemId);
  return reloaded.Done() && *reloaded ? kTrue : kFalse;
}

void ProjectTVDataModel::RefreshNode(const PMString& itemId) {
  // A refresh shows what the server answered, nothing when the call failed.
  static_cast<void>(Model().RefreshNode(itemId));
}

void ProjectTVDataModel::NodeChanged(const PMString& itemId, CallFailures& calls) {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (!subject) return;
  TreeNodeChange change{itemId, CallFailures()};
  subject->ModelChange(kMTTreeNodeChangedMessage, IID_IPROJECTTVDATAMODEL, &change);
  calls.Add(change.calls);
}

void ProjectTVDataModel::NodesRemoved(const K2Vector<PMString>& itemIds) {
  InterfacePtr<ITreeViewMgr> manager(this, kTreeViewMgrIID);
  InterfacePtr<ITreeViewController> controller(this, kTreeViewControllerIID);
  if (!manager || !controller) return;
  // A selection on a removed node or below it went with the node, and nothing is selected in its
  // place: the next command of the panel must not act on a node the user did not choose (its
  // parent).
  NodeIDList selected;
  controller->GetSelectedItems(selected);
  for (const NodeID& node : selected) {
    PMString selectedId;
    if (ItemIdOfNode(node, &selectedId) && !fModel->GetNode(selectedId)) {
      controller->DeselectAll(kTrue, kTrue);
      break;
    }
  }
  for (const PMString& itemId : itemIds) manager->BeforeNodeDeleted(MakeProjectTVNodeID(itemId));
}

void ProjectTVDataModel::ChildrenReloaded(const PMString& itemId) {
  InterfacePtr<ITreeViewMgr> manager(this, kTreeViewMgrIID);
  if (manager) manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
}

void ProjectTVDataModel::NodeRefreshed(const PMString& itemId) {
  InterfacePtr<ITreeViewMgr> manager(this, kTreeViewMgrIID);
  if (manager) manager->NodeChanged(MakeProjectTVNodeID(itemId), kFalse, kFalse);
}

void ProjectTVDataModel::OwnerLineChanged(const PMString& line) {
  // The main panel's label; the other panels have none.
  if (fPanel != kInvalidWidgetID) SetPanelWidgetText(line, kOwnerLabelWidgetID, fPanel);
}

void ProjectTVDataModel::FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) {
  // A call the user action's time bound cut is named by the end of that action.
  if (outcome.Status() == CallStatus::kPastActionBound) return;
  const ProjectTVDataNode* node = fModel->GetNode(itemId);
  const PMString name = ShownName(node ? node->GetDisplayName() : PMString(),
                                  [node] { return node ? node->GetName() : PMString(); }, itemId);
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kChildrenNotReadStringKey",
                                           {name, CallFailureReason(outcome)}));
  FollowSessionEnded(outcome);
}

DEFINE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
