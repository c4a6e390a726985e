// Downloads into the local cache over the loopback content server.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientTestSupport.h"
#include "PacedServer.h"
#include "host/StandInPlatform.h"
#include "host/WinApi.h"
#include "service_client/Downloads.h"

namespace fs = std::filesystem;

namespace qvtest {
namespace {

std::string T(const PMString& s) { return s.GetUTF8String(); }
PMString S(const std::string& s) { return PMString(s); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
// Every file under root, relative to it.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

// Limits of the downloads for one test; the defaults come back when it ends.
class LimitsForTest {
 public:
  explicit LimitsForTest(const downloads::Limits& limits) : previous(downloads::SetLimits(limits)) {}
  ~LimitsForTest() { downloads::SetLimits(previous); }

 private:
  downloads::Limits previous;
};

downloads::Limits ShortLimits() {
  downloads::Limits limits = downloads::DefaultLimits();
  limits.windowSeconds = 1;
  limits.minBytesPerWindow = 1000;
  limits.totalSeconds = 30;
  return limits;
}

class DownloadsTest : public ClientTest {
 protected:
  explicit DownloadsTest(const std::string& tls = "") : ClientTest(tls) {}
  void SetUp() override {
    ClientTest::SetUp();
    char pattern[] = "/tmp/qv-downloads-XXXXXX";
    root = mkdtemp(pattern);
    projects = root / "projects";
    fs::create_directories(projects);
    server.Open();
  }
  void TearDown() override {
    host::SetGuidSource(nullptr);
    fs::remove_all(root);
    ClientTest::TearDown();
  }
  ServiceClient* Cache(const std::string& url = "") {
    return GetServiceClient(S("demo"), 1, S(url.empty() ? server.Url() : url), S(projects.string()), S("srv"));
  }
  fs::path Host() const { return projects / "srv"; }
  int FileRequests() { return static_cast<int>(server.Control("GET", "stats")["file_requests"].AsNumber()); }
  void Reply(const std::string& op, const std::string& value) {
    server.Script("{\"op\": \"" + op + "\", \"reply\": {\"" + op + "Result\": " + Json::Quote(value) + "}}");
  }
  void Serve(const std::string& path, const std::string& body, int status = 200, int times = 1) {
    server.Script("{\"path\": " + Json::Quote(path) + ", \"http_status\": " + std::to_string(status) +
                  ", \"raw\": " + Json::Quote(body) + ", \"times\": " + std::to_string(times) + "}");
  }
  std::vector<std::string> FetchedNames() {
    std::vector<std::string> names;
    const Json records = server.Requests();
    for (const Json& r : records.AsArray())
      if (r["kind"].AsString() == "file") names.push_back(r["file"].AsString());
    return names;
  }

  fs::path root;
  fs::path projects;
};

TEST_F(DownloadsTest, ExistingNonXmlTargetIsReusedWithoutAConnection) {
  WriteFile(root / "x.jpg", "old");
  EXPECT_TRUE(DownloadUrlToFile(S(server.Url() + "quillworks/files/media/chair.png"), S((root / "x.jpg").string())));
  EXPECT_EQ(ReadFile(root / "x.jpg"), "old");
  EXPECT_EQ(FileRequests(), 0);
}

TEST_F(DownloadsTest, XmlAndMasterTargetsAreFetchedAgain) {
  for (const char* name : {"a.XML", "b.indd"}) {
    WriteFile(root / name, "old");
    Serve("/quillworks/files/new", "new");
    EXPECT_TRUE(DownloadUrlToFile(S(server.Url() + "quillworks/files/new"), S((root / name).string()))) << name;
    EXPECT_EQ(ReadFile(root / name), "new") << name;
  }
  EXPECT_EQ(FileRequests(), 2);
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"a.XML", "b.indd"}));  // no temporary file left
}

TEST_F(DownloadsTest, FailedOrEmptyDownloadLeavesNoFileAndKeepsACachedOne) {
  const std::string url = server.Url() + "quillworks/files/x";
  Serve("/quillworks/files/x", "not here", 404);
  EXPECT_FALSE(DownloadUrlToFile(S(url), S((root / "a.png").string())));
  Serve("/quillworks/files/x", "", 200);
  EXPECT_FALSE(DownloadUrlToFile(S(url), S((root / "b.png").string())));
  EXPECT_TRUE(Tree(root).empty());
  EXPECT_FALSE(fs::exists(root / "a.png"));
  EXPECT_FALSE(fs::exists(root / "b.png"));

  WriteFile(root / "c.xml", "<good/>");
  Serve("/quillworks/files/x", "", 404);
  EXPECT_FALSE(DownloadUrlToFile(S(url), S((root / "c.xml").string())));
  Serve("/quillworks/files/x", "", 200);
  EXPECT_FALSE(DownloadUrlToFile(S(url), S((root / "c.xml").string())));
  EXPECT_EQ(ReadFile(root / "c.xml"), "<good/>");
  EXPECT_EQ(Tree(root), std::vector<std::string>{"c.xml"});
}

// Only an answer with status 200 carries the file. A redirect is not followed, and its body (a
// page saying the file has moved) is no copy of the file: like any other status but 200 it fails
// the download, leaves no file and keeps the cached copy.
TEST_F(DownloadsTest, OnlyA200AnswerIsADownloadAndAnyOtherKeepsTheCachedCopy) {
  const std::string moved = "<html>Moved to maintenance page</html>";
  for (int status : {301, 302, 303, 307, 308, 201, 203, 206}) {
    SCOPED_TRACE(status);
    WriteFile(root / "m.indd", "cached master");
    server.Script(R"({"path": "/quillworks/files/r", "http_status": )" + std::to_string(status) + R"(, "raw": )" +
                  Json::Quote(moved) + R"(, "headers": [["Location", "/quillworks/files/media/chair.png"]]})");
    EXPECT_FALSE(DownloadUrlToFile(S(server.Url() + "quillworks/files/r"), S((root / "m.indd").string())));
    EXPECT_EQ(ReadFile(root / "m.indd"), "cached master");
    server.Script(R"({"path": "/quillworks/files/r", "http_status": )" + std::to_string(status) + R"(, "raw": )" +
                  Json::Quote(moved) + "}");
    EXPECT_FALSE(DownloadUrlToFile(S(server.Url() + "quillworks/files/r"), S((root / "new.png").string())));
    EXPECT_EQ(Tree(root), std::vector<std::string>{"m.indd"});
  }
  EXPECT_EQ(FileRequests(), 16);  // the redirects were not followed
  Serve("/quillworks/files/r", "new master");
  EXPECT_TRUE(DownloadUrlToFile(S(server.Url() + "quillworks/files/r"), S((root / "m.indd").string())));
  EXPECT_EQ(ReadFile(root / "m.indd"), "new master");

  // A master named by a publish file is fetched again on every download: a redirect keeps the
  // cached one, and the run is told which file was not downloaded and why.
  WriteFile(root / "x" / "masters" / "m.indd", "cached master");
  WriteFile(root / "x" / "p.xml", "<Document MasterFilename=\"masters/m.indd\"/>");
  server.Script(R"({"path": "/quillworks/handlers/PrintCacheHandler.ashx", "http_status": 302, "raw": )" +
                Json::Quote(moved) + R"(, "headers": [["Location", "/maintenance"]]})");
  DownloadReferencedFiles(S((root / "x" / "p.xml").string()), S(server.Url()), kFalse);
  EXPECT_EQ(ReadFile(root / "x" / "masters" / "m.indd"), "cached master");
  const std::vector<FileNotFetched> missing = downloads::FilesNotFetched(S((root / "x" / "p.xml").string()));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(T(missing[0].Message()), "File not downloaded (the server answered with HTTP status 302): masters/m.indd");
}

