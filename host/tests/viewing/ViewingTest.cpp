// The viewing stand-in where it has behaviour of its own: the image readers of the service
// registry (PNG and JPEG decoded for real, fitted and centred, bad and oversized files refused),
// frame bindings on resize, views made from a view resource and added to and removed from a
// panel, hiliting, and mouse events offered outwards until a handler takes them.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostTest.h"
#include "IControlView.h"
#include "IImageReadFormat.h"
#include "IK2ServiceRegistry.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "StreamUtil.h"
#include "TestImages.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"
#include "host/Images.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/UI.h"

namespace {

constexpr uint8 kBackground = 7;

struct Box {
  int32 left = -1, top = -1, width = 0, height = 0;
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height;
}

// The pixels the image covers: those that differ from the background.
Box Covered(const std::vector<uint8>& pixels, int32 width, int32 height) {
  int32 l = width, t = height, r = -1, b = -1;
  for (int32 y = 0; y < height; ++y)
    for (int32 x = 0; x < width; ++x) {
      const uint8* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      if (p[0] == kBackground && p[1] == kBackground && p[2] == kBackground) continue;
      l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    }
  return r < 0 ? Box{} : Box{l, t, r - l + 1, b - t + 1};
}

class ViewingTest : public host::HostTest {
 protected:
  // Reads the bytes as a host caller does: each image reader of the registry in turn is asked
  // whether it can read the stream; the first that can decodes it. False when none decoded it.
  static bool ReadImage(const std::vector<uint8>& bytes, int32 width, int32 height, std::vector<uint8>* pixels) {
    host::MemoryStream stream(bytes);
    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
    if (!registry) return false;
    pixels->assign(static_cast<size_t>(width) * height * 3, kBackground);
    for (int32 i = 0; i < registry->GetServiceProviderCount(kImageReadFormatService); ++i) {
      InterfacePtr<IK2ServiceProvider> provider(registry->QueryNthServiceProvider(kImageReadFormatService, i));
      InterfacePtr<IImageReadFormat> format(provider, kImageReadFormatIID);
      InterfacePtr<IImagePixelReader> reader(provider, kImagePixelReaderIID);
      stream.SeekTo(0);
      if (format && reader && format->CanRead(&stream) == IImageReadFormat::kCanRead)
        return reader->ReadPixels(pixels->data(), width, height, &stream, kTrue) != kFalse;
    }
    return false;
  }
};

TEST_F(ViewingTest, ImagesAreDecodedScaledToFitAndCentred) {
  const host::Rgb red{200, 30, 30};
  const struct {
    const char* name;
    std::vector<uint8> bytes;
    Box expected;  // in an 80 x 60 buffer
  } cases[] = {
      {"wide PNG", host::EncodePng(200, 100, red), {0, 10, 80, 40}},
      {"tall PNG", host::EncodePng(100, 200, red), {25, 0, 30, 60}},
      {"wide JPEG", host::EncodeJpeg(200, 100, red), {0, 10, 80, 40}},
      {"tall JPEG", host::EncodeJpeg(100, 200, red), {25, 0, 30, 60}},
      {"tiny PNG grows to the height", host::EncodePng(2, 2, red), {10, 0, 60, 60}},
      {"a line keeps one pixel", host::EncodePng(1, 400, red), {39, 0, 1, 60}},
      {"exactly the buffer", host::EncodePng(80, 60, red), {0, 0, 80, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    std::vector<uint8> pixels;
    const int32 before = host::images::DecodedCount();
    ASSERT_TRUE(ReadImage(c.bytes, 80, 60, &pixels));
    EXPECT_EQ(host::images::DecodedCount(), before + 1);
    EXPECT_EQ(Covered(pixels, 80, 60), c.expected);
    const size_t centre =
        (static_cast<size_t>(c.expected.top + c.expected.height / 2) * 80 + c.expected.left + c.expected.width / 2) * 3;
    EXPECT_NEAR(pixels[centre], 200, 4);
    EXPECT_NEAR(pixels[centre + 1], 30, 4);
  }
}

TEST_F(ViewingTest, FilesThatAreNoReadableImageOrTooLargeAreRefused) {
  std::vector<uint8> png = host::EncodePng(40, 40, {9, 9, 9});
  std::vector<uint8> jpeg = host::EncodeJpeg(40, 40, {9, 9, 9});
  const struct {
    const char* name;
    std::vector<uint8> bytes;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"empty", {}},
      {"PNG cut after its header", std::vector<uint8>(png.begin(), png.begin() + 40)},
      {"JPEG cut in its middle", std::vector<uint8>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3))},
      {"PNG of 40000 x 40000", host::EncodePngClaiming(40000, 40000)},
      {"PNG of 8000 x 8000 (above the pixel limit)", host::EncodePngClaiming(8000, 8000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8> pixels;
    const int32 before = host::images::DecodedCount();
    EXPECT_FALSE(ReadImage(c.bytes, 10, 10, &pixels));
    EXPECT_EQ(host::images::DecodedCount(), before);
  }
}

TEST_F(ViewingTest, AFileStreamServesTheFileAndAMissingFileGivesNone) {
  const std::string path = host::WriteBytes(FileRootPath() + "/a.png", host::EncodePng(3, 3, {1, 1, 1}));
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamRead(IDFile(PMString(path.c_str()))));
  ASSERT_TRUE(stream);
  uint8 head[8] = {};
  EXPECT_EQ(stream->ReadBytes(head, 8), 8);
  EXPECT_EQ(host::images::SniffFormat(head, 8), host::images::Format::kPNG);
  EXPECT_FALSE(StreamUtil::CreateFileStreamRead(IDFile(PMString((FileRootPath() + "/none.png").c_str()))));
  EXPECT_FALSE(StreamUtil::CreateFileStreamRead(IDFile(PMString(FileRootPath().c_str()))));
}

// A file stream is made of regular files only: a pipe gives none at once (no writer is waited
// for), as a folder does; an empty file gives an empty stream. Should the stream wait on the
// pipe, a watchdog opens its other end after a while, and the test fails instead of hanging.
TEST_F(ViewingTest, AFileStreamOfAPipeIsNoneAndOfAnEmptyFileIsEmpty) {
  const std::string pipe = FileRootPath() + "/pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::promise<void> made;
  std::future<void> madeFuture = made.get_future();
  std::atomic<bool> unblocked{false};
  std::thread watchdog([&] {
    if (madeFuture.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    unblocked = true;
  });
  std::unique_ptr<IPMStream> fromPipe(StreamUtil::CreateFileStreamRead(IDFile(PMString(pipe.c_str()))));
  made.set_value();
  watchdog.join();
  EXPECT_FALSE(fromPipe);
  EXPECT_FALSE(unblocked) << "the stream waited on the pipe";
  const std::string empty = host::WriteBytes(FileRootPath() + "/empty.png", {});
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamRead(IDFile(PMString(empty.c_str()))));
  ASSERT_TRUE(stream);
  uint8 byte = 0;
  EXPECT_EQ(stream->ReadBytes(&byte, 1), 0);
}

constexpr PluginID kTestPlugin{0x7800};
constexpr ClassID kClickablePanelBoss{0x7801};

class ViewingUITest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    host::ObjectModel& model = *host::CurrentObjectModel();
    // A panel that takes clicks with the host's own handler.
    model.DefineClass({kClickablePanelBoss, kPanelWidgetBoss, {{kEventHandlerIID, kDefaultEventHandlerImpl}}});
    host::ViewResource palette;
    palette.plugin = kTestPlugin;
    palette.id = ViewID(300);
    palette.kind = "palette";
    palette.widgetID = WidgetID(0x100);
    palette.frame = PMRect(0, 0, 200, 100);
    palette.classID = kInvalidClass;
    auto widget = [](uint32 id, uint32 parent, const char* kind, PMRect frame, int32 binding, ClassID cls) {
      host::WidgetResource w;
      w.id = WidgetID(id);
      w.parent = WidgetID(parent);
      w.kind = kind;
      w.classID = cls;
      w.frame = frame;
      w.binding = binding;
      return w;
    };
    palette.widgets = {
        widget(0x101, 0, "panel", PMRect(10, 10, 110, 60), 3, kClickablePanelBoss),  // stretches across
        widget(0x102, 0x101, "statictext", PMRect(0, 0, 50, 20), 0, kInvalidClass),
        widget(0x103, 0, "button", PMRect(150, 70, 190, 90), 2 | 8, kInvalidClass),  // follows right, bottom
        widget(0x104, 0, "button", PMRect(150, 10, 190, 30), 1, kInvalidClass),      // stays
    };
    host::AddViewResource(palette);
    host::ViewResource cell;
    cell.plugin = kTestPlugin;
    cell.id = ViewID(1400);
    cell.kind = "panel";
    cell.widgetID = WidgetID(0x110);
    cell.frame = PMRect(0, 0, 30, 40);
    cell.widgets = {widget(0x111, 0, "statictext", PMRect(0, 30, 30, 40), 0, kInvalidClass)};
    host::AddViewResource(cell);
    InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
    panels->ShowPanelByWidgetID(WidgetID(0x100));
    palette_ = host::ui::GetPanel(WidgetID(0x100));
  }
  IControlView* W(uint32 id) const { return host::ui::FindWidget(palette_, WidgetID(id)); }
  IControlView* palette_ = nullptr;
};

