// The document save against the loopback content server: a front document of two pages linked to
// the demo brochure's "page-cover" and "page-2" (its third server page has no page here), saved
// through the save-options dialog, with the master, the page fields, the items and their texts
// at the server afterwards, and a cancel during the page loop showing the pages saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document_sync/DocumentSave.h"
#include "document_sync/DocumentSetupXml.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "tests/document_sync/SaveFixture.h"

namespace {

class DocumentSaveTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    // Two pages: "page-cover" with its title frame and a group, "page-2" with a new text frame.
    DeletePageByUid(fPage[2].GetUID());
    ASSERT_EQ(PageCount(), 2);
    SetText(fTitle, "Spring sale");
    fFresh = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(50, 200, 250, 300));
    ASSERT_TRUE(fFresh.IsValid());
    SetText(fFresh, "Fresh text");
    // A frame on page 2 linked to a text frame item in a snippet of the server page.
    const std::string snippet = NewServerItem("P_Snippet", "page-2", "Offer");
    fLinkedId = NewServerItem("P_TextFrame", snippet, "Offer text");
    fLinked = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(50, -300, 250, -200));
    SetPageItemTag(fLinked, "QuorvaneID", fLinkedId.c_str());
    SetText(fLinked, "Offer words");
    ReloadProjectTree(PMString());
    Hold({"page-cover", "page-2"});
    SetOption("SelectedItemID", "doc-brochure");
    ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("doc-brochure"), PMString("Reference"),
                                                         PMString("master-a4")).value(),
              1);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
  }

  // The dialog's answers, then the cancel of every progress bar in the order they open.
  static void Answer(const std::vector<std::string>& dialog, const std::vector<std::string>& progress) {
    for (const std::string& answer : dialog) host::QueueAnswer("dialog", answer);
    for (const std::string& answer : progress) host::QueueAnswer("progress", answer);
  }
  std::vector<std::string> PagesWithFields() {
    std::vector<std::string> ids;
    const qvtest::Json writes = server->Requests("SetDataFieldsValues");
    for (size_t i = 0; i < writes.size(); ++i)
      if (writes[i]["values"]["fieldnames"].AsString().rfind("HorizontalGuides;", 0) == 0)
        ids.push_back(writes[i]["values"]["itemID"].AsString());
    return ids;
  }
  static std::string Info(const char* key) { return std::string("information " kFolionetStringPrefix) + key; }

  UIDRef fFresh, fLinked;
  std::string fLinkedId;
};

TEST_F(DocumentSaveTest, ADocumentWithoutAMasterOnlyWarns) {
  ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("doc-brochure"), PMString("Reference"), PMString("")).value(), 1);
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{std::string("warning " kFolionetStringPrefix "kNoMasterAssignedStringKey")});
  EXPECT_EQ(host::QueuedAnswers(), 0u);  // no dialog was shown
  for (const char* op : {"SaveMediaDocumentByteArray", "SetAttributesByXml", "SetDataFieldsValues", "SetItemsByXml"})
    EXPECT_EQ(server->Requests(op).size(), 0u) << op;
}

// A question about the master that went unanswered is never taken for an answer: an unread
// "Reference" or an unread right to write the master is told by its cause, no dialog is shown and
// nothing of the document is saved, neither the master nor a page.
TEST_F(DocumentSaveTest, AnUnansweredQuestionAboutTheMasterIsToldAndNothingIsSavedOnItsStrength) {
  server->Script(R"({"op": "GetDataFieldValue", "match": {"fieldname": "Reference"}, "drop": true})");
  size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{std::string("error " kFolionetStringPrefix "kServerUnansweredStringKey")});
  EXPECT_EQ(host::QueuedAnswers(), 0u);  // no dialog was shown
  for (const char* op : {"SaveMediaDocumentByteArray", "SetAttributesByXml", "SetDataFieldsValues", "SetItemsByXml"})
    EXPECT_EQ(server->Requests(op).size(), 0u) << op;

  server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
  for (const char* question : {"CheckRequestedPrivelege", "CheckIfItemCanBeEdited"}) {
    SCOPED_TRACE(question);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(std::string(R"({"op": ")") + question + R"(", "match": {"itemID": "master-a4"}, "drop": true})");
    from = JournalSize();
    SaveDocumentToServer(ItemTree::kProjectTree);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{"error Whether you may save the master document could not be "
                                                     "asked: the server gave no answer. Nothing of the document was "
                                                     "saved."});
    EXPECT_EQ(host::QueuedAnswers(), 0u);  // no dialog was shown
    for (const char* op : {"SaveMediaDocumentByteArray", "SetAttributesByXml", "SetDataFieldsValues", "SetItemsByXml"})
      EXPECT_EQ(server->Requests(op).size(), 0u) << op;
    EXPECT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());
  }
}

