#include "item_trees/ItemTreeModels.h"

#include "ISession.h"
#include "InterfacePtr.h"
#include "plugin_frame/ImplementationGlue.h"

ItemTreeModels::ItemTreeModels(IPMUnknown* boss) : CPMUnknown<IItemTreeModels>(boss) {
  for (const ItemTreeTraits& traits : kItemTrees) {
    ItemTreeModel& model = Model(traits.tree);
    model.SetFetch(PanelItemDataFetch());
    model.SetImagesViewerTree(traits.fromImagesViewer);
  }
}

ItemTreeModel& ItemTreeModels::Model(ItemTree tree) { return fModels[static_cast<std::size_t>(tree)]; }

ItemTreeModel* FindItemTreeModel(ItemTree tree) {
  // The models live as long as the session: a model found outlives the query that found it.
  InterfacePtr<IItemTreeModels> models(GetExecutionContextSession(), IID_IITEMTREEMODELS);
  return models ? &models->Model(tree) : nullptr;
}

DEFINE_IMPLEMENTATION_GLUE(ItemTreeModels)