TEST_F(ViewingUITest, ResizingMovesAndStretchesChildrenByTheirBinding) {
  ASSERT_TRUE(host::ui::ResizeWidget(palette_, PMPoint(300, 150)));
  EXPECT_EQ(palette_->GetFrame(), PMRect(0, 0, 300, 150));
  EXPECT_EQ(W(0x101)->GetFrame(), PMRect(10, 10, 210, 60));
  EXPECT_EQ(W(0x102)->GetFrame(), PMRect(0, 0, 50, 20));  // unbound inside the stretched panel
  EXPECT_EQ(W(0x103)->GetFrame(), PMRect(250, 120, 290, 140));
  EXPECT_EQ(W(0x104)->GetFrame(), PMRect(150, 10, 190, 30));
}

TEST_F(ViewingUITest, ViewsFromAResourceAreAddedHilitedAndRemoved) {
  InterfacePtr<IPanelControlData> panel(W(0x101), kPanelControlDataIID);
  ASSERT_TRUE(panel);
  for (int i = 0; i < 3; ++i) {
    InterfacePtr<IControlView> cell(static_cast<IControlView*>(
        ::CreateObject(nullptr, RsrcSpec(PMLocaleId(), kTestPlugin, kViewRsrcType, 1400), kControlViewIID)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetFrame(), PMRect(0, 0, 30, 40));
    EXPECT_TRUE(panel->AddWidget(cell));
    EXPECT_FALSE(panel->AddWidget(cell));  // already held by the panel
  }
  EXPECT_EQ(panel->Length(), 4);  // the resource's own text and three cells
  IControlView* second = panel->GetWidget(2);
  second->Hilite();
  EXPECT_TRUE(host::ui::FindWidget(second, WidgetID(0x111))->IsHilited());
  EXPECT_FALSE(panel->GetWidget(1)->IsHilited());
  second->Unhilite();
  EXPECT_FALSE(host::ui::FindWidget(second, WidgetID(0x111))->IsHilited());
  panel->RemoveWidget(1);
  EXPECT_EQ(panel->Length(), 3);
  panel->ReleaseAll();
  ASSERT_EQ(panel->Length(), 1);
  EXPECT_EQ(panel->GetWidget(0)->GetWidgetID(), WidgetID(0x102));
}

TEST_F(ViewingUITest, MouseEventsGoOutwardsToTheFirstHandlerThatTakesThem) {
  // The text has no handler: its click goes to the enclosing panel's.
  EXPECT_TRUE(host::ui::ClickWidget(W(0x102)));
  EXPECT_TRUE(host::ui::ClickWidget(W(0x102), true));
  EXPECT_TRUE(host::ui::DragMouse(W(0x101)));
  // The host's own handler does not take a wheel turn, and nothing outside it does.
  EXPECT_FALSE(host::ui::TurnWheel(W(0x102), 1));
  EXPECT_EQ(host::ui::DefaultHandlerCalls(W(0x101)),
            (std::vector<std::string>{"LButtonDn", "RButtonDn", "MouseDrag", "MouseWheel"}));
  // A hidden widget cannot be clicked.
  W(0x101)->Hide();
  EXPECT_FALSE(host::ui::ClickWidget(W(0x102)));
  EXPECT_EQ(host::TakeFailures().size(), 1u);
}

}  // namespace
