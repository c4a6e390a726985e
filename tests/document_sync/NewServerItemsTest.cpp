// New server items for untagged page items against the loopback content server: snippets per group
// and for the rest, the kinds, names, fields and tags of what is made, the counts of what was
// stored, the selection into a snippet and the master snippet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "document_sync/NewServerItems.h"
#include "tests/document_sync/SaveFixture.h"
#include "item_trees/PageItemCollections.h"

namespace {

class NewServerItemsTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    fLayer = host::SpreadLayerOf(fDoc, 1);
  }
  struct Made {
    std::string kind, name;
    std::vector<std::string> children;
  };
  Made Describe(const std::string& id) {
    const qvtest::Json item = ServerItem(id);
    return {item["kind"].AsString(), item["name"].AsString(), ServerChildren(id)};
  }
  std::vector<std::string> NewSnippets() {
    std::vector<std::string> snippets = ServerChildren("page-2");
    snippets.erase(snippets.begin());  // snippet-offer
    return snippets;
  }
  UIDRef Group(std::initializer_list<UIDRef> items) {
    UIDList members(fDoc.GetDataBase());
    for (const UIDRef& item : items) members.Append(item.GetUID());
    return Items()->Group(members);
  }
  UIDList ListOf(std::initializer_list<UIDRef> items) {
    UIDList list(fDoc.GetDataBase());
    for (const UIDRef& item : items) list.Append(item.GetUID());
    return list;
  }
  UIDRef fLayer;
};

TEST_F(NewServerItemsTest, ASelectionMakesASnippetPerGroupThenOneForTheRestWithTheKindsOfItsItems) {
  const UIDRef text = Items()->CreateTextFrame(fLayer, PMRect(50, 200, 250, 300));
  const UIDRef empty = Items()->CreateGraphicFrame(fLayer, PMRect(-250, 100, -150, 200));
  K2Vector<PMPathPoint> corners;
  for (const PMPoint& p : {PMPoint(100, -300), PMPoint(150, -300), PMPoint(125, -260)}) {
    PMPathPoint corner;
    corner.left = corner.anchor = corner.right = p;
    corners.push_back(corner);
  }
  const UIDRef polygon = Items()->CreatePolygon(fLayer, corners);
  const UIDRef rect = Items()->CreateRectangle(fLayer, PMRect(-250, -350, -200, -300));
  const UIDRef ellipse = Items()->CreateEllipse(fLayer, PMRect(-150, -350, -100, -300));
  const UIDRef line = Items()->CreateLine(fLayer, PMPoint(-50, -350), PMPoint(0, -300));
  const UIDRef inner = Group({ellipse, line});
  const UIDRef outer = Group({rect, inner});
  SetText(text, "Loose text");
  SelectPageItems(ListOf({text, outer, empty, polygon}), kFalse);

  EXPECT_EQ(SaveSelectionAsNewSnippets(PMString("page-2")), 6);
  const std::vector<std::string> snippets = NewSnippets();
  ASSERT_EQ(snippets.size(), 2u);
  // The group's snippet first: its leaves one by one.
  EXPECT_EQ(ServerChildren(snippets[0]),
            (std::vector<std::string>{Tag(rect, "QuorvaneID"), Tag(ellipse, "QuorvaneID"), Tag(line, "QuorvaneID")}));
  EXPECT_EQ(ServerChildren(snippets[1]), (std::vector<std::string>{Tag(text, "QuorvaneID"), Tag(empty, "QuorvaneID"),
                                                                   Tag(polygon, "QuorvaneID")}));
  struct Expected {
    UIDRef item;
    const char* kind;
    const char* name;
    size_t children;
  };
  const Expected expected[] = {{rect, "P_Rectangle", "Rectangle", 0}, {ellipse, "P_Ellipse", "Ellipse", 0},
                               {line, "P_Line", "Line", 0},           {text, "P_TextFrame", "TextFrame", 1},
                               {empty, "P_ImageFrame", "ImageFrame", 1}, {polygon, "P_Path", "Path", 0}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.kind);
    const std::string id = Tag(e.item, "QuorvaneID");
    const Made made = Describe(id);
    EXPECT_EQ(made.kind, e.kind);
    EXPECT_EQ(made.name, e.name);
    ASSERT_EQ(made.children.size(), e.children);
    EXPECT_FALSE(ServerItem(id)["attributes_xml"].AsString().empty());
  }
  const Made image = Describe(Describe(Tag(empty, "QuorvaneID")).children[0]);
  EXPECT_EQ(image.kind + " " + image.name, "P_Image Image");
  EXPECT_NE(ServerItem(Tag(empty, "QuorvaneID"))["attributes_xml"].AsString().find(
                "itemId=\"" + Describe(Tag(empty, "QuorvaneID")).children[0] + "\""),
            std::string::npos);
  // Each leaf's GroupID names its groups, outermost first.
  const std::string outerId = std::to_string(outer.GetUID().Get());
  const std::string innerId = outerId + "/" + std::to_string(inner.GetUID().Get());
  EXPECT_EQ(Field(Tag(rect, "QuorvaneID"), "GroupID"), outerId);
  for (const UIDRef& member : {ellipse, line}) EXPECT_EQ(Field(Tag(member, "QuorvaneID"), "GroupID"), innerId);
  EXPECT_EQ(Field(Tag(text, "QuorvaneID"), "GroupID"), "");
  // The groups themselves get no server items; the text frame without field has static text.
  EXPECT_EQ(Tag(outer, "QuorvaneID"), "");
  EXPECT_EQ(Tag(inner, "QuorvaneID"), "");
  EXPECT_NE(Field(Describe(Tag(text, "QuorvaneID")).children[0], "Content").find("Loose text"), std::string::npos);

  // Nothing untagged left: no snippet, nothing made.
  EXPECT_EQ(SaveSelectionAsNewSnippets(PMString("page-2")), 0);
  EXPECT_EQ(NewSnippets().size(), 2u);
}

