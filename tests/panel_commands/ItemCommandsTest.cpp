// The server-item commands of the main panel and the library browser against the loopback content
// server's demo data: new items of every kind below the selected node, notes on pages, page
// snapshots, deleting (the server first, then the front document and the tree), duplicating and
// moving; the server's item tree is read back after each command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
#include "ITreeViewController.h"
#include "document_sync/ItemListXml.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ItemCreation.h"
#include "panel_commands/ItemEditing.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "panel_commands/PanelButtonCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

// The front document of the linked-pages fixture (pages tagged "page-cover", "page-2", "page-2";
// the title frame tagged "frame-cover-title"), the project tree loaded from the demo project and
// the library browser from its root.
class ItemCommandsTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    ShowPanel(kLibraryBrowserWidgetID);
    LoadTrees();
  }

  static void LoadTrees() {
    SetOption("ProjectItemID", "prj-spring");
    ReloadProjectTree(PMString());
    ReloadBrowser(kLibraryBrowser, PMString());
    for (const char* id : {"library", "masters", "master-snippets", "soft-texts", "snapshots"})
      GetNodeChildCount(PMString(id), ItemTree::kLibraryBrowser);
  }

  // Selects the node as the user does; the selection observer records it.
  static void Select(const char* id, ItemTree tree = ItemTree::kProjectTree) {
    InterfacePtr<ITreeViewController> controller(
        host::ui::FindWidget(host::ui::GetPanel(PanelTreeOf(tree).panel), PanelTreeOf(tree).tree),
        kTreeViewControllerIID);
    ASSERT_TRUE(controller);
    controller->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
  }
  static bool InTree(const char* id, ItemTree tree = ItemTree::kProjectTree) {
    return FindTreeNode(PMString(id), tree) != nullptr;
  }
  // The command works on what the options name, as after a press on the node.
  static void Target(const char* id, const char* kind) {
    SetOption("SelectedItemID", id);
    SetOption("SelectedMaster", kind);
  }
  static void Answers(const std::vector<std::string>& dialog, const std::vector<std::string>& alerts = {}) {
    for (const std::string& answer : dialog) host::QueueAnswer("dialog", answer);
    for (const std::string& answer : alerts) host::QueueAnswer("alert", answer);
  }
  std::vector<std::string> ServerChildren(const std::string& id) {
    std::vector<std::string> ids;
    const qvtest::Json children = ServerItem(id)["children"];
    for (size_t i = 0; i < children.size(); ++i) ids.push_back(children[i].AsString());
    return ids;
  }
  std::string Field(const char* id, const char* name) { return ServerItem(id)["fields"][name].AsString(); }
  bool ServerHas(const std::string& id) {
    const qvtest::Json items = server->Control("GET", "items");
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]["id"].AsString() == id) return true;
    return false;
  }
  // The alerts since the entry with the delete question, whose text names the item, as "question".
  static std::vector<std::string> Shown(size_t from) {
    std::vector<std::string> shown = AlertKeys(from);
    for (std::string& alert : shown)
      if (alert.rfind("modal Do you want to delete", 0) == 0) alert = "question";
    return shown;
  }
  int Requests(const std::string& op) { return static_cast<int>(server->Requests(op).size()); }
  void Refuse(const std::string& op, const std::string& field, const std::string& value) {
    server->Script("{\"op\": \"" + op + "\", \"reply\": {\"" + field + "\": " + value + "}}");
  }
  void CloseFrontDocument() {
    InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
    ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  }
  // The page items of the front document tagged with the id, on all layers.
  int32 Tagged(const char* id) const {
    ServerIdList ids;
    ids.push_back(PMString(id));
    return FilterPageItemsByServerIds(CollectDocumentPageItems(fDoc, kTrue), ids).Length();
  }
};

// ---- Creating ---------------------------------------------------------------------------------------

