// What the user is told when a command does less than asked, end to end: the host shell plays the
// scenarios of tools/host-shell against the loopback content server (scripted replies and dropped
// connections where a scenario marks them), and afterwards the server's items, the requests it
// received, the open document and the alerts are checked: each refusal or failure names what was
// not done and why, and nothing is reported done that was not.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "item_trees/PageItemCollections.h"
#include "tests/SyncScenarioFixture.h"

namespace {

using namespace scenario;

// What the user saw from the last occurrence of the line on.
std::string LastLines(const std::string& seen, const std::string& line) {
  const size_t at = seen.rfind(line);
  return at == std::string::npos ? std::string() : seen.substr(at);
}

// ---- A rendering dropped onto a locked frame ---------------------------------------------------

// The brochure loaded with none of its pages checked out: the rendering "Price tag" dropped onto
// the cover's title is refused because the cover is not checked out to the user, and dropped onto
// page 3's price frame because page 3 is locked on the server. Each frame keeps its text and has
// no rendering; nothing is rendered on the server and no page is checked out.
TEST_F(SyncScenarioTest, ARenderingDroppedOntoALockedFrameIsRefusedWithItsReason) {
  const char script[] = "scenario-rendering-on-locked-frame.txt";
  const std::string pageThree = "# the layout view scrolled to page 3";
  const struct {
    const char* stopAt;
    const char* startAfter;
    const char* frame;
    const char* text;
    const char* alert;
  } drops[] = {
      {pageThree.c_str(), "", "Title", "Spring chairs\rfrom the new collection\r",
       "alert (warning): \"The frame keeps what it shows: its page is not checked out to you. Check the page out "
       "first: Cover page\""},
      {"", pageThree.c_str(), "Price", "Price on request\r",
       "alert (warning): \"The frame keeps what it shows: its page is locked on the server, or checked out to another "
       "user: Page 3\""},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.frame);
    if (*drop.startAfter) {
      // The user scrolls the layout view to page 3, where the rendering goes onto the price frame.
      InterfacePtr<IPageList> pages(::GetUIDRef(FrontDocument()), kPageListIID);
      ASSERT_TRUE(pages && pages->GetPageCount() == 3);
      ShowPageInFrontView(::GetUIDRef(FrontDocument()), pages->GetNthPageUID(2));
    }
    const std::string seen = PlayedPart(script, drop.stopAt, drop.startAfter);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
    EXPECT_EQ(Count(seen, drop.alert), 1u) << seen;
    IDocument* document = FrontDocument();
    ASSERT_NE(document, nullptr);
    const UIDRef frame = FindNamedPageItem(document, drop.frame);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(StoryText(frame), drop.text);
    EXPECT_EQ(Tag(frame, "RenderingID"), "");
    EXPECT_EQ(Tag(frame, "ItemReferenceID"), "content-chair");
  }
  for (const char* op : {"RenderItem", "RenderTextFrame", "CheckOutPageItem"})
    EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  for (const char* page : {"page-cover", "page-3"}) EXPECT_EQ(Item(page)["checked_out_by"].AsString(), "") << page;
}

// ---- Deleting the node of an open document --------------------------------------------------------

