#include "panels/ReviewTree.h"

#include "AcquireWaitCursor.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "base/OptionKeys.h"
#include "base/IProjectTVDataModel.h"
#include "panels/RVDataModel.h"
#include "base/TreeQueries.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "base/WidgetHelpers.h"

void RefreshReviewTree(IDocument* document) {
  AcquireWaitCursor waitCursor;
  PanelTreeView tree(kRVPanelWidgetID, kRVTreeViewWidgetID);
  if (!tree.Complete()) return;
  tree.model->Rebuild(document);
  // The view forgets its rows and selection and shows the tree from the model's new root.
  tree.manager->ChangeRoot(kTrue);
  UpdateReviewButtons();
}

void UpdateReviewButtons() {
  const PMString id = GetSelectedNodeId(kRVPanelWidgetID, kRVTreeViewWidgetID);
  if (id.IsEmpty()) {
    EnablePanelWidget(kRVUpdateButtonWidgetID, kFalse, kRVPanelWidgetID);
    return;
  }
  if (const auto* node = dynamic_cast<const RVDataNode*>(FindTreeNode(id, kRVPanelWidgetID, kRVTreeViewWidgetID)))
    EnableReviewButton(node->GetPageItemType());
}

void EnableReviewButton(PMString pageItemType) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  const bool16 loggedIn = facade && !facade->GetValue(PMString(kUsernameOptionKey, kFalse)).IsEmpty();
  EnablePanelWidget(kRVUpdateButtonWidgetID, loggedIn && !pageItemType.IsEmpty() ? kTrue : kFalse,
                    kRVPanelWidgetID);
}
