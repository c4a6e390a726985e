// Drops onto the project tree's nodes against the loopback content server's demo data: which
// dragged nodes a node takes, the layout selection saved under a page or into a snippet, the
// refusals before the server is asked, and what each answer of the server makes the trees, the
// alerts and the options do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IControlView.h"
#include "IDocumentCommands.h"
#include "IDragDropTarget.h"
#include "IPanelControlData.h"
#include "ITreeViewMgr.h"
#include "ITreeViewController.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "host/Locale.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/ProjectTreeDrop.h"
#include "panel_commands/TreeNodeMouse.h"
#include "drag_and_drop/DragFlavors.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "tests/panels/TreeRowFinder.h"
#include "tests/panels/OfferedFlavors.h"

namespace {

// The linked-pages document in front; the project tree loaded from the demo project down to its
// frames, and the three browsers loaded. The server holds three more text frames below page-2
// ("frame-a" empty, "frame-b" with a text, "frame-c" with an image), a project in the library and
// a master snippet in the library's master-snippets folder.
class ProjectTreeDropTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    for (WidgetID panel : {kLibraryBrowserWidgetID, kContentBrowserWidgetID, kExtensionBrowserWidgetID})
      ShowPanel(panel);
    ServiceClient* client = GetPanelServiceClient();
    frameA = Made(client->AddItem(PMString("P_TextFrame"), PMString("page-2"), PMString("FrameA"), PMString()).value());
    frameB = Made(client->AddItem(PMString("P_TextFrame"), PMString("page-2"), PMString("FrameB"), PMString()).value());
    frameC = Made(client->AddItem(PMString("P_TextFrame"), PMString("page-2"), PMString("FrameC"), PMString()).value());
    ASSERT_TRUE(client->CreateStaticTextItem(PMString(frameB.c_str()), PMString("Hello"), PMString("Text")).value());
    Made(client->AddItem(PMString("P_Image"), PMString(frameC.c_str()), PMString("Image"), PMString()).value());
    libraryProject = Made(client->AddItem(PMString("P_Project"), PMString("library"), PMString("Shelf"), PMString()).value());
    masterSnippet = Made(client->AddMasterSnippetItem(PMString("master-snippets"), PMString("Badge"), PMString(),
                                                      PMString("0"), PMString("0")).value());
    LoadTrees();
    server->Control("POST", "reset", R"({"what": ["requests"]})");
  }
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    LinkedPagesFixture::TearDown();
  }

  static std::string Made(const PMString& id) {
    EXPECT_FALSE(id.IsEmpty());
    return id.GetUTF8String();
  }
  static void LoadTrees() {
    SetOption("ProjectItemID", "prj-spring");
    ReloadProjectTree(PMString());
    for (const char* id : {"page-cover", "page-2", "frame-cover-title"})
      GetNodeChildCount(PMString(id), ItemTree::kProjectTree);
    ReloadBrowser(kLibraryBrowser, PMString());
    for (const char* id : {"library", "masters", "master-snippets", "soft-texts", "soft-texts-seasonal"})
      GetNodeChildCount(PMString(id), ItemTree::kLibraryBrowser);
    ReloadBrowser(kContentBrowser, PMString());
    for (const char* id : {"content", "content-seasonal"})
      GetNodeChildCount(PMString(id), ItemTree::kContentItems);
    ReloadBrowser(kExtensionBrowser, PMString());
    for (const char* id : {"extensions", "merge-folder"})
      GetNodeChildCount(PMString(id), ItemTree::kExtensionBrowser);
  }

  int Requests(const std::string& op) { return static_cast<int>(server->Requests(op).size()); }
  void Answer(int code) {
    server->Script(R"({"op": "ProcessDragAndDropCommand", "reply": {"ProcessDragAndDropCommandResult": )" +
                   std::to_string(code) + "}}");
  }
  // The project tree's selected node; "" without one.
  static std::string SelectedInProjectTree() {
    InterfacePtr<ITreeViewController> controller(
        host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID), kTreeViewControllerIID);
    NodeIDList selected;
    if (controller) controller->GetSelectedItems(selected);
    PMString id;
    return !selected.empty() && ItemIdOfNode(selected.front(), &id) ? Str(id) : std::string();
  }
  static void ClearProjectTreeSelection() {
    InterfacePtr<ITreeViewController> controller(
        host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID), kTreeViewControllerIID);
    if (controller) controller->DeselectAll(kTrue, kTrue);
  }
  static ErrorCode Drop(const std::string& dragged, const std::string& target) {
    SetOption("dragItemId", dragged);
    return DropNodeOnProjectTreeNode(PMString(target.c_str()));
  }
  std::vector<std::string> ServerChildren(const std::string& id) {
    std::vector<std::string> ids;
    const qvtest::Json children = ServerItem(id)["children"];
    for (size_t i = 0; i < children.size(); ++i) ids.push_back(children[i].AsString());
    return ids;
  }

  std::string frameA, frameB, frameC, libraryProject, masterSnippet;
};

