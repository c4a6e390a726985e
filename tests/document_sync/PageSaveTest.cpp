// The page save against the loopback content server: new page items become snippets, changed
// items and texts are stored, vanished items are deleted, an unreadable page deletes nothing, and a
// failure at each step makes the save false.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "IHierarchy.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/UI.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/PageSave.h"
#include "document_sync/PageState.h"
#include "item_trees/PageItemRecord.h"
#include "item_trees/TreeQueries.h"
#include "tests/document_sync/SaveFixture.h"

namespace {

class PageSaveTest : public SaveFixture {
 protected:
  // Saves the second page (linked to "page-2") with the user never pressing cancel.
  bool16 SavePage2(int16 saveAttributes = 1, int16 saveText = 1) {
    host::QueueAnswer("progress", "never");
    return SavePageToServer(PMString("page-2"), fPage[1].GetUID(), fDoc, saveAttributes, saveText);
  }
  std::vector<std::string> Kinds(const std::vector<std::string>& ids) {
    std::vector<std::string> kinds;
    for (const std::string& id : ids) kinds.push_back(ServerItem(id)["kind"].AsString());
    return kinds;
  }
  // The name the project tree shows for the item.
  static std::string ShownName(const std::string& id) {
    return Str(GetNodeShownName(PMString(id.c_str()), ItemTree::kProjectTree));
  }
  std::vector<std::string> Snippets() {
    std::vector<std::string> snippets = ServerChildren("page-2");
    snippets.erase(snippets.begin());  // snippet-offer
    return snippets;
  }
};

TEST_F(PageSaveTest, NewItemsBecomeSnippetsThenChangesAreStoredAndVanishedItemsDeleted) {
  const UIDRef layer = host::SpreadLayerOf(fDoc, 1);
  const UIDRef text = Items()->CreateTextFrame(layer, PMRect(50, 200, 250, 300));
  const UIDRef ellipse = Items()->CreateEllipse(layer, PMRect(-250, -350, -200, -300));
  const UIDRef a = Items()->CreateRectangle(layer, PMRect(-250, 100, -200, 150));
  const UIDRef b = Items()->CreateRectangle(layer, PMRect(-150, 100, -100, 150));
  UIDList members(fDoc.GetDataBase());
  members.Append(a.GetUID());
  members.Append(b.GetUID());
  const UIDRef group = Items()->Group(members);
  SetText(text, "First words");
  // The name the frame was built with (a publish file's Name), by which a user's script finds it.
  SetPageItemTag(text, PMString("Name"), PMString("Headline"));

  ASSERT_TRUE(SavePage2());
  // The group's snippet first, then one for the loose items; every item tagged with its new id.
  std::vector<std::string> snippets = Snippets();
  ASSERT_EQ(snippets.size(), 2u);
  EXPECT_EQ(Kinds(snippets), (std::vector<std::string>{"P_Snippet", "P_Snippet"}));
  EXPECT_EQ(ServerItem(snippets[0])["name"].AsString(), "New snippet");
  EXPECT_EQ(ServerChildren(snippets[0]), (std::vector<std::string>{Tag(a, "QuorvaneID"), Tag(b, "QuorvaneID")}));
  EXPECT_EQ(ServerChildren(snippets[1]), (std::vector<std::string>{Tag(text, "QuorvaneID"), Tag(ellipse, "QuorvaneID")}));
  EXPECT_EQ(Field(Tag(a, "QuorvaneID"), "GroupID"), std::to_string(group.GetUID().Get()));
  EXPECT_EQ(Field(Tag(ellipse, "QuorvaneID"), "GroupID"), "");
  // Each item is named after the frame's name, else after its kind: named "TextFrame", the frame
  // came back from the next rebuild of its page with that name.
  EXPECT_EQ(ServerItem(Tag(text, "QuorvaneID"))["name"].AsString(), "Headline");
  EXPECT_EQ(ServerItem(Tag(ellipse, "QuorvaneID"))["name"].AsString(), "Ellipse");
  EXPECT_EQ(ServerItem(Tag(ellipse, "QuorvaneID"))["attributes_xml"].AsString(), Str(ExportEllipseAttrs(ellipse)));
  const std::string textId = Tag(text, "QuorvaneID");
  const std::vector<std::string> staticText = ServerChildren(textId);  // no field: static text
  ASSERT_EQ(staticText.size(), 1u);
  EXPECT_NE(Field(staticText[0], "Content").find("First words"), std::string::npos);
  EXPECT_EQ(Field("page-2", "PageXml"), "");
  EXPECT_EQ(Field("page-2", "Margin"), "12.7|12.7|12.7|12.7");
  EXPECT_EQ(Field("page-2", "Speed"), "Medium");

  // Second save: the text changed, the ellipse went, a new frame came. A frame on the pasteboard
  // still linked to the ellipse's item loses the link with the item; the others keep theirs.
  SetText(text, "Second words");
  Items()->Delete(UIDList(ellipse));
  const std::string ellipseId = ServerChildren(snippets[1])[1];
  const UIDRef stray = Items()->CreateRectangle(layer, PMRect(-250, 900, -200, 950));
  SetPageItemTag(stray, PMString("QuorvaneID"), PMString(ellipseId.c_str()));
  const UIDRef added = Items()->CreateRectangle(layer, PMRect(150, -300, 200, -250));
  // A label with a control character, which no attribute value can carry: the item is saved
  // without it, and the save names the item.
  SetItemLabel(added, PMString(WideString(std::u16string(u"box\u0001"))));
  const size_t from = JournalSize();
  ASSERT_TRUE(SavePage2());
  EXPECT_EQ(Alerts(from), One("warning The server cannot keep the control characters these items hold in a label, a "
                              "name or a link, so they were saved without them: " + Str(PageItemShown(added))));
  EXPECT_NE(ServerItem(Tag(added, "QuorvaneID"))["attributes_xml"].AsString().find(R"(value="box")"), std::string::npos);
  EXPECT_FALSE(ServerHas(ellipseId));
  EXPECT_EQ(Tag(stray, "QuorvaneID"), "");
  EXPECT_EQ(Tag(text, "QuorvaneID"), textId);
  EXPECT_EQ(Tag(a, "QuorvaneID"), ServerChildren(snippets[0])[0]);
  EXPECT_EQ(ServerChildren(snippets[1]), std::vector<std::string>{textId});
  // The text lives in one place: the static-text item holds the second words, and only it.
  EXPECT_EQ(ServerChildren(textId), staticText);
  EXPECT_NE(Field(staticText[0], "Content").find("Second words"), std::string::npos);
  EXPECT_EQ(Field(staticText[0], "Content").find("First words"), std::string::npos);
  EXPECT_EQ(ServerItem(textId)["content_xml"].AsString(), "");
  EXPECT_EQ(ServerItem(textId)["attributes_xml"].AsString(), Str(ExportTextFrameAttrs(text)));
  snippets = Snippets();
  ASSERT_EQ(snippets.size(), 3u);
  EXPECT_EQ(ServerChildren(snippets[2]), std::vector<std::string>{Tag(added, "QuorvaneID")});

  // Third save: the group went; its items and then its emptied snippet are deleted, the page stays.
  const std::string groupSnippet = snippets[0];
  Items()->Delete(UIDList(group));
  ASSERT_TRUE(SavePage2());
  EXPECT_FALSE(ServerHas(groupSnippet));
  EXPECT_EQ(Snippets(), (std::vector<std::string>{snippets[1], snippets[2]}));
  EXPECT_TRUE(ServerHas("page-2"));
}

// A page whose items cannot be read is not taken for an empty page: the items under it on the
// server stay, nothing is made, and the save is false.
TEST_F(PageSaveTest, APageThatCannotBeReadDeletesNothing) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Kept");
  const std::string kept = NewServerItem("P_Rectangle", snippet, "Rectangle");
  ReloadProjectTree(PMString("page-2"));
  ASSERT_EQ(GetNodeChildCount(PMString(snippet.c_str()), ItemTree::kProjectTree), 1);
  InterfacePtr<IHierarchy> hierarchy(fPage[1], kHierarchyIID);
  const UIDRef spread(fDoc.GetDataBase(), hierarchy->GetSpreadUID());
  host::RemoveInterface(spread, kSpreadIID);
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_FALSE(SavePageToServer(PMString("page-2"), fPage[1].GetUID(), fDoc, 1, 1));
  EXPECT_FALSE(SavePageToServer(PMString("page-2"), kInvalidUID, fDoc, 1, 1));
  EXPECT_TRUE(ServerHas(kept));
  EXPECT_EQ(Requests("DeleteItem") + Requests("AddItem") + Requests("SetItemsByXml"), 0);
}