// Every kind that takes new items: what the server holds below the node afterwards (kind, name,
// display name), the alert, and which tree was reloaded. The plain-folder rows go by the node's
// name ("Documents", "Pages"), compared with case; the kinds compare without case.
TEST_F(ItemCommandsTest, EachKindMakesItsItemBelowTheSelectedNode) {
  struct Case {
    const char* name;
    const char* id;
    const char* kind;
    WidgetID panel;
    std::vector<std::string> dialog;
    std::vector<std::string> alerts;
    std::vector<std::string> shown;
    const char* newKind;
    const char* newName;
    const char* newDisplayName;
  };
  const WidgetID main = kMainPanelWidgetID;
  const WidgetID library = kLibraryBrowserWidgetID;
  const Case cases[] = {
      {"book", "prj-spring", "p_book", main, {"ok"}, {}, {"information kFolderCreatedStringKey"}, "Documents folder",
       "Documents", ""},
      {"document", "doc-brochure", "P_Document", main, {host::ui::DialogAction("set", kEntryTextWidgetID, "Inner pages"), host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Inside"), "ok"}, {},
       {"information kFolderCreatedStringKey"}, "Pages folder", "Inner pages", "Inside"},
      {"plain Documents folder", "prj-spring-docs", "Folder", main, {}, {"OK"},
       {"modal kAddDocument", "information kDocumentCreatedStringKey"}, "Document Branch", "New Document", ""},
      {"plain Pages folder", "doc-brochure-pages", "FOLDER", main, {}, {"OK"},
       {"modal kAddPage", "information kPageCreatedStringKey"}, "P_Page", "New Page", ""},
      {"master document", "masters", "Master documents folder", library,
       {host::ui::DialogAction("set", kEntryTextWidgetID, "Catalogue master"), host::ui::DialogAction("set", kDisplayNameTextWidgetID, "A4 master"), "ok"}, {}, {"information kMasterDocumentSavedStringKey"},
       "P_Image", "Catalogue masterindTMP2.indd", "A4 master"},
      {"master snippet", "master-snippets", "master snippets folder", library, {"ok"}, {},
       {"information kMasterSnippetCreatedStringKey"}, "P_MasterSnippet", "New master snippet", ""},
      {"project", "projects", "Projects folder", library, {host::ui::DialogAction("set", kItemNameWidgetID, "Autumn"), "ok"}, {},
       {"information kItemCreatedStringKey"}, "P_Project", "Autumn", ""},
      {"soft text", "soft-texts", "Soft texts folder", library, {}, {"OK"},
       {"modal kAddSoftTextQuestionStringKey", "information kSoftTextCreatedStringKey"},
       "P_Text", "New Text item", ""},
      {"page from a branch", "doc-brochure-pages", "Pages folder", main,
       {host::ui::DialogAction("set", kItemNameWidgetID, "Back page"), host::ui::DialogAction("set", kItemDisplayNameWidgetID, "Back"), host::ui::DialogAction("choose", kBranchListWidgetID, "1"), "ok"}, {},
       {"information kPageCreatedStringKey"}, "P_Page", "Back page", "Back"},
      {"document from a branch", "prj-spring-docs", "documents folder", main, {"ok"}, {},
       {"information kItemCreatedStringKey"}, "P_Document", "New Document", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = ServerChildren(c.id);
    const ItemTree tree = c.panel == main ? ItemTree::kProjectTree : ItemTree::kLibraryBrowser;
    const bool shownInTree = InTree(c.id, tree);
    Target(c.id, c.kind);
    Answers(c.dialog, c.alerts);
    const size_t from = JournalSize();
    AddNewItem(tree);
    EXPECT_EQ(AlertKeys(from), c.shown);
    const std::vector<std::string> after = ServerChildren(c.id);
    ASSERT_EQ(after.size(), before.size() + 1);
    const qvtest::Json made = ServerItem(after.back());
    EXPECT_EQ(made["kind"].AsString(), c.newKind);
    EXPECT_EQ(made["name"].AsString(), c.newName);
    EXPECT_EQ(made["display_name"].AsString(), c.newDisplayName);
    // The tree that shows the parent was reloaded there: the new node is in it.
    if (!shownInTree) continue;
    GetNodeChildCount(PMString(c.id), tree);
    EXPECT_TRUE(InTree(after.back().c_str(), tree));
  }
  // The chosen branch reached the server with the page.
  const std::vector<std::string> pages = ServerChildren("doc-brochure-pages");
  EXPECT_EQ(ServerItem(pages.back())["fields"]["Branch"].AsString(), "branch-page-full");
}

// The Add buttons run the command for their own tree: the main panel's on the project tree, the
// library browser's on the library tree.
TEST_F(ItemCommandsTest, TheAddButtonsWorkOnTheirOwnTrees) {
  Select("doc-brochure");
  Answers({"ok"});
  RunPanelButton(kAddButtonWidgetID);
  EXPECT_EQ(ServerItem(ServerChildren("doc-brochure").back())["kind"].AsString(), "Pages folder");

  Select("soft-texts", ItemTree::kLibraryBrowser);
  Answers({}, {"OK"});
  RunPanelButton(kLibraryAddButtonWidgetID);
  EXPECT_EQ(ServerItem(ServerChildren("soft-texts").back())["kind"].AsString(), "P_Text");
}

// What makes nothing, and what it shows: refused rights and locks, a kind that takes nothing, a
// plain folder of another name, a name the server refuses, the server refusing to make the item,
// a cancelled dialog or question, and a master snippet below a node without the snippet right.
TEST_F(ItemCommandsTest, RefusalsMakeNothingAndSayWhy) {
  struct Case {
    const char* name;
    const char* id;
    const char* kind;
    std::vector<std::string> scripts;
    std::vector<std::string> dialog;
    std::vector<std::string> alerts;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no create right", "doc-brochure", "P_Document",
       {R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})"}, {}, {},
       One("error kNoPermissionStringKey")},
      {"locked", "page-3", "Folder", {}, {}, {}, One("warning kItemCantBeEdited")},
      {"kind takes nothing", "page-2", "P_Page", {}, {}, {}, One("warning kLevelDeniedStringKey")},
      {"plain folder of another name", "prj-spring", "Folder", {}, {}, {}, None()},
      {"folder name refused", "doc-brochure", "P_Document", {}, {host::ui::DialogAction("set", kEntryTextWidgetID, "a/b"), "ok"}, {},
       One("warning kNoValidNameStringKey")},
      {"folder refused", "doc-brochure", "P_Document",
       {R"({"op": "AddLibraryFolder", "reply": {"AddLibraryFolderResult": ""}})"}, {"ok"}, {},
       One("warning kFolderNotCreatedStringKey")},
      {"folder dialog cancelled", "doc-brochure", "P_Document", {}, {"cancel"}, {}, None()},
      {"plain-folder question cancelled", "prj-spring-docs", "Folder", {}, {}, {"Cancel"}, One("modal kAddDocument")},
      {"plain-folder item refused", "doc-brochure-pages", "Folder",
       {R"({"op": "AddItem", "reply": {"AddItemResult": ""}})"}, {}, {"OK"},
       {"modal kAddPage", "information kServerDidNotCreateItemStringKey"}},
      {"branch name refused", "doc-brochure-pages", "Pages folder", {}, {host::ui::DialogAction("set", kItemNameWidgetID, "a*b"), "ok"}, {},
       One("warning kEnterNameAndBranchStringKey")},
      {"no branch to choose", "doc-brochure-pages", "Pages folder",
       {R"({"op": "FetchBranchesFromFolder", "reply": {"FetchBranchesFromFolderResult": "|"}})"}, {"ok"}, {},
       One("warning kEnterNameAndBranchStringKey")},
      {"no branches: no dialog", "doc-brochure-pages", "Pages folder",
       {R"({"op": "FetchBranchesFromFolder", "reply": {"FetchBranchesFromFolderResult": ""}})"}, {}, {}, None()},
      {"branch item refused", "prj-spring-docs", "Documents folder",
       {R"({"op": "AddItemFromBranch", "reply": {"AddItemFromBranchResult": false}})"}, {"ok"}, {},
       One("information kServerDidNotCreateItemStringKey")},
      {"soft text refused", "soft-texts", "Soft texts folder",
       {R"({"op": "AddSoftTextItem", "reply": {"AddSoftTextItemResult": ""}})"}, {}, {"OK"},
       {"modal kAddSoftTextQuestionStringKey", "information kServerDidNotCreateItemStringKey"}},
      {"master name refused", "masters", "Master documents folder", {}, {host::ui::DialogAction("set", kEntryTextWidgetID, "<master>"), "ok"}, {},
       One("warning kNoValidNameStringKey")},
      {"master upload refused", "masters", "Master documents folder",
       {R"({"op": "AddMediaDocumentByteArray", "reply": {"AddMediaDocumentByteArrayResult": ""}})"}, {"ok"}, {},
       One("information kFileNotUploadedStringKey")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& script : c.scripts) server->Script(script);
    const std::vector<std::string> before = ServerChildren(c.id);
    Target(c.id, c.kind);
    Answers(c.dialog, c.alerts);
    const size_t from = JournalSize();
    AddNewItem(ItemTree::kProjectTree);
    EXPECT_EQ(AlertKeys(from), c.expected);
    EXPECT_EQ(ServerChildren(c.id), before);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
  }

  // A master snippet needs the snippet right (bit 32) on the folder's node.
  Serve("masters|master-snippets|soft-texts|snapshots",
        Item("masters", "Master documents folder") + "#" + Item("master-snippets", "Master snippets folder", "", 16) +
            "#" + Item("soft-texts", "Soft texts folder") + "#" + Item("snapshots", "Snapshots folder"));
  ReloadBrowser(kLibraryBrowser, PMString());
  GetNodeChildCount(PMString("library"), ItemTree::kLibraryBrowser);
  Target("master-snippets", "Master snippets folder");
  const size_t from = JournalSize();
  AddNewItem(ItemTree::kLibraryBrowser);
  EXPECT_EQ(AlertKeys(from), One("error kNoPermissionStringKey"));
  EXPECT_TRUE(ServerChildren("master-snippets").empty());
}

