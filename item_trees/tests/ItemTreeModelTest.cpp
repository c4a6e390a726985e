// The item tree's model on its own, fed by a plain function in place of the server: what its
// listeners are told, and what a failed fetch leaves on the node until its children are reset.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "item_trees/ItemTreeModel.h"

namespace {

// Answers each asked id text from a table; an id text the table lacks fails with the status set.
struct TableFetch {
  std::map<std::string, std::string> replies;
  CallStatus missing = CallStatus::kUnanswered;
  std::vector<std::string> asked;

  ItemDataFetch Function() {
    return [this](const PMString& itemIds, bool16, bool16, int32) {
      asked.push_back(itemIds.GetUTF8String());
      const auto at = replies.find(itemIds.GetUTF8String());
      if (at == replies.end()) return ServiceResult<PMString>(ServiceOutcome(missing, PMString("busy")), PMString());
      return ServiceResult<PMString>(ServiceOutcome(), PMString(at->second.c_str()));
    };
  }
};

// Writes every notice down as one line.
class Recorder : public ItemTreeListener {
 public:
  std::vector<std::string> heard;

  void NodeChanged(const PMString& itemId, CallFailures&) override { heard.push_back("changed " + itemId.GetUTF8String()); }
  void NodesRemoved(const K2Vector<PMString>& itemIds) override {
    std::string line = "removed";
    for (const PMString& id : itemIds) line += " " + id.GetUTF8String();
    heard.push_back(line);
  }
  void ChildrenReset(const PMString& itemId) override { heard.push_back("reset " + itemId.GetUTF8String()); }
  void ChildrenReloaded(const PMString& itemId) override { heard.push_back("reloaded " + itemId.GetUTF8String()); }
  void Cleared() override { heard.push_back("cleared"); }
  void FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) override {
    heard.push_back("failed " + itemId.GetUTF8String() + " " + CallStatusName(outcome.Status()) + " " +
                    outcome.Answer().GetUTF8String());
  }
};

std::string Item(const std::string& id, const std::string& children = "") {
  return id + ";" + id + " name;;Folder;;;;" + children + ";48;;;;;;;";
}

TEST(ItemTreeModelNoticesTest, EachChangeIsToldToTheListenersOnceAndInOrder) {
  TableFetch server;
  server.replies = {{"r", Item("r", "a|b")}, {"a|b", Item("a", "c") + "#" + Item("b")}, {"c", Item("c")}};
  ItemTreeModel model(server.Function());
  Recorder first;
  Recorder second;
  model.AddListener(&first);
  model.AddListener(&second);
  model.AddListener(&first);  // a listener is told once however often it is added

  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
  EXPECT_EQ(model.GetChildCount(PMString("a")), 1);
  static_cast<void>(model.NoteNodeChanged(PMString("a")));
  model.ResetChildren(PMString("a"));
  EXPECT_EQ(model.GetNode(PMString("c")), nullptr);
  const ServiceResult<bool16> reloaded = model.ReloadChildren(PMString("r"));
  EXPECT_TRUE(reloaded.Done());
  EXPECT_EQ(reloaded.value(), kTrue);
  K2Vector<PMString> gone;
  gone.push_back(PMString("b"));
  gone.push_back(PMString("not-loaded"));
  model.RemoveNodes(gone);
  model.RemoveListener(&second);
  model.Clear();

  EXPECT_EQ(first.heard, (std::vector<std::string>{"cleared", "changed a", "reset a", "reloaded r", "removed b",
                                                    "cleared"}));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"cleared", "changed a", "reset a", "reloaded r", "removed b"}));
  // The lazy loads: the root, r's children in one call, a's, then the reload's two.
  EXPECT_EQ(server.asked, (std::vector<std::string>{"r", "a|b", "c", "r", "a|b"}));
  EXPECT_TRUE(model.IsEmpty());
}

