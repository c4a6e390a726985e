// The work box against the loopback content server: its tree from the projects root, the
// workflow information of the selected item, the command list, running a command with a comment
// and opening the selected item's project in the main panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IDropDownListController.h"
#include "IStringListControlData.h"
#include "ITextControlData.h"
#include "ITreeViewController.h"
#include "host/ScriptedUser.h"
#include "panel_commands/PanelButtonCommands.h"
#include "panel_commands/WorkBoxCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

class WorkBoxTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    ShowPanel(kWorkBoxWidgetID);
    ShowPanel(kMainPanelWidgetID);
  }
  static IControlView* Widget(WidgetID id) {
    return host::ui::FindWidget(host::ui::GetPanel(kWorkBoxWidgetID), id);
  }
  static std::string Text(WidgetID id) {
    InterfacePtr<ITextControlData> text(Widget(id), kTextControlDataIID);
    return text ? Str(text->GetString()) : "(none)";
  }
  static bool Enabled(WidgetID id) { return Widget(id) && Widget(id)->IsEnabled(); }
  static std::string Entries() {
    InterfacePtr<IStringListControlData> list(Widget(kWorkBoxCommandListWidgetID), kStringListControlDataIID);
    std::string entries;
    for (int32 i = 0; list && i < list->Length(); ++i) entries += (i ? "|" : "") + Str(list->GetString(i));
    return entries;
  }
  static void Select(const char* id) {
    InterfacePtr<ITreeViewController> controller(Widget(kWorkBoxTreeWidgetID), kTreeViewControllerIID);
    controller->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
  }
  void Reply(const std::string& op, const std::string& field, const std::string& reply, int times = -1) {
    server->Script("{\"op\": \"" + op + "\", \"times\": " + std::to_string(times) + ", \"reply\": {\"" + field +
                   "\": " + qvtest::Json::Quote(reply) + "}}");
  }
  void Workflow(const std::string& reply) { Reply("GetItemWorkflowInfo", "GetItemWorkflowInfoResult", reply); }
};

// The workflow information by its reply: every field, a "null" among the information fields, a
// reply with fewer fields than nine (the missing ones read as ""), no commands, no workflow.
TEST_F(WorkBoxTest, WorkflowInformationByItsReply) {
  ReloadWorkBox(PMString());
  const struct {
    const char* reply;
    const char* workflow;
    const char* state;
    const char* line1;
    const char* line2;
    const char* owner;
    const char* entries;
    bool commands;
  } cases[] = {
      {"Review|Draft|anna|1 May|ben|2 May|urgent|demo|c1|Approve|c2|Reject", "Workflow: Review", "State: Draft",
       "Assigned anna on 1 May", "Due ben on 2 May Note: urgent", "Owned by demo", "Approve|Reject", true},
      {"Review|null|anna|null|ben|2 May|urgent|null|c1|Approve", "Workflow: Review", "No state", "",
       "Note:  urgent", "Owned by nobody", "Approve", true},
      // Too short to hold the commands: as without commands, the texts are cleared.
      {"Review|Draft|anna", "", "", "", "", "", "", false},
      {"Review|Draft|a|b|c|d|e|demo|null", "", "", "", "", "", "", false},
      {"", "No workflow attached", "", "", "", "Owned by nobody", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    Workflow(c.reply);
    Select("prj-spring");
    EXPECT_EQ(Get("fromWorkBox"), "true");
    EXPECT_EQ(Text(kWorkBoxWorkflowTextWidgetID), c.workflow);
    EXPECT_EQ(Text(kWorkBoxStateTextWidgetID), c.state);
    EXPECT_EQ(Text(kWorkBoxInfoLine1WidgetID), c.line1);
    EXPECT_EQ(Text(kWorkBoxInfoLine2WidgetID), c.line2);
    EXPECT_EQ(Text(kWorkBoxOwnerTextWidgetID), c.owner);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Enabled(kWorkBoxAcceptButtonWidgetID), c.commands);
    EXPECT_EQ(Enabled(kWorkBoxCommandListWidgetID), c.commands);
    EXPECT_TRUE(Enabled(kWorkBoxOpenProjectButtonWidgetID));  // a project opens
    InterfacePtr<ITreeViewController>(Widget(kWorkBoxTreeWidgetID), kTreeViewControllerIID)->DeselectAll(kTrue, kTrue);
  }
  // A reply whose first field is empty shows and changes nothing.
  Workflow("|Draft");
  SetOption("SelectedItemID", "prj-spring");
  SetOption("WorkflowCommands", "kept");
  UpdateWorkBoxInfo();
  EXPECT_EQ(Get("WorkflowCommands"), "kept");
}