// ---- Acceptance --------------------------------------------------------------------------------

// The three kind rules by the tree the dragged node is loaded in, and the target's kind in the
// project tree; kinds compare without case.
TEST_F(ProjectTreeDropTest, ANodeIsTakenByTheKindRulesOfTheTreeItComesFrom) {
  const struct {
    const char* what;
    std::string dragged;
    std::string target;
    bool taken;
  } cases[] = {
      {"layout page items (nothing dragged)", "", "frame-cover-title", true},
      {"content item onto a page", "content-chair", "page-cover", true},
      {"content item onto a snippet", "content-vase", "snippet-offer", true},
      {"content item onto a frame", "content-chair", "frame-cover-title", false},
      {"content item onto a pages folder", "content-chair", "doc-brochure-pages", false},
      {"content folder onto a folder", "content-seasonal", "prj-spring-docs", false},
      {"task onto a frame", "task-publish", "frame-cover-title", true},
      {"content merge onto a folder", "merge-greeting", "prj-spring-docs", true},
      {"pattern onto a page", "pattern-price", "page-2", true},
      {"master script onto a page", "script-numbering", "page-2", true},
      {"xml rendering onto a page", "render-price-tag", "page-2", false},
      {"xml rendering onto a folder", "render-price-tag", "doc-brochure-pages", false},
      {"content merge folder onto a page", "merge-folder", "page-2", false},
      {"master document onto a folder", "master-a4", "doc-brochure-pages", true},
      {"master document onto a page", "master-a4", "page-cover", true},
      {"master snippet onto a snippet", masterSnippet, "snippet-offer", true},
      {"master snippet onto a text frame", masterSnippet, "frame-cover-title", false},
      {"master snippet onto an image frame", masterSnippet, "frame-cover-photo", false},
      {"soft text onto a text", "soft-text-greeting", "text-cover-title", false},
      {"soft text onto an image", "soft-text-greeting", "frame-cover-photo-image", false},
      {"library project onto the project", libraryProject, "prj-spring", true},
      {"project-tree page onto a frame", "page-2", "frame-cover-title", true},
      {"image viewer's media onto a frame", "media-chair", "frame-cover-photo", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProjectTreeNodeTakesNode(PMString(c.dragged.c_str()), PMString(c.target.c_str())), c.taken);
  }
}

// ---- Layout page items -------------------------------------------------------------------------

// The selection goes into a snippet or as new snippets below a page, only when it stands on that
// page (or the snippet's) and the user holds the page; onto any other node nothing is saved.
// "dragItemId" is left as it was.
TEST_F(ProjectTreeDropTest, LayoutPageItemsAreSavedIntoASnippetOrAsNewSnippetsOfAPage) {
  SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");  // the front document is the brochure
  UIDList selection(fDoc.GetDataBase());
  selection.Append(fGroup.GetUID());
  SetOption("dragItemId", "left-over");

  // Onto a folder: the warning says where page items go and names them, and the server is not
  // asked to make anything.
  SelectPageItems(selection, kFalse);
  size_t from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("doc-brochure-pages")), kFailure);
  EXPECT_EQ(Alerts(from), One("warning Items of the layout are saved only onto a page or a snippet of the project "
                              "tree, and nothing was saved: Group"));
  EXPECT_EQ(Requests("AddItem"), 0);

  // The group stands on the cover: onto "page-2" it is refused, naming it, even while the user
  // holds page 2; onto the cover, which the user does not hold, it is refused too.
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-2")).value());
  const std::vector<std::string> before = ServerChildren("page-cover");
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("page-2")), kFailure);
  EXPECT_EQ(Alerts(from), One("error Only items that stand on a page are saved into it. These do not stand on the "
                              "page they were dropped onto, and nothing was saved: Group"));
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("page-cover")), kFailure);
  EXPECT_EQ(Alerts(from), One("error These pages are not checked out to you, and nothing was saved into them: "
                              "Cover page"));
  EXPECT_EQ(Requests("AddItem"), 0);

  // Onto the cover held: a new snippet below it holds the group's two items.
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("page-cover")), kFailure);
  EXPECT_EQ(AlertKeys(from), One("information kItemsSavedRemindMasterStringKey"));
  std::vector<std::string> after = ServerChildren("page-cover");
  ASSERT_EQ(after.size(), before.size() + 1);
  const qvtest::Json snippet = ServerItem(after.back());
  EXPECT_EQ(snippet["kind"].AsString(), "P_Snippet");
  EXPECT_EQ(snippet["children"].size(), 2u);
  // The tree was reloaded at the page: it shows the new snippet.
  EXPECT_NE(FindTreeNode(PMString(after.back().c_str()), ItemTree::kProjectTree), nullptr);

  // Into a snippet of page 2: the untagged frame on page 2 is stored below it; the cover's title
  // is not.
  SetPageItemTag(fTitle, "QuorvaneID", "");
  selection.Clear();
  selection.Append(fTitle.GetUID());
  SelectPageItems(selection, kFalse);
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("snippet-offer")), kFailure);
  EXPECT_EQ(Alerts(from), One("error Only items that stand on a page are saved into it. These do not stand on the "
                              "page they were dropped onto, and nothing was saved: TextFrame"));
  EXPECT_EQ(ServerChildren("snippet-offer").size(), 0u);
  SetPageItemTag(fOffer, "QuorvaneID", "");
  selection.Clear();
  selection.Append(fOffer.GetUID());
  SelectPageItems(selection, kFalse);
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("snippet-offer")), kFailure);
  EXPECT_EQ(AlertKeys(from), One("information kItemsSavedRemindMasterStringKey"));
  ASSERT_EQ(ServerChildren("snippet-offer").size(), 1u);
  EXPECT_EQ(ServerItem(ServerChildren("snippet-offer")[0])["kind"].AsString(), "P_Rectangle");
  EXPECT_EQ(Str(GetPageItemTag(fOffer, PMString("QuorvaneID"))), ServerChildren("snippet-offer")[0]);

  // Nothing selected onto a page: nothing stored, and the user is told.
  DeselectAll();
  from = JournalSize();
  EXPECT_EQ(DropSelectionOnProjectTreeNode(PMString("page-cover")), kFailure);
  EXPECT_EQ(AlertKeys(from), One("information kMTButtonEvents28StringKey"));
  EXPECT_EQ(Get("dragItemId"), "left-over");
}

