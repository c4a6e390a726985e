// The fixture of the tests that play tools/host-shell's scenario scripts: the shared loopback
// content server reset to its demo data with the scenario's replies scripted, a file root of the
// test's own for the host shell, and what the checks afterwards read: the server's items, the
// session's cache folder, the front document and the page items' tags.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "IDocument.h"
#include "IPageItem.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "host/ScriptedUser.h"
#include "tests/ScenarioPlayer.h"
#include "tools/host-shell/HostShell.h"

namespace scenario {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline IDocument* FrontDocument() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  return application ? application->GetFrontDocument() : nullptr;
}

inline std::string Tag(const UIDRef& item, const char* key) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  return tags ? tags->GetTag(PMString(key)).GetUTF8String() : std::string("(no tags)");
}

inline size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ScenarioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fServer.Reset();
    std::string pattern = (fs::temp_directory_path() / "scenario-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
    ScriptReplies(fServer);
  }
  void TearDown() override {
    // An answer a script queued for a question that never came goes with its test.
    host::ClearAnswers();
    if (fShell) fShell->Stop();
    fShell.reset();
    std::error_code ignored;
    fs::remove_all(fRoot, ignored);
  }

  qvtest::Json Item(const std::string& id) { return fServer.Control("GET", "items/" + id); }
  bool ServerKnows(const std::string& id) {
    std::string body;
    return qvtest::HttpExchange(fServer.port(), "GET", "/_control/items/" + id, "", body) == 200;
  }
  // Every item of the server as it stands, as the control endpoint lists them.
  std::string AllItems() {
    std::string body;
    EXPECT_EQ(qvtest::HttpExchange(fServer.port(), "GET", "/_control/items", "", body), 200);
    return body;
  }
  // The server's cache folder of the session: ProjectFolder / ServerHost.
  fs::path ServerCache() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(fRoot) / "CachedData" / "InDesignProjects"))
      if (entry.is_directory()) return entry.path();
    return fs::path();
  }

  qvtest::ContentServer& fServer = qvtest::SharedContentServer();
  std::string fRoot;
  std::ostringstream fOut;
  std::unique_ptr<HostShell> fShell;
};

}  // namespace scenario
