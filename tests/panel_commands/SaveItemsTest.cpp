// The save commands against the loopback content server: a page saved by the user's choice (and
// on the copy-editing host only once checked out), the refusals before any save, the selected
// frames saved in two passes with the server's state read back, item lists with hostile ids that
// stay well-formed, and the frame-to-tree selection.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "host/PageItemNames.h"

#include "IDocumentCommands.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Locale.h"
#include "host/UI.h"
#include "tests/document_sync/SaveFixture.h"
#include "panel_commands/PanelButtonCommands.h"
#include "panel_commands/SaveItems.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/ISelectionSuite.h"

namespace {

constexpr const char* kSaved = "information 0x149700kItemsSavedRemindMasterStringKey";
constexpr const char* kFailed = "error The item could not be saved: the server answered that it did not store all of it.";

class SaveItemsTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    // The front document is the brochure, whose pages it holds.
    SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");
  }
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    SaveFixture::TearDown();
  }
  // The progress bars' titles and tasks since the journal entry, as "progress: <title>" and
  // "task: <text>".
  static std::vector<std::string> ProgressLines(size_t from) {
    std::vector<std::string> lines;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].what == "progress") lines.push_back("progress: " + entries[i].text);
      if (entries[i].what == "progress task") lines.push_back("task: " + entries[i].text);
    }
    return lines;
  }
  void Save(const char* kind, const char* id) {
    SetOption("SelectedMaster", kind);
    SetOption("SelectedItemID", id);
    SaveSelectedItem(ItemTree::kProjectTree);
  }
  void Select(std::initializer_list<UIDRef> items) {
    UIDList list(fDoc.GetDataBase());
    for (const UIDRef& item : items) list.Append(item.GetUID());
    SelectPageItems(list, kFalse);
  }
  static std::vector<std::string> Answers(std::initializer_list<const char*> dialog) {
    return std::vector<std::string>(dialog.begin(), dialog.end());
  }
  std::string Xml(const std::string& id, const char* which) { return ServerItem(id)[which].AsString(); }
};