// Frames with a field name take their fields, names and reference; their text goes only when asked
// for, a group member's as well. A placed image is tagged with the image item's id.
TEST_F(NewServerItemsTest, FieldFramesTakeFieldReferenceNameAndMediaAndSendTextOnlyWhenAsked) {
  const UIDRef title = Items()->CreateTextFrame(fLayer, PMRect(50, 200, 250, 300));
  SetPageItemTag(title, "QuorvaneFieldname", "Title");
  SetPageItemTag(title, "ItemReferenceID", "content-lamp");
  SetPageItemTag(title, "RenderingID", "render-price-tag");
  SetText(title, "Desk lamp");
  const UIDRef photo = Items()->CreateGraphicFrame(fLayer, PMRect(-250, 100, -150, 200));
  const std::string file = host::WriteImageFile(FileRootPath() + "/lamp.png", host::TestImage::kPng);
  ASSERT_TRUE(Items()->PlaceImage(photo, IDFile(PMString(file.c_str()))).IsValid());
  SetPageItemTag(photo, "QuorvaneFieldname", "Picture");
  SetPageItemTag(photo, "QuorvaneMediaID", "media-lamp");
  const UIDRef member = Items()->CreateTextFrame(fLayer, PMRect(50, -300, 250, -200));
  SetPageItemTag(member, "QuorvaneFieldname", "Body");
  SetText(member, "Grouped");
  const UIDRef group = Group({member, Items()->CreateRectangle(fLayer, PMRect(-250, -350, -200, -300))});

  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Fields");
  ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString(snippet.c_str()), PMString("Item Reference"),
                                                       PMString()).value(),
            1);
  EXPECT_EQ(SavePageContentItems(ListOf({title, photo, group}), PMString(snippet.c_str()), 1), 4);
  const std::string titleId = Tag(title, "QuorvaneID");
  EXPECT_EQ(ServerItem(titleId)["name"].AsString(), "Title");
  EXPECT_EQ(Field(titleId, "Item Field"), "Title");
  EXPECT_EQ(Field(titleId, "Item Reference"), "content-lamp");
  EXPECT_EQ(Field(titleId, "Xml Renderer"), "render-price-tag");
  EXPECT_NE(ServerItem(titleId)["content_xml"].AsString().find("Desk lamp"), std::string::npos);
  EXPECT_TRUE(ServerChildren(titleId).empty());  // a field frame has no static text
  const std::string memberId = Tag(member, "QuorvaneID");
  EXPECT_NE(ServerItem(memberId)["content_xml"].AsString().find("Grouped"), std::string::npos);
  EXPECT_EQ(Field(memberId, "Item Field"), "Body");

  const std::string photoId = Tag(photo, "QuorvaneID");
  const std::vector<std::string> image = ServerChildren(photoId);
  ASSERT_EQ(image.size(), 1u);
  for (const std::string& id : {photoId, image[0]}) {
    EXPECT_EQ(ServerItem(id)["name"].AsString(), "Picture");
    EXPECT_EQ(Field(id, "MediaLibrary Reference"), "media-lamp");
    EXPECT_EQ(Field(id, "Item Field"), "Picture");
    EXPECT_EQ(Field(id, "Item Reference"), "");  // neither the parent nor the frame names one
  }
  InterfacePtr<IHierarchy> hierarchy(photo, kHierarchyIID);
  EXPECT_EQ(Tag(UIDRef(fDoc.GetDataBase(), hierarchy->GetChildUID(0)), "QuorvaneID"), image[0]);

  // Tagged items only get their GroupID; they are not counted.
  EXPECT_EQ(SavePageContentItems(ListOf({group}), PMString(snippet.c_str()), 1), 0);
  EXPECT_EQ(Field(memberId, "GroupID"), std::to_string(group.GetUID().Get()));
}

