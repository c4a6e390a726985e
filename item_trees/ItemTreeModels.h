// The models of the item trees and of the review tree, made and owned with the host's session (an add-in of the session's
// boss) and so independent of any widget: a tree's items are loaded, read again and removed through
// its model whether or not a panel shows it. The tree views are the models' listeners
// (ItemTreeListener) and redraw what changed; FindItemTreeModel (ItemTrees.h) answers a tree's
// model from here.
#pragma once

#include "CPMUnknown.h"
#include "IPMUnknown.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ReviewTreeModel.h"
#include "plugin_frame/FolionetID.h"

class IItemTreeModels : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IITEMTREEMODELS.Get() };
  // The model of the tree, owned by the session.
  virtual ItemTreeModel& Model(ItemTree tree) = 0;
  // The review tree's model, built from the front document's linked page items.
  virtual ReviewTreeModel& ReviewModel() = 0;
};

// The session's models: one per item tree, each asking the server through the panels' service
// client (PanelItemDataFetch) with its tree's image-viewer flag (TraitsOf).
class ItemTreeModels : public CPMUnknown<IItemTreeModels> {
 public:
  explicit ItemTreeModels(IPMUnknown* boss);
  ItemTreeModel& Model(ItemTree tree) override;
  ReviewTreeModel& ReviewModel() override { return fReview; }

 private:
  ItemTreeModel fModels[std::size(kItemTrees)];
  ReviewTreeModel fReview;
};
