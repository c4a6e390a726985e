// The extension-browser drop's work against the loopback content server: a rendering dropped on a
// text frame of a real document is rendered by the server (RenderItem for a linked frame,
// RenderTextFrame of the frame's own story otherwise), poured in keeping the paragraph style and
// recorded through the set-tag command; the refusals, the thread rule and a server that gives
// nothing change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drag_and_drop/RenderingDrop.h"
#include "tests/panels/RenderingMediaDropFixture.h"

namespace {

constexpr char kRendering[] = "render-price-tag";
constexpr char kRenderedText[] = "Lounge chair: 499.00\r";

class RenderingDropTest : public RenderingMediaDropFixture {
 protected:
  void SetUp() override {
    RenderingMediaDropFixture::SetUp();
    AddFrame("text", "text", PMRect(-250, -350, -50, -250));
    InsertText(Item("text"), "Old text", "Body");
    ForgetRequests();
  }

  void Drop(const UIDRef& target, const std::string& rendering = kRendering) {
    DropRenderingOnPageItem(fDoc.document, target, PMString(rendering.c_str()));
  }
  // RenderItem answers the demo rendition, whatever item it is asked for.
  void ServeRenditionForAnyItem() {
    server->Script(R"({"op": "RenderItem", "times": -1, "reply": {"RenderItemResult": ")" + server->Url() +
                   R"(quillworks/files/renditions/price-tag.xml"}})");
  }
  // Nothing was rendered, tagged or shown, the frame's text is as it was.
  void ExpectUnchanged(const UIDRef& frame, size_t from) {
    EXPECT_EQ(qvtest::StoryText(frame), "Old text\r");
    EXPECT_EQ(Tag(frame, "RenderingID"), "<unset>");
    EXPECT_TRUE(TagCommands(from).empty());
  }
};

// Whether the frame counts as linked decides the server call: any one of its server id, field and
// item reference tags makes it RenderItem with those values; none makes it RenderTextFrame with the
// frame's own story. Either way the rendition replaces the text keeping the frame's paragraph
// style, and one set-tag command writes "RenderingID".
TEST_F(RenderingDropTest, ATextFrameIsRenderedKeepingItsStyleAndTaggedThroughTheCommand) {
  const struct {
    const char* what;
    const char* serverId;
    const char* field;
    const char* reference;
    const char* op;
  } cases[] = {
      {"unlinked", "", "", "", "RenderTextFrame"},
      {"server id", "frame-cover-title", "", "", "RenderItem"},
      {"field", "", "Title", "", "RenderItem"},
      {"item reference", "", "", "content-chair", "RenderItem"},
      {"all three", "frame-cover-title", "Title", "content-chair", "RenderItem"},
  };
  ServeRenditionForAnyItem();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef frame = AddFrame(c.what, "text", PMRect(0, 0, 200, 100));
    InsertText(frame, "Old text", "Body");
    if (*c.serverId) SetTag(frame, "QuorvaneID", c.serverId);
    if (*c.field) SetTag(frame, "QuorvaneFieldname", c.field);
    if (*c.reference) SetTag(frame, "ItemReferenceID", c.reference);
    ForgetRequests();
    const size_t from = JournalSize();
    Drop(frame);

    EXPECT_EQ(Operations(), std::vector<std::string>{c.op});
    const qvtest::Json request = server->Requests(c.op)[0]["values"];
    EXPECT_EQ(request["renderId"].AsString(), kRendering);
    EXPECT_EQ(request["frameType"].AsString(), "P_TextFrame");
    if (std::string(c.op) == "RenderItem") {
      EXPECT_EQ(request["itemId"].AsString(), c.serverId);
      EXPECT_EQ(request["contentItemId"].AsString(), c.reference);
      EXPECT_EQ(request["contentFieldName"].AsString(), c.field);
    } else {
      EXPECT_NE(request["textFrameContent"].AsString().find("Old text"), std::string::npos)
          << request["textFrameContent"].AsString();
    }
    EXPECT_EQ(qvtest::StoryText(frame), kRenderedText);
    EXPECT_EQ(qvtest::StyleAt(frame, 0), "Body");
    EXPECT_EQ(qvtest::StyleAt(frame, 12), "Body");
    EXPECT_EQ(Tag(frame, "RenderingID"), kRendering);
    EXPECT_EQ(TagCommands(from), std::vector<std::string>{std::string(c.what) + ": RenderingID"});
    EXPECT_EQ(AlertKeys(from), None());
    // The link tags stay as they were.
    EXPECT_EQ(Tag(frame, "QuorvaneID"), *c.serverId ? c.serverId : "<unset>");
    EXPECT_EQ(Tag(frame, "QuorvaneFieldname"), *c.field ? c.field : "<unset>");
  }
}

