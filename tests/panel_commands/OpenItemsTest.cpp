// The Load command against the loopback content server: a document item is built by the
// publishing run from the publish XML the server composes and comes to the front named after its
// node, the copy-editing host then shows which linked pages the user holds checked out, a document
// already open is not built twice, and the kinds that cannot be opened or have no master stop with
// their alerts.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "plugin_frame/OptionKeys.h"
#include "host/Locale.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/PageState.h"
#include "document_sync/Render.h"
#include "item_trees/PanelServerAccess.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/ConfigValues.h"
#include "tests/FailureConditions.h"
#include "tests/document_sync/SaveFixture.h"
#include "panel_commands/OpenItems.h"

namespace {

class OpenItemsTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    server->Script(R"({"op": "BuildPublishXml", "match": {"itemID": "doc-brochure"}, "times": -1, "reply": )"
                   R"({"BuildPublishXmlResult": ")" +
                   server->Url() + R"(quillworks/files/publish/brochure.xml"}})");
  }
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    SaveFixture::TearDown();
  }

  void SetReference(const char* documentId, const char* master) {
    ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString(documentId), PMString("Reference"),
                                                         PMString(master)).value(),
              1);
  }
  void Open(const char* kind, const char* id) {
    SetOption("SelectedMaster", kind);
    SetOption("SelectedItemID", id);
    OpenSelectedItem(ItemTree::kProjectTree);
  }
  static std::vector<IDocument*> OpenDocuments() {
    std::vector<IDocument*> open;
    InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> list(application->QueryDocumentList());
    for (int32 i = 0; list && i < list->GetDocCount(); ++i) open.push_back(list->GetNthDoc(i));
    return open;
  }
  // The opened document's page items on the page linked to the id.
  static UIDList ItemsOnLinkedPage(const UIDRef& document, const char* pageId) {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) {
      const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(i));
      if (Tag(page, "QuorvaneID") == pageId) return CollectPageItemsOnPageFlattened(page.GetUID(), document);
    }
    return UIDList(document.GetDataBase());
  }
  // "CheckIfItemExist" asked for the item since the requests were last reset: the project tree was
  // reloaded at it (the tree's selection asks once more).
  bool ReloadedAt(const std::string& id) {
    const qvtest::Json requests = server->Requests("CheckIfItemExist");
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i]["values"]["itemPath"].AsString() == id) return true;
    return false;
  }
  // The publish XML the server composes for the documents folder prj-spring-docs.
  void ServePublishFile(const std::string& xml) {
    std::string escaped;
    for (char c : xml) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    server->Script(R"([{"path": "/quillworks/files/publish/folder.xml", "times": -1, "http_status": 200, "raw": ")" +
                   escaped + R"("}, {"op": "BuildPublishXml", "match": {"itemID": "prj-spring-docs"}, "times": -1, )"
                   R"("reply": {"BuildPublishXmlResult": ")" + server->Url() + R"(quillworks/files/publish/folder.xml"}}])");
  }
  // The files below the project folder whose names begin as a temporary file's.
  static std::vector<std::string> TemporaryFilesLeft() {
    std::vector<std::string> left;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(OptionValue(kProjectFolderOptionKey).GetUTF8String(), error))
      if (entry.path().filename().string().rfind("tmpDocXml", 0) == 0) left.push_back(entry.path().string());
    return left;
  }
  // Opens doc-brochure (with a master) and answers the document the run brought to the front.
  UIDRef OpenBrochure() {
    SetReference("doc-brochure", "master-a4");
    Open("P_Document", "doc-brochure");
    IDocument* front = GetFrontDocument();
    return front ? ::GetUIDRef(front) : kInvalidUIDRef;
  }
};