// A body the server sent gzip-encoded reaches the file decoded, as the file it is named for; one
// of an encoding that cannot be decoded is no download, and the cached copy stays.
TEST_F(DownloadsTest, AnEncodedBodyIsDecodedAndOneOfAnUnknownEncodingIsRefused) {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books><Book><Documents>"
                          "<Document DocFilename=\"d.indd\"/></Documents></Book></Books></Project>";
  server.Script(R"({"path": "/quillworks/files/p.xml", "gzip": true, "raw": )" + Json::Quote(xml) + "}");
  EXPECT_TRUE(DownloadUrlToFile(S(server.Url() + "quillworks/files/p.xml"), S((root / "p.xml").string())));
  EXPECT_EQ(ReadFile(root / "p.xml"), xml);
  server.Script(R"({"path": "/quillworks/files/p.xml", "raw": "squeezed", "headers": [["Content-Encoding", "x-squeeze"]]})");
  EXPECT_FALSE(DownloadUrlToFile(S(server.Url() + "quillworks/files/p.xml"), S((root / "p.xml").string())));
  EXPECT_EQ(ReadFile(root / "p.xml"), xml);
  EXPECT_EQ(Tree(root), std::vector<std::string>{"p.xml"});
}

TEST_F(DownloadsTest, OnlyHttpAndHttpsUrlsAreFetched) {
  WriteFile(root / "secret.txt", "secret");
  EXPECT_FALSE(DownloadUrlToFile(S("file://" + (root / "secret.txt").string()), S((root / "a.xml").string())));
  EXPECT_FALSE(DownloadUrlToFile(S("failed"), S((root / "b.xml").string())));
  EXPECT_EQ(Tree(root), std::vector<std::string>{"secret.txt"});
  // The scheme is read without regard to case.
  Serve("/quillworks/files/c.xml", "<C/>");
  const std::string url = server.Url();
  ASSERT_EQ(url.rfind("http://", 0), 0u);
  EXPECT_TRUE(DownloadUrlToFile(S("HTTP://" + url.substr(7) + "quillworks/files/c.xml"), S((root / "c.xml").string())));
  EXPECT_EQ(ReadFile(root / "c.xml"), "<C/>");
}

TEST_F(DownloadsTest, PublishXmlGoesToTheNormalisedIdFolder) {
  const std::string id = "{0A1B2C3D-AAAA-BBBB-CCCC-0123456789EF}";
  Reply("BuildPublishXml", server.Url() + "quillworks/files/p.xml");
  Serve("/quillworks/files/p.xml", "<Publish/>");
  const std::string path = T(Cache()->BuildPublishXml(S(id), kFalse, kFalse).value());
  const fs::path expected = Host() / "demo" / "1" / "0a1b2c3d-aaaa-bbbb-cccc-0123456789ef" /
                            "0a1b2c3d-aaaa-bbbb-cccc-0123456789ef.xml";
  EXPECT_EQ(path, expected.string());
  EXPECT_EQ(ReadFile(expected), "<Publish/>");
  EXPECT_EQ(Last("BuildPublishXml")["values"]["itemID"].AsString(), id);
}

TEST_F(DownloadsTest, RenderWithoutIdsNamesItsXmlAfterANewGuid) {
  host::SetGuidSource([](host::GUID& g) {
    g = host::GUID{};
    g.Data1 = 0xABCDEF01u;
    return true;
  });
  Reply("RenderItem", server.Url() + "quillworks/files/r.xml");
  Serve("/quillworks/files/r.xml", "<Render/>");
  const std::string path = T(Cache()->RenderItem(S(""), S(""), S("Text"), S(""), S(""), kFalse).value());
  const std::string guid = "abcdef01-0000-0000-0000-000000000000";
  EXPECT_EQ(path, (Host() / "demo" / "1" / guid / (guid + ".xml")).string());
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(DownloadsTest, ReplyUrlIsStrippedAndItsBlanksEncoded) {
  // A media item whose extension claims no image kind: its bytes are kept as they come.
  server.Script(R"({"op": "GetDataFieldValue", "reply": {"GetDataFieldValueResult": "dat"}})");
  Reply("DownloadMediaItem", "  " + server.Url() + "quillworks/files/a b.png \n");
  Serve("/quillworks/files/a%20b.png", "picture");
  const std::string path = T(Cache()->DownloadMediaItem(S("media-chair"), S("ImageViewer")).value());
  EXPECT_EQ(path, (Host() / "ImageViewer" / "media-chair.dat").string());
  EXPECT_EQ(ReadFile(path), "picture");
}

TEST_F(DownloadsTest, MediaThumbnailAndFieldNameDownloadsNameTheirFiles) {
  PMString displayName;
  const std::string thumb = T(Cache()->DownloadMediaItemThumbNail(S("media-chair"), S("Viewer"), displayName).value());
  EXPECT_EQ(T(displayName), "Lounge chair photo");
  EXPECT_EQ(thumb, (Host() / "Viewer" / "media-chair_th.png").string());
  EXPECT_EQ(ReadFile(thumb), ReadFile(fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files/media/chair_th.png"));

  Reply("GetItemDisplayNameByID", "");
  Reply("DownloadMediaItemThumbNail", "");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemThumbNail(S("media-lamp"), S("Viewer"), displayName))), "");
  EXPECT_EQ(T(displayName), "lamp");

  Reply("DownloadMediaItemByFieldName", server.Url() + "quillworks/handlers/PrintCacheHandler.ashx?fileName=a b.dat");
  Serve("/quillworks/handlers/PrintCacheHandler.ashx", "data");
  EXPECT_EQ(T(Cache()->DownloadMediaItemByFieldName(S("content-chair"), S("Picture"), S(""), S("V")).value()),
            (Host() / "V" / "a%20b.dat").string());
  Reply("DownloadMediaItemByFieldName", server.Url() + "quillworks/files/media/lamp.png?fileName=a b.jpg");
  EXPECT_EQ(T(Cache()->DownloadMediaItemByFieldName(S("content-chair"), S("Picture"), S("media-lamp"), S("V")).value()),
            (Host() / "V" / "media-lamp.png").string());
  Reply("DownloadMediaItemByFieldName", server.Url() + "quillworks/files/a.jpg");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemByFieldName(S("content-chair"), S("Picture"), S(""), S("V")))), "");
}

