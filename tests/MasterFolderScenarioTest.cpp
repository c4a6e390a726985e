// Masters and folders end to end: the host shell plays the scenarios of tools/host-shell against
// the loopback content server, and afterwards the server's items, the files it holds and the open
// documents are checked. A master's file is replaced only from that master (or a new document); a
// folder is deleted only while no page in it is locked or checked out, a document only while no page
// in it is locked or checked out to another user, a page only while it is neither, and an item under
// a page only while the user holds that page; a command after Refresh acts on nothing the user did
// not select.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/OtherSession.h"
#include "tests/SyncScenarioFixture.h"

namespace {

using namespace scenario;

// The library's master "A4 portrait" downloads as the demo's master file.
class MasterSaveTest : public SyncScenarioTest {
 protected:
  static constexpr const char* kScript = "scenario-master-save-front.txt";
  static constexpr const char* kBrochureInFront = "# the brochure loaded and in front";

  void SetUp() override {
    SyncScenarioTest::SetUp();
    fServer.Script(R"({"op": "DownloadMaster", "match": {"masterItemID": "master-a4"}, "reply": )"
                   R"({"DownloadMasterResult": ")" + fServer.Url() + R"(quillworks/files/masters/catalogue-master.indd"}})");
  }
  // The bytes of the file the server holds for the master, as its uploads route serves them; ""
  // when it holds none.
  std::string MasterFile() {
    const qvtest::Json master = Item("master-a4");
    if (master["upload_name"].IsNull()) return std::string();
    std::string name = master["upload_name"].AsString();
    for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) name.replace(at, 1, "%20");
    std::string body;
    EXPECT_EQ(qvtest::HttpExchange(fServer.port(), "GET", "/quillworks/files/uploads/master-a4/" + name, "", body), 200);
    return body;
  }
};

// The master loaded from the library and saved is stored; with the brochure loaded in front, the
// master's Save is refused, naming both, and the server's master keeps the file, resources and
// setup the first save gave it.
TEST_F(MasterSaveTest, AMasterIsSavedFromItselfOnlyNeverFromTheDocumentInFront) {
  std::string seen = PlayedPart(kScript, kBrochureInFront);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (information): \"The master document is saved.\""), 1u) << seen;
  IDocument* master = FrontDocument();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(Tag(::GetUIDRef(master), "QuorvaneMasterID"), "master-a4");
  const std::string savedFile = MasterFile();
  ASSERT_FALSE(savedFile.empty()) << AllItems();
  const std::string savedAttributes = Item("master-a4")["attributes_xml"].AsString();
  ASSERT_FALSE(savedAttributes.empty());
  const size_t uploads = fServer.Requests("SaveMediaDocumentByteArray").size();
  const size_t attributeSaves = fServer.Requests("SetAttributesByXml").size();

  seen = PlayedPart(kScript, "", kBrochureInFront);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* brochure = FrontDocument();
  ASSERT_NE(brochure, nullptr);
  ASSERT_NE(brochure, master);
  EXPECT_EQ(Tag(::GetUIDRef(brochure), "QuorvaneID"), "doc-brochure");
  const std::string refusal = "alert (error): \"The master document \"A4 portrait\" was not saved: the front document \"" +
                              brochure->GetName().GetUTF8String() + "\" is not that master.";
  EXPECT_EQ(Count(seen, refusal), 1u) << seen;
  EXPECT_EQ(seen.find("The master document is saved."), std::string::npos) << seen;
  EXPECT_EQ(fServer.Requests("SaveMediaDocumentByteArray").size(), uploads);
  EXPECT_EQ(fServer.Requests("SetAttributesByXml").size(), attributeSaves);
  EXPECT_EQ(MasterFile(), savedFile);
  EXPECT_EQ(Item("master-a4")["attributes_xml"].AsString(), savedAttributes);
}

// The snippet "Offer" deleted with Page 2 held: gone on the server and from the brochure (its
// rectangle, tagged with the snippet). After another session deleted the selected "Page 2", Refresh
// selects nothing, so the Delete after it sends nothing; the Delete of "Pages" is refused, naming
// the cover (checked out to the user) and "Page 3" (locked), and the server keeps the folder, both
// pages and their items, as the brochure keeps its pages.
TEST_F(SyncScenarioTest, AFolderHoldingHeldPagesIsNotDeletedAndRefreshSelectsNothingInPlaceOfAGoneNode) {
  const char script[] = "scenario-folder-delete-held.txt";
  const std::string marker = "# another session deletes Page 2";
  std::string seen = PlayedPart(script, marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_FALSE(ServerKnows("snippet-offer"));
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_FALSE(FindTaggedPageItem(document, "QuorvaneID", "snippet-offer").IsValid());
  EXPECT_FALSE(FindNamedPageItem(document, "Offer").IsValid());

  OtherSession other(fServer.Url());
  ASSERT_TRUE(other.LoggedIn());
  ASSERT_EQ(other.Delete("page-2"), "SUCCESS");
  const size_t deletes = fServer.Requests("DeleteItem").size();

  seen = PlayedPart(script, "", marker);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  // With nothing selected after Refresh, the Delete button is off.
  EXPECT_EQ(Count(seen, "  host: "), 1u) << seen;
  EXPECT_EQ(Count(seen, "> press MainPanel DeleteButton\n  host: the user cannot press widget DeleteButton (0x149705): "
                        "it is disabled\n"),
            1u)
      << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), deletes) << seen;
  EXPECT_EQ(seen.find("Do you want to delete"), std::string::npos) << seen;
  EXPECT_EQ(Count(seen, "alert (error): \"Nothing was deleted: the item holds pages that are checked out or locked, "
                        "which would go with it. Check them in, or wait until they are free: Cover page, Page 3\""),
            1u)
      << seen;
  for (const char* id : {"doc-brochure-pages", "page-cover", "page-3", "frame-cover-title"})
    EXPECT_TRUE(ServerKnows(id)) << id;
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(Item("doc-brochure-pages")["children"].size(), 2u);
  ASSERT_EQ(FrontDocument(), document);
  const std::vector<std::string> pages = LinkedPages(document);
  EXPECT_NE(std::find(pages.begin(), pages.end(), "page-cover"), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), "page-3"), pages.end());
}

