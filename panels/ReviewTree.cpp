#include "panels/ReviewTree.h"

#include "AcquireWaitCursor.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "panels/IProjectTVDataModel.h"
#include "panels/TreeQueries.h"
#include "plugin/FrameCalls.h"

void RefreshReviewTree(IDocument* document) {
  AcquireWaitCursor waitCursor;
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(kRVPanelWidgetID, kRVTreeViewWidgetID));
  if (!model) return;
  model->Rebuild(document);
}