// A master opened from another master ("master-letter") in front is refused before the dialog,
// naming the document's master and the front document, and nothing is sent; one opened from the
// document's own master goes on to the dialog and is saved as that master.
TEST_F(DocumentSaveTest, AMasterOpenedFromAnotherMasterIsNotSavedAsTheDocumentsMaster) {
  SetPageItemTag(fDoc, "QuorvaneMasterID", "master-letter");
  size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  InterfacePtr<IDocument> document(fDoc, kDocumentIID);
  ASSERT_TRUE(document);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error The master document \"A4 portrait\" was not saved: the front "
                                                   "document \"" + Str(document->GetName()) +
                                                   "\" is not that master. Open the master from the library, or use a "
                                                   "new document, and save again."});
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  for (const char* op : {"SaveMediaDocumentByteArray", "SetAttributesByXml", "SetDataFieldsValues", "SetItemsByXml"})
    EXPECT_EQ(server->Requests(op).size(), 0u) << op;
  EXPECT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());

  SetPageItemTag(fDoc, "QuorvaneMasterID", "master-a4");
  Answer({host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "off"), "ok"}, {});
  from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{Info("kMasterDocumentSavedStringKey")});
  EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
}

TEST_F(DocumentSaveTest, SavingMasterAndPagesLeavesFieldsItemsAndMasterAtTheServer) {
  // Both boxes stay checked; the outer bar, the pages folder's bar and each page's own bar.
  Answer({"ok"}, {"never", "never", "never", "never"});
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});  // no "master saved" alert when pages are saved too

  // The master: the stripped copy, the resources and setup on the master, the setup on the document.
  EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
  const std::string setup = ExportDocumentSetup(fDoc).GetUTF8String();
  EXPECT_EQ(ServerItem("master-a4")["attributes_xml"].AsString(), setup);
  EXPECT_EQ(ServerItem("doc-brochure")["attributes_xml"].AsString(), setup);

  // The pages: their fields, the linked frame's attributes (its text is not sent: the document
  // save sends attributes only), and the new frame made a server item with its text.
  EXPECT_EQ(PagesWithFields(), (std::vector<std::string>{"page-cover", "page-2"}));
  EXPECT_EQ(Field("page-cover", "Margin"), "12.7|12.7|12.7|12.7");
  EXPECT_EQ(ServerItem(fLinkedId)["attributes_xml"].AsString(), Str(ExportTextFrameAttrs(fLinked)));
  EXPECT_EQ(Requests("SetItemsContentByXml"), 0);
  const std::string freshId = Tag(fFresh, "QuorvaneID");
  ASSERT_FALSE(freshId.empty());
  EXPECT_EQ(ServerItem(freshId)["attributes_xml"].AsString(), Str(ExportTextFrameAttrs(fFresh)));
  const std::vector<std::string> text = ServerChildren(freshId);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NE(Field(text[0], "Content").find("Fresh text"), std::string::npos);
  EXPECT_FALSE(Tag(fRect, "QuorvaneID").empty());  // the cover page's new items, too

  // Every bar is titled with what it saves and every task names it, as the tree shows them.
  std::vector<std::string> bars;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].what == "progress" || (entries[i].what == "progress task" &&
                                          entries[i].text.rfind("Saving", 0) == 0))
      bars.push_back(entries[i].what + ": " + entries[i].text);
  EXPECT_EQ(bars, (std::vector<std::string>{
                      "progress: Saving the document: Spring brochure", "progress task: Saving: Pages",
                      "progress: Saving the pages of: Pages", "progress task: Saving the page: Cover page",
                      "progress: Saving the page: Cover page", "progress task: Saving: text frame",
                      "progress task: Saving the page: Page 2", "progress: Saving the page: Page 2",
                      "progress task: Saving: text frame", "progress task: Saving the page: Page 3"}));
}

