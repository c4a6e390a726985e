// The item-properties editor on rows of the panels' trees against the loopback content server:
// each kind's dialog with the values the server holds, only changed values written back, field
// replies shorter than the names asked for, refusals, renumbering and the work box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ItemProperties.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/WorkBoxCommands.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

const char* const kPageFieldNames = "MasterPrefix|MasterBase|FlowMasterPrefix|FlowMasterBase|Spread ID|Flow";

class ItemPropertiesTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    for (WidgetID panel : {kContentBrowserWidgetID, kWorkBoxWidgetID, kExtensionBrowserWidgetID})
      ShowPanel(panel);
    SetOption("ProjectItemID", "prj-spring");
    ReloadProjectTree(PMString());
    InterfacePtr<ITreeViewMgr> manager(
        host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID), kTreeViewMgrIID);
    for (const char* page : {"page-cover", "page-2"}) manager->ExpandNode(MakeProjectTVNodeID(PMString(page)));
    ReloadExtensionBrowser(PMString());
    InterfacePtr<ITreeViewMgr> extensions(
        host::ui::FindWidget(host::ui::GetPanel(kExtensionBrowserWidgetID), kExtensionTreeWidgetID), kTreeViewMgrIID);
    extensions->ExpandNode(MakeProjectTVNodeID(PMString("merge-folder")));
  }

  // The row widget of the item in the tree as laid out; null when it shows no such row.
  static IControlView* Row(const char* id, ItemTree tree = ItemTree::kProjectTree) {
    const PanelTree& widgets = PanelTreeOf(tree);
    for (const host::ui::TreeRow& row :
         host::ui::TreeRows(host::ui::FindWidget(host::ui::GetPanel(widgets.panel), widgets.tree))) {
      PMString itemId;
      if (ItemIdOfNode(row.node, &itemId) && itemId == PMString(id)) return row.widget;
    }
    ADD_FAILURE() << "no row " << id;
    return nullptr;
  }
  // A right click's edit of the row: the editor's answer and the reload flag.
  struct Edit {
    bool changed;
    bool16 reload;
  };
  static Edit EditRow(IControlView* row) {
    bool16 reload = kFalse;
    const bool changed = EditItemProperties(row, &reload);
    return {changed, reload};
  }
  static void Answers(const std::vector<std::string>& dialog) {
    for (const std::string& answer : dialog) host::QueueAnswer("dialog", answer);
  }
  void SetFields(const char* id, const char* names, const char* values) {
    ASSERT_TRUE(
        GetPanelServiceClient()->SetDataFieldsValues(PMString(id), PMString(names), PMString(values), PMString("|")).Done());
    server->Control("POST", "reset", R"({"what": ["requests"]})");
  }
  std::string Field(const char* id, const char* name) { return ServerItem(id)["fields"][name].AsString(); }
  // The writes the server received since the test's last reset, as "field=value" (one call of
  // several fields as "a|b=x|y").
  std::vector<std::string> Writes() {
    std::vector<std::string> writes;
    for (const char* op : {"SetDataFieldValue", "SetDataFieldsValues", "SetItemName", "SetItemDisplayName"}) {
      const qvtest::Json requests = server->Requests(op);
      for (size_t i = 0; i < requests.size(); ++i) {
        const qvtest::Json values = requests[i]["values"];
        if (values.Has("fieldname"))
          writes.push_back(values["fieldname"].AsString() + "=" + values["value"].AsString());
        else if (values.Has("fieldnames"))
          writes.push_back(values["fieldnames"].AsString() + "=" + values["values"].AsString());
        else
          writes.push_back(std::string(op) + "=" + values["value"].AsString());
      }
    }
    return writes;
  }
  void Script(const std::string& entry) { server->Script(entry); }
};

