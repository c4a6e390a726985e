// The drop of a content-browser item onto a group on the layout, run directly with a drop site on
// the front document against the loopback content server: the group's field frames are filled
// again with the dropped item and record it as their item reference.
#include <string>

#include "document_builder/TextFrameLinks.h"
#include "host/Locale.h"
#include "panels/CBItemDrop.h"
#include "panels/tests/DropFixture.h"

namespace {

using qvtest::StoryText;
using qvtest::StyleAt;

class CBItemDropTest : public DropFixture {
 protected:
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    DropFixture::TearDown();
  }
  // The template group: a text frame of the field Title, an image frame of Picture with a picture,
  // an empty one linked to the cover's photo frame, a text frame without field, all of the chair.
  void MakeTemplate() {
    fFrames["title"] = Frame("text", PMRect(-290, -390, -130, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"},
                              {"ItemReferenceID", "content-chair"}, {"ItemReferenceDisplayName", "Lounge chair"}});
    InsertText(fFrames["title"], "Lounge chair", "Caption");
    fFrames["photo"] = Frame("image", PMRect(-290, -320, -210, -260),
                             {{"QuorvaneID", "leaf-photo"}, {"QuorvaneFieldname", "Picture"},
                              {"ItemReferenceID", "content-chair"}, {"QuorvaneMediaID", "media-chair"}});
    fOldPicture = PlaceOldPicture(fFrames["photo"]);
    SetTag(FirstChild(fFrames["photo"]), "QuorvaneID", "image-old");
    fFrames["empty"] = Frame("image", PMRect(-190, -320, -110, -260),
                             {{"QuorvaneID", "frame-cover-photo"}, {"QuorvaneFieldname", "Picture"},
                              {"ItemReferenceID", "content-chair"}});
    fFrames["plain"] = Frame("text", PMRect(-90, -320, -10, -260), {{"QuorvaneID", "leaf-plain"}});
    InsertText(fFrames["plain"], "Static", "Caption");
    UIDList members(fDoc.document.GetDataBase());
    for (const char* name : {"title", "photo", "empty", "plain"}) members.Append(fFrames[name].GetUID());
    fFrames["group"] = Items()->Group(members);
    ASSERT_TRUE(fFrames["group"].IsValid());
  }
  DropSite Lamp(const PMPoint& point) const { return Site(point, "content-lamp", "", "", "Desk lamp"); }
  PMPoint OverGroup() { return Over(fFrames["title"]); }

  std::string fOldPicture;
};

// Every field frame of the group shows the lamp: the text rendered keeping its style, the
// pictures relinked or placed (the content keeping or getting its server id), each frame tagged
// with the lamp as its item reference; the frames keep their fields and media ids, and a text
// frame without a field whose server item has no content-merge child is left alone.
TEST_F(CBItemDropTest, TheGroupsFieldFramesShowTheDroppedItem) {
  MakeTemplate();
  EXPECT_EQ(DropContentBrowserItem(Lamp(OverGroup())), kSuccess);
  EXPECT_EQ(StoryText(fFrames["title"]), "Desk lamp\r");
  EXPECT_EQ(StyleAt(fFrames["title"], 0), "Caption");
  const std::string lamp = ImageFileOf(fFrames["photo"]);
  EXPECT_EQ(lamp.rfind(CacheFolder() + "/media-lamp.", 0), 0u) << lamp;
  EXPECT_EQ(Tag(FirstChild(fFrames["photo"]), "QuorvaneID"), "image-old");
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), lamp);
  EXPECT_EQ(Tag(FirstChild(fFrames["empty"]), "QuorvaneID"), "frame-cover-photo-image");
  for (const char* name : {"title", "photo", "empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceID"), "content-lamp");
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceDisplayName"), "Desk lamp");
  }
  EXPECT_EQ(Tag(fFrames["title"], "QuorvaneFieldname"), "Title");
  EXPECT_EQ(Tag(fFrames["photo"], "QuorvaneFieldname"), "Picture");
  EXPECT_EQ(Tag(fFrames["photo"], "QuorvaneMediaID"), "media-chair");
  EXPECT_EQ(Tag(fFrames["empty"], "QuorvaneMediaID"), "<unset>");
  EXPECT_EQ(StoryText(fFrames["plain"]), "Static\r");
  EXPECT_EQ(Tag(fFrames["plain"], "ItemReferenceID"), "<unset>");
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_EQ(renders[0]["values"]["itemId"].AsString(), "leaf-title");
  EXPECT_EQ(renders[0]["values"]["contentItemId"].AsString(), "content-lamp");
  EXPECT_EQ(renders[0]["values"]["contentFieldName"].AsString(), "Title");
  // The content-merge question was asked for the frame without a field only.
  const qvtest::Json merges = server->Requests("GetFrameChildId");
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0]["values"]["itemId"].AsString(), "leaf-plain");
}