// On the copy-editing host the opened document's linked pages are locked at 40 % unless the user
// holds the page checked out; the document comes to the front named after its node, high
// resolution asked for in any case of "true", and the tree reloaded at the item.
TEST_F(OpenItemsTest, ADocumentIsBuiltByThePublishingRunAndShowsItsCheckOutStateOnTheCopyEditingHost) {
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  SetOption("UseHighRes", "TRUE");
  const UIDRef opened = OpenBrochure();
  ASSERT_TRUE(opened.IsValid());
  EXPECT_NE(opened, fDoc);
  EXPECT_EQ(OpenDocuments().size(), 2u);
  InterfacePtr<IDocument> document(opened, kDocumentIID);
  ASSERT_TRUE(document);
  // The run saved its new document as brochure.indd, its title until it is named after its node;
  // that title has no suffix to keep.
  EXPECT_EQ(Str(document->GetName()), "Spring brochure");
  EXPECT_EQ(Tag(opened, "QuorvaneID"), "doc-brochure");
  // The document's publish file, then the server's state of each linked page, recorded as got.
  const qvtest::Json publish = server->Requests("BuildPublishXml");
  ASSERT_EQ(publish.size(), 3u);
  EXPECT_EQ(publish[0]["values"]["itemID"].AsString(), "doc-brochure");
  EXPECT_EQ(publish[0]["values"]["useHighRes"].AsString(), "true");
  EXPECT_EQ(publish[1]["values"]["itemID"].AsString(), "page-cover");
  EXPECT_EQ(publish[2]["values"]["itemID"].AsString(), "page-2");

  const UIDList cover = ItemsOnLinkedPage(opened, "page-cover");
  const UIDList second = ItemsOnLinkedPage(opened, "page-2");
  ASSERT_EQ(cover.Length(), 1);
  ASSERT_EQ(second.Length(), 1);
  EXPECT_TRUE(Unlocked(cover.GetRef(0)));
  EXPECT_EQ(::ToDouble(Opacity(cover.GetRef(0))), 100.0);
  EXPECT_TRUE(Locked(second.GetRef(0)));
  EXPECT_EQ(::ToDouble(Opacity(second.GetRef(0))), 40.0);
  EXPECT_TRUE(ReloadedAt("doc-brochure"));
}

// On the layout host as well the pages the user does not hold are locked at 40 %, one question of
// the server per linked page; a second open of the same document is refused and builds nothing,
// but the tree is still reloaded.
TEST_F(OpenItemsTest, OnTheLayoutHostTooPagesNotHeldAreLockedAndAnOpenDocumentIsNotBuiltTwice) {
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  const UIDRef opened = OpenBrochure();
  ASSERT_TRUE(opened.IsValid());
  InterfacePtr<IDocument> document(opened, kDocumentIID);
  EXPECT_EQ(server->Requests("CheckItemIsCheckedOut").size(), ListDocumentServerIds(document).size());
  const UIDList cover = ItemsOnLinkedPage(opened, "page-cover");
  const UIDList second = ItemsOnLinkedPage(opened, "page-2");
  ASSERT_EQ(cover.Length(), 1);
  ASSERT_EQ(second.Length(), 1);
  EXPECT_TRUE(Unlocked(cover.GetRef(0)));
  EXPECT_EQ(::ToDouble(Opacity(cover.GetRef(0))), 100.0);
  EXPECT_TRUE(Locked(second.GetRef(0)));
  EXPECT_EQ(::ToDouble(Opacity(second.GetRef(0))), 40.0);
  EXPECT_EQ(server->Requests("BuildPublishXml")[0]["values"]["useHighRes"].AsString(), "false");

  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const size_t from = JournalSize();
  Open("P_Document", "doc-brochure");
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kCloseAllDocsStringKey"});
  EXPECT_EQ(OpenDocuments().size(), 2u);
  EXPECT_EQ(server->Requests("BuildPublishXml").size(), 0u);
  EXPECT_TRUE(ReloadedAt("doc-brochure"));
}

// A page whose check-out question went unanswered is not shown as one not held without a word:
// it is locked, as nothing known to be held, and a warning names it with the cause; the page the
// server answered for keeps its state by that answer.
TEST_F(OpenItemsTest, APageWhoseHoldCouldNotBeAskedIsNamedWithTheCause) {
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-cover")).value());
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-2")).value());
  server->Script(R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "drop": true})");
  const size_t from = JournalSize();
  const UIDRef opened = OpenBrochure();
  ASSERT_TRUE(opened.IsValid());
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning Whether you hold these pages checked out could not be "
                                                   "asked (the server gave no answer), so they stay locked until you "
                                                   "check them out or load again: Cover page"});
  const UIDList cover = ItemsOnLinkedPage(opened, "page-cover");
  const UIDList second = ItemsOnLinkedPage(opened, "page-2");
  ASSERT_EQ(cover.Length(), 1);
  ASSERT_EQ(second.Length(), 1);
  EXPECT_TRUE(Locked(cover.GetRef(0)));
  EXPECT_TRUE(Unlocked(second.GetRef(0)));
  EXPECT_EQ(::ToDouble(Opacity(second.GetRef(0))), 100.0);
}

