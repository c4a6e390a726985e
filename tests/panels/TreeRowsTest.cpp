// The tree views' rows: the hierarchy adapter walked lazily by the host's tree view, row texts,
// icons and the rows shown while nobody is logged in.
#include <gtest/gtest.h>

#include <algorithm>

#include "IPanelControlData.h"
#include "ITextControlData.h"
#include "ITreeViewHierarchyAdapter.h"
#include "ITreeViewMgr.h"
#include "host/UI.h"
#include "panels/CBTreeviewWidgetMgr.h"
#include "panels/ProjectTVWidgetMgr.h"
#include "tests/panels/ItemTreeFixture.h"

namespace {

// Checks the item trees from the data model to the drawn row. A test sets a root in a tree's
// model, tells the tree manager to change to that root, and then has the rows laid out and reads
// back what their widgets show. Laying rows out is also what makes the tree ask the test server
// for children, so the requests counted depend on which rows were drawn before. Two tests go below
// the widgets: one asks the row managers for a node's text, the other puts questions straight to
// the hierarchy adapter.
class TreeRowsTest : public ItemTreeFixture {
 protected:
  static IControlView* TreeView(ItemTree tree) { return TreeViewOf(tree); }

  // Each row shown: depth, text and icon.
  struct Row {
    int depth;
    std::string text;
    int32 icon;
    // True when the row's expander widget is visible, which says that the row can be opened, not
    // that it is open.
    bool expander;
  };
  // Lays the tree out and copies what each row shows at that moment. The result does not follow
  // later changes, so call it again after expanding, refreshing or reporting a node.
  static std::vector<Row> Rows(IControlView* tree) {
    std::vector<Row> rows;
    for (const host::ui::TreeRow& row : host::ui::TreeRows(tree)) {
      InterfacePtr<IPanelControlData> widgets(row.widget, kPanelControlDataIID);
      IControlView* text = widgets->FindWidget(kTreeRowTextWidgetID, 9999);
      InterfacePtr<ITextControlData> data(text);
      PMString shown = data->GetString();
      // The widget may hold a string key, so this copy is translated before it is compared with
      // displayed text.
      shown.Translate();
      rows.push_back({row.depth, shown.GetUTF8String(), widgets->FindWidget(kTreeRowIconWidgetID, 9999)->GetRsrcID(),
                      widgets->FindWidget(kTreeRowExpanderWidgetID, 9999)->IsVisible() != kFalse});
    }
    return rows;
  }
};

TEST(IconResource, TheTreesListDecidesAndTheRightPicksTheVariant) {
  const struct {
    IconColumn column;
    const char* name;
    bool16 right;
    int32 icon;
  } cases[] = {
      {IconColumn::kMain, "images/tree/folder.png", kTrue, 302},
      {IconColumn::kMain, "images/tree/folder.png", kFalse, 332},
      {IconColumn::kMain, "folder.png", kTrue, 302},
      {IconColumn::kMain, "nothing.png", kTrue, 300},
      {IconColumn::kMain, "nothing.png", kFalse, 300},
      {IconColumn::kMain, "Folder.png", kTrue, 300},  // names compare with case
      {IconColumn::kMain, "jar.png", kTrue, 300},
      {IconColumn::kWorkBox, "jar.png", kTrue, 401},
      {IconColumn::kWorkBox, "a/b\\c/outbox.png", kFalse, 432},
      {IconColumn::kImageViewer, "mediaPDF.png", kTrue, 409},
      {IconColumn::kImageViewer, "text.png", kTrue, 300},
      {IconColumn::kLibrary, "snapshotItem.png", kTrue, 505},
      {IconColumn::kContentItems, "line_bezier_blue.png", kTrue, 300},
      {IconColumn::kMain, "line_bezier_blue.png", kTrue, 317},
      {IconColumn::kContentFields, "imageField.png", kFalse, 444},
      {IconColumn::kContentFields, "folder.png", kTrue, 300},
      {IconColumn::kExtension, "text_code.png", kTrue, 509},
      {IconColumn::kContentItems, "text_code.png", kTrue, 300},
      {IconColumn::kContentItems, "contentMerge.png", kTrue, 508},
      {IconColumn::kExtension, "", kTrue, 300},
      {IconColumn::kExtension, "folder.png/", kTrue, 300},
  };
  // Names repeat across the cases, so a failure also prints the column's number.
  for (const auto& c : cases)
    EXPECT_EQ(IconResourceOf(c.column, PMString(c.name), c.right), c.icon) << c.name << " " << int(c.column);
}

// A note or an info takes the place of the reference and field: with note N, reference R and field
// F the text is "Shown (N)". Without them the reference and field appear, each only if it is not
// empty, and with nothing to add there are no brackets.
TEST_F(TreeRowsTest, RowTextsShowNoteInfoReferenceAndField) {
  const std::string D = "Shown";
  const struct {
    const char* note;
    const char* info;
    const char* reference;
    const char* field;
    std::string text;
  } cases[] = {
      {"", "", "R", "F", D + " (Content: R, Field: F)"},
      {"N", "", "R", "F", D + " (N)"},
      {"", "S", "R", "F", D + " (Info: S)"},
      {"", "", "", "F", D + " (Field: F)"},
      {"", "", "R", "", D + " (Content: R)"},
      {"", "", "", "", D},
  };
  host::ui::GetPanel(kMainPanelWidgetID);
  IControlView* main = TreeView(ItemTree::kProjectTree);
  IControlView* content = TreeView(ItemTree::kContentItems);
  InterfacePtr<ITreeViewWidgetMgr> mainMgr(main);
  InterfacePtr<ITreeViewWidgetMgr> contentMgr(content);
  auto* project = dynamic_cast<ProjectTVWidgetMgr*>(static_cast<ITreeViewWidgetMgr*>(mainMgr.get()));
  auto* items = dynamic_cast<ProjectTVWidgetMgr*>(static_cast<ITreeViewWidgetMgr*>(contentMgr.get()));
  // Both trees must be run by the same manager class. A failed cast gives null, and the test stops
  // here before using it.
  ASSERT_TRUE(project && items);
  for (const auto& c : cases) {
    // A new node for each case, so no text is left over from the case before.
    ProjectTVDataNode node;
    node.SetDisplayName(PMString(D.c_str()));
    node.SetNote(PMString(c.note));
    node.SetSecondaryInfo(PMString(c.info));
    node.SetItemReferenceDisplayName(PMString(c.reference));
    node.SetFieldName(PMString(c.field));
    EXPECT_EQ(Str(project->GetNodeText(&node)), c.text);
    // The content items tree shows the bare display name whatever else the node carries.
    EXPECT_EQ(Str(items->GetNodeText(&node)), D);
  }
  EXPECT_EQ(Str(project->GetNodeText(nullptr)), "");
}

// Loading runs one level ahead of what is shown: drawing a row fetches its children, but not the
// children of those children.
TEST_F(TreeRowsTest, TheTreeShowsTheRootAndLoadsEachShownRowsChildren) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  panels->ShowPanelByWidgetID(kMainPanelWidgetID);
  IControlView* tree = TreeView(ItemTree::kProjectTree);
  Model()->SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind);
  InterfacePtr<ITreeViewMgr> manager(tree);
  manager->ChangeRoot(kTrue);
  // The adapter calls and server requests logged so far are dropped after the root change, so the
  // counts below come from the layouts alone.
  host::ui::ClearAdapterCalls(tree);
  server->Control("POST", "reset", R"({"what": ["requests"]})");

  std::vector<Row> rows = Rows(tree);
  ASSERT_EQ(rows.size(), 4u);  // the root and its children; the pages collapsed
  EXPECT_EQ(rows[0].text, "Pages");
  EXPECT_EQ(rows[0].icon, 302);
  EXPECT_TRUE(rows[0].expander);
  EXPECT_EQ(rows[1].text, "Cover page");
  EXPECT_EQ(rows[1].depth, 0);  // the root row is -1
  EXPECT_EQ(rows[1].icon, 300);  // "page.png" is in no list
  EXPECT_TRUE(rows[1].expander);
  EXPECT_EQ(rows[3].text, "Page 3 (locked for print)");
  EXPECT_FALSE(rows[3].expander);
  // One call for each drawn row with child ids: the root, the cover and page 2, not page 3.
  EXPECT_EQ(AskedIds(), (std::vector<std::string>{"page-cover|page-2|page-3", "frame-cover-title|frame-cover-photo",
                                                  "snippet-offer"}));
  // The cover is collapsed, yet its frames are already in the model because its own row was drawn.
  // The text inside the frame is not, since no row for the frame has been drawn.
  EXPECT_TRUE(Model()->GetNode(PMString("frame-cover-title")));
  EXPECT_EQ(Model()->GetNode(PMString("text-cover-title")), nullptr);

  // Opening the cover adds its two frames to the four rows, directly below the cover and one level
  // deeper. The request log keeps growing: three from the first layout and two for the frames make
  // five, so nothing loaded earlier is asked for again.
  manager->ExpandNode(MakeProjectTVNodeID(PMString("page-cover")));
  rows = Rows(tree);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].text, "Title (Content: Lounge chair, Field: Title)");
  EXPECT_EQ(rows[2].depth, 1);
  EXPECT_EQ(AskedIds().size(), 5u);  // the two frames' children, drawn now
  // The tree asked for the root once, then walked the shown nodes only.
  const std::vector<std::string> calls = host::ui::AdapterCalls(tree);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "root");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "root"), 1);
}