// A page shows the five texts and the flow box as the server holds them ("null" reads empty,
// "TRUE" is on); only the texts the user changed are written, one call each; an unchanged box
// writes nothing. OK without a change writes nothing and changes nothing.
TEST_F(ItemPropertiesTest, ThePageEditorWritesOnlyWhatChanged) {
  SetFields("page-2", kPageFieldNames, "A|Master|null|||TRUE");
  Answers({host::ui::DialogAction("set", kMasterPrefixWidgetID, "B"), host::ui::DialogAction("set", kFlowMasterPrefixWidgetID, "F"), "ok"});
  size_t from = JournalSize();
  Edit edit = EditRow(Row("page-2"));
  EXPECT_TRUE(edit.changed);
  EXPECT_FALSE(edit.reload);
  EXPECT_TRUE(AlertKeys(from).empty());
  EXPECT_EQ(Writes(), (std::vector<std::string>{"MasterPrefix=B", "FlowMasterPrefix=F"}));
  EXPECT_EQ(Field("page-2", "Flow"), "TRUE");
  // The clicked row is the tree's selection afterwards.
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kProjectTree)), "page-2");

  // The flow box turned off is written as "False"; the page's spread as typed.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  Answers({host::ui::DialogAction("check", kFlowCheckWidgetID, "off"), host::ui::DialogAction("set", kSpreadIdWidgetID, "s-9"), "ok"});
  EXPECT_TRUE(EditRow(Row("page-2")).changed);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Spread ID=s-9", "Flow=False"}));

  // A page whose fields are all empty (the reply ends with an empty value) is edited too; OK
  // without a change writes nothing.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  Answers({"ok"});
  EXPECT_FALSE(EditRow(Row("page-cover")).changed);
  EXPECT_TRUE(Writes().empty());

  // A kind written in lower case is edited as a page.
  Script(R"({"op": "GetItemTemplateName", "reply": {"GetItemTemplateNameResult": "p_page"}})");
  Answers({host::ui::DialogAction("set", kMasterBaseWidgetID, "Other"), "ok"});
  EXPECT_TRUE(EditRow(Row("page-cover")).changed);
  EXPECT_EQ(Field("page-cover", "MasterBase"), "Other");

  // A refused field shows its own alert and ends the edit.
  Script(R"({"op": "SetDataFieldValue", "reply": {"SetDataFieldValueResult": 0}})");
  Answers({host::ui::DialogAction("set", kSpreadIdWidgetID, "s-1"), host::ui::DialogAction("set", kFlowMasterPrefixWidgetID, "G"), "ok"});
  from = JournalSize();
  EXPECT_FALSE(EditRow(Row("page-2")).changed);
  EXPECT_EQ(AlertKeys(from), One("error kSpreadNotChangedStringKey"));
  EXPECT_EQ(Field("page-2", "FlowMasterPrefix"), "F");
}

