// The drop of a content-browser field onto the layout, run directly with a drop site on the front
// document against the loopback content server: text fields rendered into the text frame under
// the point or a new one at the point, image fields put into the graphic frame under the point or
// placed at the point, and the tags each case writes.
#include <string>

#include "document_helpers/TextFrameLinks.h"
#include "ISpread.h"
#include "drag_and_drop/CBFieldDrop.h"
#include "tests/panels/DropFixture.h"

namespace {

using qvtest::StoryText;
using qvtest::StyleAt;

class CBFieldDropTest : public DropFixture {
 protected:
  void SetUp() override {
    DropFixture::SetUp();
    // The content browser's field tree shows the drop template's fields.
    InterfacePtr<IProjectTVDataModel> fields = Model(ItemTree::kContentFields);
    ASSERT_TRUE(fields);
    fields->SetRoot(PMString("template-drop"), kFalse, kFalse, kContentFieldsTreeKind);
    ASSERT_EQ(fields->GetChildCount(PMString("template-drop")), 4);
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  }
  // A drag of the field node of the drop template (its id, its name) for the chair.
  static DropSite Field(const PMPoint& point, const char* nodeId, const char* name) {
    return Site(point, nodeId, "content-chair", name, "Lounge chair");
  }
  // A point over no page item: the pasteboard left of the page.
  PMPoint Empty() const {
    const PMRect page = PasteboardBounds(fDoc.page);
    return PMPoint(page.Left() - 200, page.Top() + 50);
  }
  static std::vector<std::string> Tags(const UIDRef& item) {
    std::vector<std::string> tags;
    for (const char* key : {"QuorvaneFieldname", "ItemReferenceID", "ItemReferenceDisplayName", "QuorvaneMediaID",
                            "StaticToDynamic"})
      tags.push_back(std::string(key) + "=" + Tag(item, key));
    return tags;
  }
  static std::vector<std::string> FieldTags(const char* field, const char* media = "<unset>",
                                            const char* dynamic = "<unset>") {
    return {std::string("QuorvaneFieldname=") + field, "ItemReferenceID=content-chair",
            "ItemReferenceDisplayName=Lounge chair", std::string("QuorvaneMediaID=") + media,
            std::string("StaticToDynamic=") + dynamic};
  }
  static std::vector<std::string> NoTags() {
    return {"QuorvaneFieldname=<unset>", "ItemReferenceID=<unset>", "ItemReferenceDisplayName=<unset>",
            "QuorvaneMediaID=<unset>", "StaticToDynamic=<unset>"};
  }
};

// A text field dropped on empty pasteboard makes a 112 x 112 text frame whose left-top corner is
// the drop point, renders the chair's title into it and tags it with the field and the item.
TEST_F(CBFieldDropTest, ATextFieldOnEmptyLayoutMakesATaggedFrameAtThePoint) {
  const PMPoint point = Empty();
  const int32 before = PageItems().Length();
  EXPECT_EQ(DropContentBrowserField(Field(point, "field-drop-title", "Title")), kSuccess);
  const UIDList items = PageItems();
  ASSERT_EQ(items.Length(), before + 1);
  const UIDRef frame = items.GetRef(items.Length() - 1);
  const PMRect bounds = PasteboardBounds(frame);
  EXPECT_DOUBLE_EQ(ToDouble(bounds.Left()), ToDouble(point.X()));
  EXPECT_DOUBLE_EQ(ToDouble(bounds.Top()), ToDouble(point.Y()));
  EXPECT_DOUBLE_EQ(ToDouble(bounds.Width()), 112.0);
  EXPECT_DOUBLE_EQ(ToDouble(bounds.Height()), 112.0);
  EXPECT_EQ(StoryText(frame), "Lounge chair\r");
  EXPECT_EQ(Tags(frame), FieldTags("Title"));
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_EQ(renders[0]["values"]["itemId"].AsString(), "");
  EXPECT_EQ(renders[0]["values"]["contentItemId"].AsString(), "content-chair");
  EXPECT_EQ(renders[0]["values"]["contentFieldName"].AsString(), "Title");
}

// On a spread below the first the new frame lands at the point too: the pasteboard point is
// turned into the spread's own coordinates.
TEST_F(CBFieldDropTest, ANewTextFrameLandsAtThePointOnAnySpread) {
  const host::TestDocument doc = host::NewTestDocument(PMString("Two spreads"), 2, 1);
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() == 2);
  const UIDRef second(doc.document.GetDataBase(), pages->GetNthPageUID(1));
  Layout()->SetPage(second.GetUID());
  const PMRect page = PasteboardBounds(second);
  const PMPoint point(page.Left() + 30, page.Top() + 40);
  DropContentBrowserField(Field(point, "field-drop-title", "Title"));
  InterfacePtr<IHierarchy> layer(host::SpreadLayerOf(doc.document, 1), kHierarchyIID);
  ASSERT_TRUE(layer && layer->GetChildCount() == 1);
  const UIDRef frame(doc.document.GetDataBase(), layer->GetChildUID(0));
  EXPECT_EQ(PasteboardBounds(frame).LeftTop(), point);
  EXPECT_EQ(StoryText(frame), "Lounge chair\r");
}

