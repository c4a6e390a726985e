#include "panels/ReviewTree.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "AcquireWaitCursor.h"
#include "HostIds.h"
#include "IDocument.h"
#include "IObserver.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/IProjectTVDataModel.h"
#include "panels/RVDataModel.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "dialogs/WidgetHelpers.h"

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

void ShowReviewTree(const PanelTreeView& tree) {
  // The view forgets its rows and selection and shows the tree from the model's root.
  tree.manager->ChangeRoot(kTrue);
  UpdateReviewButtons();
}

}  // namespace

void RefreshReviewTree(IDocument* document) {
  TakeNotedChanges();
  AcquireWaitCursor waitCursor;
  PanelTreeView tree(kReviewPanelWidgetID, kReviewTreeWidgetID);
  if (!tree.Complete()) return;
  tree.model->Rebuild(document);
  ShowReviewTree(tree);
}

void UpdateReviewTree(IDocument* document) {
  const NotedChanges noted = TakeNotedChanges();
  AcquireWaitCursor waitCursor;
  PanelTreeView tree(kReviewPanelWidgetID, kReviewTreeWidgetID);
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
  const PMString id = GetSelectedNodeId(kReviewPanelWidgetID, kReviewTreeWidgetID);
  if (id.IsEmpty()) {
    EnablePanelWidget(kReviewUpdateButtonWidgetID, kFalse, kReviewPanelWidgetID);
    return;
  }
  if (const auto* node = dynamic_cast<const RVDataNode*>(FindTreeNode(id, kReviewPanelWidgetID, kReviewTreeWidgetID)))
    EnableReviewButton(node->GetPageItemType());
}

void EnableReviewButton(PMString pageItemType) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  const bool16 loggedIn = facade && !facade->GetValue(PMString(kUsernameOptionKey, kFalse)).IsEmpty();
  EnablePanelWidget(kReviewUpdateButtonWidgetID, loggedIn && !pageItemType.IsEmpty() ? kTrue : kFalse,
                    kReviewPanelWidgetID);
}