// "FAILED" (the master has no file) refuses the download, in its own case only: the call is not
// done, with the answer kept, and nothing is made in the cache.
TEST_F(DownloadsTest, MasterFailedIsAnsweredOnlyInItsOwnCase) {
  Reply("DownloadMaster", "FAILED");
  const ServiceResult<PMString> refused = Cache()->DownloadMaster(S("m"), S("F"));
  EXPECT_EQ(refused.Status(), CallStatus::kRefusedByAnswer);
  EXPECT_EQ(T(refused.Answer()), "FAILED");
  EXPECT_EQ(T(*refused), "");
  EXPECT_FALSE(fs::exists(Host()));
  Reply("DownloadMaster", "failed");
  const ServiceResult<PMString> notKept = Cache()->DownloadMaster(S("m"), S("F"));
  EXPECT_EQ(notKept.Status(), CallStatus::kNotDownloaded);
  EXPECT_EQ(T(*notKept), "");
  EXPECT_TRUE(Tree(Host()).empty());
  Reply("DownloadMaster", server.Url() + "quillworks/files/m.indd");
  Serve("/quillworks/files/m.indd", "master");
  EXPECT_EQ(T(Cache()->DownloadMaster(S("Master{1}"), S("{FOLDER}")).value()),
            (Host() / "demo" / "1" / "folder" / "Master{1}.indd").string());
}

TEST_F(DownloadsTest, FlagUrlEndingInASlashGivesNothing) {
  Reply("DownloadCountryFlag", server.Url() + "quillworks/files/flags/");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadCountryFlag())), "");
  EXPECT_FALSE(fs::exists(Host()));
  const std::string flag = T(Cache()->DownloadCountryFlag().value());  // the model: language 1's flag
  EXPECT_EQ(flag, (Host() / "Flags" / "de.png").string());
  EXPECT_TRUE(fs::exists(flag));
}

TEST_F(DownloadsTest, TraversalAttemptsAreRefusedWithNothingWritten) {
  const std::string xml = server.Url() + "quillworks/files/p.xml";
  Serve("/quillworks/files/p.xml", "<P/>", 200, -1);
  for (const char* id : {"../evil", "..", "a/b", "a\\b", "c:x", "."}) {
    Reply("BuildPublishXml", xml);
    EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->BuildPublishXml(S(id), kFalse, kFalse))), "") << id;
  }
  Reply("DownloadMaster", xml);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMaster(S("../m"), S("f")))), "");
  Reply("DownloadMaster", xml);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMaster(S("m"), S("..")))), "");
  Reply("DownloadCountryFlag", server.Url() + "quillworks/files/..");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadCountryFlag())), "");
  Reply("DownloadMediaItem", xml);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("../media-chair"), S("V")))), "");
  Reply("DownloadMediaItem", xml);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("media-chair"), S("../..")))), "");
  Reply("DownloadMediaItemByFieldName", xml + "?fileName=..");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemByFieldName(S("c"), S("f"), S(""), S("V")))), "");
  Reply("DownloadMediaItemByFieldName", xml + "?fileName=a\\b.png");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemByFieldName(S("c"), S("f"), S(""), S("V")))), "");
  Reply("BuildPublishXml", xml);
  EXPECT_EQ(T(qvtest::FailureValueOf(GetServiceClient(S("../.."), 1, S(server.Url()), S(projects.string()), S("srv"))
                                         ->BuildPublishXml(S("p"), kFalse, kFalse))),
            "");
  EXPECT_TRUE(Tree(projects).empty());
  EXPECT_EQ(Tree(root), std::vector<std::string>{});

  // An extension that is no plain word falls back to jpg.
  server.Script(R"({"op": "GetDataFieldValue", "reply": {"GetDataFieldValueResult": "x/../../../y"}})");
  Reply("DownloadMediaItem", server.Url() + "quillworks/files/pictures/lamp.jpg");
  EXPECT_EQ(T(Cache()->DownloadMediaItem(S("m"), S("V")).value()), (Host() / "V" / "m.jpg").string());
  EXPECT_EQ(Tree(root), std::vector<std::string>{"projects/srv/V/m.jpg"});
}

TEST_F(DownloadsTest, ReferencedFilesAreFetchedOnceIntoTheXmlFolder) {
  const fs::path folder = root / "x";
  WriteFile(root / "local.png", "local");
  const std::string xml =
      "<Page MasterFilename=\"\"><M MasterFilename=\"m/master a&amp;b#1?.indd\"/>"
      "<Image LowResSrc=\"images/p\xC3\xA4.png\"/><Image LowResSrc=\"images/p\xC3\xA4.png\"/>"
      "<Image LowResSrc=\"D:\\images\\a.tif\"/><Image LowResSrc=\"\\\\server\\share\\n.tif\"/>"
      "<Image LowResSrc=\"" + (root / "local.png").string() + "\"/>"
      "<Image LowResSrc=\"s/run.jsx\"/><Image LowResSrc=\"a/..\"/><Image HighResSrc=\"high.png\"/>"
      "<M MasterFilename=\"../../../evil.indd\"/></Page>";
  WriteFile(folder / "p.xml", xml);
  Serve("/quillworks/handlers/PrintCacheHandler.ashx", "data", 200, -1);
  DownloadReferencedFiles(S((folder / "p.xml").string()), S(server.Url()), kFalse);
  EXPECT_EQ(FetchedNames(),
            (std::vector<std::string>{"m/master a&amp;b#1?.indd", "../../../evil.indd", "images/p\xC3\xA4.png"}));
  // A name of plain folders keeps them; any other by its file name alone.
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"local.png", "x/evil.indd", "x/images/p\xC3\xA4.png",
                                                  "x/m/master a&amp;b#1?.indd", "x/p.xml"}));
}