// The page save: the layout host saves what the dialog chose and reminds of the master only when
// text was saved, once the user holds the page checked out (asked after the dialog); the
// copy-editing host saves text only, once the user holds the page checked out and confirmed. The
// title's text lives in the static-text item its first save made (the title shows no field), so
// each text save rewrites that item and sends no content list.
TEST_F(SaveItemsTest, APageIsSavedByTheUsersChoiceAndOnTheCopyEditingHostOnlyWhenCheckedOut) {
  // Every page item of the cover is linked to an item of a snippet under the page.
  const std::string snippet = NewServerItem("P_Snippet", "page-cover", "Cover items");
  const std::string title = NewServerItem("P_TextFrame", snippet, "Title");
  SetPageItemTag(fTitle, "QuorvaneID", title.c_str());
  SetPageItemTag(fRect, "QuorvaneID", NewServerItem("P_Rectangle", snippet, "Bar").c_str());
  SetPageItemTag(fEllipse, "QuorvaneID", NewServerItem("P_Ellipse", snippet, "Badge").c_str());
  ReloadProjectTree(PMString("page-cover"));
  SetText(fTitle, "Cover words");
  // What becomes of the page's check-out before the case: left as it is, checked out, checked in.
  enum class Hold { kAsItIs, kCheckOut, kCheckIn };
  struct Case {
    const char* name;
    uint16 featureSet;
    Hold hold;
    std::vector<std::pair<std::string, std::string>> answers;
    int attributeLists, staticTexts;
    std::vector<std::string> alerts;
  };
  const Case cases[] = {
      {"not checked out", 0x0100, Hold::kAsItIs, {{"dialog", "ok"}}, 0, 0,
       {"error These pages are not checked out to you, and nothing was saved into them: Cover page"}},
      {"frames", 0x0100, Hold::kCheckOut, {{"dialog", "ok"}, {"progress", "never"}}, 1, 1, {}},
      {"frames and text",
       0x0100,
       Hold::kAsItIs,
       {{"dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on")}, {"dialog", "ok"}, {"progress", "never"}},
       1,
       1,
       {kSaved}},
      {"cancelled", 0x0100, Hold::kAsItIs, {{"dialog", "cancel"}}, 0, 0, {}},
      {"copy-editing, not checked out", 0x0200, Hold::kCheckIn, {}, 0, 0,
       {"information 0x149700kItemWasNotCheckedOutBefore"}},
      {"copy-editing, declined", 0x0200, Hold::kCheckOut, {{"alert", "Cancel"}}, 0, 0,
       {"modal 0x149700kSavePageTextQuestionStringKey"}},
      {"copy-editing", 0x0200, Hold::kAsItIs, {{"alert", "OK"}, {"progress", "never"}}, 0, 1,
       {"modal 0x149700kSavePageTextQuestionStringKey", kSaved}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::SetLocaleFeatureSet(c.featureSet);
    if (c.hold == Hold::kCheckOut) {
      ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
    } else if (c.hold == Hold::kCheckIn) {
      ASSERT_TRUE(GetPanelServiceClient()->CheckInPageItem(PMString("page-cover")).value());
    }
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    for (const auto& [question, answer] : c.answers) host::QueueAnswer(question, answer);
    const size_t from = JournalSize();
    Save("P_Page", "page-cover");
    EXPECT_EQ(Requests("SetItemsByXml"), c.attributeLists);
    EXPECT_EQ(Requests("CreateStaticTextItem"), c.staticTexts);
    EXPECT_EQ(Requests("SetItemsContentByXml"), 0);
    EXPECT_EQ(Alerts(from), c.alerts);
  }
  const std::vector<std::string> staticText = ServerChildren(title);
  ASSERT_EQ(staticText.size(), 1u);
  EXPECT_NE(Field(staticText[0], "Content").find("Cover words"), std::string::npos);
  EXPECT_EQ(Xml(title, "content_xml"), "");
  EXPECT_NE(Xml(title, "attributes_xml").find("<attrs>"), std::string::npos);
  EXPECT_EQ(ServerChildren("page-cover").size(), 3u);  // no new snippet: every item was linked
}

// Before anything is saved: the front document's own document for a page or a document (one of
// another server document, or of none but with linked pages, is refused; one of none without
// linked pages may take the document's master), the "write" right (also for a kind that cannot be
// saved), the edit lock, the kind, the front document's page.
TEST_F(SaveItemsTest, RefusalsComeBeforeAnySaveInTheirOrder) {
  struct Case {
    const char* kind;
    const char* id;
    const char* script;  // a server reply, or null
    std::string alert;
    const char* document = "doc-brochure";  // the front document's server document
    bool pagesLinked = true;                // the front document's pages keep their server ids
  };
  const Case cases[] = {
      {"P_Page", "page-cover", nullptr, "warning 0x149700kFrontDocumentNotOfItemStringKey", "doc-other"},
      {"P_Document", "doc-brochure", nullptr, "warning 0x149700kFrontDocumentNotOfItemStringKey", ""},
      {"Folder", "library", R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})",
       "error 0x149700kNoPermissionStringKey"},
      {"P_Page", "page-3", nullptr, "warning 0x149700kItemCantBeEdited"},  // locked for print
      {"Folder", "library", nullptr, "warning 0x149700kLevelDeniedStringKey"},
      {"P_Page", "snippet-offer", nullptr, "information 0x149700kNoPageLinkedToPageStringKey"},  // no such page
      {"P_Document", "doc-brochure",
       R"({"op": "CheckRequestedPrivelege", "reply": {"CheckRequestedPrivelegeResult": false}})",
       "error 0x149700kNoPermissionStringKey", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.id);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    if (c.script) server->Script(c.script);
    SetPageItemTag(fDoc, "QuorvaneID", c.document);
    if (!c.pagesLinked)
      for (const UIDRef& page : fPage) SetPageItemTag(page, "QuorvaneID", "");
    const size_t from = JournalSize();
    Save(c.kind, c.id);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert});
    EXPECT_EQ(Requests("SetItemsByXml") + Requests("SetDataFieldsValues"), 0);
    // Another document in front is refused before the server is asked anything.
    if (c.alert == "warning 0x149700kFrontDocumentNotOfItemStringKey") {
      EXPECT_EQ(Requests("CheckRequestedPrivelege"), 0);
    }
  }
}