// A workflow question that went unanswered is no answer: no owner and no workflow are shown, the
// commands of the item shown before go (and are not replaced), and why is told.
TEST_F(WorkBoxTest, AnUnansweredWorkflowQuestionShowsNoAnswerAndIsTold) {
  ReloadWorkBox(PMString());
  for (const Unanswered& c : UnansweredWays("GetItemWorkflowInfo")) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    Workflow("Review|Draft|anna|1 May|ben|2 May|urgent|demo|c1|Approve");
    Select("prj-spring");
    ASSERT_EQ(Entries(), "Approve");
    InterfacePtr<ITreeViewController>(Widget(kWorkBoxTreeWidgetID), kTreeViewControllerIID)->DeselectAll(kTrue, kTrue);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    Select("prj-spring");
    for (WidgetID text : {kWorkBoxOwnerTextWidgetID, kWorkBoxWorkflowTextWidgetID, kWorkBoxStateTextWidgetID,
                          kWorkBoxInfoLine1WidgetID, kWorkBoxInfoLine2WidgetID})
      EXPECT_EQ(Text(text), "") << text.Get();
    EXPECT_EQ(Entries(), "");
    EXPECT_FALSE(Enabled(kWorkBoxAcceptButtonWidgetID));
    EXPECT_FALSE(Enabled(kWorkBoxCommandListWidgetID));
    EXPECT_EQ(Get("WorkflowCommands"), "c1|Approve");
    EXPECT_EQ(AlertKeys(from), One(c.told));
    InterfacePtr<ITreeViewController>(Widget(kWorkBoxTreeWidgetID), kTreeViewControllerIID)->DeselectAll(kTrue, kTrue);
  }
}

// A comment left as the dialog preset it is sent as the text the field showed and the user
// confirmed, the translated preset, never its resource key.
TEST_F(WorkBoxTest, ACommentLeftAsPresetIsSentAsTheTextTheFieldShowed) {
  ReloadWorkBox(PMString());
  Workflow("Review|Draft|a|b|c|d|e|demo|c1|Approve");
  Select("prj-spring");
  Reply("ExecuteWorkflowCommand", "ExecuteWorkflowCommandResult", "done", 1);
  host::QueueAnswer("dialog", "ok");
  const size_t from = JournalSize();
  RunPanelButton(kWorkBoxAcceptButtonWidgetID);
  const qvtest::Json sent = server->Requests("ExecuteWorkflowCommand");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["commandId"].AsString(), "c1");
  PMString preset(kFolionetStringPrefix "kMTCommentText");
  preset.Translate();
  EXPECT_EQ(Str(preset), "Your comment");
  EXPECT_EQ(sent[0]["values"]["comments"].AsString(), "Your comment");
  // The dialog showed that text in its field.
  bool shown = false;
  for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    shown = shown || entry.Line().find("\"Your comment\"") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information The workflow command \"Approve\" was done for \"Spring catalogue\"."});
}

