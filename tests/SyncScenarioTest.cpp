// Synchronisation and sessions end to end: the host shell plays the sync scenarios of
// tools/host-shell against the loopback content server; where a scenario marks it, the test's own
// SOAP session (another workstation of the demo user) changes the server's items in between.
// Afterwards the server's items, the requests it received and the open document are checked.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IControlView.h"
#include "IPanelControlData.h"
#include "item_trees/PageItemCollections.h"
#include "plugin_frame/FolionetID.h"
#include "host/Documents.h"
#include "host/UI.h"
#include "tests/OtherSession.h"
#include "tests/SyncScenarioFixture.h"

namespace {

using namespace scenario;

const char kAnotherServer[] = "alert (warning): \"The front document belongs to another server.";

// Renditions of the cover page that the builder cannot make whole: a frame whose X no page can
// hold, a good rectangle beside such a frame, and a page without items. Each Load keeps the cover's
// title and backdrop, takes back what it built (the good rectangle) and tells the user.
TEST_F(SyncScenarioTest, ARenderThatCannotBeBuiltWholeKeepsThePageAndSaysSo) {
  const std::string marker = "# the cover loaded three times";
  std::string seen = PlayedPart("scenario-render-refused.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const size_t loaded = fServer.Requests("BuildPublishXml").size();
  const std::string refused =
      R"(<TextFrame Z-Index="1" X="1e999" Y="30" Width="120" Height="30" QuorvaneID="frame-cover-title">)"
      R"(<ParagraphStyle>Refused title</ParagraphStyle></TextFrame>)";
  ServeRenditionOnce("page-cover", "refused.xml",
                     R"(<Pages><Page Number="1" QuorvaneID="page-cover">)" + refused + "</Page></Pages>");
  ServeRenditionOnce("page-cover", "half-refused.xml",
                     R"(<Pages><Page Number="1" QuorvaneID="page-cover"><Rectangle Z-Index="0" X="80" Y="120" )"
                     R"(Width="100" Height="80" Name="Photo" QuorvaneID="frame-cover-photo"/>)" +
                         refused + "</Page></Pages>");
  ServeRenditionOnce("page-cover", "empty-page.xml", R"(<Pages><Page Number="1" QuorvaneID="page-cover"/></Pages>)");
  seen = PlayedPart("scenario-render-refused.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("BuildPublishXml").size(), loaded + 3);  // the cover three times

  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Title");
  ASSERT_TRUE(title.IsValid());
  EXPECT_TRUE(FindNamedPageItem(document, "Backdrop").IsValid());
  // The cover as the Load built it: its title with the Load's story, its photo, each once; nothing
  // of the refused renditions stays.
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(TaggedPageItems(document, "QuorvaneID", "frame-cover-title"), std::vector<UIDRef>{title});
  const UIDRef photo = FindNamedPageItem(document, "Photo");
  ASSERT_TRUE(photo.IsValid());
  EXPECT_EQ(TaggedPageItems(document, "QuorvaneID", "frame-cover-photo"), std::vector<UIDRef>{photo});
  EXPECT_EQ(TaggedPageItems(document, "Name", "Photo").size(), 1u);
  EXPECT_EQ(Count(seen, "The server's content for this item could not be built whole."), 2u) << seen;
  EXPECT_EQ(Count(seen, "The server gave no content for this item."), 1u) << seen;
}

// Loads of a document for which the server gives no publish XML: a fault, a URL of a file it does
// not have, an empty answer. Each Load opens no document and tells the user why: the server's
// reason, the address that could not be downloaded, or that no publish file came.
TEST_F(SyncScenarioTest, ALoadWithoutAPublishFileSaysWhyNothingWasLoaded) {
  // These answers come before the demo's own answer of the brochure, which follows them again.
  fServer.Control("POST", "reset", R"({"what": ["scripts"]})");
  fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "doc-brochure"}, )"
                 R"("fault": {"code": "Receiver", "reason": "the brochure is being rebuilt"}})");
  const std::string missing = fServer.Url() + "quillworks/files/renditions/gone.xml";
  fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "doc-brochure"}, "reply": {"BuildPublishXmlResult": ")" +
                 missing + R"("}})");
  fServer.Script(R"({"path": "/quillworks/files/renditions/gone.xml", "http_status": 404})");
  fServer.Script(R"({"op": "BuildPublishXml", "match": {"itemID": "doc-brochure"}, "reply": {"BuildPublishXmlResult": ""}})");
  scenario::ScriptReplies(fServer);
  const std::string seen = PlayedPart("scenario-publish-xml-not-had.txt", "");
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("BuildPublishXml").size(), 3u) << seen;
  const std::string loads[] = {
      "> press MainPanel LoadButton\n"
      "  alert (error): \"Nothing was loaded: the server did not compose the publication. The server says: the "
      "brochure is being rebuilt\"\n",
      "> press MainPanel LoadButton\n"
      "  alert (error): \"Nothing was loaded: the publish file could not be downloaded from " + missing + ".\"\n",
      "> press MainPanel LoadButton\n"
      "  alert (error): \"Nothing was loaded: the server sent no publish file for this item.\"\n",
  };
  size_t at = 0;
  for (const std::string& load : loads) {
    const size_t found = seen.find(load, at);
    ASSERT_NE(found, std::string::npos) << load << "\n" << seen;
    at = found + load.size();
  }
  EXPECT_EQ(OpenDocumentCount(), 0);
}

// The caption (a frame the Load's file adds) moved onto the pasteboard loses its server item at the
// next save, and with it the link to that item; moved back, retyped and saved with its content, it
// is a server item again that holds the typed text.
TEST_F(SyncScenarioTest, AnItemMovedOffItsPageIsMadeAgainWhenItComesBack) {
  ScriptBrochureOnce(BrochureWithCaption());
  const std::string seen = PlayedPart("scenario-title-off-page.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_NE(seen.find("> move Caption -249 900\n\"Caption\" now lies at -249 900, on the pasteboard\n"),
            std::string::npos)
      << seen;

  // The first save's caption item was deleted by the second save.
  const qvtest::Json deletes = fServer.Requests("DeleteItem");
  ASSERT_EQ(deletes.size(), 1u) << seen;
  const std::string firstTitle = deletes[0]["values"]["itemID"].AsString();
  EXPECT_FALSE(ServerKnows(firstTitle));

  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Caption");
  ASSERT_TRUE(title.IsValid());
  const std::string id = Tag(title, "QuorvaneID");
  ASSERT_FALSE(id.empty());
  EXPECT_NE(id, firstTitle);
  const std::vector<std::string> members = SnippetMembers("page-cover");
  EXPECT_EQ(std::count(members.begin(), members.end(), id), 1) << AllItems();
  const qvtest::Json item = Item(id);
  EXPECT_EQ(item["kind"].AsString(), "P_TextFrame");
  const std::string text = ServerText(id);
  EXPECT_NE(text.find("<![CDATA[Spring chairs on sale]]>"), std::string::npos) << text;
  EXPECT_EQ(Count(seen, "The items were saved."), 1u) << seen;
}