// A create whose call failed (no answer, the session ended) made nothing and says that cause, not
// the refusal it would read as: the server's item tree is as it was and no dialog follows a list
// that was not read.
TEST_F(ItemCommandsTest, AFailedCallMakesNothingAndSaysItsCause) {
  const std::string kUnanswered = "error kServerUnansweredStringKey";
  // A write the server got but did not answer may have been done, and is told so.
  const std::string kLost =
      "error The server got the request, but its answer was lost (the server gave no answer), so it may have been "
      "done. What is shown now was read from the server again: check it before you try again.";
  const struct {
    const char* name;
    const char* id;
    const char* kind;
    std::string script;
    std::vector<std::string> dialog;
    std::vector<std::string> alerts;
    std::vector<std::string> expected;
    void (*run)();
  } cases[] = {
      {"folder", "doc-brochure", "P_Document", R"({"op": "AddLibraryFolder", "drop": true})", {"ok"}, {},
       {kLost}, [] { AddNewItem(ItemTree::kProjectTree); }},
      {"folder name check", "doc-brochure", "P_Document", R"({"op": "IsItemNameValid", "drop": true})", {"ok"}, {},
       {kUnanswered}, [] { AddNewItem(ItemTree::kProjectTree); }},
      {"plain-folder item", "doc-brochure-pages", "Folder", R"({"op": "AddItem", "drop": true})", {}, {"OK"},
       {"modal kAddPage", kLost}, [] { AddNewItem(ItemTree::kProjectTree); }},
      {"branches not read", "doc-brochure-pages", "Pages folder", R"({"op": "FetchBranchesFromFolder", "drop": true})",
       {}, {}, {kUnanswered}, [] { AddNewItem(ItemTree::kProjectTree); }},
      {"branch name check", "doc-brochure-pages", "Pages folder", R"({"op": "IsItemNameValid", "drop": true})",
       {"ok"}, {}, {kUnanswered}, [] { AddNewItem(ItemTree::kProjectTree); }},
      {"soft text", "soft-texts", "Soft texts folder", R"({"op": "AddSoftTextItem", "http_status": 500})", {}, {"OK"},
       {"modal kAddSoftTextQuestionStringKey", kUnanswered}, [] { AddNewItem(ItemTree::kLibraryBrowser); }},
      {"note", "page-cover", "P_Page", R"({"op": "AddStickyNote", "drop": true})", {"ok"}, {}, {kLost},
       AddNoteToPage},
      {"branch item, session ended", "prj-spring-docs", "Documents folder",
       R"({"op": "AddItemFromBranch", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "gone"}})",
       {"ok"}, {}, {"error kSessionEndedStringKey"}, [] { AddNewItem(ItemTree::kProjectTree); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = ServerChildren(c.id);
    server->Script(c.script);
    Target(c.id, c.kind);
    Answers(c.dialog, c.alerts);
    const size_t from = JournalSize();
    c.run();
    EXPECT_EQ(AlertKeys(from), c.expected);
    EXPECT_EQ(host::QueuedAnswers(), 0u);
    EXPECT_EQ(ServerChildren(c.id), before);
    EXPECT_EQ(server->Control("GET", "scripts").size(), 0u);  // the failure was met
  }

  // A master document is made by its upload, its resources and setup and its display name: a call
  // that fails after the upload removes the new master again and says which step failed and why;
  // a removal not confirmed names the master left on the server.
  const std::vector<std::string> masters = ServerChildren("masters");
  const struct {
    const char* what;
    std::vector<std::string> scripts;
    std::string told;
    bool stays;
  } failures[] = {
      {"display name lost", {R"({"op": "SetItemDisplayName", "drop": true})"},
       "error The master document was not added: its display name was not written (the server gave no answer), so "
       "the file uploaded for it was removed from the server again.",
       false},
      {"setup refused", {R"({"op": "SetAttributesByXml", "skip": 1, "reply": {"SetAttributesByXmlResult": "FAILED"}})"},
       "error The master document was not added: its resources and setup were not all stored (the server answered "
       "that it did not store all of it), so the file uploaded for it was removed from the server again.",
       false},
      {"display name refused, removal lost",
       {R"({"op": "SetItemDisplayName", "reply": {"SetItemDisplayNameResult": 3}})",
        R"({"op": "DeleteItem", "drop": true})"},
       "error The master document \"A4 master\" was uploaded, but its display name was not written (the server "
       "refused it, answering \"3\"), and its removal from the server was not confirmed (the server gave no answer): "
       "it may still be there, as what is shown now was read back from the server.",
       true},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    for (const std::string& script : failure.scripts) server->Script(script);
    Target("masters", "Master documents folder");
    Answers({host::ui::DialogAction("set", kDisplayNameTextWidgetID, "A4 master"), "ok"});
    const size_t from = JournalSize();
    AddNewItem(ItemTree::kLibraryBrowser);
    EXPECT_EQ(AlertKeys(from), One(failure.told));
    EXPECT_EQ(ServerChildren("masters").size(), masters.size() + (failure.stays ? 1 : 0));
    EXPECT_EQ(server->Control("GET", "scripts").size(), 0u);  // the failures were met
  }
}

// Without a front document a master document is not made and the user is told to open one.
TEST_F(ItemCommandsTest, AMasterDocumentNeedsAFrontDocument) {
  CloseFrontDocument();
  Target("masters", "Master documents folder");
  const size_t from = JournalSize();
  AddNewItem(ItemTree::kLibraryBrowser);
  EXPECT_EQ(AlertKeys(from), One("information kOpenMasterFirstStringKey"));
  EXPECT_EQ(ServerChildren("masters"), std::vector<std::string>{"master-a4"});
}

// A note goes below a page that the front document shows; the whole project tree is rebuilt, and
// the document gets no page item.
TEST_F(ItemCommandsTest, ANoteGoesBelowAPageOfTheFrontDocument) {
  const int32 items = CollectDocumentPageItems(fDoc, kTrue).Length();
  Select("page-cover");
  Answers({host::ui::DialogAction("set", kEntryTextWidgetID, "Check price"), host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Price?"), "ok"});
  size_t from = JournalSize();
  RunPanelButton(kAddNoteButtonWidgetID);
  EXPECT_TRUE(AlertKeys(from).empty());
  const qvtest::Json note = ServerItem(ServerChildren("page-cover").back());
  EXPECT_EQ(note["kind"].AsString(), "P_StickyNote");
  EXPECT_EQ(note["name"].AsString(), "Check price");
  EXPECT_EQ(note["display_name"].AsString(), "Price?");
  EXPECT_TRUE(InTree(note["id"].AsString().c_str()));
  EXPECT_EQ(CollectDocumentPageItems(fDoc, kTrue).Length(), items);

  const struct {
    const char* name;
    const char* id;
    const char* kind;
    std::vector<std::string> scripts;
    std::vector<std::string> dialog;
    const char* alert;
  } cases[] = {
      {"no create right", "page-cover", "P_Page",
       {R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})"}, {},
       "error kNoPermissionStringKey"},
      {"not a page", "doc-brochure", "P_Document", {}, {}, "warning kLevelDeniedStringKey"},
      {"page not in the document", "page-3", "p_page", {}, {}, "information kPageNotInFrontDocumentStringKey"},
      {"name refused", "page-cover", "P_Page", {}, {host::ui::DialogAction("set", kEntryTextWidgetID, "a|b"), "ok"}, "warning kNoValidNameStringKey"},
      {"note refused", "page-cover", "P_Page",
       {R"({"op": "AddStickyNote", "reply": {"AddStickyNoteResult": ""}})"}, {"ok"}, "error kItemNotCreatedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& script : c.scripts) server->Script(script);
    const std::vector<std::string> before = ServerChildren(c.id);
    Target(c.id, c.kind);
    Answers(c.dialog);
    from = JournalSize();
    AddNoteToPage();
    EXPECT_EQ(AlertKeys(from), One(c.alert));
    EXPECT_EQ(ServerChildren(c.id), before);
  }
  CloseFrontDocument();
  Target("page-cover", "P_Page");
  from = JournalSize();
  AddNoteToPage();
  EXPECT_EQ(AlertKeys(from), One("information kOpenMasterFirstStringKey"));
}

// ---- Page snapshots ---------------------------------------------------------------------------------

// A snapshot's name becomes a file name in the snapshot folder: names with separators, "..",
// control characters or reserved characters are refused before any file is written and before the
// server is asked; the server's own check follows for the others.
TEST_F(ItemCommandsTest, SnapshotNamesAreCheckedBeforeAnyFileIsWritten) {
  const struct {
    const char* name;
    bool valid;
  } names[] = {
      {"Cover", true},       {"cover 2.1", true},  {"", false},         {".", false},     {"..", false},
      {"../cover", false},   {"a/b", false},       {"a\\b", false},     {"c:cover", false}, {"a..b", false},
      {"tab\there", false},  {"a<b", false},       {"a>b", false},      {"a\"b", false},  {"a|b", false},
      {"a?b", false},        {"a*b", false},
  };
  for (const auto& n : names) EXPECT_EQ(IsValidSnapshotName(PMString(n.name)), n.valid) << n.name;
  EXPECT_FALSE(IsValidSnapshotName(PMString(std::u16string(u"a\0b", 3))));

  IDFile folder(PMString(FileRootPath().c_str()));
  FileUtils::AppendPath(&folder, PMString("127.0.0.1"));
  FileUtils::AppendPath(&folder, PMString("Snapshots"));
  for (const char* refused : {"../../escape", "sub/cover", "a..b"}) {
    SCOPED_TRACE(refused);
    Answers({host::ui::DialogAction("set", kEntryTextWidgetID, refused), "ok"});
    const size_t from = JournalSize();
    EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true,
                                 PMString("master-a4")));
    EXPECT_EQ(AlertKeys(from), One("warning kNoValidNameStringKey"));
  }
  EXPECT_EQ(Requests("IsItemNameValid"), 0);
  EXPECT_FALSE(FileUtils::DoesFileExist(folder));
  EXPECT_EQ(ServerChildren("snapshots"), std::vector<std::string>{"snapshot-cover"});

  // A name check that failed is no refusal of the name: its cause is told and nothing is written.
  server->Script(R"({"op": "IsItemNameValid", "drop": true})");
  Answers({host::ui::DialogAction("set", kEntryTextWidgetID, "Cover"), "ok"});
  size_t from = JournalSize();
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true, PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("error kServerUnansweredStringKey"));
  EXPECT_FALSE(FileUtils::DoesFileExist(folder));
  server->Control("POST", "reset", R"({"what": ["requests"]})");

  // A name the server refuses (it is longer than the server's limit) is refused after its check.
  Answers({host::ui::DialogAction("set", kEntryTextWidgetID, std::string(120, 'x')), "ok"});
  from = JournalSize();
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true,
                               PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("warning kNoValidNameStringKey"));
  EXPECT_EQ(Requests("IsItemNameValid"), 1);

  // Without the right on the parent, or without a document, no dialog is shown.
  Refuse("CheckRequestedPrivelege", "CheckRequestedPrivelegeResult", "false");
  from = JournalSize();
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true,
                               PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("error kNoPermissionStringKey"));
  CloseFrontDocument();
  from = JournalSize();
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), false,
                               PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("warning kOpenMasterFirstStringKey"));
}

