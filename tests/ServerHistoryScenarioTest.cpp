// What the server holds after Loads, check-outs and saves, end to end: the host shell plays the
// scenarios of tools/host-shell against the loopback content server, and where a scenario marks it,
// another user's SOAP session changes the server in between. A Load builds a page from what the
// server holds; a check-out brings a page the server changed up to date; a save deletes on the
// server only what the user removed from what the document got, leaves every frame of the page
// under it with its text, and keeps each item's server id and each text in one place.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/OtherSession.h"
#include "tests/SyncScenarioFixture.h"

namespace {

using namespace scenario;

const char kSaved[] = "The items were saved.";
const char kRefreshed[] =
    "The page had changed on the server since this document got it, and now shows what the server holds: Cover page";
const char kRefreshedNotKnown[] =
    "The server's page could not be read when this document last got it, so the page was brought up to date and "
    "now shows what the server holds: Cover page";

// The attribute XML of a text frame as a page save stores it, on the cover's empty space.
const char kNoteAttrs[] =
    R"(<attrs><attr name="Z-Index" value="3" /><attr name="X" value="105" /><attr name="Y" value="250" />)"
    R"(<attr name="Width" value="120" /><attr name="Height" value="20" /></attrs>)";

std::string Paragraph(const std::string& text) { return "<ParagraphStyle><![CDATA[" + text + "]]></ParagraphStyle>"; }

// What another user adds to the cover: a snippet holding one text frame, a note with its
// attributes and text.
struct EditorsNote {
  std::string snippet;
  std::string note;
};
void AddEditorsNote(OtherSession& editor, EditorsNote* added) {
  added->snippet = editor.Add("P_Snippet", "page-cover", "New snippet");
  added->note = editor.Add("P_TextFrame", added->snippet, "TextFrame");
  ASSERT_FALSE(added->note.empty());
  ASSERT_TRUE(editor.StoreAttributes(added->note, kNoteAttrs));
  ASSERT_TRUE(editor.StoreText(added->note, Paragraph("Editor's note")));
}

class ServerHistoryScenarioTest : public SyncScenarioTest {
 protected:
  // The sequence number of the last request the server received.
  double LastRequest() {
    const qvtest::Json requests = fServer.Requests();
    return requests.size() == 0 ? 0.0 : requests[requests.size() - 1]["seq"].AsNumber();
  }
  // The page item of the front document linked to the server item; invalid when none.
  static UIDRef Linked(const std::string& id) {
    IDocument* document = FrontDocument();
    return document ? FindTaggedPageItem(document, "QuorvaneID", id) : UIDRef();
  }
};

// Saved, then loaded: the Load builds the cover from what the server holds, the server's title with
// the saved text and the backdrop the save made among it, and the next save deletes nothing. A
// Load over an edit not saved of the page the user holds asks first: Cancel keeps the edit, OK
// replaces it.
TEST_F(ServerHistoryScenarioTest, ALoadAfterASaveShowsWhatTheServerHoldsAndTheNextSaveKeepsIt) {
  const char kScript[] = "scenario-load-after-save.txt";
  const std::string reload = "# load the saved cover";
  const std::string edit = "# load over an edit not saved";
  std::string seen = PlayedPart(kScript, reload);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::vector<std::string> saved = SnippetMembers("page-cover");
  ASSERT_EQ(saved.size(), 1u) << AllItems();  // the backdrop
  const double before = LastRequest();

  seen = PlayedPart(kScript, edit, reload);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
  EXPECT_EQ(SnippetMembers("page-cover"), saved);
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  // The rendition the Load built came from the server's items, not from a file.
  bool composed = false;
  const qvtest::Json requests = fServer.Requests();
  for (const qvtest::Json& request : requests.AsArray())
    composed = composed || (request["seq"].AsNumber() > before &&
                            request["path"].AsString().rfind("/quillworks/files/rendered/", 0) == 0);
  EXPECT_TRUE(composed);
  const UIDRef title = Linked("frame-cover-title");
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Spring chairs on sale\r");
  EXPECT_TRUE(Linked(saved[0]).IsValid()) << seen;
  EXPECT_TRUE(Linked("frame-cover-photo").IsValid()) << seen;
  EXPECT_NE(ServerText("frame-cover-title").find("Spring chairs on sale"), std::string::npos);

  const double edited = LastRequest();
  seen = PlayedPart(kScript, "", edit);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const std::string question =
      "alert (modal): \"The page Cover page holds changes not saved to the server. Loading it replaces them with "
      "what the server holds. Load it anyway?\"";
  const size_t first = seen.find(question);
  ASSERT_NE(first, std::string::npos) << seen;
  const size_t second = seen.find(question, first + 1);
  ASSERT_NE(second, std::string::npos) << seen;
  // Cancelled, the first Load fetched nothing; the second did, and the typed words are gone.
  EXPECT_EQ(RequestsAfter("BuildPublishXml", edited), 1u);
  const std::string after = seen.substr(second);
  EXPECT_EQ(after.find("Unsaved words"), std::string::npos) << after;
  EXPECT_EQ(StoryText(Linked("frame-cover-title")), "Spring chairs on sale\r");
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
}

// Another user adds a frame to the cover between the Load and the check-out: the check-out brings
// the cover up to date and says so, and the save deletes nothing of the other user's work.
TEST_F(ServerHistoryScenarioTest, ACheckOutBringsThePageUpToDateAndTheSaveKeepsAnotherUsersFrame) {
  const char kScript[] = "scenario-stale-check-out.txt";
  const std::string marker = "# another user adds a frame to the cover";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  EditorsNote added;
  ASSERT_NO_FATAL_FAILURE(AddEditorsNote(editor, &added));
  const std::string& snippet = added.snippet;
  const std::string& note = added.note;
  ASSERT_TRUE(editor.CheckIn("page-cover"));

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kRefreshed), 1u) << seen;
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
  EXPECT_TRUE(ServerKnows(snippet));
  EXPECT_EQ(Strings(Item(snippet)["children"]), std::vector<std::string>{note});
  EXPECT_NE(Item(note)["content_xml"].AsString().find("Editor's note"), std::string::npos);
  const UIDRef frame = Linked(note);
  ASSERT_TRUE(frame.IsValid()) << seen;
  EXPECT_EQ(StoryText(frame), "Editor's note\r");
}