// Another session moves the saved title's item under "Page 2": the cover the document got is no
// longer the server's, so the next save of the cover sends nothing, the title nowhere, tells the
// user to check the page out again, and says nothing of "saved".
TEST_F(SyncScenarioTest, ASaveWritesNothingIntoAnItemMovedToAnotherPage) {
  const std::string marker = "# another session moves the title under Page 2";
  std::string seen = PlayedPart("scenario-title-moved.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Title");
  const std::string id = Tag(title, "QuorvaneID");
  ASSERT_FALSE(id.empty()) << seen;

  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_EQ(other.MoveUnder(id, "page-2"), 3);
  const double moved = fServer.Requests("ProcessDragAndDropCommand")[0]["seq"].AsNumber();

  seen = PlayedPart("scenario-title-moved.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const qvtest::Json item = Item(id);
  EXPECT_EQ(item["parent"].AsString(), "page-2");
  // The title keeps its text in its static-text item, as the first save wrote it.
  const std::string text = ServerText(id);
  EXPECT_NE(text.find("Spring chairs on sale"), std::string::npos) << text;
  EXPECT_EQ(text.find("Summer chairs"), std::string::npos) << text;
  for (const char* op : {"SetItemsContentByXml", "CreateStaticTextItem"}) {
    const qvtest::Json contentSaves = fServer.Requests(op);
    for (const qvtest::Json& request : contentSaves.AsArray()) {
      if (request["seq"].AsNumber() <= moved) continue;
      EXPECT_EQ(request["body"].AsString().find(id), std::string::npos) << request["body"].AsString();
    }
  }
  EXPECT_NE(seen.find("alert (error): \"The page is not up to date with the server: another user changed it since "
                      "this document got it, or the document could not read it then. Nothing of it was saved; check "
                      "the page out again to bring it up to date: Cover page\""),
            std::string::npos)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  EXPECT_EQ(Tag(title, "QuorvaneID"), id);
}

// The fixture of a scenario played once for each of its cases, each in a shell and on a server of
// its own (Case has the member what, which names the case).
template <typename Case>
class SyncScenarioCases : public SyncScenarioTest, public ::testing::WithParamInterface<Case> {};

// The cover page deleted by another session while the user holds it checked out with an edit: the
// check-in (in one test) or the save (in the other) says that the page no longer exists on the
// server, the tree drops it, nothing is sent for it, and the edited frame stays unlocked.
struct PageDeletedElsewhereCase {
  const char* what;
  const char* startAfter;
  const char* stopAt;
  const char* refusal;  // what the user was told before
};
const PageDeletedElsewhereCase kPageDeletedElsewhereCases[] = {
    {"check-in", "# check-in", "# save", "Check it out first."},
    {"save", "# save", "", "You do not have the right"},
};
using PageDeletedElsewhereTest = SyncScenarioCases<PageDeletedElsewhereCase>;
TEST_P(PageDeletedElsewhereTest, ACheckInOrSaveOfAPageAnotherSessionDeletedSaysItIsGone) {
  const PageDeletedElsewhereCase& c = GetParam();
  const std::string marker = "# another session deletes the cover page";
  std::string seen = PlayedPart("scenario-page-deleted.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_EQ(other.Delete("page-cover"), "SUCCESS");
  const double deleted = fServer.Requests("DeleteItem")[0]["seq"].AsNumber();

  seen = PlayedPart("scenario-page-deleted.txt", c.stopAt, c.startAfter);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (warning): \"The selected item no longer exists on the server.\""), 1u) << seen;
  EXPECT_EQ(seen.find(c.refusal), std::string::npos) << seen;
  const size_t tree = seen.rfind("> show tree MainPanel ProjectTree 4\n");
  ASSERT_NE(tree, std::string::npos);
  EXPECT_EQ(seen.find("Cover page", tree), std::string::npos) << seen;
  EXPECT_NE(seen.find("Page 2", tree), std::string::npos) << seen;
  for (const char* op : {"AddItem", "SetItemsByXml", "SetItemsContentByXml", "SetDataFieldsValues"})
    EXPECT_EQ(RequestsAfter(op, deleted), 0u) << op;

  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef title = FindNamedPageItem(document, "Title");
  EXPECT_EQ(StoryText(title), "Spring chairs on sale\r");
  EXPECT_FALSE(StoryInsertLocked(title));
  EXPECT_EQ(OpacityOf(title), 100.0);
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, PageDeletedElsewhereTest, ::testing::ValuesIn(kPageDeletedElsewhereCases),
                         CaseName<PageDeletedElsewhereCase>);

// The master of the library: two downloads cut short (after 600 bytes; a whole-looking reply of
// 700 bytes) open nothing and each is told; the whole file opens, and its save, which the server
// answers "FAILED", is told as failed and sends nothing after the upload.
class MasterTransferTest : public SyncScenarioTest {
 protected:
  void SetUp() override {
    SyncScenarioTest::SetUp();
    const std::string path = "/quillworks/files/masters/catalogue-master.indd";
    const std::string master =
        ReadText(fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files/masters/catalogue-master.indd");
    ASSERT_GT(master.size(), 700u);
    fServer.Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "times": -1, "reply": )"
                   R"({"DownloadMasterResult": ")" + fServer.Url() + path.substr(1) + R"("}})");
    fServer.Script(R"({"path": ")" + path + R"(", "http_status": 200, "drop_after_bytes": 600, "raw": )" +
                   qvtest::Json::Quote(master) + "}");
    fServer.Script(R"({"path": ")" + path + R"(", "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(master.substr(0, 700)) + "}");
    fServer.Script(R"({"op": "SaveMediaDocumentByteArray", "reply": {"SaveMediaDocumentByteArrayResult": "FAILED"}})");
  }
};

TEST_F(MasterTransferTest, AMasterDownloadCutShortOpensNothingAndSaysSo) {
  const std::string seen = PlayedPart("scenario-master-transfer.txt", "# the master opened, then saved");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("DownloadMaster").size(), 2u);
  EXPECT_EQ(Count(seen, "alert (error): \"The master document could not be downloaded or opened.\""), 2u) << seen;
  EXPECT_EQ(OpenDocumentCount(), 0);
}

TEST_F(MasterTransferTest, AMasterSaveAnsweredFailedIsToldAndNothingFollowsIt) {
  const std::string seen = PlayedPart("scenario-master-transfer.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(OpenDocumentCount(), 1);
  EXPECT_EQ(fServer.Requests("SaveMediaDocumentByteArray").size(), 1u);
  EXPECT_EQ(fServer.Requests("SetAttributesByXml").size(), 0u);
  EXPECT_EQ(seen.find("The master document is saved."), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"The master document could not be saved to the server: the server refused it, "
                        "answering \"FAILED\".\""),
            1u)
      << seen;
}

// The brochure of the server at 127.0.0.1 stays in front while the user logs in to the server
// under the name localhost (another server to the plug-in): its check-out and save of the cover
// page are refused with a warning, and nothing reaches the server from that session.
TEST_F(SyncScenarioTest, ADocumentOfOneServerIsNeitherCheckedOutNorSavedInAnother) {
  const std::string seen = PlayedPart("scenario-other-server.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ExpectNoneAfterSecondLogIn({"CheckOutPageItem", "AddItem", "SetItemsByXml", "SetItemsContentByXml",
                              "SetDataFieldsValues", "SetDataFieldValue", "CreateStaticTextItem", "DeleteItem",
                              "BuildPublishXml"});
  EXPECT_EQ(Count(seen, kAnotherServer), 2u) << seen;
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>());

  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(StoryText(FindNamedPageItem(document, "Title")), "Spring chairs on sale\r");
}

// ---- A document keeps its server, and a page its document ---------------------------------------

// The brochure loaded from the server under 127.0.0.1 keeps that server when the project folder
// changes: logged in to the server under the name localhost, the check-out, save and check-in of
// its cover are refused with the warning and send nothing, and the cover stays checked out from
// the first server; back on the first server, the save stores the text typed there.
TEST_F(SyncScenarioTest, ADocumentKeepsItsServerWhenTheProjectFolderChanges) {
  const char script[] = "scenario-folder-changed-other-server.txt";
  const std::string changeFolder = "# the user gives another project folder in Settings";
  const std::string backOnFirst = "# back on the first server";
  std::string seen = PlayedPart(script, changeFolder);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const fs::path otherFolder = fs::path(fRoot) / "OtherProjects";
  for (const std::string& line :
       {"answer dialog set ProjectFolderText " + otherFolder.string(), std::string("answer dialog ok"),
        std::string("choose Settings")})
    ASSERT_TRUE(fShell->Run(line)) << fOut.str();
  EXPECT_NE(fOut.str().find("dialog close SettingsDialog (0x114) \"Settings\" | ok"), std::string::npos) << fOut.str();
  seen = PlayedPart(script, backOnFirst, changeFolder);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: unanswered"), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kAnotherServer), 3u) << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  EXPECT_EQ(seen.find("The item is checked in."), std::string::npos) << seen;

  ExpectNoneAfterSecondLogIn({"CheckOutPageItem", "CheckInPageItem", "AddItem", "SetItemsByXml",
                              "SetItemsContentByXml", "SetDataFieldsValues", "SetDataFieldValue",
                              "CreateStaticTextItem", "DeleteItem", "BuildPublishXml"});
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>());
  EXPECT_EQ(ServerText("frame-cover-title").find("Spring chairs on sale"), std::string::npos) << AllItems();
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");

  seen = PlayedPart(script, "", backOnFirst);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find(kAnotherServer), std::string::npos) << seen;
  // The typed text is in the server's title.
  EXPECT_NE(ServerText("frame-cover-title").find("Spring chairs on sale"), std::string::npos) << AllItems();
}

