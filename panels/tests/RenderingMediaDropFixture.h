// Fixture of the extension-browser and image-viewer drop tests: the panel-command session (the
// plug-in registered, the loopback content server with its demo data, the demo user logged in)
// and a front document whose frames are named by the test, with helpers to read their text,
// image, tags and the set-tag commands processed on them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "host/Journal.h"
#include "page_builder/PageContentBuilder.h"
#include "panel_commands/tests/SessionFixture.h"
#include "TestSupport.h"

class RenderingMediaDropFixture : public SessionFixture {
 protected:
  void TearDown() override {
    fItems.clear();
    SessionFixture::TearDown();
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }

  // A new front document of one 600 x 800 pt page (the spread's origin at the page's centre).
  void NewDocument(const char* name) {
    fDoc = host::NewTestDocument(PMString(name));
    ASSERT_TRUE(fDoc.document.IsValid());
  }
  // A frame of the kind ("text", "image", "rect") over the bounds on the document's layer.
  UIDRef AddFrame(const char* name, const char* kind, const PMRect& bounds) {
    const std::string k = kind;
    const UIDRef item = k == "text"    ? Items()->CreateTextFrame(fDoc.layer, bounds)
                        : k == "image" ? Items()->CreateGraphicFrame(fDoc.layer, bounds)
                                       : Items()->CreateRectangle(fDoc.layer, bounds);
    EXPECT_TRUE(item.IsValid()) << name;
    fItems[name] = item;
    return item;
  }
  UIDRef& Item(const char* name) { return fItems[name]; }

  static void SetTag(const UIDRef& item, const char* key, const std::string& value) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    ASSERT_TRUE(tags);
    tags->SetTag(PMString(key), PMString(value.c_str()));
  }
  static std::string Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? Str(tags->GetTag(PMString(key))) : std::string("<no store>");
  }
  // Whether the key was ever set on the item (an empty value counts).
  static bool HasTag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    if (!tags) return false;
    for (int32 i = 0; i < tags->GetTagCount(); ++i)
      if (Str(tags->GetNthTagKey(i)) == key) return true;
    return false;
  }

  static UIDRef StoryOf(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    return text->GetStory(frame);
  }
  static void InsertText(const UIDRef& frame, const char* text, const char* style) {
    ASSERT_GT(PageContentBuilder::InsertParagraphText(StoryOf(frame), WideString(style), WideString(text)), 0);
  }
  static std::string StoryText(const UIDRef& frame) {
    InterfacePtr<ITextModel> text(StoryOf(frame), kTextModelIID);
    return text ? Str(PMString(text->GetText(0, text->TotalLength()))) : "(none)";
  }
  static std::string StyleAt(const UIDRef& frame, int32 position) {
    InterfacePtr<ITextModel> text(StoryOf(frame), kTextModelIID);
    return text ? Str(text->GetParagraphStyleAt(position)) : "(none)";
  }
  static void Thread(const UIDRef& from, const UIDRef& to) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    ASSERT_EQ(text->LinkFrames(from, to), kSuccess);
  }

  static UIDRef FirstChild(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    if (!hierarchy || hierarchy->GetChildCount() == 0) return UIDRef();
    return UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0));
  }
  // The file of the image in the graphic frame; "" when it holds none.
  static std::string ImageFileOf(const UIDRef& frame) {
    InterfacePtr<IImageItem> image(FirstChild(frame), kImageItemIID);
    return image ? Str(FileUtils::SysFileToPMString(image->GetFile())) : "";
  }
  static int32 ChildCount(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetChildCount() : -1;
  }
  // The page items on the document's layer, in order.
  UIDList LayerItems() const {
    UIDList items(fDoc.layer.GetDataBase());
    InterfacePtr<IHierarchy> layer(fDoc.layer, kHierarchyIID);
    for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
    return items;
  }

  // The set-tag commands processed since the journal entry, each as the name the test gave its
  // first item and the keys it wrote ("title: RenderingID=").
  std::vector<std::string> TagCommands(size_t from) const {
    std::vector<std::string> commands;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].kind != host::JournalKind::kCommand || entries[i].id != kMTSetScriptTagCmdBoss.Get()) continue;
      std::string name = "?";
      for (const auto& [itemName, ref] : fItems)
        if (!entries[i].items.empty() && ref == entries[i].items[0]) name = itemName;
      std::string keys;
      for (const std::string& detail : entries[i].details)
        if (detail.compare(0, 8, "options ") == 0) keys += detail.substr(8);
      commands.push_back(name + ": " + keys);
    }
    return commands;
  }

  // The SOAP operations the server was asked since the test's log in, in order.
  std::vector<std::string> Operations() {
    std::vector<std::string> ops;
    const qvtest::Json requests = server->Requests();
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i]["kind"].AsString() == "soap") ops.push_back(requests[i]["op"].AsString());
    return ops;
  }
  void ForgetRequests() { server->Control("POST", "reset", R"({"what": ["requests", "stats"]})"); }

  host::TestDocument fDoc;
  std::map<std::string, UIDRef> fItems;
};