// With "Page 3" locked for print and "Page 2" checked out to another user, the deletes of the
// brochure, of each of those pages, of Page 2's snippet and of the cover's title (the cover not
// held) are refused before any question, each naming the pages and why; nothing reaches the
// server's DeleteItem. With the cover checked out, its title goes after OK. Once no page is held by another user or locked, the brochure's delete asks again,
// naming the cover as checked out to the user, and so does the cover's; Cancel keeps everything.
TEST_F(SyncScenarioTest, ADocumentPageOrItemOnAPageIsDeletedOnlyWhileItsPagesMayGo) {
  const char script[] = "scenario-delete-held-pages.txt";
  const std::string otherHolds = "# another user checks out Page 2";
  const std::string freed = "# Page 2 checked in, Page 3's lock lifted";
  std::string seen = PlayedPart(script, otherHolds);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  IDocument* document = FrontDocument();
  ASSERT_NE(document, nullptr);

  OtherSession editor(fServer.Url(), "editor", "editor-password");
  ASSERT_TRUE(editor.LoggedIn());
  ASSERT_TRUE(editor.CheckOut("page-2"));

  seen = PlayedPart(script, freed, otherHolds);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  const std::string refusals[] = {
      "alert (error): \"Nothing was deleted: the document holds pages that are locked on the server, or checked out "
      "to another user, which would go with it. Wait until they are free: Page 2, Page 3\"",
      "alert (error): \"Nothing was deleted: the page is locked on the server, or checked out to another user: Page 3",
      "alert (error): \"Nothing was deleted: the page is locked on the server, or checked out to another user: Page 2",
      "alert (error): \"Nothing was deleted: the item is part of a page that is not checked out to you. Check the "
      "page out first: Page 2\"",
      "alert (error): \"Nothing was deleted: the item is part of a page that is not checked out to you. Check the "
      "page out first: Cover page\"",
  };
  size_t at = 0;
  for (const std::string& refusal : refusals) {
    const size_t found = seen.find(refusal, at);
    EXPECT_NE(found, std::string::npos) << refusal << "\n" << seen;
    if (found != std::string::npos) at = found;
  }
  // The one question of this part is the title's, once the cover is held; OK deleted it alone.
  EXPECT_EQ(Count(seen, "alert (modal): \"Do you want to delete"), 1u) << seen;
  EXPECT_EQ(Count(seen, "alert (modal): \"Do you want to delete \"Title\"?"), 1u) << seen;
  const qvtest::Json deletes = fServer.Requests("DeleteItem");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]["values"]["itemID"].AsString(), "frame-cover-title");
  EXPECT_FALSE(ServerKnows("frame-cover-title"));
  EXPECT_FALSE(ServerKnows("text-cover-title"));
  for (const char* id : {"doc-brochure", "doc-brochure-pages", "page-cover", "page-2", "page-3", "snippet-offer",
                         "frame-cover-photo"})
    EXPECT_TRUE(ServerKnows(id)) << id;
  EXPECT_EQ(Item("page-2")["checked_out_by"].AsString(), "editor");
  EXPECT_EQ(Item("page-cover")["checked_out_by"].AsString(), "demo");
  EXPECT_EQ(LinkedPages(document).size(), 3u);

  ASSERT_TRUE(editor.CheckIn("page-2"));
  // From here the server answers that Page 3 may be edited, as once its lock is lifted.
  fServer.Script(R"({"op": "CheckIfItemCanBeEdited", "match": {"itemID": "page-3"}, "times": -1, )"
                 R"("reply": {"CheckIfItemCanBeEditedResult": true}})");

  seen = PlayedPart(script, "", freed);
  ASSERT_EQ(seen.find("host-shell: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("  host: "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Nothing was deleted"), std::string::npos) << seen;
  const size_t asked = seen.find("alert (modal): \"Do you want to delete \"Spring brochure\"?");
  ASSERT_NE(asked, std::string::npos) << seen;
  EXPECT_NE(seen.find("The document is open, and these of its pages are checked out to you: Cover page.", asked),
            std::string::npos)
      << seen;
  EXPECT_EQ(Count(seen, "alert (modal): \"Do you want to delete \"Cover page\"?"), 1u) << seen;
  EXPECT_EQ(fServer.Requests("DeleteItem").size(), 1u);
  for (const char* id : {"doc-brochure", "page-cover", "page-2", "page-3", "snippet-offer"})
    EXPECT_TRUE(ServerKnows(id)) << id;
  ASSERT_EQ(FrontDocument(), document);
  EXPECT_EQ(LinkedPages(document).size(), 3u);
}

}  // namespace
