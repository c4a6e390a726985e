#include "panel_commands/PanelButtonStates.h"

#include "PMString.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/WorkBoxCommands.h"
#include "panels/ReviewTree.h"

namespace {

// The item type of the node selected in the tree; "" when none is.
PMString SelectedKind(ItemTree tree) {
  const PMString selectedId = GetSelectedNodeId(tree);
  return selectedId.IsEmpty() ? PMString() : GetNodeItemType(selectedId, tree);
}

}  // namespace

void AlignEveryPanelsButtons() {
  UpdateMainPanelButtons(SelectedKind(ItemTree::kProjectTree));
  AlignWorkBoxButtons();
  UpdateLibraryButtons(SelectedKind(ItemTree::kLibraryBrowser));
  UpdateContentBrowserButtons(SelectedKind(ItemTree::kContentItems));
  UpdateTemplateSectionButton(SelectedKind(ItemTree::kContentFields));
  UpdateExtensionButtons(SelectedKind(ItemTree::kExtensionBrowser));
  UpdateImageViewerButtons(SelectedKind(ItemTree::kImageViewer));
  UpdateReviewButtons();
}
