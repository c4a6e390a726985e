// Check-out and check-in of the selected server item against the loopback content server: the
// server's check-out state afterwards, the owner label of the main panel, the alerts and the lock
// state of the linked page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ITreeViewMgr.h"
#include "document_sync/CheckOut.h"
#include "document_sync/LinkedPages.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "panel_commands/PanelButtonCommands.h"
#include "item_trees/PageItemCollections.h"
#include "panels/PanelWidgets.h"

namespace {

class CheckOutTest : public LinkedPagesFixture {
 protected:
  // Every item of the linked page and the story of its text frame: locked at 40 % or unlocked at
  // 100 %. The group is not an item of the page's list: its members are.
  void ExpectPageState(int index, bool locked) {
    const UIDList items = OnPage(index);
    ASSERT_FALSE(items.IsEmpty());
    for (int32 i = 0; i < items.Length(); ++i) {
      SCOPED_TRACE(items[i].Get());
      EXPECT_TRUE(locked ? Locked(items.GetRef(i)) : Unlocked(items.GetRef(i)));
      EXPECT_DOUBLE_EQ(::ToDouble(Opacity(items.GetRef(i))), locked ? 40.0 : 100.0);
    }
    if (index == 0) {
      EXPECT_TRUE(locked ? Locked(StoryOf(fTitle)) : Unlocked(StoryOf(fTitle)));
    }
  }
  std::string CheckedOutBy(const std::string& id) { return ServerItem(id)["checked_out_by"].AsString(); }
  static std::string Info(const char* key) { return std::string("information " kFolionetStringPrefix) + key; }
};

TEST_F(CheckOutTest, GrantedCheckOutWithAnEmptyOwnerUnlocksTheLinkedPageAndItsStory) {
  SetLinkedPageLockState(PMString("page-cover"), 1, 40.0);
  ExpectPageState(0, true);
  server->Script(R"({"op": "FetchOwnerOfItem", "reply": {"FetchOwnerOfItemResult": ""}})");
  SetOption("SelectedItemID", "page-cover");
  const size_t from = JournalSize();

  EXPECT_TRUE(CheckOutSelectedPageItem());
  EXPECT_EQ(CheckedOutBy("page-cover"), "demo");
  EXPECT_EQ(OwnerLabel(), Translated(kFolionetStringPrefix "kMTOwnedBy") + " ");
  ExpectPageState(0, false);
  // The group's members were handled, not the group.
  EXPECT_DOUBLE_EQ(::ToDouble(Opacity(fGroup)), 100.0);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Info("kItemSuccesfullyCheckedOut")});
}

TEST_F(CheckOutTest, GrantedCheckOutShowsTheOwnerTheServerNames) {
  SetOption("SelectedItemID", "page-2");
  EXPECT_TRUE(CheckOutSelectedPageItem());
  EXPECT_EQ(OwnerLabel(), Translated(kFolionetStringPrefix "kMTOwnedBy") + " demo");
}

// The owner question after a granted check-out or check-in went unanswered: the label shows no
// answer (neither "Owned by " nor "Owned by nobody"), and why is told after the command's own alert.
TEST_F(CheckOutTest, AnUnansweredOwnerQuestionAfterACheckOutOrInLeavesTheLabelEmptyAndIsTold) {
  server->Script(R"({"op": "FetchOwnerOfItem", "times": 2, "drop": true})");
  SetOption("SelectedItemID", "page-cover");
  size_t from = JournalSize();
  EXPECT_TRUE(CheckOutSelectedPageItem());
  EXPECT_EQ(CheckedOutBy("page-cover"), "demo");
  EXPECT_EQ(OwnerLabel(), "");
  ExpectPageState(0, false);
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{Info("kItemSuccesfullyCheckedOut"),
                                                    "error " kFolionetStringPrefix "kServerUnansweredStringKey"}));
  from = JournalSize();
  EXPECT_TRUE(CheckInSelectedPageItem());
  EXPECT_EQ(OwnerLabel(), "");
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{Info("kItemSuccesfullyCheckedIn"),
                                                    "error " kFolionetStringPrefix "kServerUnansweredStringKey"}));
}