// A snapshot of the document's page items or of the front layout's current page is written as
// <name>.jpg in the snapshot folder, uploaded under that file name below the parent and made the
// preview of the item; a paste answered 36 makes one and then shows its alert.
TEST_F(ItemCommandsTest, ASnapshotIsWrittenUploadedAndMadeThePreview) {
  IDFile folder(PMString(FileRootPath().c_str()));
  FileUtils::AppendPath(&folder, PMString("127.0.0.1"));
  FileUtils::AppendPath(&folder, PMString("Snapshots"));
  const struct {
    const char* name;
    bool wholeDocument;
  } cases[] = {{"Cover", true}, {"Current page", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answers({host::ui::DialogAction("set", kEntryTextWidgetID, c.name),
             host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Shown " + std::string(c.name)), "ok"});
    const size_t from = JournalSize();
    EXPECT_TRUE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), c.wholeDocument,
                                PMString("master-a4")));
    EXPECT_TRUE(AlertKeys(from).empty());
    IDFile file(folder);
    FileUtils::AppendPath(&file, PMString(c.name) + PMString(".jpg"));
    EXPECT_TRUE(FileUtils::DoesFileExist(file));
    const qvtest::Json made = ServerItem(ServerChildren("snapshots").back());
    EXPECT_EQ(made["name"].AsString(), std::string(c.name) + ".jpg");
    EXPECT_EQ(made["display_name"].AsString(), std::string("Shown ") + c.name);
    EXPECT_EQ(made["upload_name"].AsString(), std::string(c.name) + ".jpg");
    EXPECT_GT(made["upload_size"].AsNumber(), 0);
    EXPECT_EQ(Field("master-a4", "Preview Reference"), made["id"].AsString());
  }

  // The upload refused: the warning, and no preview written.
  Refuse("AddMediaDocumentByteArray", "AddMediaDocumentByteArrayResult", "\"\"");
  Answers({"ok"});
  size_t from = JournalSize();
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true,
                               PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("warning kFileNotUploadedStringKey"));
  EXPECT_EQ(Requests("SetDataFieldValue"), 0);

  // A step after the upload that failed: the snapshot is not made. An item the server answered
  // for is removed again, or named as left when its removal was not confirmed; an answer lost may
  // have made it, which the user is told, and the upload stays.
  const std::string drop = R"(, "drop": true})";
  const std::string fault = R"(, "fault": {"code": "Receiver", "reason": "busy"}})";
  const struct {
    const char* what;
    std::vector<std::string> scripts;
    std::string told;
    bool stays;  // the uploaded item is still below the folder
  } failures[] = {
      {"display name lost", {R"({"op": "SetItemDisplayName")" + drop},
       "error The snapshot was not made: its display name was not written (the server gave no answer), so the file "
       "uploaded for it was removed from the server again.",
       false},
      {"display name refused", {R"({"op": "SetItemDisplayName", "reply": {"SetItemDisplayNameResult": 3}})"},
       "error The snapshot was not made: its display name was not written (the server refused it, answering "
       "\"3\"), so the file uploaded for it was removed from the server again.",
       false},
      {"preview refused", {R"({"op": "SetDataFieldValue", "reply": {"SetDataFieldValueResult": 0}})"},
       "error The snapshot was not made: it was not made the preview (the server refused it, answering \"0\"), so "
       "the file uploaded for it was removed from the server again.",
       false},
      {"preview refused, removal refused", {R"({"op": "SetDataFieldValue")" + fault, R"({"op": "DeleteItem")" + fault},
       "error The snapshot \"Shown\" was uploaded, but it was not made the preview (the server refused it: busy), and "
       "its removal from the server was not confirmed (the server refused it: busy): it may still be there, as what "
       "is shown now was read back from the server.",
       true},
      {"preview lost", {R"({"op": "SetDataFieldValue")" + drop},
       "error The snapshot \"Shown\" was uploaded, but the answer to making it the preview was lost (the server gave "
       "no answer), so it may have been done. What is shown now was read from the server again: check it before you "
       "try again.",
       true},
      {"upload lost", {R"({"op": "AddMediaDocumentByteArray", "drop_after_bytes": 20})"},
       "error The server got the request, but its answer was lost (the server's answer could not be read), so it may "
       "have been done. What is shown now was read from the server again: check it before you try again.",
       true},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    const std::vector<std::string> before = ServerChildren("snapshots");
    const std::string preview = Field("master-a4", "Preview Reference");
    for (const std::string& script : failure.scripts) server->Script(script);
    Answers({host::ui::DialogAction("set", kEntryTextWidgetID, "Failed"),
             host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Shown"), "ok"});
    const size_t from = JournalSize();
    EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true, PMString("master-a4")));
    EXPECT_EQ(AlertKeys(from), One(failure.told));
    EXPECT_EQ(ServerChildren("snapshots").size(), before.size() + (failure.stays ? 1 : 0));
    // The dropped preview write never reached the server's store: the master keeps its preview.
    EXPECT_EQ(Field("master-a4", "Preview Reference"), preview);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
  }

  // A paste answered 36 makes the snapshot below the target, then shows its alert.
  SetOption("cpCommand", "copy");
  SetOption("cpItemID", "master-a4");
  SetOption("SelectedItemID", "snapshots");
  server->Script(R"({"op": "ProcessCopyAndPasteCommand", "reply": {"ProcessCopyAndPasteCommandResult": 36}})");
  Answers({host::ui::DialogAction("set", kEntryTextWidgetID, "Pasted"), "ok"});
  from = JournalSize();
  EXPECT_TRUE(PasteLibraryItem());
  EXPECT_EQ(AlertKeys(from), One("information kSnapshotMadeStringKey"));
  EXPECT_EQ(ServerItem(ServerChildren("snapshots").back())["name"].AsString(), "Pasted.jpg");

  // A document without page items has nothing to picture.
  CloseFrontDocument();
  host::NewTestDocument("Empty");
  Answers({host::ui::DialogAction("set", kEntryTextWidgetID, "Empty"), "ok"});
  from = JournalSize();
  EXPECT_FALSE(AddPageSnapshot(ItemTree::kProjectTree, PMString("snapshots"), true,
                               PMString("master-a4")));
  EXPECT_EQ(AlertKeys(from), One("information kNoPageItemsToPictureStringKey"));
}