// A field reply with fewer values than the names asked for (a server answering short or empty)
// ends the edit before any dialog, with nothing written, for the page, the text frame and the
// content-merge editors.
TEST_F(ItemPropertiesTest, AShortFieldReplyEndsTheEditWithoutAChange) {
  const struct {
    const char* name;
    const char* id;
    ItemTree tree;
    std::string script;
  } cases[] = {
      {"page, five values", "page-2", ItemTree::kProjectTree,
       R"({"op": "GetDataFieldsValues", "reply": {"GetDataFieldsValuesResult": "A|B|C|D|s-1"}})"},
      {"page, one value", "page-2", ItemTree::kProjectTree,
       R"({"op": "GetDataFieldsValues", "reply": {"GetDataFieldsValuesResult": "A"}})"},
      {"text frame, four values", "frame-cover-title", ItemTree::kProjectTree,
       R"({"op": "GetDataFieldsValues", "reply": {"GetDataFieldsValuesResult": "main|1|1|Title"}})"},
      {"text frame, empty reply", "frame-cover-title", ItemTree::kProjectTree,
       R"({"op": "GetDataFieldsValues", "reply": {"GetDataFieldsValuesResult": ""}})"},
      {"content merge, two values", "merge-greeting", ItemTree::kExtensionBrowser,
       R"({"op": "GetDataFieldsValues", "reply": {"GetDataFieldsValuesResult": "1|/p"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IControlView* row = Row(c.id, c.tree);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    Script(c.script);
    const size_t from = JournalSize();
    EXPECT_FALSE(EditRow(row).changed);  // no answer queued: a dialog would fail the test
    EXPECT_TRUE(AlertKeys(from).empty());
    EXPECT_TRUE(Writes().empty());
  }
}

// An edit that does not go through: the item and tree it is made on, the dialog's answers, the
// server's script, the alert it ends with, and a field the write must leave as it was ("" none).
struct EditCase {
  const char* name;
  const char* id;
  ItemTree tree;
  std::vector<std::string> dialog;
  std::string script;
  const char* alert;
  const char* field;
};

// A call of the edit that failed is told by its cause (the server gave no answer, the session has
// ended), never read as the server's "no": no refused-name or field alert for a write that may
// have been valid, no dialog over names or fields that were not read, and the edit ends without a
// change, the item on the server as it was.
TEST_F(ItemPropertiesTest, AFailedCallEndsTheEditWithItsCause) {
  const char* const kUnanswered = "error kServerUnansweredStringKey";
  const char* const kRefusedDown = "error It was not done: the server refused it: down.";
  const char* const kEnded = "error kSessionEndedStringKey";
  // A write whose connection dropped after its request went out may have been made: the row is
  // read again, and the user told so.
  const char* const kMayHaveBeenMade =
      "error The server got the request, but its answer was lost (the server gave no answer), so it may have been "
      "done. What is shown now was read from the server again: check it before you try again.";
  SetFields("page-2", kPageFieldNames, "A|Master|||s-1|TRUE");
  SetFields("frame-cover-title", "FlowName|FlowOrder|FitFrame", "main|2|1");
  const EditCase cases[] = {
      {"template name dropped", "frame-cover-photo", ItemTree::kProjectTree, {},
       R"({"op": "GetItemTemplateName", "drop": true})", kUnanswered, ""},
      {"names not read", "frame-cover-photo", ItemTree::kProjectTree, {},
       R"({"op": "GetItemNameByID", "drop": true})", kUnanswered, ""},
      {"display name not read", "frame-cover-photo", ItemTree::kProjectTree, {},
       R"({"op": "GetItemDisplayNameByID", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "gone"}})",
       kEnded, ""},
      {"page fields not read", "page-2", ItemTree::kProjectTree, {},
       R"({"op": "GetDataFieldsValues", "fault": {"code": "Receiver", "reason": "down"}})", kRefusedDown, ""},
      {"scalings not read", "merge-greeting", ItemTree::kExtensionBrowser, {},
       R"({"op": "FetchImageScalingMethods", "drop": true})", kUnanswered, ""},
      {"name write dropped", "frame-cover-photo", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kEntryTextWidgetID, "Picture"), "ok"},
       R"({"op": "SetItemName", "drop": true})", kMayHaveBeenMade, ""},
      {"display name write, session ended", "frame-cover-photo", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Main picture"), "ok"},
       R"({"op": "SetItemDisplayName", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "gone"}})",
       kEnded, ""},
      {"page field write dropped", "page-2", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kSpreadIdWidgetID, "s-7"), "ok"},
       R"({"op": "SetDataFieldValue", "drop": true})", kMayHaveBeenMade, "Spread ID"},
      {"text frame fields write dropped", "frame-cover-title", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kFlowOrderWidgetID, "9"), "ok"},
       R"({"op": "SetDataFieldsValues", "drop": true})", kMayHaveBeenMade, "FlowOrder"},
      {"start number not read", "doc-brochure-pages", ItemTree::kProjectTree, {},
       R"({"op": "FetchStartNumberFirstPage", "drop": true})", kUnanswered, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IControlView* row = Row(c.id, c.tree);
    const std::string before = *c.field ? Field(c.id, c.field) : std::string();
    const std::string nameBefore = ServerItem(c.id)["name"].AsString();
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    Script(c.script);
    Answers(c.dialog);  // none for an edit that must end before its dialog: a dialog would fail the test
    const size_t from = JournalSize();
    const Edit edit = EditRow(row);
    EXPECT_FALSE(edit.changed);
    EXPECT_FALSE(edit.reload);
    EXPECT_EQ(AlertKeys(from), One(c.alert));
    EXPECT_EQ(host::QueuedAnswers(), 0u);
    if (*c.field) {
      EXPECT_EQ(Field(c.id, c.field), before);
    }
    EXPECT_EQ(ServerItem(c.id)["name"].AsString(), nameBefore);
  }

  // A renumbering whose call dropped is not known to be done: the user is told that it may have
  // been, with the cause, and the tree is read again at the document; the edit answers no change.
  Script(R"({"op": "RenumberPagesInDocument", "drop": true})");
  Answers({host::ui::DialogAction("check", kRenumberCheckWidgetID, "on"), "ok"});
  const size_t from = JournalSize();
  const Edit edit = EditRow(Row("doc-brochure"));
  EXPECT_FALSE(edit.changed);
  EXPECT_FALSE(edit.reload);
  EXPECT_EQ(AlertKeys(from), One(kMayHaveBeenMade));
}