// The brochure of the server under 127.0.0.1 stays in front while the user is logged in to the
// server under the name localhost: the Title and Picture fields dropped on its cover, the
// rendering "Price tag" dropped on its title and the review panel's update of "Lounge chair" are
// each refused with the warning before anything is asked of the server, and the brochure stays
// as it was.
TEST_F(SyncScenarioTest, NoDropOrUpdateFromAnotherServerReachesADocument) {
  const char script[] = "scenario-other-server-drops.txt";
  const std::string logIn = "login localhost:@PORT@ demo demo-password";
  std::string seen = PlayedPart(script, logIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::string before = host::DescribeDocument(::GetUIDRef(document));
  ASSERT_NE(before.find("from the new collection"), std::string::npos) << before;

  seen = PlayedPart(script, "", "logoff");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ExpectNoneAfterSecondLogIn({"RenderItem", "RenderTextFrame", "GetMediaItemIDByFieldName",
                              "DownloadMediaItemByFieldName", "HasField", "BuildPublishXml"});
  EXPECT_EQ(Count(seen, kAnotherServer), 4u) << seen;
  EXPECT_EQ(FrontDocument(), document);
  EXPECT_EQ(host::DescribeDocument(::GetUIDRef(document)), before);
}

// The cover saved from the brochure, then the library's master loaded, so that it is in front.
class PageOfAnotherDocumentTest : public SyncScenarioTest {
 protected:
  static constexpr const char* kScript = "scenario-page-of-another-document.txt";
  static constexpr const char* kSave = "# save with the master in front";
  static constexpr const char* kLoad = "# load with the master in front";

  void SetUp() override {
    SyncScenarioTest::SetUp();
    fServer.Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "reply": )"
                   R"({"DownloadMasterResult": ")" + fServer.Url() + R"(quillworks/files/masters/catalogue-master.indd"}})");
  }
  // Plays the script up to the save with the master in front; false when it did not run through
  // or left another document than the master in front.
  bool MasterInFrontAfterSavedCover() {
    const std::string seen = PlayedPart(kScript, kSave);
    EXPECT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
    fBrochure = nullptr;
    InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
    for (int32 i = 0; documents && i < documents->GetDocCount(); ++i)
      if (Tag(::GetUIDRef(documents->GetNthDoc(i)), "QuorvaneID") == "doc-brochure") fBrochure = documents->GetNthDoc(i);
    fMaster = FrontDocument();
    EXPECT_NE(fBrochure, nullptr) << seen;
    EXPECT_NE(fMaster, fBrochure) << seen;
    fSaved = SnippetMembers("page-cover");
    EXPECT_EQ(fSaved.size(), 1u) << AllItems();  // the backdrop; the typed title went into the server's
    EXPECT_NE(ServerText("frame-cover-title").find("Spring chairs on sale"), std::string::npos) << AllItems();
    return seen.find("host-shell: ") == std::string::npos && fBrochure && fMaster && fMaster != fBrochure &&
           fSaved.size() == 1;
  }

  IDocument* fBrochure = nullptr;
  IDocument* fMaster = nullptr;
  std::vector<std::string> fSaved;
};

// Load of the cover with the master in front renders it into the brochure, which comes to the
// front; the master keeps its page untagged and empty.
TEST_F(PageOfAnotherDocumentTest, ALoadedPageIsRenderedIntoItsOwnDocumentOnly) {
  ASSERT_TRUE(MasterInFrontAfterSavedCover());
  const std::string master = host::DescribeDocument(::GetUIDRef(fMaster));
  const std::string seen = PlayedPart(kScript, "", kLoad);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(host::DescribeDocument(::GetUIDRef(fMaster)), master);
  EXPECT_EQ(FrontDocument(), fBrochure);
  const UIDRef title = FindTaggedPageItem(fBrochure, "QuorvaneID", "frame-cover-title");
  ASSERT_TRUE(title.IsValid()) << seen;
  EXPECT_EQ(StoryText(title), "Spring chairs on sale\r");
  // The cover as the server holds it: the backdrop the save made is there too.
  for (const std::string& saved : fSaved) EXPECT_TRUE(FindTaggedPageItem(fBrochure, "QuorvaneID", saved).IsValid());
  EXPECT_EQ(LinkedPages(fBrochure)[0], "page-cover");
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 0u);
  EXPECT_EQ(SnippetMembers("page-cover"), fSaved);
}

// A save of the cover while the master, one of whose pages carries the cover's id, is in front is
// refused with the warning before anything is sent: the server keeps the brochure's saved items.
TEST_F(PageOfAnotherDocumentTest, ASaveOfAPageFromAnotherDocumentIsRefused) {
  ASSERT_TRUE(MasterInFrontAfterSavedCover());
  InterfacePtr<IPageList> pages(::GetUIDRef(fMaster), kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() > 0);
  InterfacePtr<ITagStore> tags(UIDRef(::GetDataBase(fMaster), pages->GetNthPageUID(0)), kTagStoreIID);
  ASSERT_TRUE(tags);
  tags->SetTag(PMString("QuorvaneID"), PMString("page-cover"));
  const qvtest::Json requests = fServer.Requests();
  ASSERT_GT(requests.size(), 0u);
  const double last = requests[requests.size() - 1]["seq"].AsNumber();

  const std::string seen = PlayedPart(kScript, kLoad, kSave);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (warning): \"The front document is not the document the selected item belongs to on "
                        "the server, and nothing was saved."),
            1u)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : {"DeleteItem", "AddItem", "SetItemsByXml", "SetItemsContentByXml", "CreateStaticTextItem",
                         "SetDataFieldsValues"})
    EXPECT_EQ(RequestsAfter(op, last), 0u) << op;
  EXPECT_EQ(SnippetMembers("page-cover"), fSaved);
  EXPECT_EQ(FrontDocument(), fMaster);
}

// Log off with the cover checked out and retyped: the question names the page that would stay
// checked out and the document's unsaved changes; "No" keeps the session, the check-out and the
// edit. Closing the document asks whether to check the page in; "Check in" releases it on the
// server before the document goes.
TEST_F(SyncScenarioTest, LogOffNamesThePagesThatStayCheckedOutAndNoChangesNothing) {
  const std::string seen = PlayedPart("scenario-leave-checked-out.txt", "# close");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::string question = "alert (modal): \"These pages are checked out to you and stay checked out after you "
                               "log off: Cover page (" +
                               document->GetName().GetUTF8String() +
                               ", changes not saved). Do you want to log off?\"";
  const size_t asked = seen.find(question);
  ASSERT_NE(asked, std::string::npos) << seen;
  EXPECT_NE(seen.find("answered 2", asked), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("LogOut").size(), 0u);
  EXPECT_EQ(fServer.Control("GET", "sessions").size(), 1u);
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(StoryText(FindNamedPageItem(document, "Title")), "Spring chairs on sale\r");
}

// The same log off while the server leaves the question about the cover unanswered: the user reads
// why before the question, which cannot name a page the server did not answer for. "No" still
// changes nothing.
TEST_F(SyncScenarioTest, LogOffTellsWhyItCouldNotAskWhichPagesStayCheckedOut) {
  const char script[] = "scenario-leave-checked-out.txt";
  const char edited[] = "type Title Spring chairs on sale";
  ASSERT_EQ(PlayedPart(script, "answer alert No").find("host-shell: "), std::string::npos);
  fServer.Script(R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "drop": true})");
  const std::string seen = PlayedPart(script, "# close", edited);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const size_t told = seen.find("alert (error): \"The server cannot be reached: it did not answer.");
  const size_t asked = seen.find("alert (modal): \"Do you want to log off?\"");
  ASSERT_NE(told, std::string::npos) << seen;
  ASSERT_NE(asked, std::string::npos) << seen;
  EXPECT_LT(told, asked) << seen;
  EXPECT_NE(seen.find("answered 2", asked), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("LogOut").size(), 0u);
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(StoryText(FindNamedPageItem(document, "Title")), "Spring chairs on sale\r");
}

TEST_F(SyncScenarioTest, ClosingADocumentWithACheckedOutPageAndEditsAsksToCheckItIn) {
  const std::string seen = PlayedPart("scenario-leave-checked-out.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const size_t asked = seen.find("alert (modal): \"The document is closing with changes not saved, and these of its "
                                 "pages are checked out to you: Cover page. Check them in now? The server keeps what "
                                 "was last saved to it.\"");
  ASSERT_NE(asked, std::string::npos) << seen;
  EXPECT_NE(seen.find("answered 1", asked), std::string::npos) << seen;
  EXPECT_EQ(OpenDocumentCount(), 0);
  EXPECT_EQ(fServer.Requests("CheckInPageItem").size(), 1u);
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "");
}