// Counts hold what the server stored; a snippet is deleted again only when nothing was made under
// it, so no page item keeps a tag naming a deleted item.
TEST_F(NewServerItemsTest, CountsHoldOnlyStoredItemsAndASnippetGoesOnlyWhenNothingWasMadeUnderIt) {
  struct Case {
    const char* name;
    const char* script;
    bool frameTagged;    // the image frame has a server id afterwards
    bool snippetKept;
    int stored;
  };
  const Case cases[] = {
      {"all stored", nullptr, true, true, 2},
      // A frame item made without its image child, or without its attributes, is made in part: it is
      // deleted again and the frame stays unlinked.
      {"image child refused", R"({"op": "AddItem", "match": {"mastername": "P_Image"}, "reply": {"AddItemResult": ""}})",
       false, true, 1},
      {"attributes refused", R"({"op": "SetAttributesByXml", "times": 2, "reply": {"SetAttributesByXmlResult": ""}})",
       false, false, 0},
      {"items refused",
       R"([{"op": "AddItem", "match": {"mastername": "P_ImageFrame"}, "reply": {"AddItemResult": ""}},
           {"op": "AddItem", "match": {"mastername": "P_Rectangle"}, "reply": {"AddItemResult": ""}}])",
       false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(-250, 100, -150, 200));
    const UIDRef rect = Items()->CreateRectangle(fLayer, PMRect(100, 100, 150, 150));
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    if (c.script) server->Script(c.script);
    const size_t before = NewSnippets().size();
    const NewItemsCount count = CreateSnippetsForNewItems(PMString("page-2"), ListOf({frame, rect}), 0);
    EXPECT_EQ(count.attempted, 2);
    EXPECT_EQ(count.stored, c.stored);
    const std::string frameId = Tag(frame, "QuorvaneID");
    EXPECT_EQ(!frameId.empty(), c.frameTagged);
    if (!frameId.empty()) {
      EXPECT_TRUE(ServerHas(frameId));
    }
    EXPECT_EQ(NewSnippets().size(), before + (c.snippetKept ? 1 : 0));
    if (c.snippetKept) {
      EXPECT_EQ(ServerChildren(NewSnippets().back()).size(), static_cast<size_t>(c.stored));
    }
    Items()->Delete(ListOf({frame, rect}));
  }
  // A snippet the server does not make skips its items; none made: the snippet is deleted again.
  const UIDRef rect = Items()->CreateRectangle(fLayer, PMRect(100, 100, 150, 150));
  const size_t before = NewSnippets().size();
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  server->Script(R"({"op": "AddItem", "match": {"mastername": "P_Snippet"}, "reply": {"AddItemResult": ""}})");
  NewItemsCount count = CreateSnippetsForNewItems(PMString("page-2"), ListOf({rect}), 0);
  EXPECT_EQ(count.attempted - count.stored, 1);
  server->Script(R"({"op": "AddItem", "match": {"mastername": "P_Rectangle"}, "reply": {"AddItemResult": ""}})");
  EXPECT_FALSE(CreateSnippetsForItems(PMString("page-2"), ListOf({rect}), 0));
  EXPECT_EQ(NewSnippets().size(), before);
  EXPECT_EQ(Requests("DeleteItem"), 1);
}