TEST_F(DocumentSaveTest, ACancelInThePageLoopShowsThePagesSavedWithTheCurrentOne) {
  // The server refuses page 2's fields: that page is named as not saved and not counted.
  const std::string refusePage2 =
      R"({"op": "SetDataFieldsValues", "match": {"itemID": "page-2"}, "times": -1, "reply": {"SetDataFieldsValuesResult": 0}})";
  const std::string notSaved = "error " + PagesNotSavedMessage({PMString("Page 2")}).GetUTF8String();
  // What the refused page's save stored all the same, and what the document save stored.
  const std::string page2InPart =
      "error The save of \"Page 2\" was not done whole: the server answered that it did not store all of it. "
      "Stored on the server: Page 2 (its stored layout cleared), text frame (fields, position and look), text frame "
      "(fields, position and look). Not stored, in whole or in part: Page 2 (fields).";
  const std::string coverStored = "error The document was not saved whole. Stored on the server: Cover page.";
  struct Case {
    std::string cancelAfter;  // tasks of the pages folder's bar after which cancel is pressed
    std::string script;       // queued before the save, "" for none
    std::vector<std::string> stored;  // the pages whose fields the server holds afterwards
    std::vector<std::string> alerts;
  };
  const Case cases[] = {
      {"1", "", {"page-cover"}, {"information " + CancelledSaveMessage(1).GetUTF8String()}},
      {"2", "", {"page-cover", "page-2"}, {"information " + CancelledSaveMessage(2).GetUTF8String()}},
      {"never", "", {"page-cover", "page-2"}, {}},
      {"2", refusePage2, {"page-cover"},
       {page2InPart, notSaved, "information " + CancelledSaveMessage(1).GetUTF8String(), coverStored}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancelAfter + " " + c.script);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    // The pages' margins emptied: a page the save stored holds them again afterwards.
    for (const char* page : {"page-cover", "page-2"})
      ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString(page), PMString("Margin"), PMString()).value(), 1);
    // The document takes the pages as they now stand, as a check-out does: a save writes only over
    // the page the document got.
    ASSERT_NO_FATAL_FAILURE(RecordGot(0, "page-cover"));
    ASSERT_NO_FATAL_FAILURE(RecordGot(1, "page-2"));
    if (!c.script.empty()) server->Script(c.script);
    // Pages only: the master box off. A page save selects its page in the project tree, so the
    // document's node is chosen again, as the save button does from the selection.
    SetOption("SelectedItemID", "doc-brochure");
    std::vector<std::string> progress = {"never", c.cancelAfter};
    for (size_t i = 0; i < c.stored.size(); ++i) progress.push_back("never");
    if (!c.script.empty()) progress.push_back("never");  // the refused page's own bar
    Answer({host::ui::DialogAction("check", kSaveFirstCheckWidgetID, "off"), "ok"}, progress);
    const size_t from = JournalSize();
    SaveDocumentToServer(ItemTree::kProjectTree);
    EXPECT_EQ(host::QueuedAnswers(), 0u);
    std::vector<std::string> stored;
    for (const char* page : {"page-cover", "page-2"})
      if (Field(page, "Margin") != "" && Field(page, "Margin") != "(unset)") stored.push_back(page);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), 0u);
  }
  PMString text = CancelledSaveMessage(2);
  EXPECT_EQ(text.GetUTF8String(), "Saving was cancelled after 2 page(s).");
  EXPECT_FALSE(text.IsTranslatable());
}

TEST_F(DocumentSaveTest, AMasterTheUserMayNotWriteIsOfferedOffAndDisabled) {
  // Checked out by another user: not editable. The dialog opens with the master box off (and
  // disabled, so the user cannot check it); with the pages box off nothing is saved.
  server->Script(R"({"op": "CheckIfItemCanBeEdited", "reply": {"CheckIfItemCanBeEditedResult": false}})");
  Answer({host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "off"), "ok"}, {});
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), 0u);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});
  std::string opened;
  for (const host::JournalEntry& entry : host::GetJournal().Entries())
    if (entry.kind == host::JournalKind::kDialog && entry.what == "open") opened = entry.Line();
  EXPECT_NE(opened.find(host::ui::WidgetNumber(kSaveFirstCheckWidgetID) + " state 0"), std::string::npos) << opened;
  EXPECT_NE(opened.find(host::ui::WidgetNumber(kSaveSecondCheckWidgetID) + " state 2"), std::string::npos) << opened;

  // A writable master saved alone: the master alert.
  Answer({host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "off"), "ok"}, {});
  const size_t second = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), 1u);
  EXPECT_EQ(Alerts(second), std::vector<std::string>{Info("kMasterDocumentSavedStringKey")});
  EXPECT_EQ(PagesWithFields(), std::vector<std::string>{});
}