// ---- Sessions and saves: what a failed call, an unread page and a page not held do --------------

// The project tree's rows from the last "show tree MainPanel ProjectTree" in what the user saw.
std::string LastProjectTree(const std::string& seen) {
  const size_t tree = seen.rfind("> show tree MainPanel ProjectTree");
  return tree == std::string::npos ? std::string() : seen.substr(tree);
}

// The cells of the image viewer's thumbnail grid; -1 without the grid.
int32 ThumbnailCells() {
  InterfacePtr<IPanelControlData> cells(
      host::ui::FindWidget(host::ui::GetPanel(kImageViewerWidgetID), kImageViewerGridWidgetID), kPanelControlDataIID);
  return cells ? cells->Length() : -1;
}

// The write operations of a save.
const char* const kSaveWrites[] = {"AddItem", "SetItemsByXml", "SetItemsContentByXml", "SetDataFieldsValues",
                                   "SetDataFieldValue", "SetAttributesByXml", "CreateStaticTextItem", "DeleteItem"};

// The session ends on the server (a restart with fresh data), or the server answers nothing more,
// between the check-out and the save. The save, the selection of "Page 2" and its refresh each tell
// the user why the server did not answer; nothing is taken for an item the server deleted, and the
// project tree keeps the cover and page 2.
struct SessionLostCase {
  const char* what;
  bool restart;  // the server restarts with fresh data; else it drops every connection
  const char* told;
};
const SessionLostCase kSessionLostCases[] = {
    {"restart", true, "alert (error): \"The session has ended: log in again.\""},
    {"silent", false, "alert (error): \"The server cannot be reached: it did not answer. Try again later.\""},
};
using SessionLostTest = SyncScenarioCases<SessionLostCase>;
TEST_P(SessionLostTest, ALostSessionOrASilentServerIsToldAndTheTreeStays) {
  const SessionLostCase& c = GetParam();
  const std::string marker = "# the server loses the session or stops answering";
  std::string seen = PlayedPart("scenario-session-lost.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  if (c.restart)
    fServer.Control("POST", "reset", R"({"what": ["data"]})");
  else
    fServer.Script(R"({"op": "*", "drop": true, "times": -1})");
  const size_t before = fServer.Requests().size();

  seen = PlayedPart("scenario-session-lost.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("no longer exists"), std::string::npos) << seen;
  // The save, the selection and the refresh: one alert each, though the selection and the refresh
  // each ask more than one question the server leaves unanswered.
  EXPECT_EQ(Count(seen, c.told), 3u) << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  const std::string tree = LastProjectTree(seen);
  EXPECT_NE(tree.find("Cover page"), std::string::npos) << seen;
  EXPECT_NE(tree.find("Page 2"), std::string::npos) << seen;
  // Nothing reached the server's items: no write was even tried, and the pages are there.
  const qvtest::Json requests = fServer.Requests();
  for (size_t i = before; i < requests.size(); ++i)
    for (const char* op : kSaveWrites) EXPECT_NE(requests[i]["op"].AsString(), op) << op;
  fServer.Control("POST", "reset", R"({"what": ["scripts"]})");
  EXPECT_TRUE(ServerKnows("page-cover"));
  EXPECT_TRUE(ServerKnows("page-2"));
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(StoryText(FindNamedPageItem(document, "Title")), "Spring chairs on sale\r");
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, SessionLostTest, ::testing::ValuesIn(kSessionLostCases),
                         CaseName<SessionLostCase>);

// The second save of the cover re-reads the page's children, and the server answers that read with
// nothing, drops it or refuses it with a reason: the save stops with the error that the page could
// not be read and why, sends none of the page's items or fields, and says nothing of "saved". The
// server keeps the first save's title.
struct PageUnreadableCase {
  const char* what;
  const char* answer;
  const char* cause;
};
const PageUnreadableCase kPageUnreadableCases[] = {
    {"empty answer", R"("reply": {"CollectDataStringCallerResult": ""})", "the server answered with nothing"},
    {"dropped", R"("drop": true)", "the server gave no answer"},
    {"fault", R"("fault": {"code": "Receiver", "reason": "the item store is busy"})",
     "the server refused it: the item store is busy"},
};
using PageUnreadableTest = SyncScenarioCases<PageUnreadableCase>;
TEST_P(PageUnreadableTest, ASaveWhosePageCannotBeReadSendsNothingAndSaysSo) {
  const PageUnreadableCase& c = GetParam();
  const std::string marker = "# the second save";
  std::string seen = PlayedPart("scenario-save-twice.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_NE(seen.find("The items were saved."), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::string titleId = Tag(FindNamedPageItem(document, "Title"), "QuorvaneID");
  ASSERT_FALSE(titleId.empty()) << seen;
  const std::string storedTitle = ServerText(titleId);
  ASSERT_NE(storedTitle.find("Spring chairs on sale"), std::string::npos) << storedTitle;
  fServer.Script(std::string(R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover"}, )") + c.answer +
                 "}");
  const qvtest::Json sent = fServer.Requests();
  const double scripted = sent[sent.size() - 1]["seq"].AsNumber();

  seen = PlayedPart("scenario-save-twice.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, std::string("alert (error): \"The page could not be read from the server (") + c.cause +
                            "), so nothing of it was saved: Cover page\""),
            1u)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : kSaveWrites) EXPECT_EQ(RequestsAfter(op, scripted), 0u) << op;
  EXPECT_EQ(ServerText(titleId), storedTitle);
  EXPECT_NE(LastProjectTree(seen).find("Cover page"), std::string::npos) << seen;
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, PageUnreadableTest, ::testing::ValuesIn(kPageUnreadableCases),
                         CaseName<PageUnreadableCase>);

// Once the second save of the cover has written the page, the project tree's observer reloads the
// page's node for it, and that reload asks the server who holds the selected page: the server drops
// that question. The call is the save's though neither the save nor its helpers made it: the user
// reads why the question failed and that the save did not get every answer (what the server holds
// of the page read back), and the save is not told as done.
TEST_F(SyncScenarioTest, ASaveWhoseTreeReloadLosesAnAnswerIsNotToldAsSaved) {
  const std::string marker = "# the second save";
  std::string seen = PlayedPart("scenario-save-twice.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_NE(seen.find("The items were saved."), std::string::npos) << seen;
  fServer.Script(R"({"op": "FetchOwnerOfItem", "match": {"itemID": "page-cover"}, "drop": true})");
  const qvtest::Json sent = fServer.Requests();
  const double scripted = sent[sent.size() - 1]["seq"].AsNumber();

  seen = PlayedPart("scenario-save-twice.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  // The second save asked the question once, through the reload.
  EXPECT_EQ(RequestsAfter("FetchOwnerOfItem", scripted), 1u);
  EXPECT_EQ(Count(seen, "alert (error): \"The server cannot be reached: it did not answer. Try again later.\""), 1u)
      << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"The save of \"Cover page\" did not get every answer from the server "
                        "(the server gave no answer), so what it holds of the page was read back."),
            1u)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
}

// The cover's rendition links its title and photo frames to server items directly under the page
// (no snippet), as the demo data has them. Loaded, checked out, retyped and moved, the page's save
// stores the title's text (in the title's static-text item, where the title keeps it) and both
// frames' attributes on those items, and only then says "saved".
TEST_F(SyncScenarioTest, FramesDirectlyUnderThePageAreSavedOnTheirItems) {
  const std::string seen = PlayedPart("scenario-cover-frames.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(Tag(FindNamedPageItem(document, "Title"), "QuorvaneID"), "frame-cover-title");
  ASSERT_EQ(Tag(FindNamedPageItem(document, "Photo"), "QuorvaneID"), "frame-cover-photo");

  const std::string text = Item("text-cover-title")["fields"]["Content"].AsString();
  EXPECT_NE(text.find("<![CDATA[Spring chairs on sale]]>"), std::string::npos) << text;
  EXPECT_EQ(Item("frame-cover-title")["content_xml"].AsString(), "");
  EXPECT_FALSE(Item("frame-cover-title")["attributes_xml"].AsString().empty());
  const std::string photo = Item("frame-cover-photo")["attributes_xml"].AsString();
  EXPECT_NE(photo.find("frame-cover-photo"), std::string::npos) << photo;
  // Linked as they are, the frames make no new snippet and stay where the server keeps them.
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>());
  EXPECT_EQ(Item("frame-cover-title")["parent"].AsString(), "page-cover");
  EXPECT_EQ(Count(seen, "The items were saved."), 1u) << seen;
}

