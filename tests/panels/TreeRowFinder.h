// The row widget that shows an item in a panel's tree, for tests that click or drag rows.
#pragma once

#include <string>

#include "IControlView.h"
#include "IPanelControlData.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "host/UI.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"

// The row of the item in the tree (the tree lays its rows out when asked); null without one.
inline IControlView* FindTreeRow(WidgetID panel, WidgetID tree, const std::string& id) {
  IControlView* treeView = host::ui::FindWidget(host::ui::GetPanel(panel), tree);
  host::ui::FindWidget(treeView, kTreeRowTextWidgetID);  // an inspection: the rows are laid out
  InterfacePtr<IPanelControlData> rows(treeView, kPanelControlDataIID);
  for (int32 i = 0; rows && i < rows->Length(); ++i) {
    IControlView* row = rows->GetWidget(i);
    PMString itemId;
    if (ReadRowItemId(row, &itemId) && itemId == PMString(id.c_str())) return row;
  }
  return nullptr;
}

// The same for one of the item trees.
inline IControlView* FindTreeRow(ItemTree tree, const std::string& id) {
  return FindTreeRow(PanelTreeOf(tree).panel, PanelTreeOf(tree).tree, id);
}