// ---- Refusals before the server ----------------------------------------------------------------

// Each refusal shows its alert, keeps "dragItemId" and sends nothing to ProcessDragAndDropCommand;
// the cases that pass the checks reach the server.
TEST_F(ProjectTreeDropTest, RefusalsComeBeforeTheServerIsAsked) {
  ServiceClient* client = GetPanelServiceClient();
  ASSERT_EQ(client->SetDataFieldValue(PMString(frameA.c_str()), PMString("FlowName"), PMString("story")).value(), 1);
  const struct {
    const char* what;
    uint16 featureSet;
    std::string dragged;
    std::string target;
    std::vector<std::string> answers;  // the modal alert's answers
    std::string script;                // a server reply scripted first
    std::vector<std::string> alerts;
    bool reachesServer;
  } cases[] = {
      {"nothing dragged", host::kLayoutHostFeatureSet, "", "page-2", {}, "", {}, false},
      {"no write right on the target", host::kLayoutHostFeatureSet, "master-a4", "page-2", {},
       R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})",
       {"error kNoPermissionStringKey"}, false},
      {"a library project needs no right", host::kLayoutHostFeatureSet, libraryProject, "prj-spring-docs", {},
       R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})",
       {"information kMTDropHandler4StringKey"}, true},
      {"the right check failing in transport", host::kLayoutHostFeatureSet, "master-a4", "page-2", {},
       R"({"op": "CheckRequestedPrivelege", "drop": true})", {"error kServerUnansweredStringKey"}, false},
      {"content item onto a locked page", host::kLayoutHostFeatureSet, "content-chair", "page-3", {}, "",
       {"information kItemCantBeEdited"}, false},
      {"content item onto a page, cancelled", host::kLayoutHostFeatureSet, "content-chair", "page-2", {"Cancel"}, "",
       {"modal kMTDropHandler42StringKey"}, false},
      {"content item onto a page, confirmed", host::kLayoutHostFeatureSet, "content-chair", "page-2", {"OK"}, "",
       {"modal kMTDropHandler42StringKey", "information kMTDropHandler4StringKey"}, true},
      {"content folder onto a page is no content item", host::kLayoutHostFeatureSet, "content-seasonal", "page-2", {},
       "", {"information kMTDropHandler4StringKey"}, true},
      {"text frame onto a frame showing a field", host::kLayoutHostFeatureSet, frameB, "frame-cover-title", {}, "",
       {"information kMTDropHandler44StringKey"}, false},
      {"text frame onto a frame holding a text", host::kLayoutHostFeatureSet, frameA, frameB, {}, "",
       {"information kMTDropHandler45StringKey"}, false},
      {"text frame onto a frame holding an image", host::kLayoutHostFeatureSet, frameA, frameC, {}, "",
       {"information kMTDropHandler46StringKey"}, false},
      {"master script onto a frame of a flow", host::kLayoutHostFeatureSet, "script-numbering", frameA, {}, "",
       {"information kMTDropHandler44StringKey"}, false},
      {"content merge onto a frame of a flow", host::kLayoutHostFeatureSet, "merge-greeting", frameA, {}, "",
       {"information kMTDropHandler44StringKey"}, false},
      {"task onto a frame of a flow", host::kLayoutHostFeatureSet, "task-publish", frameA, {}, "",
       {"information kMTDropHandler4StringKey"}, true},
      {"copy-editing host: onto a folder", host::kCopyEditingHostFeatureSet, "master-a4", "doc-brochure-pages", {}, "",
       {"information kMTDropHandler1StringKey"}, false},
      {"copy-editing host: a project onto a folder", host::kCopyEditingHostFeatureSet, libraryProject,
       "prj-spring-docs", {}, "", {"information kMTDropHandler4StringKey"}, true},
      {"copy-editing host: anything onto a snippet", host::kCopyEditingHostFeatureSet, "master-a4", "snippet-offer",
       {}, "", {"information kMTDropHandler4StringKey"}, true},
      {"copy-editing host: a master snippet onto a page", host::kCopyEditingHostFeatureSet, masterSnippet, "page-2",
       {}, "", {"information kMTDropHandler1StringKey"}, false},
      {"copy-editing host: a master document onto a page", host::kCopyEditingHostFeatureSet, "master-a4", "page-2",
       {}, "", {"information kMTDropHandler4StringKey"}, true},
      {"copy-editing host: content onto a page not checked out", host::kCopyEditingHostFeatureSet, "content-lamp",
       "page-2", {}, "", {"information kItemWasNotCheckedOutBefore"}, false},
      {"copy-editing host: content onto a snippet not checked out", host::kCopyEditingHostFeatureSet,
       "content-lamp", "snippet-offer", {}, "", {"information kItemWasNotCheckedOutBefore"}, false},
      // A question of the checks that failed is no answer: the drop stops and says why.
      {"the content-item question failing", host::kLayoutHostFeatureSet, "content-chair", "page-2", {},
       R"({"op": "CheckIfContentItem", "drop": true})", {"error kServerUnansweredStringKey"}, false},
      {"the editable question failing", host::kLayoutHostFeatureSet, "content-chair", "page-2", {},
       R"({"op": "CheckIfItemCanBeEdited", "drop": true})", {"error kServerUnansweredStringKey"}, false},
      {"the target's field unread", host::kLayoutHostFeatureSet, frameB, frameA, {},
       R"({"op": "GetDataFieldValue", "match": {"fieldname": "Item Field"}, "drop": true})",
       {"error kServerUnansweredStringKey"}, false},
      {"the target's items unread", host::kLayoutHostFeatureSet, frameA, frameB, {}, "",
       {"error The contents of \"FrameB\" could not be read from the server, and are not shown: the server gave no "
        "answer. Press Refresh to try again.",
        "error kServerUnansweredStringKey"},
       false},
      {"the target's flow unread", host::kLayoutHostFeatureSet, "script-numbering", frameA, {},
       R"({"op": "GetDataFieldValue", "match": {"fieldname": "FlowName"}, "http_status": 503})",
       {"error kServerUnansweredStringKey"}, false},
      {"copy-editing host: the dragged kind unread", host::kCopyEditingHostFeatureSet, "master-a4", "page-2", {},
       R"({"op": "GetItemTemplateName", "drop": true})", {"error kServerUnansweredStringKey"}, false},
      {"copy-editing host: the check-out question failing", host::kCopyEditingHostFeatureSet, "content-lamp",
       "page-2", {}, R"({"op": "CheckItemIsCheckedOut", "drop": true})", {"error kServerUnansweredStringKey"}, false},
      {"the drop itself failing, session ended", host::kLayoutHostFeatureSet, "master-a4", "page-2", {},
       R"({"op": "ProcessDragAndDropCommand", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "gone"}})",
       {"error kSessionEndedStringKey"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::SetLocaleFeatureSet(c.featureSet);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    if (!c.script.empty()) server->Script(c.script);
    if (std::string(c.what) == "the target's items unread") {
      // The target's items are read again by the drop, and that read gets no answer.
      ItemTreeModel* model = FindItemTreeModel(ItemTree::kProjectTree);
      ASSERT_TRUE(model);
      model->ResetChildren(PMString(frameB.c_str()));
      server->Script(R"({"op": "CollectDataStringCaller", "match": {"itemID": ")" + frameB + R"("}, "drop": true})");
    }
    // The server's answer is fixed so that every case that reaches it reads the same.
    Answer(3);
    for (const std::string& answer : c.answers) host::QueueAnswer("alert", answer);
    const size_t from = JournalSize();
    const ErrorCode result = Drop(c.dragged, c.target);
    EXPECT_EQ(AlertKeys(from), c.alerts);
    // A drop whose own call failed reached the server and did nothing.
    const bool dropFailed = c.script.find("ProcessDragAndDropCommand") != std::string::npos;
    EXPECT_EQ(Requests("ProcessDragAndDropCommand"), c.reachesServer || dropFailed ? 1 : 0);
    EXPECT_EQ(result, c.reachesServer ? kSuccess : kFailure);
    EXPECT_EQ(Get("dragItemId"), c.reachesServer ? "" : c.dragged);
  }

  // Checked out to the user, a content item goes onto the page on the copy-editing host.
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  ASSERT_TRUE(client->CheckOutPageItem(PMString("page-2")).value());
  server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
  Answer(3);
  host::QueueAnswer("alert", "OK");
  EXPECT_EQ(Drop("content-lamp", "page-2"), kSuccess);
  EXPECT_EQ(Requests("ProcessDragAndDropCommand"), 1);
}

