#include "panel_commands/MainPanelButtons.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/HostProduct.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"
#include "panels/PanelWidgets.h"
#include "document_sync/CheckOut.h"
#include "service_client/ServiceClient.h"

namespace {

// The buttons the table sets, in the order of its columns.
constexpr WidgetID kColumns[] = {
    kAddButtonWidgetID,
    kLoadButtonWidgetID,
    kSaveButtonWidgetID,
    kSaveContentButtonWidgetID,
    kDeleteButtonWidgetID,
    kDuplicateButtonWidgetID,
    kMoveFirstButtonWidgetID,
    kUpButtonWidgetID,
    kDownButtonWidgetID,
    kMoveLastButtonWidgetID,
    kRefreshButtonWidgetID,
    kAddNoteButtonWidgetID,
    kFindItemButtonWidgetID,
    kCheckOutButtonWidgetID,
    kCheckInButtonWidgetID,
};
constexpr int kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

// One cell per column: '0' off, '1' on, 'p' on when a page is below the node, 'P' the same but
// never on the copy-editing host, 'c' on but not on the copy-editing host, 'C' on when the node
// has children, never on the copy-editing host.
struct KindRow {
  ItemKindSet kinds;
  const char* cells;
};
using K = ItemKind;
constexpr KindRow kKindRows[] = {
    {{K::kProject}, "0P0100000010000"},
    {{K::kBook}, "1P0100000010000"},
    {{K::kScript, K::kPattern, K::kContentMerge}, "000110111110000"},
    {{K::kDocument}, "1pcc10111110000"},
    {{K::kPage}, "011111111111011"},
    {{K::kSnippet}, "000111111110100"},
    {{K::kImageFrame, K::kRectangle, K::kEllipse, K::kPath, K::kLine, K::kTextFrame, K::kPolygon, K::kStickyNote},
     "000110111110100"},
    {{K::kFolder, K::kBooksFolder}, "000000000010000"},
    {{K::kPagesFolder}, "1C0111111110000"},
    {{K::kDocumentsFolder}, "1p0110111110000"},
    {{K::kImage, K::kText}, "000100000010000"},
    {{K::kSnippetsFolder}, "10c111111110000"},
};
constexpr char kAllOff[] = "000000000000000";

bool SameText(const PMString& a, const char* b) { return a.Compare(kFalse, PMString(b)) == 0; }

const KindRow* FindRow(ItemKind kind) {
  for (const KindRow& row : kKindRows)
    if (row.kinds.Contains(kind)) return &row;
  return nullptr;
}

void Enable(WidgetID button, bool on) { EnablePanelWidget(button, on ? kTrue : kFalse, kMainPanelWidgetID); }

}  // namespace

CallFailures UpdateMainPanelButtons(SelectedKind selected) {
  const ItemKind kind = selected.value_or(ItemKind::kUnknown);
  const PMString selectedId = GetSelectedNodeId(ItemTree::kProjectTree);
  const PMString user = OptionValue(kUsernameOptionKey);

  // Nobody logged in asks nothing: the label is empty, as for no selection.
  CallFailures calls;
  if (selectedId.IsEmpty() || user.IsEmpty()) {
    if (ItemTreeModel* model = FindItemTreeModel(ItemTree::kProjectTree)) model->SetOwnerLine(PMString());
  } else {
    calls.Note(ShowOwnerOfItem(GetPanelServiceClient(), selectedId, kTrue));
  }

  if (user.IsEmpty()) Enable(kSelectFrameButtonWidgetID, false);

  const bool copyEditing = IsHostProduct(HostProduct::kCopyEditing);
  const KindRow* row = FindRow(kind);
  const char* cells = row ? row->cells : kAllOff;
  for (int i = 0; i < kColumnCount; ++i) {
    bool on = false;
    switch (cells[i]) {
      case '1': on = true; break;
      case 'c': on = !copyEditing; break;
      // A page below is looked for among the loaded nodes: a button's state never loads a subtree
      // (the reload that shows a project or document has loaded it down to its pages).
      case 'p':
        on = NodeHasLoadedDescendantOfKind(selectedId, ItemKind::kPage, ItemTree::kProjectTree);
        break;
      case 'P':
        on = !copyEditing &&
             NodeHasLoadedDescendantOfKind(selectedId, ItemKind::kPage, ItemTree::kProjectTree);
        break;
      case 'C':
        on = !copyEditing && GetNodeChildCount(selectedId, ItemTree::kProjectTree) > 0;
        break;
      default: break;
    }
    Enable(kColumns[i], on);
  }

  switch (kind) {
    case ItemKind::kSnippet: {
      const PMString parentId = GetParentNodeId(selectedId, ItemTree::kProjectTree);
      if (GetNodeItemKind(parentId, ItemTree::kProjectTree) == ItemKind::kSnippetsFolder) {
        Enable(kLoadButtonWidgetID, true);
        Enable(kSaveButtonWidgetID, true);
      }
      break;
    }
    case ItemKind::kFolder:
    case ItemKind::kBooksFolder: {
      // The plain folders by their names, compared without case.
      const PMString name = GetNodeName(selectedId, ItemTree::kProjectTree);
      if (SameText(name, "Documents") || SameText(name, "Pages")) Enable(kAddButtonWidgetID, true);
      break;
    }
    default:
      break;
  }
  return calls;
}