TEST_F(TreeRowsTest, IconsFollowTheTreeAndTheRight) {
  // In these replies "#" separates items, ";" their fields and "|" the child ids. Children are
  // asked for in one request under their joined ids, so the second reply must be stored under
  // exactly "a|b|c".
  Serve("r", "r;Root;;Folder;;;;a|b|c;48;x/folder.png;;;;;;");
  Serve("a|b|c", "a;A;;Folder;;;;;16;folder.png;;;;;;#b;B;;Folder;;;;;32;folder.png;;;;;;#c;C;;Folder;;;;;48;jar.png;;;;;;");
  const struct {
    ItemTree tree;
    // Icons in row order: the root, then a, b and c. Items a and b name the same folder.png, but a
    // carries 16 and shows 302 while b carries 32 and shows 332.
    std::vector<int32> icons;
  } cases[] = {
      {ItemTree::kProjectTree, {302, 302, 332, 300}},
      {ItemTree::kWorkBox, {302, 302, 332, 401}},
      {ItemTree::kContentFields, {300, 300, 300}},  // no root row
  };
  for (const auto& c : cases) {
    IControlView* tree = TreeView(c.tree);
    ASSERT_TRUE(tree);
    InterfacePtr<IProjectTVDataModel> model = Model(c.tree);
    model->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
    InterfacePtr<ITreeViewMgr> manager(tree);
    manager->ChangeRoot(kTrue);
    manager->ExpandNode(MakeProjectTVNodeID(PMString("r")));
    std::vector<int32> icons;
    for (const Row& row : Rows(tree)) icons.push_back(row.icon);
    EXPECT_EQ(icons, c.icons) << TraitsOf(c.tree).name;
  }
}