// A server that takes the Load's call and never answers: after a few seconds a bar shows the wait,
// the user cancels it, and the Load stops at once saying that nobody answered, never that the
// server sent no publish file.
TEST_F(OpenItemsTest, ALoadWaitingOnASilentServerShowsABarTheUserCanCancel) {
  // The bar the start-up sets for every call.
  SetCallWaiting(ServerWaitBar());
  struct Unset {
    ~Unset() { SetCallWaiting(nullptr); }
  } unset;
  SetReference("doc-brochure", "master-a4");
  // The call is given up before any answer: the publish file the fixture scripts is not needed.
  server->Control("POST", "reset", R"({"what": ["scripts"]})");
  server->Script(R"({"op": "BuildPublishXml", "match": {"itemID": "doc-brochure"}, "delay": 8})");
  host::QueueAnswer("progress", "1");
  const size_t from = JournalSize();
  const auto start = std::chrono::steady_clock::now();
  Open("P_Document", "doc-brochure");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error Nothing was loaded: you stopped waiting for the server's "
                                                   "answer, so whether it was done is not known."});
  std::vector<std::string> bars;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].what == "progress") bars.push_back(entries[i].text);
  EXPECT_EQ(bars, std::vector<std::string>{"0x149700kWaitingForServerStringKey"});
  EXPECT_EQ(OpenDocuments().size(), 1u);
}

// The kinds that stop before anything is built, with their alerts, and whether the tree is
// reloaded afterwards.
TEST_F(OpenItemsTest, KindsThatCannotBeOpenedOrHaveNoMasterStopWithTheirAlerts) {
  struct Case {
    const char* kind;
    const char* id;
    std::vector<std::string> alerts;
    bool reloaded;
    size_t renders = 0;  // BuildPublishXml calls
  };
  // The front document is the brochure, whose pages it holds.
  SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");
  const Case cases[] = {
      {"P_Document", "doc-brochure", {"warning 0x149700kNoMasterAssignedStringKey"}, false},
      // With its document in front a page is rendered in place; the server has no rendition of page-2.
      {"p_page", "page-cover", {}, true, 1},
      {"p_page", "page-2", {"warning 0x149700kRenditionNotAvailableStringKey"}, true, 1},
      {"Folder", "library", {"warning 0x149700kLevelDeniedStringKey"}, true},
      {"", "library", {"warning 0x149700kLevelDeniedStringKey"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.id);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    const size_t from = JournalSize();
    Open(c.kind, c.id);
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(ReloadedAt(c.id), c.reloaded);
    EXPECT_EQ(server->Requests("BuildPublishXml").size(), c.renders);
  }
  EXPECT_EQ(OpenDocuments().size(), 1u);
}

// A master loaded from the library browser is downloaded under the node selected in the library's
// tree, one loaded from the project tree under that tree's root: the panel names the folder.
TEST_F(OpenItemsTest, AMasterIsDownloadedUnderTheFolderItsPanelNames) {
  server->Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "times": -1, "reply": )"
                 R"({"DownloadMasterResult": ")" + server->Url() + R"(quillworks/files/masters/catalogue-master.indd"}})");
  const std::string cache = FileRootPath() + "/127.0.0.1/demo/0/";
  ShowPanel(kLibraryBrowserWidgetID);
  Model(ItemTree::kLibraryBrowser)->SetRoot(PMString("library"), kFalse, kFalse, kLibraryTreeKind);
  GetNodeChildCount(PMString("library"), ItemTree::kLibraryBrowser);
  GetNodeChildCount(PMString("masters"), ItemTree::kLibraryBrowser);
  PanelTreeView library(ItemTree::kLibraryBrowser);
  ASSERT_TRUE(library.controller);
  library.controller->Select(MakeProjectTVNodeID(PMString("masters")), kTrue, kFalse);
  ASSERT_EQ(Str(GetSelectedNodeId(ItemTree::kLibraryBrowser)), "masters");
  SetOption("SelectedMaster", "P_MasterDocument");
  SetOption("SelectedItemID", "master-a4");
  size_t from = JournalSize();
  OpenSelectedItem(ItemTree::kLibraryBrowser);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});
  EXPECT_EQ(OpenDocuments().size(), 2u);
  EXPECT_TRUE(std::filesystem::is_directory(cache + "masters"));

  Model()->SetRoot(PMString("projects"), kFalse, kFalse, kProjectTreeKind);
  from = JournalSize();
  Open("P_MasterDocument", "master-a4");
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});
  EXPECT_EQ(OpenDocuments().size(), 3u);
  EXPECT_TRUE(std::filesystem::is_directory(cache + "projects"));
  EXPECT_EQ(server->Requests("DownloadMaster").size(), 2u);
}

