// The three browsers against the loopback content server's demo data: the shared reload, the
// content browser's field tree and inserting fields and extension items as text variables at the
// text cursor, the library browser's folders, moves, cut, copy and paste, the extension browser's
// items, tasks and saves, and both button matrices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "ITextModel.h"
#include "IDocument.h"
#include "ITextVariables.h"
#include "ITreeViewController.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/ScriptedUser.h"
#include "host/StringTable.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ExtensionBrowserCommands.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "panel_commands/PanelButtonCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/ProjectTVDataNode.h"
#include "document_helpers/PageItemTags.h"
#include "item_trees/PageItemCollections.h"
#include "plugin_frame/ServerHostFolder.h"

namespace {

class BrowsersTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    for (WidgetID panel : {kLibraryBrowserWidgetID, kContentBrowserWidgetID, kExtensionBrowserWidgetID,
                           kMainPanelWidgetID})
      ShowPanel(panel);
  }

  // Rebuilds the browser and loads the children of the given nodes, in order.
  static void Load(const BrowserTree& browser, std::initializer_list<const char*> expand = {}) {
    ReloadBrowser(browser, PMString());
    GetNodeChildCount(GetTreeRootId(browser.tree), browser.tree);
    for (const char* id : expand) GetNodeChildCount(PMString(id), browser.tree);
  }
  static InterfacePtr<ITreeViewController> Controller(const BrowserTree& browser) {
    return InterfacePtr<ITreeViewController>(
        host::ui::FindWidget(host::ui::GetPanel(PanelTreeOf(browser.tree).panel), PanelTreeOf(browser.tree).tree), kTreeViewControllerIID);
  }
  // Selects the node as the user does: the selection observer records it and updates the buttons.
  static void Select(const BrowserTree& browser, const char* id) {
    InterfacePtr<ITreeViewController> controller = Controller(browser);
    controller->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
  }
  static bool Loaded(const BrowserTree& browser, const char* id) {
    return FindTreeNode(PMString(id), browser.tree) != nullptr;
  }
  // The loaded children of the node, in order.
  static std::vector<std::string> Children(const BrowserTree& browser, const char* id) {
    std::vector<std::string> children;
    const int32 count = GetNodeChildCount(PMString(id), browser.tree);
    for (int32 i = 0; i < count; ++i) children.push_back(Str(GetNthChildId(PMString(id), i, browser.tree)));
    return children;
  }
  static bool Enabled(WidgetID panel, WidgetID widget) {
    IControlView* view = host::ui::FindWidget(host::ui::GetPanel(panel), widget);
    return view && view->IsEnabled();
  }
  // The states of the buttons as '+' and '-'.
  static std::string States(WidgetID panel, std::initializer_list<WidgetID> buttons) {
    std::string states;
    for (WidgetID button : buttons) states += Enabled(panel, button) ? '+' : '-';
    return states;
  }
  void Reply(const std::string& op, const std::string& field, const std::string& value, int times = 1) {
    server->Script("{\"op\": \"" + op + "\", \"times\": " + std::to_string(times) + ", \"reply\": {\"" + field +
                   "\": " + value + "}}");
  }
  int Requests(const std::string& op) { return static_cast<int>(server->Requests(op).size()); }
  std::string ItemName(const std::string& id) {
    return server->Control("GET", "items/" + id)["name"].AsString();
  }
  std::vector<std::string> ServerChildren(const std::string& id) {
    std::vector<std::string> ids;
    const qvtest::Json children = server->Control("GET", "items/" + id)["children"];
    for (size_t i = 0; i < children.size(); ++i) ids.push_back(children[i].AsString());
    return ids;
  }

  // A front document with one text frame whose story reads "Hello world".
  struct TextDocument {
    UIDRef document;
    UIDRef frame;
    UIDRef story;
  };
  static TextDocument MakeTextDocument() {
    TextDocument made;
    const host::TestDocument doc = host::NewTestDocument("Letters");
    made.document = doc.document;
    RecordSessionServer(doc.document);  // as loaded from the demo server
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    made.frame = items->CreateTextFrame(doc.layer, PMRect(0, 0, 300, 200));
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    made.story = text->GetStory(made.frame);
    InterfacePtr<ITextModelCmds> commands(made.story, kTextModelCmdsIID);
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("Hello world")));
    EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    return made;
  }
  static InterfacePtr<ITextSelection> Cursor() {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    return InterfacePtr<ITextSelection>(static_cast<ITextSelection*>(utils->QuerySuite(kTextSelectionIID)));
  }
  // The document's variables as "name=contents".
  static std::vector<std::string> Variables(const UIDRef& document) {
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    InterfacePtr<ITextVariableTable> table(doc->GetDocWorkSpace(), kTextVariableTableIID);
    std::vector<std::string> variables;
    for (int32 i = 0; table && i < table->GetVariableCount(); ++i) {
      const UID variable = table->GetNthVariable(i);
      InterfacePtr<ITextVariableText> text(document.GetDataBase(), variable, kTextVariableTextIID);
      variables.push_back(Str(table->GetVariableName(variable)) + "=" + (text ? Str(text->GetText()) : "?"));
    }
    return variables;
  }
  // The story's text with each variable instance written as [name].
  static std::string StoryText(const UIDRef& story) {
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    std::string text;
    const int32 length = model->TotalLength() - 1;
    const std::u16string all = model->GetText(0, length).GetUTF16();
    for (int32 i = 0; i < length; ++i) {
      const UID anchored = model->GetAnchoredItem(i);
      InterfacePtr<ITextVariableInstance> instance(story.GetDataBase(), anchored, kTextVariableInstanceIID);
      if (anchored != kInvalidUID)
        text += "[" + (instance ? Str(instance->GetVariableName()) : std::string("?")) + "]";
      else
        text += PMString(std::u16string(1, all[static_cast<size_t>(i)])).GetUTF8String();
    }
    return text;
  }
};

// ---- Reloads --------------------------------------------------------------------------------------