// Each distinct name the server gives has its own local file: "pictures/chair.png" and
// "media/chair.png" are two files of the server, and two files here, each with its own bytes. A
// second name for one local file ("media\chair.png") is not fetched, and the run is told so,
// with both names.
TEST_F(DownloadsTest, TwoServerFilesOfOneNameStayTwoLocalFiles) {
  const fs::path folder = root / "x";
  WriteFile(folder / "p.xml", "<M MasterFilename=\"masters/catalogue-master.indd\"/>"
                              "<Image LowResSrc=\"pictures/chair.png\"/><Image LowResSrc=\"media/chair.png\"/>"
                              "<Image LowResSrc=\"media\\chair.png\"/><Image LowResSrc=\"C:\\pictures\\chair.png\"/>"
                              "<Image LowResSrc=\"pictures/lamp.jpg\"/>");
  DownloadReferencedFiles(S((folder / "p.xml").string()), S(server.Url()), kFalse);
  const fs::path served = fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files";
  for (const char* name : {"masters/catalogue-master.indd", "pictures/chair.png", "media/chair.png", "pictures/lamp.jpg"})
    EXPECT_EQ(ReadFile(folder / name), ReadFile(served / name)) << name;
  EXPECT_NE(ReadFile(folder / "pictures/chair.png"), ReadFile(folder / "media/chair.png"));
  EXPECT_EQ(Tree(folder), (std::vector<std::string>{"masters/catalogue-master.indd", "media/chair.png", "p.xml",
                                                    "pictures/chair.png", "pictures/lamp.jpg"}));
  std::vector<std::string> messages;
  for (const FileNotFetched& file : downloads::FilesNotFetched(S((folder / "p.xml").string())))
    messages.push_back(T(file.Message()));
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "File not downloaded (it would be the same local file as media/chair.png): media\\chair.png"}));
  EXPECT_EQ(FetchedNames(), (std::vector<std::string>{"masters/catalogue-master.indd", "pictures/chair.png",
                                                      "media/chair.png", "pictures/lamp.jpg"}));
}

// Whether a picture is fetched is decided by the XML's folder alone: a relative name is never
// looked up from the process's working folder, so the server learns nothing of which files exist
// there (both names below are asked for alike). A path of the machine is never fetched, whether
// its file exists or not.
TEST_F(DownloadsTest, WhatToFetchIsDecidedByTheXmlFolderAloneNeverTheWorkingFolder) {
  const fs::path folder = root / "x";
  WriteFile(root / "secret.png", "secret");
  const std::string there = fs::relative(root / "secret.png", fs::current_path()).string();
  const std::string absent = fs::relative(root / "absent.png", fs::current_path()).string();
  ASSERT_EQ(there.rfind("..", 0), 0u) << there;
  ASSERT_TRUE(fs::exists(there));
  WriteFile(folder / "p.xml", "<Image LowResSrc=\"" + there + "\"/><Image LowResSrc=\"" + absent + "\"/>"
                              "<Image LowResSrc=\"" + (root / "secret.png").string() + "\"/>"
                              "<Image LowResSrc=\"" + (root / "absent.png").string() + "\"/>");
  Serve("/quillworks/handlers/PrintCacheHandler.ashx", "no such file", 404, -1);
  DownloadReferencedFiles(S((folder / "p.xml").string()), S(server.Url()), kFalse);
  EXPECT_EQ(FetchedNames(), (std::vector<std::string>{there, absent}));
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"secret.png", "x/p.xml"}));
  std::vector<std::string> messages;
  for (const FileNotFetched& file : downloads::FilesNotFetched(S((folder / "p.xml").string())))
    messages.push_back(T(file.Message()));
  // The paths of the machine would be looked for by their file names, which are the other
  // names' local files.
  const std::string status = "File not downloaded (the server answered with HTTP status 404): ";
  const std::string same = "File not downloaded (it would be the same local file as ";
  EXPECT_EQ(messages, (std::vector<std::string>{status + there, status + absent,
                                                same + there + "): " + (root / "secret.png").string(),
                                                same + absent + "): " + (root / "absent.png").string()}));
}

// The files one publish file names are fetched within one time bound together (config.ini's
// "MaxDownloadSeconds"): pictures each trickled just fast enough for the rules of one transfer
// would otherwise hold the user for the sum of their times. The transfer the bound cuts and every
// file after it are not fetched, and each is named with the bound.
TEST_F(DownloadsTest, TheFilesOfOnePublishFileAreFetchedWithinOneTimeBound) {
  environment.maxDownloadSeconds = "2";
  const fs::path xml = root / "x" / "p.xml";
  WriteFile(xml, "<Page><Image LowResSrc=\"a.png\"/><Image LowResSrc=\"b.png\"/><Image LowResSrc=\"c.png\"/></Page>");
  // 100 bytes a picture, one every 100 ms: ten seconds each, far above the minimum of a window.
  qvtest::PacedServer peer({"", 100}, {1, std::chrono::milliseconds(100), true});
  DownloadReferencedFiles(S(xml.string()), S(peer.Url("")), kFalse);
  const std::vector<FileNotFetched> notFetched = downloads::FilesNotFetched(S(xml.string()));
  std::vector<std::string> messages;
  for (const FileNotFetched& file : notFetched) messages.push_back(T(file.Message()));
  const std::string over = "File not downloaded (over the time limit of 2 s for the downloads of one publish file): ";
  EXPECT_EQ(messages, (std::vector<std::string>{over + "a.png", over + "b.png", over + "c.png"}));
  EXPECT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(Tree(root), std::vector<std::string>{"x/p.xml"});
  // Without the setting, the bound is an hour.
  environment.maxDownloadSeconds = "";
  EXPECT_EQ(downloads::PublishDownloadSeconds(), 3600);
  environment.maxDownloadSeconds = "0";
  EXPECT_EQ(downloads::PublishDownloadSeconds(), 3600);
}

