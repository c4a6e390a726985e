/*
 * Fills one row of an item tree: its expander, its icon and its text. ApplyNodeDataToWidget takes
 * the child count from the hierarchy adapter and the node from the data model, both found on this
 * object's own boss. The icon depends on the tree, which IconTree tells from the widget id, on the
 * node's icon name and on the user's rights to the node; the table below turns these into a
 * resource id. GetNodeText composes the text from the node's fields alone.
 */
#include "panels/ProjectTVWidgetMgr.h"

#include "IControlView.h"
#include "IPanelControlData.h"
#include "ITextControlData.h"
#include "ITreeViewHierarchyAdapter.h"
#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"

namespace {

// The icon file names, their normal icon and the trees that list them, marked in the order of
// IconColumn: main, work box, library, image viewer, content items, content fields, extension.
struct IconEntry {
  const char* name;
  int32 id;
  // One character per IconColumn value, "x" where the tree lists the icon and "." where it does
  // not. In "xxxxx.x" the sixth character is ".", so folder.png counts as unknown in the content
  // fields tree. A new column needs a character in every entry, since the string is indexed
  // without a length check.
  const char* columns;
};

constexpr IconEntry kIcons[] = {
    {"briefcase2.png", 301, "xxx.x.x"},           {"folder.png", 302, "xxxxx.x"},
    {"book_blue.png", 303, "xxx.x.x"},            {"document.png", 304, "xxxxx.x"},
    {"document_plain.png", 305, "xxx.x.x"},       {"environment.png", 306, "xxx.x.x"},
    {"cubes_green.png", 307, "xxx.x.x"},          {"ellipse.png", 308, "xxx.x.x"},
    {"line_straight_blue_h.png", 309, "xxx.x.x"}, {"square.png", 310, "xxx.x.x"},
    {"text.png", 311, "xxx.x.x"},                 {"image.png", 312, "xxxxx.x"},
    {"text_align_justified.png", 313, "xxx.x.x"}, {"new_image.png", 314, "xxx.x.x"},
    {"fit_to_size.png", 315, "xxx.x.x"},          {"gear.png", 316, "xxx.x.x"},
    {"line_bezier_blue.png", 317, "xxx...."},     {"text_lock.png", 318, "xxx.x.x"},
    {"text_tree.png", 319, "xxx.x.x"},            {"text_code_csharp.png", 320, "xxx.x.x"},
    {"field.png", 321, "xxx.x.x"},                {"folder_fields.png", 322, "xxx.xxx"},
    {"template.png", 323, "xxx.x.x"},             {"polygon_h.png", 324, "xxx.x.x"},
    {"note_plain.png", 325, "xxx.x.x"},           {"jar.png", 401, ".x....."},
    {"outbox.png", 402, ".x....."},               {"hotFolderItem.png", 403, "..x.x.x"},
    {"mediaPDF.png", 409, ".x.x..."},             {"mediaSound.png", 410, ".x.x..."},
    {"mediaMovie.png", 411, ".x.x..."},           {"fieldPText.png", 412, "xxx.xxx"},
    {"fieldSText.png", 413, "xxx.xxx"},           {"imageField.png", 414, "....xxx"},
    {"barcodeItem.png", 415, "....x.x"},          {"charStyleItem.png", 416, "....x.x"},
    {"parStyleItem.png", 417, "....x.x"},         {"flowItem.png", 418, "....x.x"},
    {"gridItem.png", 419, "....x.x"},             {"inlineItem.png", 420, "....x.x"},
    {"insertVarItem.png", 421, "....x.x"},        {"pageItem.png", 422, "....x.x"},
    {"selectorItem.png", 423, "....x.x"},         {"snippetItem.png", 424, "....x.x"},
    {"subpatternItem.png", 425, "....x.x"},       {"xmlSnippetItem.png", 426, "....x.x"},
    {"cellItem.png", 427, "....x.x"},             {"imageItem.png", 428, ".x.xx.x"},
    {"imageFrameItem.png", 429, "....x.x"},       {"patternItem.png", 500, "....x.x"},
    {"repeatItem.png", 501, "....x.x"},           {"rowItem.png", 502, "....x.x"},
    {"tableItem.png", 503, "....x.x"},            {"textFrameItem.png", 504, "....x.x"},
    {"snapshotItem.png", 505, "..x...."},         {"masterDocItem.png", 506, "..x...."},
    {"fieldMText.png", 507, "xxx.xxx"},           {"contentMerge.png", 508, "xxx.x.x"},
    {"text_code.png", 509, "......x"},
};

// Has no locked variant: it is returned without the offset, whatever the rights.
constexpr int32 kUnknownIcon = 300;
// The locked icon of an entry has its normal id plus this, so an id added to the table needs a
// resource 30 above it too, and neither may clash with another entry's pair.
constexpr int32 kLockedIconOffset = 30;
constexpr int32 kNormalIconRight = 16;

}  // namespace

