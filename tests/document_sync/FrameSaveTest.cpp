// The attribute saves, the frame save and its dialog, and the static/dynamic switch of a text
// frame, against the loopback content server: what the server holds afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/Locale.h"
#include "document_sync/AttributeSave.h"
#include "document_sync/FrameSave.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributeXml.h"
#include "item_trees/TreeQueries.h"
#include "tests/document_sync/SaveFixture.h"

namespace {

class FrameSaveTest : public SaveFixture {};

// Each save sends its kind's XML once, and the server keeps it as sent: texts escaped, the image
// element of an empty frame with the empty sources. Unknown and locked items answer false.
TEST_F(FrameSaveTest, EachAttributeSaveStoresItsKindsXmlAndAnswersTheServersStatus) {
  const UIDRef layer = host::SpreadLayerOf(fDoc, 1);
  InterfacePtr<ITagStore>(fRect, kTagStoreIID)->SetLabel(PMString("a <b> & \"c\""));
  const UIDRef line = Items()->CreateLine(layer, PMPoint(10, 10), PMPoint(90, 40));
  K2Vector<PMPathPoint> corners;
  for (const PMPoint& p : {PMPoint(100, 300), PMPoint(150, 300), PMPoint(125, 340)}) {
    PMPathPoint corner;
    corner.left = corner.anchor = corner.right = p;
    corners.push_back(corner);
  }
  const UIDRef polygon = Items()->CreatePolygon(layer, corners);
  const UIDRef frame = Items()->CreateGraphicFrame(layer, PMRect(100, 100, 200, 200));
  using Save = std::function<bool16(const PMString&)>;
  struct Case {
    const char* name;
    Save save;
    PMString expected;
  };
  const Case cases[] = {
      {"text frame", [&](const PMString& id) { return SaveTextFrameAttrs(fTitle, id); }, ExportTextFrameAttrs(fTitle)},
      {"rectangle", [&](const PMString& id) { return SaveRectangleAttrs(fRect, id); }, ExportRectangleAttrs(fRect)},
      {"ellipse", [&](const PMString& id) { return SaveEllipseAttrs(fEllipse, id); }, ExportEllipseAttrs(fEllipse)},
      {"line", [&](const PMString& id) { return SavePathAttrs(line, id); }, ExportPathAttrs(line)},
      {"polygon", [&](const PMString& id) { return SavePathAttrs(polygon, id); }, ExportPathAttrs(polygon)},
      {"image frame", [&](const PMString& id) { return SaveImageFrameAttrs(frame, id, PMString("img&1")); },
       ExportImageFrameXml(frame, PMString("img&1"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = NewServerItem("P_Rectangle", "page-2");
    const int before = Requests("SetAttributesByXml");
    EXPECT_TRUE(c.save(PMString(id.c_str())));
    EXPECT_EQ(Requests("SetAttributesByXml"), before + 1);
    const std::string stored = ServerItem(id)["attributes_xml"].AsString();
    EXPECT_EQ(stored, Str(c.expected));
    EXPECT_FALSE(stored.empty());
  }
  // The label reached the server escaped; the empty frame names its image with empty sources.
  const std::string rect = Str(ExportRectangleAttrs(fRect));
  EXPECT_NE(rect.find("value=\"a &lt;b&gt; &amp; &quot;c&quot;\""), std::string::npos) << rect;
  const std::string image = Str(ExportImageFrameXml(frame, PMString("img&1")));
  EXPECT_EQ(image.rfind("<Image><attrs>", 0), 0u) << image;
  EXPECT_NE(image.find("<attrs itemId=\"img&amp;1\"><attr name=\"LowResSrc\" value=\"\" /><attr name=\"HighResSrc\" "
                       "value=\"\" /></attrs></Image>"),
            std::string::npos)
      << image;

  // An id the server does not know, and an item locked on the server: sent once each, false.
  const int before = Requests("SetAttributesByXml");
  EXPECT_FALSE(SaveRectangleAttrs(fRect, PMString("no-such-item")));
  EXPECT_FALSE(SaveRectangleAttrs(fRect, PMString("page-3")));
  EXPECT_EQ(Requests("SetAttributesByXml"), before + 2);
  EXPECT_EQ(ServerItem("page-3")["attributes_xml"].AsString(), "");
  server->Script(R"({"op": "SetAttributesByXml", "http_status": 500})");
  EXPECT_FALSE(SaveEllipseAttrs(fEllipse, PMString("snippet-offer")));
}

// The frames of a list that have a server id: attributes by their node's kind (an image frame names
// its node's first child), the stories of the text frames, each where its frame item keeps its text
// (the title in its static-text item); the answer tells what the server kept.
TEST_F(FrameSaveTest, FrameSaveSendsLinkedItemsAndReportsWhatTheServerDidNotKeep) {
  const UIDRef photo = Items()->CreateGraphicFrame(host::SpreadLayerOf(fDoc, 0), PMRect(300, 300, 400, 400));
  SetPageItemTag(photo, "QuorvaneID", "frame-cover-photo");
  SetText(fTitle, "Spring & summer");
  UIDList items(fDoc.GetDataBase());
  for (const UIDRef& item : {fTitle, fRect, photo}) items.Append(item.GetUID());
  EXPECT_TRUE(SaveFramesToServer(ItemTree::kProjectTree, 1, 1, items));
  EXPECT_EQ(ServerItem("frame-cover-title")["attributes_xml"].AsString(), Str(ExportTextFrameAttrs(fTitle)));
  EXPECT_EQ(ServerItem("frame-cover-photo")["attributes_xml"].AsString(),
            Str(ExportImageFrameXml(photo, PMString("frame-cover-photo-image"))));
  PMString story;
  GetFrameStoryXml(fTitle, story);
  EXPECT_NE(Str(story).find("Spring & summer"), std::string::npos) << Str(story);
  EXPECT_EQ(Field("text-cover-title", "Content"), Str(story));
  EXPECT_EQ(ServerItem("frame-cover-title")["content_xml"].AsString(), "");
  EXPECT_EQ(ServerItem("frame-cover-photo")["content_xml"].AsString(), "");

  // Text only, and no text frame among the items: nothing is sent.
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_TRUE(SaveFramesToServer(ItemTree::kProjectTree, 0, 1, UIDList(photo)));
  EXPECT_EQ(Requests("SetItemsByXml") + Requests("SetItemsContentByXml") + Requests("CreateStaticTextItem"), 0);

  // Failures of the attribute list or of the text make the save false; an empty list is told and
  // sends nothing.
  const char* failures[] = {R"({"op": "SetItemsByXml", "http_status": 500})",
                            R"({"op": "SetItemsByXml", "reply": {"SetItemsByXmlResult": "FAILED"}})",
                            R"({"op": "CreateStaticTextItem", "reply": {"CreateStaticTextItemResult": false}})"};
  for (const char* failure : failures) {
    server->Script(failure);
    EXPECT_FALSE(SaveFramesToServer(ItemTree::kProjectTree, 1, 1, items)) << failure;
  }
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const size_t from = JournalSize();
  EXPECT_FALSE(SaveFramesToServer(ItemTree::kProjectTree, 1, 1, UIDList(fDoc.GetDataBase())));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning 0x149700kNoFramesToSaveStringKey"});
  EXPECT_EQ(server->Requests().size(), 0u);
}

// The dialog's choices decide what is saved: the layout host asks with the save-options dialog, the
// copy-editing host with an OK/Cancel question and saves text only.
TEST_F(FrameSaveTest, TheFramesDialogSavesWhatTheUserChoseAndTellsTheOutcome) {
  SetText(fTitle, "Chosen");
  Hold({"page-cover"});
  struct Case {
    const char* name;
    uint16 featureSet;
    std::vector<std::pair<std::string, std::string>> answers;
    const char* failure;  // a script entry, or null
    int attributeLists, textLists;
    std::vector<std::string> alerts;
  };
  const std::string saved = "information 0x149700kItemsSavedRemindMasterStringKey";
  const Case cases[] = {
      {"frames only", 0x0100, {{"dialog", "ok"}}, nullptr, 1, 0, {saved}},
      {"frames and content", 0x0100, {{"dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on")}, {"dialog", "ok"}}, nullptr, 1, 1, {saved}},
      {"cancelled", 0x0100, {{"dialog", "cancel"}}, nullptr, 0, 0, {}},
      {"refused", 0x0100, {{"dialog", "ok"}}, R"({"op": "SetItemsByXml", "reply": {"SetItemsByXmlResult": ""}})", 1,
       0, {"error The item could not be saved: the server answered that it did not store all of it."}},
      {"unanswered", 0x0100, {{"dialog", "ok"}}, R"({"op": "SetItemsByXml", "drop": true})", 1, 0,
       {"error The item could not be saved: the server gave no answer."}},
      {"refused with a reason", 0x0100, {{"dialog", "ok"}},
       R"({"op": "SetItemsByXml", "fault": {"code": "Receiver", "reason": "disk full"}})", 1, 0,
       {"error The item could not be saved: the server refused it: disk full."}},
      // The text is stored after the refused list: the reason is still the refusal's own.
      {"refused with a reason, then the content stored", 0x0100,
       {{"dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on")}, {"dialog", "ok"}},
       R"({"op": "SetItemsByXml", "fault": {"code": "Receiver", "reason": "disk full"}})", 1, 1,
       {"error The item could not be saved: the server refused it: disk full."}},
      // Where the title's text lives could not be asked: it is written neither into its static-text
      // item nor into the frame's content, and the save is not told as done.
      {"where the text lives unanswered", 0x0100,
       {{"dialog", host::ui::DialogAction("check", kSaveSecondCheckWidgetID, "on")}, {"dialog", "ok"}},
       R"({"op": "GetFrameChildId", "match": {"itemId": "frame-cover-title"}, "drop": true})", 1, 0,
       {"error The item could not be saved: the server gave no answer."}},
      {"copy-editing host", 0x0200, {{"alert", "OK"}}, nullptr, 0, 1, {"modal 0x149700kMTButtonEvents30StringKey", saved}},
      {"copy-editing host cancelled", 0xFF00, {{"alert", "Cancel"}}, nullptr, 0, 0,
       {"modal 0x149700kMTButtonEvents30StringKey"}},
      // The user's other session checked the page in since: asked when the save runs, the server
      // answers that the user no longer holds it.
      {"the page no longer held", 0x0100, {{"dialog", "ok"}},
       R"({"op": "CheckItemIsCheckedOut", "match": {"itemID": "page-cover"}, "reply": {"CheckItemIsCheckedOutResult": false}})",
       0, 0, {"error These pages are not checked out to you, and nothing was saved into them: Cover page"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::SetLocaleFeatureSet(c.featureSet);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    for (const auto& [question, answer] : c.answers) host::QueueAnswer(question, answer);
    if (c.failure) server->Script(c.failure);
    const size_t from = JournalSize();
    EXPECT_EQ(SaveFramesDialog(ItemTree::kProjectTree, PMString("page-cover")), 0);
    EXPECT_EQ(Requests("SetItemsByXml"), c.attributeLists);
    // The title's text goes into its static-text item.
    EXPECT_EQ(Requests("CreateStaticTextItem"), c.textLists);
    EXPECT_EQ(Requests("SetItemsContentByXml"), 0);
    EXPECT_EQ(Alerts(from), c.alerts);
  }
  host::SetLocaleFeatureSet(0x0100);
  EXPECT_NE(Field("text-cover-title", "Content").find("Chosen"), std::string::npos);
  EXPECT_EQ(ServerItem("frame-cover-title")["content_xml"].AsString(), "");
}

// The frames of a snippet are those linked to its children: when the read of its children fails,
// now or before the save (kept on the node), they are not known. Nothing is sent, and the error
// names the snippet with the reason instead of saying there were no frames to save.
TEST_F(FrameSaveTest, TheFramesDialogTellsASnippetWhoseChildrenCouldNotBeRead) {
  Hold({"page-cover"});
  for (const bool failedBefore : {false, true}) {
    SCOPED_TRACE(failedBefore ? "read failed before" : "read failed now");
    ResetTreeNodeChildren(PMString("page-cover"), ItemTree::kProjectTree);
    server->Control("POST", "reset", R"({"what": ["requests", "scripts"]})");
    server->Script(R"({"op": "CollectDataStringCaller", "fault": {"code": "Receiver", "reason": "index rebuilding"}})");
    if (failedBefore) {
      ASSERT_TRUE(CountNodeChildren(PMString("page-cover"), ItemTree::kProjectTree).Failed());
    }
    host::QueueAnswer("dialog", "ok");
    const size_t from = JournalSize();
    EXPECT_EQ(SaveFramesDialog(ItemTree::kProjectTree, PMString("page-cover")), 0);
    EXPECT_EQ(Requests("CollectDataStringCaller"), 1);
    EXPECT_EQ(Requests("SetItemsByXml"), 0);
    const std::vector<std::string> alerts = Alerts(from);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "error What these hold could not be read from the server (the server refused it: index "
                             "rebuilding), so the frames linked to it were not saved: Cover page");
  }
}

// The switch: a marked frame loses its static-text item; a frame without one records its field, or
// gets a static-text item holding its story when it has more than one character.
TEST_F(FrameSaveTest, TheStaticDynamicSwitchRecordsFieldOrStaticTextOnTheServer) {
  struct Case {
    const char* name;
    bool withStaticText;
    const char* mark;       // the "StaticToDynamic" tag
    const char* fieldName;  // the "QuorvaneFieldname" tag
    const char* text;
    bool staticTextAfter;   // a P_Text child exists afterwards
    const char* content;    // its "Content" holds this, when it exists
    const char* itemField;  // "Item Field" afterwards
    const char* reference;  // "Item Reference" afterwards
    int deletes;            // DeleteItem calls
  };
  const Case cases[] = {
      {"unbound frame with text", false, "", "", "Hello", true, "Hello", "(unset)", "(unset)", 0},
      {"unbound empty frame", false, "", "", "", false, "", "(unset)", "(unset)", 0},
      {"field frame", false, "", "Title", "Hello", false, "", "Title", "content-lamp", 0},
      {"static text kept", true, "", "Title", "Hello", true, "old", "(unset)", "(unset)", 0},
      {"switched to a field", true, "TRUE", "Title", "Hello", false, "", "Title", "content-lamp", 1},
      {"switched back to static text", true, "true", "", "Again", true, "Again", "(unset)", "(unset)", 1},
      {"marked without static text", false, "true", "Body", "", false, "", "Body", "content-lamp", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = NewServerItem("P_TextFrame", "page-2", "TextFrame");
    if (c.withStaticText) {
      ASSERT_TRUE(GetPanelServiceClient()->CreateStaticTextItem(PMString(id.c_str()), PMString("old"), PMString("text")).value());
    }
    const UIDRef frame = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(300, 50, 500, 150));
    SetPageItemTag(frame, "QuorvaneID", id.c_str());
    SetPageItemTag(frame, "StaticToDynamic", c.mark);
    SetPageItemTag(frame, "QuorvaneFieldname", c.fieldName);
    SetPageItemTag(frame, "ItemReferenceID", "content-lamp");
    SetText(frame, c.text);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    EXPECT_TRUE(SwitchStaticDynamicText(frame));
    const std::vector<std::string> children = ServerChildren(id);
    ASSERT_EQ(children.size(), c.staticTextAfter ? 1u : 0u);
    if (c.staticTextAfter) {
      EXPECT_NE(Field(children[0], "Content").find(c.content), std::string::npos);
    }
    EXPECT_EQ(Field(id, "Item Field"), c.itemField);
    EXPECT_EQ(Field(id, "Item Reference"), c.reference);
    EXPECT_EQ(Requests("DeleteItem"), c.deletes);
    EXPECT_EQ(Tag(frame, "StaticToDynamic"), "");
  }

  // A question that goes unanswered, or a static-text item the server does not delete, leaves the
  // frame as it was: marked, its static text in place, nothing written, and the switch not done.
  const struct {
    const char* name;
    const char* script;
    int deletes;
  } faults[] = {
      {"static text unanswered", R"({"op": "GetFrameChildId", "drop": true})", 0},
      {"delete refused", R"({"op": "DeleteItem", "reply": {"DeleteItemResult": "FAILED"}})", 1},
      {"delete unanswered", R"({"op": "DeleteItem", "drop": true})", 1},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string id = NewServerItem("P_TextFrame", "page-2", "TextFrame");
    ASSERT_TRUE(GetPanelServiceClient()->CreateStaticTextItem(PMString(id.c_str()), PMString("old"), PMString("text")).value());
    const std::vector<std::string> before = ServerChildren(id);
    const UIDRef frame = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc, 1), PMRect(300, 50, 500, 150));
    SetPageItemTag(frame, "QuorvaneID", id.c_str());
    SetPageItemTag(frame, "StaticToDynamic", "true");
    SetPageItemTag(frame, "QuorvaneFieldname", "Title");
    SetPageItemTag(frame, "ItemReferenceID", "content-lamp");
    SetText(frame, "Hello");
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    server->Script(f.script);
    EXPECT_FALSE(SwitchStaticDynamicText(frame));
    EXPECT_EQ(Requests("DeleteItem"), f.deletes);
    EXPECT_EQ(ServerChildren(id), before);
    EXPECT_EQ(Field(before[0], "Content"), "old");
    EXPECT_EQ(Field(id, "Item Field"), "(unset)");
    EXPECT_EQ(Requests("SetDataFieldValue") + Requests("CreateStaticTextItem"), 0);
    EXPECT_EQ(Tag(frame, "StaticToDynamic"), "true");
  }

  // A parent whose "Item Reference" is set keeps the frame's own unset; a frame without a server id
  // asks nothing.
  ASSERT_EQ(GetPanelServiceClient()->SetDataFieldValue(PMString("page-cover"), PMString("Item Reference"),
                                                       PMString("content-vase")).value(),
            1);
  SetPageItemTag(fTitle, "StaticToDynamic", "true");
  SetPageItemTag(fTitle, "QuorvaneFieldname", "Body");
  SetPageItemTag(fTitle, "ItemReferenceID", "content-lamp");
  SwitchStaticDynamicText(fTitle);
  EXPECT_FALSE(ServerHas("text-cover-title"));
  EXPECT_EQ(Field("frame-cover-title", "Item Field"), "Body");
  EXPECT_EQ(Field("frame-cover-title", "Item Reference"), "content-chair");  // as it was
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  SwitchStaticDynamicText(fRect);
  EXPECT_EQ(server->Requests().size(), 0u);
}

}  // namespace
