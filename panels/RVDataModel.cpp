/*
 * Chooses the model the view shows: the session's review model when the session supplies models,
 * otherwise the view's own, and stays connected to its nodes until destruction.
 */
#include "panels/RVDataModel.h"

#include "ISession.h"
#include "InterfacePtr.h"
#include "item_trees/ItemTreeModels.h"
#include "plugin_frame/ImplementationGlue.h"

RVDataModel::RVDataModel(IPMUnknown* boss) : ProjectTVDataModel(boss, ItemDataFetch()) {
  InterfacePtr<IItemTreeModels> models(GetExecutionContextSession(), IID_IITEMTREEMODELS);
  if (models) fReview = &models->ReviewModel();
  ShowModel(&fReview->Nodes());
}

// The view stops listening before its own model goes.
RVDataModel::~RVDataModel() { ShowModel(nullptr); }

DEFINE_IMPLEMENTATION_GLUE(RVDataModel)