// The Load gets a publish file that lags behind the server: its cover holds a title frame the
// server does not know, not the server's title and photo. What the Load built is recorded, so the
// check-out finds the cover changed and brings it up to date, and the save adds nothing: the server
// keeps its cover's two frames, each once, and the document's cover shows them.
TEST_F(ServerHistoryScenarioTest, ACoverLoadedFromALaggingFileIsBroughtUpToDateAtItsCheckOut) {
  std::string brochure = DemoBrochure();
  const size_t from = brochure.find("<TextFrame Z-Index=\"0\"");
  const size_t to = brochure.find("</Page>", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  ASSERT_NE(brochure.substr(from, to - from).find("QuorvaneID=\"frame-cover-photo\""), std::string::npos);
  brochure.replace(from, to - from,
                   R"(<TextFrame X="105" Y="40" Width="170" Height="40" Z-Index="0" Name="Title" )"
                   R"(QuorvaneFieldname="Title" ItemReferenceID="content-chair">)" +
                       Paragraph("Spring collection") + "</TextFrame>");
  ScriptBrochureOnce(brochure);
  const std::vector<std::string> coverBefore = Strings(Item("page-cover")["children"]);
  ASSERT_EQ(coverBefore, (std::vector<std::string>{"frame-cover-title", "frame-cover-photo"}));

  const std::string seen = PlayedPart("scenario-stale-check-out.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kRefreshed), 1u) << seen;
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  // The server: the cover's frames as they were, none made again, none deleted.
  EXPECT_EQ(fServer.Requests("AddItem").size(), 0u) << AllItems();
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u) << AllItems();
  EXPECT_EQ(Strings(Item("page-cover")["children"]), coverBefore) << AllItems();
  // The document: the cover shows the server's title and photo, each once, and not the file's
  // title the server never held.
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Title");
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(Tag(title, "QuorvaneID"), "frame-cover-title");
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(TaggedPageItems(document, "Name", "Title").size(), 1u);
  EXPECT_EQ(TaggedPageItems(document, "QuorvaneID", "frame-cover-title").size(), 1u);
  EXPECT_EQ(TaggedPageItems(document, "QuorvaneID", "frame-cover-photo").size(), 1u);
}

// The cover saved and checked in; another user checks it out, retypes the saved title on the server
// and checks it in. The next check-out brings the other user's text into the document, and the
// save keeps it in the same server item: no item is deleted or made again.
TEST_F(ServerHistoryScenarioTest, UsersHoldingThePageInTurnKeepEachOthersTextAndTheItemsIds) {
  const char kScript[] = "scenario-hand-over.txt";
  const std::string marker = "# another user retypes the title";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  // The first check-out found the cover as the Load got it.
  EXPECT_EQ(seen.find(kRefreshed), std::string::npos) << seen;
  // The save wrote the typed title into the server's title and made a server item of the backdrop.
  const std::vector<std::string> members = SnippetMembers("page-cover");
  ASSERT_EQ(members.size(), 1u) << AllItems();
  const std::string titleId = "frame-cover-title";
  ASSERT_NE(ServerText(titleId).find("Spring chairs on sale"), std::string::npos) << AllItems();
  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  ASSERT_TRUE(editor.StoreStaticText(titleId, Paragraph("Editor's title")));
  ASSERT_TRUE(editor.CheckIn("page-cover"));
  const double handedOver = LastRequest();

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kRefreshed), 1u) << seen;
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  EXPECT_EQ(RequestsAfter("DeleteItem", handedOver), 0u);
  EXPECT_EQ(RequestsAfter("AddItem", handedOver), 0u);
  EXPECT_EQ(SnippetMembers("page-cover"), members);
  EXPECT_EQ(StaticTextOf(titleId), "text-cover-title");
  const std::string text = ServerText(titleId);
  EXPECT_NE(text.find("Editor's title"), std::string::npos) << text;
  EXPECT_EQ(text.find("Spring chairs on sale"), std::string::npos) << text;
  const UIDRef title = Linked(titleId);
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Editor's title\r");
}

