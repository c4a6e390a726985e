// The files a publish file names are downloaded within a bound on their bytes together
// (config.ini's "MaxDownloadMB"): a publish file naming more than the bound, as a hostile one
// would to fill the disk, gets the files that fit, and the publishing run reports each file not
// fetched as an error naming it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "IPlugIn.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IniFileAccess.h"
#include "plugin/demo/PublishVerbs.h"
#include "tests/document_builder/PublishShellFixture.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

namespace fs = std::filesystem;

class PublishDownloadBoundTest : public qvtest::PublishShellTest {
 protected:
  // A publish file with one document whose page shows the pictures named, each served as a body of
  // pictureBytes bytes.
  void ScriptPublishFile(const std::string& project, const std::vector<std::string>& pictures, size_t pictureBytes) {
    std::string frames;
    for (size_t i = 0; i < pictures.size(); ++i)
      frames += "<ImageFrame Z-Index=\"" + std::to_string(i) + "\" X=\"" + std::to_string(20 + 30 * i) +
                "\" Y=\"40\" Width=\"20\" Height=\"20\"><Image LowResSrc=\"" + pictures[i] + "\"/></ImageFrame>";
    const std::string publish =
        R"(<?xml version="1.0" encoding="UTF-8"?><Project Units="mm"><Books><Book><Documents>)"
        R"(<Document Name="Bounded" QuorvaneID="doc-bounded" DocFilename="bounded.indd"><Pages><Page Number="1">)" +
        frames + R"(</Page></Pages></Document></Documents></Book></Books></Project>)";
    fServer.Script(R"([{"op": "BuildPublishXml", "reply": {"BuildPublishXmlResult": ")" + fServer.Url() +
                   "quillworks/files/bounded/" + project + R"(.xml"}},)"
                   R"({"path": "/quillworks/files/bounded/)" + project + R"(.xml", "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(publish) + R"(},)"
                   R"({"path": "/quillworks/handlers/PrintCacheHandler.ashx", "times": -1, "http_status": 200,)"
                   R"( "raw": ")" + std::string(pictureBytes, 'p') + R"("}])");
  }
};

TEST_F(PublishDownloadBoundTest, FilesBeyondTheBoundAreNotFetchedAndTheRunReportsEachOfThem) {
  std::ostringstream out;
  HostShell shell(out, fRoot);
  ASSERT_TRUE(shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) << out.str();
  PublishVerbs verbs(shell);
  verbs.AddTo(shell);
  ASSERT_TRUE(shell.Run("login " + fServer.Url() + " demo demo-password")) << out.str();

  // 1 MiB for the files of a publish file; four pictures of 400 KiB: two fit, the third would
  // pass the bound, and so would the fourth after it.
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(ConfigFile::GetConfigFilePath()));
  ASSERT_TRUE(ini.Write(PMString(ConfigFile::kSection), PMString("MaxDownloadMB"), PMString("1")));
  const std::vector<std::string> pictures = {"one.png", "two.png", "three.png", "four.png"};
  ScriptPublishFile("prj-bounded", pictures, 400 * 1024);
  ASSERT_TRUE(shell.Run("download publish prj-bounded")) << out.str();
  ASSERT_FALSE(verbs.Downloaded().empty()) << out.str();
  const fs::path folder = fs::path(verbs.Downloaded()).parent_path();
  EXPECT_EQ(fs::file_size(folder / "one.png"), 400u * 1024);
  EXPECT_EQ(fs::file_size(folder / "two.png"), 400u * 1024);
  EXPECT_FALSE(fs::exists(folder / "three.png"));
  EXPECT_FALSE(fs::exists(folder / "four.png"));
  // Nothing of the refused transfers is left beside the publish file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one.png", "prj-bounded.xml", "two.png"}));

  ASSERT_TRUE(shell.Run("publish")) << out.str();
  // The files not fetched, then each picture's frame left empty: the served bytes are no image,
  // and the files not fetched are not there.
  const std::string notFetched = "File not downloaded (over the download limit of 1 MB for the files of one publish file): ";
  const auto notPlaced = [](const fs::path& in, const std::string& picture, const std::string& why) {
    return "LowResSrc: Image LowResSrc=\"" + picture + "\" (" + (in / picture).string() + ") not placed: " + why +
           "; its frame stays empty";
  };
  const std::string noImage = "it is no image the host reads (PNG or JPEG)";
  const std::vector<std::string> reported = {notFetched + "three.png",
                                             notFetched + "four.png",
                                             notPlaced(folder, "one.png", noImage),
                                             notPlaced(folder, "two.png", noImage),
                                             notPlaced(folder, "three.png", "it does not exist"),
                                             notPlaced(folder, "four.png", "it does not exist")};
  ASSERT_EQ(verbs.LogErrors().size(), reported.size()) << out.str();
  for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(verbs.LogErrors()[i], reported[i]);

  // Without the setting, the default bound takes the same files, and the run reports no file
  // not fetched: only the four pictures that are no image.
  ASSERT_TRUE(ini.Write(PMString(ConfigFile::kSection), PMString("MaxDownloadMB"), PMString("none")));
  ScriptPublishFile("prj-unbounded", pictures, 400 * 1024);
  ASSERT_TRUE(shell.Run("download publish prj-unbounded")) << out.str();
  const fs::path unbounded = fs::path(verbs.Downloaded()).parent_path();
  for (const std::string& picture : pictures) EXPECT_TRUE(fs::exists(unbounded / picture)) << picture;
  ASSERT_TRUE(shell.Run("publish")) << out.str();
  ASSERT_EQ(verbs.LogErrors().size(), pictures.size()) << out.str();
  for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(verbs.LogErrors()[i], notPlaced(unbounded, pictures[i], noImage));
  ASSERT_TRUE(shell.Run("logoff")) << out.str();
  shell.Stop();
}

}  // namespace
