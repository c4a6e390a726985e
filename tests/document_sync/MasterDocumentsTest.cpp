// Master documents against the loopback content server: the stripped copy the server receives,
// the resources and setup written after it, the user's document left as it was, no temporary file
// left behind, the open and download of a master from the project tree and the library browser,
// and the alerts of each refusal.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IXMLElement.h"
#include "host/Books.h"
#include "host/Faults.h"
#include "document_sync/DocumentSetupXml.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/SwatchLayerExport.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "item_trees/ProjectTVDataNode.h"
#include "document_helpers/LayerHelpers.h"

namespace {

namespace fs = std::filesystem;

class MasterDocumentsTest : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    // What a master keeps: a swatch and a layer; what it loses: the XML structure.
    InterfacePtr<ICommand> color(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<IUIDData>(color, kUIDDataIID)->Set(InterfacePtr<IDocument>(fDoc, kDocumentIID)->GetDocWorkSpace());
    InterfacePtr<IStringData>(color, kStringDataIID)->Set(PMString("Brand"));
    InterfacePtr<IColorData>(color, kColorDataIID)->SetColorData(5, K2Vector<PMReal>{0.2, 0.4, 0.6});
    ASSERT_EQ(CmdUtils::ProcessCommand(color), kSuccess);
    ASSERT_NE(FindOrCreateLayer(fDoc, PMString("Art"), kTrue, kFalse), kInvalidUID);
    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    const XMLReference story = xml->CreateElement(xml->GetRootElement(fDoc.GetDataBase()), WideString("Story"));
    ASSERT_TRUE(story.IsValid());
    ASSERT_TRUE(xml->CreateElement(story, WideString("Title")).IsValid());
  }

  std::string MasterFolder() const { return FileRootPath() + "/127.0.0.1/Master Documents"; }
  // The names of the files and folders in the folder; empty when it does not exist.
  static std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    return names;
  }
  static int32 OpenDocuments() {
    InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> list(application->QueryDocumentList());
    return list ? list->GetDocCount() : 0;
  }
  static UIDRef Front() {
    IDocument* front = GetFrontDocument();
    return front ? ::GetUIDRef(front) : kInvalidUIDRef;
  }
  // The bytes the server keeps as the item's upload, read back through its files route.
  std::string Uploaded(const std::string& id) {
    std::string name = ServerItem(id)["upload_name"].AsString(), target;
    for (char c : name) target += c == ' ' ? std::string("%20") : std::string(1, c);
    std::string body;
    EXPECT_EQ(qvtest::HttpExchange(server->port(), "GET", "/quillworks/files/uploads/" + id + "/" + target, "", body), 200);
    return body;
  }
  static std::vector<std::string> LayerNames(const UIDRef& document) {
    std::vector<std::string> names;
    InterfacePtr<ILayerList> layers(document, kLayerListIID);
    for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
      InterfacePtr<IDocumentLayer> layer(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(i)), kDocumentLayerIID);
      if (layer) names.push_back(layer->GetName().GetUTF8String());
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  static std::string Warning(const char* key) { return std::string("warning " kFolionetStringPrefix) + key; }
  static std::string Error(const char* key) { return std::string("error " kFolionetStringPrefix) + key; }
  static std::string Info(const char* key) { return std::string("information " kFolionetStringPrefix) + key; }

  CallFailures calls;  // the failures of the uploads' calls
};

