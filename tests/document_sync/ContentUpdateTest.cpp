// Duplicate, soft text and content update against the loopback content server: what the server
// is asked, the questions and alerts, the frame a soft text makes and the story a content update
// writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IGeometry.h"
#include "ISelection.h"
#include "document_sync/ContentUpdate.h"
#include "document_sync/LinkedPages.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "item_trees/TreeQueries.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "service_client/ServiceResult.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/UnitHelpers.h"

namespace {

class ContentUpdateTest : public LinkedPagesFixture {
 protected:
  void RootTreeAt(const char* id) {
    Model()->SetRoot(PMString(id), kFalse, kFalse, kProjectTreeKind);
    EXPECT_GT(GetNodeChildCount(PMString(id), ItemTree::kProjectTree), 0);
  }
  static std::string Key(const char* kind, const char* key) { return std::string(kind) + " " kFolionetStringPrefix + key; }
  UIDList Linked(const char* id) const { return FindLinkedPageItems(fDoc, PMString(id)); }
  static std::string StoryText(const UIDRef& frame) {
    InterfacePtr<ITextModel> text(StoryOf(frame), kTextModelIID);
    return text ? Str(PMString(text->GetText(0, text->TotalLength()))) : "(none)";
  }
  static PMRect PasteboardBounds(const UIDRef& object) {
    InterfacePtr<IGeometry> geometry(object, kGeometryIID);
    return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
  }
  void Select(std::initializer_list<UIDRef> items) {
    UIDList list(fDoc.GetDataBase());
    for (const UIDRef& item : items) list.Append(item.GetUID());
    SelectPageItems(list, kFalse);
  }
  std::string ServerField(const std::string& id, const char* field) { return ServerItem(id)["fields"][field].AsString(); }
};

// The question about the children comes only for a node that has some; the amount is taken
// from 1 to 20, truncated; a fraction below one is refused as 0 and 21 are, each with a warning
// that no copy was made, while a cancelled amount says nothing. The server is asked once per
// accepted duplicate, its tree holds the copies of an accepted one only, and the user is told how
// many copies of which item were made.
TEST_F(ContentUpdateTest, DuplicateAsksAboutChildrenAndTakesTheAmountRule) {
  const std::string refused = "warning " kFolionetStringPrefix "kDuplicateAmountStringKey";
  const struct {
    const char* item;
    const char* question;  // the Yes/No/Cancel answer; "" when none is asked
    const char* amount;    // typed into the amount dialog; "" for cancel; nullptr when not shown
    int copies;            // -1: nothing duplicated
    bool children;
    std::string told;      // the alert after the question; "" for none
  } cases[] = {
      {"page-cover", "Yes", "2.7", 2, true, "information 2 copies of \"Cover page\" were made on the server."},
      {"page-cover", "No", "20", 20, false, "information 20 copies of \"Cover page\" were made on the server."},
      {"page-cover", "Cancel", nullptr, -1, false, ""},
      {"page-3", "", "0.5", -1, false, refused},
      {"page-3", "", "0.99999999", -1, false, refused},
      {"page-3", "", "1", 1, true, "information A copy of \"Page 3\" was made on the server."},
      {"page-3", "", "21", -1, false, refused},
      {"page-3", "", "1000", -1, false, refused},
      {"page-3", "", "0", -1, false, refused},
      {"page-3", "", "", -1, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.question + " " + (c.amount ? c.amount : "(no dialog)"));
    // Each accepted duplicate reloads the tree: it is loaded afresh for every case.
    RootTreeAt("doc-brochure-pages");
    const size_t before = server->Requests("DuplicateItem").size();
    const size_t childrenBefore = ServerItem("doc-brochure-pages")["children"].size();
    const size_t from = JournalSize();
    if (*c.question) host::QueueAnswer("alert", c.question);
    if (c.amount && *c.amount) {
      host::QueueAnswer("dialog", host::ui::DialogAction("set", kAmountNumberWidgetID, c.amount));
      host::QueueAnswer("dialog", "ok");
    } else if (c.amount) {
      host::QueueAnswer("dialog", "cancel");
    }
    DuplicateSelectedItem(PMString(c.item));
    std::vector<std::string> alerts = Alerts(from);
    if (*c.question) {
      ASSERT_FALSE(alerts.empty());
      alerts.erase(alerts.begin());
    }
    EXPECT_EQ(alerts, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    const qvtest::Json requests = server->Requests("DuplicateItem");
    ASSERT_EQ(requests.size(), before + (c.copies < 0 ? 0 : 1));
    EXPECT_EQ(ServerItem("doc-brochure-pages")["children"].size(),
              childrenBefore + static_cast<size_t>(c.copies < 0 ? 0 : c.copies));
    if (c.copies < 0) continue;
    const qvtest::Json values = requests[requests.size() - 1]["values"];
    EXPECT_EQ(values["sourceID"].AsString(), c.item);
    EXPECT_EQ(static_cast<int>(values["amountOfCopies"].AsNumber()), c.copies);
    EXPECT_EQ(values["includeChildren"].AsBool(), c.children);
  }
  EXPECT_EQ(host::QueuedAnswers(), 0u);
}

// A source the server no longer has, a duplicate the server refuses with a fault, one whose answer
// was lost, and one whose reply is empty, of another operation or no XML make no copy, and each is
// told why: nothing is said to have been made, and a reply is never told as no answer.
TEST_F(ContentUpdateTest, ADuplicateThatMakesNothingSaysWhy) {
  const struct {
    const char* what;
    const char* script;
    size_t duplicates;  // DuplicateItem calls made
    std::string told;
  } cases[] = {
      {"gone", R"({"op": "CheckIfItemExist", "match": {"itemPath": "page-3"}, "reply": {"CheckIfItemExistResult": false}})",
       0, "warning No copy was made: \"Page 3\" is no longer on the server."},
      {"refused", R"({"op": "DuplicateItem", "fault": {"code": "Receiver", "reason": "The folder is full."}})", 1,
       "error No copy of \"Page 3\" was made. The server answered: The folder is full."},
      // The request reached the server: the copies may have been made.
      {"dropped", R"({"op": "DuplicateItem", "drop": true})", 1,
       "error The server got the request, but its answer was lost (the server gave no answer), so it may have been "
       "done. What is shown now was read from the server again: check it before you try again."},
      {"empty Body", R"({"op": "DuplicateItem", "body_xml": ""})", 1,
       "error The server got the request, but its answer was lost (the server's answer could not be read), so it may "
       "have been done. What is shown now was read from the server again: check it before you try again."},
      {"another operation's reply", R"({"op": "DuplicateItem", "body_xml": "<ns1:DeleteItemResponse/>"})", 1,
       "error The server got the request, but its answer was lost (the server's answer could not be read), so it may "
       "have been done. What is shown now was read from the server again: check it before you try again."},
      {"garbage", R"({"op": "DuplicateItem", "raw": "copies: 3", "content_type": "application/soap+xml"})", 1,
       "error The server got the request, but its answer was lost (the server's answer could not be read), so it may "
       "have been done. What is shown now was read from the server again: check it before you try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RootTreeAt("doc-brochure-pages");
    const size_t childrenBefore = ServerItem("doc-brochure-pages")["children"].size();
    const size_t before = server->Requests("DuplicateItem").size();
    server->Script(c.script);
    host::QueueAnswer("dialog", host::ui::DialogAction("set", kAmountNumberWidgetID, "3"));
    host::QueueAnswer("dialog", "ok");
    const size_t from = JournalSize();
    DuplicateSelectedItem(PMString("page-3"));
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.told});
    EXPECT_EQ(server->Requests("DuplicateItem").size(), before + c.duplicates);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    EXPECT_EQ(ServerItem("doc-brochure-pages")["children"].size(), childrenBefore);
  }
}

// The work box's tree is chosen before the library browser's: the node is loaded in neither, so
// no question is asked whatever its children in the project tree.
TEST_F(ContentUpdateTest, DuplicateFromTheWorkBoxReadsTheWorkBoxTree) {
  RootTreeAt("doc-brochure-pages");
  SetOption("fromWorkBox", "TRUE");
  SetOption("fromLibraryBrowser", "true");
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kAmountNumberWidgetID, "1"));
  host::QueueAnswer("dialog", "ok");
  const size_t from = JournalSize();
  DuplicateSelectedItem(PMString("page-cover"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information A copy of \"Cover page\" was made on the server."});
  ASSERT_EQ(server->Requests("DuplicateItem").size(), 1u);
  // The project tree's own duplicate asks, being the tree where page-cover has children.
  SetOption("fromWorkBox", "false");
  SetOption("fromLibraryBrowser", "false");
  RootTreeAt("doc-brochure-pages");
  host::QueueAnswer("alert", "Cancel");
  const size_t asked = JournalSize();
  DuplicateProjectTreeItem(PMString("page-cover"));
  EXPECT_EQ(Alerts(asked).size(), 1u);
}