// Only the part after the last slash is compared, with case. For "icons/folder.png" the slash is
// at 5 and 16 - 5 - 1 = 10 characters are kept, "folder.png"; in the main column that gives 302
// with the right and 332 without it.
int32 IconResourceOf(IconColumn column, const PMString& iconName, bool16 hasNormalRight) {
  PMString name = iconName;
  const int32 slash = name.LastIndexOf(UTF16TextChar('/'));
  if (slash >= 0) name = name.Substring(slash + 1, name.CharCount() - slash - 1);
  // The enumerator's number is the position in the marks, so the order of IconColumn and that of
  // the strings must change together.
  const size_t mark = static_cast<size_t>(column);
  for (const IconEntry& entry : kIcons)
    if (entry.columns[mark] == 'x' && name.Compare(kTrue, NonTranslatable(entry.name)) == 0)
      return entry.id + (hasNormalRight ? 0 : kLockedIconOffset);
  return kUnknownIcon;
}

void ProjectTVWidgetMgr::RegisterRowStyle() { RegisterStyleWidget(2, kProjectTreeRowRsrcID, kFolionetPluginID); }

// Answers kTrue on every path, also when a widget is missing and the row is left partly filled.
// The expander is set first, so it is right even for a row whose text or icon widget cannot be
// found.
bool16 ProjectTVWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList, int32) const {
  if (!widgetList) return kTrue;
  IControlView* expander = widgetList->FindWidget(kTreeRowExpanderWidgetID, 9999);
  if (!expander) return kTrue;
  // Counting the children fetches them when none are loaded: drawing a row loads its children.
  InterfacePtr<ITreeViewHierarchyAdapter> adapter(this);
  // Without an adapter the row counts as a leaf and its expander is hidden.
  const int32 children = adapter ? adapter->GetNumChildren(node) : 0;
  if (children > 0) expander->Show(kTrue);
  else expander->Hide();

  IControlView* textView = widgetList->FindWidget(kTreeRowTextWidgetID, 9999);
  InterfacePtr<ITextControlData> textData(textView);
  PMString itemId;
  if (!textView || !textData || !ItemIdOfNode(node, &itemId)) return kTrue;
  // Looked up before the text is set: a row without an icon widget keeps the text it had.
  IControlView* icon = widgetList->FindWidget(kTreeRowIconWidgetID, 9999);
  if (!icon) return kTrue;
  ApplyNodeIcon(icon, itemId);

  PMString text;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // When the row text needs a session and no user name is stored, the model is not asked and the
  // text stays empty, which leads to the refresh prompt below.
  if (!RowTextNeedsSession() || (facade && !facade->GetValue(NonTranslatable(kUsernameOptionKey)).IsEmpty())) {
    InterfacePtr<IProjectTVDataModel> model(this);
    if (model) {
      // GetNodeText clears the translation flag, so the root's flag has to be set after this call.
      text = GetNodeText(model->GetNode(itemId));
      // The root of some trees holds a title key: shown translated.
      if (model->GetRootId().Compare(kFalse, itemId) == 0) text.SetTranslatable(kTrue);
    }
  }
  // Also reached when the model or the node is missing, or when the node has neither a display
  // name nor anything for the bracket.
  if (text.IsEmpty()) text = PMString(kFolionetStringPrefix "kRefreshStringKey", kTrue);
  textData->SetString(text, kTrue, kTrue);
  return kTrue;
}