TEST_F(MasterDocumentsTest, TheServerReceivesAStrippedCopyAndTheUsersDocumentStaysAsItWas) {
  struct Case {
    bool16 add;
    const char* id;  // the media item saved into, or the folder of a new one
  };
  for (const Case& c : {Case{kFalse, "master-a4"}, Case{kTrue, "masters"}}) {
    SCOPED_TRACE(c.id);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    const std::string before = host::PictureBody(fDoc);
    const bool16 modified = InterfacePtr<IDocument>(fDoc, kDocumentIID)->IsModified();

    const std::string answer = UploadMasterDocument(PMString("A4 master"), PMString(c.id), c.add, calls).GetUTF8String();
    const std::string target = c.add ? answer : c.id;
    if (c.add) {
      ASSERT_FALSE(answer.empty());
      EXPECT_EQ(ServerItem(answer)["parent"].AsString(), "masters");
    } else {
      EXPECT_EQ(answer, "SUCCESS");
    }
    EXPECT_EQ(ServerItem(target)["upload_name"].AsString(), "A4 masterindTMP2.indd");

    // The copy: the first page only, no page items, no XML elements; swatches and layers kept.
    const std::string bytes = Uploaded(target);
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(bytes.c_str())) << bytes.substr(0, 200);
    const pugi::xml_node root = file.child("HostDocument");
    EXPECT_EQ(root.select_nodes("Spread/Page").size(), 1u);
    EXPECT_EQ(root.select_nodes("Spread//Item").size(), 0u);
    EXPECT_EQ(root.select_nodes("XMLStructure/Element/Element").size(), 0u);
    EXPECT_TRUE(root.find_child_by_attribute("Swatch", "name", "Brand"));
    EXPECT_TRUE(root.find_child_by_attribute("Layer", "name", "Art"));
    EXPECT_EQ(root.select_nodes("MasterSpread").size(), 1u);

    // The resources, then the setup, of the user's document, to the item that holds the file.
    const qvtest::Json writes = server->Requests("SetAttributesByXml");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["values"]["itemId"].AsString(), target);
    EXPECT_EQ(writes[0]["values"]["attributeXml"].AsString(), ExportDocumentResources(fDoc).GetUTF8String());
    EXPECT_EQ(writes[1]["values"]["itemId"].AsString(), target);
    EXPECT_EQ(writes[1]["values"]["attributeXml"].AsString(), ExportDocumentSetup(fDoc).GetUTF8String());
    EXPECT_EQ(ServerItem(target)["attributes_xml"].AsString(), ExportDocumentSetup(fDoc).GetUTF8String());

    // The user's document: in front, alone, as it was (a new master gets the two default layers).
    EXPECT_EQ(Front(), fDoc);
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(OnPage(0).Length(), 3);
    EXPECT_EQ(InterfacePtr<IDocument>(fDoc, kDocumentIID)->IsModified(), modified);
    if (c.add) {
      EXPECT_TRUE(Has(LayerNames(fDoc), "Default") && Has(LayerNames(fDoc), "Notes"));
    } else {
      EXPECT_EQ(host::PictureBody(fDoc), before);
      EXPECT_FALSE(Has(LayerNames(fDoc), "Default"));
    }
    // No temporary file is left.
    EXPECT_TRUE(fs::is_directory(MasterFolder()));
    EXPECT_EQ(Entries(MasterFolder()), std::vector<std::string>{});
  }
}

TEST_F(MasterDocumentsTest, ARefusedUploadWritesNothingAndLeavesNoFile) {
  server->Script(R"({"op": "SaveMediaDocumentByteArray", "reply": {"SaveMediaDocumentByteArrayResult": ""}})");
  EXPECT_EQ(UploadMasterDocument(PMString("A4"), PMString("master-a4"), kFalse, calls).GetUTF8String(), "");
  EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), 1u);
  EXPECT_EQ(server->Requests("SetAttributesByXml").size(), 0u);
  EXPECT_EQ(Entries(MasterFolder()), std::vector<std::string>{});
  EXPECT_EQ(OpenDocuments(), 1);
  EXPECT_EQ(Front(), fDoc);

  // Without a front document nothing is made or sent.
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  EXPECT_EQ(UploadMasterDocument(PMString("A4"), PMString("master-a4"), kFalse, calls).GetUTF8String(), "");
  EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), 1u);
}

TEST_F(MasterDocumentsTest, ACopyTheHostCannotCloseIsReportedAndItsFilesStillGo) {
  const std::vector<std::function<void()>> faults = {
      [] { host::FailCommand(kCloseDocCmdBoss); },
      [] { host::RefuseDocFileHandler("can close"); },
  };
  int32 open = OpenDocuments();
  for (size_t i = 0; i < faults.size(); ++i) {
    SCOPED_TRACE(i);
    faults[i]();
    const size_t from = JournalSize();
    EXPECT_EQ(UploadMasterDocument(PMString("A4"), PMString("master-a4"), kFalse, calls).GetUTF8String(), "SUCCESS");
    EXPECT_EQ(Alerts(from), std::vector<std::string>{Warning("kMasterCopyNotClosedStringKey")});
    EXPECT_EQ(OpenDocuments(), ++open);  // the copy stays open, and the user was told
    EXPECT_EQ(Front(), fDoc);
    EXPECT_EQ(Entries(MasterFolder()), std::vector<std::string>{});
  }
}