// The cover saved and checked in; another user retypes its title, and its backdrop is deleted. The
// user's next check-out cannot read the cover, and its give-back goes unanswered, so the cover stays
// checked out on the server while the document still shows what it got before. The save writes
// nothing: the document's record of the cover is not the server's cover now, and the user is told
// to check the page out again. The server keeps the other user's title and the backdrop stays gone.
TEST_F(ServerHistoryScenarioTest, ASaveOfAPageTheServerChangedSinceTheDocumentGotItWritesNothing) {
  const char kScript[] = "scenario-hand-over.txt";
  const std::string marker = "# another user retypes the title";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::vector<std::string> members = SnippetMembers("page-cover");
  ASSERT_EQ(members.size(), 1u) << AllItems();
  const std::string backdropId = members[0];
  const std::string titleId = "frame-cover-title";
  ASSERT_EQ(Item(backdropId)["kind"].AsString(), "P_Rectangle");
  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  ASSERT_TRUE(editor.StoreStaticText(titleId, Paragraph("Editor's title")));
  ASSERT_TRUE(editor.CheckIn("page-cover"));
  // The backdrop is deleted from the user's other workstation (the editor may not delete).
  OtherSession elsewhere(fServer.Url());
  ASSERT_TRUE(elsewhere.LoggedIn());
  ASSERT_EQ(elsewhere.Delete(backdropId), "SUCCESS");
  fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "page-cover"}, "drop": true})");
  fServer.Script(R"({"op": "CheckInPageItem", "match": {"pageItemID": "page-cover"}, "drop": true})");
  const double handedOver = LastRequest();

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The page could not be brought up to date from the server; it stays checked out to you on "
                        "the server, but is not unlocked here: Cover page"),
            1u)
      << seen;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(Count(seen, "The page is not up to date with the server: another user changed it since this document "
                        "got it, or the document could not read it then. Nothing of it was saved; check the page out "
                        "again to bring it up to date: Cover page"),
            1u)
      << seen;
  EXPECT_EQ(seen.find(kSaved), std::string::npos) << seen;
  for (const char* op : {"AddItem", "SetItemsByXml", "SetItemsContentByXml", "CreateStaticTextItem", "DeleteItem",
                         "SetDataFieldsValues"})
    EXPECT_EQ(RequestsAfter(op, handedOver), 0u) << op;
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>{}) << AllItems();
  EXPECT_FALSE(ServerKnows(backdropId));
  const std::vector<std::string> cover = Strings(Item("page-cover")["children"]);
  EXPECT_NE(std::find(cover.begin(), cover.end(), titleId), cover.end()) << AllItems();
  const std::string text = ServerText(titleId);
  EXPECT_NE(text.find("Editor's title"), std::string::npos) << text;
  EXPECT_EQ(text.find("Spring chairs on sale"), std::string::npos) << text;
  // The document keeps what it got: the edit is not lost, and the next check-out brings the page up
  // to date.
  const UIDRef title = Linked(titleId);
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Spring chairs on sale\r");
}