// The user holds page 2, another user holds the cover checked out, and page 3 is locked: the save
// of the document node saves page 2 only, names the two pages it passed over, and writes nothing
// under them.
TEST_F(SyncScenarioTest, ADocumentSaveWritesNothingIntoPagesTheUserDoesNotHold) {
  const std::string marker = "# another user checks the cover page out";
  std::string seen = PlayedPart("scenario-document-save-held.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-cover"));
  const std::vector<std::string> coverBefore = Strings(Item("page-cover")["children"]);
  const qvtest::Json checkOuts = fServer.Requests("CheckOutPageItem");
  ASSERT_EQ(checkOuts.size(), 2u);  // the user's of page 2, the other user's of the cover
  const double held = checkOuts[1]["seq"].AsNumber();

  seen = PlayedPart("scenario-document-save-held.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"These pages are not checked out to you, and nothing was saved into them: "
                        "Cover page, Page 3\""),
            1u)
      << seen;
  EXPECT_EQ(Strings(Item("page-cover")["children"]), coverBefore) << AllItems();
  EXPECT_EQ(Item("page-3")["children"].size(), 0u) << AllItems();
  const qvtest::Json requests = fServer.Requests();
  for (const qvtest::Json& request : requests.AsArray()) {
    if (request["seq"].AsNumber() <= held) continue;
    if (request["kind"].AsString() != "soap") continue;
    const std::string op = request["op"].AsString();
    if (op == "AddItem") {
      EXPECT_EQ(request["values"]["parentID"].AsString().rfind("page-", 0), std::string::npos);
    }
    if (op == "SetDataFieldsValues" || op == "SetDataFieldValue") {
      EXPECT_NE(request["values"]["itemID"].AsString(), "page-cover");
      EXPECT_NE(request["values"]["itemID"].AsString(), "page-3");
    }
  }
  // Page 2 was saved: its fields reached the server.
  EXPECT_FALSE(Item("page-2")["fields"]["Width"].AsString().empty()) << AllItems();
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "editor");
}

// The second snapshot's upload is answered "FAILED": the user is told that the file was not
// uploaded, not that the snapshot was made; no snapshot item is named or added, and the master's
// preview still names the first snapshot.
TEST_F(SyncScenarioTest, ASnapshotUploadAnsweredFailedMakesNothingAndKeepsThePreview) {
  const std::string marker = "# the server answers the next upload \"FAILED\"";
  std::string seen = PlayedPart("scenario-snapshot-upload-failed.txt", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_EQ(Count(seen, "The snapshot was made."), 1u) << seen;
  const std::string preview = Item("master-a4")["fields"]["Preview Reference"].AsString();
  ASSERT_FALSE(preview.empty());
  const std::vector<std::string> snapshots = Strings(Item("snapshots")["children"]);
  fServer.Script(R"({"op": "AddMediaDocumentByteArray", "reply": {"AddMediaDocumentByteArrayResult": "FAILED"}})");
  const qvtest::Json sent = fServer.Requests();
  const double before = sent[sent.size() - 1]["seq"].AsNumber();

  seen = PlayedPart("scenario-snapshot-upload-failed.txt", "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(RequestsAfter("AddMediaDocumentByteArray", before), 1u);
  EXPECT_EQ(seen.find("The snapshot was made."), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (warning): \"The file could not be uploaded.\""), 1u) << seen;
  EXPECT_EQ(Item("master-a4")["fields"]["Preview Reference"].AsString(), preview);
  EXPECT_EQ(Strings(Item("snapshots")["children"]), snapshots);
  EXPECT_EQ(RequestsAfter("SetItemDisplayName", before), 0u);
  EXPECT_EQ(RequestsAfter("SetDataFieldValue", before), 0u);
}

// A media folder of two pictures and 58 items without thumbnails: the connection of one call in
// the middle of the load is dropped. The load stops there and says after how many of the 60 and
// why; its bar reads as stopped, never as completed; the two thumbnails loaded stay, and nothing
// more is asked of the server for the list.
TEST_F(SyncScenarioTest, ALongImageListStopsAtTheFirstUnansweredCallAndKeepsItsRows) {
  std::string list = "media-chair|Chair;media-lamp|Lamp;";
  for (int i = 2; i < 60; ++i) list += "missing-" + std::to_string(i) + "|Picture " + std::to_string(i) + ";";
  fServer.Script(R"({"op": "GetImagesIDsNames", "times": -1, "reply": {"GetImagesIDsNamesResult": ")" + list +
                 R"("}})");
  fServer.Script(R"({"op": "GetItemDisplayNameByID", "match": {"itemID": "missing-10"}, "drop": true})");
  const std::string seen = PlayedPart("scenario-image-list-server-gone.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"The images stopped loading after 10 of 60. The server cannot be reached: it "
                        "did not answer. Try again later.\""),
            1u)
      << seen;
  EXPECT_EQ(Count(seen, "dialog progress end \"Loading the images\" | done 11 | stopped"), 1u) << seen;
  EXPECT_EQ(Count(seen, "dialog progress end \"Loading the images\""), 1u) << seen;
  // The items up to the dropped one were asked for, none after it.
  EXPECT_EQ(fServer.Requests("DownloadMediaItemThumbNail").size(), 11u);
  const qvtest::Json requests = fServer.Requests();
  for (const qvtest::Json& request : requests.AsArray())
    EXPECT_EQ(request["body"].AsString().find(">missing-11<"), std::string::npos) << request["body"].AsString();
  EXPECT_EQ(ThumbnailCells(), 2);
}

// Two saves of the cover page with its content: no progress bar ever counts more tasks done than
// it announced.
TEST_F(SyncScenarioTest, TheSaveProgressBarNeverRunsPastItsTaskCount) {
  const std::string seen = PlayedPart("scenario-save-twice.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The items were saved."), 2u) << seen;
  size_t tasks = 0;
  for (size_t at = seen.find("progress task"); at != std::string::npos; at = seen.find("progress task", at + 1)) {
    const std::string line = seen.substr(at, seen.find('\n', at) - at);
    const size_t slash = line.rfind('/');
    ASSERT_NE(slash, std::string::npos) << line;
    const size_t start = line.rfind(' ', slash) + 1;
    const int done = std::stoi(line.substr(start, slash - start));
    const int count = std::stoi(line.substr(slash + 1));
    EXPECT_LE(done, count) << line;
    ++tasks;
  }
  EXPECT_GT(tasks, 0u) << seen;
}

// ---- A page is written only while the user holds it -------------------------------------------

const char kCoverNotHeld[] =
    "alert (error): \"These pages are not checked out to you, and nothing was saved into them: Cover page\"";

// Every kind of save of the cover asks the server whether the user holds the cover now. Loaded and
// never checked out, the cover's page save and the whole document's save are refused, naming the
// pages, and make nothing on the server; checked out, the cover is saved. After the user's other
// session checks it in, the cover's page save and the layout selection's content save are each
// refused, naming it, and the server keeps the first save's text.
TEST_F(SyncScenarioTest, ASaveWritesOnlyIntoPagesTheUserHoldsWhenItSaves) {
  const char script[] = "scenario-save-not-held.txt";
  const std::string checkedIn = "# the user's other session checks the cover page in";
  std::string seen = PlayedPart(script, checkedIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const size_t checkOut = seen.find("> press MainPanel CheckOutButton");
  ASSERT_NE(checkOut, std::string::npos) << seen;
  const std::string beforeCheckOut = seen.substr(0, checkOut);
  EXPECT_EQ(Count(beforeCheckOut, kCoverNotHeld), 1u) << seen;
  EXPECT_EQ(Count(beforeCheckOut, "alert (error): \"These pages are not checked out to you, and nothing was saved "
                                  "into them: Cover page, Page 2, Page 3\""),
            1u)
      << seen;
  EXPECT_EQ(beforeCheckOut.find("The items were saved."), std::string::npos) << seen;
  // Nothing was written before the check-out: no item made or changed, no page's fields.
  const double checkedOutAt = fServer.Requests("CheckOutPageItem")[0]["seq"].AsNumber();
  const qvtest::Json requests = fServer.Requests();
  for (const qvtest::Json& request : requests.AsArray()) {
    if (request["seq"].AsNumber() > checkedOutAt || request["op"].IsNull()) continue;
    for (const char* op : kSaveWrites) EXPECT_NE(request["op"].AsString(), op) << op;
  }
  // Held, the cover was saved: the server's title holds the typed text.
  EXPECT_EQ(Count(seen.substr(checkOut), "The items were saved."), 1u) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::string titleId = Tag(FindNamedPageItem(document, "Title"), "QuorvaneID");
  ASSERT_FALSE(titleId.empty()) << seen;
  const std::string stored = ServerText(titleId);
  ASSERT_NE(stored.find("Spring chairs on sale"), std::string::npos) << stored;
  const std::vector<std::string> members = SnippetMembers("page-cover");

  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_TRUE(other.CheckIn("page-cover"));
  const double released = fServer.Requests("CheckInPageItem")[0]["seq"].AsNumber();

  seen = PlayedPart(script, "", checkedIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  // The page save and the selection's save.
  EXPECT_EQ(Count(seen, kCoverNotHeld), 2u) << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : kSaveWrites) EXPECT_EQ(RequestsAfter(op, released), 0u) << op;
  EXPECT_EQ(ServerText(titleId), stored);
  EXPECT_EQ(SnippetMembers("page-cover"), members);
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "");
}