// An existing text frame is rendered into keeping its paragraph style. Its tags change only when
// it shows a field already or the modifier is held; a locked frame is refused with a warning.
TEST_F(CBFieldDropTest, ATextFieldOnATextFrameReplacesItsTextAndTagsByTheFrame) {
  const struct {
    const char* what;
    const char* fieldTag;  // "" leaves the frame without one
    bool modifier;
    bool locked;
    const char* text;
    std::vector<std::string> tags;
    std::vector<std::string> alerts;
  } cases[] = {
      {"no field tag", "", false, false, "Lounge chair\r", NoTags(), {}},
      {"no field tag, modifier", "", true, false, "Lounge chair\r", FieldTags("Title"), {}},
      {"a field tag", "Body", false, false, "Lounge chair\r", FieldTags("Title"), {}},
      {"locked", "Body", false, true, "Old text\r", FieldTags("Body"), {"warning kItemCannotBeDroppedHereStringKey"}},
  };
  double x = -290;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> tags;
    if (*c.fieldTag) {
      tags = {{"QuorvaneFieldname", c.fieldTag}, {"ItemReferenceID", "content-chair"},
              {"ItemReferenceDisplayName", "Lounge chair"}};
    }
    const UIDRef frame = Frame("text", PMRect(x, -390, x + 80, -330), tags);
    x += 100;
    InsertText(frame, "Old text", "Caption");
    if (c.locked) {
      LockFrame(frame);
    }
    const int32 before = PageItems().Length();
    const size_t from = JournalSize();
    HoldModifier(c.modifier);
    DropContentBrowserField(Field(Over(frame), "field-drop-title", "Title"));
    HoldModifier(false);
    EXPECT_EQ(StoryText(frame), c.text);
    EXPECT_EQ(StyleAt(frame, 0), "Caption");
    EXPECT_EQ(Tags(frame), c.tags);
    EXPECT_EQ(AlertKeys(from), c.alerts);
    EXPECT_EQ(PageItems().Length(), before);
  }
}

// A frame linked to a server item whose first child is static text ("P_Text"): without the
// modifier the text is replaced and the frame stops showing its field; with it the frame becomes
// a dynamic field.
TEST_F(CBFieldDropTest, AFrameOfStaticServerTextBecomesAFieldOnlyWithTheModifier) {
  for (bool modifier : {false, true}) {
    SCOPED_TRACE(modifier ? "modifier" : "no modifier");
    const UIDRef frame = Frame("text", PMRect(-290, -390, -130, -330),
                               {{"QuorvaneID", "frame-cover-title"}, {"QuorvaneFieldname", "Body"}});
    InsertText(frame, "Spring chairs", "Title");
    HoldModifier(modifier);
    DropContentBrowserField(Field(Over(frame), "field-drop-title", "Title"));
    HoldModifier(false);
    EXPECT_EQ(StoryText(frame), "Lounge chair\r");
    EXPECT_EQ(StyleAt(frame, 0), "Title");
    const std::vector<std::string> unchanged{"QuorvaneFieldname=Body", "ItemReferenceID=<unset>",
                                             "ItemReferenceDisplayName=<unset>", "QuorvaneMediaID=<unset>",
                                             "StaticToDynamic=<unset>"};
    EXPECT_EQ(Tags(frame), modifier ? FieldTags("Title", "<unset>", "true") : unchanged);
    Items()->Delete(UIDList(frame));
  }
}

// A threaded story is rendered and tagged through its first frame, whichever frame is hit.
TEST_F(CBFieldDropTest, AThreadedStoryIsRenderedThroughItsFirstFrame) {
  const UIDRef first = Frame("text", PMRect(-290, -390, -210, -330));
  const UIDRef second = Frame("text", PMRect(-190, -390, -110, -330));
  LinkTextFrames(first, second);
  DropContentBrowserField(Field(Over(second), "field-drop-title", "Title"));
  EXPECT_EQ(StoryText(first), "Lounge chair\r");
  EXPECT_EQ(Tags(first), NoTags());
  HoldModifier(true);
  DropContentBrowserField(Field(Over(second), "field-drop-title", "Title"));
  HoldModifier(false);
  EXPECT_EQ(Tags(first), FieldTags("Title"));
  EXPECT_EQ(Tags(second), NoTags());
}