// ---- The server's answer -----------------------------------------------------------------------

// Each answer of the server: its alert, the trees reloaded (the project tree's reload at the target
// selects it; each reload asks the server whether the target still exists) and "dragItemId" emptied, also
// for an answer the table does not name. The source and target reach the server as given.
TEST_F(ProjectTreeDropTest, TheServersAnswerChoosesTheAlertAndTheTreesReloaded) {
  const struct {
    int code;
    std::string alert;  // "" none
    bool project;
    bool library;
  } cases[] = {
      {0, "warning kMTDropHandler1StringKey", false, false},
      {2, "information kMTDropHandler13StringKey", true, true},
      {3, "information kMTDropHandler4StringKey", true, false},
      {4, "information kMTDropHandler5StringKey", false, true},
      {6, "information kMTDropHandler7StringKey", false, false},
      {7, "information kMTDropHandler8StringKey", false, false},
      {10, "information kMTDropHandler10StringKey", true, true},
      {11, "information kMTDropHandler11StringKey", true, true},
      {13, "information kMTDropHandler13StringKey", true, true},
      {22, "information kMTDropHandler18StringKey", false, false},
      {23, "information kMTDropHandler19StringKey", false, false},
      {24, "information kMTDropHandler19StringKey", false, false},
      {27, "information kMTDropHandler21StringKey", true, false},
      {45, "warning kMTDropHandler1StringKey", false, false},
      {46, "warning kMTDropHandler1StringKey", false, false},
      {48, "information kMTDropHandler34StringKey", false, false},
      {49, "information kMTDropHandler35StringKey", true, false},
      {1, "", false, false},
      {8, "", false, false},
      {99, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ClearProjectTreeSelection();
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(R"({"op": "ProcessDragAndDropCommand", "match": {"sourceId": "master-a4", "targetId": "page-2"},
                       "reply": {"ProcessDragAndDropCommandResult": )" +
                   std::to_string(c.code) + "}}");
    const size_t from = JournalSize();
    EXPECT_EQ(Drop("master-a4", "page-2"), kSuccess);
    EXPECT_EQ(AlertKeys(from), c.alert.empty() ? None() : One(c.alert));
    EXPECT_EQ(SelectedInProjectTree() == "page-2", c.project);
    int exists = 0;
    const qvtest::Json asked = server->Requests("CheckIfItemExist");
    for (size_t i = 0; i < asked.size(); ++i) exists += asked[i]["values"]["itemPath"].AsString() == "page-2";
    // The project tree's reload asks once and selects the target, whose selection observer asks
    // again; the library's reload asks once.
    EXPECT_EQ(exists, (c.project ? 2 : 0) + (c.library ? 1 : 0));
    EXPECT_EQ(Get("dragItemId"), "");
    EXPECT_EQ(server->Requests("ProcessDragAndDropCommand").size(), 1u);
  }
}

// Without a script the demo server moves the dragged item below the target and answers 3: the
// project tree, reloaded at the target, shows the item there.
TEST_F(ProjectTreeDropTest, AMoveTheServerMadeShowsInTheReloadedTree) {
  const size_t from = JournalSize();
  EXPECT_EQ(Drop("snippet-offer", "page-cover"), kSuccess);
  EXPECT_EQ(AlertKeys(from), One("information kMTDropHandler4StringKey"));
  EXPECT_EQ(ServerItem("snippet-offer")["parent"].AsString(), "page-cover");
  EXPECT_EQ(Str(GetParentNodeId(PMString("snippet-offer"), ItemTree::kProjectTree)), "page-cover");
}

// Answer 9 makes the dragged item the project tree's root, rebuilt and expanded to its pages.
TEST_F(ProjectTreeDropTest, AnswerNineMakesTheDraggedItemTheProjectRoot) {
  Answer(9);
  const size_t from = JournalSize();
  EXPECT_EQ(Drop("doc-brochure", "prj-spring-docs"), kSuccess);
  EXPECT_EQ(AlertKeys(from), None());
  EXPECT_EQ(Get("ProjectItemID"), "doc-brochure");
  EXPECT_EQ(Str(GetProjectTreeRootId()), "doc-brochure");
  EXPECT_NE(FindTreeNode(PMString("page-cover"), ItemTree::kProjectTree), nullptr);
  EXPECT_EQ(FindTreeNode(PMString("prj-spring-docs"), ItemTree::kProjectTree), nullptr);
  EXPECT_EQ(Get("dragItemId"), "");
}

// Answers 14 to 18 make a snapshot below the target that becomes the dragged item's preview (the
// page for 14 and 15, the document's items for 16 to 18); only a snapshot made reloads the
// library and shows the alert, and "dragItemId" is emptied either way.
TEST_F(ProjectTreeDropTest, SnapshotAnswersMakeThePreviewFirst) {
  for (int code : {14, 15, 16, 17, 18}) {
    SCOPED_TRACE(code);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    Answer(code);
    const std::string name = "Drop " + std::to_string(code);
    host::QueueAnswer("dialog", host::ui::DialogAction("set", kEntryTextWidgetID, name));
    host::QueueAnswer("dialog", "ok");
    const size_t from = JournalSize();
    EXPECT_EQ(Drop("master-a4", "snapshots"), kSuccess);
    EXPECT_EQ(AlertKeys(from), One("information kMTDropHandler14StringKey"));
    const std::vector<std::string> snapshots = ServerChildren("snapshots");
    const qvtest::Json made = ServerItem(snapshots.back());
    EXPECT_EQ(made["name"].AsString(), name + ".jpg");
    EXPECT_EQ(ServerItem("master-a4")["fields"]["Preview Reference"].AsString(), made["id"].AsString());
    EXPECT_EQ(Requests("CheckIfItemExist"), 1);
    EXPECT_EQ(Get("dragItemId"), "");
  }

  // The name dialog cancelled: no snapshot, no alert, nothing reloaded; "dragItemId" still emptied.
  server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
  Answer(14);
  host::QueueAnswer("dialog", "cancel");
  const size_t from = JournalSize();
  EXPECT_EQ(Drop("master-a4", "snapshots"), kSuccess);
  EXPECT_EQ(AlertKeys(from), None());
  EXPECT_EQ(Requests("AddMediaDocumentByteArray"), 0);
  EXPECT_EQ(Requests("CheckIfItemExist"), 0);
  EXPECT_EQ(Get("dragItemId"), "");
}

// Answers 5 and 52 render the target into the front document before the reload and the alert; a
// page only into the document it belongs to: while the front document is another one, the page is
// not rendered at all.
TEST_F(ProjectTreeDropTest, RenderAnswersRenderTheTargetIntoTheFrontDocument) {
  const struct {
    int code;
    const char* target;
    const char* alert;
    const char* document;  // the front document's server document
    size_t renders;        // BuildPublishXml calls
  } cases[] = {
      {52, "page-cover", "information kMTDropHandler43StringKey", "doc-other", 0},
      {5, "page-cover", "information kMTDropHandler6StringKey", "doc-brochure", 1},
      {52, "page-cover", "information kMTDropHandler43StringKey", "doc-brochure", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.document);
    SetPageItemTag(fDoc, "QuorvaneID", c.document);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    Answer(c.code);
    const size_t from = JournalSize();
    EXPECT_EQ(Drop("master-a4", c.target), kSuccess);
    // The page's rendition was fetched for the target and the project tree reloaded there.
    const qvtest::Json renders = server->Requests("BuildPublishXml");
    ASSERT_EQ(renders.size(), c.renders);
    if (c.renders == 0) {
      EXPECT_TRUE(OnPage(0).Contains(fRect.GetUID()));
    } else {
      EXPECT_EQ(renders[0]["values"]["itemID"].AsString(), c.target);
    }
    EXPECT_EQ(SelectedInProjectTree(), c.target);
    const std::vector<std::string> alerts = AlertKeys(from);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), c.alert);
  }
  // The page render rebuilt the cover page from its rendition: the page's old items are gone.
  EXPECT_FALSE(OnPage(0).Contains(fRect.GetUID()));
}

}  // namespace

