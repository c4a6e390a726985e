// The server host that names a server's folder in the download cache: made from host and port
// alone, one plain folder name per server.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "plugin_frame/ServerHostFolder.h"
#include "document_helpers/ServerFileNames.h"

namespace {

std::string Folder(const char* typed) { return ServerHostFolderName(PMString(typed)).GetUTF8String(); }

TEST(ServerHostFolderTest, NoCredentialReachesTheFolderName) {
  const struct {
    const char* typed;
    const char* folder;
  } rows[] = {
      {"http://demo:secret@127.0.0.1:8080/", "127.0.0.1_8080"},
      {"demo:secret@127.0.0.1:8080", "127.0.0.1_8080"},
      {"https://demo@Host.Example.com/path", "host.example.com"},
      {"http://a@b:c@host:1/", "host_1"},          // the user information ends at the last "@"
      {"http://host/a@b", "host"},                 // an "@" of the path is no user information
      {"http://host?user=a@b", "host"},
      {"http://host#a:b@c", "host"},
      {"http://@host/", "host"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(Folder(row.typed), row.folder);
    EXPECT_EQ(Folder(row.typed).find("secret"), std::string::npos);
  }
}

// The session's URL keeps no password either; the rest of the text stays as it is.
TEST(ServerHostFolderTest, TheUrlKeepsNoUserInformation) {
  const struct {
    const char* typed;
    const char* kept;
  } rows[] = {
      {"http://demo:secret@Host:8080/Path/", "http://Host:8080/Path/"},
      {"HTTPS://demo@[::1]:1/", "HTTPS://[::1]:1/"},
      {"demo:secret@127.0.0.1:8080", "127.0.0.1:8080"},
      {"http://a@b@host/", "http://host/"},
      {"http://host/a@b", "http://host/a@b"},
      {"http://host?x=a@b", "http://host?x=a@b"},
      {"host", "host"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(WithoutUserInformation(PMString(row.typed)).GetUTF8String(), row.kept);
  }
}

TEST(ServerHostFolderTest, AnIPv6AddressKeepsItsBracketsAndJoinsItsPortAsEveryHostDoes) {
  const struct {
    const char* typed;
    const char* folder;
  } rows[] = {
      {"http://[::1]:8080/", "[%3A%3A1]_8080"},
      {"http://[0:0:0:0:0:0:0:1]:8080/", "[%3A%3A1]_8080"},
      {"[::1]", "[%3A%3A1]"},
      {"http://[2001:DB8::A]/x", "[2001%3Adb8%3A%3Aa]"},
      {"http://user:pw@[::1]:1/", "[%3A%3A1]_1"},
      {"[fe80::1%eth0]:2", "[fe80%3A%3A1%25eth0]_2"},  // no address the system reads: the text as it is
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(Folder(row.typed), row.folder);
    EXPECT_TRUE(downloads::IsSafePathComponent(ServerHostFolderName(PMString(row.typed))));
  }
}

// Texts that name one server give one folder; texts that name two servers give two.
TEST(ServerHostFolderTest, OneFolderPerServer) {
  const struct {
    const char* typed;
    const char* server;
  } rows[] = {
      {"127.0.0.1:44085", "A"},          {"http://127.0.0.1:44085/", "A"},     {"demo@127.0.0.1:44085", "A"},
      {"HTTPS://x:y@127.0.0.1:44085", "A"}, {"127.0.0.14:4085", "B"},           {"127.0.0.1", "C"},
      {"demo@127.0.0.1", "C"},           {"[::1]:44085", "D"},                 {"[0::1]:44085", "D"},
      {"a_b:1", "E"},                    {"a:b_1", "F"},                       {"a:1:2", "G"},
      {"a_1:2", "H"},                    {"a%5Fb:1", "I"},
  };
  std::map<std::string, std::string> serverOfFolder;
  std::map<std::string, std::string> folderOfServer;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    const std::string folder = Folder(row.typed);
    EXPECT_TRUE(downloads::IsSafePathComponent(PMString(folder.c_str())));
    const auto known = serverOfFolder.emplace(folder, row.server).first;
    EXPECT_EQ(known->second, row.server) << folder;  // no two servers share a folder
    const auto mine = folderOfServer.emplace(row.server, folder).first;
    EXPECT_EQ(mine->second, folder);  // one server, one folder
  }
}

}  // namespace