// Each browser rebuilds from its own settings item (the root's own id rebuilds too), re-reads an
// existing item's children when it is reloaded at that item, drops an item the server no longer
// knows, selecting nothing in its place, and empties itself without a server call while logged out.
TEST_F(BrowsersTest, EachBrowserReloadsFromItsRootAtAnItemAndLoggedOut) {
  const struct {
    const char* name;
    BrowserTree browser;
    const char* root;
    const char* folder;  // a folder below the root
    const char* child;   // a child of the folder
  } cases[] = {
      {"library", kLibraryBrowser, "library", "soft-texts", "soft-texts-seasonal"},
      {"content", kContentBrowser, "content", "content-seasonal", "content-vase"},
      {"extension", kExtensionBrowser, "extensions", "merge-folder", "merge-greeting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetOption("Username", "demo");
    ReloadBrowser(c.browser, PMString("not-loaded-anywhere"));  // a tree without root: the server decides
    Load(c.browser, {c.folder});
    EXPECT_EQ(Str(GetTreeRootId(c.browser.tree)), c.root);
    ASSERT_TRUE(Loaded(c.browser, c.child));
    // The root's own id is a rebuild: the folder's children are no longer loaded.
    ReloadBrowser(c.browser, PMString(c.root));
    GetNodeChildCount(PMString(c.root), c.browser.tree);
    EXPECT_FALSE(Loaded(c.browser, c.child));

    // At an existing folder: one existence check and no data string; its children are read
    // again when next shown.
    GetNodeChildCount(PMString(c.folder), c.browser.tree);
    const int asked = Calls();
    const int checks = Calls("CheckIfItemExist");
    ReloadBrowser(c.browser, PMString(c.folder));
    EXPECT_EQ(Calls(), asked);
    EXPECT_EQ(Calls("CheckIfItemExist"), checks + 1);
    EXPECT_FALSE(Loaded(c.browser, c.child));
    GetNodeChildCount(PMString(c.folder), c.browser.tree);
    EXPECT_TRUE(Loaded(c.browser, c.child));

    // At the selected item the server no longer knows: the node goes, and nothing is selected in
    // its place (not the folder, which the user did not choose).
    Select(c.browser, c.child);
    server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": )" + qvtest::Json::Quote(c.child) +
                   R"(}, "reply": {"CheckIfItemExistResult": false}})");
    ReloadBrowser(c.browser, PMString(c.child));
    EXPECT_FALSE(Loaded(c.browser, c.child));
    EXPECT_EQ(Str(GetSelectedNodeId(c.browser.tree)), "");

    // Logged out: emptied without asking the server.
    SetOption("Username", "");
    const int calls = static_cast<int>(server->Control("GET", "stats")["soap_requests"].AsNumber());
    ReloadBrowser(c.browser, PMString());
    EXPECT_TRUE(IsTreeEmpty(c.browser.tree));
    EXPECT_EQ(static_cast<int>(server->Control("GET", "stats")["soap_requests"].AsNumber()), calls);
  }
}

// ---- Content browser ------------------------------------------------------------------------------

// The field tree follows the item tree: a content item shows its template's fields, an item that
// is no content item empties it, an empty template id keeps it, and a reload with nothing selected
// empties it. The Refresh button follows whether a kind is given.
TEST_F(BrowsersTest, TheFieldTreeFollowsTheSelectedContentItem) {
  Load(kContentBrowser);
  Select(kContentBrowser, "content-chair");
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kContentFields)), "template-product");
  const BrowserTree fields{ItemTree::kContentFields, 0};
  EXPECT_EQ(Children(fields, "template-product"),
            (std::vector<std::string>{"template-product-title", "template-product-body", "template-product-price",
                                      "template-product-picture"}));
  EXPECT_TRUE(Enabled(kContentBrowserWidgetID, kContentRefreshButtonWidgetID));
  // A selected field enables Insert-variable; its template section and no selection do not.
  Select(fields, "template-product-title");
  EXPECT_TRUE(Enabled(kContentBrowserWidgetID, kContentInsertFieldButtonWidgetID));
  Select(fields, "template-product");
  EXPECT_FALSE(Enabled(kContentBrowserWidgetID, kContentInsertFieldButtonWidgetID));
  Select(fields, "template-product-price");
  EXPECT_TRUE(Enabled(kContentBrowserWidgetID, kContentInsertFieldButtonWidgetID));

  Reply("GetItemTemplateID", "GetItemTemplateIDResult", "\"\"");
  Select(kContentBrowser, "content-lamp");
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kContentFields)), "template-product");

  LoadContentItemFields(PMString("content"));  // a folder: no content item
  EXPECT_TRUE(IsTreeEmpty(ItemTree::kContentFields));

  Select(kContentBrowser, "content-chair");
  ReloadContentBrowser(PMString());  // a rebuild leaves nothing selected
  EXPECT_TRUE(IsTreeEmpty(ItemTree::kContentFields));

  for (const char* kind : {"Folder", "P_Text"}) {
    UpdateContentBrowserButtons(SelectedKindOf(PMString(kind)));
    EXPECT_TRUE(Enabled(kContentBrowserWidgetID, kContentRefreshButtonWidgetID)) << kind;
  }
  UpdateContentBrowserButtons(std::nullopt);
  EXPECT_FALSE(Enabled(kContentBrowserWidgetID, kContentRefreshButtonWidgetID));
}

