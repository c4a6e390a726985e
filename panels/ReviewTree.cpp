#include "panels/ReviewTree.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "AcquireWaitCursor.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IObserver.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/IProjectTVDataModel.h"
#include "panels/RVDataModel.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "panels/PanelWidgets.h"

namespace {

// The changes noted since the review tree was last refreshed: the objects of each database, and
// whether anything changed unnoted.
struct NotedChanges {
  std::map<IDataBase*, std::set<UID>> objects;
  bool unknown = false;
};

NotedChanges& Noted() {
  static NotedChanges noted;
  return noted;
}

NotedChanges TakeNotedChanges() {
  NotedChanges taken;
  std::swap(taken, Noted());
  return taken;
}

// True while the document's own observer watches its hierarchy: only then are its changes noted.
bool DocumentWatched(IDocument* document) {
  InterfacePtr<ISubject> subject(document, kSubjectIID);
  InterfacePtr<IObserver> observer(document, IID_IMTDOCUMENTOBSERVER);
  return subject && observer &&
         subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kDocumentHierarchyProtocol,
                             IID_IMTDOCUMENTOBSERVER);
}

IControlView* FindReviewTreeView() { return FindPanelWidget(kReviewTreeWidgetID, kReviewPanelWidgetID); }

void ShowReviewTree(const PanelTreeView& tree) {
  // The view forgets its rows and selection and shows the tree from the model's root.
  tree.manager->ChangeRoot(kTrue);
  UpdateReviewButtons();
}

}  // namespace

ReviewTreeView::ReviewTreeView() : PanelTreeView(FindReviewTreeView()) {}

IProjectTVDataModel* QueryReviewTreeDataModel() {
  IControlView* view = FindReviewTreeView();
  return view ? static_cast<IProjectTVDataModel*>(view->QueryInterface(IID_IPROJECTTVDATAMODEL)) : nullptr;
}

const ProjectTVDataNode* FindReviewTreeNode(const PMString& itemId) {
  // The model lives on the tree view's boss, which the panel keeps: the node outlives the query.
  InterfacePtr<IProjectTVDataModel> model(QueryReviewTreeDataModel());
  return model ? model->GetNode(itemId) : nullptr;
}

PMString GetSelectedReviewNodeId() { return ReviewTreeView().SelectedItemId(); }

bool16 IsReviewTreeEmpty() {
  ReviewTreeView tree;
  if (!tree.model || !tree.controller) return kFalse;
  return tree.model->IsEmpty();
}

void RefreshReviewTree(IDocument* document) {
  TakeNotedChanges();
  AcquireWaitCursor waitCursor;
  ReviewTreeView tree;
  if (!tree.Complete()) return;
  tree.model->Rebuild(document);
  ShowReviewTree(tree);
}

void UpdateReviewTree(IDocument* document) {
  const NotedChanges noted = TakeNotedChanges();
  AcquireWaitCursor waitCursor;
  ReviewTreeView tree;
  if (!tree.Complete()) return;
  auto* model = dynamic_cast<RVDataModel*>(tree.model.get());
  if (model && document && !noted.unknown && DocumentWatched(document)) {
    std::vector<UID> objects;
    const auto of = noted.objects.find(::GetDataBase(document));
    if (of != noted.objects.end()) objects.assign(of->second.begin(), of->second.end());
    model->Update(document, objects);
  } else {
    tree.model->Rebuild(document);
  }
  ShowReviewTree(tree);
}

void NoteReviewTreeChanges(IDataBase* database, const K2Vector<UID>& objects) {
  // After an unknown change the next update rebuilds: the objects would not be read.
  if (!database || objects.empty() || ReviewTreeRebuildsNext()) return;
  std::set<UID>& noted = Noted().objects[database];
  noted.insert(objects.begin(), objects.end());
}

void NoteReviewTreeUnknownChange() {
  NotedChanges& noted = Noted();
  noted.unknown = true;
  noted.objects.clear();  // a closed document's objects go with it
}

bool ReviewTreeRebuildsNext() { return Noted().unknown; }

void UpdateReviewButtons() {
  const PMString id = GetSelectedReviewNodeId();
  if (id.IsEmpty()) {
    EnablePanelWidget(kReviewUpdateButtonWidgetID, kFalse, kReviewPanelWidgetID);
    return;
  }
  if (const auto* node = dynamic_cast<const RVDataNode*>(FindReviewTreeNode(id)))
    EnableReviewButton(node->GetPageItemType());
}

void EnableReviewButton(PMString pageItemType) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  const bool16 loggedIn = facade && !facade->GetValue(PMString(kUsernameOptionKey, kFalse)).IsEmpty();
  EnablePanelWidget(kReviewUpdateButtonWidgetID, loggedIn && !pageItemType.IsEmpty() ? kTrue : kFalse,
                    kReviewPanelWidgetID);
}