// The soft text goes into a new frame 10 mm inside the edges of the front view's page, on layer
// "Default", tagged with the item; a second application replaces the first frame.
TEST_F(ContentUpdateTest, SoftTextMakesOneTaggedFrameInsetTenMillimetres) {
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  const UID second = pages->GetNthPageUID(1);
  ShowPageInFrontView(fDoc, second);
  EXPECT_EQ(ApplySoftText(PMString("soft-text-greeting")), 1);
  EXPECT_EQ(ApplySoftText(PMString("soft-text-greeting")), 1);
  const UIDList frames = Linked("soft-text-greeting");
  ASSERT_EQ(frames.Length(), 1);
  const UIDRef frame = frames.GetRef(0);
  EXPECT_EQ(GetPageItemKind(frame), PMString("P_TextFrame"));
  EXPECT_EQ(StoryText(frame), "Welcome to our spring collection.\r");
  EXPECT_EQ(GetPageItemLayerName(frame), PMString("Default"));
  const PMRect page = PasteboardBounds(UIDRef(fDoc.GetDataBase(), second));
  const PMRect made = PasteboardBounds(frame);
  const double inset = ::ToDouble(MillimetresToPoints(10.0));
  EXPECT_NEAR(::ToDouble(made.Left() - page.Left()), inset, 1e-6);
  EXPECT_NEAR(::ToDouble(made.Top() - page.Top()), inset, 1e-6);
  EXPECT_NEAR(::ToDouble(page.Right() - made.Right()), inset, 1e-6);
  EXPECT_NEAR(::ToDouble(page.Bottom() - made.Bottom()), inset, 1e-6);
}

