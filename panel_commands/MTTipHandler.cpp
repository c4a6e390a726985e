/*
 * Supplies tip text by widget id: a button in the table gives its key, a tree row gives the text
 * of its item, and other widgets give an empty string. GetTreeNodeTip finds the item through the
 * row's node id.
 */
#include "panel_commands/MTTipHandler.h"

#include "HostIds.h"
#include "IControlView.h"
#include "ITreeNodeIDData.h"
#include "InterfacePtr.h"
#include "panel_commands/PanelButtonCommands.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/FolionetID.h"

DEFINE_IMPLEMENTATION_GLUE(MTTipHandler)

PMString GetTreeNodeTip(IPMUnknown* row) {
  InterfacePtr<ITreeNodeIDData> nodeData(row, kTreeNodeIDDataIID);
  if (!nodeData) return PMString();
  NodeID node = nodeData->Get();
  // The type is checked before the node is read as a ProjectTVNodeID; a row with another type of
  // node gets no tip.
  if (node.GetNodeType() != kProjectTVNodeType) return PMString();
  TreeNodePtr<ProjectTVNodeID> projectNode(node);
  const PMString itemId = projectNode->GetItemID();
  // Whichever tree the row belongs to, its tip comes from the main project tree.
  if (GetNodeItemType(itemId, ItemTree::kProjectTree).IsEmpty()) return PMString();
  return GetNodeToolTip(itemId, ItemTree::kProjectTree);
}

PMString MTTipHandler::GetTipText() {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (!view) return PMString();
  const WidgetID id = view->GetWidgetID();
  if (id == kInvalidWidgetID) return PMString();
  if (const PanelButtonRow* row = FindPanelButton(id)) return PMString(row->tipKey);  // translatable
  if (id == kTreeRowWidgetID) {
    PMString tip = GetTreeNodeTip(this);
    // The item's text is data and not a string key, so the host must not translate it.
    tip.SetTranslatable(kFalse);
    return tip;
  }
  return PMString();
}