// The server's page read fails once: at the Load (the call dropped, refused, or its rendition not
// served), or after the first save (the call dropped). Another user then adds a frame to the cover
// and retypes its title. The document did not learn what it got of the cover, and the next
// check-out brings the cover up to date all the same, saying why: the document shows the other
// user's frame and title, and the save keeps both on the server.
enum class ReadFailure { kDropped, kRefused, kNotServed };
struct PageReadFailedCase {
  const char* what;
  const char* script;
  const char* failAt;    // the marker after which the read fails; "" when before the first step
  const char* handOver;  // the marker where another user changes the cover
  ReadFailure failure;
};
void PrintTo(const PageReadFailedCase& c, std::ostream* os) { *os << c.what; }
const char kLoadReadAt[] = "";
const char kStaleCheckOut[] = "scenario-stale-check-out.txt";
const char kFrameAdded[] = "# another user adds a frame to the cover";
const char kHandOver[] = "scenario-hand-over.txt";
const char kTitleRetyped[] = "# another user retypes the title";
const PageReadFailedCase kPageReadFailedCases[] = {
    {"the Load's read dropped", kStaleCheckOut, kLoadReadAt, kFrameAdded, ReadFailure::kDropped},
    {"the Load's read refused", kStaleCheckOut, kLoadReadAt, kFrameAdded, ReadFailure::kRefused},
    {"the Load's rendition not served", kStaleCheckOut, kLoadReadAt, kFrameAdded, ReadFailure::kNotServed},
    {"the save's read dropped", kHandOver, "# the cover saved", kTitleRetyped, ReadFailure::kDropped},
};

class PageReadFailedTest : public ServerHistoryScenarioTest,
                           public ::testing::WithParamInterface<PageReadFailedCase> {
 protected:
  // The next BuildPublishXml of the cover fails as the case has it.
  void FailNextReadOfTheCover(ReadFailure failure) {
    const std::string entry = R"({"op": "BuildPublishXml", "match": {"itemID": "page-cover"}, )";
    const std::string missing = "quillworks/files/renditions/cover-not-served.xml";
    switch (failure) {
      case ReadFailure::kDropped:
        fServer.Script(entry + R"("drop": true})");
        break;
      case ReadFailure::kRefused:
        fServer.Script(entry + R"("reply": {"BuildPublishXmlResult": ""}})");
        break;
      case ReadFailure::kNotServed:
        fServer.Script(entry + R"("reply": {"BuildPublishXmlResult": ")" + fServer.Url() + missing + R"("}})");
        fServer.Script(R"({"path": "/)" + missing + R"(", "http_status": 404})");
        break;
    }
  }
  // The next BuildPublishXml of the cover answers the cover as the server composes it now: the
  // save's read of the cover before it writes, which finds the cover as the document got it.
  void PassOnNextReadOfTheCover() {
    OtherSession reader(fServer.Url());
    const std::string now = reader.Rendition("page-cover");
    ASSERT_NE(now.find("/rendered/"), std::string::npos) << now;
    fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "page-cover"}, "reply": )"
                   R"({"BuildPublishXmlResult": ")" + now + R"("}})");
  }
  // How many reads of the cover the scripted failure answered.
  size_t FailedReadsOfTheCover() {
    size_t count = 0;
    const qvtest::Json requests = fServer.Requests("BuildPublishXml");
    for (const qvtest::Json& request : requests.AsArray()) {
      if (request["values"]["itemID"].AsString() != "page-cover" || request["answer"].AsString() != "script") continue;
      // The read passed on is answered with a composed rendition; the failures are not.
      const qvtest::Json& script = request["script"];
      const bool passedOn = script.Has("reply") && script["reply"].Has("BuildPublishXmlResult") &&
                            script["reply"]["BuildPublishXmlResult"].AsString().find("/rendered/") != std::string::npos;
      count += !passedOn;
    }
    return count;
  }
};

TEST_P(PageReadFailedTest, ACheckOutAfterAFailedReadOfThePageBringsItUpToDateAndTheSaveKeepsIt) {
  const PageReadFailedCase& c = GetParam();
  std::string seen;
  if (std::string(c.failAt).empty()) {
    FailNextReadOfTheCover(c.failure);
    seen = PlayedPart(c.script, c.handOver);
  } else {
    seen = PlayedPart(c.script, c.failAt);
    ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    // The save reads the cover before it writes; the read after the save is the one that fails.
    ASSERT_NO_FATAL_FAILURE(PassOnNextReadOfTheCover());
    FailNextReadOfTheCover(c.failure);
    seen = PlayedPart(c.script, c.handOver, c.failAt);
  }
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_EQ(FailedReadsOfTheCover(), 1u) << seen;
  const std::string title = "frame-cover-title";
  ASSERT_EQ(Item(title)["kind"].AsString(), "P_TextFrame") << AllItems();

  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  EditorsNote added;
  ASSERT_NO_FATAL_FAILURE(AddEditorsNote(editor, &added));
  const std::string& snippet = added.snippet;
  const std::string& note = added.note;
  ASSERT_TRUE(editor.StoreStaticText(title, Paragraph("Editor's title")));
  ASSERT_TRUE(editor.CheckIn("page-cover"));
  const double handedOver = LastRequest();

  seen = PlayedPart(c.script, "", c.handOver);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kRefreshedNotKnown), 1u) << seen;
  EXPECT_EQ(seen.find(kRefreshed), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  EXPECT_EQ(RequestsAfter("DeleteItem", handedOver), 0u);
  // The server keeps the other user's frame and title text.
  EXPECT_EQ(Strings(Item(snippet)["children"]), std::vector<std::string>{note}) << AllItems();
  EXPECT_NE(ServerText(note).find("Editor's note"), std::string::npos) << AllItems();
  const std::string text = ServerText(title);
  EXPECT_NE(text.find("Editor's title"), std::string::npos) << text;
  EXPECT_EQ(text.find("Spring chairs"), std::string::npos) << text;
  // The document shows them.
  const UIDRef noteFrame = Linked(note);
  ASSERT_TRUE(noteFrame.IsValid()) << seen;
  EXPECT_EQ(StoryText(noteFrame), "Editor's note\r");
  const UIDRef titleFrame = Linked(title);
  ASSERT_TRUE(titleFrame.IsValid()) << seen;
  EXPECT_EQ(StoryText(titleFrame), "Editor's title\r");
}
INSTANTIATE_TEST_SUITE_P(ServerHistoryScenarioTest, PageReadFailedTest, ::testing::ValuesIn(kPageReadFailedCases),
                         CaseName<PageReadFailedCase>);