// A pattern the server cannot give leaves the linked frame as it was and makes no empty one. The
// server's empty answer is told as no content; a fetch that the server refused with a reason of its
// own, that went unanswered or found the session ended is told by that cause.
TEST_F(ContentUpdateTest, AFailedPatternFetchKeepsTheLinkedFrame) {
  SetPageItemTag(fTitle, "QuorvaneID", "soft-text-greeting");
  const struct {
    const char* script;
    std::string told;
  } cases[] = {
      {R"({"op": "FetchTextItemPattern", "fault": {"code": "Receiver", "reason": "down"}})",
       "error It was not done: the server refused it: down."},
      {R"({"op": "FetchTextItemPattern", "reply": {"FetchTextItemPatternResult": ""}})",
       Key("warning", "kRenditionNotAvailableStringKey")},
      {R"({"op": "FetchTextItemPattern", "drop": true})", Key("error", "kServerUnansweredStringKey")},
      {R"({"op": "FetchTextItemPattern", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       Key("error", "kSessionEndedStringKey")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    server->Script(c.script);
    const size_t from = JournalSize();
    EXPECT_EQ(ApplySoftText(PMString("soft-text-greeting")), 1);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.told});
    const UIDList frames = Linked("soft-text-greeting");
    ASSERT_EQ(frames.Length(), 1);
    EXPECT_EQ(frames.GetRef(0), fTitle);
  }
}

TEST_F(ContentUpdateTest, SoftTextFillWorksOnTheDocumentGiven) {
  const host::TestDocument other = host::NewTestDocument("Other");
  ASSERT_NE(::GetUIDRef(GetFrontDocument()), fDoc);
  CallFailures calls;
  EXPECT_TRUE(FillFrameFromTextPattern(fTitle, PMString("soft-text-greeting"), fDoc, calls));
  EXPECT_EQ(StoryText(fTitle), "Welcome to our spring collection.\r");
  // A frame of another document is not filled.
  EXPECT_FALSE(FillFrameFromTextPattern(fTitle, PMString("soft-text-greeting"), other.document, calls));
  EXPECT_EQ(StoryText(fTitle), "Welcome to our spring collection.\r");
  EXPECT_FALSE(calls.Any());
}