// A question the Load needs that failed stops it with its cause: a document whose master
// reference could not be read is not said to have none, and a page with edits not saved is not
// replaced unasked when the question whether the user holds it failed. Nothing is built.
TEST_F(OpenItemsTest, AFailedQuestionStopsTheLoadWithItsCause) {
  SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");
  CallFailures stateReads;
  std::vector<PMString> notRead;
  RecordServerStateOfPages(fDoc, PMString(), stateReads, notRead);
  ASSERT_FALSE(stateReads.Any());
  SetText(fTitle, "Unsaved words");
  const struct {
    const char* kind;
    const char* id;
    std::string script;
    const char* alert;
  } cases[] = {
      {"P_Document", "doc-brochure", R"({"op": "GetDataFieldValue", "match": {"fieldname": "Reference"}, "drop": true})",
       "error 0x149700kServerUnansweredStringKey"},
      {"p_page", "page-cover", R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "drop": true})",
       "error 0x149700kServerUnansweredStringKey"},
      {"p_page", "page-cover",
       R"({"op": "CheckItemIsCheckedOut", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "gone"}})",
       "error 0x149700kSessionEndedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    Open(c.kind, c.id);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert});
    EXPECT_EQ(server->Requests("BuildPublishXml").size(), 0u);
    EXPECT_EQ(OpenDocuments().size(), 1u);
    EXPECT_TRUE(PageHasEditsNotSaved(fDoc, FindLinkedPage(fDoc, PMString("page-cover"))));
  }
}

// Without a front document nothing can be placed, and a page or the pages folder is built as a
// new document from its own publish XML, provided the document above it names a master.
TEST_F(OpenItemsTest, WithoutAFrontDocumentPagesAreBuiltAsNewDocumentsAndNothingIsPlaced) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  const std::string notPlaced = "information 0x149700kOpenDocumentFirstStringKey";
  // The server answers with a rendition of the item's pages, which holds no Book and no Document:
  // the run builds nothing of it and the user is told.
  const auto unread = [](const std::string& id) {
    return "error Not everything the publication asks for was built and written. Errors: 1. Xml-File " +
           OptionValue(kProjectFolderOptionKey).GetUTF8String() + "/" + OptionValue(kServerHostOptionKey).GetUTF8String() +
           "/demo/0/" + id + "/" + id + ".xml holds no Book and no Document; nothing is built.";
  };
  struct Case {
    const char* kind;
    const char* id;
    const char* master;  // doc-brochure's "Reference"
    std::vector<std::string> alerts;
    bool published, reloaded;
  };
  const Case cases[] = {
      {"P_Snippet", "snippet-offer", "", {notPlaced}, false, true},
      {"P_MasterSnippet", "master-snippets", "", {notPlaced}, false, true},
      {"P_Text", "soft-text-greeting", "", {notPlaced}, false, true},
      {"P_Page", "page-cover", "", {"warning 0x149700kNoMasterAssignedStringKey"}, false, false},
      {"P_Page", "page-cover", "master-a4", {unread("page-cover")}, true, true},
      {"Pages folder", "doc-brochure-pages", "", {"warning 0x149700kNoMasterAssignedStringKey"}, false, false},
      {"Pages folder", "doc-brochure-pages", "master-a4", {unread("doc-brochure-pages")}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.master);
    SetReference("doc-brochure", c.master);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    const size_t from = JournalSize();
    Open(c.kind, c.id);
    EXPECT_EQ(Alerts(from), c.alerts);
    const qvtest::Json publish = server->Requests("BuildPublishXml");
    ASSERT_EQ(publish.size(), c.published ? 1u : 0u);
    if (c.published) {
      EXPECT_EQ(publish[0]["values"]["itemID"].AsString(), c.id);
    }
    EXPECT_EQ(ReloadedAt(c.id), c.reloaded);
  }
  EXPECT_TRUE(OpenDocuments().empty());  // the server composed no publish XML for them
}