// A field inserted at the text cursor becomes the variable "Title" = "FN:Title" and one instance
// at the cursor. Without a cursor the user is told and no variable is left behind; without a
// document the user is told to open one.
TEST_F(BrowsersTest, InsertingAFieldNeedsACursorAndLeavesNoStrayVariable) {
  Load(kContentBrowser);
  Select(kContentBrowser, "content-chair");
  const BrowserTree fields{ItemTree::kContentFields, 0};
  GetNodeChildCount(PMString("template-product"), fields.tree);

  size_t from = JournalSize();
  Select(fields, "template-product-title");
  RunPanelButton(kContentInsertFieldButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kOpenDocumentFirstStringKey"));

  const TextDocument doc = MakeTextDocument();
  from = JournalSize();
  RunPanelButton(kContentInsertFieldButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kCBPlaceCursorStringKey"));
  EXPECT_TRUE(Variables(doc.document).empty());
  EXPECT_EQ(StoryText(doc.story), "Hello world");

  Cursor()->SetTextSelection(doc.story, 6);
  from = JournalSize();
  RunPanelButton(kContentInsertFieldButtonWidgetID);
  EXPECT_TRUE(AlertKeys(from).empty());
  EXPECT_EQ(Variables(doc.document), std::vector<std::string>{"Title=FN:Title"});
  EXPECT_EQ(StoryText(doc.story), "Hello [Title]world");

  // The same field again: one variable, a second instance at the caret.
  RunPanelButton(kContentInsertFieldButtonWidgetID);
  EXPECT_EQ(Variables(doc.document), std::vector<std::string>{"Title=FN:Title"});
  EXPECT_EQ(StoryText(doc.story), "Hello [Title][Title]world");

  // A cursor in another document than the front one counts as none.
  const TextDocument other = MakeTextDocument();
  from = JournalSize();
  Cursor()->SetTextSelection(doc.story, 0);
  RunPanelButton(kContentInsertFieldButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kCBPlaceCursorStringKey"));
  EXPECT_TRUE(Variables(other.document).empty());
}

// ---- Library browser ------------------------------------------------------------------------------

// Every row of the library's matrix with the selected node's place: the kinds compare without
// case, "Folder" and the special folders depend on whether the parent is the root, files on
// whether the parent is the snapshots folder.
TEST_F(BrowsersTest, LibraryButtonsByKindAndPlace) {
  Load(kLibraryBrowser, {"soft-texts", "soft-texts-seasonal", "snapshots", "masters"});
  const struct {
    const char* node;  // selected in the tree
    const char* kind;  // the kind given
    const char* states;
  } cases[] = {
      // Refresh Load Save Add Folder Delete Cut Copy Paste Moves
      {"soft-text-greeting", "", "----------"},
      {"soft-text-greeting", "P_Pattern", "+----+-+-+"},
      {"soft-text-greeting", "p_mastersnippet", "+----+++++"},
      {"soft-text-greeting", "P_Polygon", "+--------+"},
      {"soft-text-greeting", "P_Text", "+++----+-+"},
      {"soft-text-greeting", "Template field", "+------+-+"},
      {"soft-text-greeting", "P_Project", "+----+++-+"},
      {"soft-text-greeting", "Xml Rendering", "+---------"},
      {"soft-text-greeting", "No such kind", "+---------"},  // a kind, though none the table knows
      {"soft-texts-seasonal", "Folder", "+----++--+"},
      {"soft-texts", "folder", "+---------"},
      {"soft-texts", "Soft texts folder", "+--++--++-"},
      {"soft-texts-seasonal", "Projects folder", "+--+++++++"},
      {"master-snippets", "Master snippets folder", "+---+--++-"},
      {"soft-texts-seasonal", "Snapshots folder", "+---++++++"},
      {"snapshot-cover", "File", "+----+++-+"},
      {"master-a4", "P_MasterDocument", "+++--+++-+"},
      {"snapshot-cover", "p_masterdocument", "+----+++-+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.kind);
    Select(kLibraryBrowser, c.node);
    UpdateLibraryButtons(SelectedKindOf(PMString(c.kind)));
    EXPECT_EQ(States(kLibraryBrowserWidgetID, {kLibraryRefreshButtonWidgetID, kLibraryLoadButtonWidgetID, kLibrarySaveButtonWidgetID, kLibraryAddButtonWidgetID, kLibraryAddFolderButtonWidgetID, kLibraryDeleteButtonWidgetID, kLibraryCutButtonWidgetID,
                                             kLibraryCopyButtonWidgetID, kLibraryPasteButtonWidgetID, kLibraryMoveFirstButtonWidgetID}),
              c.states);
    // The four move buttons are always alike.
    EXPECT_EQ(States(kLibraryBrowserWidgetID, {kLibraryMoveFirstButtonWidgetID, kLibraryMoveLastButtonWidgetID, kLibraryUpButtonWidgetID, kLibraryDownButtonWidgetID}),
              std::string(4, c.states[9]));
  }
  // The tree's own selection sets them too.
  Select(kLibraryBrowser, "snapshots");
  EXPECT_EQ(States(kLibraryBrowserWidgetID, {kLibraryAddButtonWidgetID, kLibraryAddFolderButtonWidgetID, kLibraryDeleteButtonWidgetID}), "-+-");
}

// Add folder inside a special folder sends its kind as the template and shows the new folder;
// a plain folder is checked on the server and then left alone; a refused name, a refused right,
// a lock, a refused creation and a failed call each end with their alert.
TEST_F(BrowsersTest, AddFolderInsideASpecialFolder) {
  Load(kLibraryBrowser, {"masters"});
  Select(kLibraryBrowser, "master-snippets");
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, "Holiday"));
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Holiday snippets"));
  host::QueueAnswer("dialog", "ok");
  size_t from = JournalSize();
  RunPanelButton(kLibraryAddFolderButtonWidgetID);
  const qvtest::Json sent = server->Requests("AddLibraryFolder");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["parentFolderItemId"].AsString(), "master-snippets");
  EXPECT_EQ(sent[0]["values"]["templateName"].AsString(), "Master snippets folder");
  EXPECT_EQ(sent[0]["values"]["newDisplayName"].AsString(), "Holiday snippets");
  EXPECT_EQ(AlertKeys(from), One("information kFolderCreatedStringKey"));
  const std::vector<std::string> children = Children(kLibraryBrowser, "master-snippets");
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(ItemName(children[0]), "Holiday");

  // A plain folder: both checks are made, then nothing.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  Select(kLibraryBrowser, "library");
  SetOption("SelectedMaster", "Folder");
  SetOption("SelectedItemID", "masters");
  CreateLibraryFolder();
  EXPECT_EQ(Requests("CheckRequestedPrivelege"), 1);
  EXPECT_EQ(Requests("CheckIfItemCanBeEdited"), 1);
  EXPECT_EQ(Requests("AddLibraryFolder"), 0);

  struct Case {
    const char* name;
    std::vector<std::string> scripts;
    std::vector<std::string> answers;
    std::string alert;
  } const cases[] = {
      {"refused right", {R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})"}, {},
       "error kNoPermissionStringKey"},
      {"locked", {R"({"op": "CheckIfItemCanBeEdited", "reply": {"CheckIfItemCanBeEditedResult": false}})"}, {},
       "warning kItemCantBeEdited"},
      {"bad name", {}, {host::ui::DialogAction("set", kEntryTextWidgetID, "a/b"), "ok"}, "warning kNoValidNameStringKey"},
      {"server refused", {R"({"op": "AddLibraryFolder", "reply": {"AddLibraryFolderResult": ""}})"}, {"ok"},
       "warning kFolderNotCreatedStringKey"},
      {"call failed", {R"({"op": "AddLibraryFolder", "fault": {"code": "Receiver", "reason": "down"}})"}, {"ok"},
       "error It was not done: the server refused it: down."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& script : c.scripts) server->Script(script);
    for (const std::string& answer : c.answers) host::QueueAnswer("dialog", answer);
    SetOption("SelectedMaster", "master documents FOLDER");  // any letter case
    from = JournalSize();
    CreateLibraryFolder();
    EXPECT_EQ(AlertKeys(from), One(c.alert));
  }
  host::QueueAnswer("dialog", "cancel");
  from = JournalSize();
  CreateLibraryFolder();
  EXPECT_TRUE(AlertKeys(from).empty());
}

