// What a command acts on and what the user is told when it cannot act, end to end: the host shell
// plays scenarios of tools/host-shell against the loopback content server, and the test's own SOAP
// session changes the server in between where a scenario marks it. Afterwards the server's items,
// the requests it received, the tree's selection and the menu are checked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/OtherSession.h"
#include "tests/SyncScenarioFixture.h"

namespace {

using namespace scenario;

// The rows of the last project tree the user was shown.
std::string LastProjectTree(const std::string& seen) {
  const size_t tree = seen.rfind("> show tree MainPanel ProjectTree");
  return tree == std::string::npos ? std::string() : seen.substr(tree, seen.find("\n> ", tree + 1) - tree);
}

// The shown row of the tree that reads the text, whole; "" when none does.
std::string RowReading(const std::string& tree, const std::string& text) {
  for (size_t at = tree.find(text); at != std::string::npos; at = tree.find(text, at + 1)) {
    const size_t start = tree.rfind('\n', at) + 1;
    return tree.substr(start, tree.find('\n', at) - start);
  }
  return std::string();
}

// The user holds the cover and page 2 and saves the document node. The save leaves the selection
// on the document node, whose check-in button is not offered (a check-in works on one page), so
// nothing is checked in behind the user's back; each page checked in by its own node is then
// checked in on the server.
TEST_F(SyncScenarioTest, ADocumentSaveLeavesTheSelectionWhereTheUserPutIt) {
  const char script[] = "scenario-document-save-selection.txt";
  const std::string pageByPage = "# the check-in, page by page";
  std::string seen = PlayedPart(script, pageByPage);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::string tree = LastProjectTree(seen);
  EXPECT_NE(RowReading(tree, "Spring brochure").find("(selected)"), std::string::npos) << tree;
  EXPECT_EQ(RowReading(tree, "Page 2").find("(selected)"), std::string::npos) << tree;
  EXPECT_EQ(RowReading(tree, "Cover page").find("(selected)"), std::string::npos) << tree;
  // The save wrote the pages the user holds; the check-in pressed on the document node was not
  // taken, and the server still has both pages checked out to the user.
  EXPECT_FALSE(Item("page-2")["fields"]["Width"].AsString().empty()) << AllItems();
  EXPECT_EQ(fServer.Requests("CheckInPageItem").size(), 0u) << seen;
  EXPECT_EQ(Count(seen, "  host: the user cannot press widget"), 1u) << seen;
  EXPECT_NE(seen.find("it is disabled"), std::string::npos) << seen;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(Item("page-2")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(seen.find("The item is checked in."), std::string::npos) << seen;

  seen = PlayedPart(script, "", pageByPage);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The item is checked in."), 2u) << seen;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "");
  EXPECT_EQ(Item("page-2")["checked_out_by"].AsString(), "");
}

// Another session deletes the project the user has open in the main panel. The delete, the move
// and the add on its items, and a drop onto one of its pages, are each told that the item no longer
// exists on the server, never that the user lacks the right, and none of them sends its change.
TEST_F(SyncScenarioTest, CommandsOnItemsDeletedMeanwhileSayTheyAreGone) {
  const char script[] = "scenario-deleted-meanwhile.txt";
  const std::string marker = "# another session deletes the project";
  std::string seen = PlayedPart(script, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_EQ(other.Delete("prj-spring"), "SUCCESS");
  ASSERT_FALSE(ServerKnows("page-2"));
  const std::string held = AllItems();

  seen = PlayedPart(script, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  // Each press is told that its item is gone (as the selection of the node was before it).
  for (const char* button : {"DeleteButton", "MoveFirstButton", "AddButton"})
    EXPECT_NE(seen.find(std::string("> press MainPanel ") + button +
                        "\n  alert (warning): \"The selected item no longer exists on the server.\""),
              std::string::npos)
        << button << "\n" << seen;
  EXPECT_NE(seen.find("> drag LibraryBrowser LibraryTree A4 portrait onto MainPanel ProjectTree Page 3 (locked for "
                      "print)\n  alert (warning): \"The selected item no longer exists on the server.\""),
            std::string::npos)
      << seen;
  EXPECT_EQ(LastProjectTree(seen).find("Page 3"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("You do not have the right"), std::string::npos) << seen;
  for (const char* op : {"ProcessDragAndDropCommand", "ProcessCopyAndPasteCommand"})
    EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  for (const char* op : {"DeleteItem", "MoveItem", "AddItem", "AddItemFromBranch"})
    EXPECT_EQ(fServer.Requests(op).size(), op == std::string("DeleteItem") ? 1u : 0u) << op;  // the other session's
  EXPECT_TRUE(AllItems() == held) << "the server's items changed";
}

// Another session deletes page 2 while the user holds it and the cover: the save of the document
// node tells that page 2 no longer exists on the server, not that it is not checked out to the
// user, writes nothing for it, and saves the cover.
TEST_F(SyncScenarioTest, ADocumentSaveTellsAPageDeletedMeanwhileAsGone) {
  const char script[] = "scenario-document-save-page-deleted.txt";
  const std::string marker = "# another session deletes page 2";
  std::string seen = PlayedPart(script, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_EQ(other.Delete("page-2"), "SUCCESS");
  const double deleted = fServer.Requests("DeleteItem")[0]["seq"].AsNumber();

  seen = PlayedPart(script, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"These pages no longer exist on the server, and nothing was saved into "
                        "them: Page 2\""),
            1u)
      << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"These pages are not checked out to you, and nothing was saved into them: "
                        "Page 3\""),
            1u)
      << seen;
  EXPECT_FALSE(ServerKnows("page-2"));
  EXPECT_FALSE(ServerKnows("snippet-offer"));
  const qvtest::Json requests = fServer.Requests();
  for (const qvtest::Json& request : requests.AsArray()) {
    if (request["seq"].AsNumber() <= deleted || request["kind"].AsString() != "soap") continue;
    const std::string op = request["op"].AsString();
    if (op == "AddItem") {
      EXPECT_NE(request["values"]["parentID"].AsString(), "page-2");
    }
    if (op == "SetDataFieldsValues" || op == "SetDataFieldValue") {
      EXPECT_NE(request["values"]["itemID"].AsString(), "page-2");
    }
  }
  // The cover, which the user holds, was saved.
  EXPECT_FALSE(Item("page-cover")["fields"]["Width"].AsString().empty()) << AllItems();
}

const char kSessionEnded[] = "alert (error): \"The session has ended: log in again.\"";
const char kMasterNotSaved[] = "alert (error): \"The master document could not be saved to the server.\"";

// The menu's rows that the last "show menu" printed.
std::string LastMenu(const std::string& seen) {
  const size_t menu = seen.rfind("> show menu\n");
  return menu == std::string::npos ? std::string() : seen.substr(menu, seen.find("\n> ", menu + 1) - menu);
}

// A call of the master's save refused for want of a session (the name read, the upload): the user
// is told that the session has ended, then that the master was not saved, and no "saved".
TEST_F(SyncScenarioTest, AMasterSaveWhoseSessionEndedSaysSo) {
  const char script[] = "scenario-session-ended.txt";
  const std::string marker = "# the session ends during the master's save";
  const std::string after = "# the server restarts";
  const struct {
    const char* fault;
    bool nothingWritten;  // refused before the upload: the server's items stay as they were
  } refused[] = {
      {R"({"op": "GetItemNameByID", "match": {"itemID": "master-a4"}, )"
       R"("fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       true},
      {R"({"op": "SaveMediaDocumentByteArray", )"
       R"("fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       false},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.fault);
    TearDown();
    SetUp();
    std::string seen = PlayedPart(script, marker);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    const std::string held = AllItems();
    fServer.Script(c.fault);
    seen = PlayedPart(script, after, marker);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
    const size_t told = seen.find(kSessionEnded);
    ASSERT_NE(told, std::string::npos) << seen;
    EXPECT_EQ(Count(seen, kMasterNotSaved), 1u) << seen;
    EXPECT_GT(seen.find(kMasterNotSaved), told) << seen;
    EXPECT_EQ(seen.find("The master document is saved."), std::string::npos) << seen;
    EXPECT_EQ(fServer.Requests("SaveMediaDocumentByteArray").size(), c.nothingWritten ? 0u : 1u);
    if (c.nothingWritten) {
      EXPECT_TRUE(AllItems() == held) << "the server's items changed";
    }
  }
}

// The server restarts: the refresh of page 2 tells that the session has ended, and from then on
// the menu offers to log in, not to log off; the user logs in again through it.
TEST_F(SyncScenarioTest, AfterTheSessionEndedTheMenuOffersToLogIn) {
  const char script[] = "scenario-session-ended.txt";
  std::string seen = PlayedPart(script, "# the session ends during the master's save");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::string loggedIn = LastMenu(seen);
  ASSERT_NE(loggedIn.find("Log Off demo"), std::string::npos) << loggedIn;
  ASSERT_EQ(loggedIn.find("Log In..."), std::string::npos) << loggedIn;
  fServer.Control("POST", "reset", R"({"what": ["data"]})");

  seen = PlayedPart(script, "# the user logs in again", "# the server restarts");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_NE(seen.find(kSessionEnded), std::string::npos) << seen;
  const std::string ended = LastMenu(seen);
  EXPECT_NE(ended.find("Log In..."), std::string::npos) << ended;
  EXPECT_EQ(ended.find("Log Off"), std::string::npos) << ended;

  const size_t logIns = fServer.Requests("LogIn").size();
  seen = PlayedPart(script, "", "# the user logs in again");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("LogIn").size(), logIns + 1);
  const std::string again = LastMenu(seen);
  EXPECT_NE(again.find("Log Off demo"), std::string::npos) << again;
  EXPECT_EQ(again.find("Log In..."), std::string::npos) << again;
}

}  // namespace