// The pattern's fetch is a call of the caller's step: one that fails fills nothing, and its failure
// is counted with the step's calls, for the step to tell by its cause.
TEST_F(ContentUpdateTest, AFailedPatternFetchIsAFailureOfTheStep) {
  const std::string before = StoryText(fTitle);
  const struct {
    const char* script;
    const char* cause;
  } cases[] = {
      {R"({"op": "FetchTextItemPattern", "drop": true})", "the server gave no answer"},
      {R"({"op": "FetchTextItemPattern", "fault": {"code": "Receiver", "reason": "down"}})", "the server refused it: down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    server->Script(c.script);
    CallFailures calls;
    EXPECT_FALSE(FillFrameFromTextPattern(fTitle, PMString("soft-text-greeting"), fDoc, calls));
    EXPECT_EQ(calls.Count(), 1);
    EXPECT_EQ(Str(CallFailureReason(calls.Latest())), c.cause);
    EXPECT_EQ(StoryText(fTitle), before);
  }
}

// The changed story of the one linked frame goes into the item's "Content" field; the server
// answers the number of fields it stored, and only a stored field is reported as saved.
TEST_F(ContentUpdateTest, ContentUpdateWritesTheStoryAndReportsTheAnswer) {
  // The frame stands on the cover, which the user holds checked out.
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  SetPageItemTag(fTitle, "QuorvaneID", "merge-greeting");
  CallFailures filled;
  ASSERT_TRUE(FillFrameFromTextPattern(fTitle, PMString("soft-text-greeting"), fDoc, filled));
  host::QueueAnswer("alert", "OK");
  const size_t from = JournalSize();
  UpdateFrameContent(PMString("merge-greeting"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Key("modal", "kContentSavedStringKey")});
  const std::string content = ServerField("merge-greeting", "Content");
  EXPECT_NE(content.find("Welcome to our spring collection."), std::string::npos) << content;
  EXPECT_NE(content.find("<ParagraphStyle"), std::string::npos) << content;

  const struct {
    const char* answer;  // the scripted SetDataFieldValue reply, or a fault
    std::string alert;
    bool modal;  // the alert is a modal one the user answers
  } answers[] = {
      {R"("reply": {"SetDataFieldValueResult": 0})", Key("error", "kContentRefusedStringKey"), false},
      // Any count below 1 is the server's answer that it stored nothing.
      {R"("reply": {"SetDataFieldValueResult": -3})", Key("error", "kContentRefusedStringKey"), false},
      {R"("reply": {"SetDataFieldValueResult": 2})", Key("modal", "kContentSavedStringKey"), true},
      // A fault is told by the server's reason; a reply lost after the server got the story says
      // that it may hold it.
      {R"("fault": {"code": "Receiver", "reason": "down"})", "error It was not done: the server refused it: down.",
       false},
      {R"("drop": true)",
       "error The server got the content, but its answer was lost (the server gave no answer), so it may have been "
       "done: save it again to be sure that the server holds it.",
       false},
      {R"("fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"})",
       Key("error", "kSessionEndedStringKey"), false},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    server->Script(std::string(R"({"op": "SetDataFieldValue", )") + a.answer + "}");
    if (a.modal) host::QueueAnswer("alert", "OK");
    const size_t before = JournalSize();
    UpdateFrameContent(PMString("merge-greeting"));
    EXPECT_EQ(Alerts(before), std::vector<std::string>{a.alert});
  }

  // The server's own refusal (an item locked there) stores nothing, and says so.
  SetPageItemTag(fTitle, "QuorvaneID", "page-3");
  const size_t before = JournalSize();
  UpdateFrameContent(PMString("page-3"));
  EXPECT_EQ(Alerts(before), std::vector<std::string>{Key("error", "kContentRefusedStringKey")});
  EXPECT_FALSE(ServerItem("page-3")["fields"].Has("Content"));

  // Checked in since, the cover takes no write: the update names it and sends nothing.
  ASSERT_TRUE(GetPanelServiceClient()->CheckInPageItem(PMString("page-cover")).value());
  SetPageItemTag(fTitle, "QuorvaneID", "merge-greeting");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const size_t released = JournalSize();
  UpdateFrameContent(PMString("merge-greeting"));
  EXPECT_EQ(Alerts(released), std::vector<std::string>{"error These pages are not checked out to you, and nothing "
                                                       "was saved into them: Cover page"});
  EXPECT_EQ(server->Requests("SetDataFieldValue").size(), 0u);
}

// Not exactly one linked frame: the warning and no write.
TEST_F(ContentUpdateTest, ContentUpdateNeedsExactlyOneLinkedFrame) {
  for (int linked : {0, 2}) {
    SCOPED_TRACE(linked);
    SetPageItemTag(fTitle, "QuorvaneID", linked ? "merge-greeting" : "");
    SetPageItemTag(fOffer, "QuorvaneID", linked ? "merge-greeting" : "");
    const size_t from = JournalSize();
    UpdateFrameContent(PMString("merge-greeting"));
    EXPECT_EQ(Alerts(from), std::vector<std::string>{Key("warning", "kContentNeedsOneLinkedFrameStringKey")});
  }
  EXPECT_EQ(server->Requests("SetDataFieldValue").size(), 0u);
  EXPECT_EQ(ServerField("merge-greeting", "Content"), "Dear customer,");
}

// The selection decides what is written: none and two or more each have their alert and -1.
TEST_F(ContentUpdateTest, SavingTheSelectedFrameNeedsOneSelectedItem) {
  CallFailures calls;
  Select({});
  size_t from = JournalSize();
  EXPECT_EQ(SaveSelectedFrameContent(PMString("merge-greeting"), calls), -1);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Key("information", "kSelectFrameToSaveTextStringKey")});
  Select({fTitle, fRect});
  from = JournalSize();
  EXPECT_EQ(SaveSelectedFrameContent(PMString("merge-greeting"), calls), -1);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Key("error", "kHandleOnlyOneStringKey")});
  EXPECT_EQ(server->Requests("SetDataFieldValue").size(), 0u);
  Select({fTitle});
  EXPECT_EQ(SaveSelectedFrameContent(PMString("merge-greeting"), calls), 1);  // one field stored
  EXPECT_FALSE(calls.Any());
}

}  // namespace