// A text frame's fit box reads "1" as on; turning it off writes the three fields together, the
// flow name and order unchanged. Emptying the flow name writes it and selects the frame's page
// item in the front document.
TEST_F(ItemPropertiesTest, TheTextFrameEditorWritesItsThreeFieldsTogether) {
  SetFields("frame-cover-title", "FlowName|FlowOrder|FitFrame", "main|2|1");
  Answers({host::ui::DialogAction("check", kFitFrameCheckWidgetID, "off"), "ok"});
  EXPECT_TRUE(EditRow(Row("frame-cover-title")).changed);
  EXPECT_EQ(Writes(), std::vector<std::string>{"FlowName|FlowOrder|FitFrame=main|2|False"});

  server->Control("POST", "reset", R"({"what": ["requests"]})");
  DeselectAll();
  Answers({host::ui::DialogAction("set", kFlowNameWidgetID, ""), "ok"});
  EXPECT_TRUE(EditRow(Row("frame-cover-title")).changed);
  EXPECT_EQ(Writes(), std::vector<std::string>{"FlowName|FlowOrder|FitFrame=|2|False"});
  const UIDList selected = GetSelectedPageItems();
  ASSERT_EQ(selected.Length(), 1);
  EXPECT_EQ(selected.GetRef(0), fTitle);

  // Refused by the server: the edit did not change the item.
  Script(R"({"op": "SetDataFieldsValues", "reply": {"SetDataFieldsValuesResult": 0}})");
  Answers({host::ui::DialogAction("set", kFlowOrderWidgetID, "3"), "ok"});
  EXPECT_FALSE(EditRow(Row("frame-cover-title")).changed);
  EXPECT_EQ(Field("frame-cover-title", "FlowOrder"), "2");
}

// A content-merge item's image scaling is written as the first element of its pair, so an item
// that holds the pair's second element gets the first written even when the user changed nothing.
TEST_F(ItemPropertiesTest, TheContentMergeEditorWritesTheChosenScalingsFirstElement) {
  SetFields("merge-greeting", "Image scaling|Path|Field|Child items|Single table", "Fill frame|/p|Body|1|0");
  Answers({"ok"});
  EXPECT_TRUE(EditRow(Row("merge-greeting", ItemTree::kExtensionBrowser)).changed);
  EXPECT_EQ(Writes(), std::vector<std::string>{"Image scaling|Path|Field|Child items|Single table=2|/p|Body|1|0"});

  server->Control("POST", "reset", R"({"what": ["requests"]})");
  Answers({host::ui::DialogAction("check", kSingleTableCheckWidgetID, "on"), host::ui::DialogAction("set", kSnippetFieldWidgetID, "Title"), "ok"});
  EXPECT_TRUE(EditRow(Row("merge-greeting", ItemTree::kExtensionBrowser)).changed);
  EXPECT_EQ(Writes(), std::vector<std::string>{"Image scaling|Path|Field|Child items|Single table=2|/p|Title|1|1"});
}

