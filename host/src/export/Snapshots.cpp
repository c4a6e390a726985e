// Snapshots of a page or of page items (SnapshotUtils, SnapshotUtilsEx) drawn by the renderer on
// an image surface, and the layout utilities' bounds of a list of items.
#include "SnapshotUtils.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "CPMUnknown.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "ILayoutUtils.h"
#include "host/ObjectModel.h"
#include "../document/DocModel.h"
#include "Renderer.h"

namespace host {
namespace exporting {

// The image of a snapshot and the scale from points to its pixels.
struct SnapshotImage {
  // Copying is deleted because the destructor releases the surface, and two holders of one surface
  // would release it twice.
  SnapshotImage() = default;
  ~SnapshotImage() {
    if (surface) cairo_surface_destroy(surface);
  }
  SnapshotImage(const SnapshotImage&) = delete;
  SnapshotImage& operator=(const SnapshotImage&) = delete;

  cairo_surface_t* surface = nullptr;
  // The scale in here comes from the resolution alone; xScale and yScale are not part of it and
  // are applied again by Context.
  ImageSize size;
};

namespace {

constexpr ImplementationID kLayoutUtilsImpl{66030};

// A white image of width x height points at the resolution; null when none can be made.
std::unique_ptr<SnapshotImage> MakeImage(double width, double height, PMReal xScale, PMReal yScale,
                                         PMReal desired, PMReal minimum) {
  const double sx = ToDouble(xScale), sy = ToDouble(yScale);
  // Written as a negated comparison so that a NaN scale is turned away together with zero and
  // negative ones.
  if (!(sx > 0) || !(sy > 0)) return nullptr;
  auto image = std::make_unique<SnapshotImage>();
  // The scales enlarge or shrink the area before the resolution is applied. A page of 612 x 792
  // points at scales of 0.5 and 144 pixels per inch is fitted as 306 x 396 points at 2 pixels per
  // point, giving 612 x 792 pixels.
  if (!FitImage(width * sx, height * sy, ToDouble(desired), ToDouble(minimum), &image->size)) return nullptr;
  image->surface = NewImage(image->size);
  // An image whose surface could not be made is dropped here, so a non-null result has a surface
  // and the callers test the pointer alone.
  return image->surface ? std::move(image) : nullptr;
}

// A context on the image whose user space is points of the area, scaled.
cairo_t* Context(const SnapshotImage& image, PMReal xScale, PMReal yScale) {
  cairo_t* cr = cairo_create(image.surface);
  // The two factors multiply: 2 pixels per point with an xScale of 0.5 gives a horizontal factor
  // of 1. The caller destroys the context.
  cairo_scale(cr, image.size.scale * ToDouble(xScale), image.size.scale * ToDouble(yScale));
  return cr;
}

// The resolution really used, which can differ from the one asked for when FitImage raised it to
// the minimum or lowered it to the size limits. A scale of 2 gives 144; without an image it is 0.
PMReal ResolutionOf(const SnapshotImage* image) { return image ? PMReal(image->size.scale * 72.0) : PMReal(0.0); }

// Either pointer may be null when the caller wants one side only; without an image the sides are
// 0.
void PixelSizeOf(const SnapshotImage* image, int32* width, int32* height) {
  if (width) *width = image ? image->size.width : 0;
  if (height) *height = image ? image->size.height : 0;
}

// The image as a JPEG into the stream, flushed. A JPEG that cannot be made or written whole sets
// the global error code, with why as its error string when the stream says it.
ErrorCode ExportJpeg(const SnapshotImage* image, IPMStream* stream) {
  const auto failed = [](const std::string& why) {
    const PMString text(why.c_str(), kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, why.empty() ? nullptr : &text);
    return kFailure;
  };
  if (!image || !stream || !stream->IsWriting()) return failed(std::string());
  const std::vector<uint8> jpeg = EncodeJpeg(image->surface);
  if (jpeg.empty()) return failed("the image cannot be encoded");
  // WriteBytes counts in int32, so a larger size would not survive the casts below.
  if (jpeg.size() > static_cast<size_t>(INT32_MAX)) return failed("the JPEG would be larger than 2 GB");
  // A short write counts as a failure, and the flush is tried only after a full write. The reason
  // is asked of the stream afterwards and is empty for a stream that cannot tell it.
  if (stream->WriteBytes(jpeg.data(), static_cast<int32>(jpeg.size())) != static_cast<int32>(jpeg.size()) ||
      !stream->Flush())
    return failed(WriteStreamFailure(stream));
  return kSuccess;
}

// Takes null, so the result of a node lookup can be passed straight in.
bool IsDrawableItem(const doc::Node* n) {
  return n && (n->kind == doc::NodeKind::kSpline || n->kind == doc::NodeKind::kGroup);
}

class LayoutUtilsImpl : public CPMUnknown<ILayoutUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // The union of the items' pasteboard bounds. Items that are neither splines nor groups are
  // skipped; with none left, or no model for the list's database, the default rectangle is
  // returned.
  PMRect GetItemsBounds(const UIDList& items, int32) const override {
    const doc::Model* m = doc::ModelOf(items.GetDataBase());
    PMRect bounds;
    bool any = false;
    for (int32 i = 0; m && i < items.Length(); ++i) {
      if (!IsDrawableItem(m->Get(items[i]))) continue;
      const PMRect r = doc::PasteboardBounds(*m, items[i]);
      // The first item replaces the default rectangle instead of being joined to it, so the
      // default never widens the result. Left, top, right, bottom of 10, 20, 30, 40 and 25, 5, 50,
      // 35 join to 10, 5, 50, 40.
      bounds = any ? PMRect(std::min(bounds.Left(), r.Left()), std::min(bounds.Top(), r.Top()),
                            std::max(bounds.Right(), r.Right()), std::max(bounds.Bottom(), r.Bottom()))
                   : r;
      any = true;
    }
    return bounds;
  }
};

}  // namespace
}  // namespace exporting