// Another user adds to the cover an item stored without its attributes, or with only its place and
// size (as another client leaves one, or an add the server answered too late). The check-out
// rebuilds the cover from what can be built, names the item with why, and hands the page to the
// user; the save keeps the item on the server as it is, under its snippet.
struct BareItemCase {
  const char* what;
  const char* kind;
  const char* attrs;  // the attribute XML stored; "" for none
};
void PrintTo(const BareItemCase& c, std::ostream* os) { *os << c.what; }
const BareItemCase kBareItemCases[] = {
    {"a frame without attributes", "P_TextFrame", ""},
    {"a frame with only its place and size", "P_TextFrame",
     R"(<attrs><attr name="X" value="40" /><attr name="Y" value="40" /><attr name="Width" value="50" />)"
     R"(<attr name="Height" value="20" /></attrs>)"},
    {"a rectangle without attributes", "P_Rectangle", ""},
};
class BareItemTest : public ServerHistoryScenarioTest, public ::testing::WithParamInterface<BareItemCase> {};

TEST_P(BareItemTest, AnItemThatCannotBeBuiltIsNamedAndKeptAndThePageIsCheckedOut) {
  const BareItemCase& c = GetParam();
  std::string seen = PlayedPart(kStaleCheckOut, kFrameAdded);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  const std::string snippet = editor.Add("P_Snippet", "page-cover", "Bare snippet");
  const std::string bare = editor.Add(c.kind, snippet, "Bare");
  ASSERT_FALSE(bare.empty());
  if (*c.attrs) {
    ASSERT_TRUE(editor.StoreAttributes(bare, c.attrs));
  }
  ASSERT_TRUE(editor.CheckIn("page-cover"));
  const std::string attributes = Item(bare)["attributes_xml"].AsString();

  seen = PlayedPart(kStaleCheckOut, "", kFrameAdded);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("could not be brought up to date"), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The item is checked out to you."), 1u) << seen;
  EXPECT_EQ(Count(seen, kRefreshed), 1u) << seen;
  const size_t told = seen.find("These items of the server's page could not be built, and stay on the server as they "
                                "are: ");
  ASSERT_NE(told, std::string::npos) << seen;
  const std::string named = seen.substr(told, seen.find('\n', told) - told);
  EXPECT_NE(named.find("Name=\"Bare\" is left out: it has no Z-Index"), std::string::npos) << named;
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  // The document shows the cover as the server holds it, but for the item it could not build.
  EXPECT_TRUE(Linked("frame-cover-title").IsValid()) << seen;
  EXPECT_FALSE(Linked(bare).IsValid()) << seen;
  // The server keeps the item as it was, under its snippet.
  ASSERT_TRUE(ServerKnows(bare)) << AllItems();
  EXPECT_EQ(Item(bare)["parent"].AsString(), snippet);
  EXPECT_EQ(Item(bare)["attributes_xml"].AsString(), attributes);
  const qvtest::Json deletes = fServer.Requests("DeleteItem");
  for (const qvtest::Json& request : deletes.AsArray()) EXPECT_NE(request["values"]["itemID"].AsString(), bare);
}
INSTANTIATE_TEST_SUITE_P(ServerHistoryScenarioTest, BareItemTest, ::testing::ValuesIn(kBareItemCases),
                         CaseName<BareItemCase>);

