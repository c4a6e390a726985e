// Each server's files stay its own: the files a server's publish file names are read only in the
// folder it was downloaded into and in that server's cache folder, never in another server's
// cache folder nor anywhere else on the machine; and every distinct file the server names is a
// file of its own here, so two files of one name never become one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IDocument.h"
#include "IPlugIn.h"
#include "InterfacePtr.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IniFileAccess.h"
#include "host/Documents.h"
#include "plugin/demo/PublishVerbs.h"
#include "tests/PdfReading.h"
#include "tests/document_builder/PublishShellFixture.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

namespace fs = std::filesystem;

using qvtest::OpenDocumentOf;
using qvtest::ReadBytes;

// Every file below the folder, relative to it, in order.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// The files the images of an open document show, in the order the document lists them.
std::vector<std::string> ImageFiles(const std::string& path) {
  std::vector<std::string> files;
  const UIDRef document = OpenDocumentOf(path);
  if (!document.IsValid()) return {"<" + path + " is not open>"};
  std::istringstream lines(host::DescribeDocument(document));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("image ") == std::string::npos) continue;
    const size_t file = line.find(" file ");
    if (file != std::string::npos) files.push_back(line.substr(file + 6, line.find(' ', file + 6) - file - 6));
  }
  return files;
}

// A master the stand-in opens: one empty page of the width given.
std::string Master(int width) {
  const std::string w = std::to_string(width);
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<HostDocument version="1" document="1" workspace="2" pageWidth=")" + w +
         R"(" pageHeight="842" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">)"
         R"(<Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>)"
         R"(<Spread uid="20"><Page uid="21" bounds="0 0 )" + w + R"( 842"/><SpreadLayer uid="22" layer="3"/></Spread>)"
         R"(</HostDocument>)";
}

// The host shell with the publishing verbs, logged in to the program's server as the demo user.
class PublishServerFilesTest : public qvtest::PublishShellTest {
 protected:
  void SetUp() override {
    PublishShellTest::SetUp();
    fShell = std::make_unique<HostShell>(fOut, fRoot);
    ASSERT_TRUE(fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) << fOut.str();
    fVerbs = std::make_unique<PublishVerbs>(*fShell);
    fVerbs->AddTo(*fShell);
    ASSERT_TRUE(fShell->Run("login " + fServer.Url() + " demo demo-password")) << fOut.str();
  }
  void TearDown() override {
    if (fVerbs) {
      EXPECT_TRUE(fShell->Run("logoff")) << fOut.str();
    }
    if (fShell) fShell->Stop();
    fVerbs.reset();
    fShell.reset();
    PublishShellTest::TearDown();
  }
  bool Run(const std::string& line) { return fShell->Run(line); }

  // The server answers BuildPublishXml for the item with a publish file of the Documents given
  // (their start tags and pages), each with RequestSender="1" so that the run leaves them open.
  void ScriptPublishFile(const std::string& item, const std::string& documents) {
    const std::string publish =
        R"(<?xml version="1.0" encoding="UTF-8"?><Project Units="mm" RequestSender="1"><Books><Book><Documents>)" +
        documents + R"(</Documents></Book></Books></Project>)";
    fServer.Script(R"([{"op": "BuildPublishXml", "reply": {"BuildPublishXmlResult": ")" + fServer.Url() +
                   "quillworks/files/servers/" + item + R"(.xml"}},)"
                   R"({"path": "/quillworks/files/servers/)" + item + R"(.xml", "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(publish) + "}]");
  }
  static std::string Frame(const std::string& source, int z) {
    return R"(<ImageFrame Z-Index=")" + std::to_string(z) + R"(" X=")" + std::to_string(20 + 40 * z) +
           R"(" Y="40" Width="30" Height="30"><Image LowResSrc=")" + source + R"("/></ImageFrame>)";
  }
  // The log errors of the last run that hold the text.
  size_t ErrorsSaying(const std::string& text) const {
    const std::vector<std::string>& errors = fVerbs->LogErrors();
    return static_cast<size_t>(
        std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; }));
  }

  std::ostringstream fOut;
  std::unique_ptr<HostShell> fShell;
  std::unique_ptr<PublishVerbs> fVerbs;
};