TEST_F(DownloadsTest, PublishedAndRenderedXmlFetchTheirPicturesButATextPatternDoesNot) {
  Serve("/quillworks/files/p.xml", "<Image LowResSrc=\"img/low.png\" HighResSrc=\"img/high.png\"/>", 200, -1);
  Serve("/quillworks/handlers/PrintCacheHandler.ashx", "picture", 200, -1);
  const std::string xml = server.Url() + "quillworks/files/p.xml";
  Reply("FetchTextItemPattern", xml);
  const fs::path pattern = T(Cache()->FetchTextItemPattern(S("pattern")).value());
  EXPECT_EQ(Tree(pattern.parent_path()), std::vector<std::string>{"pattern.xml"});
  Reply("BuildPublishXml", xml);
  const fs::path published = T(Cache()->BuildPublishXml(S("published"), kTrue, kFalse).value());
  EXPECT_EQ(Tree(published.parent_path()), (std::vector<std::string>{"img/high.png", "published.xml"}));
  Reply("RenderTextFrame", xml);
  const fs::path rendered = T(Cache()->RenderTextFrame(S("rendered"), S("Text"), S("x"), kFalse).value());
  EXPECT_EQ(Tree(rendered.parent_path()), (std::vector<std::string>{"img/low.png", "rendered.xml"}));
}

TEST_F(DownloadsTest, SlowOrEndlessTransfersEndAndKeepTheCachedFile) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    qvtest::PacedServer::Pace pace;
    std::size_t total;
    long totalSeconds;
  };
  const Case cases[] = {
      {"a steady trickle", {2, milliseconds(100), false}, 1 << 20, 30},
      {"a trickle in bursts", {400, milliseconds(700), true}, 1 << 20, 30},
      {"a stream above the minimum that never ends", {4000, milliseconds(100), false}, 1 << 30, 2},
  };
  for (const Case& c : cases) {
    downloads::Limits limits = ShortLimits();
    limits.totalSeconds = c.totalSeconds;
    LimitsForTest shortened(limits);
    WriteFile(root / "c.xml", "<good/>");
    qvtest::PacedServer peer({"", c.total}, c.pace);
    EXPECT_FALSE(DownloadUrlToFile(S(peer.Url()), S((root / "c.xml").string()))) << c.what;
    EXPECT_EQ(ReadFile(root / "c.xml"), "<good/>") << c.what;
    EXPECT_EQ(Tree(root), std::vector<std::string>{"c.xml"}) << c.what;
  }
}

TEST_F(DownloadsTest, ABodyOverTheSizeLimitIsRefusedWithOrWithoutALength) {
  downloads::Limits limits = ShortLimits();
  limits.maxBytes = 1000;
  LimitsForTest shortened(limits);
  using std::chrono::milliseconds;
  for (bool announced : {true, false}) {
    WriteFile(root / "c.indd", "cached");
    qvtest::PacedServer over({"", 1001}, {500, milliseconds(0), announced});
    EXPECT_FALSE(DownloadUrlToFile(S(over.Url()), S((root / "c.indd").string()))) << announced;
    EXPECT_EQ(ReadFile(root / "c.indd"), "cached") << announced;
    EXPECT_FALSE(DownloadUrlToFile(S(over.Url()), S((root / "new.png").string()))) << announced;
    EXPECT_EQ(Tree(root), std::vector<std::string>{"c.indd"}) << announced;

    qvtest::PacedServer atTheLimit({"", 1000}, {500, milliseconds(0), announced});
    EXPECT_TRUE(DownloadUrlToFile(S(atTheLimit.Url()), S((root / "c.indd").string()))) << announced;
    EXPECT_EQ(ReadFile(root / "c.indd"), std::string(1000, 'x')) << announced;
  }
  // The loopback server announces the length of what it serves.
  Serve("/quillworks/files/big", std::string(1001, 'b'));
  EXPECT_FALSE(DownloadUrlToFile(S(server.Url() + "quillworks/files/big"), S((root / "big.png").string())));
  EXPECT_EQ(Tree(root), std::vector<std::string>{"c.indd"});
}

// Bytes that show any piece lost, repeated or out of order: position i holds (i * 7 + i / 251) % 256.
std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

TEST(DownloadSinkTest, PiecesAreGatheredAndReachTheFileWholeAndInOrder) {
  char pattern[] = "/tmp/qv-sink-XXXXXX";
  const int descriptor = mkstemp(pattern);
  ASSERT_GE(descriptor, 0);
  const fs::path path = pattern;
  const std::string body = Patterned(100000);
  downloads::Sink sink;
  sink.descriptor = descriptor;
  sink.maxBytes = 1 << 30;
  sink.bufferBytes = 4096;
  // Pieces below, at and above the buffer's size, as the transfer may hand them over.
  const std::size_t pieces[] = {1, 100, 4095, 1, 4096, 5000, 3, 8192, 77, 16384};
  std::size_t at = 0;
  for (std::size_t i = 0; at < body.size(); ++i) {
    const std::size_t piece = std::min(pieces[i % (sizeof pieces / sizeof *pieces)], body.size() - at);
    std::string copy = body.substr(at, piece);
    ASSERT_EQ(WriteDownloadData(copy.data(), 1, piece, &sink), piece) << at;
    copy.assign(piece, '?');  // the transfer reuses its buffer once the callback returns
    at += piece;
    EXPECT_EQ(sink.written, static_cast<std::int64_t>(at));
    // Only what does not fit the buffer has been written yet.
    EXPECT_EQ(fs::file_size(path) + sink.buffered, at);
    EXPECT_LT(sink.buffered, sink.bufferBytes);
  }
  EXPECT_GT(sink.buffered, 0u);
  EXPECT_LT(fs::file_size(path), body.size());
  EXPECT_TRUE(downloads::FlushDownloadData(sink));
  EXPECT_EQ(sink.buffered, 0u);
  close(descriptor);
  EXPECT_EQ(ReadFile(path), body);
  fs::remove(path);
}