// A page or the pages folder is rendered only into the document it belongs to: while another
// document is in front and the brochure is open behind it, the brochure comes to the front and is
// rendered; without the brochure open the page is built as without a front document, and the
// document in front keeps its items.
TEST_F(OpenItemsTest, APageIsRenderedOnlyIntoTheDocumentItBelongsTo) {
  SetReference("doc-brochure", "master-a4");
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const host::TestDocument other = host::NewTestDocument("Other", 1);
  ASSERT_TRUE(other.document.IsValid());
  // The other document's page carries the cover's id, as a page rendered into it would.
  SetPageItemTag(other.page, "QuorvaneID", "page-cover");
  const UIDRef otherItem = Items()->CreateRectangle(other.layer, PMRect(0, 0, 50, 50));
  ASSERT_EQ(::GetUIDRef(GetFrontDocument()), other.document);

  SetPageItemTag(fDoc, "QuorvaneID", "doc-brochure");
  Open("P_Page", "page-cover");
  ASSERT_EQ(::GetUIDRef(GetFrontDocument()), fDoc);
  EXPECT_EQ(FindLinkedPageItems(fDoc, PMString("frame-cover-title")).Length(), 1);
  EXPECT_EQ(server->Requests("BuildPublishXml").size(), 1u);

  // The brochure closed: the item's own publish XML is asked for, as without a front document.
  ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  ASSERT_EQ(::GetUIDRef(GetFrontDocument()), other.document);
  for (const char* id : {"page-cover", "doc-brochure-pages"}) {
    SCOPED_TRACE(id);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    Open(std::string(id) == "page-cover" ? "P_Page" : "Pages folder", id);
    const qvtest::Json publish = server->Requests("BuildPublishXml");
    ASSERT_EQ(publish.size(), 1u);
    EXPECT_EQ(publish[0]["values"]["itemID"].AsString(), id);
    EXPECT_EQ(::GetUIDRef(GetFrontDocument()), other.document);
    const UIDList kept = CollectPageItemsOnPageFlattened(other.page.GetUID(), other.document);
    EXPECT_EQ(kept.Length(), 1);
    EXPECT_TRUE(kept.Contains(otherItem.GetUID()));
  }
}