// Whatever part of the master the server does not store (the file, its resources or setup, the
// document item's setup) is reported with its cause and what reached the server before it, nothing
// is sent after it, pages included, and "the master document is saved" never comes.
TEST_F(DocumentSaveTest, AMasterTheServerDidNotStoreIsReportedNotSaid) {
  const struct {
    const char* what;
    const char* script;
    bool pages;  // the pages were asked for too
    std::string told;
    size_t attributeWrites;  // the SetAttributesByXml calls made
  } failures[] = {
      {"upload refused", R"({"op": "SaveMediaDocumentByteArray", "fault": {"code": "Receiver", "reason": "full"}})",
       false, "error The master document could not be saved to the server: the server refused it: full.", 0},
      {"upload answered empty", R"({"op": "SaveMediaDocumentByteArray", "reply": {"SaveMediaDocumentByteArrayResult": ""}})",
       true, "error The master document could not be saved to the server: the server refused it. The pages were not saved.",
       0},
      {"upload's answer lost", R"({"op": "SaveMediaDocumentByteArray", "drop_after_bytes": 20})", true,
       "error The master document's file was sent, but the server did not confirm it (the server's answer could not "
       "be read), so it may have been done. Nothing more of the master or the document was sent. The pages were not "
       "saved.",
       0},
      {"master's resources refused",
       R"({"op": "SetAttributesByXml", "match": {"itemId": "master-a4"}, "reply": {"SetAttributesByXmlResult": "FAILED"}})",
       false,
       "error The master document was saved only in part: its file reached the server, but not all of its colours, "
       "layers, styles, preferences and page setup (the server refused it, answering \"FAILED\").",
       1},
      {"document's setup refused",
       R"({"op": "SetAttributesByXml", "match": {"itemId": "doc-brochure"}, "fault": {"code": "Receiver", "reason": "x"}})",
       true,
       "error The master document reached the server, but the document's own page setup could not be saved (the "
       "server refused it: x). The pages were not saved.",
       3},
      {"master's name unknown", R"({"op": "GetItemNameByID", "reply": {"GetItemNameByIDResult": ""}})", false,
       "error " kFolionetStringPrefix "kMasterNotSavedStringKey", 0},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    server->Reset();
    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("doc-brochure"), PMString("Reference"),
                                                         PMString("master-a4")).value(),
              1);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    server->Script(f.script);
    if (f.pages)
      Answer({"ok"}, {});
    else
      Answer({host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "off"), "ok"}, {});  // the master alone
    const size_t from = JournalSize();
    SaveDocumentToServer(ItemTree::kProjectTree);
    EXPECT_EQ(host::QueuedAnswers(), 0u);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{f.told});
    EXPECT_EQ(server->Requests("SetAttributesByXml").size(), f.attributeWrites);
    for (const char* op : {"SetDataFieldsValues", "SetItemsByXml", "AddItem", "CheckItemIsCheckedOut"})
      EXPECT_EQ(server->Requests(op).size(), 0u) << op;
  }
  // The refused upload left the master's file as it was.
  server->Reset();
  ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
  ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("doc-brochure"), PMString("Reference"),
                                                       PMString("master-a4")).value(),
            1);
  ASSERT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());
  server->Script(failures[0].script);
  Answer({host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "off"), "ok"}, {});
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_TRUE(ServerItem("master-a4")["upload_name"].IsNull());
}

// A master saved before pages of which none could be sent (the questions whether the user holds
// them went unanswered) is what the server holds of the save, and the user reads so before the
// pages' errors; once a page was sent, that note is not given (what the pages' saves wrote is
// theirs to tell).
TEST_F(DocumentSaveTest, AMasterSavedBeforePagesNoneOfWhichWasSentIsTold) {
  server->Script(R"({"op": "CheckItemIsCheckedOut", "times": -1, "drop": true})");
  Answer({"ok"}, {"never", "never"});  // the outer bar and the pages folder's: no page's own
  size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  std::vector<std::string> alerts = Alerts(from);
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts[0], Info("kMasterSavedNoPageStringKey"));
  EXPECT_EQ(alerts.back(), "error " + PagesNotSavedMessage({PMString("Cover page"), PMString("Page 2")}).GetUTF8String());
  EXPECT_EQ(ServerItem("master-a4")["upload_name"].AsString(), "A4 portraitindTMP2.indd");
  EXPECT_EQ(PagesWithFields(), std::vector<std::string>{});

  server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
  server->Script(R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-2"}, "drop": true})");
  Answer({"ok"}, {"never", "never", "never"});
  from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  alerts = Alerts(from);
  EXPECT_EQ(std::count(alerts.begin(), alerts.end(), Info("kMasterSavedNoPageStringKey")), 0) << alerts.size();
  EXPECT_EQ(PagesWithFields(), std::vector<std::string>{"page-cover"});
}