// Moves reorder the item on the server and reload its parent, so the tree shows the new order; a
// reply other than "SUCCESS" exactly (another case, "FAILED", an empty reply of a failed call)
// shows the error alert.
TEST_F(BrowsersTest, LibraryMovesReloadTheParentOrAlert) {
  Load(kLibraryBrowser, {"soft-texts", "soft-texts-seasonal"});
  Select(kLibraryBrowser, "soft-text-closing");
  RunPanelButton(kLibraryUpButtonWidgetID);
  EXPECT_EQ(Children(kLibraryBrowser, "soft-texts-seasonal"),
            (std::vector<std::string>{"soft-text-closing", "soft-text-greeting"}));
  EXPECT_EQ(server->Requests("MoveItem")[0]["values"]["movetype"].AsNumber(), 1);

  // Directly below the root: the reload rebuilds the whole tree.
  Select(kLibraryBrowser, "snapshots");
  RunPanelButton(kLibraryMoveFirstButtonWidgetID);
  EXPECT_EQ(Children(kLibraryBrowser, "library").front(), "snapshots");
  EXPECT_FALSE(Loaded(kLibraryBrowser, "soft-text-closing"));

  Select(kLibraryBrowser, "snapshots");
  const struct {
    const char* name;
    std::string script;
    const char* alert;
  } failures[] = {
      {"other case", R"({"op": "MoveItem", "reply": {"MoveItemResult": "success"}})",
       "error kMoveSelectedItemFailedStringKey"},
      {"refused", R"({"op": "MoveItem", "reply": {"MoveItemResult": "FAILED"}})", "error kMoveSelectedItemFailedStringKey"},
      {"failed call", R"({"op": "MoveItem", "fault": {"code": "Receiver", "reason": "down"}})",
       "error It was not done: the server refused it: down."},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    server->Script(f.script);
    const size_t from = JournalSize();
    RunPanelButton(kLibraryDownButtonWidgetID);
    EXPECT_EQ(AlertKeys(from), One(f.alert));
  }
  // The last item cannot go further down: the server's "FAILED".
  Select(kLibraryBrowser, "library");
  SetOption("SelectedItemID", "snapshot-cover");
  size_t from = JournalSize();
  MoveLibraryItemUpDown(false);
  EXPECT_EQ(AlertKeys(from), One("error kMoveSelectedItemFailedStringKey"));
}

