// The image-viewer drop's work against the loopback content server: the media item comes from the
// image cache or is downloaded into it, goes into the graphic frame under the point (placed into
// an empty one, relinked in a filled one) and is recorded through the set-tag command; frames that
// show a field refuse it, and a failed download changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IGeometry.h"
#include "host/Faults.h"
#include "drag_and_drop/ImageViewerDrop.h"
#include "tests/panels/RenderingMediaDropFixture.h"

namespace {

class ImageViewerDropTest : public RenderingMediaDropFixture {
 protected:
  void SetUp() override {
    RenderingMediaDropFixture::SetUp();
    ForgetRequests();
  }

  void Drop(const UIDRef& target, const std::string& media = "media-chair") {
    DropMediaItemOnPageItem(target, PMPoint(0, 0), PMString(media.c_str()));
  }
  // A graphic frame, filled with the old picture when asked; its content gets the server id.
  UIDRef Frame(const char* name, bool filled, const char* serverId = "", const char* contentId = "") {
    const double x = -250 + 110 * static_cast<double>(fFrames.size() % 4);
    const double y = -350 + 110 * static_cast<double>(fFrames.size() / 4);
    const UIDRef frame = AddFrame(name, "image", PMRect(x, y, x + 100, y + 100));
    if (filled) {
      fOld = PlaceOldPicture(frame);
      if (*contentId) SetTag(FirstChild(frame), "QuorvaneID", contentId);
    }
    if (*serverId) SetTag(frame, "QuorvaneID", serverId);
    return frame;
  }
  std::string CachedMedia(const char* file) const { return CacheFolder() + "/" + file; }

  std::string fOld;
};

// Into an empty frame the media is placed; a filled frame is relinked to it. A frame linked to the
// server gives its new content the id of its item's first child (empty frame) or lets the content
// keep its id (filled frame). One set-tag command writes "QuorvaneMediaID" on the frame.
TEST_F(ImageViewerDropTest, TheMediaGoesIntoTheGraphicFrameUnderThePoint) {
  const struct {
    const char* what;
    bool filled;
    const char* serverId;
    const char* contentId;
    const char* contentIdAfter;
  } cases[] = {
      {"empty", false, "", "", "<unset>"},
      {"empty, linked", false, "frame-cover-photo", "", "frame-cover-photo-image"},
      {"filled", true, "", "old-image", "old-image"},
      {"filled, linked", true, "frame-cover-photo", "old-image", "old-image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef frame = Frame(c.what, c.filled, c.serverId, c.contentId);
    const size_t from = JournalSize();
    Drop(frame);
    EXPECT_EQ(ImageFileOf(frame), CachedMedia("media-chair.png"));
    EXPECT_EQ(ChildCount(frame), 1);
    EXPECT_EQ(Tag(FirstChild(frame), "QuorvaneID"), c.contentIdAfter);
    EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), "media-chair");
    EXPECT_EQ(Tag(frame, "QuorvaneID"), *c.serverId ? c.serverId : "<unset>");
    // A place into an empty frame first has the plug-in's replace responder clear the frame's
    // field tags; then the drop's own command writes the media id.
    std::vector<std::string> commands;
    if (!c.filled) commands.push_back(std::string(c.what) + ": ItemReferenceID QuorvaneFieldname QuorvaneMediaID");
    commands.push_back(std::string(c.what) + ": QuorvaneMediaID");
    EXPECT_EQ(TagCommands(from), commands);
    EXPECT_EQ(AlertKeys(from), None());
  }
  // The first drop downloaded the media into the image cache; the others took it from there.
  EXPECT_EQ(Calls("DownloadMediaItem"), 1);
  EXPECT_EQ(server->Requests("DownloadMediaItem")[0]["values"]["mediaID"].AsString(), "media-chair");
}