// Load keeps the publishing run's log and shows its errors as the host shows errors: one alert
// that says how many there are and gives the first three, one a line, and how many more; the run
// leaves no temporary file. A run without errors shows no alert.
TEST_F(OpenItemsTest, LoadShowsTheErrorsOfThePublishingRun) {
  // The master asked for, where the run looked for it: beside the publish file.
  const std::string notFound = "Document of MasterFilename attribute not found: \"none.indd\" (" +
                               OptionValue(kProjectFolderOptionKey).GetUTF8String() + "/" +
                               OptionValue(kServerHostOptionKey).GetUTF8String() + "/demo/0/prj-spring-docs/none.indd).";
  std::string documents;
  for (const char* name : {"m1", "m2", "m3", "m4", "m5"})
    documents += std::string(R"(<Document DocFilename=")") + name + R"(.indd" MasterFilename="none.indd"/>)";
  const struct {
    const char* what;
    std::string documents;
    std::vector<std::string> alerts;
  } cases[] = {
      {"five Documents without their master", documents + R"(<Document DocFilename="built.indd"/>)",
       {"error Not everything the publication asks for was built and written. Errors: 6. "
        "File not downloaded (the server answered with HTTP status 404): none.indd\n"
        "Document DocFilename=\"m1.indd\": " + notFound + "\n" +
        "Document DocFilename=\"m2.indd\": " + notFound + "\n" +
        "and 3 more."}},
      {"one Document without its master", R"(<Document DocFilename="m1.indd" MasterFilename="none.indd"/>)",
       {"error Not everything the publication asks for was built and written. Errors: 2. "
        "File not downloaded (the server answered with HTTP status 404): none.indd\n"
        "Document DocFilename=\"m1.indd\": " + notFound}},
      {"nothing wrong", R"(<Document DocFilename="fine.indd"/>)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    ServePublishFile("<?xml version=\"1.0\"?><Project><Books><Book><Documents>" + c.documents +
                     "</Documents></Book></Books></Project>");
    const size_t from = JournalSize();
    Open("Documents folder", "prj-spring-docs");
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(server->Requests("BuildPublishXml").size(), 1u);
    EXPECT_EQ(TemporaryFilesLeft(), std::vector<std::string>());
    server->Control("POST", "reset", R"({"what": ["requests"]})");
  }
}

// The calls of a Load are bounded together by config.ini's "MaxActionSeconds": with the server
// answering slowly, the Load stops making calls once the bound is passed and ends with one error
// naming the calls not made.
TEST_F(OpenItemsTest, ALoadWhoseCallsPassTheTimeBoundStopsAndNamesWhatWasNotDone) {
  SetReference("doc-brochure", "master-a4");
  WriteConfigValue(PMString("MaxActionSeconds"), PMString("1"));
  server->Script(R"({"op": "*", "times": -1, "delay": 0.6})");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const size_t from = JournalSize();
  Open("P_Document", "doc-brochure");
  const std::vector<std::string> alerts = Alerts(from);
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back().rfind("error The load stopped: the server took more than 1 s in all to answer its calls "
                                "(MaxActionSeconds in config.ini). Not done: ",
                                0),
            0u)
      << alerts.back();
  // At most two slow calls (the second one passing the bound) reached the server, besides the
  // publish file's, which is answered at once.
  const qvtest::Json requests = server->Requests();
  size_t slow = 0;
  for (const qvtest::Json& r : requests.AsArray())
    if (r["kind"].AsString() != "file" && r["op"].AsString() != "BuildPublishXml") ++slow;
  EXPECT_LE(slow, 2u);
}

// A server that refuses to compose the publication with a reason of 10 MB: the Load's alert
// shows the first 300 characters of it, the cut marked.
TEST_F(OpenItemsTest, ALoadRefusedWithAHugeReasonShowsItCutToAReadableLength) {
  std::string reason;
  for (int i = 0; reason.size() < 10u * 1024 * 1024; ++i) reason += "part " + std::to_string(i) + " missing; ";
  server->Script(R"({"op": "BuildPublishXml", "match": {"itemID": "prj-spring-docs"}, "fault": )"
                 R"({"code": "Receiver", "reason": ")" + reason + R"("}})");
  const size_t from = JournalSize();
  Open("Documents folder", "prj-spring-docs");
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error Nothing was loaded: the server did not compose the "
                                                   "publication. The server says: " +
                                                   reason.substr(0, 300) + "\xE2\x80\xA6"});
}

// On a disk that takes no more (a file-size limit that the publish file fits and its document
// does not), Load shows the save that failed and leaves no temporary
// file.
TEST_F(OpenItemsTest, LoadOnAFullDiskShowsTheFailureAndLeavesNoTemporaryFile) {
  const std::string publish =
      "<?xml version=\"1.0\"?><Project><Books><Book><Documents><Document DocFilename=\"full.indd\"/>"
      "</Documents></Book></Books></Project>";
  ServePublishFile(publish);
  std::string report;
  ASSERT_TRUE(qvtest::RunOnAFullDisk(publish.size() + 64, [this] {
    const size_t from = JournalSize();
    Open("Documents folder", "prj-spring-docs");
    std::string text;
    for (const std::string& alert : Alerts(from)) text += alert + "\n";
    return text;
  }, &report)) << report;
  EXPECT_EQ(report.rfind("error Not everything the publication asks for was built and written. Errors: 1. "
                         "Document DocFilename=\"full.indd\": Document could not be saved under its DocFilename: ",
                         0),
            0u)
      << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  EXPECT_EQ(server->Requests("BuildPublishXml").size(), 1u);
  EXPECT_EQ(TemporaryFilesLeft(), std::vector<std::string>());
}

}  // namespace
