// The picture of a content item's field put into a graphic frame, as the drops share it: the
// media file from the cache or the download, relinked into a frame with content or placed into
// an empty one, the tags written through the tag command and the content's server id.
#include <string>

#include "drag_and_drop/FieldImageDrop.h"
#include "tests/panels/DropFixture.h"

namespace {

class FieldImageDropTest : public DropFixture {
 protected:
  ServiceClient* Client() { return GetPanelServiceClient(); }
};

// The cached file wins without a download; without one the field's media is downloaded into the
// cache folder; a failed download and an unknown field give no file; the empty media id of a QR
// field is never looked up in the cache but asked of the download.
TEST_F(FieldImageDropTest, TheFieldsPictureComesFromTheCacheOrTheDownload) {
  const std::string downloaded =
      Str(FetchFieldImageFile(Client(), PMString("content-chair"), PMString("Picture"), PMString("media-chair")));
  EXPECT_EQ(downloaded.rfind(CacheFolder() + "/media-chair.", 0), 0u) << downloaded;
  EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(PMString(downloaded.c_str()))));
  EXPECT_EQ(Calls("DownloadMediaItemByFieldName"), 1);

  const std::string cached = CacheFolder() + "/media-lamp.jpg";
  host::WriteImageFile(cached, host::TestImage::kJpeg, 8, 6);
  EXPECT_EQ(Str(FetchFieldImageFile(Client(), PMString("content-lamp"), PMString("Picture"), PMString("media-lamp"))),
            cached);
  EXPECT_EQ(Calls("DownloadMediaItemByFieldName"), 1);

  EXPECT_EQ(Str(FetchFieldImageFile(Client(), PMString("content-vase"), PMString("Picture"), PMString("media-vase"))), "");
  server->Script(R"({"op": "DownloadMediaItemByFieldName", "http_status": 500})");
  EXPECT_EQ(Str(FetchFieldImageFile(Client(), PMString("content-chair"), PMString("Picture"), PMString("media-x"))), "");

  // A media id that is no plain file name never names a file, in the cache or for the download.
  host::WriteImageFile(FileRootPath() + "/127.0.0.1/evil.png", host::TestImage::kPng, 2, 2);
  EXPECT_EQ(Str(FetchFieldImageFile(Client(), PMString("content-chair"), PMString("Picture"), PMString("../evil"))), "");
  EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString((FileRootPath() + "/127.0.0.1/chair.png").c_str()))));

  // A QR field: a file named by the empty id in the cache folder is not taken; the download names
  // its file in the URL.
  host::WriteImageFile(CacheFolder() + "/.png", host::TestImage::kPng, 2, 2);
  server->Script(R"({"op": "DownloadMediaItemByFieldName", "reply": {"DownloadMediaItemByFieldNameResult": ")" +
                 server->Url() + R"(quillworks/files/media/chair.png?fileName=qr-code.png"}})");
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  const std::string qr = Str(FetchFieldImageFile(Client(), PMString("content-chair"), PMString("Picture"), PMString()));
  const qvtest::Json asked = server->Requests("DownloadMediaItemByFieldName");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["values"]["fieldName"].AsString(), "Picture");
  EXPECT_EQ(qr, CacheFolder() + "/qr-code.png");
}

// One row per kind of frame: with content or empty, linked to a server item or not, the picture
// there or its download failed. Expected: the frame's picture afterwards, the tag the command
// writes, and the "QuorvaneID" of the frame's content.
TEST_F(FieldImageDropTest, ThePictureReplacesOrFillsTheFrameAndTheContentKeepsItsServerId) {
  const std::string fresh = CacheFolder() + "/media-new.png";
  host::WriteImageFile(fresh, host::TestImage::kPng, 10, 10);
  const struct {
    const char* what;
    bool withContent;
    const char* frameServerId;
    const char* contentServerId;  // of the content placed before the drop
    bool fileThere;
    FrameImageResult result;
    bool newPicture;           // false: the picture before the drop (none for an empty frame)
    const char* tag;           // "QuorvaneMediaID" afterwards; null: as it was before
    const char* contentId;     // "QuorvaneID" of the frame's content afterwards
  } cases[] = {
      {"relinked, linked frame", true, "frame-x", "image-x", true, FrameImageResult::kTagged, true, "media-new", "image-x"},
      {"relinked, unlinked frame", true, "", "image-x", true, FrameImageResult::kTagged, true, "media-new", "image-x"},
      {"placed, linked frame", false, "frame-cover-photo", "", true, FrameImageResult::kTagged, true, "media-new",
       "frame-cover-photo-image"},
      {"placed, unlinked frame", false, "", "", true, FrameImageResult::kTagged, true, "media-new", "<unset>"},
      {"placed, server item without children", false, "frame-cover-title-nochild", "", true, FrameImageResult::kTagged,
       true, "media-new", ""},
      {"download failed, frame with content", true, "frame-x", "image-x", false, FrameImageResult::kNoFile, false,
       nullptr, "image-x"},
      {"download failed, empty frame", false, "frame-x", "", false, FrameImageResult::kNoFile, false, nullptr, ""},
  };
  double x = -290;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> tags;
    if (*c.frameServerId) tags["QuorvaneID"] = c.frameServerId;
    const UIDRef frame = Frame("image", PMRect(x, -390, x + 80, -330), tags);
    x += 100;
    std::string before;
    if (c.withContent) {
      before = PlaceOldPicture(frame);
      SetTag(FirstChild(frame), "QuorvaneID", c.contentServerId);
    }
    const std::string tagBefore = Tag(frame, "QuorvaneMediaID");
    InterfacePtr<ICommand> command = TagCommand({{"QuorvaneMediaID", "media-new"}});
    const FrameImage image{frame, PMString(c.frameServerId), c.fileThere ? PMString(fresh.c_str()) : PMString(),
                           command.get()};
    EXPECT_EQ(PutImageIntoFrame(image), c.result);
    EXPECT_EQ(ImageFileOf(frame), c.newPicture ? fresh : before);
    EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), c.tag ? c.tag : tagBefore);
    if (FirstChild(frame).IsValid()) EXPECT_EQ(Tag(FirstChild(frame), "QuorvaneID"), c.contentId);
    else EXPECT_EQ(c.contentId, std::string());
  }
}

// A tag command that fails leaves the picture in place but writes no server id on its content.
TEST_F(FieldImageDropTest, AFailedTagCommandWritesNoServerIdOnTheContent) {
  const std::string fresh = CacheFolder() + "/media-new.png";
  host::WriteImageFile(fresh, host::TestImage::kPng, 10, 10);
  const UIDRef frame = Frame("image", PMRect(-290, -390, -210, -330), {{"QuorvaneID", "frame-cover-photo"}});
  EXPECT_EQ(PutImageIntoFrame({frame, PMString("frame-cover-photo"), PMString(fresh.c_str()), nullptr}),
            FrameImageResult::kTagFailed);
  EXPECT_EQ(ImageFileOf(frame), fresh);
  EXPECT_EQ(Tag(FirstChild(frame), "QuorvaneID"), "<unset>");
}

}  // namespace