// Nothing under the point, or a page item that is no graphic frame: that item is left alone and
// the media is placed as a new frame with its left-top corner at the drop point, tagged with the
// media id directly (no set-tag command).
TEST_F(ImageViewerDropTest, WithoutAGraphicFrameUnderThePointTheMediaBecomesANewFrameThere) {
  const UIDRef text = AddFrame("text", "text", PMRect(-250, -350, -50, -250));
  InsertText(text, "Old text", "Body");
  const UIDRef rect = AddFrame("rect", "rect", PMRect(0, 0, 100, 100));
  const struct {
    const char* what;
    UIDRef target;
    PMPoint point;
  } cases[] = {
      {"nothing", UIDRef(), PMPoint(-200, 100)},
      {"text frame", text, PMPoint(-240, -340)},
      {"rectangle", rect, PMPoint(50, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDList before = PageItems();
    const size_t from = JournalSize();
    DropMediaItemOnPageItem(c.target, c.point, PMString("media-chair"));
    const UIDList after = PageItems();
    ASSERT_EQ(after.Length(), before.Length() + 1);
    const UIDRef made = after.GetRef(after.Length() - 1);
    EXPECT_EQ(before.Location(made.GetUID()), -1);
    InterfacePtr<IGeometry> geometry(made, kGeometryIID);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->GetBoundsInPasteboard().LeftTop(), c.point);
    EXPECT_EQ(ImageFileOf(made), CachedMedia("media-chair.png"));
    EXPECT_EQ(Tag(made, "QuorvaneMediaID"), "media-chair");
    // The only set-tag command is the replace responder's, clearing the new frame's field tags
    // when the image is placed; the media id is written after it, directly.
    EXPECT_EQ(TagCommands(from), One("?: ItemReferenceID QuorvaneFieldname QuorvaneMediaID"));
    EXPECT_EQ(AlertKeys(from), None());
  }
  EXPECT_EQ(qvtest::StoryText(text), "Old text\r");
  EXPECT_EQ(ChildCount(rect), 0);
  EXPECT_EQ(Tag(text, "QuorvaneMediaID"), "<unset>");
  EXPECT_EQ(Tag(rect, "QuorvaneMediaID"), "<unset>");
}

// A media file already in the cache, under any of the image extensions, is not downloaded again.
// (The stand-in reads no GIF data, and a cached file must hold the image its extension names, so
// the GIF's lookup is the image viewer's own test.)
TEST_F(ImageViewerDropTest, ACachedMediaFileIsPlacedWithoutADownload) {
  for (const char* file : {"media-lamp.jpeg", "media-vase.png"}) {
    SCOPED_TRACE(file);
    const std::string cached = CachedMedia(file);
    const bool png = std::string(file).find(".png") != std::string::npos;
    host::WriteImageFile(cached, png ? host::TestImage::kPng : host::TestImage::kJpeg, 6, 4);
    const UIDRef frame = Frame(file, false);
    const std::string media = std::string(file).substr(0, std::string(file).find('.'));
    Drop(frame, media);
    EXPECT_EQ(ImageFileOf(frame), cached);
    EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), media);
  }
  EXPECT_TRUE(Operations().empty());
}

// A frame that shows a data field never takes a media drop: the information alert, nothing placed
// or tagged. An empty frame or one without a server id shows a field by its tag; a filled frame of
// a server item by that item's "Item Field" on the server, whatever its tag says.
TEST_F(ImageViewerDropTest, FramesThatShowAFieldRefuseTheMedia) {
  const struct {
    const char* what;
    bool filled;
    const char* serverId;
    const char* fieldTag;
    bool refused;
  } cases[] = {
      {"empty with a field tag", false, "", "Picture", true},
      {"empty, linked, with a field tag", false, "frame-cover-photo", "Picture", true},
      {"filled with a field tag", true, "", "Picture", true},
      {"filled, item with an Item Field", true, "frame-cover-title", "", true},
      {"filled, item without an Item Field, with a field tag", true, "frame-cover-photo", "Picture", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef frame = Frame(c.what, c.filled, c.serverId);
    if (*c.fieldTag) SetTag(frame, "QuorvaneFieldname", c.fieldTag);
    const size_t from = JournalSize();
    Drop(frame);
    if (c.refused) {
      EXPECT_EQ(AlertKeys(from), One("information kItemCannotBeDroppedHereStringKey"));
      EXPECT_EQ(ImageFileOf(frame), c.filled ? fOld : "");
      EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), c.filled ? "" : "<unset>");
      EXPECT_TRUE(TagCommands(from).empty());
    } else {
      EXPECT_EQ(AlertKeys(from), None());
      EXPECT_EQ(ImageFileOf(frame), CachedMedia("media-chair.png"));
      EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), "media-chair");
    }
  }
}

// A locked frame, empty or filled, linked or not, keeps what it shows: the drop is refused with the
// warning before the media is looked for or fetched, and nothing is tagged.
TEST_F(ImageViewerDropTest, ALockedFrameKeepsWhatItShowsAndNothingIsFetched) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "filled" : "empty");
    const UIDRef frame = Frame(filled ? "locked filled" : "locked empty", filled, "frame-cover-photo", "old-image");
    LockFrame(frame);
    ForgetRequests();
    const size_t from = JournalSize();
    Drop(frame);
    EXPECT_EQ(AlertKeys(from), One("warning kItemCannotBeDroppedHereStringKey"));
    EXPECT_TRUE(Operations().empty());
    EXPECT_EQ(ImageFileOf(frame), filled ? fOld : "");
    EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), filled ? "" : "<unset>");
    EXPECT_TRUE(TagCommands(from).empty());
    EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString(CachedMedia("media-chair.png").c_str()))));
  }
}