// The brochure closed after a save and loaded again: the server composes it from what it holds, so
// the frames come back linked to their items (the backdrop to the one the save made, the title to
// the server's with the saved text), and the next save changes those items
// (the backdrop's fill) without deleting or making any.
TEST_F(ServerHistoryScenarioTest, AReloadedDocumentKeepsItsFrameLinksAndTheItemsTheirIds) {
  // The first Load only takes the scenario's publish file.
  ScriptBrochureOnce(DemoBrochure());
  const char kScript[] = "scenario-reopen.txt";
  const std::string marker = "# load again";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_EQ(OpenDocumentCount(), 0) << seen;
  const std::vector<std::string> members = SnippetMembers("page-cover");
  ASSERT_EQ(members.size(), 1u) << AllItems();  // the backdrop
  const double closed = LastRequest();

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("alert (error)"), std::string::npos) << seen;
  ASSERT_EQ(OpenDocumentCount(), 1);
  const UIDRef backdrop = Linked(members[0]);
  const UIDRef title = Linked("frame-cover-title");
  ASSERT_TRUE(backdrop.IsValid() && title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Spring chairs on sale\r");
  EXPECT_EQ(FillOf(backdrop), "Sky");
  EXPECT_EQ(RequestsAfter("DeleteItem", closed), 0u);
  EXPECT_EQ(RequestsAfter("AddItem", closed), 0u);
  EXPECT_EQ(SnippetMembers("page-cover"), members);
  EXPECT_NE(Item(members[0])["attributes_xml"].AsString().find(R"(<attr name="Background" value="Sky" />)"),
            std::string::npos)
      << Item(members[0])["attributes_xml"].AsString();
  EXPECT_EQ(Count(seen, kSaved), 1u) << seen;
}

// The cover loaded from the server: its title frame keeps its text in its static-text item. Two
// saves of retyped text leave the last text there and nowhere else, and a Load shows it.
TEST_F(ServerHistoryScenarioTest, AFramesTextLivesInOnePlaceOnTheServer) {
  const std::string seen = PlayedPart("scenario-static-title.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kSaved), 2u) << seen;
  const std::string content = Item("text-cover-title")["fields"]["Content"].AsString();
  EXPECT_NE(content.find("Summer chairs"), std::string::npos) << content;
  for (const char* old : {"Spring chairs on sale", "from the new collection"})
    EXPECT_EQ(content.find(old), std::string::npos) << content;
  EXPECT_EQ(Item("frame-cover-title")["content_xml"].AsString(), "");
  const UIDRef title = Linked("frame-cover-title");
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Summer chairs\r");
}

// The cover's saved title moved onto page 2: page 2's save makes it anew under page 2, the cover's
// save deletes the item the cover no longer shows, and page 2's next save finds it where it is.
// Every save says "saved", and the title exists on the server once, under page 2, with its text.
TEST_F(ServerHistoryScenarioTest, AFrameMovedToAnotherPageEndsUnderThatPageWithItsText) {
  // The brochure made from a master of two pages a spread: the cover and page 2 share the spread,
  // so the title moves from one onto the other.
  std::string brochure = DemoBrochure();
  const std::string element = "<Document Name=\"Brochure\"";
  ASSERT_NE(brochure.find(element), std::string::npos);
  brochure.replace(brochure.find(element), element.size(), element + " MasterFilename=\"masters/two-up-master.indd\"");
  ScriptBrochureOnce(brochure);
  const std::string seen = PlayedPart("scenario-title-to-page-2.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_NE(seen.find("\"Title\" now lies at 60 60, on a page"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("alert (error)"), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kSaved), 4u) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Title");
  ASSERT_TRUE(title.IsValid());
  const std::string id = Tag(title, "QuorvaneID");
  const std::vector<std::string> onPage2 = SnippetMembers("page-2");
  EXPECT_EQ(std::count(onPage2.begin(), onPage2.end(), id), 1) << AllItems();
  EXPECT_NE(Item(id)["content_xml"].AsString().find("Spring chairs on sale"), std::string::npos);
  for (const std::string& member : SnippetMembers("page-cover"))
    EXPECT_NE(Item(member)["kind"].AsString(), "P_TextFrame") << AllItems();
  // No other copy of the saved title is left anywhere on the server.
  const qvtest::Json items = fServer.Control("GET", "items");
  for (const qvtest::Json& item : items.AsArray()) {
    if (item["id"].AsString() == id) continue;
    EXPECT_EQ(item["content_xml"].AsString().find("Spring chairs on sale"), std::string::npos) << AllItems();
  }
}