namespace {

// Answer 26: the dragged frame and the target are refreshed from the server, then every frame of
// the dragged frame's flow, and the flow is threaded again from the target. The frames' renditions
// are served by the test: text frames of the flow "story" in the order given.
class FlowDropTest : public ProjectTreeDropTest {
 protected:
  void SetUp() override {
    ProjectTreeDropTest::SetUp();
    SetFlow(fTitle, "frame-cover-title", "1");
    fSecond = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(50, 150, 250, 250));
    ASSERT_TRUE(fSecond.IsValid());
    SetFlow(fSecond, frameA, "2");
    ServeRendition("frame-cover-title", "1", "Spring chairs");
    ServeRendition(frameA, "2", "from the new collection");
    server->Control("POST", "reset", R"({"what": ["requests"]})");
  }
  static void SetFlow(const UIDRef& frame, const std::string& id, const char* order) {
    SetPageItemTag(frame, "QuorvaneID", PMString(id.c_str()));
    SetPageItemTag(frame, "FlowName", "story");
    SetPageItemTag(frame, "FlowOrder", order);
  }
  // The item's rendition: a text frame of the flow, served from a file path that only the script
  // answers.
  void ServeRendition(const std::string& id, const char* order, const char* text) {
    const std::string path = "/quillworks/files/renditions/drop-" + id + ".xml";
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TextFrame Z-Index=\"0\" X=\"20\" "
                                        "Y=\"20\" Width=\"60\" Height=\"20\" QuorvaneID=\"") +
                            id + "\" FlowName=\"story\" FlowOrder=\"" + order + "\"><ParagraphStyle Style=\"Body\">" +
                            text + "</ParagraphStyle></TextFrame>";
    server->Script("{\"path\": " + qvtest::Json::Quote(path) + ", \"times\": -1, \"http_status\": 200, \"raw\": " +
                   qvtest::Json::Quote(xml) + "}");
    server->Script("{\"op\": \"BuildPublishXml\", \"match\": {\"itemID\": " + qvtest::Json::Quote(id) +
                   "}, \"times\": -1, \"reply\": {\"BuildPublishXmlResult\": " +
                   qvtest::Json::Quote(server->Url() + path.substr(1)) + "}}");
  }
  // The front document's one page item tagged with the id; invalid when none or several.
  UIDRef Tagged(const std::string& id) const {
    ServerIdList ids;
    ids.push_back(PMString(id.c_str()));
    const UIDList items = FilterPageItemsByServerIds(CollectDocumentPageItems(fDoc, kTrue), ids);
    return items.Length() == 1 ? items.GetRef(0) : UIDRef();
  }
  std::vector<std::string> RenderedIds() {
    std::vector<std::string> ids;
    const qvtest::Json asked = server->Requests("BuildPublishXml");
    for (size_t i = 0; i < asked.size(); ++i) ids.push_back(asked[i]["values"]["itemID"].AsString());
    return ids;
  }

  UIDRef fSecond;
};