// A master document is uploaded as the front document's copy, when the front document was opened
// from that master, and the success told; a snippets folder saves the attributes of the page items
// linked to its snippets' children, with the frames box the user may not switch off on the
// copy-editing host; a master snippet is saved from the library browser's tree whichever tree it
// was chosen in.
TEST_F(SaveItemsTest, MasterDocumentsSnippetsFoldersAndMasterSnippetsAreSavedByTheirKind) {
  SetPageItemTag(fDoc, "QuorvaneID", "");
  SetPageItemTag(fDoc, "QuorvaneMasterID", "master-a4");
  const size_t from = JournalSize();
  Save("P_MasterDocument", "master-a4");
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kMasterDocumentSavedStringKey"});
  EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
  SetPageItemTag(fDoc, "QuorvaneMasterID", "");
  SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");

  // A page stands in for a snippets folder: its children are snippets.
  const std::string offer = NewServerItem("P_Rectangle", "snippet-offer", "Offer");
  SetPageItemTag(fOffer, "QuorvaneID", offer.c_str());
  ReloadProjectTree(PMString("page-2"));
  Hold({"page-2"});
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("progress", "never");
  const size_t folder = JournalSize();
  Save("Snippets folder", "page-2");
  EXPECT_EQ(Alerts(folder), std::vector<std::string>{});
  EXPECT_EQ(ProgressLines(folder), (std::vector<std::string>{"progress: Saving the frames of: Page 2", "task: Saving: frame"}));
  EXPECT_EQ(Requests("SetItemsByXml"), 1);
  EXPECT_NE(Xml(offer, "attributes_xml").find("<attrs>"), std::string::npos);
  // On the copy-editing host the dialog offers nothing to save.
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("progress", "never");
  Save("Snippets folder", "page-2");
  EXPECT_EQ(Requests("SetItemsByXml"), 1);
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);

  // The master snippet is looked up in the library browser's tree, where the main tree's node is
  // not loaded: the frames dialog finds no linked frames there.
  host::QueueAnswer("dialog", "ok");
  const size_t snippet = JournalSize();
  Save("P_MasterSnippet", "snippet-offer");
  EXPECT_EQ(Alerts(snippet), std::vector<std::string>{"warning 0x149700kNoFramesToSaveStringKey"});
}