// The page's items are read once, before anything is sent, and the save works from that read: a
// page that cannot be read once the save is under way (from the moment its progress bar shows)
// still has its new item made under it on the server and nothing deleted. Read again after the
// save, it cannot be checked against the server: the save is false, an error names the page and
// what was not done, and the record of what the page got stays as the save before left it.
TEST_F(PageSaveTest, APageUnreadableOnceTheSaveRunsIsSavedFromItsOneReadAndTheCheckAfterIsTold) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Linked");
  const std::string linkedId = NewServerItem("P_Rectangle", snippet, "Rectangle");
  ReloadProjectTree(PMString("page-2"));
  const UIDRef layer = host::SpreadLayerOf(fDoc, 1);
  const UIDRef linked = Items()->CreateRectangle(layer, PMRect(-250, 100, -200, 150));
  SetPageItemTag(linked, "QuorvaneID", linkedId.c_str());
  ASSERT_TRUE(SavePage2());
  const auto gotIds = [&] {
    std::vector<std::string> ids;
    for (const PMString& id : PageItemsGot(fDoc, fPage[1].GetUID())) ids.push_back(Str(id));
    return ids;
  };
  const std::vector<std::string> got = gotIds();
  ASSERT_NE(std::find(got.begin(), got.end(), linkedId), got.end());

  const UIDRef added = Items()->CreateRectangle(layer, PMRect(150, -300, 200, -250));
  InterfacePtr<IHierarchy> hierarchy(fPage[1], kHierarchyIID);
  const UIDRef spread(fDoc.GetDataBase(), hierarchy->GetSpreadUID());
  bool unreadable = false;
  host::ui::SetProgressShownHandler([&] {
    if (unreadable) return;
    unreadable = true;
    host::RemoveInterface(spread, kSpreadIID);
  });
  const std::vector<std::string> before = ServerChildren("page-2");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const size_t from = JournalSize();
  const bool16 saved = SavePage2();
  host::ui::SetProgressShownHandler({});
  ASSERT_TRUE(unreadable);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Alerts(from), One("error The page's items could not be read from the document after the save, so it was "
                              "not checked that the server holds each of them, and what the page holds was not "
                              "recorded: " + ShownName("page-2")));

  // The new rectangle stands on the server in a snippet of its own under the page; the linked one
  // stays where it was, and nothing was deleted.
  const std::string addedId = Tag(added, "QuorvaneID");
  ASSERT_FALSE(addedId.empty());
  std::vector<std::string> after = ServerChildren("page-2");
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_EQ(ServerItem(after.back())["kind"].AsString(), "P_Snippet");
  EXPECT_EQ(ServerChildren(after.back()), std::vector<std::string>{addedId});
  EXPECT_EQ(ServerItem(addedId)["kind"].AsString(), "P_Rectangle");
  EXPECT_EQ(ServerChildren(snippet), std::vector<std::string>{linkedId});
  EXPECT_EQ(Requests("DeleteItem"), 0);
  EXPECT_EQ(gotIds(), got);
}