// ---- Deleting ---------------------------------------------------------------------------------------

// The server is asked first: a refused or failed delete shows the error naming the item and why,
// and leaves the front document and the tree as they were; a confirmed one removes the linked page
// items and the node. The frames stand on the cover, which the user holds checked out.
TEST_F(ItemCommandsTest, DeletingAsksTheServerFirstAndChangesTheDocumentOnlyWhenItConfirmed) {
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  const struct {
    const char* reply;
    const char* reason;
  } refusals[] = {
      {R"({"op": "DeleteItem", "reply": {"DeleteItemResult": ""}})", "the server refused it"},
      {R"({"op": "DeleteItem", "reply": {"DeleteItemResult": "FAILED"}})", "the server refused it, answering \"FAILED\""},
      {R"({"op": "DeleteItem", "fault": {"code": "Receiver", "reason": "busy"}})", "the server refused it: busy"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.reply);
    server->Script(refusal.reply);
    Select("frame-cover-title");
    Answers({}, {"OK"});
    const std::string name = Str(GetNodeShownName(PMString("frame-cover-title"), ItemTree::kProjectTree));
    const size_t from = JournalSize();
    RunPanelButton(kDeleteButtonWidgetID);
    EXPECT_EQ(Shown(from), (std::vector<std::string>{
                               "question", "error \"" + name + "\" could not be deleted: " + refusal.reason + "."}));
    EXPECT_EQ(Tagged("frame-cover-title"), 1);
    EXPECT_TRUE(InTree("frame-cover-title"));
    EXPECT_TRUE(ServerHas("frame-cover-title"));
  }

  Select("frame-cover-title");
  Answers({}, {"OK"});
  size_t from = JournalSize();
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_EQ(Shown(from), One("question"));
  EXPECT_EQ(Tagged("frame-cover-title"), 0);
  EXPECT_FALSE(InTree("frame-cover-title"));
  EXPECT_FALSE(InTree("text-cover-title"));
  EXPECT_FALSE(ServerHas("frame-cover-title"));
  // The deleted node's selection goes with it; its parent is not selected in its place.
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kProjectTree)), "");

  // Cancel: nothing, locally or on the server.
  Select("frame-cover-photo");
  Answers({}, {"Cancel"});
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_TRUE(ServerHas("frame-cover-photo"));
  EXPECT_EQ(Requests("DeleteItem"), static_cast<int>(sizeof refusals / sizeof refusals[0]) + 1);
}