// The page items standing on the document's page of the index; a frame's content (the image a
// picture frame holds) goes with its frame and is not one of them.
std::vector<UIDRef> PageItemsAt(IDocument* document, int32 pageIndex) {
  std::vector<UIDRef> onPage;
  InterfacePtr<IPageList> pages(::GetUIDRef(document), kPageListIID);
  if (!pages || pageIndex >= pages->GetPageCount()) return onPage;
  const UID page = pages->GetNthPageUID(pageIndex);
  for (const UIDRef& item : PageItemsOf(document)) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    if (!hierarchy || hierarchy->GetPageUID() != page) continue;
    InterfacePtr<IGraphicFrameData> parent(UIDRef(item.GetDataBase(), hierarchy->GetParentUID()), kGraphicFrameDataIID);
    if (parent && parent->IsGraphicFrame()) continue;
    onPage.push_back(item);
  }
  return onPage;
}

// A field dropped onto a free place of page 2, which the user does not hold, makes a frame there;
// page 2's save, before the drop and after it, is refused each time, naming page 2, and nothing is
// written: page 2 keeps its one snippet on the server, and the new frame stays unlinked.
TEST_F(SyncScenarioTest, AFieldDroppedOntoAPageNotHeldIsNotSavedWithIt) {
  const std::string seen = PlayedPart("scenario-save-drop-not-held.txt", "");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const std::vector<UIDRef> onPage2 = PageItemsAt(document, 1);
  const auto dropped = std::find_if(onPage2.begin(), onPage2.end(), [](const UIDRef& item) {
    return Tag(item, "ItemReferenceID") == "content-stool";
  });
  ASSERT_NE(dropped, onPage2.end()) << seen;
  EXPECT_EQ(Tag(*dropped, "QuorvaneID"), "");
  EXPECT_EQ(Count(seen, "alert (error): \"These pages are not checked out to you, and nothing was saved into them: "
                        "Page 2\""),
            2u)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : kSaveWrites) EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  EXPECT_EQ(Strings(Item("page-2")["children"]), std::vector<std::string>{"snippet-offer"}) << AllItems();
  EXPECT_EQ(Item("snippet-offer")["children"].size(), 0u) << AllItems();
}

// The user's check-out of the cover ends after its first save: the user checks the cover in, or
// the server restarts (its data reloaded, every session ended) and the user logs in again. The
// cover's page save and the layout selection's save are then each refused, naming the cover; no
// write reaches the server, which holds afterwards exactly what it held when the check-out ended.
// The parts of the script that end the check-out, up to the saves.
const char kCoverCheckedIn[] = "# the user checks the cover in";
const char kLoggedInAgain[] = "# the user logs in again after the server's restart";
struct CheckOutEndedCase {
  const char* what;
  bool restart;      // the server reloads its data; else the user checks the cover in
  const char* from;  // the part that ends the check-out, up to the saves
};
const CheckOutEndedCase kCheckOutEndedCases[] = {{"checked in", false, kCoverCheckedIn},
                                                 {"server restarted", true, kLoggedInAgain}};
using CheckOutEndedTest = SyncScenarioCases<CheckOutEndedCase>;
TEST_P(CheckOutEndedTest, ASaveAfterTheCheckOutEndedWritesNothing) {
  const CheckOutEndedCase& c = GetParam();
  const char script[] = "scenario-save-hold-ended.txt";
  const std::string checkIn = kCoverCheckedIn;
  const std::string logIn = kLoggedInAgain;
  const std::string saves = "# the cover saved while the user does not hold it";
  std::string seen = PlayedPart(script, checkIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_EQ(Count(seen, "The items were saved."), 1u) << seen;
  if (c.restart) fServer.Control("POST", "reset", R"({"what": ["data"]})");
  seen = PlayedPart(script, c.restart ? saves : logIn, c.from);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  ASSERT_EQ(Item("page-cover")["checked_out_by"].AsString(), "") << seen;
  const std::string held = AllItems();
  const qvtest::Json sent = fServer.Requests();
  const double ended = sent[sent.size() - 1]["seq"].AsNumber();

  seen = PlayedPart(script, "", saves);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kCoverNotHeld), 2u) << seen;  // the page save, the selection's save
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : kSaveWrites) EXPECT_EQ(RequestsAfter(op, ended), 0u) << op;
  EXPECT_TRUE(AllItems() == held) << "the server's items changed";
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, CheckOutEndedTest, ::testing::ValuesIn(kCheckOutEndedCases),
                         CaseName<CheckOutEndedCase>);

// The cover's backdrop dropped onto page nodes of the project tree: onto "Page 2", which the user
// holds, and onto "Page 3" it is refused, as it stands on the cover; onto the cover, which the
// user does not hold, it is refused too. None of them writes anything, and the backdrop stays
// unlinked. Once the user holds the cover, the drop onto it saves the backdrop under it.
TEST_F(SyncScenarioTest, LayoutItemsDroppedOntoAPageNodeGoOnlyUnderTheHeldPageTheyStandOn) {
  const char script[] = "scenario-drop-onto-page.txt";
  const std::string heldCover = "# the cover checked out";
  std::string seen = PlayedPart(script, heldCover);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"Only items that stand on a page are saved into it. These do not stand on "
                        "the page they were dropped onto, and nothing was saved: Backdrop\""),
            2u)
      << seen;
  EXPECT_EQ(Count(seen, kCoverNotHeld), 1u) << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  for (const char* op : kSaveWrites) EXPECT_EQ(fServer.Requests(op).size(), 0u) << op;
  EXPECT_EQ(Strings(Item("page-2")["children"]), std::vector<std::string>{"snippet-offer"}) << AllItems();
  EXPECT_EQ(Item("page-3")["children"].size(), 0u) << AllItems();
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  const UIDRef backdrop = FindNamedPageItem(document, "Backdrop");
  ASSERT_TRUE(backdrop.IsValid());
  EXPECT_EQ(Tag(backdrop, "QuorvaneID"), "");

  seen = PlayedPart(script, "", heldCover);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The items were saved."), 1u) << seen;
  const std::string id = Tag(backdrop, "QuorvaneID");
  ASSERT_FALSE(id.empty()) << seen;
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>{id}) << AllItems();
  EXPECT_EQ(Strings(Item("page-2")["children"]), std::vector<std::string>{"snippet-offer"}) << AllItems();
}

// Whether every page item on the document's page of the index is locked (its locks and its
// story's) and dimmed to the opacity; false for a page without items.
bool PageItemsLockedAt(IDocument* document, int32 pageIndex, bool locked, double opacity) {
  const std::vector<UIDRef> items = PageItemsAt(document, pageIndex);
  for (const UIDRef& item : items) {
    InterfacePtr<IItemLockData> locks(item, kItemLockDataIID);
    if (!locks || bool(locks->GetAttributeLock()) != locked || OpacityOf(item) != opacity) return false;
    if (StoryOfTextFrame(item).IsValid() && StoryInsertLocked(item) != locked) return false;
  }
  return !items.empty();
}

