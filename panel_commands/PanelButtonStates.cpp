/*
 * Sets each panel's buttons from its own tree's selection: the selected id gives the node's item
 * type, the type gives a kind, and the kind goes to that panel's updater.
 */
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

SelectedKind SelectedKindOf(const PMString& itemType) {
  // Tested before parsing so that "no node" (nullopt) stays apart from a node of unknown kind,
  // which still has a value.
  if (itemType.IsEmpty()) return std::nullopt;
  return ParseItemKind(itemType);
}

SelectedKind SelectedKindIn(ItemTree tree) {
  const PMString selectedId = GetSelectedNodeId(tree);
  return selectedId.IsEmpty() ? std::nullopt : SelectedKindOf(GetNodeItemType(selectedId, tree));
}

void AlignEveryPanelsButtons() {
  UpdateMainPanelButtons(SelectedKindIn(ItemTree::kProjectTree));
  // The work box, like the review panel below, is called without a kind.
  AlignWorkBoxButtons();
  UpdateLibraryButtons(SelectedKindIn(ItemTree::kLibraryBrowser));
  UpdateContentBrowserButtons(SelectedKindIn(ItemTree::kContentItems));
  UpdateTemplateSectionButton(SelectedKindIn(ItemTree::kContentFields));
  UpdateExtensionButtons(SelectedKindIn(ItemTree::kExtensionBrowser));
  UpdateImageViewerButtons(SelectedKindIn(ItemTree::kImageViewer));
  UpdateReviewButtons();
}