TEST_F(TreeRowsTest, TheWorkBoxRootShowsItsTitleAndLoggedOutRowsReadRefresh) {
  IControlView* tree = TreeView(ItemTree::kWorkBox);
  Model(ItemTree::kWorkBox)->SetRoot(PMString("projects"), kTrue, kFalse, kWorkBoxTreeKind);
  InterfacePtr<ITreeViewMgr> manager(tree);
  manager->ChangeRoot(kTrue);
  manager->ExpandNode(MakeProjectTVNodeID(PMString("projects")));
  std::vector<Row> rows = Rows(tree);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "Work box");
  EXPECT_EQ(rows[1].text, "Spring catalogue");

  // An empty user name counts as logged out.
  SetOption("Username", "");
  // Both shown nodes are reported as changed so that their rows are filled again under the new
  // login state.
  for (const char* id : {"projects", "prj-spring"}) manager->NodeChanged(MakeProjectTVNodeID(PMString(id)));
  rows = Rows(tree);
  // Logging out changes the texts but not the structure, so both rows remain.
  ASSERT_EQ(rows.size(), 2u);
  for (const Row& row : rows) EXPECT_EQ(row.text, "Refresh");
  EXPECT_EQ(rows[0].icon, 302);  // icons are still chosen
}

TEST_F(TreeRowsTest, ARefreshedNodeShowsWhatTheServerHasNow) {
  IControlView* tree = TreeView(ItemTree::kProjectTree);
  Model()->SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind);
  InterfacePtr<ITreeViewMgr> manager(tree);
  manager->ChangeRoot(kTrue);
  ASSERT_EQ(Rows(tree)[2].text, "Page 2");
  // The rename goes to the server past the tree's model, which keeps the name it loaded until the
  // node is refreshed. Row 2 is page-2, after the root and the cover.
  ASSERT_EQ(GetPanelServiceClient()->SetItemDisplayName(PMString("page-2"), PMString("Offers")).value(), kTrue);
  EXPECT_EQ(Rows(tree)[2].text, "Page 2");  // nothing asks the server by itself
  EXPECT_TRUE(RefreshTreeNode(PMString("page-2"), ItemTree::kProjectTree).Done());
  EXPECT_EQ(Rows(tree)[2].text, "Offers");
}