// The Load locks and dims every page the user does not hold, on the layout host as on the
// copy-editing host: the field dropped onto the cover's locked title, and onto page 3's price frame
// (page 3 locked for print), is refused, and each frame keeps its text and its link to "Lounge
// chair". Checked out, the cover's items are unlocked and the field dropped onto the cover's
// caption (a new frame the Load's file adds, showing the field "Title" of "Lounge chair") takes the
// field; the other pages stay locked.
TEST_F(SyncScenarioTest, ALoadLocksThePagesTheUserDoesNotHold) {
  const char script[] = "scenario-load-locks-pages.txt";
  const std::string pageThree = "# the layout view scrolled to page 3";
  const std::string heldCover = "# the cover checked out";
  ScriptBrochureOnce(BrochureWithCaption(
      R"( QuorvaneFieldname="Title" ItemReferenceID="content-chair" ItemReferenceDisplayName="Lounge chair")"));
  std::string seen = PlayedPart(script, pageThree);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  for (int32 page = 0; page < 3; ++page) EXPECT_TRUE(PageItemsLockedAt(document, page, true, 40.0)) << page;
  const UIDRef title = FindNamedPageItem(document, "Title");
  ASSERT_TRUE(title.IsValid());
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
  EXPECT_EQ(Tag(title, "ItemReferenceID"), "content-chair");
  EXPECT_EQ(Count(seen, "alert (warning)"), 1u) << seen;
  EXPECT_EQ(fServer.Requests("RenderItem").size(), 0u);
  // The user scrolls the layout view to page 3, where the field goes onto the price frame.
  InterfacePtr<IPageList> pages(::GetUIDRef(document), kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() == 3);
  ShowPageInFrontView(::GetUIDRef(document), pages->GetNthPageUID(2));
  seen = PlayedPart(script, heldCover, pageThree);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const UIDRef price = FindNamedPageItem(document, "Price");
  ASSERT_TRUE(price.IsValid());
  EXPECT_EQ(StoryText(price), "Price on request\r");
  EXPECT_EQ(Tag(price, "ItemReferenceID"), "content-chair");
  EXPECT_EQ(Tag(price, "QuorvaneFieldname"), "Price");
  EXPECT_EQ(Count(seen, "alert (warning)"), 1u) << seen;
  EXPECT_EQ(fServer.Requests("RenderItem").size(), 0u);

  seen = PlayedPart(script, "", heldCover);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_TRUE(PageItemsLockedAt(document, 0, false, 100.0));
  EXPECT_TRUE(PageItemsLockedAt(document, 1, true, 40.0));
  EXPECT_TRUE(PageItemsLockedAt(document, 2, true, 40.0));
  const UIDRef caption = FindNamedPageItem(document, "Caption");
  ASSERT_TRUE(caption.IsValid());
  EXPECT_EQ(StoryText(caption), "Bar stool\r");
  EXPECT_EQ(Tag(caption, "ItemReferenceID"), "content-stool");
  EXPECT_EQ(Tag(caption, "QuorvaneFieldname"), "Title");
  EXPECT_EQ(StoryText(title), "Spring chairs\rfrom the new collection\r");
}

// ---- A document carries the server it came from ---------------------------------------------------

// The brochure loaded from the server under 127.0.0.1 is saved by the Load with that server in its
// file. Copied out of the cache and opened with File > Open in a session of the server under the
// name localhost, every write for it is refused before anything is sent (its cover's check-out,
// save and check-in, the layout selection dropped onto the cover's node, a field dropped onto the
// cover, the cover's Load and a snapshot of it): the file tells another server. A copy without the
// server it came from (as files saved before documents carried it) tells no server while it
// carries server ids, and is refused the same way, with the alert to load it again from its
// server.
struct DocumentServerCase {
  const char* what;
  bool stripServer;
  const char* refusal;
};
const DocumentServerCase kDocumentServerCases[] = {
    {"as saved", false, kAnotherServer},
    {"without its server", true,
     "alert (warning): \"The front document is linked to server items but does not say which server they are of, "
     "and nothing was sent for it. Load it again from its server.\""},
};
using DocumentServerTest = SyncScenarioCases<DocumentServerCase>;
TEST_P(DocumentServerTest, ADocumentFileCarriesItsServerAndOneWithoutItIsNeverWritten) {
  const DocumentServerCase& c = GetParam();
  const char script[] = "scenario-open-file-other-server.txt";
  const std::string copied = "# the brochure's file copied out of the cache";
  std::string seen = PlayedPart(script, copied);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(OpenDocumentCount(), 0);
  const fs::path cached = ServerCache() / "demo" / "0" / "doc-brochure" / "brochure.indd";
  std::string file = ReadText(cached);
  const std::string carried =
      "<Tag key=\"QuorvaneServer\" value=\"" + ServerCache().filename().string() + "\" />";
  const size_t tag = file.find(carried);
  ASSERT_NE(tag, std::string::npos) << file.substr(0, 2000);
  if (c.stripServer) file.erase(tag, carried.size());
  fs::create_directories(fs::path(fRoot) / "Elsewhere");
  std::ofstream(fs::path(fRoot) / "Elsewhere" / "brochure.indd", std::ios::binary) << file;

  seen = PlayedPart(script, "", copied);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  // The check-out, the save, the check-in, the selection's drop onto the cover's node, the
  // field's drop onto the cover, the cover's Load and the snapshot.
  EXPECT_EQ(Count(seen, c.refusal), 7u) << seen;
  ExpectNoneAfterSecondLogIn({"CheckOutPageItem", "CheckInPageItem", "AddItem", "SetItemsByXml",
                              "SetItemsContentByXml", "SetDataFieldsValues", "SetDataFieldValue", "DeleteItem",
                              "RenderItem", "BuildPublishXml", "AddMediaDocumentByteArray",
                              "SaveMediaDocumentByteArray"});
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "");
  EXPECT_EQ(SnippetMembers("page-cover"), std::vector<std::string>());
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, DocumentServerTest, ::testing::ValuesIn(kDocumentServerCases),
                         CaseName<DocumentServerCase>);

// The library's master pasted onto "Snapshots", and dragged onto the cover's node, while the
// brochure of the server under 127.0.0.1 is in front in a session of the server under the name
// localhost: both are refused before the name dialog (the name is answered), no snapshot is
// uploaded, and the master has no preview still. Once the master, a document of the session's
// server, is loaded and in front (it carries that server), the paste makes the snapshot, and the
// master's preview names it.
TEST_F(SyncScenarioTest, NoSnapshotOfADocumentReachesAnotherServer) {
  // The server asks for a snapshot of the page when the master is dropped onto the cover's node.
  fServer.Script(R"({"op": "ProcessDragAndDropCommand", "match": {"sourceId": "master-a4", "targetId": "page-cover"}, )"
                 R"("reply": {"ProcessDragAndDropCommandResult": 14}})");
  ASSERT_FALSE(Item("master-a4")["fields"].Has("Preview Reference"));
  const std::vector<std::string> snapshots = Strings(Item("snapshots")["children"]);
  fServer.Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "reply": )"
                 R"({"DownloadMasterResult": ")" + fServer.Url() + R"(quillworks/files/masters/catalogue-master.indd"}})");
  const std::string back = "# the library's master of the session's server loaded";
  std::string seen = PlayedPart("scenario-snapshot-other-server.txt", back);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, kAnotherServer), 2u) << seen;
  EXPECT_EQ(seen.find("The snapshot was made."), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("ProcessDragAndDropCommand").size(), 1u);
  ExpectNoneAfterSecondLogIn({"AddMediaDocumentByteArray", "SaveMediaDocumentByteArray", "SetItemDisplayName",
                              "SetDataFieldValue", "IsItemNameValid"});
  EXPECT_FALSE(Item("master-a4")["fields"].Has("Preview Reference"));
  EXPECT_EQ(Strings(Item("snapshots")["children"]), snapshots);

  seen = PlayedPart("scenario-snapshot-other-server.txt", "", back);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The snapshot was made."), 1u) << seen;
  // The master opened in this session carries the session's server from the start.
  IDocument* master = FrontDocument();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(Tag(::GetUIDRef(master), "QuorvaneServer"), "localhost_" + std::to_string(fServer.port()));
  const std::vector<std::string> after = Strings(Item("snapshots")["children"]);
  ASSERT_EQ(after.size(), snapshots.size() + 1) << AllItems();
  EXPECT_EQ(Item("master-a4")["fields"]["Preview Reference"].AsString(), after.back()) << AllItems();
}