// What goes with the item is read before the question: its flow, its links and its children. A
// read of one of them that fails asks nothing and deletes nothing, on the server or in the
// document, and tells why: a question without the line would say nothing goes with the item.
TEST_F(ItemCommandsTest, ADeleteWhoseExtentCouldNotBeReadAsksNothingAndKeepsEverything) {
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  const std::string unanswered = "error kServerUnansweredStringKey";
  const std::string busy = "error It was not done: the server refused it: busy.";
  const struct {
    const char* script;
    std::vector<std::string> shown;
  } failures[] = {
      {R"({"op": "GetDataFieldsValues", "drop": true})", {unanswered}},
      {R"({"op": "GetNumberOfLinksForItem", "fault": {"code": "Receiver", "reason": "busy"}})", {busy}},
      // The tree tells first that the frame's contents could not be read, as for any read of it.
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "text-cover-title"}, "fault": {"code": "Receiver", "reason": "busy"}})",
       {"error The contents of \"Title\" could not be read from the server, and are not shown: the server refused it: "
        "busy. Press Refresh to try again.",
        busy}},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.script);
    // The frame's children are read again by the question.
    ItemTreeModel* model = FindItemTreeModel(ItemTree::kProjectTree);
    ASSERT_TRUE(model);
    model->ResetChildren(PMString("frame-cover-title"));
    server->Script(failure.script);
    Select("frame-cover-title");
    const size_t from = JournalSize();
    RunPanelButton(kDeleteButtonWidgetID);
    EXPECT_EQ(Shown(from), failure.shown);
    EXPECT_EQ(Requests("DeleteItem"), 0);
    EXPECT_TRUE(ServerHas("frame-cover-title"));
    EXPECT_TRUE(ServerHas("text-cover-title"));
    EXPECT_EQ(Tagged("frame-cover-title"), 1);
    EXPECT_TRUE(InTree("frame-cover-title"));
  }
}

// A page takes its linked page with it, a pages folder the linked pages of its children; a pages
// folder holding a locked page is refused before the question, naming the page, and a delete the
// server refuses keeps every page.
TEST_F(ItemCommandsTest, DeletingPagesRemovesTheirLinkedPagesOnlyAfterTheServer) {
  ASSERT_EQ(PageCount(), 3);
  Select("page-cover");
  Answers({}, {"OK"});
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_EQ(PageCount(), 2);
  EXPECT_EQ(FindPageItemByServerId(PMString("page-cover")), kInvalidUID);
  EXPECT_FALSE(ServerHas("page-cover"));

  // "Page 3" is locked for print: the folder stays, and so do its pages, here and on the server.
  Select("doc-brochure-pages");
  size_t from = JournalSize();
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("error Nothing was deleted: the item holds pages that are checked out or locked, "
                                 "which would go with it. Check them in, or wait until they are free: Page 3"));
  EXPECT_EQ(Requests("DeleteItem"), 1);
  EXPECT_EQ(PageCount(), 2);
  EXPECT_TRUE(InTree("page-2"));
  EXPECT_TRUE(ServerHas("page-3"));
  // From here the server answers that "Page 3" may be edited, as once the lock is lifted.
  server->Script(R"({"op": "CheckIfItemCanBeEdited", "match": {"itemID": "page-3"}, "times": -1, )"
                 R"("reply": {"CheckIfItemCanBeEditedResult": true}})");

  server->Script(R"({"op": "DeleteItem", "reply": {"DeleteItemResult": ""}})");
  Select("doc-brochure-pages");
  Answers({}, {"OK"});
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_EQ(PageCount(), 2);
  EXPECT_TRUE(InTree("page-2"));

  // Confirmed: the first page linked to each child goes (two pages carry "page-2": one goes).
  Select("doc-brochure-pages");
  Answers({}, {"OK"});
  RunPanelButton(kDeleteButtonWidgetID);
  EXPECT_EQ(PageCount(), 1);
  EXPECT_FALSE(InTree("doc-brochure-pages"));
  EXPECT_FALSE(ServerHas("page-2"));
}

// Which panel may delete which kind, checked before the question: a page only from the main panel,
// a project only from the library browser, text frames from either (while the user holds their
// page, asked of the server: a question that fails tells why); an unknown kind is refused.
TEST_F(ItemCommandsTest, EachKindIsDeletedOnlyFromItsPanel) {
  const struct {
    const char* name;
    const char* id;
    const char* kind;
    WidgetID panel;
    const char* alert;  // "" deleted
  } cases[] = {
      {"page from the library", "page-2", "P_Page", kLibraryBrowserWidgetID, "error kWrongTreeSelectedStringKey"},
      {"project from the main panel", "prj-spring", "P_Project", kMainPanelWidgetID,
       "error kWrongTreeSelectedStringKey"},
      {"master document from the main panel", "master-a4", "P_MasterDocument", kMainPanelWidgetID,
       "error kWrongTreeSelectedStringKey"},
      {"unknown kind", "page-2", "Template field", kMainPanelWidgetID, "warning kLevelDeniedStringKey"},
      {"no delete right", "snapshot-cover", "File", kLibraryBrowserWidgetID, "error kNoPermissionStringKey"},
      {"locked", "page-3", "P_Page", kMainPanelWidgetID,
       "error Nothing was deleted: the page is locked on the server, or checked out to another user: Page 3"},
      {"file from the library", "snapshot-cover", "file", kLibraryBrowserWidgetID, ""},
      {"page above not known", "frame-cover-photo", "P_ImageFrame", kLibraryBrowserWidgetID,
       "error kServerUnansweredStringKey"},
      {"text frame on a page not checked out", "frame-cover-photo", "P_ImageFrame", kLibraryBrowserWidgetID,
       "error Nothing was deleted: the item is part of a page that is not checked out to you. Check the page out "
       "first: Cover page"},
      {"text frame from the library", "frame-cover-photo", "P_ImageFrame", kLibraryBrowserWidgetID, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "no delete right")
      Refuse("CheckRequestedPrivelege", "CheckRequestedPrivelegeResult", "false");
    if (std::string(c.name) == "page above not known")
      server->Script(R"({"op": "GetParentID", "drop": true})");
    if (std::string(c.name) == "text frame from the library") {
      ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
    }
    const bool deletes = *c.alert == '\0';
    Target(c.id, c.kind);
    if (deletes) Answers({}, {"OK"});
    const size_t from = JournalSize();
    DeleteSelectedItem(c.panel == kMainPanelWidgetID ? ItemTree::kProjectTree : ItemTree::kLibraryBrowser);
    EXPECT_EQ(Shown(from), deletes ? One("question") : One(c.alert));
    EXPECT_EQ(ServerHas(c.id), !deletes);
  }
  // The library's button deletes from the library tree.
  Select("master-a4", ItemTree::kLibraryBrowser);
  Answers({}, {"OK"});
  RunPanelButton(kLibraryDeleteButtonWidgetID);
  EXPECT_FALSE(ServerHas("master-a4"));
  EXPECT_FALSE(InTree("master-a4", ItemTree::kLibraryBrowser));
}