// A refusal, a fault or a dropped connection: the alert (the refusal, the fault's reason, or that the
// server did not answer), and neither the server's state, the label nor the page changes.
TEST_F(CheckOutTest, RefusedOrFailedCheckOutChangesNothing) {
  struct Case {
    const char* what;
    const char* item;
    const char* script;  // "" for none
    const char* alert;
  };
  const std::string refused = Info("kItemCouldNotBeCheckedOut");
  const std::string lost =
      "error The server got the request, but its answer was lost (the server gave no answer), so it may have been "
      "done. What is shown now was read from the server again: check it before you try again.";
  const std::string faulted = "error It was not done: the server refused it: down.";
  const Case cases[] = {
      {"locked on the server", "page-3", "", refused.c_str()},
      {"refused", "page-cover", R"({"op": "CheckOutPageItem", "reply": {"CheckOutPageItemResult": false}})",
       refused.c_str()},
      {"fault", "page-cover", R"({"op": "CheckOutPageItem", "fault": {"code": "Receiver", "reason": "down"}})",
       faulted.c_str()},
      // The server got the request: the page is asked for again, and found not held.
      {"dropped", "page-cover", R"({"op": "CheckOutPageItem", "drop": true})", lost.c_str()},
  };
  SetLinkedPageLockState(PMString("page-cover"), 1, 40.0);
  SetPanelWidgetText(PMString("before"), kOwnerLabelWidgetID, kMainPanelWidgetID);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.script) server->Script(c.script);
    SetOption("SelectedItemID", c.item);
    const size_t from = JournalSize();
    EXPECT_FALSE(CheckOutSelectedPageItem());
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert});
    EXPECT_EQ(CheckedOutBy(c.item), "");
    EXPECT_EQ(OwnerLabel(), "before");
    ExpectPageState(0, true);
  }
}

// The server grants the check-out but its page cannot be read to bring the document's page up to
// date: the check-out is given back and the page stays locked. A read that went unanswered or found
// the session ended is told by that cause after the page's message.
TEST_F(CheckOutTest, AnUnreadServerPageGivesTheCheckOutBackAndTellsWhy) {
  const std::string notUpdated =
      "error The page could not be brought up to date from the server, so it was not checked out: page-cover";
  const struct {
    const char* what;
    const char* script;
    std::vector<std::string> told;
  } cases[] = {
      {"no rendition", R"({"op": "BuildPublishXml", "reply": {"BuildPublishXmlResult": ""}})", {notUpdated}},
      {"dropped", R"({"op": "BuildPublishXml", "drop": true})",
       {notUpdated, "error " kFolionetStringPrefix "kServerUnansweredStringKey"}},
      {"session ended",
       R"({"op": "BuildPublishXml", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       {notUpdated, "error " kFolionetStringPrefix "kSessionEndedStringKey"}},
  };
  SetLinkedPageLockState(PMString("page-cover"), 1, 40.0);
  SetOption("SelectedItemID", "page-cover");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Script(c.script);
    const size_t from = JournalSize();
    EXPECT_FALSE(CheckOutSelectedPageItem());
    EXPECT_EQ(Alerts(from), c.told);
    EXPECT_EQ(CheckedOutBy("page-cover"), "");
    ExpectPageState(0, true);
  }
}

TEST_F(CheckOutTest, AcceptedCheckInShowsTheOwnerOrNobodyAndLocksOnlyTheFirstLinkedPage) {
  struct Case {
    const char* item;
    int page;
    std::string label;
  };
  const std::string ownedBy = Translated(kFolionetStringPrefix "kMTOwnedBy") + " ";
  const Case cases[] = {
      {"page-2", 1, ownedBy + Translated(kFolionetStringPrefix "kMTOwnedByUserNobody")},  // no owner
      {"page-cover", 0, ownedBy + "demo"},                                                // owned by demo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetOption("SelectedItemID", c.item);
    ASSERT_TRUE(CheckOutSelectedPageItem());
    ExpectPageState(c.page, false);
    const size_t from = JournalSize();
    EXPECT_TRUE(CheckInSelectedPageItem());
    EXPECT_EQ(CheckedOutBy(c.item), "");
    EXPECT_EQ(OwnerLabel(), c.label);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{Info("kItemSuccesfullyCheckedIn")});
    ExpectPageState(c.page, true);
  }
  // The third page carries the id of the second as well: only the first in page order is handled.
  EXPECT_TRUE(Unlocked(fThird));
  EXPECT_DOUBLE_EQ(::ToDouble(Opacity(fThird)), 100.0);
}

