// The fixture of the publishing run's end-to-end tests: a folder of the test's own for the host
// shell (removed when the test ends) and the program's loopback content server, reset; and the
// helpers they share to read what the run left.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "InterfacePtr.h"

namespace qvtest {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The open document of a file, or the null reference.
inline UIDRef OpenDocumentOf(const std::string& path) {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  IDocument* document = documents ? documents->FindDoc(IDFile(PMString(path))) : nullptr;
  return document ? ::GetUIDRef(document) : UIDRef();
}

class PublishShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fServer.Reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "publish-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fRoot, ignored);
  }

  ContentServer& fServer = SharedContentServer();
  std::string fRoot;
};

}  // namespace qvtest