// The cover's saved caption (a frame the Load's file adds) put on the pasteboard (the cover's save
// deletes its item) and back, then the document saved (its pages without their content, not the
// master): the caption is made anew under the cover, with its text.
TEST_F(ServerHistoryScenarioTest, AFrameOnThePasteboardAndBackKeepsItsTextThroughADocumentSave) {
  ScriptBrochureOnce(BrochureWithCaption());
  const std::string seen = PlayedPart("scenario-title-pasteboard-document-save.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_NE(seen.find("\"Caption\" now lies at 57 60, on a page"), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 1u);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::string id = Tag(FindNamedPageItem(document, "Caption"), "QuorvaneID");
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(ServerKnows(id));
  const std::vector<std::string> members = SnippetMembers("page-cover");
  EXPECT_EQ(std::count(members.begin(), members.end(), id), 1) << AllItems();
  EXPECT_NE(ServerText(id).find("Spring chairs on sale"), std::string::npos) << AllItems();
}

// The cover's saved backdrop moved off the page, and the server refuses its deletion, by either of
// its refusing answers: the save names it as kept on the server and says nothing of "saved" (nor
// of answers it did not get: the refusal settled what the server holds); the server, the tree and
// the document keep the backdrop's item.
struct DeletionRefusedCase {
  const char* what;
  const char* answer;  // DeleteItemResult
};
void PrintTo(const DeletionRefusedCase& c, std::ostream* os) { *os << c.what; }
const DeletionRefusedCase kDeletionRefusedCases[] = {{"empty", ""}, {"FAILED", "FAILED"}};

class DeletionRefusedTest : public ServerHistoryScenarioTest,
                            public ::testing::WithParamInterface<DeletionRefusedCase> {};

TEST_P(DeletionRefusedTest, ADeletionTheServerRefusesIsToldAndNotCalledSaved) {
  const char kScript[] = "scenario-delete-refused.txt";
  const std::string marker = "# the server refuses the next delete";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::vector<std::string> members = SnippetMembers("page-cover");
  ASSERT_EQ(members.size(), 1u) << AllItems();
  ASSERT_EQ(Item(members[0])["kind"].AsString(), "P_Rectangle");
  fServer.Script(std::string(R"({"op": "DeleteItem", "reply": {"DeleteItemResult": ")") + GetParam().answer + R"("}})");

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 1u);
  EXPECT_EQ(Count(seen, "These items you removed from the page could not be deleted on the server, which keeps "
                        "them: Backdrop"),
            1u)
      << seen;
  EXPECT_EQ(seen.find(kSaved), std::string::npos) << seen;
  EXPECT_EQ(seen.find("did not get every answer"), std::string::npos) << seen;
  EXPECT_TRUE(ServerKnows(members[0]));
  EXPECT_EQ(SnippetMembers("page-cover"), members) << AllItems();
  EXPECT_TRUE(Linked(members[0]).IsValid());
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletionRefusedTest, ::testing::ValuesIn(kDeletionRefusedCases),
                         CaseName<DeletionRefusedCase>);

// "Page 2" deleted in the project tree while the server refuses the delete by its answer, or the
// call fails: the document keeps the page, the server and the tree keep its item, and the user is
// told why the page was not deleted.
struct PageDeleteRefusedCase {
  const char* what;
  const char* failure;  // the script entry's answer
  const char* told;
};
void PrintTo(const PageDeleteRefusedCase& c, std::ostream* os) { *os << c.what; }
const PageDeleteRefusedCase kPageDeleteRefusedCases[] = {
    {"FAILED", R"("reply": {"DeleteItemResult": "FAILED"})",
     "alert (error): \"\"Page 2\" could not be deleted: the server refused it, answering \"FAILED\".\""},
    {"empty", R"("reply": {"DeleteItemResult": ""})",
     "alert (error): \"\"Page 2\" could not be deleted: the server refused it.\""},
    {"fault", R"("fault": {"code": "Receiver", "reason": "page in print"})",
     "alert (error): \"\"Page 2\" could not be deleted: the server refused it: page in print.\""},
    // The request went out whole: the delete may have been made, and what the server holds is read again.
    {"dropped", R"("drop": true)",
     "alert (error): \"The server got the request, but its answer was lost (the server gave no answer), so it may "
     "have been done. What is shown now was read from the server again: check it before you try again.\""},
};

class PageDeleteRefusedTest : public ServerHistoryScenarioTest,
                              public ::testing::WithParamInterface<PageDeleteRefusedCase> {};