// ---- Duplicating ------------------------------------------------------------------------------------

// A page is duplicated after the "create" right on its parent, with its sub-items when the user says
// so and as many copies as asked; a snippet likewise; any other kind is refused. The project tree
// shows the copies afterwards.
TEST_F(ItemCommandsTest, DuplicatesAreMadeBelowTheParentWithTheRightAskedThere) {
  Select("page-2");
  Answers({}, {"Yes"});  // the sub-items question comes first
  Answers({host::ui::DialogAction("set", kAmountNumberWidgetID, "2"), "ok"});
  RunPanelButton(kDuplicateButtonWidgetID);
  const std::vector<std::string> pages = ServerChildren("doc-brochure-pages");
  ASSERT_EQ(pages.size(), 5u);
  for (size_t i : {size_t(2), size_t(3)}) {
    EXPECT_EQ(ServerItem(pages[i])["kind"].AsString(), "P_Page");
    EXPECT_EQ(ServerChildren(pages[i]).size(), 1u);  // the snippet came along
    EXPECT_TRUE(InTree(pages[i].c_str()));
  }
  const qvtest::Json asked = server->Requests("CheckRequestedPrivelege");
  EXPECT_EQ(asked[asked.size() - 1]["values"]["itemID"].AsString(), "doc-brochure-pages");

  Select("snippet-offer");
  Answers({"ok"});
  RunPanelButton(kDuplicateButtonWidgetID);
  EXPECT_EQ(ServerChildren("page-2").size(), 2u);

  // Refused on the parent: nothing asked, nothing made; a kind that is not duplicated is refused.
  server->Script(R"({"op": "CheckRequestedPrivelege", "match": {"itemID": "doc-brochure-pages"}, "reply": {"CheckRequestedPrivelegeResult": false}})");
  Select("page-cover");
  size_t from = JournalSize();
  RunPanelButton(kDuplicateButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("error kNoPermissionStringKey"));
  Select("frame-cover-title");
  from = JournalSize();
  RunPanelButton(kDuplicateButtonWidgetID);
  EXPECT_EQ(AlertKeys(from), One("warning kLevelDeniedStringKey"));
  EXPECT_EQ(ServerChildren("doc-brochure-pages").size(), 5u);
  EXPECT_EQ(Requests("DuplicateItem"), 2);
}

// ---- Moving -----------------------------------------------------------------------------------------

// The four move buttons reorder the item on the server and rebuild the project tree in the new
// order; any reply other than "SUCCESS" (another case, "FAILED", a failed call) shows the error
// alert and leaves the tree.
TEST_F(ItemCommandsTest, MovesReorderTheServerAndRebuildTheTree) {
  const struct {
    WidgetID button;
    const char* item;
    std::vector<std::string> order;
  } moves[] = {
      {kUpButtonWidgetID, "page-2", {"page-2", "page-cover", "page-3"}},
      {kDownButtonWidgetID, "page-2", {"page-cover", "page-2", "page-3"}},
      {kMoveLastButtonWidgetID, "page-cover", {"page-2", "page-3", "page-cover"}},
      {kMoveFirstButtonWidgetID, "page-cover", {"page-cover", "page-2", "page-3"}},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.item);
    Select(m.item);
    RunPanelButton(m.button);
    EXPECT_EQ(ServerChildren("doc-brochure-pages"), m.order);
    std::vector<std::string> shown;
    for (int32 i = 0; i < GetNodeChildCount(PMString("doc-brochure-pages"), ItemTree::kProjectTree); ++i)
      shown.push_back(Str(GetNthChildId(PMString("doc-brochure-pages"), i, ItemTree::kProjectTree)));
    EXPECT_EQ(shown, m.order);
  }
  const std::vector<std::string> order = ServerChildren("doc-brochure-pages");
  const struct {
    const char* script;
    const char* alert;
    bool reread;
  } failures[] = {
      {R"({"op": "MoveItem", "reply": {"MoveItemResult": "success"}})", "error kMoveSelectedItemFailedStringKey", false},
      {R"({"op": "MoveItem", "reply": {"MoveItemResult": "FAILED"}})", "error kMoveSelectedItemFailedStringKey", false},
      // No answer is no refusal: the cause is told. The server got the request, so the move may
      // have been made: the tree is read again first.
      {R"({"op": "MoveItem", "drop": true})",
       "error The server got the request, but its answer was lost (the server gave no answer), so it may have been "
       "done. What is shown now was read from the server again: check it before you try again.",
       true},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.script);
    server->Script(f.script);
    Select("page-2");
    const int rebuilt = Calls("CollectDataStringCaller");
    const size_t from = JournalSize();
    RunPanelButton(kUpButtonWidgetID);
    EXPECT_EQ(AlertKeys(from), One(f.alert));
    if (f.reread)
      EXPECT_GT(Calls("CollectDataStringCaller"), rebuilt);
    else
      EXPECT_EQ(Calls("CollectDataStringCaller"), rebuilt);
  }
  EXPECT_EQ(ServerChildren("doc-brochure-pages"), order);
}

// ---- Answers lost after the server did the work -------------------------------------------------------