// Cut, copy and paste against the server: a cut moves the item (both places reloaded), a copy
// copies it, and a paste with nothing cut or copied sends nothing.
TEST_F(BrowsersTest, LibraryCutCopyAndPasteReloadBothPlaces) {
  Load(kLibraryBrowser, {"soft-texts", "soft-texts-seasonal", "masters"});
  size_t from = JournalSize();
  RunPanelButton(kLibraryPasteButtonWidgetID);  // nothing cut or copied yet
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommand"), 0);
  EXPECT_TRUE(AlertKeys(from).empty());

  Select(kLibraryBrowser, "soft-text-closing");
  RunPanelButton(kLibraryCutButtonWidgetID);
  EXPECT_EQ(Get("cpCommand"), "cut");
  Select(kLibraryBrowser, "masters");
  from = JournalSize();
  RunPanelButton(kLibraryPasteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kItemMovedStringKey"));
  EXPECT_EQ(Children(kLibraryBrowser, "soft-texts-seasonal"), std::vector<std::string>{"soft-text-greeting"});
  EXPECT_EQ(Children(kLibraryBrowser, "masters"), (std::vector<std::string>{"master-a4", "soft-text-closing"}));
  EXPECT_EQ(Get("cpCommand"), "");
  EXPECT_EQ(Get("cpItemID"), "");

  Select(kLibraryBrowser, "soft-text-greeting");
  RunPanelButton(kLibraryCopyButtonWidgetID);
  Select(kLibraryBrowser, "masters");
  from = JournalSize();
  RunPanelButton(kLibraryPasteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kItemCopiedStringKey"));
  EXPECT_EQ(Children(kLibraryBrowser, "masters").size(), 3u);
  EXPECT_EQ(Children(kLibraryBrowser, "soft-texts-seasonal"), std::vector<std::string>{"soft-text-greeting"});

  // A refused "create" right on the target: nothing sent, the clipboard kept.
  SetOption("cpCommand", "copy");
  SetOption("cpItemID", "soft-text-greeting");
  server->Script(R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})");
  from = JournalSize();
  RunPanelButton(kLibraryPasteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("error kNoPermissionStringKey"));
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommand"), 2);
  EXPECT_EQ(Get("cpCommand"), "copy");
}

// The paste reply codes: each alert, whether both places are reloaded, and whether the clipboard
// is emptied (any code but 0). Codes 36 and 38 need the page snapshot, which counts as not made
// here, so their alert is not shown.
TEST_F(BrowsersTest, LibraryPasteRepliesByCode) {
  Load(kLibraryBrowser, {"soft-texts", "masters"});
  const struct {
    int code;
    std::string alert;  // "" none
    bool reloads;
  } cases[] = {
      {0, "warning kItemCannotBePastedHereStringKey", true},      {1, "information kItemMovedStringKey", true},
      {7, "information kItemMovedStringKey", true},  {15, "information kItemMovedStringKey", true},
      {2, "information kItemCopiedStringKey", true},  {16, "information kItemCopiedStringKey", true},
      {3, "information kItemMovedStringKey", true},   {6, "information kItemCopiedStringKey", true},
      {9, "information kItemMovedIntoProjectStringKey", true},  {10, "information kItemCopiedIntoProjectStringKey", true},
      {17, "information kMasterDocumentMovedStringKey", true}, {18, "information kMasterDocumentCopiedStringKey", true},
      {25, "information kSoftTextMovedStringKey", true}, {28, "information kMasterGridCopiedStringKey", true},
      {31, "information kMasterSnippetMovedStringKey", true}, {34, "information kSnapshotCopiedStringKey", true},
      {35, "warning kItemCannotBePastedHereStringKey", false},    {37, "warning kItemCannotBePastedHereStringKey", false},
      // No document is open: the snapshot shows its own warning, and the paste's alert is not shown.
      {36, "warning kOpenMasterFirstStringKey", true},      {38, "warning kOpenMasterFirstStringKey", true},
      {40, "information kItemPastedStringKey", true}, {13, "", true},
      {19, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetOption("cpCommand", "copy");
    SetOption("cpItemID", "soft-texts-seasonal");
    SetOption("SelectedItemID", "masters");
    GetNodeChildCount(PMString("soft-texts"), ItemTree::kLibraryBrowser);
    Reply("ProcessCopyAndPasteCommand", "ProcessCopyAndPasteCommandResult", std::to_string(c.code));
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    const size_t from = JournalSize();
    const bool pasted = PasteLibraryItem();
    EXPECT_EQ(pasted, c.code != 0);
    EXPECT_EQ(AlertKeys(from), c.alert.empty() ? None() : One(c.alert));
    // The second reload is at the target, which the server still knows.
    EXPECT_EQ(Requests("CheckIfItemExist"), c.reloads ? 2 : 0);
  }
}

// ---- Extension browser ----------------------------------------------------------------------------

// The extension matrix by kind: case-insensitive rows, a content-merge folder at the root and one
// level deeper.
TEST_F(BrowsersTest, ExtensionButtonsByKindAndPlace) {
  Load(kExtensionBrowser, {"merge-folder"});
  const struct {
    const char* node;
    const char* kind;
    const char* states;
  } cases[] = {
      // Refresh Load Save Add Folder Delete Cut Copy Paste Moves Insert
      {"task-publish", "", "-----------"},
      {"task-publish", "Task", "++---------"},
      {"merge-greeting", "contentmerge", "+++--+++-++"},
      {"pattern-price", "Pattern", "++--------+"},
      {"script-numbering", "P_MasterScript", "+---------+"},
      {"merge-folder", "Content merge folder", "+--++--++--"},
      {"merge-archive", "content merge folder", "+--+++++++-"},
      {"render-price-tag", "Xml Rendering", "+----------"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.kind);
    Select(kExtensionBrowser, c.node);
    UpdateExtensionButtons(SelectedKindOf(PMString(c.kind)));
    EXPECT_EQ(States(kExtensionBrowserWidgetID, {kExtensionRefreshButtonWidgetID, kExtensionLoadButtonWidgetID, kExtensionSaveButtonWidgetID, kExtensionAddButtonWidgetID, kExtensionAddFolderButtonWidgetID, kExtensionDeleteButtonWidgetID, kExtensionCutButtonWidgetID,
                                               kExtensionCopyButtonWidgetID, kExtensionPasteButtonWidgetID, kExtensionMoveFirstButtonWidgetID, kExtensionInsertVariableButtonWidgetID}),
              c.states);
    EXPECT_EQ(States(kExtensionBrowserWidgetID, {kExtensionMoveFirstButtonWidgetID, kExtensionMoveLastButtonWidgetID, kExtensionUpButtonWidgetID, kExtensionDownButtonWidgetID}), std::string(4, c.states[9]));
  }
}

// Add and Add folder inside a content-merge folder make the item and show it; on another kind
// Add checks the right and does nothing; a failed creation warns.
TEST_F(BrowsersTest, ExtensionItemsAndFoldersAreCreatedInContentMergeFolders) {
  Load(kExtensionBrowser, {"merge-folder"});
  Select(kExtensionBrowser, "merge-folder");
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, "Postscript"));
  host::QueueAnswer("dialog", "ok");
  size_t from = JournalSize();
  RunPanelButton(kExtensionAddButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kItemCreatedStringKey"));
  EXPECT_EQ(server->Requests("AddContentMergeItem")[0]["values"]["parentID"].AsString(), "merge-folder");
  EXPECT_EQ(ItemName(Children(kExtensionBrowser, "merge-folder").back()), "Postscript");

  host::QueueAnswer("dialog", "ok");
  from = JournalSize();
  RunPanelButton(kExtensionAddFolderButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kFolderCreatedStringKey"));
  EXPECT_EQ(server->Requests("AddLibraryFolder")[0]["values"]["templateName"].AsString(), "Content merge folder");
  EXPECT_EQ(ItemName(Children(kExtensionBrowser, "merge-folder").back()), "New folder");

  Reply("AddContentMergeItem", "AddContentMergeItemResult", "\"\"");
  host::QueueAnswer("dialog", "ok");
  from = JournalSize();
  RunPanelButton(kExtensionAddButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("warning kItemNotCreatedStringKey"));

  Select(kExtensionBrowser, "task-publish");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  from = JournalSize();
  CreateContentMergeItem();
  EXPECT_EQ(Requests("CheckRequestedPrivelege"), 1);
  EXPECT_EQ(Requests("AddContentMergeItem"), 0);
  EXPECT_TRUE(AlertKeys(from).empty());
}

// Delete asks first; OK deletes on the server and drops the node, Cancel keeps it, an empty kind
// is refused after both checks, and a reply the server leaves empty is reported.
TEST_F(BrowsersTest, DeletingAnExtensionItemAsksAndReportsAFailure) {
  Load(kExtensionBrowser, {"merge-folder"});
  Select(kExtensionBrowser, "merge-signature");
  host::QueueAnswer("alert", "Cancel");
  RunPanelButton(kExtensionDeleteButtonWidgetID);
  EXPECT_TRUE(Loaded(kExtensionBrowser, "merge-signature"));

  host::QueueAnswer("alert", "OK");
  RunPanelButton(kExtensionDeleteButtonWidgetID);
  EXPECT_FALSE(Loaded(kExtensionBrowser, "merge-signature"));
  EXPECT_EQ(ServerChildren("merge-folder"), (std::vector<std::string>{"merge-greeting", "merge-archive"}));
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kExtensionBrowser)), "");  // not the folder

  Select(kExtensionBrowser, "merge-greeting");
  Reply("DeleteItem", "DeleteItemResult", "\"\"");
  host::QueueAnswer("alert", "OK");
  size_t from = JournalSize();
  RunPanelButton(kExtensionDeleteButtonWidgetID);
  const std::vector<std::string> alerts = AlertKeys(from);
  ASSERT_EQ(alerts.size(), 2u);  // the question, then the failure
  EXPECT_EQ(alerts[1], "error The item could not be deleted: the server refused it.");
  EXPECT_TRUE(Loaded(kExtensionBrowser, "merge-greeting"));

  SetOption("SelectedMaster", "");
  from = JournalSize();
  DeleteExtensionItem();
  EXPECT_EQ(AlertKeys(from), One("warning kLevelDeniedStringKey"));

  // The server deleted the item but its answer was cut: the item is asked for again, and its node
  // goes; the user reads that the answer was lost.
  Select(kExtensionBrowser, "merge-greeting");
  server->Script(R"({"op": "DeleteItem", "drop_after_bytes": 12})");
  host::QueueAnswer("alert", "OK");
  from = JournalSize();
  RunPanelButton(kExtensionDeleteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from).back(),
            "error The server got the request, but its answer was lost (the server gave no answer), so it may have "
            "been done. What is shown now was read from the server again: check it before you try again.");
  EXPECT_FALSE(Loaded(kExtensionBrowser, "merge-greeting"));
  EXPECT_EQ(ServerChildren("merge-folder"), std::vector<std::string>{"merge-archive"});
}