// A render that gives no file, or a rendition that cannot fill the frame, leaves no new frame
// behind and says why; a field that is neither text nor image places nothing, asks nothing and
// says so.
TEST_F(CBFieldDropTest, NoRenditionLeavesNoNewFrameAndOtherFieldsSayTheyCannotBePlaced) {
  const struct {
    const char* what;
    std::string script;
    const char* told;
  } renders[] = {
      // A refusal with a reason of the server's is told by that reason.
      {"fault", R"({"op": "RenderItem", "fault": {"code": "Receiver", "reason": "render failed"}})",
       "error It was not done: the server refused it: render failed."},
      {"empty answer", R"({"op": "RenderItem", "reply": {"RenderItemResult": ""}})",
       "warning kRenditionNotAvailableStringKey"},
      {"dropped", R"({"op": "RenderItem", "drop": true})", "error kServerUnansweredStringKey"},
      {"session ended",
       R"({"op": "RenderItem", "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "error kSessionEndedStringKey"},
      {"no text frame's rendition",
       R"({"path": "/quillworks/files/fields/content-chair/Title.xml", "raw": )"
       R"("<?xml version=\"1.0\"?><Rectangle Z-Index=\"0\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>"})",
       "warning kItemCannotBeDroppedHereStringKey"},
  };
  for (const auto& c : renders) {
    SCOPED_TRACE(c.what);
    server->Script(c.script);
    const int32 before = PageItems().Length();
    const size_t from = JournalSize();
    DropContentBrowserField(Field(Empty(), "field-drop-title", "Title"));
    EXPECT_EQ(PageItems().Length(), before);
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>{c.told});
  }

  // The field's kind decides, not a word its type holds: a type the table does not know is no
  // text or image field, whatever it spells.
  for (const char* type : {"Number field", "Context", "Image gallery link", "Text field list"}) {
    SCOPED_TRACE(type);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    Serve("field-drop-price", Item("field-drop-price", type));
    Model(ItemTree::kContentFields)->RefreshNode(PMString("field-drop-price"));
    ASSERT_EQ(Str(GetNodeItemType(PMString("field-drop-price"), ItemTree::kContentFields)), type);
    const int32 before = PageItems().Length();
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    const size_t from = JournalSize();
    DropContentBrowserField(Field(Empty(), "field-drop-price", "Price"));
    EXPECT_EQ(PageItems().Length(), before);
    EXPECT_EQ(Calls("RenderItem") + Calls("GetMediaItemIDByFieldName"), 0);
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"warning kDropFieldKindStringKey"});
  }
}

// An image field on a graphic frame: an empty frame linked to a server item gets the picture
// placed, tagged with the media id, its content linked to the server item's first child; a frame
// with a picture is relinked and its content keeps its server id; a frame that shows a field (its
// server item's "Item Field") is tagged with the dropped field.
TEST_F(CBFieldDropTest, AnImageFieldGoesIntoTheGraphicFrameUnderThePoint) {
  const UIDRef empty = Frame("image", PMRect(-290, -390, -210, -330), {{"QuorvaneID", "frame-cover-photo"}});
  DropContentBrowserField(Field(Over(empty), "field-drop-picture", "Picture"));
  EXPECT_EQ(ImageFileOf(empty).rfind(CacheFolder() + "/media-chair.", 0), 0u) << ImageFileOf(empty);
  EXPECT_EQ(Tag(empty, "QuorvaneMediaID"), "media-chair");
  EXPECT_EQ(Tag(empty, "QuorvaneFieldname"), "");
  EXPECT_EQ(Tag(FirstChild(empty), "QuorvaneID"), "frame-cover-photo-image");
  EXPECT_EQ(Calls("DownloadMediaItemByFieldName"), 1);

  const UIDRef filled = Frame("image", PMRect(-190, -390, -110, -330), {{"QuorvaneID", "frame-cover-title"}});
  PlaceOldPicture(filled);
  SetTag(FirstChild(filled), "QuorvaneID", "image-old");
  DropContentBrowserField(Field(Over(filled), "field-drop-picture", "Picture"));
  // The chair's picture is in the cache now: no second download.
  EXPECT_EQ(Calls("DownloadMediaItemByFieldName"), 1);
  EXPECT_EQ(ImageFileOf(filled), ImageFileOf(empty));
  EXPECT_EQ(Tags(filled), FieldTags("Picture", ""));
  EXPECT_EQ(Tag(FirstChild(filled), "QuorvaneID"), "image-old");
}