// Display name plus at most one bracket. A note wins over the secondary info, and that wins over
// the reference and field names. A node "Intro" with the note "draft" reads "Intro (draft)", even
// if it has a field name as well.
PMString ProjectTVWidgetMgr::GetNodeText(const ProjectTVDataNode* node) const {
  if (!node) return PMString();
  PMString text = node->GetDisplayName();
  PMString bracket;
  if (!node->GetNote().IsEmpty()) {
    bracket = NonTranslatable(" (");
    bracket.Append(node->GetNote());
    bracket.Append(NonTranslatable(")"));
  } else if (!node->GetSecondaryInfo().IsEmpty()) {
    bracket = NonTranslatable(" (");
    bracket.Append(Translated(kFolionetStringPrefix "kMTSecPanelTitleKey"));
    bracket.Append(NonTranslatable(": "));
    bracket.Append(node->GetSecondaryInfo());
    bracket.Append(NonTranslatable(")"));
  } else {
    // The reference leaves its bracket open so that the field name can join it after a comma;
    // whichever branch follows closes it. With both, the result has the form " (label: reference,
    // label: field)"; with the field alone, the field opens the bracket itself.
    if (!node->GetItemReferenceDisplayName().IsEmpty()) {
      bracket = NonTranslatable(" (");
      bracket.Append(Translated(kFolionetStringPrefix "kCBTreeTitleKey"));
      bracket.Append(NonTranslatable(": "));
      bracket.Append(node->GetItemReferenceDisplayName());
    }
    if (!node->GetFieldName().IsEmpty()) {
      bracket.Append(bracket.IsEmpty() ? NonTranslatable(" (") : NonTranslatable(", "));
      bracket.Append(Translated(kFolionetStringPrefix "kFieldLabelStringKey"));
      bracket.Append(NonTranslatable(": "));
      bracket.Append(node->GetFieldName());
      bracket.Append(NonTranslatable(")"));
    } else if (!bracket.IsEmpty()) {
      bracket.Append(NonTranslatable(")"));
    }
  }
  text.Append(bracket);
  text.SetTranslatable(kFalse);
  return text;
}

// Answers false for any widget other than these four and leaves both results untouched, so the
// caller must not use them then.
bool ProjectTVWidgetMgr::IconTree(ItemTree* tree, IconColumn* column) const {
  InterfacePtr<IControlView> view(this);
  const WidgetID id = view ? view->GetWidgetID() : kInvalidWidgetID;
  if (id == kProjectTreeWidgetID) {
    *tree = ItemTree::kProjectTree;
    *column = IconColumn::kMain;
  } else if (id == kWorkBoxTreeWidgetID) {
    *tree = ItemTree::kWorkBox;
    *column = IconColumn::kWorkBox;
  } else if (id == kLibraryTreeWidgetID) {
    *tree = ItemTree::kLibraryBrowser;
    *column = IconColumn::kLibrary;
  } else if (id == kImageViewerTreeWidgetID) {
    *tree = ItemTree::kImageViewer;
    *column = IconColumn::kImageViewer;
  } else {
    return false;
  }
  return true;
}

// In a tree that IconTree does not know, the icon widget keeps the resource it has. The tree found
// is used for both the rights and the icon name, as both are looked up by item id within one tree.
void ProjectTVWidgetMgr::ApplyNodeIcon(IControlView* iconWidget, const PMString& itemId) const {
  ItemTree tree = ItemTree::kProjectTree;
  IconColumn column = IconColumn::kMain;
  if (!iconWidget || !IconTree(&tree, &column)) return;
  const bool16 normal = NodeHasRights(itemId, kNormalIconRight, tree);
  iconWidget->SetRsrcID(IconResourceOf(column, GetNodeIconName(itemId, tree), normal));
}

DEFINE_IMPLEMENTATION_GLUE(ProjectTVWidgetMgr)