// The frames of a snippets folder are saved one at a time, each as its task shows on the bar: when
// a task shows, the frames before it are at the server and it is not. A frame the server did not
// store is named with the reason (no answer, the server's refusal, its answer that it stored
// nothing), and the others are stored all the same.
TEST_F(SaveItemsTest, ASnippetsFolderSaveAdvancesItsBarAsItSavesAndNamesWhatFailedWithTheReason) {
  ASSERT_TRUE(host::SetPageItemName(fOffer, PMString("Offer box")));
  ASSERT_TRUE(host::SetPageItemName(fThird, PMString("Strip box")));
  Hold({"page-2"});
  struct Case {
    const char* name;
    const char* failure;  // a script entry for the first frame's save (the offer's), or null
    std::vector<std::string> alerts;
  };
  const std::string notSaved = "error These frames could not be saved to the server (";
  const Case cases[] = {
      {"all stored", nullptr, {}},
      {"no answer", R"({"op": "SetItemsByXml", "drop": true})",
       {notSaved + "the server gave no answer): frame \"Offer box\""}},
      {"refused", R"({"op": "SetItemsByXml", "fault": {"code": "Receiver", "reason": "quota"}})",
       {notSaved + "the server refused it: quota): frame \"Offer box\""}},
      {"stored nothing", R"({"op": "SetItemsByXml", "reply": {"SetItemsByXmlResult": ""}})",
       {notSaved + "the server answered that it did not store all of it): frame \"Offer box\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh server items for both frames, so that what each holds afterwards is this save's.
    const std::string offer = NewServerItem("P_Rectangle", "snippet-offer", "Offer");
    const std::string strip = NewServerItem("P_Rectangle", "snippet-offer", "Strip");
    SetPageItemTag(fOffer, "QuorvaneID", offer.c_str());
    SetPageItemTag(fThird, "QuorvaneID", strip.c_str());
    ReloadProjectTree(PMString("page-2"));
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    if (c.failure) server->Script(c.failure);
    // What the server was sent each time a task shows: the number of item lists.
    std::vector<size_t> sentAtTask;
    host::ui::SetProgressShownHandler([&] {
      const auto& entries = host::GetJournal().Entries();
      if (!entries.empty() && entries.back().what == "progress task")
        sentAtTask.push_back(server->Requests("SetItemsByXml").size());
    });
    host::QueueAnswer("dialog", "ok");
    host::QueueAnswer("progress", "never");
    const size_t from = JournalSize();
    Save("Snippets folder", "page-2");
    host::ui::SetProgressShownHandler(nullptr);
    EXPECT_EQ(sentAtTask, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(ProgressLines(from), (std::vector<std::string>{"progress: Saving the frames of: Page 2",
                                                             "task: Saving: frame \"Offer box\"",
                                                             "task: Saving: frame \"Strip box\""}));
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(Xml(offer, "attributes_xml").find("<attrs>") != std::string::npos, c.failure == nullptr);
    EXPECT_NE(Xml(strip, "attributes_xml").find("<attrs>"), std::string::npos);
  }
}

// A snippets folder with two snippets, one frame linked below each: when the read of one
// snippet's children fails, now or before the save (kept on the node), the other snippet's frame
// is saved and the error names the unread snippet with the reason; its frame is not sent.
TEST_F(SaveItemsTest, ASnippetsFolderSaveNamesTheSnippetWhoseChildrenCouldNotBeRead) {
  Hold({"page-2"});
  for (const bool failedBefore : {false, true}) {
    SCOPED_TRACE(failedBefore ? "read failed before" : "read failed now");
    const std::string offer = NewServerItem("P_Rectangle", "snippet-offer", "Offer");
    const char* stripsName = failedBefore ? "Strips read before" : "Strips read now";
    const std::string strips = NewServerItem("P_Snippet", "page-2", stripsName);
    const std::string strip = NewServerItem("P_Rectangle", strips, "Strip");
    SetPageItemTag(fOffer, "QuorvaneID", offer.c_str());
    SetPageItemTag(fThird, "QuorvaneID", strip.c_str());
    ReloadProjectTree(PMString("page-2"));
    ASSERT_GT(*CountNodeChildren(PMString("page-2"), ItemTree::kProjectTree), 1);
    // The snippet's children are read again at their next count: the read the script fails.
    ResetTreeNodeChildren(PMString(strips.c_str()), ItemTree::kProjectTree);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(R"({"op": "CollectDataStringCaller", "match": {"itemID": ")" + strip + R"("}, "drop": true})");
    if (failedBefore) {
      ASSERT_TRUE(CountNodeChildren(PMString(strips.c_str()), ItemTree::kProjectTree).Failed());
    }
    host::QueueAnswer("dialog", "ok");
    host::QueueAnswer("progress", "never");
    const size_t from = JournalSize();
    Save("Snippets folder", "page-2");
    size_t failedReads = 0;
    const qvtest::Json reads = server->Requests("CollectDataStringCaller");
    for (const qvtest::Json& request : reads.AsArray())
      failedReads += request["answer"].AsString() == "script";
    EXPECT_EQ(failedReads, 1u);
    const std::vector<std::string> alerts = Alerts(from);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), std::string("error What these hold could not be read from the server (the server gave no "
                                         "answer), so the frames linked to it were not saved: ") +
                                 stripsName);
    EXPECT_NE(Xml(offer, "attributes_xml").find("<attrs>"), std::string::npos);
    EXPECT_EQ(Xml(strip, "attributes_xml").find("<attrs>"), std::string::npos);
  }
}

// A page save whose text call went unanswered may have been stored all the same: the save reads
// the page back and tells what the server holds, the text included, instead of "not saved". The
// reply lost after the server stored the text, and the call dropped before it did, are told apart.
TEST_F(SaveItemsTest, APageSaveWithAnUnansweredCallTellsWhatTheServerHolds) {
  const std::string snippet = NewServerItem("P_Snippet", "page-cover", "Cover items");
  SetPageItemTag(fTitle, "QuorvaneID", NewServerItem("P_TextFrame", snippet, "Title").c_str());
  SetPageItemTag(fRect, "QuorvaneID", NewServerItem("P_Rectangle", snippet, "Bar").c_str());
  SetPageItemTag(fEllipse, "QuorvaneID", NewServerItem("P_Ellipse", snippet, "Badge").c_str());
  ASSERT_TRUE(host::SetPageItemName(fTitle, PMString("Headline")));
  ASSERT_TRUE(host::SetPageItemName(fRect, PMString("Bar")));
  ASSERT_TRUE(host::SetPageItemName(fEllipse, PMString("Badge")));
  ReloadProjectTree(PMString("page-cover"));
  Hold({"page-cover"});
  const std::string title = Tag(fTitle, "QuorvaneID");
  // The title keeps its text in a static-text item: the text save rewrites that item.
  ASSERT_TRUE(GetPanelServiceClient()->CreateStaticTextItem(PMString(title.c_str()), PMString("Old words"),
                                                            PMString("text")).value());
  const std::string told = "error The save of \"Cover page\" did not get every answer from the server (the server "
                           "gave no answer), so what it holds of the page was read back. ";
  const std::string rest = " On the server: frame \"Bar\", frame \"Badge\". Whether the rest of what was sent (positions, "
                           "styles, fields) was stored is not known: save the page again.";
  struct Case {
    const char* name;
    const char* text;
    const char* script;  // for the title's text
    bool stored;         // whether the server holds the text afterwards
    std::string alert;
  };
  const Case cases[] = {
      // The server stores the text; its reply is cut after a few bytes.
      {"reply lost", "Kept words", R"({"op": "CreateStaticTextItem", "drop_after_bytes": 12})", true,
       told + "On the server with the text the page shows: text frame \"Headline\"." + rest},
      // The connection is closed before the server does anything with it.
      {"call dropped", "Lost words", R"({"op": "CreateStaticTextItem", "drop": true})", false,
       told + "On the server, but not with the text the page shows: text frame \"Headline\"." + rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(fTitle, c.text);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(c.script);
    host::QueueAnswer("dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on"));
    host::QueueAnswer("dialog", "ok");
    host::QueueAnswer("progress", "never");
    const size_t from = JournalSize();
    Save("P_Page", "page-cover");
    EXPECT_EQ(Requests("CreateStaticTextItem"), 1);
    const std::vector<std::string> texts = ServerChildren(title);
    const bool holdsText = texts.size() == 1 && Field(texts[0], "Content").find(c.text) != std::string::npos;
    EXPECT_EQ(holdsText, c.stored);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert});
  }
}