// A page whose save the server did not store whole is named in one error after the loop; the
// other pages are saved all the same. The refused page's save tells, frame by frame, what it stored
// all the same and what not, and the document save names the pages it stored whole: the user
// knows what the server holds of the document now.
TEST_F(DocumentSaveTest, PagesTheServerDidNotStoreAreNamed) {
  server->Script(R"({"op": "SetDataFieldsValues", "match": {"itemID": "page-2"}, "times": -1, "reply": {"SetDataFieldsValuesResult": 0}})");
  Answer({host::ui::DialogAction("check", kSaveFirstCheckWidgetID, "off"), "ok"}, {"never", "never", "never", "never"});
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  EXPECT_EQ(Alerts(from),
            (std::vector<std::string>{
                "error The save of \"Page 2\" was not done whole: the server answered that it did not store all of "
                "it. Stored on the server: Page 2 (its stored layout cleared), text frame (fields, position and look), "
                "text frame (new item). Not stored, in whole or in part: Page 2 (fields).",
                "error " + PagesNotSavedMessage({PMString("Page 2")}).GetUTF8String(),
                "error The document was not saved whole. Stored on the server: Cover page."}));
  // The new frame named as stored is on the server under the page, in a snippet of its own.
  bool madeNew = false;
  for (const std::string& child : ServerChildren("page-2"))
    if (ServerItem(child)["name"].AsString() == "New snippet") madeNew = !ServerChildren(child).empty();
  EXPECT_TRUE(madeNew);
  EXPECT_EQ(Field("page-cover", "Margin"), "12.7|12.7|12.7|12.7");
  EXPECT_FALSE(ServerItem("page-2")["fields"].Has("Margin"));
  const PMString text = PagesNotSavedMessage({PMString("Cover page"), PMString("Page 2")});
  EXPECT_EQ(text.GetUTF8String(), "These pages could not be saved to the server: Cover page, Page 2");
  EXPECT_FALSE(text.IsTranslatable());
}

// Once a call of the pages' saves goes unanswered, what the server holds is not known: no further
// page is written, though the user holds it, and each is named among the pages not saved.
TEST_F(DocumentSaveTest, NoPageIsWrittenAfterAnUnansweredCall) {
  server->Script(R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "drop": true})");
  Answer({host::ui::DialogAction("check", kSaveFirstCheckWidgetID, "off"), "ok"}, {"never", "never"});
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{
                              "error " kFolionetStringPrefix "kServerUnansweredStringKey",
                              "error " + PagesNotSavedMessage({PMString("Cover page"), PMString("Page 2")})
                                             .GetUTF8String()}));
  EXPECT_TRUE(PagesWithFields().empty());
  for (const char* op : {"SetItemsByXml", "SetDataFieldValue", "AddItem"}) EXPECT_EQ(Requests(op), 0) << op;
}

// A folder of the document whose pages could not be read before the save (the read's failure is
// kept on its node until Refresh, and asks the server nothing again) is no folder without pages:
// the save names it among what was not saved and tells why, instead of passing its pages over.
TEST_F(DocumentSaveTest, AFolderWhosePagesCouldNotBeReadIsNamedNotPassedOver) {
  ItemTreeModel* model = FindItemTreeModel(ItemTree::kProjectTree);
  ASSERT_TRUE(model);
  ASSERT_NE(model->GetNode(PMString("doc-brochure-pages")), nullptr);
  model->ResetChildren(PMString("doc-brochure-pages"));
  server->Script(R"({"op": "CollectDataStringCaller", "match": {"itemID": "doc-brochure-pages"}, "drop": true})");
  ASSERT_EQ(model->LoadChildren(PMString("doc-brochure-pages")).Status(), CallStatus::kUnanswered);
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  // Two bars open: the document's and the unread folder's, which has no pages to show.
  Answer({host::ui::DialogAction("check", kSaveFirstCheckWidgetID, "off"), "ok"}, {"never", "never"});
  const size_t from = JournalSize();
  SaveDocumentToServer(ItemTree::kProjectTree);
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{
                              "error " kFolionetStringPrefix "kServerUnansweredStringKey",
                              "error " + PagesNotSavedMessage({GetNodeShownName(PMString("doc-brochure-pages"),
                                                                                ItemTree::kProjectTree)})
                                             .GetUTF8String()}));
  EXPECT_TRUE(PagesWithFields().empty());
}

}  // namespace