// Nothing under the point, or no text frame there: the warning, nothing asked, nothing changed.
TEST_F(RenderingDropTest, ADropOnAnythingButATextFrameIsRefusedWithTheWarning) {
  AddFrame("image", "image", PMRect(0, 0, 100, 100));
  AddFrame("rect", "rect", PMRect(150, 0, 250, 100));
  AddFrame("filled", "image", PMRect(0, 150, 100, 250));
  const std::string picture = PlaceOldPicture(Item("filled"));

  for (const char* target : {"", "image", "rect", "filled"}) {
    SCOPED_TRACE(target);
    const size_t from = JournalSize();
    Drop(*target ? Item(target) : UIDRef());
    EXPECT_EQ(AlertKeys(from), One("warning kItemCannotBeDroppedHereStringKey"));
    EXPECT_TRUE(Operations().empty());
    EXPECT_TRUE(TagCommands(from).empty());
    if (*target) {
      EXPECT_EQ(Tag(Item(target), "RenderingID"), "<unset>");
    }
  }
  EXPECT_EQ(ImageFileOf(Item("filled")), picture);
  EXPECT_EQ(qvtest::StoryText(Item("text")), "Old text\r");
}

// A locked text frame on a page linked to no server page, linked to the server itself or not, keeps
// its text: the warning that the frame is locked in the document, nothing asked, nothing rendered
// or tagged.
TEST_F(RenderingDropTest, ALockedTextFrameKeepsItsTextAndNothingIsAsked) {
  for (const char* serverId : {"", "frame-cover-title"}) {
    SCOPED_TRACE(serverId);
    const std::string name = std::string("locked ") + serverId;
    const UIDRef locked = AddFrame(name.c_str(), "text", PMRect(0, 0, 200, 100));
    InsertText(locked, "Old text", "Body");
    if (*serverId) SetTag(locked, "QuorvaneID", serverId);
    LockFrame(locked);
    ServeRenditionForAnyItem();
    const size_t from = JournalSize();
    Drop(locked);
    EXPECT_EQ(AlertKeys(from), One("warning kFrameLockedInDocumentStringKey"));
    EXPECT_TRUE(Operations().empty());
    ExpectUnchanged(locked, from);
  }
}

// A rendering is given only to a frame that is alone or first in its thread: the first frame of a
// thread takes it, the second is refused with its own warning.
TEST_F(RenderingDropTest, OnlyTheFirstFrameOfAThreadTakesARendering) {
  const UIDRef second = AddFrame("second", "text", PMRect(0, 0, 200, 100));
  Thread(Item("text"), second);
  ASSERT_EQ(qvtest::StoryOf(second), qvtest::StoryOf(Item("text")));

  size_t from = JournalSize();
  Drop(second);
  EXPECT_EQ(AlertKeys(from), One("warning kRenderingNeedsFirstFrameStringKey"));
  EXPECT_TRUE(Operations().empty());
  ExpectUnchanged(Item("text"), from);
  EXPECT_EQ(Tag(second, "RenderingID"), "<unset>");

  from = JournalSize();
  Drop(Item("text"));
  EXPECT_EQ(Operations(), std::vector<std::string>{"RenderTextFrame"});
  EXPECT_EQ(qvtest::StoryText(Item("text")), kRenderedText);
  EXPECT_EQ(Tag(Item("text"), "RenderingID"), kRendering);
  EXPECT_EQ(TagCommands(from), std::vector<std::string>{"text: RenderingID"});
  EXPECT_EQ(AlertKeys(from), None());
}