// A master's file is replaced only from that master: a document opened from it, or a new document
// (opened from no master, linked to no server document, no page linked). A document loaded from a
// server document, one opened from another master, and a new document with a linked page are
// refused with the error naming the master and the front document, and the server keeps the
// master's file.
TEST_F(SaveItemsTest, AMasterIsSavedOnlyFromItselfOrANewDocument) {
  struct Case {
    const char* what;
    const char* document;  // the front document's server document
    const char* master;    // the master it was opened from
    bool pagesLinked;
    bool saved;
  };
  // The refusals first: the server's master has no file of its own until the first save.
  const Case cases[] = {
      {"the brochure", "doc-brochure", "", true, false},
      {"another master", "", "master-letter", false, false},
      {"a new document with a linked page", "", "", true, false},
      {"the master", "", "master-a4", false, true},
      {"a new document", "", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    SetPageItemTag(fDoc, "QuorvaneID", c.document);
    SetPageItemTag(fDoc, "QuorvaneMasterID", c.master);
    SetPageItemTag(fPage[0], "QuorvaneID", c.pagesLinked ? "page-cover" : "");
    SetPageItemTag(fPage[1], "QuorvaneID", c.pagesLinked ? "page-2" : "");
    SetPageItemTag(fPage[2], "QuorvaneID", c.pagesLinked ? "page-2" : "");
    const size_t from = JournalSize();
    Save("P_MasterDocument", "master-a4");
    if (c.saved) {
      EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kMasterDocumentSavedStringKey"});
      EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
    } else {
      InterfacePtr<IDocument> document(fDoc, kDocumentIID);
      ASSERT_TRUE(document);
      const std::string name = Str(document->GetName());
      EXPECT_EQ(Alerts(from), std::vector<std::string>{"error The master document \"master-a4\" was not saved: the "
                                                       "front document \"" + name +
                                                       "\" is not that master. Open the master from the library, or "
                                                       "use a new document, and save again."});
      EXPECT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());
      EXPECT_EQ(ServerItem("master-a4")["attributes_xml"].AsString(), "");
      EXPECT_EQ(Requests("SaveMediaDocumentByteArray") + Requests("SetAttributesByXml"), 0);
    }
  }
}