// Each step the server does not store makes the save false; a media or field value holding the
// separator it is joined with is not sent.
TEST_F(PageSaveTest, AFailureAtEachStepMakesTheSaveFalse) {
  // A linked text frame and a linked image frame on the page, in a snippet of the page.
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Linked");
  const std::string frameId = NewServerItem("P_TextFrame", snippet, "TextFrame");
  const std::string photoId = NewServerItem("P_ImageFrame", snippet, "ImageFrame");
  const std::string imageId = NewServerItem("P_Image", photoId, "Image");
  ReloadProjectTree(PMString("page-2"));
  const UIDRef layer = host::SpreadLayerOf(fDoc, 1);
  const UIDRef frame = Items()->CreateTextFrame(layer, PMRect(50, 200, 250, 300));
  const UIDRef photo = Items()->CreateGraphicFrame(layer, PMRect(-250, 100, -150, 200));
  SetPageItemTag(frame, "QuorvaneID", frameId.c_str());
  SetPageItemTag(photo, "QuorvaneID", photoId.c_str());
  SetPageItemTag(photo, "QuorvaneMediaID", "media-chair");
  SetPageItemTag(photo, "QuorvaneFieldname", "Picture");
  SetText(frame, "Linked text");
  ASSERT_TRUE(SavePage2());
  EXPECT_EQ(Field(photoId, "MediaLibrary Reference") + " " + Field(photoId, "Item Field"), "media-chair Picture");
  EXPECT_EQ(Field(imageId, "MediaLibrary Reference") + " " + Field(imageId, "Item Field"), "media-chair Picture");
  // The frame shows no field: its text went into the static-text item its switch made.
  ASSERT_EQ(ServerChildren(frameId).size(), 1u);
  EXPECT_NE(Field(ServerChildren(frameId)[0], "Content").find("Linked text"), std::string::npos);

  struct Case {
    const char* name;
    const char* script;  // what the server answers instead
    const char* mediaId;
  };
  const Case cases[] = {
      {"fields refused", R"({"op": "SetDataFieldsValues", "match": {"itemID": "page-2"}, "reply": {"SetDataFieldsValuesResult": 0}})", "media-chair"},
      {"image frame's pair not stored", R"({"op": "SetDataFieldsValues", "match": {"fieldnames": "MediaLibrary Reference|Item Field"}, "reply": {"SetDataFieldsValuesResult": 0}})", "media-chair"},
      {"group id not stored", R"({"op": "SetDataFieldValue", "match": {"fieldname": "GroupID"}, "reply": {"SetDataFieldValueResult": 0}})", "media-chair"},
      {"page XML not cleared", R"({"op": "SetDataFieldValue", "match": {"fieldname": "PageXml"}, "reply": {"SetDataFieldValueResult": 0}})", "media-chair"},
      {"attribute list refused", R"({"op": "SetItemsByXml", "reply": {"SetItemsByXmlResult": ""}})", "media-chair"},
      {"attribute list lost", R"({"op": "SetItemsByXml", "drop": true})", "media-chair"},
      {"text not stored", R"({"op": "CreateStaticTextItem", "reply": {"CreateStaticTextItemResult": false}})", "media-chair"},
      {"new item refused", R"({"op": "AddItem", "match": {"mastername": "P_Rectangle"}, "reply": {"AddItemResult": ""}})", "media-chair"},
      {"separator in the media id", nullptr, "media|chair"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.script) server->Script(c.script);
    SetPageItemTag(photo, "QuorvaneMediaID", c.mediaId);
    const UIDRef added = Items()->CreateRectangle(layer, PMRect(150, -300, 200, -250));
    EXPECT_FALSE(SavePage2());
    Items()->Delete(UIDList(added));
  }
  EXPECT_EQ(Field(photoId, "MediaLibrary Reference"), "media-chair");
  SetPageItemTag(photo, "QuorvaneMediaID", "media-lamp");
  EXPECT_TRUE(SavePage2());
  EXPECT_EQ(Field(photoId, "MediaLibrary Reference"), "media-lamp");
}