// The server gives no rendition (an empty answer, a file it cannot serve): nothing changes, and the
// user is told the server gave no content. A render that the server refused with a reason of its
// own, that went unanswered or found the session ended changes nothing either, and the user is told
// that cause.
TEST_F(RenderingDropTest, NoRenditionFromTheServerChangesNothingAndSaysSo) {
  const struct {
    const char* what;
    std::string script;
    const char* told;
  } cases[] = {
      {"empty answer", R"({"op": "RenderTextFrame", "reply": {"RenderTextFrameResult": ""}})",
       "warning kRenditionNotAvailableStringKey"},
      {"fault", R"({"op": "RenderTextFrame", "fault": {"code": "Receiver", "reason": "render failed"}})",
       "error It was not done: the server refused it: render failed."},
      {"file missing", R"({"path": "/quillworks/files/renditions/price-tag.xml", "http_status": 404})",
       "warning kRenditionNotAvailableStringKey"},
      {"dropped", R"({"op": "RenderTextFrame", "drop": true})", "error kServerUnansweredStringKey"},
      {"session ended",
       R"({"op": "RenderTextFrame", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "error kSessionEndedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Script(c.script);
    const size_t from = JournalSize();
    Drop(Item("text"));
    EXPECT_EQ(AlertKeys(from), One(c.told));
    ExpectUnchanged(Item("text"), from);
  }
}

// A rendition that is no text frame's does not fit the frame: the information alert, the text
// stays and no tag is written.
TEST_F(RenderingDropTest, ARenditionThatDoesNotFitTheFrameShowsTheAlertAndWritesNoTag) {
  server->Script(R"({"path": "/quillworks/files/renditions/price-tag.xml", "http_status": 200, "raw": )"
                 R"("<?xml version=\"1.0\"?><Rectangle Z-Index=\"0\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>"})");
  const size_t from = JournalSize();
  Drop(Item("text"));
  EXPECT_EQ(Operations(), std::vector<std::string>{"RenderTextFrame"});
  EXPECT_EQ(AlertKeys(from), One("information kItemCannotBeDroppedHereStringKey"));
  ExpectUnchanged(Item("text"), from);
}

// The rendering id comes from the drag and names the rendition's cache folder: one that cannot be
// a folder name there sends nothing and changes nothing.
TEST_F(RenderingDropTest, ARenderingIdThatCannotNameACacheFolderSendsNothing) {
  for (const char* id : {"", "..", "{..}", "a/b", "..\\up", "c:d"}) {
    SCOPED_TRACE(id);
    const size_t from = JournalSize();
    Drop(Item("text"), id);
    EXPECT_TRUE(Operations().empty());
    EXPECT_EQ(AlertKeys(from), None());
    ExpectUnchanged(Item("text"), from);
  }
}

// "UseHighRes" (any case of "true") has the rendition's pictures fetched in high resolution.
TEST_F(RenderingDropTest, TheHighResolutionOptionChoosesTheRenditionsPictures) {
  const std::string rendition =
      R"(<?xml version=\"1.0\"?><TextFrame Z-Index=\"0\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\">)"
      R"(<ParagraphStyle Style=\"Title\">With a picture</ParagraphStyle>)"
      R"(<Image HighResSrc=\"pictures/chair.png\" LowResSrc=\"pictures/lamp.jpg\"/></TextFrame>)";
  for (const char* highRes : {"TRUE", "false"}) {
    SCOPED_TRACE(highRes);
    SetOption("UseHighRes", highRes);
    server->Script(R"({"path": "/quillworks/files/renditions/price-tag.xml", "http_status": 200, "raw": ")" +
                   rendition + R"("})");
    ForgetRequests();
    Drop(Item("text"));
    std::vector<std::string> files;
    const qvtest::Json requests = server->Requests();
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i]["kind"].AsString() == "file") files.push_back(requests[i]["path"].AsString());
    const std::string wanted = std::string(highRes) == "TRUE" ? "chair.png" : "lamp.jpg";
    const std::string other = std::string(highRes) == "TRUE" ? "lamp.jpg" : "chair.png";
    std::string all;
    for (const std::string& f : files) all += f + " ";
    EXPECT_NE(all.find(wanted), std::string::npos) << all;
    EXPECT_EQ(all.find(other), std::string::npos) << all;
  }
}

// In the drop frame the target is the page item under the drop point of the front layout view:
// a text frame there takes the rendering, the picture inside a graphic frame counts as that frame
// and is refused, and so is an empty place of the page.
TEST_F(RenderingDropTest, TheDropAtAPointTakesThePageItemUnderIt) {
  const UIDRef filled = AddFrame("filled", "image", PMRect(0, 0, 100, 100));
  PlaceOldPicture(filled);
  const struct {
    const char* what;
    PMPoint point;
    bool rendered;
  } cases[] = {
      {"picture in a frame", Over(filled), false},
      {"empty page", PMPoint(0, 700), false},
      {"text frame", Over(Item("text")), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetRequests();
    const size_t from = JournalSize();
    DropRenderingAtPoint(Site(c.point, kRendering));
    if (c.rendered) {
      EXPECT_EQ(Operations(), std::vector<std::string>{"RenderTextFrame"});
      EXPECT_EQ(qvtest::StoryText(Item("text")), kRenderedText);
      EXPECT_EQ(TagCommands(from), std::vector<std::string>{"text: RenderingID"});
    } else {
      EXPECT_EQ(AlertKeys(from), One("warning kItemCannotBeDroppedHereStringKey"));
      EXPECT_TRUE(Operations().empty());
      ExpectUnchanged(Item("text"), from);
    }
  }
}

}  // namespace