// A failed download or media question never costs a frame its picture and writes no tag; with no
// frame under the point nothing is made. Each drop says the server gave no picture, or, for a call
// that went unanswered or found the session ended, that cause.
TEST_F(CBFieldDropTest, AFailedDownloadKeepsThePictureAndMakesNoFrame) {
  const struct {
    const char* what;
    const char* script;
    const char* told;
  } cases[] = {
      {"no file", R"({"op": "DownloadMediaItemByFieldName", "times": -1, "reply": {"DownloadMediaItemByFieldNameResult": ""}})",
       "warning kDropPictureMissingStringKey"},
      {"http error", R"({"op": "DownloadMediaItemByFieldName", "times": -1, "http_status": 500})",
       "error kServerUnansweredStringKey"},
      {"download dropped", R"({"op": "DownloadMediaItemByFieldName", "times": -1, "drop": true})",
       "error kServerUnansweredStringKey"},
      {"media question dropped", R"({"op": "GetMediaItemIDByFieldName", "times": -1, "drop": true})",
       "error kServerUnansweredStringKey"},
      {"session ended",
       R"({"op": "GetMediaItemIDByFieldName", "times": -1, "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "error kSessionEndedStringKey"},
  };
  const UIDRef filled = Frame("image", PMRect(-290, -390, -210, -330), {{"QuorvaneID", "frame-x"}});
  const std::string old = PlaceOldPicture(filled);
  const std::vector<std::string> tagsBefore = Tags(filled);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    server->Script(c.script);
    const int32 before = PageItems().Length();
    const size_t from = JournalSize();
    DropContentBrowserField(Field(Over(filled), "field-drop-picture", "Picture"));
    EXPECT_EQ(ImageFileOf(filled), old);
    EXPECT_EQ(Tags(filled), tagsBefore);
    DropContentBrowserField(Field(Empty(), "field-drop-picture", "Picture"));
    EXPECT_EQ(PageItems().Length(), before);
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>(2, c.told));
  }
}

// A locked graphic frame, empty or filled, keeps what it shows: the image field is refused with
// the warning before the media is asked for or fetched, as a locked text frame refuses a text.
TEST_F(CBFieldDropTest, ALockedGraphicFrameRefusesThePictureBeforeAnythingIsFetched) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "filled" : "empty");
    const UIDRef frame = Frame("image", filled ? PMRect(-290, -390, -210, -330) : PMRect(-190, -390, -110, -330),
                               {{"QuorvaneID", "frame-cover-photo"}});
    const std::string old = filled ? PlaceOldPicture(frame) : std::string();
    LockFrame(frame);
    const std::vector<std::string> tagsBefore = Tags(frame);
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    const size_t from = JournalSize();
    DropContentBrowserField(Field(Over(frame), "field-drop-picture", "Picture"));
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"warning kItemCannotBeDroppedHereStringKey"});
    EXPECT_EQ(ImageFileOf(frame), old);
    EXPECT_EQ(Tags(frame), tagsBefore);
    EXPECT_EQ(Calls("GetMediaItemIDByFieldName") + Calls("DownloadMediaItemByFieldName"), 0);
  }
}

// Beside a graphic frame (on a text frame or empty layout) the picture is placed as a new frame
// at the drop point and tagged with the field and the item.
TEST_F(CBFieldDropTest, AnImageFieldBesideAGraphicFrameIsPlacedAtThePoint) {
  const UIDRef text = Frame("text", PMRect(-290, -390, -210, -330));
  for (const PMPoint& point : {Over(text), Empty()}) {
    const int32 before = PageItems().Length();
    DropContentBrowserField(Field(point, "field-drop-picture", "Picture"));
    const UIDList items = PageItems();
    ASSERT_EQ(items.Length(), before + 1);
    const UIDRef placed = items.GetRef(items.Length() - 1);
    EXPECT_EQ(ImageFileOf(placed).rfind(CacheFolder() + "/media-chair.", 0), 0u);
    EXPECT_EQ(Tags(placed), FieldTags("Picture", ""));
    EXPECT_EQ(StoryText(text), "\r");
  }
}

// A QR field asks for no media id and looks nothing up in the cache; on a graphic frame that shows
// no field it is refused with an information alert and nothing changes.
TEST_F(CBFieldDropTest, AQrFieldWithoutAFieldOnTheFrameIsRefused) {
  const UIDRef frame = Frame("image", PMRect(-290, -390, -210, -330));
  const size_t from = JournalSize();
  DropContentBrowserField(Field(Over(frame), "field-drop-qr", "QR"));
  EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"information kItemCannotBeDroppedHereStringKey"});
  EXPECT_EQ(ImageFileOf(frame), "");
  EXPECT_EQ(Tags(frame), NoTags());
  EXPECT_EQ(Calls("GetMediaItemIDByFieldName"), 0);
  const qvtest::Json asked = server->Requests("DownloadMediaItemByFieldName");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["values"]["fieldName"].AsString(), "field-drop-qr");
}

}  // namespace