// A master whose file the server stored but whose resources and setup it faulted or refused: the
// user is told that the file reached the server, and why the rest did not.
TEST_F(SaveItemsTest, AMasterSavedOnlyInPartTellsThatItsFileReachedTheServer) {
  SetPageItemTag(fDoc, "QuorvaneID", "");
  SetPageItemTag(fDoc, "QuorvaneMasterID", "master-a4");
  for (const UIDRef& page : fPage) SetPageItemTag(page, "QuorvaneID", "");
  const std::string told = "error The master document was saved only in part: its file reached the server, but not "
                           "all of its colours, layers, styles, preferences and page setup (";
  const struct {
    const char* script;
    const char* cause;
  } cases[] = {
      {R"({"op": "SetAttributesByXml", "fault": {"code": "Receiver", "reason": "the item store is busy"}})",
       "the server refused it: the item store is busy"},
      {R"({"op": "SetAttributesByXml", "reply": {"SetAttributesByXmlResult": "FAILED"}})",
       "the server refused it, answering \"FAILED\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    Save("P_MasterDocument", "master-a4");
    EXPECT_EQ(Alerts(from), std::vector<std::string>{told + c.cause + ")."});
    EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
  }
}

// A master's save whose name could not be read is told by the cause and sends nothing; without a
// front document the user is asked to open one, and nothing is sent either.
TEST_F(SaveItemsTest, AMasterSaveTellsWhyItSentNothingWithoutItsNameOrADocument) {
  SetPageItemTag(fDoc, "QuorvaneID", "");
  SetPageItemTag(fDoc, "QuorvaneMasterID", "master-a4");
  for (const UIDRef& page : fPage) SetPageItemTag(page, "QuorvaneID", "");
  struct Case {
    const char* what;
    bool closeDocument;
    const char* script;
    std::string alert;
  };
  const Case cases[] = {
      {"name unanswered", false, R"({"op": "GetItemNameByID", "drop": true})",
       "error The master document could not be saved to the server: the server gave no answer."},
      {"no document", true, nullptr, "warning 0x149700kOpenMasterFirstStringKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    if (c.script) server->Script(c.script);
    if (c.closeDocument) {
      InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
      ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
    }
    const size_t from = JournalSize();
    Save("P_MasterDocument", "master-a4");
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert});
    EXPECT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());
    EXPECT_EQ(Requests("SaveMediaDocumentByteArray") + Requests("SetAttributesByXml"), 0);
  }
}