// Names: a changed name (also only its case) and display name are written; a name or display name
// the server answers is not valid shows the error alert; the dialog by kind.
TEST_F(ItemPropertiesTest, NamesAreWrittenWhenChanged) {
  const struct {
    const char* name;
    const char* id;
    std::vector<std::string> dialog;
    std::string script;
    bool changed;
    std::vector<std::string> writes;
    std::vector<std::string> alerts;
  } cases[] = {
      {"image frame", "frame-cover-photo", {host::ui::DialogAction("set", kEntryTextWidgetID, "Picture"), host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Main picture"), "ok"}, "", true,
       {"SetItemName=Picture", "SetItemDisplayName=Main picture"}, {}},
      {"only the case", "frame-cover-photo", {host::ui::DialogAction("set", kEntryTextWidgetID, "PICTURE"), "ok"}, "", true, {"SetItemName=PICTURE"}, {}},
      {"nothing changed", "frame-cover-photo", {"ok"}, "", false, {}, {}},
      {"name refused", "page-3", {host::ui::DialogAction("set", kEntryTextWidgetID, "a/b"), "ok"},
       R"({"op": "GetItemTemplateName", "reply": {"GetItemTemplateNameResult": "Folder"}})", false,
       {"SetItemName=a/b"}, {"error kNoValidNameStringKey"}},
      {"display name refused", "frame-cover-photo", {host::ui::DialogAction("set", kDisplayNameTextWidgetID, "x;y"), "ok"}, "", false,
       {"SetItemDisplayName=x;y"}, {"error kNoValidNameStringKey"}},
      {"cancelled", "frame-cover-photo", {"cancel"}, "", false, {}, {}},
      {"master snippet", "snippet-offer", {host::ui::DialogAction("set", kItemNameWidgetID, "Offers"), "ok"},
       R"({"op": "GetItemTemplateName", "reply": {"GetItemTemplateNameResult": "P_MasterSnippet"}})", true,
       {"SetItemName=Offers"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    if (!c.script.empty()) Script(c.script);
    Answers(c.dialog);
    const size_t from = JournalSize();
    EXPECT_EQ(EditRow(Row(c.id)).changed, c.changed);
    EXPECT_EQ(Writes(), c.writes);
    EXPECT_EQ(AlertKeys(from), c.alerts);
  }
  EXPECT_EQ(ServerItem("frame-cover-photo")["name"].AsString(), "PICTURE");
}

// A write the server refuses by its answer ends the edit with no change and tells why: a name or
// display name answered 3 (the item may not be renamed) or 1 (no such item) is not told as a name
// that is not valid; field writes answered 0 are told as not stored; a renumbering answered false
// is told as not done.
TEST_F(ItemPropertiesTest, AWriteRefusedByItsAnswerIsToldWithItsCause) {
  SetFields("page-2", kPageFieldNames, "A|Master|||s-1|TRUE");
  SetFields("frame-cover-title", "FlowName|FlowOrder|FitFrame", "main|2|1");
  SetFields("merge-greeting", "Image scaling|Path|Field|Child items|Single table", "Fill frame|/p|Body|1|0");
  const char* const kNotAllowed =
      "error The name was not changed: the server does not let you rename the item now: you lack the right, or it is "
      "locked or checked out to another user.";
  const char* const kNotStored = "error The item could not be saved: the server answered that it did not store all of it.";
  const EditCase cases[] = {
      {"name answered 3", "frame-cover-photo", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kEntryTextWidgetID, "Picture"), "ok"},
       R"({"op": "SetItemName", "reply": {"SetItemNameResult": 3}})", kNotAllowed, ""},
      {"name answered 1", "frame-cover-photo", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kEntryTextWidgetID, "Picture"), "ok"},
       R"({"op": "SetItemName", "reply": {"SetItemNameResult": 1}})", "warning kInvalidMasterSnippetReference", ""},
      {"display name answered 3", "frame-cover-photo", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kDisplayNameTextWidgetID, "Main picture"), "ok"},
       R"({"op": "SetItemDisplayName", "reply": {"SetItemDisplayNameResult": 3}})", kNotAllowed, ""},
      {"flow field answered 0", "page-2", ItemTree::kProjectTree,
       {host::ui::DialogAction("check", kFlowCheckWidgetID, "off"), "ok"},
       R"({"op": "SetDataFieldValue", "reply": {"SetDataFieldValueResult": 0}})", kNotStored, "Flow"},
      {"text frame fields answered 0", "frame-cover-title", ItemTree::kProjectTree,
       {host::ui::DialogAction("set", kFlowOrderWidgetID, "9"), "ok"},
       R"({"op": "SetDataFieldsValues", "reply": {"SetDataFieldsValuesResult": 0}})", kNotStored, "FlowOrder"},
      {"content merge fields answered 0", "merge-greeting", ItemTree::kExtensionBrowser,
       {host::ui::DialogAction("set", kSnippetFieldWidgetID, "Title"), "ok"},
       R"({"op": "SetDataFieldsValues", "reply": {"SetDataFieldsValuesResult": 0}})", kNotStored, "Field"},
      {"renumbering answered false", "doc-brochure", ItemTree::kProjectTree,
       {host::ui::DialogAction("check", kRenumberCheckWidgetID, "on"), "ok"},
       R"({"op": "RenumberPagesInDocument", "reply": {"RenumberPagesInDocumentResult": false}})",
       "error The pages were not renumbered: the server refused it, answering \"false\".", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IControlView* row = Row(c.id, c.tree);
    const std::string before = *c.field ? Field(c.id, c.field) : std::string();
    const std::string nameBefore = ServerItem(c.id)["name"].AsString();
    const std::string displayNameBefore = ServerItem(c.id)["display_name"].AsString();
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    Script(c.script);
    Answers(c.dialog);
    const size_t from = JournalSize();
    const Edit edit = EditRow(row);
    EXPECT_FALSE(edit.changed);
    EXPECT_FALSE(edit.reload);
    EXPECT_EQ(AlertKeys(from), One(c.alert));
    if (*c.field) {
      EXPECT_EQ(Field(c.id, c.field), before);
    }
    EXPECT_EQ(ServerItem(c.id)["name"].AsString(), nameBefore);
    EXPECT_EQ(ServerItem(c.id)["display_name"].AsString(), displayNameBefore);
  }
}