// The title frame (on the cover) is dropped onto the empty frame "frame-a" (on page 2).
TEST_F(FlowDropTest, AnswerTwentySixRefreshesTheFlowAndThreadsItAgain) {
  Answer(26);
  const size_t from = JournalSize();
  EXPECT_EQ(Drop("frame-cover-title", frameA), kSuccess);
  EXPECT_EQ(AlertKeys(from), None());
  // The dragged frame, the target, then the flow's frames in the document's order.
  EXPECT_EQ(RenderedIds(), (std::vector<std::string>{"frame-cover-title", frameA, "frame-cover-title", frameA}));
  const UIDRef title = Tagged("frame-cover-title"), second = Tagged(frameA);
  ASSERT_TRUE(title.IsValid());
  ASSERT_TRUE(second.IsValid());
  EXPECT_NE(title, fTitle);
  EXPECT_NE(second, fSecond);
  // Threaded again: both frames show one story, the title's first.
  EXPECT_TRUE(StoryOf(title).IsValid());
  EXPECT_EQ(StoryOf(title), StoryOf(second));
  EXPECT_EQ(Get("dragItemId"), "");
}

// The flow refresh stops without a front document (the user is told), when the dragged frame's
// page is not in the front document, and when not exactly one page item carries the dragged
// frame's id; each keeps "dragItemId" and answers kFailure.
TEST_F(FlowDropTest, TheFlowRefreshStopsEarlyAndKeepsTheDraggedId) {
  // The dragged frame's page is in no page of the document.
  SetPageItemTag(fPage[0], "QuorvaneID", "page-elsewhere");
  Answer(26);
  size_t from = JournalSize();
  EXPECT_EQ(Drop("frame-cover-title", frameA), kFailure);
  EXPECT_EQ(AlertKeys(from), None());
  EXPECT_TRUE(RenderedIds().empty());
  EXPECT_EQ(Get("dragItemId"), "frame-cover-title");

  // The page is there, but two page items carry the dragged frame's id: both are refreshed, and
  // the flow is left as it was.
  SetPageItemTag(fPage[0], "QuorvaneID", "page-cover");
  SetPageItemTag(fRect, "QuorvaneID", "frame-cover-title");
  Answer(26);
  from = JournalSize();
  EXPECT_EQ(Drop("frame-cover-title", frameA), kFailure);
  EXPECT_EQ(AlertKeys(from), None());
  EXPECT_EQ(RenderedIds(), (std::vector<std::string>{"frame-cover-title", frameA}));
  EXPECT_NE(StoryOf(Tagged(frameA)), StoryOf(fTitle));
  EXPECT_EQ(Get("dragItemId"), "frame-cover-title");

  // No front document.
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  Answer(26);
  from = JournalSize();
  EXPECT_EQ(Drop("frame-cover-title", frameA), kFailure);
  EXPECT_EQ(AlertKeys(from), One("information kOpenMasterFirstStringKey"));
  EXPECT_TRUE(RenderedIds().empty());
  EXPECT_EQ(Get("dragItemId"), "frame-cover-title");
}

}  // namespace