TEST_F(MasterDocumentsTest, NamesFromTheServerNeverLeadOutOfTheMasterFolder) {
  // A name of 150 characters is cut so that the file's name stays a valid item name (at most 100).
  const std::string names[] = {"../../outside", "a/b\\c:d", "..", "", "x\ny", std::string(150, 'm')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(UploadMasterDocument(PMString(name.c_str()), PMString("master-a4"), kFalse, calls).GetUTF8String(), "SUCCESS");
    const std::string sent = ServerItem("master-a4")["upload_name"].AsString();
    EXPECT_LE(sent.size(), 100u);
    EXPECT_EQ(sent.find_first_of("/\\:\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.find(".."), std::string::npos) << sent;
    EXPECT_EQ(sent.size() >= 12 ? sent.substr(sent.size() - 12) : sent, "indTMP2.indd");
    EXPECT_EQ(Entries(MasterFolder()), std::vector<std::string>{});
  }
  EXPECT_FALSE(fs::exists(FileRootPath() + "/outside"));
  EXPECT_FALSE(fs::exists(FileRootPath() + "/127.0.0.1/outside"));

  // A server host that is no plain folder name makes no folder and sends nothing.
  const size_t uploads = server->Requests("SaveMediaDocumentByteArray").size();
  for (const char* host : {"../escape", "", "a/b"}) {
    SetOption("ServerHost", host);
    EXPECT_EQ(UploadMasterDocument(PMString("A4"), PMString("master-a4"), kFalse, calls).GetUTF8String(), "") << host;
  }
  EXPECT_EQ(server->Requests("SaveMediaDocumentByteArray").size(), uploads);
  EXPECT_FALSE(fs::exists(FileRootPath() + "/escape"));
  EXPECT_EQ(OpenDocuments(), 1);
}

TEST_F(MasterDocumentsTest, StrippingKeepsTheFirstPageMastersAndResourcesOnly) {
  struct Case {
    int32 pages;
    int16 deletePages;
    int32 pagesAfter;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{3, 1, 1}, Case{3, 0, 3}}) {
    SCOPED_TRACE(c.pages * 10 + c.deletePages);
    const UIDRef doc = host::NewTestDocument("Strip", c.pages).document;
    for (int32 s = 0; s < c.pages; ++s) Items()->CreateRectangle(host::SpreadLayerOf(doc, s), PMRect(10, 10, 60, 60));
    Items()->CreateRectangle(host::SpreadLayerOf(doc, 0), PMRect(-2000, 10, -1950, 60));  // on the pasteboard
    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    const XMLReference root = xml->GetRootElement(doc.GetDataBase());
    for (const char* tag : {"A", "B", "C"}) xml->CreateElement(root, WideString(tag));
    const std::string swatchesBefore = PMString(ExportColors(doc)).GetUTF8String();

    StripDocumentForMaster(doc, c.deletePages);
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    EXPECT_EQ(pages->GetPageCount(), c.pagesAfter);
    EXPECT_EQ(CollectDocumentPageItems(doc, kTrue).Length(), 0);
    InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s)
      EXPECT_EQ(InterfacePtr<IHierarchy>(host::SpreadLayerOf(doc, s), kHierarchyIID)->GetChildCount(), 0);
    EXPECT_EQ(InterfacePtr<IIDXMLElement>(root.Instantiate())->GetChildCount(), 0);
    EXPECT_EQ(PMString(ExportColors(doc)).GetUTF8String(), swatchesBefore);
    InterfacePtr<IDocumentUtils>(UtilsBoss::QueryUtils<IDocumentUtils>())->CloseDocument(doc);
  }
}

