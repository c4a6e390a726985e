#include "panels/ProjectTVDataModel.h"

#include <utility>

#include "CAlert.h"
#include "IControlView.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/ImplementationGlue.h"
#include "service_client/ServiceResult.h"

ProjectTVDataModel::ProjectTVDataModel(IPMUnknown* boss, ItemDataFetch fetch)
    : CPMUnknown<IProjectTVDataModel>(boss), fModel(std::move(fetch)) {
  fModel.AddListener(this);
  Settle();
}

ProjectTVDataModel::~ProjectTVDataModel() {
  if (fRegistered) UnregisterItemTreeModel(fTree, &fModel);
  fModel.RemoveListener(this);
}

bool ProjectTVDataModel::Settle() {
  if (fSettled) return true;
  // The tree is known by the widget this view is: its entry in the table of the panels' trees
  // names the tree, whose settings the model takes.
  InterfacePtr<IControlView> view(this);
  const WidgetID widget = view ? view->GetWidgetID() : kInvalidWidgetID;
  if (widget == kInvalidWidgetID) return false;
  fSettled = true;
  if (!FindItemTree(widget, &fTree)) return true;  // the review tree is no server-fed tree
  fModel.SetImagesViewerTree(TraitsOf(fTree).fromImagesViewer);
  RegisterItemTreeModel(fTree, &fModel);
  fRegistered = true;
  return true;
}

ItemTreeModel& ProjectTVDataModel::Model() {
  Settle();
  return fModel;
}

void ProjectTVDataModel::SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer,
                                 int32 treeKind) {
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

void ProjectTVDataModel::NodeChanged(const PMString& itemId) {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (!subject) return;
  PMString changed(itemId);
  subject->ModelChange(kMTTreeNodeChangedMessage, IID_IPROJECTTVDATAMODEL, &changed);
}

void ProjectTVDataModel::FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) {
  // A call the user action's time bound cut is named by the end of that action.
  if (outcome.Status() == CallStatus::kPastActionBound) return;
  const ProjectTVDataNode* node = fModel.GetNode(itemId);
  PMString name = node ? node->GetDisplayName() : PMString();
  if (name.IsEmpty() && node) name = node->GetName();
  if (name.IsEmpty()) name = itemId;
  name.SetTranslatable(kFalse);
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kChildrenNotReadStringKey",
                                           {name, CallFailureReason(outcome)}));
  FollowSessionEnded(outcome);
}

DEFINE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