// The second of two commands sends the second pair's id with the typed comment and, done, says so
// by the command's and the item's names; a command the server answers with nothing is told as not
// done; a cancelled comment sends nothing.
TEST_F(WorkBoxTest, RunningAWorkflowCommandSendsTheChosenIdAndReportsAFailure) {
  ReloadWorkBox(PMString());
  Workflow("Review|Draft|a|b|c|d|e|demo|c1|Approve|c2|Reject");
  Select("prj-spring");
  InterfacePtr<IDropDownListController>(Widget(kWorkBoxCommandListWidgetID), kDropDownListControllerIID)->Select(1);
  Reply("ExecuteWorkflowCommand", "ExecuteWorkflowCommandResult", "done", 1);
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kCommentTextWidgetID, "looks good"));
  host::QueueAnswer("dialog", "ok");
  size_t from = JournalSize();
  RunPanelButton(kWorkBoxAcceptButtonWidgetID);
  qvtest::Json sent = server->Requests("ExecuteWorkflowCommand");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["itemId"].AsString(), "prj-spring");
  EXPECT_EQ(sent[0]["values"]["commandId"].AsString(), "c2");
  EXPECT_EQ(sent[0]["values"]["comments"].AsString(), "looks good");
  // Done: the user is told which command was done for which item, by the names shown.
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information The workflow command \"Reject\" was done for \"Spring catalogue\"."});

  // The work box reloaded after the command: the user selects the item and the command again.
  Select("prj-spring");
  InterfacePtr<IDropDownListController>(Widget(kWorkBoxCommandListWidgetID), kDropDownListControllerIID)->Select(1);
  Reply("ExecuteWorkflowCommand", "ExecuteWorkflowCommandResult", "", 1);
  host::QueueAnswer("dialog", "ok");
  from = JournalSize();
  RunWorkflowCommand();
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error The workflow command \"Reject\" was not done for \"Spring "
                                                   "catalogue\": the server refused it."});

  host::QueueAnswer("dialog", "cancel");
  RunWorkflowCommand();
  EXPECT_EQ(server->Requests("ExecuteWorkflowCommand").size(), 2u);
}

// A command the server refuses by its answer, or whose call fails, is told as not done with its
// cause, by the command's and the item's names; nothing says it was done.
TEST_F(WorkBoxTest, AWorkflowCommandNotDoneIsToldWithItsCause) {
  ReloadWorkBox(PMString());
  Workflow("Review|Draft|a|b|c|d|e|demo|c1|Approve");
  const std::string notDone = "error The workflow command \"Approve\" was not done for \"Spring catalogue\": ";
  const struct {
    const char* what;
    const char* answer;  // the script entry's answer
    const char* cause;
  } cases[] = {
      {"FAILED", R"("reply": {"ExecuteWorkflowCommandResult": "FAILED"})", "the server refused it, answering \"FAILED\"."},
      {"false", R"("reply": {"ExecuteWorkflowCommandResult": "false"})", "the server refused it, answering \"false\"."},
      {"a fault", R"("fault": {"code": "Receiver", "reason": "no such command"})", "the server refused it: no such command."},
      {"dropped", R"("drop": true)", "the server gave no answer."},
      {"HTTP 500", R"("http_status": 500)", "the server gave no answer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select("prj-spring");  // again after each command's reload of the work box
    server->Script(std::string(R"({"op": "ExecuteWorkflowCommand", )") + c.answer + "}");
    host::QueueAnswer("dialog", "ok");
    const size_t from = JournalSize();
    RunWorkflowCommand();
    EXPECT_EQ(Alerts(from), std::vector<std::string>{notDone + c.cause});
  }
  EXPECT_EQ(server->Requests("ExecuteWorkflowCommand").size(), sizeof cases / sizeof cases[0]);
}

// Reload: from the projects root, at the selected item the server deleted (its node goes, and
// nothing is selected in its place: not its parent, which the user did not choose), and without a
// projects root (the tree and its selection stay).
TEST_F(WorkBoxTest, ReloadFromTheRootAtADeletedItemAndWithoutARoot) {
  ReloadWorkBox(PMString());
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kWorkBox)), "projects");
  GetNodeChildCount(PMString("projects"), ItemTree::kWorkBox);
  GetNodeChildCount(PMString("prj-spring"), ItemTree::kWorkBox);
  InterfacePtr<ITreeViewController> controller(Widget(kWorkBoxTreeWidgetID), kTreeViewControllerIID);
  ASSERT_TRUE(controller);
  controller->Select(MakeProjectTVNodeID(PMString("prj-spring-docs")), kTrue, kTrue);
  server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": "prj-spring-docs"}, "reply": {"CheckIfItemExistResult": false}})");
  ReloadWorkBox(PMString("prj-spring-docs"));
  EXPECT_EQ(FindTreeNode(PMString("prj-spring-docs"), ItemTree::kWorkBox), nullptr);
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kWorkBox)), "");

  controller->Select(MakeProjectTVNodeID(PMString("prj-spring")), kTrue, kTrue);
  Reply("GetDefaultSettingRootItemId", "GetDefaultSettingRootItemIdResult", "");
  ReloadWorkBox(PMString());
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kWorkBox)), "prj-spring");
  EXPECT_NE(FindTreeNode(PMString("prj-spring"), ItemTree::kWorkBox), nullptr);
}