// A publish file the server sent gzip-encoded is decoded as it arrives: the file kept is the XML,
// its Document is built and exported, and the log has no error.
TEST_F(PublishServerFilesTest, APublishFileTheServerSentGzipEncodedIsBuilt) {
  const std::string publish =
      R"(<?xml version="1.0" encoding="UTF-8"?><Project RequestSender="1"><Books><Book ExportPDF="True" )"
      R"(PDFFilename="gz.pdf"><Documents><Document DocFilename="gz.indd"><Pages><Page><TextFrame Z-Index="0" X="150" )"
      R"(Y="150" Width="200" Height="80"><ParagraphStyle>Words sent compressed</ParagraphStyle></TextFrame></Page>)"
      R"(</Pages></Document></Documents></Book></Books></Project>)";
  fServer.Script(R"([{"op": "BuildPublishXml", "reply": {"BuildPublishXmlResult": ")" + fServer.Url() +
                 R"(quillworks/files/servers/prj-gz.xml"}}, {"path": "/quillworks/files/servers/prj-gz.xml", "gzip": true, )"
                 R"("raw": )" + qvtest::Json::Quote(publish) + "}]");
  ASSERT_TRUE(Run("download publish prj-gz")) << fOut.str();
  ASSERT_FALSE(fVerbs->Downloaded().empty()) << fOut.str();
  EXPECT_EQ(ReadBytes(fVerbs->Downloaded()), publish);
  const fs::path folder = fs::path(fVerbs->Downloaded()).parent_path();
  ASSERT_TRUE(Run("publish")) << fOut.str();
  EXPECT_TRUE(fVerbs->LogErrors().empty()) << fOut.str();
  EXPECT_NE(pdfread::PdfText((folder / "gz.pdf").string()).find("Words sent compressed"), std::string::npos) << fOut.str();
  const UIDRef document = OpenDocumentOf((folder / "gz.indd").string());
  ASSERT_TRUE(document.IsValid()) << fOut.str();
  EXPECT_NE(host::DescribeDocument(document).find("Words sent compressed"), std::string::npos);
}

// The user worked with another server before (its cache folder holds a picture and a master).
// This server's publish file names them by a relative path that climbs into that folder and by
// their full paths, and names an output in that folder: nothing of the other server is read or
// placed, each name is an error that names it, and the output lands in the publish folder.
TEST_F(PublishServerFilesTest, APublishFileReadsAndWritesNoFileOfAnotherServer) {
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(ConfigFile::GetConfigFilePath()));
  const fs::path project = ini.Read(PMString(ConfigFile::kSection), PMString("ProjectFolder")).GetUTF8String();
  ASSERT_TRUE(project.is_absolute()) << project;

  const fs::path demo = fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files";
  const fs::path other = project / "127.0.0.1_1";
  fs::create_directories(other / "demo/0/prj-spring");
  fs::copy_file(demo / "pictures/lamp.jpg", other / "demo/0/prj-spring/lamp.jpg");
  std::ofstream(other / "demo/0/prj-spring/master.indd") << Master(300);
  const std::vector<std::string> otherFiles = FilesBelow(other);

  const std::string climbing = "../../../../127.0.0.1_1/demo/0/prj-spring/lamp.jpg";
  const std::string fullPicture = (other / "demo/0/prj-spring/lamp.jpg").string();
  const std::string fullMaster = (other / "demo/0/prj-spring/master.indd").string();
  const std::string fullOutput = (other / "demo/0/prj-spring/written.indd").string();
  ScriptPublishFile("prj-other",
                    R"(<Document Name="Pictures" DocFilename="pictures.indd"><Pages><Page Number="1">)" +
                        Frame(climbing, 0) + Frame(fullPicture, 1) +
                        R"(</Page></Pages></Document>)"
                        R"(<Document Name="Master" DocFilename="from-master.indd" MasterFilename=")" + fullMaster +
                        R"("><Pages><Page Number="1"/></Pages></Document>)"
                        R"(<Document Name="Output" DocFilename=")" + fullOutput +
                        R"("><Pages><Page Number="1"/></Pages></Document>)");
  // This server has no file of those names.
  fServer.Script(R"({"path": "/quillworks/handlers/PrintCacheHandler.ashx", "times": -1, "http_status": 404})");
  ASSERT_TRUE(Run("download publish prj-other")) << fOut.str();
  ASSERT_FALSE(fVerbs->Downloaded().empty()) << fOut.str();
  const fs::path folder = fs::path(fVerbs->Downloaded()).parent_path();
  ASSERT_TRUE(Run("publish")) << fOut.str();

  // Both frames stay empty, and each source is named as leading outside.
  EXPECT_EQ(ImageFiles((folder / "pictures.indd").string()), std::vector<std::string>{}) << fOut.str();
  const std::string leads = "\" leads outside the publish folder and the server's cache folder and is not read";
  EXPECT_EQ(ErrorsSaying("LowResSrc=\"" + climbing + leads), 1u) << fOut.str();
  EXPECT_EQ(ErrorsSaying("LowResSrc=\"" + fullPicture + leads), 1u) << fOut.str();
  // The other server's master is not opened: the Document is left out, its master named.
  EXPECT_EQ(ErrorsSaying("MasterFilename \"" + fullMaster + leads), 1u) << fOut.str();
  EXPECT_FALSE(fs::exists(folder / "from-master.indd"));
  // The output lands in the publish folder; the other server's folder is as it was.
  EXPECT_TRUE(fs::exists(folder / "written.indd")) << fOut.str();
  EXPECT_EQ(FilesBelow(other), otherFiles);
}