// Insert variable by the kind exactly: a pattern, a master script and a content-merge item give
// their prefixed variables; a kind differing only in case inserts nothing; no document: a warning.
TEST_F(BrowsersTest, ExtensionVariablesByKind) {
  Load(kExtensionBrowser, {"merge-folder"});
  Select(kExtensionBrowser, "pattern-price");
  size_t from = JournalSize();
  RunPanelButton(kExtensionInsertVariableButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kOpenMasterFirstStringKey"));

  const TextDocument doc = MakeTextDocument();
  Cursor()->SetTextSelection(doc.story, 0);
  for (const char* node : {"pattern-price", "script-numbering", "merge-greeting"}) {
    Select(kExtensionBrowser, node);
    RunPanelButton(kExtensionInsertVariableButtonWidgetID);
  }
  EXPECT_EQ(Variables(doc.document), (std::vector<std::string>{"PTR:pattern-price=PTR", "SCR:script-numbering=SCR",
                                                                "MRG:merge-greeting=MRG"}));
  EXPECT_EQ(StoryText(doc.story), "[MRG:merge-greeting][SCR:script-numbering][PTR:pattern-price]Hello world");

  // A selected range is replaced by the instance.
  Cursor()->SetTextSelection(doc.story, 3, 5);  // "Hello"
  Select(kExtensionBrowser, "pattern-price");
  RunPanelButton(kExtensionInsertVariableButtonWidgetID);
  EXPECT_EQ(StoryText(doc.story), "[MRG:merge-greeting][SCR:script-numbering][PTR:pattern-price][PTR:pattern-price] world");

  SetOption("SelectedMaster", "pattern");
  InsertExtensionVariable();
  EXPECT_EQ(Variables(doc.document).size(), 3u);
}

// Load on a task sends the five panels' selections and shows the reply as the server wrote it,
// never looked up as a key; on a pattern it does nothing.
TEST_F(BrowsersTest, LoadRunsATaskAndShowsItsReplyAsItIs) {
  Load(kExtensionBrowser);
  Load(kContentBrowser);
  Select(kContentBrowser, "content-lamp");
  Select(kExtensionBrowser, "task-publish");
  host::SetTranslation(PMString("Catalogue queued for publishing"), PMString("translated"));
  size_t from = JournalSize();
  RunPanelButton(kExtensionLoadButtonWidgetID);
  const qvtest::Json sent = server->Requests("ExecuteTask");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["itemID"].AsString(), "task-publish");
  EXPECT_EQ(sent[0]["values"]["contentBrowserItem"].AsString(), "content-lamp");
  EXPECT_EQ(sent[0]["values"]["projectPanelItem"].AsString(), "");
  EXPECT_EQ(sent[0]["values"]["workBoxItem"].AsString(), "");
  const auto& entries = host::GetJournal().Entries();
  std::vector<const host::JournalEntry*> alerts;
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(&entries[i]);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->what, "information");
  EXPECT_EQ(alerts[0]->text, "Catalogue queued for publishing");
  EXPECT_FALSE(alerts[0]->translatable);

  Select(kExtensionBrowser, "pattern-price");
  from = JournalSize();
  RunPanelButton(kExtensionLoadButtonWidgetID);
  EXPECT_EQ(Requests("ExecuteTask"), 1);
  EXPECT_TRUE(AlertKeys(from).empty());
}