// A text frame without a field whose server item has a content-merge child is rendered with the
// dropped item as rendering and content, keeping its style, and tagged with it.
TEST_F(CBItemDropTest, ATextFrameOfAContentMergeItemIsRenderedWithTheDroppedItem) {
  MakeTemplate();
  server->Script(R"({"op": "GetFrameChildId", "match": {"itemId": "leaf-plain"},
                     "reply": {"GetFrameChildIdResult": "merge-child"}})");
  server->Script(R"({"op": "RenderItem", "match": {"itemId": "leaf-plain"},
                     "reply": {"RenderItemResult": ")" + server->Url() + R"(quillworks/files/fields/content-lamp/Body.xml"}})");
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(StoryText(fFrames["plain"]), "Brass arm, linen shade.\r");
  EXPECT_EQ(StyleAt(fFrames["plain"], 0), "Caption");
  EXPECT_EQ(Tag(fFrames["plain"], "ItemReferenceID"), "content-lamp");
  EXPECT_EQ(Tag(fFrames["plain"], "QuorvaneFieldname"), "<unset>");
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 2u);
  EXPECT_EQ(renders[1]["values"]["renderId"].AsString(), "content-lamp");
  EXPECT_EQ(renders[1]["values"]["contentFieldName"].AsString(), "");
}

// A failed download keeps each picture and the frame's item reference; a failed render leaves the
// text frame as it was.
TEST_F(CBItemDropTest, FailedCallsLeaveTheirFramesAsTheyWere) {
  MakeTemplate();
  server->Script(R"({"op": "DownloadMediaItemByFieldName", "times": -1, "http_status": 500})");
  server->Script(R"({"op": "RenderItem", "times": -1, "fault": {"code": "Receiver", "reason": "render failed"}})");
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), "");
  EXPECT_EQ(StoryText(fFrames["title"]), "Lounge chair\r");
  for (const char* name : {"title", "photo", "empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceID"), "content-chair");
  }
}

// A threaded story inside the group is rendered once, through its first frame.
TEST_F(CBItemDropTest, AThreadedStoryIsRenderedOnce) {
  const UIDRef first = Frame("text", PMRect(-290, -390, -210, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  const UIDRef second = Frame("text", PMRect(-190, -390, -110, -330),
                              {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  LinkTextFrames(first, second);
  UIDList members(fDoc.document.GetDataBase());
  members.Append(second.GetUID());
  members.Append(first.GetUID());
  ASSERT_TRUE(Items()->Group(members).IsValid());
  DropContentBrowserItem(Lamp(Over(first)));
  EXPECT_EQ(server->Requests("RenderItem").size(), 1u);
  EXPECT_EQ(StoryText(first), "Desk lamp\r");
  EXPECT_EQ(Tag(first, "ItemReferenceID"), "content-lamp");
  EXPECT_EQ(Tag(second, "ItemReferenceID"), "<unset>");
}

// On the copy-editing host a locked frame without server id is skipped and one with a server id
// stops the drop with an information alert; the frames done before it stay done.
TEST_F(CBItemDropTest, ALockedLinkedFrameStopsTheDropOnTheCopyEditingHost) {
  MakeTemplate();
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  LockFrame(fFrames["photo"]);
  const size_t from = JournalSize();
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"information kItemWasNotCheckedOutBefore"});
  EXPECT_EQ(StoryText(fFrames["title"]), "Desk lamp\r");
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), "");
  EXPECT_EQ(Tag(fFrames["empty"], "ItemReferenceID"), "content-chair");

  // Without its server id the locked frame is only skipped.
  SetTag(fFrames["photo"], "QuorvaneID", "");
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(Tag(fFrames["photo"], "ItemReferenceID"), "content-chair");
  EXPECT_EQ(ImageFileOf(fFrames["empty"]).rfind(CacheFolder() + "/media-lamp.", 0), 0u);

  // On the layout host the lock does not matter.
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(Tag(fFrames["photo"], "ItemReferenceID"), "content-lamp");
}

// Outside a group (a frame alone, empty layout) the drop does nothing.
TEST_F(CBItemDropTest, ADropOutsideAGroupDoesNothing) {
  const UIDRef alone = Frame("text", PMRect(-290, -390, -210, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  const PMRect page = PasteboardBounds(fDoc.page);
  for (const PMPoint& point : {Over(alone), PMPoint(page.Left() - 100, page.Top())}) {
    EXPECT_EQ(DropContentBrowserItem(Lamp(point)), kSuccess);
    EXPECT_EQ(Tag(alone, "ItemReferenceID"), "<unset>");
  }
  EXPECT_EQ(server->Requests("RenderItem").size(), 0u);
}

}  // namespace