TEST(DownloadSinkTest, AFailedWriteOrABodyOverTheLimitEndsTheTransfer) {
  // Pieces that fit the buffer fail when it is written out (at the latest by the flush); a piece
  // larger than the buffer fails at once.
  for (std::size_t piece : {std::size_t(10), std::size_t(5000)}) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    downloads::Sink sink;
    sink.descriptor = full;
    sink.maxBytes = 1 << 30;
    sink.bufferBytes = 4096;
    std::string bytes(piece, 'x');
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) ended = WriteDownloadData(bytes.data(), 1, piece, &sink) == 0;
    EXPECT_TRUE(ended) << piece;
    EXPECT_TRUE(sink.failed) << piece;
    EXPECT_FALSE(downloads::FlushDownloadData(sink)) << piece;
    EXPECT_EQ(WriteDownloadData(bytes.data(), 1, 1, &sink), 0u) << piece;  // nothing is taken after it
    close(full);
  }
  char pattern[] = "/tmp/qv-sink-XXXXXX";
  const int descriptor = mkstemp(pattern);
  ASSERT_GE(descriptor, 0);
  downloads::Sink sink;
  sink.descriptor = descriptor;
  sink.maxBytes = 10;
  std::string bytes(6, 'x');
  EXPECT_EQ(WriteDownloadData(bytes.data(), 1, 6, &sink), 6u);
  EXPECT_EQ(WriteDownloadData(bytes.data(), 2, 3, &sink), 0u);
  EXPECT_TRUE(sink.tooLarge);
  EXPECT_EQ(sink.written, 6);
  close(descriptor);
  fs::remove(pattern);
}

TEST_F(DownloadsTest, ABodyLargerThanTheWriteBufferArrivesWholeWhateverItsPieces) {
  // Sizes around the buffer and the receive buffer, sent in pieces of odd sizes.
  const std::string body = Patterned((3 << 20) + 12345);
  for (std::size_t piece : {std::size_t(1000), std::size_t(65537), std::size_t(1 << 20)}) {
    qvtest::PacedServer peer({body, 0}, {piece, std::chrono::milliseconds(0), piece != 65537});
    const fs::path target = root / ("p" + std::to_string(piece) + ".xml");
    EXPECT_TRUE(DownloadUrlToFile(S(peer.Url()), S(target.string()))) << piece;
    EXPECT_TRUE(ReadFile(target) == body) << piece;
  }
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"p1000.xml", "p1048576.xml", "p65537.xml"}));
}

TEST_F(DownloadsTest, StaleTemporariesOfTheTargetGoBeforeItIsFetched) {
  WriteFile(root / "a.xml.download-k1ll3d", "half");
  WriteFile(root / "a.xml.download-0ther", "not one of ours: the suffix is not six characters");
  WriteFile(root / "b.xml.download-abcdef", "another target's");
  WriteFile(root / "a.xml.download-l1ve00", "a download running in another process");
  const int live = open((root / "a.xml.download-l1ve00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  Serve("/quillworks/files/a.xml", "<a/>");
  EXPECT_TRUE(DownloadUrlToFile(S(server.Url() + "quillworks/files/a.xml"), S((root / "a.xml").string())));
  close(live);
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"a.xml", "a.xml.download-0ther", "a.xml.download-l1ve00",
                                                  "b.xml.download-abcdef"}));
  EXPECT_EQ(ReadFile(root / "a.xml"), "<a/>");
}

TEST_F(DownloadsTest, AttributeValuesAreFoundAcrossChunkBoundaries) {
  // The scan's rules: a key inside a value closes it at the key's quotation mark; a value without
  // its closing quotation mark ends with the file; an empty value is a value; an overlong one is
  // skipped, the ones after it are not.
  const std::string xml = "<a MasterFilename=\"one.indd\"/><b MasterFilename=\"\"/>"
                          "<c MasterFilename=\"x MasterFilename=\"two.indd\"/> MasterFilenam=\"no\" "
                          "<d MasterFilename=\"" + std::string(5000, 'l') + "\"/>"
                          "<e MasterFilename=\"p\xC3\xA4.indd\"/><f MasterMasterFilename=\"three\"/>"
                          "<g MasterFilename=\"open to the end";
  const std::vector<std::string> expected = {"one.indd", "", "x MasterFilename=", "two.indd", "p\xC3\xA4.indd",
                                             "three", "open to the end"};
  WriteFile(root / "p.xml", xml);
  for (std::size_t chunk : {1, 2, 3, 5, 17, 64, 4096, 65536}) {
    std::vector<std::string> values;
    EXPECT_TRUE(downloads::ScanAttributeValues(S((root / "p.xml").string()), "MasterFilename",
                                               [&](const std::string& v) { values.push_back(v); }, chunk, 4096));
    EXPECT_EQ(values, expected) << chunk;
  }
  EXPECT_FALSE(downloads::ScanAttributeValues(S((root / "none.xml").string()), "MasterFilename",
                                              [](const std::string&) {}));
}

// Of the files an XML names, only the kinds a publishing run reads are fetched: every kind of
// picture, master and layout documents, XML, and names without an extension (read by their bytes).
// Any other kind (a script or program of the host or of the system, a page, an archive, a text),
// and any name inside a folder that runs as a whole, is refused, each named with the reason,
// whether a picture or a master names it.
TEST_F(DownloadsTest, ReferencedFilesAreFetchedOnlyOfTheKindsARunReads) {
  const std::vector<std::string> wanted = {"a.wmf", "b.emf", "c.jp2", "d.pct", "4711", "m.idml", "e.JPG",
                                           "f.tiff", "g.eps", "h.pdf", "i.psd", "j.indt", "k.xml", "l.svg"};
  const std::vector<std::string> refused = {
      "run.jsx",  "run.JSXBIN", "lib.js", "w.vbs",  "s.scpt", "t.applescript", "u.exe",  "v.sh",    "x.dll",
      "y.dylib",  "z.so",       "p.ps1",  "q.bat",  "r.cmd",  "late.jsx. ",    "a.jse",  "b.hta",   "c.py",
      "d.pl",     "e.rb",       "f.php",  "g.desktop", "h.vbe", "i.wsf",      "page.html", "notes.txt",
      "all.zip",  "late.py. ", "r.app/Contents/MacOS/r", "s.scptd/Contents/main.png"};
  std::string xml = "<Page>";
  for (const auto& name : wanted) xml += "<Image LowResSrc=\"img/" + name + "\"/>";
  for (const auto& name : refused) xml += "<Image LowResSrc=\"img/" + name + "\"/><M MasterFilename=\"" + name + "\"/>";
  xml += "</Page>";
  WriteFile(root / "x" / "p.xml", xml);
  Serve("/quillworks/handlers/PrintCacheHandler.ashx", "data", 200, -1);
  DownloadReferencedFiles(S((root / "x" / "p.xml").string()), S(server.Url()), kFalse);
  std::vector<std::string> expected = {"x/p.xml"};
  for (const auto& name : wanted) expected.push_back("x/img/" + name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree(root), expected);
  EXPECT_EQ(FetchedNames().size(), wanted.size());
  // Each refused name is reported once, masters before pictures, with why.
  std::vector<std::string> reported;
  for (const FileNotFetched& file : downloads::FilesNotFetched(S((root / "x" / "p.xml").string())))
    reported.push_back(T(file.Message()));
  std::vector<std::string> expectedReports;
  for (const char* prefix : {"", "img/"})
    for (const auto& name : refused)
      expectedReports.push_back(std::string("File not downloaded (not a kind of file a publishing run reads (pictures, "
                                            "master and layout documents, XML)): ") +
                                prefix + name);
  EXPECT_EQ(reported, expectedReports);
}

