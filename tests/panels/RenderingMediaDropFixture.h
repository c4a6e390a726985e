// Fixture of the extension-browser and image-viewer drop tests: the drop fixture's session and
// front document, with frames named by the test, threads, and the set-tag commands and server
// calls a drop made.
#pragma once

#include <string>
#include <vector>

#include "IHierarchy.h"
#include "ITextModel.h"
#include "host/Journal.h"
#include "plugin_frame/IMTOptions.h"
#include "tests/panels/DropFixture.h"
#include "tests/StoryReading.h"

class RenderingMediaDropFixture : public DropFixture {
 protected:
  void SetUp() override {
    DropFixture::SetUp();
    // A set-tag command shows the keys it writes in the journal.
    host::SetDataDescriber(IID_IMTOPTIONS, [](IPMUnknown* data) {
      auto* options = static_cast<IMTOptions*>(data);
      std::string keys;
      for (int32 i = 0; i < options->Count(); ++i) keys += " " + options->KeyAt(i).GetUTF8String();
      return keys;
    });
  }
  void TearDown() override {
    host::SetDataDescriber(IID_IMTOPTIONS, nullptr);
    DropFixture::TearDown();
  }

  // The library's master-snippets folder holds the master snippet "snippet-banner" with a title
  // frame and a strip; its rendition is the demo's snippet-banner.xml, whose two items are linked
  // to those children.
  void ServeMasterSnippet() {
    Serve("master-snippets", ItemTreeFixture::Item("master-snippets", "Master snippets folder", "snippet-banner"));
    Serve("snippet-banner",
          ItemTreeFixture::Item("snippet-banner", "P_MasterSnippet", "snippet-banner-title|snippet-banner-strip"));
    Serve("snippet-banner-title|snippet-banner-strip",
          ItemTreeFixture::Item("snippet-banner-title", "P_TextFrame") + "#" +
              ItemTreeFixture::Item("snippet-banner-strip", "P_ImageFrame"));
    server->Script(R"({"op": "BuildPublishXml", "times": -1, "match": {"itemID": "snippet-banner"}, "reply": )"
                   R"({"BuildPublishXmlResult": ")" + server->Url() + R"(quillworks/files/renditions/snippet-banner.xml"}})");
  }

  // A frame of the kind ("text", "image", "rect") over the bounds, known by the name.
  UIDRef AddFrame(const char* name, const char* kind, const PMRect& bounds) {
    return fFrames[name] = Frame(kind, bounds);
  }
  UIDRef& Item(const char* name) { return fFrames[name]; }

  static void Thread(const UIDRef& from, const UIDRef& to) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    ASSERT_EQ(text->LinkFrames(from, to), kSuccess);
  }
  static int32 ChildCount(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetChildCount() : -1;
  }
  // The set-tag commands processed since the journal entry, each as the name the test gave its
  // first item and the keys it wrote ("text: RenderingID").
  std::vector<std::string> TagCommands(size_t from) const {
    std::vector<std::string> commands;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].kind != host::JournalKind::kCommand || entries[i].id != kMTSetScriptTagCmdBoss.Get()) continue;
      std::string name = "?";
      for (const auto& [itemName, ref] : fFrames)
        if (!entries[i].items.empty() && ref == entries[i].items[0]) name = itemName;
      std::string keys;
      for (const std::string& detail : entries[i].details) keys += detail;
      commands.push_back(name + ":" + keys);
    }
    return commands;
  }

  // The SOAP operations the server was asked since the requests were last forgotten, in order.
  std::vector<std::string> Operations() {
    std::vector<std::string> ops;
    const qvtest::Json requests = server->Requests();
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i]["kind"].AsString() == "soap") ops.push_back(requests[i]["op"].AsString());
    return ops;
  }
  void ForgetRequests() { server->Control("POST", "reset", R"({"what": ["requests", "stats"]})"); }

  static std::vector<std::string> One(const std::string& alert) { return {alert}; }
  static std::vector<std::string> None() { return {}; }
};