// The cover checked in while the library's master is in front: the server checks it in, and the
// cover's items are locked and dimmed in the brochure, its own document; the master stays as it was.
TEST_F(SyncScenarioTest, ACheckInLocksThePageInItsOwnDocumentWhateverIsInFront) {
  fServer.Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "reply": )"
                 R"({"DownloadMasterResult": ")" + fServer.Url() + R"(quillworks/files/masters/catalogue-master.indd"}})");
  const char script[] = "scenario-check-in-other-front.txt";
  const std::string checkIn = "# check-in with the master in front";
  std::string seen = PlayedPart(script, checkIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  IDocument* master = FrontDocument();
  ASSERT_NE(master, nullptr);
  IDocument* brochure = nullptr;
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  for (int32 i = 0; documents && i < documents->GetDocCount(); ++i)
    if (Tag(::GetUIDRef(documents->GetNthDoc(i)), "QuorvaneID") == "doc-brochure") brochure = documents->GetNthDoc(i);
  ASSERT_NE(brochure, nullptr) << seen;
  ASSERT_NE(master, brochure) << seen;
  ASSERT_TRUE(PageItemsLockedAt(brochure, 0, false, 100.0)) << host::DescribeDocument(::GetUIDRef(brochure));
  const std::string masterBefore = host::DescribeDocument(::GetUIDRef(master));

  seen = PlayedPart(script, "", checkIn);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "The item is checked in."), 1u) << seen;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "");
  EXPECT_TRUE(PageItemsLockedAt(brochure, 0, true, 40.0));
  EXPECT_EQ(StoryText(FindNamedPageItem(brochure, "Title")), "Spring chairs on sale\r");
  EXPECT_EQ(FrontDocument(), master);
  EXPECT_EQ(host::DescribeDocument(::GetUIDRef(master)), masterBefore);
}

// The server answers the cover's save with an item that exists already where it is asked for a new
// one: the new snippet answered with page 2 (whose items the server then refuses), the caption the
// Load's file adds with a frame another user put on page 2 before the Load (the document does not
// show it; the user saw it in the project tree), the backdrop with page 2. The answer is
// refused and named; nothing is written into the item it names, nothing deletes it, no frame of the
// document is linked to it, and the save is not called saved.
struct AnswerNotNewCase {
  const char* what;
  const char* kind;     // the item kind whose AddItem the server answers with the item
  const char* answer;   // the item answered; "" for the frame another user put on page 2
  const char* refused;  // what the error names
};
const AnswerNotNewCase kAnswerNotNewCases[] = {
    {"a snippet answered with another page", "P_Snippet", "page-2", "New snippet (Page 2)"},
    {"a frame answered with a frame the document does not show", "P_TextFrame", "", "Caption (Note)"},
    {"a frame answered with a page", "P_Rectangle", "page-2", "Backdrop (Page 2)"},
};
using AnswerNotNewTest = SyncScenarioCases<AnswerNotNewCase>;
TEST_P(AnswerNotNewTest, AnAnswerNamingAnItemThatExistsIsNeitherWrittenNorDeleted) {
  const AnswerNotNewCase& c = GetParam();
  const char kScript[] = "scenario-hand-over.txt";
  const std::string marker = "# the cover saved";
  ScriptBrochureOnce(BrochureWithCaption());
  std::string answer = c.answer;
  if (answer.empty()) {
    OtherSession editor(fServer.Url(), "editor", "editor-password");
    ASSERT_TRUE(editor.LoggedIn());
    ASSERT_TRUE(editor.CheckOut("page-2"));
    const std::string snippet = editor.Add("P_Snippet", "page-2", "Notes");
    answer = editor.Add("P_TextFrame", snippet, "Note");
    ASSERT_FALSE(answer.empty());
    const char attrs[] = R"(<attrs><attr name="X" value="105" /><attr name="Y" value="60" />)"
                         R"(<attr name="Width" value="120" /><attr name="Height" value="20" /></attrs>)";
    ASSERT_TRUE(editor.StoreAttributes(answer, attrs));
    ASSERT_TRUE(editor.CheckIn("page-2"));
  }
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  if (!*c.answer) {
    ASSERT_TRUE(fShell->Run("show tree MainPanel ProjectTree 6")) << fOut.str();
    ASSERT_NE(fOut.str().find("Note"), std::string::npos) << fOut.str();
  }
  // The item as the server holds it, with its children's texts (a frame's static text).
  const auto held = [&]() {
    const qvtest::Json item = Item(answer);
    std::string state = item["parent"].AsString() + "|" + item["attributes_xml"].AsString() + "|" +
                        item["content_xml"].AsString();
    for (const std::string& child : Strings(item["children"])) {
      const qvtest::Json text = Item(child)["fields"]["Content"];
      state += "|" + child + ":" + (text.IsNull() ? std::string() : text.AsString());
    }
    return state;
  };
  const std::string before = held();
  fServer.Script(std::string(R"({"op": "AddItem", "match": {"mastername": ")") + c.kind +
                 R"("}, "reply": {"AddItemResult": ")" + answer + R"("}})");
  // Asked to make items under the page answered for a snippet, the server refuses them.
  fServer.Script(R"({"op": "AddItem", "match": {"parentID": "page-2"}, "times": -1, "reply": {"AddItemResult": ""}})");

  seen = PlayedPart(kScript, "# another user retypes the title", marker);
  fServer.Control("POST", "reset", R"({"what": ["scripts"]})");
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, std::string("The server answered the request for a new item with an item that exists "
                                    "already, so nothing was written into it or deleted, and these frames were not "
                                    "saved (the item answered in brackets): ") +
                            c.refused),
            1u)
      << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  ASSERT_TRUE(ServerKnows(answer)) << AllItems();
  EXPECT_EQ(held(), before) << AllItems();
  const qvtest::Json deletes = fServer.Requests("DeleteItem");
  for (const qvtest::Json& request : deletes.AsArray()) EXPECT_NE(request["values"]["itemID"].AsString(), answer);
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_FALSE(FindTaggedPageItem(document, "QuorvaneID", answer).IsValid()) << seen;
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, AnswerNotNewTest, ::testing::ValuesIn(kAnswerNotNewCases),
                         CaseName<AnswerNotNewCase>);

// The server makes the item of an add of the cover's save (of the caption the Load's file adds, or
// of its snippet) but its answer never comes whole (the reply cut short, as when it comes after the
// call's time limit): the save finds the item its id never named and deletes it, so the server
// keeps no item without attributes under the cover.
struct AddUnansweredCase {
  const char* what;
  const char* kind;  // the item kind whose AddItem answer is cut short
};
const AddUnansweredCase kAddUnansweredCases[] = {
    {"a frame's add", "P_TextFrame"},
    {"the snippet's add", "P_Snippet"},
};
using AddUnansweredTest = SyncScenarioCases<AddUnansweredCase>;
TEST_P(AddUnansweredTest, AnItemWhoseAddWentUnansweredIsNotLeftBare) {
  const AddUnansweredCase& c = GetParam();
  const char kScript[] = "scenario-hand-over.txt";
  const std::string marker = "# the cover saved";
  ScriptBrochureOnce(BrochureWithCaption());
  std::string seen = PlayedPart(kScript, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  const std::vector<std::string> before = Strings(Item("page-cover")["children"]);
  fServer.Script(std::string(R"({"op": "AddItem", "match": {"mastername": ")") + c.kind +
                 R"("}, "drop_after_bytes": 20})");

  seen = PlayedPart(kScript, "# another user retypes the title", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("The items were saved."), std::string::npos) << seen;
  size_t cut = 0;
  const qvtest::Json adds = fServer.Requests("AddItem");
  for (const qvtest::Json& request : adds.AsArray()) cut += request["values"]["mastername"].AsString() == c.kind &&
                                                            request.Has("script");
  ASSERT_EQ(cut, 1u) << seen;
  // Every item the save left under the cover holds its attributes, and every snippet an item.
  for (const std::string& child : Strings(Item("page-cover")["children"])) {
    if (std::find(before.begin(), before.end(), child) != before.end()) continue;
    ASSERT_EQ(Item(child)["kind"].AsString(), "P_Snippet") << AllItems();
    const std::vector<std::string> members = Strings(Item(child)["children"]);
    EXPECT_FALSE(members.empty()) << AllItems();
    for (const std::string& member : members)
      EXPECT_NE(Item(member)["attributes_xml"].AsString(), "") << AllItems();
  }
}
INSTANTIATE_TEST_SUITE_P(SyncScenarioTest, AddUnansweredTest, ::testing::ValuesIn(kAddUnansweredCases),
                         CaseName<AddUnansweredCase>);

}  // namespace