// A refused check-in changes nothing on the page: the user still holds it checked out, and its
// edits, not saved, can still be saved.
TEST_F(CheckOutTest, RefusedCheckInKeepsTheLabelAndLeavesThePageUnlocked) {
  SetOption("SelectedItemID", "page-cover");
  ASSERT_TRUE(CheckOutSelectedPageItem());
  SetPanelWidgetText(PMString("before"), kOwnerLabelWidgetID, kMainPanelWidgetID);
  server->Script(R"({"op": "CheckInPageItem", "reply": {"CheckInPageItemResult": false}})");
  const size_t from = JournalSize();
  EXPECT_FALSE(CheckInSelectedPageItem());
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Info("kItemCouldNotBeCheckedIn")});
  EXPECT_EQ(OwnerLabel(), "before");
  EXPECT_EQ(CheckedOutBy("page-cover"), "demo");
  ExpectPageState(0, false);
}

// Closing the changed document with the cover checked out, the user answers "Check in". A check-in
// the server refuses names the page; one that went unanswered or found the session ended names the
// page with that cause; a question about the page that went unanswered is told by its cause and
// offers nothing the server did not answer.
TEST_F(CheckOutTest, CheckInOnCloseTellsWhyAPageWasNotCheckedIn) {
  SetOption("SelectedItemID", "page-cover");
  ASSERT_TRUE(CheckOutSelectedPageItem());
  fDoc.GetDataBase()->SetModified();
  const std::string question = "modal The document is closing with changes not saved, and these of its pages are "
                               "checked out to you: Cover page. Check them in now? The server keeps what was last "
                               "saved to it.";
  const struct {
    const char* what;
    const char* script;
    std::vector<std::string> told;
  } cases[] = {
      {"refused", R"({"op": "CheckInPageItem", "reply": {"CheckInPageItemResult": false}})",
       {question, "error These pages could not be checked in: Cover page"}},
      {"dropped", R"({"op": "CheckInPageItem", "drop": true})",
       {question, "error These pages could not be checked in (the server gave no answer): Cover page"}},
      {"session ended",
       R"({"op": "CheckInPageItem", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       {question, "error These pages could not be checked in (the session has ended: log in again): Cover page"}},
      {"question dropped", R"({"op": "CheckItemIsCheckedOut", "drop": true})",
       {"error " kFolionetStringPrefix "kServerUnansweredStringKey"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Script(c.script);
    if (c.told.size() > 1) host::QueueAnswer("alert", "Check in");
    const size_t from = JournalSize();
    OfferCheckInBeforeClose(fDoc);
    EXPECT_EQ(Alerts(from), c.told);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    EXPECT_EQ(CheckedOutBy("page-cover"), "demo");
  }
}

// With no item selected (an empty id) neither command touches a page: not even the third page,
// which is linked to nothing, whether the server refuses the empty id or grants it.
TEST_F(CheckOutTest, AnEmptySelectedIdLocksAndUnlocksNoPage) {
  SetPageItemTag(fPage[2], "QuorvaneID", "");
  SetOption("SelectedItemID", "");
  // With no item selected neither command asks the server or reports anything: a server that
  // would grant the empty id must not make an unlinked page change.
  EXPECT_FALSE(CheckInSelectedPageItem());
  for (int page : {0, 1, 2}) {
    SCOPED_TRACE(page);
    ExpectPageState(page, false);
  }
  SetPageItemLocks(fThird, 1, 1, 40.0);
  EXPECT_FALSE(CheckOutSelectedPageItem());
  ExpectPageState(2, true);
  EXPECT_EQ(server->Requests("CheckInPageItem").size(), 0u);
  EXPECT_EQ(server->Requests("CheckOutPageItem").size(), 0u);
  for (const char* id : {"page-cover", "page-2", "page-3"}) EXPECT_EQ(CheckedOutBy(id), "") << id;
}

TEST_F(CheckOutTest, TheMainPanelsButtonsRunTheCommandsOnTheSelectedItem) {
  // The page selected in the main panel's project tree (its root row here).
  InterfacePtr<IProjectTVDataModel> model(Model());
  ASSERT_TRUE(model);
  model->SetRoot(PMString("page-2"), kFalse, kFalse, kProjectTreeKind);
  IControlView* tree = host::ui::FindWidget(ShowPanel(kMainPanelWidgetID), kProjectTreeWidgetID);
  ASSERT_TRUE(tree);
  InterfacePtr<ITreeViewMgr>(tree, kTreeViewMgrIID)->ChangeRoot(kTrue);
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, 0));
  RunPanelButton(kCheckOutButtonWidgetID);
  EXPECT_EQ(CheckedOutBy("page-2"), "demo");
  RunPanelButton(kCheckInButtonWidgetID);
  EXPECT_EQ(CheckedOutBy("page-2"), "");
}

}  // namespace