// A task the server fails with a reason of 10 MB: the alert shows the first 300 characters of it,
// the cut marked, not the whole reason.
TEST_F(BrowsersTest, ATaskFaultOfTenMegabytesShowsAReadableReason) {
  Load(kExtensionBrowser);
  Select(kExtensionBrowser, "task-publish");
  std::string reason;
  for (int i = 0; reason.size() < 10u * 1024 * 1024; ++i) reason += "step " + std::to_string(i) + " failed; ";
  server->Script(R"({"op": "ExecuteTask", "fault": {"code": "Receiver", "reason": ")" + reason + R"("}})");
  const size_t from = JournalSize();
  RunPanelButton(kExtensionLoadButtonWidgetID);
  const auto& entries = host::GetJournal().Entries();
  std::vector<std::string> alerts;
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(entries[i].what + " " + entries[i].text);
  EXPECT_EQ(alerts, std::vector<std::string>{"error The task did not run. The server says: " + reason.substr(0, 300) +
                                             "\xE2\x80\xA6"});
}

// Load on a content-merge item places its text pattern in a new frame linked to it.
TEST_F(BrowsersTest, LoadPlacesAContentMergeItemsTextInALinkedFrame) {
  Load(kExtensionBrowser, {"merge-folder"});
  Select(kExtensionBrowser, "merge-greeting");
  const TextDocument doc = MakeTextDocument();
  server->Script(R"({"op": "FetchTextItemPattern", "match": {"itemID": "merge-greeting"}, "reply": )"
                 R"({"FetchTextItemPatternResult": ")" +
                 server->Url() + R"(quillworks/files/renditions/soft-text-greeting.xml"}})");
  RunPanelButton(kExtensionLoadButtonWidgetID);
  UIDList linked(doc.document.GetDataBase());
  const UIDList items = CollectDocumentPageItems(doc.document, kTrue);
  for (int32 i = 0; i < items.Length(); ++i)
    if (GetPageItemTag(items.GetRef(i), PMString("QuorvaneID")) == PMString("merge-greeting")) linked.Append(items[i]);
  ASSERT_EQ(linked.Length(), 1);
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  InterfacePtr<ITextModel> story(text->GetStory(UIDRef(doc.document.GetDataBase(), linked[0])), kTextModelIID);
  ASSERT_TRUE(story);
  EXPECT_EQ(PMString(story->GetText(0, story->TotalLength())).GetUTF8String(), "Welcome to our spring collection.\r");
}

// Save writes back only the text of a selected frame linked to a content-merge item: no selection,
// no linked frame, an unlinked first frame and a linked item of another template each warn.
TEST_F(BrowsersTest, SavingAnExtensionItemNeedsAFrameLinkedToAContentMergeItem) {
  Load(kExtensionBrowser, {"merge-folder"});
  Select(kExtensionBrowser, "merge-greeting");
  const TextDocument doc = MakeTextDocument();
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef second = items->CreateTextFrame(host::SpreadLayerOf(doc.document), PMRect(0, 300, 300, 400));
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<ILayoutSelectionSuite> selection(
      static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(kLayoutSelectionSuiteIID)));
  auto select = [&](std::initializer_list<UIDRef> refs) {
    UIDList list(doc.document.GetDataBase());
    for (const UIDRef& ref : refs) list.Append(ref.GetUID());
    selection->SelectPageItems(list, ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kDontScroll);
  };
  const std::string warning = "warning kSelectContentMergeFrameStringKey";
  const struct {
    const char* name;
    std::initializer_list<UIDRef> selected;
    const char* firstTag;
    const char* secondTag;
    bool warns;
  } cases[] = {
      {"nothing selected", {}, "", "", true},
      {"no linked frame", {doc.frame, second}, "", "", true},
      {"first frame unlinked", {doc.frame, second}, "", "merge-greeting", true},
      {"another template", {doc.frame}, "pattern-price", "", true},
      {"a content-merge item", {doc.frame}, "merge-greeting", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetPageItemTag(doc.frame, PMString("QuorvaneID"), PMString(c.firstTag));
    SetPageItemTag(second, PMString("QuorvaneID"), PMString(c.secondTag));
    select(c.selected);
    const size_t from = JournalSize();
    const int writes = Requests("SetDataFieldValue");
    // The write-back reports the server's answer in a modal alert.
    if (!c.warns) host::QueueAnswer("alert", "OK");
    RunPanelButton(kExtensionSaveButtonWidgetID);
    EXPECT_EQ(AlertKeys(from), c.warns ? One(warning) : One("modal kContentSavedStringKey"));
    EXPECT_EQ(Requests("SetDataFieldValue") - writes, c.warns ? 0 : 1);
  }
  // The frame's story went into the item's "Content" field.
  const std::string content = server->Control("GET", "items/merge-greeting")["fields"]["Content"].AsString();
  EXPECT_NE(content.find("<ParagraphStyle"), std::string::npos) << content;
}