TEST_F(TreeRowsTest, TheAdapterAnswersOnlyItemNodes) {
  IControlView* tree = TreeView(ItemTree::kProjectTree);
  InterfacePtr<ITreeViewHierarchyAdapter> adapter(tree);
  ASSERT_TRUE(adapter);
  // The adapter was obtained before this root was set and no manager is told of the change, so its
  // answers must come from the model at the time of asking.
  Model()->SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind);
  const NodeID root = adapter->GetRootNode();
  EXPECT_TRUE(root == MakeProjectTVNodeID(PMString("doc-brochure-pages")));
  // The root has no parent, which is reported as an invalid node.
  EXPECT_FALSE(adapter->GetParentNode(root).IsValid());
  EXPECT_EQ(adapter->GetNumChildren(root), 3);
  const NodeID second = adapter->GetNthChild(root, 1);
  EXPECT_TRUE(second == MakeProjectTVNodeID(PMString("page-2")));
  EXPECT_TRUE(adapter->GetParentNode(second) == root);
  EXPECT_EQ(adapter->GetChildIndex(root, second), 1);
  // Index 7 is well past the three children and the answer is still yes, so this call is no range
  // check.
  EXPECT_EQ(adapter->ShouldAddNthChild(root, 7), kTrue);
  const NodeID generic = adapter->GetGenericNodeID();
  EXPECT_EQ(generic.GetNodeType(), kProjectTVNodeType);
  // Starts as "x" so that the empty text below proves the id was written, not left alone.
  PMString id("x");
  EXPECT_TRUE(ItemIdOfNode(generic, &id));
  EXPECT_EQ(Str(id), "");
  // A node of another tree is none of this tree's nodes.
  EXPECT_EQ(adapter->GetChildIndex(root, kInvalidNodeID), -1);
  EXPECT_EQ(adapter->GetNumChildren(kInvalidNodeID), 0);
  EXPECT_FALSE(adapter->GetNthChild(kInvalidNodeID, 0).IsValid());
  EXPECT_FALSE(adapter->GetParentNode(kInvalidNodeID).IsValid());
}

}  // namespace