// The server does what each write asks and then cuts its reply: the user is told that the answer
// was lost and the work may have been done, not that it was not done; what it changed was read
// from the server again first, so the tree shows what the server holds (a retry would start from
// there, not repeat the work blindly). A check-out the server made is found held and goes on as
// one answered.
TEST_F(ItemCommandsTest, AWriteWhoseAnswerWasCutAfterTheServerDidItShowsWhatTheServerHolds) {
  const std::string lost =
      "error The server got the request, but its answer was lost (the server gave no answer), so it may have "
      "been done. What is shown now was read from the server again: check it before you try again.";
  const auto childrenShown = [](const char* id, ItemTree tree) {
    std::vector<std::string> shown;
    for (int32 i = 0; i < GetNodeChildCount(PMString(id), tree); ++i)
      shown.push_back(Str(GetNthChildId(PMString(id), i, tree)));
    return shown;
  };
  const struct {
    const char* name;
    const char* op;
    std::function<void()> run;
    std::vector<std::string> shown;
    std::function<void()> check;
  } cases[] = {
      {"add page", "AddItem",
       [&] {
         Target("doc-brochure-pages", "FOLDER");
         Answers({}, {"OK"});
         AddNewItem(ItemTree::kProjectTree);
       },
       {"modal kAddPage", lost},
       [&] {
         const std::vector<std::string> pages = ServerChildren("doc-brochure-pages");
         ASSERT_EQ(pages.size(), 4u);
         EXPECT_EQ(ServerItem(pages.back())["name"].AsString(), "New Page");
         EXPECT_EQ(childrenShown("doc-brochure-pages", ItemTree::kProjectTree), pages);
       }},
      {"duplicate", "DuplicateItem",
       [&] {
         Select("snippet-offer");
         Answers({"ok"});
         RunPanelButton(kDuplicateButtonWidgetID);
       },
       {lost},
       [&] {
         const std::vector<std::string> snippets = ServerChildren("page-2");
         ASSERT_EQ(snippets.size(), 2u);
         EXPECT_EQ(childrenShown("page-2", ItemTree::kProjectTree), snippets);
       }},
      {"move", "MoveItem",
       [&] {
         Select("page-2");
         RunPanelButton(kUpButtonWidgetID);
       },
       {lost},
       [&] {
         const std::vector<std::string> pages = ServerChildren("doc-brochure-pages");
         ASSERT_FALSE(pages.empty());
         EXPECT_EQ(pages.front(), "page-2");
         EXPECT_EQ(childrenShown("doc-brochure-pages", ItemTree::kProjectTree), pages);
       }},
      {"paste", "ProcessCopyAndPasteCommand",
       [&] {
         GetNodeChildCount(PMString("soft-texts-seasonal"), ItemTree::kLibraryBrowser);
         SetOption("cpCommand", "cut");
         SetOption("cpItemID", "soft-text-closing");
         Select("masters", ItemTree::kLibraryBrowser);
         RunPanelButton(kLibraryPasteButtonWidgetID);
       },
       {lost},
       [&] {
         EXPECT_EQ(ServerChildren("masters"), (std::vector<std::string>{"master-a4", "soft-text-closing"}));
         EXPECT_EQ(childrenShown("masters", ItemTree::kLibraryBrowser), ServerChildren("masters"));
         EXPECT_EQ(childrenShown("soft-texts-seasonal", ItemTree::kLibraryBrowser),
                   ServerChildren("soft-texts-seasonal"));
       }},
      {"check-out", "CheckOutPageItem",
       [&] {
         Select("page-cover");
         RunPanelButton(kCheckOutButtonWidgetID);
       },
       One("information kItemSuccesfullyCheckedOut"),
       [&] {
         EXPECT_EQ(ServerItem("page-cover")["checked_out_by"].AsString(), "demo");
         EXPECT_EQ(OwnerLabel(), Translated(kFolionetStringPrefix "kMTOwnedBy") + " demo");
       }},
      // The server deleted the page: it goes from the tree, and its linked page (the first of the
      // two linked to it) from the front document, as after a delete answered.
      {"delete", "DeleteItem",
       [&] {
         Select("page-2");
         Answers({}, {"OK"});
         RunPanelButton(kDeleteButtonWidgetID);
       },
       {"question", lost},
       [&] {
         EXPECT_FALSE(ServerHas("page-2"));
         EXPECT_FALSE(InTree("page-2"));
         EXPECT_EQ(childrenShown("doc-brochure-pages", ItemTree::kProjectTree), ServerChildren("doc-brochure-pages"));
         EXPECT_EQ(PageCount(), 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server's own answer, cut inside the reply's status line.
    server->Script(std::string(R"({"op": ")") + c.op + R"(", "drop_after_bytes": 12})");
    const size_t from = JournalSize();
    c.run();
    EXPECT_EQ(Shown(from), c.shown);
    EXPECT_EQ(Requests(c.op), 1);
    EXPECT_EQ(server->Control("GET", "scripts").size(), 0u);  // the reply was cut
    c.check();
    server->Control("POST", "reset", R"({"what": ["scripts", "requests"]})");
  }
}

// ---- Item lists ---------------------------------------------------------------------------------------

// Ids that would break the item list's markup (quotes, angle brackets, ampersands, an entity, the
// end of a CDATA section) are escaped: the server reads a well-formed list and keeps the body of
// the one item it knows, for the attribute list and for the text list alike.
TEST_F(ItemCommandsTest, HostileIdsInAnItemListReachTheServerAsWellFormedXml) {
  const std::vector<ItemListEntry> items = {
      {PMString("x\" evil=\"1"), PMString("<attrs/>")},
      {PMString("a<b&c'd>"), PMString("<attrs/>")},
      {PMString("frame-cover-title"), PMString("<attrs><attr name=\"Label\" value=\"T\" /></attrs>")},
      {PMString("&amp;]]></Item></Items>"), PMString("<attrs/>")},
  };
  const PMString xml = MakeItemListXml(items);
  ServiceClient* client = GetPanelServiceClient();
  // Not every item is known, so the attribute list is not "SUCCESS"; the known one kept its body.
  const ServiceResult<PMString> attributes = client->SetItemsByXml(xml);
  EXPECT_TRUE(attributes.Failed());
  EXPECT_EQ(Str(attributes.value()), "");
  EXPECT_EQ(ServerItem("frame-cover-title")["attributes_xml"].AsString(),
            "<attrs><attr name=\"Label\" value=\"T\" /></attrs>");
  EXPECT_EQ(client->SetItemsContentByXml(xml).value(), 1);
  EXPECT_EQ(ServerItem("frame-cover-title")["content_xml"].AsString(),
            "<attrs><attr name=\"Label\" value=\"T\" /></attrs>");
}

}  // namespace