// A failed download changes nothing: a filled frame keeps its picture, no frame gets a tag, no
// empty frame is made where no frame is, and each drop says the server gave no picture, or, for a
// download that went unanswered, found the session ended or that the server refused with a reason
// of its own, that cause. The same
// when the picture could not be put in (the relink, the place into the frame and the place as a
// new frame fail), each drop saying so: no frame is tagged with a media item it does not show.
TEST_F(ImageViewerDropTest, AFailedDownloadOrPlacementChangesNothing) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* told;
  } cases[] = {
      {"no answer",
       [this] { server->Script(R"({"op": "DownloadMediaItem", "times": -1, "reply": {"DownloadMediaItemResult": ""}})"); },
       "warning kDropPictureMissingStringKey"},
      {"fault",
       [this] {
         server->Script(R"({"op": "DownloadMediaItem", "times": -1, "fault": {"code": "Receiver", "reason": "gone"}})");
       },
       "error It was not done: the server refused it: gone."},
      {"file missing",
       [this] { server->Script(R"({"path": "/quillworks/files/media/chair.png", "times": -1, "http_status": 404})"); },
       "warning kDropPictureMissingStringKey"},
      {"dropped", [this] { server->Script(R"({"op": "DownloadMediaItem", "times": -1, "drop": true})"); },
       "error kServerUnansweredStringKey"},
      {"session ended",
       [this] {
         server->Script(R"({"op": "DownloadMediaItem", "times": -1, "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})");
       },
       "error kSessionEndedStringKey"},
      {"no picture",
       [this] {
         server->Script(R"({"path": "/quillworks/files/media/chair.png", "times": -1, "raw": "<html>busy</html>",
                           "content_type": "text/html"})");
       },
       "warning kDropPictureMissingStringKey"},
      {"placement fails",
       [] {
         host::MakeUtilityMissing(kLinkRelinkUtilsIID);
         host::FailCommand(kPlaceGraphicCmdBoss);
         host::FailCommand(kImportAndPlaceCmdBoss);
       },
       "warning kDropPictureNotPlacedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    c.prepare();
    const std::string name = c.what;
    const UIDRef filled = Frame((name + " filled").c_str(), true, "frame-cover-photo", "old-image");
    const UIDRef empty = Frame((name + " empty").c_str(), false);
    const size_t from = JournalSize();
    const int32 items = PageItems().Length();
    Drop(filled);
    Drop(empty);
    Drop(UIDRef());
    EXPECT_EQ(PageItems().Length(), items);  // no empty frame at the point
    EXPECT_EQ(ImageFileOf(filled), fOld);
    EXPECT_EQ(Tag(FirstChild(filled), "QuorvaneID"), "old-image");
    EXPECT_EQ(ChildCount(empty), 0);
    EXPECT_EQ(Tag(filled, "QuorvaneMediaID"), "");
    EXPECT_EQ(Tag(empty, "QuorvaneMediaID"), "<unset>");
    EXPECT_TRUE(TagCommands(from).empty());
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>(3, c.told));
    // Only a picture is kept in the cache: no page of the server's stands for it.
    const bool downloaded = c.told == std::string("warning kDropPictureNotPlacedStringKey");
    EXPECT_EQ(FileUtils::DoesFileExist(IDFile(PMString(CachedMedia("media-chair.png").c_str()))) != kFalse, downloaded);
  }
}

// The media id comes from the drag and names a file of the image cache: an id that is no plain
// file name is neither looked up nor fetched, and nothing changes.
TEST_F(ImageViewerDropTest, AMediaIdThatIsNoPlainFileNameFetchesNothing) {
  const UIDRef frame = Frame("frame", false);
  for (const char* id : {"", ".", "..", "../media-chair", "a/b", "a\\b", "c:d"}) {
    SCOPED_TRACE(id);
    const size_t from = JournalSize();
    const int32 before = PageItems().Length();
    Drop(frame, id);
    EXPECT_TRUE(Operations().empty());
    EXPECT_EQ(ChildCount(frame), 0);
    EXPECT_EQ(PageItems().Length(), before);
    EXPECT_TRUE(TagCommands(from).empty());
    EXPECT_EQ(AlertKeys(from), None());
  }
}

// In the drop frame the target is the page item under the drop point of the front layout view:
// an empty graphic frame there gets the media, the picture inside a filled frame counts as that
// frame, and an empty place of the page gets a new frame at the point.
TEST_F(ImageViewerDropTest, TheDropAtAPointTakesThePageItemUnderIt) {
  const UIDRef empty = Frame("empty", false);
  const UIDRef filled = Frame("filled", true);
  DropMediaItemAtPoint(Site(Over(empty), "media-chair"));
  DropMediaItemAtPoint(Site(Over(filled), "media-lamp"));
  EXPECT_EQ(ImageFileOf(empty), CachedMedia("media-chair.png"));
  EXPECT_EQ(Tag(empty, "QuorvaneMediaID"), "media-chair");
  EXPECT_EQ(ImageFileOf(filled), CachedMedia("media-lamp.png"));
  EXPECT_EQ(Tag(filled, "QuorvaneMediaID"), "media-lamp");

  const int32 before = PageItems().Length();
  DropMediaItemAtPoint(Site(PMPoint(100, 600), "media-chair"));
  const UIDList after = PageItems();
  ASSERT_EQ(after.Length(), before + 1);
  const UIDRef made = after.GetRef(after.Length() - 1);
  InterfacePtr<IGeometry> geometry(made, kGeometryIID);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->GetBoundsInPasteboard().LeftTop(), PMPoint(100, 600));
  EXPECT_EQ(Tag(made, "QuorvaneMediaID"), "media-chair");
}

}  // namespace