TEST_F(NewServerItemsTest, TheSelectionIntoASnippetTellsWhatWasSaved) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Target");
  const std::string nothing = "information " kFolionetStringPrefix "kSelectContentMergeFrameStringKey";
  const std::string saved = "information " kFolionetStringPrefix "kItemsSavedRemindMasterStringKey";
  size_t from = JournalSize();
  DeselectAll();
  EXPECT_EQ(SaveSelectionIntoSnippet(PMString(snippet.c_str())), 0);
  const UIDRef rect = Items()->CreateRectangle(fLayer, PMRect(100, 100, 150, 150));
  SelectPageItems(ListOf({rect}), kFalse);
  EXPECT_EQ(SaveSelectionIntoSnippet(PMString(snippet.c_str())), 1);
  EXPECT_EQ(ServerChildren(snippet), std::vector<std::string>{Tag(rect, "QuorvaneID")});
  // Only tagged items: nothing saved, and the user reads that they are on the server already.
  EXPECT_EQ(SaveSelectionIntoSnippet(PMString(snippet.c_str())), 0);
  const std::string there = "information These items are on the server already, and nothing new was saved: Rectangle";
  EXPECT_EQ(Alerts(from), (std::vector<std::string>{nothing, saved, there}));

  // A frame the server refuses to make, and one whose call it does not answer: each is named as
  // not saved with its reason, nothing is told as saved, and the snippet keeps only the first item.
  const struct {
    const char* what;
    const char* script;
    const char* reason;
  } refusals[] = {
      {"refused", R"({"op": "AddItem", "reply": {"AddItemResult": ""}})", "The server refused to make their items."},
      {"unanswered", R"({"op": "AddItem", "drop": true})",
       "The server cannot be reached: it did not answer. Try again later."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    const UIDRef frame = Items()->CreateTextFrame(fLayer, PMRect(200, 100, 300, 150));
    SetPageItemTag(frame, "Name", "Caption");
    SelectPageItems(ListOf({frame}), kFalse);
    server->Script(r.script);
    from = JournalSize();
    EXPECT_EQ(SaveSelectionIntoSnippet(PMString(snippet.c_str())), 0);
    EXPECT_EQ(Alerts(from),
              std::vector<std::string>{std::string("error These frames were not saved to the server: Caption. ") + r.reason});
    EXPECT_EQ(Tag(frame, "QuorvaneID"), "");
    EXPECT_EQ(ServerChildren(snippet), std::vector<std::string>{Tag(rect, "QuorvaneID")});
  }
}