// Reload from the root whose root question went unanswered: told, and the tree and its selection
// stay as they were.
TEST_F(WorkBoxTest, AReloadWhoseRootQuestionWentUnansweredIsToldAndKeepsTheTree) {
  ReloadWorkBox(PMString());
  GetNodeChildCount(PMString("projects"), ItemTree::kWorkBox);
  for (const Unanswered& c : UnansweredWays("GetDefaultSettingRootItemId")) {
    SCOPED_TRACE(c.what);
    Select("prj-spring");
    server->Script(c.script);
    const size_t from = JournalSize();
    ReloadWorkBox(PMString());
    EXPECT_EQ(AlertKeys(from), One(c.told));
    EXPECT_EQ(Str(GetTreeRootId(ItemTree::kWorkBox)), "projects");
    EXPECT_NE(FindTreeNode(PMString("prj-spring"), ItemTree::kWorkBox), nullptr);
    EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kWorkBox)), "prj-spring");
  }
}

// The buttons: an empty type keeps Refresh while logged in and disables Open project; logged out
// both go and the list empties.
TEST_F(WorkBoxTest, ButtonsFollowTheTypeAndTheSession) {
  UpdateWorkBoxButtons(WorkBoxKindOf(PMString("p_page")));
  EXPECT_TRUE(Enabled(kWorkBoxOpenProjectButtonWidgetID));
  UpdateWorkBoxButtons(WorkBoxKindOf(PMString("p_pattern")));  // only "P_Pattern" exactly
  EXPECT_FALSE(Enabled(kWorkBoxOpenProjectButtonWidgetID));
  UpdateWorkBoxButtons(std::nullopt);
  EXPECT_TRUE(Enabled(kWorkBoxRefreshButtonWidgetID));
  EXPECT_FALSE(Enabled(kWorkBoxOpenProjectButtonWidgetID));
  SetOption("Username", "");
  UpdateWorkBoxButtons(std::nullopt);
  EXPECT_FALSE(Enabled(kWorkBoxRefreshButtonWidgetID));
  EXPECT_FALSE(Enabled(kWorkBoxAcceptButtonWidgetID));
}

// Open project: the selected item's project becomes the main tree's root, and the item is
// revealed and selected there.
TEST_F(WorkBoxTest, OpenProjectShowsTheItemInTheMainTree) {
  ReloadWorkBox(PMString());
  GetNodeChildCount(PMString("projects"), ItemTree::kWorkBox);
  GetNodeChildCount(PMString("prj-spring"), ItemTree::kWorkBox);
  GetNodeChildCount(PMString("prj-spring-docs"), ItemTree::kWorkBox);
  Select("doc-brochure");
  ASSERT_NE(FindTreeNode(PMString("doc-brochure"), ItemTree::kWorkBox), nullptr);
  RunPanelButton(kWorkBoxOpenProjectButtonWidgetID);
  EXPECT_EQ(Get("ProjectItemID"), "prj-spring");
  EXPECT_EQ(Str(GetProjectTreeRootId()), "prj-spring");
  EXPECT_EQ(Str(GetSelectedNodeId(ItemTree::kProjectTree)), "doc-brochure");
}

}  // namespace