// A document renumbers from "1", a pages folder from the number the server gives for its first
// page; a renumbering sets the reload flag to the server's answer.
TEST_F(ItemPropertiesTest, RenumberingSetsTheReloadFlag) {
  Answers({host::ui::DialogAction("check", kRenumberCheckWidgetID, "on"), "ok"});
  Edit edit = EditRow(Row("doc-brochure"));
  EXPECT_TRUE(edit.changed);
  EXPECT_TRUE(edit.reload);
  qvtest::Json sent = server->Requests("RenumberPagesInDocument");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["startNumber"].AsString(), "1");

  SetFields("doc-brochure-pages", "StartNumber", "7");
  Answers({host::ui::DialogAction("check", kRenumberCheckWidgetID, "on"), "ok"});
  EXPECT_TRUE(EditRow(Row("doc-brochure-pages")).reload);
  sent = server->Requests("RenumberPagesInFolder");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["startNumber"].AsString(), "7");

  // Refused: no change, the flag stays clear; without the box nothing is renumbered.
  Script(R"({"op": "RenumberPagesInFolder", "reply": {"RenumberPagesInFolderResult": false}})");
  Answers({host::ui::DialogAction("check", kRenumberCheckWidgetID, "on"), "ok"});
  edit = EditRow(Row("doc-brochure-pages"));
  EXPECT_FALSE(edit.changed);
  EXPECT_FALSE(edit.reload);
  Answers({"ok"});
  EXPECT_FALSE(EditRow(Row("doc-brochure-pages")).changed);
  EXPECT_EQ(server->Requests("RenumberPagesInFolder").size(), 2u);
}

// What ends an edit before its dialog: a row of the work box (its selection marks the work box), a
// field of the content browser, an item without template name, a missing right, a settings item.
TEST_F(ItemPropertiesTest, EditsEndBeforeTheDialogWhereNothingMayChange) {
  ReloadWorkBox(PMString());
  size_t from = JournalSize();
  EXPECT_FALSE(EditRow(Row("prj-spring", ItemTree::kWorkBox)).changed);
  EXPECT_EQ(AlertKeys(from), One("error kNoChangesFromWorkBoxKey"));
  // A row of another tree is edited again: its selection resets the work-box mark.
  Answers({"ok"});
  from = JournalSize();
  EXPECT_FALSE(EditRow(Row("frame-cover-photo")).changed);
  EXPECT_TRUE(AlertKeys(from).empty());

  const struct {
    const char* name;
    std::string script;
    const char* alert;  // "" none
  } cases[] = {
      {"no template name", R"({"op": "GetItemTemplateName", "reply": {"GetItemTemplateNameResult": ""}})", ""},
      {"no rename right",
       R"({"op": "CheckRequestedPrivelege", "match": {"requestedPrivalige": "rename"}, "reply": {"CheckRequestedPrivelegeResult": false}})",
       "error kNoPermissionStringKey"},
      {"no write right",
       R"({"op": "CheckRequestedPrivelege", "match": {"requestedPrivalige": "write"}, "reply": {"CheckRequestedPrivelegeResult": false}})",
       "error kNoPermissionStringKey"},
      {"settings item",
       R"({"op": "GetItemTemplateName", "reply": {"GetItemTemplateNameResult": "library browser SETTINGS"}})",
       "warning kLevelDeniedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    from = JournalSize();
    EXPECT_FALSE(EditRow(Row("frame-cover-photo")).changed);
    EXPECT_EQ(AlertKeys(from), *c.alert ? One(c.alert) : None());
  }

  // A field row of the content browser is no item to edit.
  ReloadContentBrowser(PMString());
  InterfacePtr<ITreeViewController> items(
      host::ui::FindWidget(host::ui::GetPanel(kContentBrowserWidgetID), kContentItemsTreeWidgetID),
      kTreeViewControllerIID);
  items->Select(MakeProjectTVNodeID(PMString("content-chair")), kTrue, kTrue);
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_FALSE(EditRow(Row("template-product-title", ItemTree::kContentFields)).changed);
  EXPECT_EQ(server->Requests("GetItemTemplateName").size(), 0u);
}

}  // namespace