// A fetch that fails leaves the node unread with the fetch's outcome: the listeners hear it once,
// the node is not asked for again however often its children are needed, and a reset of its
// children lets the next need read it again.
TEST(ItemTreeModelNoticesTest, AFailedFetchKeepsItsOutcomeOnTheNodeUntilItsChildrenAreReset) {
  const CallStatus statuses[] = {CallStatus::kRefused, CallStatus::kTimedOut, CallStatus::kSessionEnded,
                                 CallStatus::kMalformedReply};
  for (const CallStatus status : statuses) {
    SCOPED_TRACE(CallStatusName(status));
    TableFetch server;
    server.replies = {{"r", Item("r", "a|b")}};
    server.missing = status;
    ItemTreeModel model(server.Function());
    Recorder recorder;
    model.AddListener(&recorder);
    EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());

    EXPECT_EQ(model.LoadChildren(PMString("r")).Status(), status);
    const ServiceOutcome* failed = model.FailedRead(PMString("r"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->Status(), status);
    EXPECT_EQ(failed->Answer().GetUTF8String(), "busy");
    // The node keeps the child ids the server listed: nothing says the children are gone.
    EXPECT_EQ(model.GetNode(PMString("r"))->GetChildIDs().GetUTF8String(), "a|b");
    EXPECT_EQ(model.GetChildCount(PMString("r")), 0);
    EXPECT_EQ(model.GetNthChildId(PMString("r"), 0).GetUTF8String(), "");
    EXPECT_EQ(model.LoadChildren(PMString("r")).Status(), status);
    EXPECT_EQ(server.asked, (std::vector<std::string>{"r", "a|b"}));
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"cleared", std::string("failed r ") + CallStatusName(status) + " busy"}));

    server.replies["r"] = Item("r", "a|b");
    server.replies["a|b"] = Item("a") + "#" + Item("b");
    model.ResetChildren(PMString("r"));
    EXPECT_EQ(model.FailedRead(PMString("r")), nullptr);
    EXPECT_TRUE(model.LoadChildren(PMString("r")).Done());
    EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
    EXPECT_EQ(model.FailedRead(PMString("r")), nullptr);
    EXPECT_EQ(server.asked, (std::vector<std::string>{"r", "a|b", "r", "a|b"}));
  }
}

// A reset node whose own re-read fails is unread too, and a reload that fails changes nothing.
TEST(ItemTreeModelNoticesTest, AFailedReReadOrReloadLeavesTheNodeAsItWas) {
  TableFetch server;
  server.replies = {{"r", Item("r", "a")}, {"a", Item("a")}};
  ItemTreeModel model(server.Function());
  Recorder recorder;
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 1);
  model.AddListener(&recorder);

  server.replies.erase("a");
  const ServiceResult<bool16> reload = model.ReloadChildren(PMString("r"));
  EXPECT_EQ(reload.Status(), CallStatus::kUnanswered);
  EXPECT_EQ(reload.value(), kFalse);
  ASSERT_NE(model.GetNode(PMString("a")), nullptr);
  EXPECT_EQ(model.FailedRead(PMString("r")), nullptr);

  server.replies.erase("r");
  model.ResetChildren(PMString("r"));
  EXPECT_EQ(model.GetChildCount(PMString("r")), 0);
  ASSERT_NE(model.FailedRead(PMString("r")), nullptr);
  EXPECT_EQ(model.FailedRead(PMString("r"))->Status(), CallStatus::kUnanswered);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"reset r", "failed r unanswered busy"}));
}

// A model without a fetch is built by hand: it asks for nothing and is told nothing failed.
TEST(ItemTreeModelNoticesTest, AModelWithoutAFetchAsksForNothing) {
  ItemTreeModel model;
  Recorder recorder;
  model.AddListener(&recorder);
  auto root = std::make_unique<ProjectTVDataNode>();
  root->SetItemID(PMString("r"));
  root->SetChildIDs(PMString("a|b"));
  ProjectTVDataNode* held = root.get();
  ASSERT_TRUE(model.Enter(PMString("r"), root));
  model.SetRootNode(held);
  EXPECT_EQ(model.GetChildCount(PMString("r")), 0);
  EXPECT_TRUE(model.LoadChildren(PMString("r")).Done());
  EXPECT_EQ(model.FailedRead(PMString("r")), nullptr);
  EXPECT_EQ(model.GetRootId().GetUTF8String(), "r");
  EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