// The brochure loaded, its cover checked out and its title retyped without a save: the delete
// question for the brochure's node names the cover as checked out to the user and says that the
// open document holds changes not saved, before the user answers. Cancel deletes nothing: the
// server keeps the brochure and its pages, the cover stays checked out to the user, and the
// document stays open with the edit. (Page 3's lock is lifted here: a document holding a locked
// page is refused before any question.)
TEST_F(SyncScenarioTest, TheDeleteQuestionOfAnOpenDocumentNamesItsCheckedOutPagesAndEdits) {
  fServer.Script(R"({"op": "CheckIfItemCanBeEdited", "match": {"itemID": "page-3"}, "times": -1, )"
                 R"("reply": {"CheckIfItemCanBeEditedResult": true}})");
  const std::string seen = PlayedPart("scenario-delete-open-document.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const size_t pressed = seen.find("> press MainPanel DeleteButton\n");
  ASSERT_NE(pressed, std::string::npos) << seen;
  const size_t asked = seen.find("alert (modal): \"Do you want to delete \"Spring brochure\"?", pressed);
  ASSERT_NE(asked, std::string::npos) << seen;
  const size_t answered = seen.find("answered 2", asked);
  ASSERT_NE(answered, std::string::npos) << seen;
  const std::string question = seen.substr(asked, answered - asked);
  EXPECT_NE(question.find("The document is open, and these of its pages are checked out to you: Cover page."),
            std::string::npos)
      << question;
  EXPECT_NE(question.find("The open document holds changes not saved to the server; they are lost with it."),
            std::string::npos)
      << question;

  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
  for (const char* id : {"doc-brochure", "doc-brochure-pages", "page-cover", "page-2", "page-3"})
    EXPECT_TRUE(ServerKnows(id)) << id;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(OpenDocumentCount(), 1);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(StoryText(FindNamedPageItem(document, "Title")), "Spring chairs on sale\r");
  EXPECT_NE(LastLines(seen, "> show tree MainPanel ProjectTree 4").find("Spring brochure"), std::string::npos) << seen;
}

// The same delete while the server leaves the question about the cover unanswered: before the
// question the user reads why it cannot name every page held, and Cancel still deletes nothing.
TEST_F(SyncScenarioTest, TheDeleteQuestionOfAnOpenDocumentTellsWhyItCouldNotAskWhichPagesAreHeld) {
  fServer.Script(R"({"op": "CheckIfItemCanBeEdited", "match": {"itemID": "page-3"}, "times": -1, )"
                 R"("reply": {"CheckIfItemCanBeEditedResult": true}})");
  const char script[] = "scenario-delete-open-document.txt";
  const char press[] = "press MainPanel DeleteButton";
  ASSERT_EQ(PlayedPart(script, press).find("host-shell: "), std::string::npos);
  fServer.Script(R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "drop": true})");
  const std::string seen = PlayedPart(script, "", "answer alert Cancel");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const size_t told = seen.find("alert (error): \"The server cannot be reached: it did not answer.");
  const size_t asked = seen.find("alert (modal): \"Do you want to delete \"Spring brochure\"?");
  ASSERT_NE(told, std::string::npos) << seen;
  ASSERT_NE(asked, std::string::npos) << seen;
  EXPECT_LT(told, asked) << seen;
  const size_t answered = seen.find("answered 2", asked);
  ASSERT_NE(answered, std::string::npos) << seen;
  EXPECT_EQ(seen.substr(asked, answered - asked).find("checked out to you"), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
  for (const char* id : {"doc-brochure", "page-cover", "page-2", "page-3"}) EXPECT_TRUE(ServerKnows(id)) << id;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(OpenDocumentCount(), 1);
}

// ---- The layout selection dropped onto a page node ---------------------------------------------

// The cover checked out and its backdrop (not on the server yet) dropped onto the cover's node
// while the server fails the save: the connection of every AddItem dropped, or every AddItem
// answered with no item. Each time the user reads that the backdrop was not saved and the real
// reason, and nothing is told as saved; the server holds nothing new under the cover and the
// backdrop stays unlinked.
TEST_F(SyncScenarioTest, ASelectionDroppedOntoAPageWhoseSaveFailsNamesTheFrameAndWhy) {
  const struct {
    const char* what;
    const char* script;
    const char* reason;
  } cases[] = {
      {"no answer", R"({"op": "AddItem", "drop": true, "times": -1})",
       "The server cannot be reached: it did not answer. Try again later."},
      {"refused", R"({"op": "AddItem", "reply": {"AddItemResult": ""}, "times": -1})",
       "The server refused to make their items."},
  };
  const char script[] = "scenario-drop-selection-save-fails.txt";
  const std::string failing = "# the server fails the save";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string seen = PlayedPart(script, failing);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    const std::vector<std::string> children = Strings(Item("page-cover")["children"]);
    const size_t itemsBefore = fServer.Control("GET", "items").size();
    fServer.Script(c.script);

    seen = PlayedPart(script, "", failing);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
    EXPECT_EQ(Count(seen, std::string("alert (error): \"These frames were not saved to the server: Backdrop. ") +
                              c.reason + "\""),
              1u)
        << seen;
    EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
    EXPECT_EQ(seen.find("Select a frame"), std::string::npos) << seen;
    EXPECT_GT(fServer.Requests("AddItem").size(), 0u);

    EXPECT_EQ(Strings(Item("page-cover")["children"]), children);
    EXPECT_EQ(fServer.Control("GET", "items").size(), itemsBefore) << AllItems();
    IDocument* document = FrontDocument();
    ASSERT_NE(document, nullptr);
    const UIDRef backdrop = FindNamedPageItem(document, "Backdrop");
    ASSERT_TRUE(backdrop.IsValid());
    EXPECT_EQ(Tag(backdrop, "QuorvaneID"), "");
  }
}

}  // namespace
