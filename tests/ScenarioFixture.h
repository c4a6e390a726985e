// The fixture of the scenario tests: the host shell with the plug-in linked in plays a script of
// tools/host-shell against the loopback content server (one server for the program, reset before
// each test), and the session stays for the checks; with helpers that read what the open document
// and the server hold afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "IPlugIn.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "host/ScriptedUser.h"
#include "tests/ScenarioPlayer.h"
#include "tools/host-shell/HostShell.h"
#include "tools/host-shell/LayoutVerbs.h"

extern "C" IPlugIn* GetPlugIn();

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

inline int32 OpenDocumentCount() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  return documents ? documents->GetDocCount() : -1;
}

inline std::string Tag(const UIDRef& item, const char* key) {
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  return tags ? tags->GetTag(PMString(key)).GetUTF8String() : std::string("(no tags)");
}

// The server ids the document's pages are linked to, in page order.
inline std::vector<std::string> LinkedPages(IDocument* document) {
  std::vector<std::string> ids;
  const UIDRef documentRef = ::GetUIDRef(document);
  InterfacePtr<IPageList> pages(documentRef, kPageListIID);
  for (int32 i = 0; pages && i < pages->GetPageCount(); ++i)
    ids.push_back(Tag(UIDRef(documentRef.GetDataBase(), pages->GetNthPageUID(i)), "QuorvaneID"));
  return ids;
}

inline std::string StoryText(const UIDRef& frame) {
  InterfacePtr<ITextModel> story(StoryOfTextFrame(frame), kTextModelIID);
  return story ? story->GetText(0, story->TotalLength()).GetUTF8String() : std::string("(no story)");
}

inline bool StoryInsertLocked(const UIDRef& frame) {
  InterfacePtr<IItemLockData> locks(StoryOfTextFrame(frame), kItemLockDataIID);
  return locks && locks->GetInsertLock();
}

inline std::string FillOf(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  return style ? style->GetFillSwatch().GetUTF8String() : std::string("(no style)");
}

inline double OpacityOf(const UIDRef& item) {
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  return style ? ::ToDouble(style->GetOpacity()) : -1.0;
}

inline std::vector<std::string> Strings(const qvtest::Json& array) {
  std::vector<std::string> strings;
  for (const qvtest::Json& entry : array.AsArray()) strings.push_back(entry.AsString());
  return strings;
}

// The item's left-top corner from the left-top corner of the document's first page, in points.
inline PMPoint OffsetFromFirstPage(IDocument* document, const UIDRef& item) {
  InterfacePtr<IPageList> pages(::GetUIDRef(document), kPageListIID);
  InterfacePtr<IGeometry> page(UIDRef(::GetDataBase(document), pages->GetNthPageUID(0)), kGeometryIID);
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  return PMPoint(geometry->GetBoundsInPasteboard().Left() - page->GetBoundsInPasteboard().Left(),
                 geometry->GetBoundsInPasteboard().Top() - page->GetBoundsInPasteboard().Top());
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
    scenario::ScriptReplies(fServer);
  }
  void TearDown() override {
    // An answer a script queued for a question that never came goes with its test.
    host::ClearAnswers();
    if (fShell) fShell->Stop();
    fShell.reset();
    std::error_code ignored;
    fs::remove_all(fRoot, ignored);
  }

  // Starts the shell with the plug-in and plays the script; the session stays for the checks.
  // Answers what the user saw, with a line "host-shell: stopped" when the script did not run
  // through.
  std::string Played(const std::string& script) {
    fShell = std::make_unique<HostShell>(fOut, fRoot);
    if (!fShell->StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES) || !scenario::Play(*fShell, script, fServer.Url()))
      fOut << "host-shell: stopped\n";
    return fOut.str();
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

// The main scenarios take the fixture as it is.
using ScenarioTest = ScenarioFixture;

}  // namespace scenario