TEST_F(DownloadsTest, TheKindsARunReadsAreKnownByTheirExtensionWhateverTheirCase) {
  const struct {
    const char* name;
    bool read;
    bool couldRun;
  } cases[] = {
      {"chair.png", true, false},  {"Chair.JPEG", true, false}, {"master.indd", true, false},
      {"scan.TIF. ", true, false}, {"4711", true, false},       {"page.xml", true, false},
      {"run.jsx", false, true},    {"run.JSE", false, true},    {"app.hta", false, true},
      {"tool.py", false, true},    {"x.desktop", false, true},  {"tool.rb. ", false, true},
      {"notes.txt", false, false}, {"page.htm", false, false},  {"chair.png.exe", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(downloads::IsKindAPublishingRunReads(S(c.name)), c.read) << c.name;
    EXPECT_EQ(downloads::IsExecutableFileName(S(c.name)), c.couldRun) << c.name;
  }
}

TEST_F(DownloadsTest, MediaThatCouldRunAsAScriptIsNotDownloaded) {
  const std::string url = server.Url() + "quillworks/files/media/chair.png";
  for (const char* extension : {"jsx", ".jsx", "VBS", "exe", "jse", "hta", "py", "desktop"}) {
    server.Script(std::string(R"({"op": "GetDataFieldValue", "times": 2, "reply": {"GetDataFieldValueResult": ")") +
                  extension + "\"}}");
    Reply("DownloadMediaItem", url);
    EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("media-chair"), S("V")))), "") << extension;
    Reply("DownloadMediaItemThumbNail", url);
    PMString displayName;
    EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemThumbNail(S("media-chair"), S("V"), displayName))), "") << extension;
  }
  Reply("DownloadMediaItemByFieldName", server.Url() + "quillworks/handlers/PrintCacheHandler.ashx?fileName=run.jsx");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemByFieldName(S("content-chair"), S("Picture"), S(""), S("V")))), "");
  Reply("DownloadCountryFlag", server.Url() + "quillworks/files/flags/run.scpt");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadCountryFlag())), "");
  EXPECT_TRUE(Tree(root).empty());
  EXPECT_EQ(FileRequests(), 0);
}