// Paste in the extension browser: a cut moves the item and both places reload; reply 7 shows
// nothing but reloads; 0 warns and keeps the clipboard; nothing cut sends nothing. Moves reload
// the parent.
TEST_F(BrowsersTest, ExtensionPasteAndMoves) {
  Load(kExtensionBrowser, {"merge-folder"});
  SetOption("cpCommand", "");
  SetOption("cpItemID", "");
  Select(kExtensionBrowser, "merge-folder");
  RunPanelButton(kExtensionPasteButtonWidgetID);
  EXPECT_EQ(Requests("ProcessCopyAndPasteCommandExtensionBrowser"), 0);

  Select(kExtensionBrowser, "merge-signature");
  RunPanelButton(kExtensionCutButtonWidgetID);
  EXPECT_EQ(Get("fromLibraryBrowser"), "true");
  GetNodeChildCount(PMString("merge-archive"), ItemTree::kExtensionBrowser);
  Select(kExtensionBrowser, "merge-archive");
  size_t from = JournalSize();
  RunPanelButton(kExtensionPasteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("information kItemMovedStringKey"));
  EXPECT_EQ(Children(kExtensionBrowser, "merge-archive"), std::vector<std::string>{"merge-signature"});
  EXPECT_EQ(Children(kExtensionBrowser, "merge-folder"), (std::vector<std::string>{"merge-greeting", "merge-archive"}));
  EXPECT_EQ(Get("cpItemID"), "");

  const struct {
    int code;
    std::string alert;
    bool pasted;
  } cases[] = {{2, "information kItemCopiedStringKey", true}, {7, "", true}, {0, "warning kItemCannotBePastedHereStringKey", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetOption("cpCommand", "copy");
    SetOption("cpItemID", "merge-greeting");
    Reply("ProcessCopyAndPasteCommandExtensionBrowser", "ProcessCopyAndPasteCommandExtensionBrowserResult",
          std::to_string(c.code));
    from = JournalSize();
    RunPanelButton(kExtensionPasteButtonWidgetID);
    EXPECT_EQ(AlertKeys(from), c.alert.empty() ? None() : One(c.alert));
    EXPECT_EQ(Get("cpItemID"), c.pasted ? "" : "merge-greeting");
  }

  Select(kExtensionBrowser, "merge-greeting");
  RunPanelButton(kExtensionMoveLastButtonWidgetID);
  EXPECT_EQ(Children(kExtensionBrowser, "merge-folder"), (std::vector<std::string>{"merge-archive", "merge-greeting"}));
}

// ---- Server failures ------------------------------------------------------------------------------

// A call the server answers with a fault: a root the tree cannot read leaves it empty; a command the
// user gave (a paste, a delete, a create, a move) is not done and tells the fault's reason, never the
// refusal it would read as, the clipboard and the tree kept; a task shows that it did not run and
// the server's reason; a failed question whether an item exists keeps its node and tells the reason.
TEST_F(BrowsersTest, ServerFailuresAreToldByTheirCause) {
  const std::string kRefusedDown = "error It was not done: the server refused it: down.";
  const auto fault = [](const char* op) {
    return std::string(R"({"op": ")") + op + R"(", "fault": {"code": "Receiver", "reason": "down"}})";
  };
  const struct {
    const char* op;
    std::function<void()> act;
    std::function<void()> check;
    std::vector<std::string> alerts;
  } cases[] = {
      // A root that could not be read leaves each browser's tree as it was, and says why.
      {"GetLibrariesSettingsItemId", [] { ReloadLibraryBrowser(PMString()); },
       [] {
         EXPECT_EQ(Str(GetTreeRootId(ItemTree::kLibraryBrowser)), "library");
         EXPECT_TRUE(Loaded(kLibraryBrowser, "soft-texts-seasonal"));
       },
       {kRefusedDown}},
      {"GetLibrariesSettingsItemId", [] { ReloadContentBrowser(PMString()); },
       [] {
         EXPECT_EQ(Str(GetTreeRootId(ItemTree::kContentItems)), "content");
         EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kContentItems)), "content-chair");
       },
       {kRefusedDown}},
      {"GetLibrariesSettingsItemId", [] { ReloadExtensionBrowser(PMString()); },
       [] {
         EXPECT_EQ(Str(GetTreeRootId(ItemTree::kExtensionBrowser)), "extensions");
         EXPECT_TRUE(Loaded(kExtensionBrowser, "merge-greeting"));
       },
       {kRefusedDown}},
      {"CheckIfItemExist", [] { ReloadExtensionBrowser(PMString("merge-greeting")); },
       [] { EXPECT_TRUE(Loaded(kExtensionBrowser, "merge-greeting")); }, {kRefusedDown}},
      // Fields of an item not known to be a content item are not shown, and why is told.
      {"CheckIfContentItem", [] { LoadContentItemFields(PMString("content-chair")); },
       [] { EXPECT_TRUE(IsTreeEmpty(ItemTree::kContentFields)); }, {kRefusedDown}},
      {"GetItemTemplateID", [] { LoadContentItemFields(PMString("content-lamp")); },
       [] { EXPECT_EQ(Str(GetTreeRootId(ItemTree::kContentFields)), "template-product"); }, {kRefusedDown}},
      {"ProcessCopyAndPasteCommand",
       [] {
         SetOption("SelectedItemID", "masters");
         EXPECT_FALSE(PasteLibraryItem());
       },
       [] { EXPECT_EQ(Get("cpItemID"), "soft-text-greeting"); }, {kRefusedDown}},
      {"ProcessCopyAndPasteCommandExtensionBrowser",
       [] {
         SetOption("cpItemID", "merge-greeting");
         SetOption("SelectedItemID", "merge-archive");
         EXPECT_FALSE(PasteExtensionItem());
       },
       [] { EXPECT_EQ(Get("cpItemID"), "merge-greeting"); }, {kRefusedDown}},
      {"DeleteItem",
       [] {
         SetOption("SelectedItemID", "merge-signature");
         SetOption("SelectedMaster", "ContentMerge");
         host::QueueAnswer("alert", "OK");
         DeleteExtensionItem();
       },
       [] { EXPECT_TRUE(Loaded(kExtensionBrowser, "merge-signature")); }, {kRefusedDown}},
      {"AddContentMergeItem",
       [] {
         SetOption("SelectedItemID", "merge-folder");
         SetOption("SelectedMaster", "Content merge folder");
         host::QueueAnswer("dialog", "ok");
         CreateContentMergeItem();
       },
       [] { EXPECT_EQ(Children(kExtensionBrowser, "merge-folder"),
                      (std::vector<std::string>{"merge-greeting", "merge-signature", "merge-archive"})); },
       {kRefusedDown}},
      {"MoveItem",
       [] {
         SetOption("SelectedItemID", "soft-text-closing");
         MoveLibraryItemUpDown(true);
       },
       [] {}, {kRefusedDown}},
      {"ExecuteTask",
       [] {
         SetOption("SelectedItemID", "task-publish");
         RunTaskOnSelectedItem();
       },
       [] {}, {"error The task did not run. The server says: down"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Load(kLibraryBrowser, {"soft-texts"});
    Load(kExtensionBrowser, {"merge-folder"});
    Load(kContentBrowser);
    Select(kContentBrowser, "content-chair");
    SetOption("cpCommand", "copy");
    SetOption("cpItemID", "soft-text-greeting");
    server->Script(fault(c.op));
    const size_t from = JournalSize();
    c.act();
    c.check();
    std::vector<std::string> alerts = AlertKeys(from);
    if (c.alerts.size() == 1 && alerts.size() == 2) alerts.erase(alerts.begin());  // a delete's question first
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(server->Control("GET", "scripts").size(), 0u);  // the failure was met
  }
}

}  // namespace
