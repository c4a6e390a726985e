// Masters and folders end to end: the host shell plays the scenarios of tools/host-shell against
// the loopback content server, and afterwards the server's items, the files it holds and the open
// documents are checked. A master's file is replaced only from that master (or a new document); a
// folder is deleted only while no page in it is locked or checked out, and a command after Refresh
// acts on nothing the user did not select.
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

}  // namespace
