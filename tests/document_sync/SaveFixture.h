// Fixture of the save tests: the linked-pages session and document, the main panel's project tree
// loaded from the demo project down to its pages, and helpers to give frames text and to read what
// the server holds.
#pragma once

#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ITextModel.h"
#include "document_sync/PageState.h"
#include "document_sync/Render.h"
#include "tests/document_sync/LinkedPagesFixture.h"
#include "host/ScriptedUser.h"
#include "panel_commands/ProjectTreeCommands.h"

class SaveFixture : public LinkedPagesFixture {
 protected:
  void SetUp() override {
    LinkedPagesFixture::SetUp();
    SetOption("ProjectItemID", "prj-spring");
    ReloadProjectTree(PMString());
  }

  // The user checks the server pages out, as before every save of them: a save writes only into
  // pages the user holds.
  void Hold(const std::vector<const char*>& pageIds) {
    for (const char* id : pageIds) ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString(id)).value()) << id;
  }

  // Records the page of the index as the document got it in the state the server holds it now, as a
  // check-out that brings it up to date does: a save writes only over the page the document got.
  void RecordGot(int index, const char* pageId) {
    const ServerPage now = ReadServerPage(fDoc, PMString(pageId));
    ASSERT_TRUE(now.read) << pageId;
    RecordPageGot(fDoc, fPage[index].GetUID(), now.state);
  }

  // Replaces the text of the frame's story.
  static void SetText(const UIDRef& frame, const std::string& text) {
    const UIDRef story = StoryOf(frame);
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    ASSERT_TRUE(model && commands);
    if (model->TotalLength() > 1) {
      InterfacePtr<ICommand> erase(commands->DeleteCmd(0, model->TotalLength() - 1));
      ASSERT_EQ(CmdUtils::ProcessCommand(erase), kSuccess);
    }
    if (text.empty()) return;
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString(PMString(text.c_str()))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }

  // A new server item made through the client, as another user's earlier save would have made it.
  std::string NewServerItem(const char* kind, const std::string& parent, const char* name = "Item") {
    const PMString id = GetPanelServiceClient()->AddItem(PMString(kind), PMString(parent.c_str()), PMString(name),
                                                         PMString()).value();
    EXPECT_FALSE(id.IsEmpty()) << kind << " under " << parent;
    return id.GetUTF8String();
  }
  std::vector<std::string> ServerChildren(const std::string& id) {
    std::vector<std::string> children;
    const qvtest::Json item = ServerItem(id);
    for (size_t i = 0; i < item["children"].size(); ++i) children.push_back(item["children"][i].AsString());
    return children;
  }
  bool ServerHas(const std::string& id) {
    const qvtest::Json items = server->Control("GET", "items");
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]["id"].AsString() == id) return true;
    return false;
  }
  std::string Field(const std::string& id, const char* name) {
    const qvtest::Json fields = ServerItem(id)["fields"];
    return fields.Has(name) ? fields[name].AsString() : std::string("(unset)");
  }
  static std::string Tag(const UIDRef& item, const char* key) { return Str(GetPageItemTag(item, PMString(key))); }
  int Requests(const char* op) { return static_cast<int>(server->Requests(op).size()); }
};