// Linked items send the fields of their kind: a text frame with a content-merge child its
// reference and no switch, an image frame without image child its media and field pair alone and
// no call for the missing child; a sticky note no page item carries is deleted, the page stays.
TEST_F(PageSaveTest, LinkedItemsSendTheFieldsOfTheirKindAndVanishedNotesGo) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Linked");
  const std::string textId = NewServerItem("P_TextFrame", snippet, "TextFrame");
  const std::string mergeId = NewServerItem("P_ContentMerge", textId, "Merge");
  const std::string photoId = NewServerItem("P_ImageFrame", snippet, "ImageFrame");
  const std::string noteId = NewServerItem("P_StickyNote", "page-2", "Note");
  ReloadProjectTree(PMString("page-2"));
  // The document got the note with the page, and the user removed it since.
  const UIDRef note = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(50, 320, 250, 380));
  SetPageItemTag(note, "QuorvaneID", noteId.c_str());
  ASSERT_NO_FATAL_FAILURE(RecordGot(1, "page-2"));
  Items()->Delete(UIDList(note));
  const int children = GetNodeChildCount(PMString("page-2"), ItemTree::kProjectTree);
  const UIDRef frame = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(50, 200, 250, 300));
  const UIDRef photo = Items()->CreateGraphicFrame(host::SpreadLayerOf(fDoc, 1), PMRect(-250, 100, -150, 200));
  SetPageItemTag(frame, "QuorvaneID", textId.c_str());
  SetPageItemTag(frame, "ItemReferenceID", "content-lamp");
  SetPageItemTag(frame, "RenderingID", "render-price-tag");
  SetText(frame, "Merged");
  SetPageItemTag(frame, "Name", "Price tag");
  SetPageItemTag(photo, "QuorvaneID", photoId.c_str());
  SetPageItemTag(photo, "QuorvaneMediaID", "media-chair");
  SetPageItemTag(photo, "QuorvaneFieldname", "Picture");
  SetPageItemTag(photo, "ItemReferenceID", "content-vase");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  // The names the tree shows of the page and its children, before the save deletes the note.
  std::vector<std::string> read;
  for (int i = 0; i < children; ++i)
    read.push_back("Reading from the server: " +
                   ShownName(Str(GetNthChildId(PMString("page-2"), i, ItemTree::kProjectTree))));
  const std::string title = "Saving the page: " + ShownName("page-2");
  ASSERT_NE(ShownName("page-2"), "");
  const size_t from = JournalSize();

  ASSERT_TRUE(SavePage2(1, 0));
  EXPECT_FALSE(ServerHas(noteId));
  EXPECT_TRUE(ServerHas("page-2"));
  EXPECT_EQ(ServerChildren(textId), std::vector<std::string>{mergeId});  // no static text made
  EXPECT_EQ(Field(textId, "Item Reference"), "content-lamp");
  EXPECT_EQ(Field(textId, "Xml Renderer"), "render-price-tag");
  EXPECT_EQ(Field(textId, "GroupID"), "");
  EXPECT_EQ(Field(photoId, "MediaLibrary Reference") + " " + Field(photoId, "Item Field"), "media-chair Picture");
  EXPECT_EQ(Field(photoId, "Item Reference"), "content-vase");
  const qvtest::Json writes = server->Requests("SetDataFieldValue");
  for (size_t i = 0; i < writes.size(); ++i) EXPECT_NE(writes[i]["values"]["itemID"].AsString(), "");
  EXPECT_EQ(Requests("SetItemsByXml"), 1);
  EXPECT_EQ(Requests("SetItemsContentByXml"), 0);
  // An image frame whose node has no image child has no attribute body.
  EXPECT_EQ(ServerItem(photoId)["attributes_xml"].AsString(), "");
  EXPECT_FALSE(ServerItem(textId)["attributes_xml"].AsString().empty());
  // The bar, titled with the page's name: one task per child of the page, naming what is read,
  // and one per linked item, naming the frame as the user knows it (its kind and its name).
  const auto& entries = host::GetJournal().Entries();
  std::vector<std::string> bar;
  std::vector<std::string> texts;
  for (size_t i = from; i < entries.size(); ++i) {
    if (entries[i].what.rfind("progress", 0) != 0) continue;
    bar.push_back(entries[i].what + " " + entries[i].details[0]);
    texts.push_back(entries[i].text);
  }
  ASSERT_FALSE(bar.empty());
  // It opens with room for every item on the page that carries a server id, so that it never runs
  // past its count.
  ASSERT_EQ(bar.front().rfind("progress tasks ", 0), 0u) << bar.front();
  EXPECT_GE(std::stoi(bar.front().substr(std::string("progress tasks ").size())), children + 2) << bar.front();
  ASSERT_EQ(bar.size(), static_cast<size_t>(children + 2 + 2));  // open, children, two items, close
  EXPECT_EQ(texts.front(), title);
  EXPECT_EQ(texts.back(), title);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 1 + children), read);
  EXPECT_EQ((std::multiset<std::string>{texts[1 + children], texts[2 + children]}),
            (std::multiset<std::string>{"Saving: text frame \"Price tag\"", "Saving: image frame"}));

  // Without attributes only the switch runs; with no linked item left no list is sent, the items
  // go and so does their emptied snippet.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  // The switch makes the frame's static-text item (it shows no field), and the text goes there.
  ASSERT_TRUE(SavePage2(0, 1));
  EXPECT_EQ(Requests("SetItemsByXml"), 0);
  EXPECT_EQ(Requests("GetFrameChildId"), 2);
  // The frame-child query takes the template name in lower case.
  const qvtest::Json queries = server->Requests("GetFrameChildId");
  for (const qvtest::Json& query : queries.AsArray()) EXPECT_EQ(query["values"]["itemType"].AsString(), "p_text");
  EXPECT_EQ(Requests("SetItemsContentByXml"), 0);
  EXPECT_EQ(Requests("CreateStaticTextItem"), 2);
  Items()->Delete(UIDList(frame));
  Items()->Delete(UIDList(photo));
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  ASSERT_TRUE(SavePage2(1, 1));
  EXPECT_EQ(Requests("SetItemsByXml") + Requests("SetItemsContentByXml"), 0);
  for (const std::string& id : {textId, photoId, snippet}) EXPECT_FALSE(ServerHas(id)) << id;
}

}  // namespace