// A question about the document's master or a download that went unanswered or found the session
// ended is told by that cause, never as a document without a master or a master not opened.
TEST_F(MasterDocumentsTest, OpeningRefusesGoneItemsAndDocumentsWithoutAMaster) {
  struct Case {
    const char* kind;
    const char* id;
    const char* reference;  // the document's "Reference" field, when set
    const char* script;     // a scripted call of the server, when set
    std::vector<std::string> alerts;
    size_t downloads;
  };
  const char* const referenceDropped = R"({"op": "GetDataFieldValue", "drop": true})";
  const char* const referenceSessionEnded =
      R"({"op": "GetDataFieldValue", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})";
  const char* const downloadDropped = R"({"op": "DownloadMaster", "drop": true})";
  const Case cases[] = {
      {"P_Document", "doc-brochure", nullptr, nullptr, {Error("kNoMasterAssignedStringKey")}, 0},
      {"p_document", "no-such-document", nullptr, nullptr, {Warning("kInvalidMasterSnippetReference")}, 0},
      {"P_Document", "doc-brochure", "master-a4", nullptr, {Info("kNoMasterAssignedStringKey")}, 1},  // no file: "FAILED"
      {"P_Document", "doc-brochure", "master-a4", referenceDropped, {Error("kServerUnansweredStringKey")}, 0},
      {"P_Document", "doc-brochure", "master-a4", referenceSessionEnded, {Error("kSessionEndedStringKey")}, 0},
      {"P_MasterDocument", "no-such-master", nullptr, nullptr, {Warning("kInvalidMasterSnippetReference")}, 0},
      // A master chosen itself is assigned: the server's refusal of its file is told as one.
      {"file", "master-a4", nullptr, nullptr,
       {"error The master document could not be downloaded: the server refused it, answering \"FAILED\"."}, 1},
      {"file", "master-a4", nullptr, downloadDropped, {Error("kServerUnansweredStringKey")}, 1},
      {"Folder", "masters", nullptr, nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.id + " " + (c.script ? c.script : ""));
    server->Reset();
    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    if (c.reference) {
      ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString(c.id), PMString("Reference"), PMString(c.reference)).value(), 1);
    }
    if (c.script) server->Script(c.script);
    SetOption("SelectedMaster", c.kind);
    SetOption("SelectedItemID", c.id);
    const size_t from = JournalSize();
    OpenMasterOfSelectedDocument(ItemTree::kProjectTree, GetProjectTreeRootId());
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(server->Requests("DownloadMaster").size(), c.downloads);
    EXPECT_EQ(OpenDocuments(), 1);
  }
}

TEST_F(MasterDocumentsTest, AnUploadedMasterOpensAsANewNamedDocumentAndItsDownloadGoes) {
  ASSERT_EQ(UploadMasterDocument(PMString("A4"), PMString("master-a4"), kFalse, calls).GetUTF8String(), "SUCCESS");
  ASSERT_EQ(GetPanelServiceClient()->SetItemDisplayName(PMString("master-a4"), PMString("A4 master")).value(), kTrue);
  ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("doc-brochure"), PMString("Reference"),
                                                       PMString("master-a4")).value(), 1);
  const std::string cache = FileRootPath() + "/127.0.0.1/demo/0/";

  // From the library browser: stored under the folder item given, named after the master's node.
  ShowPanel(kLibraryBrowserWidgetID);
  Model(ItemTree::kLibraryBrowser)->SetRoot(PMString("library"), kFalse, kFalse, kLibraryTreeKind);
  GetNodeChildCount(PMString("library"), ItemTree::kLibraryBrowser);
  GetNodeChildCount(PMString("masters"), ItemTree::kLibraryBrowser);
  SetOption("SelectedMaster", "P_MasterDocument");
  SetOption("SelectedItemID", "master-a4");
  size_t from = JournalSize();
  OpenMasterOfSelectedDocument(ItemTree::kLibraryBrowser, PMString("masters"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});
  ASSERT_EQ(OpenDocuments(), 2);
  const UIDRef master = Front();
  ASSERT_NE(master, fDoc);
  InterfacePtr<IDocument> opened(master, kDocumentIID);
  EXPECT_EQ(opened->GetName().GetUTF8String(), "A4 master-2");  // the suffix of the untitled copy "Untitled-2"
  EXPECT_TRUE(opened->GetDocFile().IsEmpty());
  EXPECT_EQ(InterfacePtr<IPageList>(master, kPageListIID)->GetPageCount(), 1);
  EXPECT_EQ(CollectDocumentPageItems(master, kTrue).Length(), 0);
  const std::vector<std::string> layers = LayerNames(master);
  EXPECT_TRUE(Has(layers, "Art") && Has(layers, "Default") && Has(layers, "Notes"));
  EXPECT_TRUE(fs::is_directory(cache + "masters"));
  EXPECT_EQ(Entries(cache + "masters"), std::vector<std::string>{});

  // From the project tree's document node: stored under the folder item given.
  Model()->SetRoot(PMString("projects"), kFalse, kFalse, kProjectTreeKind);
  SetOption("SelectedMaster", "P_Document");
  SetOption("SelectedItemID", "doc-brochure");
  from = JournalSize();
  OpenMasterOfSelectedDocument(ItemTree::kProjectTree, PMString("projects"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{});
  EXPECT_EQ(OpenDocuments(), 3);
  EXPECT_TRUE(fs::is_directory(cache + "projects"));
  EXPECT_EQ(Entries(cache + "projects"), std::vector<std::string>{});
  const qvtest::Json downloads = server->Requests("DownloadMaster");
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[1]["values"]["masterItemID"].AsString(), "master-a4");
}

}  // namespace