// The selected frames in two passes: their attribute XML and data fields, then their stories; the
// project tree is reloaded at each saved item once the writes are made, and the user is told that
// the items were saved. An untagged item is left out.
TEST_F(SaveItemsTest, SelectedFramesAreSavedWithTheirFieldsAndThenTheirText) {
  SetText(fTitle, "Saved words");
  SetPageItemTag(fTitle, "QuorvaneFieldname", "Title");
  SetPageItemTag(fTitle, "ItemReferenceID", "content-chair");
  SetPageItemTag(fTitle, "RenderingID", "render-price-tag");
  const std::string offer = NewServerItem("P_Rectangle", "snippet-offer", "Offer");
  SetPageItemTag(fOffer, "QuorvaneID", offer.c_str());
  ReloadProjectTree(PMString("page-2"));
  Hold({"page-cover", "page-2"});
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  ASSERT_TRUE(host::SetPageItemName(fTitle, PMString("Headline")));
  ASSERT_TRUE(host::SetPageItemName(fOffer, PMString("Offer box")));
  Select({fTitle, fOffer, fThird});
  host::QueueAnswer("dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on"));
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("progress", "never");
  const size_t from = JournalSize();
  RunPanelButton(kSaveContentButtonWidgetID);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kSelectedFramesSavedStringKey"});
  ASSERT_EQ(Requests("SetItemsByXml"), 1);
  // The title keeps its text in its static-text item: the text goes there, in one place.
  ASSERT_EQ(Requests("SetItemsContentByXml"), 0);
  ASSERT_EQ(Requests("CreateStaticTextItem"), 1);
  EXPECT_NE(Xml("frame-cover-title", "attributes_xml").find("<attrs>"), std::string::npos);
  EXPECT_NE(Xml(offer, "attributes_xml").find("<attrs>"), std::string::npos);
  EXPECT_NE(Field("text-cover-title", "Content").find("Saved words"), std::string::npos);
  EXPECT_EQ(Xml("frame-cover-title", "content_xml"), "");
  EXPECT_EQ(Xml(offer, "content_xml"), "");
  EXPECT_EQ(Field("frame-cover-title", "Xml Renderer"), "render-price-tag");
  EXPECT_EQ(Field("frame-cover-title", "Item Field"), "Title");
  const qvtest::Json reloads = server->Requests("CheckIfItemExist");
  std::vector<std::string> reloaded;
  for (size_t i = 0; i < reloads.size(); ++i) {
    const std::string id = reloads[i]["values"]["itemPath"].AsString();
    if (reloaded.empty() || reloaded.back() != id) reloaded.push_back(id);  // the selection asks again
  }
  EXPECT_EQ(reloaded, (std::vector<std::string>{"frame-cover-title", offer}));
  // The bar names what it saves, each task the frame as the user knows it: its kind and name.
  EXPECT_EQ(ProgressLines(from),
            (std::vector<std::string>{"progress: " kFolionetStringPrefix "kSaveSelectionProgressStringKey",
                                      "task: Saving: text frame \"Headline\"", "task: Saving: frame \"Offer box\"",
                                      "task: Saving: frame", "task: Saving the text of: text frame \"Headline\"",
                                      "task: Saving the text of: frame \"Offer box\"", "task: Saving the text of: frame"}));
}

// Ids and texts that are markup reach the server as well-formed item lists that hold them as they
// are; the server knows none of them, so the save reports that it was not stored.
TEST_F(SaveItemsTest, HostileIdsReachTheServerAsWellFormedItemLists) {
  const std::string hostile = "a\"b'c<d>e&f]]>g";
  SetPageItemTag(fTitle, "QuorvaneID", hostile.c_str());
  SetText(fTitle, "x</Item><Item itemId=\"page-2\">");
  Hold({"page-cover"});
  Select({fTitle});
  host::QueueAnswer("dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on"));
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("progress", "never");
  const size_t from = JournalSize();
  SaveSelectedContent();
  EXPECT_EQ(Alerts(from), std::vector<std::string>{kFailed});
  for (const char* op : {"SetItemsByXml", "SetItemsContentByXml"}) {
    SCOPED_TRACE(op);
    const qvtest::Json requests = server->Requests(op);
    ASSERT_EQ(requests.size(), 1u);
    pugi::xml_document list;
    ASSERT_TRUE(list.load_string(requests[0]["values"]["itemsXml"].AsString().c_str()));
    const pugi::xml_node items = list.child("Items");
    ASSERT_EQ(std::distance(items.children().begin(), items.children().end()), 1);
    EXPECT_EQ(std::string(items.first_child().attribute("itemId").value()), hostile);
  }
  EXPECT_EQ(Xml("page-2", "content_xml"), "");
}