// Each data field a new item takes, and the field's name it is given, is a write like its
// attributes: one the server refuses, or a question about the parent's reference that goes
// unanswered, leaves the frame not saved, named with the cause, and never told as saved.
TEST_F(NewServerItemsTest, ANewItemWhoseFieldIsNotStoredIsNamedAsNotSaved) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Fields");
  const std::string notStored = "It was not done: the server answered that it did not store all of it.";
  const std::string unanswered = "The server cannot be reached: it did not answer. Try again later.";
  struct Case {
    const char* field;  // the field refused, or the question dropped
    bool image;         // the frame saved is the image frame, else the text frame
    const char* script;
    const std::string& reason;
  };
  const Case cases[] = {
      {"GroupID", false, R"({"op": "SetDataFieldValue", "match": {"fieldname": "GroupID"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      {"Xml Renderer", false, R"({"op": "SetDataFieldValue", "match": {"fieldname": "Xml Renderer"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      {"Item Field", false, R"({"op": "SetDataFieldValue", "match": {"fieldname": "Item Field"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      {"Item Reference", false, R"({"op": "SetDataFieldValue", "match": {"fieldname": "Item Reference"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      {"parent's reference", false, R"({"op": "GetDataFieldValue", "match": {"fieldname": "Item Reference"}, "drop": true})", unanswered},
      {"MediaLibrary Reference", true, R"({"op": "SetDataFieldValue", "match": {"fieldname": "MediaLibrary Reference"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      {"image Item Field", true, R"({"op": "SetDataFieldValue", "match": {"fieldname": "Item Field"}, "reply": {"SetDataFieldValueResult": 0}})", notStored},
      // The field's name, by which the server's users and the page's next rebuild know the item.
      {"name", false, R"({"op": "SetItemName", "reply": {"SetItemNameResult": 3}})", notStored},
      {"image name", true, R"({"op": "SetItemName", "reply": {"SetItemNameResult": 3}})", notStored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    UIDRef frame;
    if (c.image) {
      frame = Items()->CreateGraphicFrame(fLayer, PMRect(-250, 100, -150, 200));
      SetPageItemTag(frame, "Name", "Photo");
      SetPageItemTag(frame, "QuorvaneMediaID", "media-lamp");
      SetPageItemTag(frame, "QuorvaneFieldname", "Picture");
    } else {
      frame = Items()->CreateTextFrame(fLayer, PMRect(50, 200, 250, 300));
      SetPageItemTag(frame, "Name", "Caption");
      SetPageItemTag(frame, "RenderingID", "render-price-tag");
      SetPageItemTag(frame, "QuorvaneFieldname", "Title");
      SetPageItemTag(frame, "ItemReferenceID", "content-lamp");
    }
    SelectPageItems(ListOf({frame}), kFalse);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    SaveSelectionIntoSnippet(PMString(snippet.c_str()));
    EXPECT_EQ(Alerts(from), std::vector<std::string>{"error These frames were not saved to the server: " +
                                                     std::string(c.image ? "Photo" : "Caption") + ". " + c.reason});
    EXPECT_TRUE(server->Control("GET", "scripts").size() == 0u) << "the fault was not reached";
    // The item made in part is deleted again; the frame names no item.
    EXPECT_EQ(Tag(frame, "QuorvaneID"), "");
    EXPECT_EQ(ServerChildren(snippet), std::vector<std::string>{});
    Items()->Delete(ListOf({frame}));
  }
}

// A frame is linked to its server item only once that was made whole: a selection save that fails
// at the attributes or at a field deletes the item again, and names it when the server keeps it.
TEST_F(NewServerItemsTest, AFrameIsLinkedOnlyToAnItemMadeWholeAndAnItemMadeInPartIsDeletedOrNamed) {
  const std::string snippet = NewServerItem("P_Snippet", "page-2", "Target");
  const std::string notStored =
      "error These frames were not saved to the server: Caption. It was not done: the server answered that it did "
      "not store all of it.";
  struct Case {
    const char* name;
    bool image;
    const char* script;
    std::vector<std::string> alerts;
    bool kept;  // the item made in part stays on the server
  };
  const Case cases[] = {
      {"attributes refused", false, R"({"op": "SetAttributesByXml", "reply": {"SetAttributesByXmlResult": ""}})",
       {notStored}, false},
      {"attributes unanswered", false, R"({"op": "SetAttributesByXml", "drop": true})",
       {"error These frames were not saved to the server: Caption. The server cannot be reached: it did not answer. "
        "Try again later."},
       false},
      {"image attributes refused", true, R"({"op": "SetAttributesByXml", "reply": {"SetAttributesByXmlResult": ""}})",
       {notStored}, false},
      {"field refused, delete refused", false,
       R"([{"op": "SetDataFieldValue", "reply": {"SetDataFieldValueResult": 0}},
           {"op": "DeleteItem", "reply": {"DeleteItemResult": "FAILED"}}])",
       {"error The server could not store everything for these frames, and kept the items it made for them in part "
        "when asked to delete them again. The frames are not linked to those items: Caption",
        notStored},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIDRef frame;
    if (c.image) {
      frame = Items()->CreateGraphicFrame(fLayer, PMRect(-250, 100, -150, 200));
      const std::string file = host::WriteImageFile(FileRootPath() + "/lamp.png", host::TestImage::kPng);
      ASSERT_TRUE(Items()->PlaceImage(frame, IDFile(PMString(file.c_str()))).IsValid());
    } else {
      frame = Items()->CreateTextFrame(fLayer, PMRect(200, 100, 300, 150));
      SetText(frame, "Words");
    }
    SetPageItemTag(frame, "Name", "Caption");
    SelectPageItems(ListOf({frame}), kFalse);
    server->Control("POST", "reset", R"({"what": ["scripts", "requests"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    EXPECT_EQ(SaveSelectionIntoSnippet(PMString(snippet.c_str())), 0);
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(Tag(frame, "QuorvaneID"), "");
    if (c.image) {
      InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
      ASSERT_TRUE(hierarchy && hierarchy->GetChildCount() > 0);
      EXPECT_EQ(Tag(UIDRef(fDoc.GetDataBase(), hierarchy->GetChildUID(0)), "QuorvaneID"), "");
    }
    EXPECT_EQ(Requests("DeleteItem"), 1);
    EXPECT_EQ(ServerChildren(snippet).size(), c.kept ? 1u : 0u);
    Items()->Delete(ListOf({frame}));
  }
}

TEST_F(NewServerItemsTest, AMasterSnippetIsNamedThroughTheDialogAndMadeUnderTheSelectedItem) {
  SetOption("SelectedItemID", "master-snippets");
  struct Case {
    const char* name;
    std::vector<std::string> dialog;
    const char* script;
    bool made;
    const char* alert;
  };
  const Case cases[] = {
      {"cancelled", {"cancel"}, nullptr, false, nullptr},
      {"invalid name", {host::ui::DialogAction("set", kItemNameWidgetID, "a|b"), "ok"}, nullptr, false, "warning 0x149700kNoValidNameStringKey"},
      // A name check or a create that fails says why: what the server said, or why it could not be asked.
      {"name check unanswered", {"ok"}, R"({"op": "IsItemNameValid", "drop": true})", false,
       "error 0x149700kServerUnansweredStringKey"},
      {"refused", {"ok"}, R"({"op": "AddMasterSnippetItem", "reply": {"AddMasterSnippetItemResult": ""}})", false,
       "error The master snippet could not be created: the server refused it."},
      {"refused with a reason", {"ok"},
       R"({"op": "AddMasterSnippetItem", "fault": {"code": "Receiver", "reason": "the folder is full"}})", false,
       "error The master snippet could not be created: the server refused it: the folder is full."},
      {"made", {host::ui::DialogAction("set", kItemDisplayNameWidgetID, "Holiday banner"), "ok"}, nullptr, true, "information 0x149700kMasterSnippetCreatedStringKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& answer : c.dialog) host::QueueAnswer("dialog", answer);
    if (c.script) server->Script(c.script);
    const size_t from = JournalSize();
    EXPECT_EQ(CreateMasterSnippetItem(), c.made ? kTrue : kFalse);
    EXPECT_EQ(Alerts(from), c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
  }
  const std::vector<std::string> made = ServerChildren("master-snippets");
  ASSERT_EQ(made.size(), 1u);
  const qvtest::Json item = ServerItem(made[0]);
  EXPECT_EQ(item["kind"].AsString() + " " + item["name"].AsString() + " " + item["display_name"].AsString(),
            "P_MasterSnippet New master snippet Holiday banner");
  EXPECT_EQ(Field(made[0], "diffX") + Field(made[0], "diffY"), "");

  // Without a front document: the error alert and no dialog.
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(documents->CloseDocument(fDoc), kSuccess);
  const size_t from = JournalSize();
  EXPECT_FALSE(CreateMasterSnippetItem());
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error " kFolionetStringPrefix "kOpenDocumentBeforeSnippetStringKey"});
}

}  // namespace