namespace {

// The drop target on the rows of the item trees, as the host finds it on a row widget.
class DropTargetTest : public ProjectTreeDropTest {
 protected:
  void SetUp() override {
    ProjectTreeDropTest::SetUp();
    IControlView* tree = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID);
    InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
    ASSERT_TRUE(manager);
    manager->ExpandNode(MakeProjectTVNodeID(PMString("page-cover")));
  }
  // The row of the item in the tree; null without one.
  static IControlView* Row(const std::string& id, ItemTree tree = ItemTree::kProjectTree) {
    return FindTreeRow(tree, id);
  }
  static InterfacePtr<IDragDropTarget> TargetOf(IControlView* row) {
    return InterfacePtr<IDragDropTarget>(row, PMIID(IDragDropTarget::kDefaultIID));
  }
};

// The flavors in their order (the page-item flavor, then content-browser items, then master
// snippets), the kind rules on the dragged node, and rows of other trees than the project tree.
TEST_F(DropTargetTest, ARowTakesItsFlavorsInOrderByTheKindRulesAndOnlyInTheProjectTree) {
  const struct {
    const char* what;
    std::vector<PMFlavor> flavors;
    std::string dragged;
    std::string target;
    ItemTree tree;
    DragDrop::TargetResponse expected;
  } cases[] = {
      {"content item onto a page", {kCBTreeNodeFlavor}, "content-chair", "page-2", ItemTree::kProjectTree, {1, 1, 1}},
      {"content item onto a frame", {kCBTreeNodeFlavor}, "content-chair", "frame-cover-title", ItemTree::kProjectTree, DragDrop::kWontAcceptTargetResponse},
      {"content items come before master snippets", {kMTProjectFlavor, kCBTreeNodeFlavor}, "content-chair", "page-2",
       ItemTree::kProjectTree, {2, 1, 1}},
      {"master snippet onto a page", {kMTProjectFlavor}, masterSnippet, "page-2", ItemTree::kProjectTree, {1, 1, 1}},
      {"a tree node as a page-item drag", {kCBFieldFlavor, kPageItemFlavor}, "master-a4", "prj-spring-docs",
       ItemTree::kProjectTree, {2, 1, 1}},
      {"an xml rendering as a page-item drag", {kPageItemFlavor}, "render-price-tag", "page-2", ItemTree::kProjectTree, DragDrop::kWontAcceptTargetResponse},
      {"nothing dragged by a tree", {kPageItemFlavor}, "", "frame-cover-title", ItemTree::kProjectTree, {1, 1, 1}},
      {"a field, a rendering or a thumbnail", {kCBFieldFlavor, kEBTreeNodeFlavor, kIVCustomFlavor}, "", "page-2",
       ItemTree::kProjectTree, DragDrop::kWontAcceptTargetResponse},
      {"a row of the library browser", {kPageItemFlavor}, "", "masters", ItemTree::kLibraryBrowser,
       DragDrop::kWontAcceptTargetResponse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IControlView* row = Row(c.target, c.tree);
    ASSERT_NE(row, nullptr);
    InterfacePtr<IDragDropTarget> target = TargetOf(row);
    ASSERT_TRUE(target);
    SetOption("dragItemId", c.dragged);
    OfferedFlavors data(c.flavors);
    EXPECT_EQ(target->CouldAcceptTypes(&data, nullptr, nullptr), c.expected);
  }
  InterfacePtr<IDragDropTarget> target = TargetOf(Row("page-2"));
  EXPECT_EQ(target->CouldAcceptTypes(nullptr, nullptr, nullptr), DragDrop::kWontAcceptTargetResponse);
}

// A drop on a project-tree row without page items is the node drop of "dragItemId" onto the row's
// item, under the wait cursor.
TEST_F(DropTargetTest, ADropOnARowHandsTheDraggedNodeToTheServer) {
  InterfacePtr<IDragDropTarget> target = TargetOf(Row("page-cover"));
  ASSERT_TRUE(target);
  SetOption("dragItemId", "snippet-offer");
  const int32 waits = host::ui::WaitCursorAcquisitions();
  const size_t from = JournalSize();
  EXPECT_EQ(target->ProcessDragDropCommand(nullptr, DragDrop::kDropCommand), kSuccess);
  EXPECT_GT(host::ui::WaitCursorAcquisitions(), waits);
  EXPECT_EQ(AlertKeys(from), One("information kMTDropHandler4StringKey"));
  EXPECT_EQ(ServerItem("snippet-offer")["parent"].AsString(), "page-cover");
  EXPECT_EQ(Get("dragItemId"), "");

  // Nothing dragged: refused without a server call.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_EQ(target->ProcessDragDropCommand(nullptr, DragDrop::kDropCommand), kFailure);
  EXPECT_EQ(Requests("ProcessDragAndDropCommand"), 0);
}

}  // namespace