TEST_P(PageDeleteRefusedTest, APageWhoseDeleteTheServerRefusesStaysInTheDocumentAndTheUserIsToldWhy) {
  const char kScript[] = "scenario-delete-page-refused.txt";
  const std::string marker = "# the server refuses the next delete";
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::vector<std::string> pages = LinkedPages(document);
  ASSERT_EQ(pages, (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  fServer.Script(std::string(R"({"op": "DeleteItem", )") + GetParam().failure + "}");

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (modal): \"Do you want to delete \"Page 2\"?"), 1u) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 1u);
  EXPECT_EQ(Count(seen, GetParam().told), 1u) << seen;
  EXPECT_EQ(Count(seen, "alert ("), 2u) << seen;  // the question and the reason
  ASSERT_EQ(FrontDocument(), document);
  EXPECT_EQ(LinkedPages(document), pages);
  EXPECT_TRUE(ServerKnows("page-2"));
  EXPECT_TRUE(ServerKnows("snippet-offer"));
  // The tree still shows the page after the delete.
  const size_t shown = seen.rfind("Page 2");
  EXPECT_NE(shown, std::string::npos) << seen;
  EXPECT_GT(shown, seen.find(GetParam().told)) << seen;
}

INSTANTIATE_TEST_SUITE_P(Answers, PageDeleteRefusedTest, ::testing::ValuesIn(kPageDeleteRefusedCases),
                         CaseName<PageDeleteRefusedCase>);

// Every frame of a snippet removed from the page (the backdrop and a caption the Load's file adds,
// both saved into one snippet): the save deletes them, and the snippet too only
// when the server answers that it holds nothing more. A read of what it still holds that fails (no
// answer, the server's refusal) says nothing of that: the snippet stays on the server and under the
// page, and the save tells the page and why instead of saying "saved".
struct SnippetReadFailedCase {
  const char* what;
  const char* failure;  // the script entry's answer
  const char* reason;
};
void PrintTo(const SnippetReadFailedCase& c, std::ostream* os) { *os << c.what; }
const SnippetReadFailedCase kSnippetReadFailedCases[] = {
    {"dropped", R"("drop": true)", "the server gave no answer"},
    {"refused", R"("fault": {"code": "Receiver", "reason": "index rebuilding"})",
     "the server refused it: index rebuilding"},
};

class SnippetReadFailedTest : public ServerHistoryScenarioTest,
                              public ::testing::WithParamInterface<SnippetReadFailedCase> {};

TEST_P(SnippetReadFailedTest, ASnippetWhoseChildrenCouldNotBeReadIsKeptWhenItsFramesAreDeleted) {
  const SnippetReadFailedCase& c = GetParam();
  const char kScript[] = "scenario-snippet-emptied.txt";
  const std::string marker = "# the read of the snippet's children fails";
  ScriptBrochureOnce(BrochureWithCaption());
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  std::vector<std::string> snippets;
  for (const std::string& child : Strings(Item("page-cover")["children"]))
    if (Item(child)["kind"].AsString() == "P_Snippet") snippets.push_back(child);
  ASSERT_EQ(snippets.size(), 1u) << AllItems();
  const std::string snippet = snippets[0];
  const std::vector<std::string> members = Strings(Item(snippet)["children"]);
  ASSERT_EQ(members.size(), 2u) << AllItems();
  // The snippet's children are read at the save's start with the ids the server lists; the read
  // after the deletions asks for the ids the tree answered for, each followed by "|".
  const std::string reread = members[0] + "|" + members[1] + "|";
  fServer.Script(R"({"op": "CollectDataStringCaller", "match": {"itemID": ")" + reread + R"("}, )" + c.failure + "}");
  const double before = LastRequest();

  seen = PlayedPart(kScript, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  size_t failedReads = 0;  // the read the script answered with its failure
  const qvtest::Json reads = fServer.Requests("CollectDataStringCaller");
  for (const qvtest::Json& request : reads.AsArray())
    failedReads += request["values"]["itemID"].AsString() == reread && request["answer"].AsString() == "script";
  EXPECT_EQ(failedReads, 1u) << seen;
  EXPECT_EQ(RequestsAfter("DeleteItem", before), 2u);
  for (const std::string& member : members) EXPECT_FALSE(ServerKnows(member)) << member;
  ASSERT_TRUE(ServerKnows(snippet)) << AllItems();
  EXPECT_EQ(Item(snippet)["parent"].AsString(), "page-cover") << AllItems();
  EXPECT_EQ(Count(seen, std::string("The save of \"Cover page\" did not get every answer from the server (") +
                            c.reason + "), so what it holds of the page was read back."),
            1u)
      << seen;
  EXPECT_EQ(seen.find(kSaved), std::string::npos) << seen;
}
INSTANTIATE_TEST_SUITE_P(ServerHistoryScenarioTest, SnippetReadFailedTest, ::testing::ValuesIn(kSnippetReadFailedCases),
                         CaseName<SnippetReadFailedCase>);

}  // namespace