// Nothing selected, or nothing tagged among it, is refused; a refused list is reported, and when a
// data field was written in the first pass, that part of the save may be on the server.
TEST_F(SaveItemsTest, AContentSaveNeedsATaggedSelectionAndReportsWhatTheServerDidNotStore) {
  const size_t from = JournalSize();
  SaveSelectedContent();
  Select({fThird});
  SaveSelectedContent();
  EXPECT_EQ(Alerts(from), std::vector<std::string>(2, "warning 0x149700kSelectContentMergeFrameStringKey"));
  SetPageItemTag(fTitle, "RenderingID", "render-price-tag");
  Hold({"page-cover", "page-2"});
  const struct {
    const char* what;
    UIDRef item;
    std::vector<std::string> alerts;
  } cases[] = {
      {"no field written", fOffer, {kFailed}},
      {"a field written", fTitle, {kFailed, "error 0x149700kSavePartlyWrittenStringKey"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select({c.item});
    server->Script(R"({"op": "SetItemsByXml", "reply": {"SetItemsByXmlResult": ""}})");
    host::QueueAnswer("dialog", "ok");
    host::QueueAnswer("progress", "never");
    const size_t saved = JournalSize();
    SaveSelectedContent();
    EXPECT_EQ(Alerts(saved), c.alerts);
  }
  EXPECT_EQ(Field("frame-cover-title", "Xml Renderer"), "render-price-tag");
}

// Questions the content save writes on (whether a content-merge child or a static-text item holds
// the frame's text) that go unanswered: nothing is written on them, and the save is told as not
// done with the cause, frames only or with the text.
TEST_F(SaveItemsTest, AContentSaveWhoseQuestionsGoUnansweredWritesNothingOnThemAndSaysSo) {
  SetText(fTitle, "Unsure words");
  Hold({"page-cover"});
  const std::string textBefore = Field("text-cover-title", "Content");
  for (const bool content : {false, true}) {
    SCOPED_TRACE(content ? "with the text" : "frames only");
    Select({fTitle});
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(R"({"op": "GetFrameChildId", "match": {"itemId": "frame-cover-title"}, "drop": true, "times": 2})");
    if (content) host::QueueAnswer("dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on"));
    host::QueueAnswer("dialog", "ok");
    host::QueueAnswer("progress", "never");
    const size_t from = JournalSize();
    SaveSelectedContent();
    EXPECT_EQ(Alerts(from), std::vector<std::string>{"error The item could not be saved: the server gave no answer."});
    EXPECT_EQ(Field("text-cover-title", "Content"), textBefore);
    EXPECT_EQ(Xml("frame-cover-title", "content_xml"), "");
    EXPECT_EQ(Requests("CreateStaticTextItem") + Requests("SetItemsContentByXml"), 0);
  }
}

// The first selected item the server knows is selected in the project tree; without the selection
// suite the user is told.
TEST_F(SaveItemsTest, TheFirstSelectedFrameTheServerKnowsIsSelectedInTheTree) {
  SetPageItemTag(fRect, "QuorvaneID", "gone-from-server");
  Select({fThird, fRect, fTitle, fOffer});
  RunPanelButton(kSelectFrameButtonWidgetID);
  EXPECT_EQ(GetSelectedNodeId(ItemTree::kProjectTree).GetUTF8String(), "frame-cover-title");

  host::MakeUtilityMissing(kSelectionUtilsIID);
  const size_t from = JournalSize();
  SelectFrameInTree();
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kNoSelectedFrameInDocStringKey"});
}

}  // namespace