// A media download whose bytes are not the image its name claims (a page of the server's, a
// picture of another kind) is not kept, as a failed download is not, and gives no path; a cached
// file of that sort is fetched again rather than reused. A name that claims no image kind keeps
// whatever comes.
TEST_F(DownloadsTest, AMediaDownloadThatIsNotTheImageItsNameClaimsIsNotKept) {
  const fs::path chair = Host() / "V" / "media-chair.png";
  Reply("DownloadMediaItem", server.Url() + "quillworks/files/page.html");
  Serve("/quillworks/files/page.html", "<html><body>Service unavailable</body></html>");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("media-chair"), S("V")))), "");
  EXPECT_FALSE(fs::exists(chair));
  Reply("DownloadMediaItem", server.Url() + "quillworks/files/pictures/lamp.jpg");  // a JPEG named .png
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("media-chair"), S("V")))), "");
  EXPECT_FALSE(fs::exists(chair));
  PMString caption;
  Reply("DownloadMediaItemThumbNail", server.Url() + "quillworks/files/page.html");
  Serve("/quillworks/files/page.html", "");
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItemThumbNail(S("media-chair"), S("V"), caption))), "");
  EXPECT_TRUE(Tree(Host()).empty());

  // A cached page in the picture's place is not reused: the picture is fetched over it.
  WriteFile(chair, "<html>kept from before</html>");
  Reply("DownloadMediaItem", server.Url() + "quillworks/files/media/chair.png");
  EXPECT_EQ(T(Cache()->DownloadMediaItem(S("media-chair"), S("V")).value()), chair.string());
  EXPECT_EQ(ReadFile(chair), ReadFile(fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files/media/chair.png"));

  // The kinds: a name claims one by its extension, in any case; the bytes by their signature.
  const struct {
    const char* name;
    std::string bytes;
    const char* claimed;
    const char* found;
  } cases[] = {
      {"a.png", "\x89PNG\r\n\x1A\n....", "png", "png"}, {"a.JPG", "\xFF\xD8\xFF\xE0", "jpg", "jpg"},
      {"a.jpeg", "\xFF\xD8\xFF", "jpg", "jpg"},           {"a.gif", "GIF87a..", "gif", "gif"},
      {"a.tiff", std::string("MM\0*", 4), "tif", "tif"},     {"a.bmp", "BM....", "bmp", "bmp"},
      {"a.png", "<html>", "png", ""},                       {"a.gif", "\x89PNG\r\n\x1A\n", "gif", "png"},
      {"a.dat", "anything", "", ""},                        {"noextension", "", "", ""},
      {"a.png", "\x89PN", "png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(downloads::ClaimedImageKind(S(c.name)), c.claimed);
    EXPECT_EQ(downloads::KindOfImageBytes(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
              c.found);
    const fs::path file = root / "kinds" / c.name;
    WriteFile(file, c.bytes);
    EXPECT_EQ(downloads::HoldsImageOfItsKind(S(file.string())), std::string(c.claimed).empty() ||
                                                                    std::string(c.claimed) == c.found);
  }
  EXPECT_FALSE(downloads::HoldsImageOfItsKind(S((root / "kinds" / "missing.png").string())));
}

TEST_F(DownloadsTest, EmptyIdsAddNoFolderLevelAndADottedExtensionLosesItsDot) {
  Reply("DownloadMaster", server.Url() + "quillworks/files/m.indd");
  Serve("/quillworks/files/m.indd", "master");
  EXPECT_EQ(T(Cache()->DownloadMaster(S("master-a4"), S("")).value()), (Host() / "demo" / "1" / "master-a4.indd").string());
  EXPECT_EQ(ReadFile(Host() / "demo" / "1" / "master-a4.indd"), "master");

  // The XML of an empty id is ".xml" in the language folder, and is fetched again like any XML.
  for (const char* body : {"<one/>", "<two/>"}) {
    Reply("BuildPublishXml", server.Url() + "quillworks/files/p.xml");
    Serve("/quillworks/files/p.xml", body);
    EXPECT_EQ(T(Cache()->BuildPublishXml(S(""), kFalse, kFalse).value()), (Host() / "demo" / "1" / ".xml").string());
    EXPECT_EQ(ReadFile(Host() / "demo" / "1" / ".xml"), body);
  }

  server.Script(R"({"op": "GetDataFieldValue", "reply": {"GetDataFieldValueResult": ".png"}})");
  EXPECT_EQ(T(Cache()->DownloadMediaItem(S("media-chair"), S("V")).value()), (Host() / "V" / "media-chair.png").string());
}

TEST_F(DownloadsTest, TheServerHostIsOneFolderNameAndTheProjectFolderAnAbsolutePath) {
  const std::string url = server.Url() + "quillworks/files/media/chair.png";
  const fs::path cwd = root / "cwd";
  fs::create_directories(cwd);
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  for (const std::string& host : {std::string(""), std::string("."), std::string(".."), std::string("a/../.."),
                                  std::string("a/b"), std::string("a\\b"), std::string("h:80"),
                                  std::string("a\0b", 3)}) {
    Reply("DownloadMediaItem", url);
    EXPECT_EQ(T(qvtest::FailureValueOf(GetServiceClient(S("demo"), 1, S(server.Url()), S(projects.string()), S(host))
                                           ->DownloadMediaItem(S("media-chair"), S("V")))),
              "")
        << host;
  }
  for (const char* projectFolder : {"", "relative"}) {
    Reply("DownloadMediaItem", url);
    EXPECT_EQ(T(qvtest::FailureValueOf(GetServiceClient(S("demo"), 1, S(server.Url()), S(projectFolder), S("srv"))
                                           ->DownloadMediaItem(S("media-chair"), S("V")))),
              "")
        << projectFolder;
  }
  fs::current_path(before);
  EXPECT_EQ(Tree(root), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(cwd));
  EXPECT_TRUE(fs::is_empty(projects));
}

TEST_F(DownloadsTest, ALinkLeadingOutOfTheCacheIsNotFollowed) {
  const fs::path outside = root / "outside";
  fs::create_directories(outside);
  fs::create_directories(Host() / "real");
  fs::create_symlink(outside, Host() / "demo");
  fs::create_symlink(Host() / "real", Host() / "inside");
  Reply("BuildPublishXml", server.Url() + "quillworks/files/p.xml");
  Serve("/quillworks/files/p.xml", "<P/>", 200, -1);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->BuildPublishXml(S("p"), kFalse, kFalse))), "");
  const std::string picture = server.Url() + "quillworks/files/media/chair.png";
  Reply("DownloadMediaItem", picture);
  EXPECT_EQ(T(Cache()->DownloadMediaItem(S("media-chair"), S("ok/demo")).value()), (Host() / "ok" / "demo" / "media-chair.png").string());
  Reply("DownloadMediaItem", picture);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->DownloadMediaItem(S("media-chair"), S("demo/x")))), "");
  // A link that stays inside the cache is followed.
  Reply("DownloadMediaItem", picture);
  EXPECT_EQ(T(Cache()->DownloadMediaItem(S("media-lamp"), S("inside")).value()), (Host() / "inside" / "media-lamp.png").string());
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(fs::exists(Host() / "real" / "media-lamp.png"));
}

TEST_F(DownloadsTest, AnUploadLargerThanThePayloadSizeIsRefused) {
  const fs::path big = root / "big.bin";
  const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 0x80000000LL), 0);  // sparse: one byte beyond the largest payload
  close(fd);
  EXPECT_EQ(T(qvtest::FailureValueOf(Cache()->AddOrSaveMediaDocumentByteArray(S("media"), S("b.bin"), S(big.string()), kTrue))), "");
  EXPECT_EQ(server.Requests("AddMediaDocumentByteArray").size(), 0u);
}

// The process's loopback server whose HTTPS certificates are of the given kind.
template <const char* kCertificates>
class DownloadsOverHttps : public DownloadsTest {
 protected:
  DownloadsOverHttps() : DownloadsTest(kCertificates) {}
  std::string CertDir() const { return server.CertDir(); }
};
constexpr char kCaSignedCertificates[] = "ca";
constexpr char kWrongHostCertificates[] = "wrong-host";
using DownloadsTlsTest = DownloadsOverHttps<kCaSignedCertificates>;
using DownloadsWrongHostTest = DownloadsOverHttps<kWrongHostCertificates>;

TEST_F(DownloadsTlsTest, HttpsNeedsATrustedCertificate) {
  const std::string url = server.TlsUrl() + "quillworks/files/media/chair.png";
  EXPECT_FALSE(DownloadUrlToFile(S(url), S((root / "untrusted.png").string())));
  EXPECT_FALSE(fs::exists(root / "untrusted.png"));
  // The server counts the refused handshake when it notices the closed connection, which may be
  // after the client has given up: wait for it, within a deadline.
  double failures = 0;
  WaitUntil([&] { return (failures = server.Control("GET", "stats")["tls_handshake_failures"].AsNumber()) >= 1; });
  EXPECT_GE(failures, 1);
  environment.caFile = CertDir() + "/ca.pem";
  EXPECT_TRUE(DownloadUrlToFile(S(url), S((root / "trusted.png").string())));
  EXPECT_EQ(ReadFile(root / "trusted.png"),
            ReadFile(fs::path(QV_SOURCE_DIR) / "tools/content-server/demo-data/files/media/chair.png"));
}

TEST_F(DownloadsWrongHostTest, HttpsRefusesACertificateForAnotherHost) {
  environment.caFile = CertDir() + "/ca.pem";
  EXPECT_FALSE(DownloadUrlToFile(S(server.TlsUrl() + "quillworks/files/media/chair.png"), S((root / "a.png").string())));
  EXPECT_TRUE(Tree(root).empty());
}

}  // namespace
}  // namespace qvtest
