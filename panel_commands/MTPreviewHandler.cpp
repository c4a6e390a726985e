/*
 * Paints a picture from a file into a widget and keeps the decoded pixels between draws. Draw
 * takes the file and the reload flag from other interfaces of its boss, asks LoadPreviewImage for
 * new pixels if either calls for it, and then paints the kept image or a cross. The image record
 * points into fPixels, so the two must be replaced together.
 */
#include "panel_commands/MTPreviewHandler.h"

#include <cmath>

#include "AcquireWaitCursor.h"
#include "HostIds.h"
#include "IDocumentCommands.h"
#include "IGraphicsPort.h"
#include "IImageReadFormat.h"
#include "IInterfaceColors.h"
#include "IK2ServiceRegistry.h"
#include "IPictureData.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(MTPreviewHandler, DVHostedWidgetView)

namespace {

struct RGB {
  PMReal red = 0.0, green = 0.0, blue = 0.0;
};

void FillRect(IGraphicsPort* port, const PMRect& rect, const RGB& color) {
  port->setrgbcolor(color.red, color.green, color.blue);
  port->rectpath(rect);
  port->fill();
}

// A red cross over the middle quarter of the view each way.
void DrawCross(IGraphicsPort* port, int32 cx, int32 cy, int32 dx, int32 dy) {
  port->setrgbcolor(1.0, 0.0, 0.0);
  port->setlinewidth(2.0);
  port->setstrokewidth(2.0);
  port->moveto(cx - dx, cy + dy);
  port->lineto(cx + dx, cy - dy);
  port->stroke();
  port->moveto(cx + dx, cy + dy);
  port->lineto(cx - dx, cy - dy);
  port->stroke();
}

}  // namespace

void MTPreviewHandler::Draw(IPMUnknown* viewPort, SysRgn updateRegion) {
  AcquireWaitCursor wait;
  AGMGraphicsContext context(viewPort, this, updateRegion);
  InterfacePtr<IGraphicsPort> port(context.GetViewPort(), kGraphicsPortIID);
  if (!port) return;
  InterfacePtr<IInterfaceColors> colors(GetExecutionContextSession(), kInterfaceColorsIID);
  RGB background, picture;
  if (!colors || !colors->GetRealRGBForUIColor(0, &background.red, &background.green, &background.blue) ||
      !colors->GetRealRGBForUIColor(3, &picture.red, &picture.green, &picture.blue))
    return;
  PMRect rect = GetFrame();
  // Only the size of the frame matters from here on: a 200 by 100 view gets the centre 100, 50 and
  // cross arms reaching 25 across and 12 up and down from it, wherever it lies in its parent.
  rect.MoveTo(PMPoint(0.0, 0.0));
  const int32 w = static_cast<int32>(std::floor(double(rect.Width())));
  const int32 h = static_cast<int32>(std::floor(double(rect.Height())));
  // A view without area has nothing to show: nothing is drawn and no pixels are made for it.
  if (w <= 0 || h <= 0) return;
  const int32 cx = static_cast<int32>(std::floor(double(rect.Left() + rect.Right()) / 2));
  const int32 cy = static_cast<int32>(std::floor(double(rect.Top() + rect.Bottom()) / 2));
  const int32 dx = w / 8;
  const int32 dy = h / 8;

  port->gsave();
  InterfacePtr<IBoolData> reloadFlag(this, kBoolDataIID);
  InterfacePtr<IPictureData> fileData(this, kPictureDataIID);
  if (reloadFlag && fileData) {
    const bool16 reload = reloadFlag->GetBool();
    // The request is used up by this draw, whether or not the decoding succeeds.
    reloadFlag->Set(kFalse);
    // The mean of the background's components as a rounded byte: three components of 0.5 give
    // 127.5, hence 128. New pixels are filled with this level before decoding.
    const double grey = std::floor(double(background.red + background.green + background.blue) * 255.0 / 3.0 + 0.5);
    const uint8 level = static_cast<uint8>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
    const IDFile file = fileData->GetPictureFile();
    // fLoadedFile changes only on success, so a newly set file that cannot be decoded is tried
    // again at each draw, while the file already loaded is decoded again only on request.
    const bool failed = (!(file == fLoadedFile) || reload) && LoadPreviewImage(file, w, h, level) != 0;
    FillRect(port, rect, picture);
    if (failed || !fImage) {
      DrawCross(port, cx, cy, dx, dy);
    } else {
      const double width = fImage->boundsRight - fImage->boundsLeft;
      const double height = fImage->boundsBottom - fImage->boundsTop;
      // Moves the origin to where the image's corner must lie for its middle to meet the view's;
      // grestore undoes the shift.
      port->translate(double(rect.Left() + rect.Right()) / 2 - width * 0.5,
                      double(rect.Top() + rect.Bottom()) / 2 - height * 0.5);
      port->image(fImage.get(), PMMatrix(), 0);
    }
  }
  port->grestore();
}

int32 MTPreviewHandler::LoadPreviewImage(const IDFile& file, int32 width, int32 height, uint8 level) {
  if (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide) return 1;
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file, 1, 0x3F3F3F3F, 0x3F3F3F3F));
  if (!stream) return 1;
  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
  if (!registry) return 1;
  const int32 readers = registry->GetServiceProviderCount(kImageReadFormatService);
  // The first reader that both accepts the stream and decodes it wins; one that accepts it but
  // fails does not end the search.
  for (int32 i = 0; i < readers; ++i) {
    InterfacePtr<IK2ServiceProvider> provider(registry->QueryNthServiceProvider(kImageReadFormatService, i));
    InterfacePtr<IImageReadFormat> reader(provider, kImageReadFormatIID);
    InterfacePtr<IImagePixelReader> pixelReader(provider, kImagePixelReaderIID);
    if (reader && pixelReader && reader->CanRead(stream.get()) == IImageReadFormat::kCanRead) {
      // Decoded into new pixels: an image that fails to decode leaves the one shown before.
      std::vector<uint8> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, level);
      bool16 decoded = kFalse;
      {
        AcquireWaitCursor wait;
        decoded = pixelReader->ReadPixels(pixels.data(), width, height, stream.get(), kTrue);
      }
      if (decoded) {
        // After the swap the local vector keeps the old pixels alive until the old record, which
        // points to them, is replaced below.
        fPixels.swap(pixels);
        fBufferWidth = width;
        fBufferHeight = height;
        fImage = std::make_unique<AGMImageRecord>();
        fImage->boundsRight = static_cast<int16>(width);
        fImage->boundsBottom = static_cast<int16>(height);
        fImage->baseAddr = fPixels.data();
        // Rows follow each other without padding, three bytes a pixel: a width of 200 gives 600
        // bytes.
        fImage->byteWidth = width * 3;
        fImage->colorSpace = 1;
        fImage->bitsPerPixel = 24;
        fLoadedFile = file;
        return 0;
      }
    }
    // A reader may have moved the stream, so the next one must find it at the beginning again.
    stream->SeekTo(0);
  }
  return 1;
}