void RegisterSnapshotImplementations(ObjectModel& model) {
  RegisterHostImpl<exporting::LayoutUtilsImpl>(model, exporting::kLayoutUtilsImpl);
  model.AddInterfaces(kUtilsBoss, {{kLayoutUtilsIID, exporting::kLayoutUtilsImpl}});
}

}  // namespace host

namespace doc = host::doc;

// All the drawing happens here. A constructor returns no error, so every failure leaves fImage
// null, which GetStatus reports as kFailure and the export refuses.
SnapshotUtils::SnapshotUtils(const UIDRef& page, PMReal xScale, PMReal yScale, PMReal desiredResolution,
                             PMReal minimumResolution, PMReal, int32, bool16, bool16, bool16, int32, PMReal, bool16,
                             bool16) {
  const doc::Model* m = doc::ModelOf(page);
  const doc::Node* n = m ? m->Get(page.GetUID()) : nullptr;
  if (!n || n->kind != doc::NodeKind::kPage) return;
  const PMRect bounds = doc::PagePasteboardBounds(*m, page.GetUID());
  fImage = host::exporting::MakeImage(ToDouble(bounds.Width()), ToDouble(bounds.Height()), xScale, yScale,
                                      desiredResolution, minimumResolution);
  if (!fImage) return;
  cairo_t* cr = host::exporting::Context(*fImage, xScale, yScale);
  const bool drawn = host::exporting::DrawPage(cr, *m, page.GetUID());
  cairo_destroy(cr);
  if (!drawn) fImage.reset();  // no image of the page without all it holds
}

SnapshotUtils::~SnapshotUtils() = default;

ErrorCode SnapshotUtils::GetStatus() const { return fImage ? kSuccess : kFailure; }

PMReal SnapshotUtils::GetResolution() const { return host::exporting::ResolutionOf(fImage.get()); }

void SnapshotUtils::GetPixelSize(int32* width, int32* height) const {
  host::exporting::PixelSizeOf(fImage.get(), width, height);
}

ErrorCode SnapshotUtils::ExportImageToJPEG(IPMStream* stream, int32, int32) const {
  return host::exporting::ExportJpeg(fImage.get(), stream);
}

// Only makes the blank white image for the bounds; the items are added by later calls of Draw. The
// database and bounds are kept to check and place them.
SnapshotUtilsEx::SnapshotUtilsEx(const PMRect& bounds, const PMMatrix&, IDataBase* db, PMReal xScale, PMReal yScale,
                                 PMReal desiredResolution, PMReal minimumResolution, PMReal, int32, bool16, bool16)
    : fDB(db), fBounds(bounds), fXScale(xScale), fYScale(yScale) {
  fImage = host::exporting::MakeImage(ToDouble(bounds.Width()), ToDouble(bounds.Height()), xScale, yScale,
                                      desiredResolution, minimumResolution);
}

SnapshotUtilsEx::~SnapshotUtilsEx() = default;

ErrorCode SnapshotUtilsEx::GetStatus() const { return fImage ? kSuccess : kFailure; }

PMReal SnapshotUtilsEx::GetResolution() const { return host::exporting::ResolutionOf(fImage.get()); }

void SnapshotUtilsEx::GetPixelSize(int32* width, int32* height) const {
  host::exporting::PixelSizeOf(fImage.get(), width, height);
}

// Each call paints onto the same image, so later items cover earlier ones. A failed drawing
// returns kFailure but keeps the image, unlike the page snapshot, which discards it.
ErrorCode SnapshotUtilsEx::Draw(const UIDRef& item, int32, bool16, PMReal, bool16, int32, const void*, const void*,
                                bool16) {
  const doc::Model* m = doc::ModelOf(item);
  // The item must belong to the database given to the constructor.
  if (!fImage || item.GetDataBase() != fDB || !m || !host::exporting::IsDrawableItem(m->Get(item.GetUID()))) return kFailure;
  cairo_t* cr = host::exporting::Context(*fImage, fXScale, fYScale);
  // The left-top corner of the bounds becomes the image's origin: with bounds starting at 100, 50,
  // a point at 110, 70 on the pasteboard is drawn at 10, 20 before scaling.
  const bool drawn = host::exporting::DrawItems(cr, *m, {item.GetUID()}, fBounds.LeftTop());
  cairo_destroy(cr);
  return drawn ? kSuccess : kFailure;
}

// Writes the image as it stands after the Draw calls so far; with none before it, that is the
// white area.
ErrorCode SnapshotUtilsEx::ExportImageToJPEG(IPMStream* stream, int32, int32) const {
  return host::exporting::ExportJpeg(fImage.get(), stream);
}