// Two pictures and two masters of one file name in different folders of the server: each is
// downloaded to a file of its own, each frame shows its own picture and each document is built
// from its own master.
TEST_F(PublishServerFilesTest, TwoServerFilesOfOneNameStayTwo) {

  ScriptPublishFile("prj-years",
                    R"(<Document Name="Old" DocFilename="old.indd" MasterFilename="2023/master.indd">)"
                    R"(<Pages><Page Number="1">)" + Frame("pictures/chair.png", 0) +
                        R"(</Page></Pages></Document>)"
                        R"(<Document Name="New" DocFilename="new.indd" MasterFilename="2024/master.indd">)"
                        R"(<Pages><Page Number="1">)" + Frame("media/chair.png", 0) +
                        R"(</Page></Pages></Document>)");
  // The masters are fetched first, in the order the file names them; the pictures are the
  // server's own files "pictures/chair.png" and "media/chair.png", which differ.
  fServer.Script(R"([{"path": "/quillworks/handlers/PrintCacheHandler.ashx", "raw": )" +
                 qvtest::Json::Quote(Master(400)) +
                 R"(}, {"path": "/quillworks/handlers/PrintCacheHandler.ashx", "raw": )" +
                 qvtest::Json::Quote(Master(500)) + "}]");
  ASSERT_TRUE(Run("download publish prj-years")) << fOut.str();
  ASSERT_FALSE(fVerbs->Downloaded().empty()) << fOut.str();
  const fs::path folder = fs::path(fVerbs->Downloaded()).parent_path();
  const fs::path demo = fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files";
  EXPECT_EQ(ReadBytes(folder / "2023/master.indd"), Master(400));
  EXPECT_EQ(ReadBytes(folder / "2024/master.indd"), Master(500));
  EXPECT_EQ(ReadBytes(folder / "pictures/chair.png"), ReadBytes(demo / "pictures/chair.png"));
  EXPECT_EQ(ReadBytes(folder / "media/chair.png"), ReadBytes(demo / "media/chair.png"));

  ASSERT_TRUE(Run("publish")) << fOut.str();
  EXPECT_TRUE(fVerbs->LogErrors().empty()) << fOut.str();
  EXPECT_EQ(ImageFiles((folder / "old.indd").string()), std::vector<std::string>{(folder / "pictures/chair.png").string()});
  EXPECT_EQ(ImageFiles((folder / "new.indd").string()), std::vector<std::string>{(folder / "media/chair.png").string()});
  for (const auto& [name, width] : {std::make_pair("old.indd", 400.0), std::make_pair("new.indd", 500.0)}) {
    InterfacePtr<IDocument> document(OpenDocumentOf((folder / name).string()), kDocumentIID);
    ASSERT_TRUE(document) << name;
    EXPECT_EQ(document->GetPageWidth(), width) << name;
  }
}

}  // namespace
