#include "panel_commands/PanelButtonStates.h"

#include "PMString.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/WorkBoxCommands.h"
#include "panels/ReviewTree.h"

namespace {

// The item type of the node selected in the tree; "" when none is.
PMString SelectedKind(WidgetID panel, WidgetID tree) {
  const PMString selectedId = GetSelectedNodeId(panel, tree);
  return selectedId.IsEmpty() ? PMString() : GetNodeItemType(selectedId, panel, tree);
}

}  // namespace

void AlignEveryPanelsButtons() {
  UpdateMainPanelButtons(SelectedKind(kMainPanelWidgetID, kProjectTreeWidgetID));
  AlignWorkBoxButtons();
  UpdateLibraryButtons(SelectedKind(kLibraryBrowserWidgetID, kLibraryTreeWidgetID));
  UpdateContentBrowserButtons(SelectedKind(kContentBrowserWidgetID, kContentItemsTreeWidgetID));
  UpdateTemplateSectionButton(SelectedKind(kContentBrowserWidgetID, kContentFieldsTreeWidgetID));
  UpdateExtensionButtons(SelectedKind(kExtensionBrowserWidgetID, kExtensionTreeWidgetID));
  UpdateImageViewerButtons(SelectedKind(kImageViewerWidgetID, kImageViewerTreeWidgetID));
  UpdateReviewButtons();
}
