// The stand-in's drawing of pages for its exports: one plain renderer behind the PDF export, the
// book export and the JPEG snapshots, so that every output shows the same picture.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "HostTypes.h"
#include "host/Images.h"

#include "../document/DocModel.h"

class IPMStream;

namespace host::exporting {

// Draws the page onto the context, whose user space is the page in points with its left-top
// corner at the origin: the paper, then the applied master's items of the matching master page,
// then the page's own items, layer by layer from the bottom layer up (hidden layers left out).
// False when something of it could not be drawn.
bool DrawPage(cairo_t* cr, const doc::Model& m, UID page);

// Draws the page items in list order, each with its children, on a context whose user space is
// the pasteboard shifted so that origin lies at (0, 0). False when something of them could not be
// drawn.
bool DrawItems(cairo_t* cr, const doc::Model& m, const std::vector<UID>& items, const PMPoint& origin);

// Draws the pages of one export as DrawPage does, keeping what it looked up for one page for the
// pages after it (each story set over its frames once, each master page's items, each swatch found
// by name, each picture file decoded once): the documents must not change while it draws. The
// pictures a page painted are held at least until PageShown, so that a surface recording the page
// (PDF) takes them without copying them first; beyond 256 MiB of pictures, those used longest ago
// go then, to be decoded again should a later page show them.
class PageDrawer {
 public:
  PageDrawer();
  ~PageDrawer();
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;

  void DrawPage(cairo_t* cr, const doc::Model& m, UID page);
  // The page drawn last was shown (or its drawing is done with).
  void PageShown();
  // The first thing that could not be drawn (a picture without memory for its pixels, an item
  // anchored too deep, a drawing cairo refused), naming it and its page; "" while all was drawn.
  const std::string& Problem() const;

  struct Lookups;

 private:
  std::unique_ptr<Lookups> fLookups;
};

// A "file written" entry of the journal.
void NoteFileWritten(const std::string& path);

// Why a file stream of StreamUtil could not write its file, as the system says it ("cannot write:
// No space left on device"); "" for a stream that did not fail or is no such stream.
std::string WriteStreamFailure(const IPMStream* stream);

// A page of some open document.
struct PageRef {
  const doc::Model* model = nullptr;
  UID page;
};

// Writes the pages into one PDF file, each at its own size; title and subject (when not empty) go
// into the PDF's metadata. False (with *error) when the file could not be written, something of a
// page could not be drawn (no file is then left) or there is no page.
bool WritePdf(const std::string& path, const std::vector<PageRef>& pages, const std::string& title,
              const std::string& subject, std::string* error);

// Raster images of the drawing (JPEG snapshots, SWF frames) are at most as large as the images
// the host reads: a resolution that would make more is lowered, not below the minimum.
using images::kMaxImagePixels;
using images::kMaxImageSide;

// An image of some area in points at a resolution: its size in pixels and the scale from points.
struct ImageSize {
  int32 width = 0;
  int32 height = 0;
  double scale = 0;  // pixels per point
};

// The size of an image of width x height points at the resolution (pixels per inch; the
// minimum when the resolution is below it), each side rounded to whole pixels, at least one.
// False for a resolution of 0 or less, an empty area, or an image over the limits even at the
// minimum resolution.
bool FitImage(double width, double height, double resolution, double minimum, ImageSize* size);

// A white RGB24 image surface of that size whose user space is points (scaled); null when
// cairo cannot make it. The caller destroys it.
cairo_surface_t* NewImage(const ImageSize& size);

// Encodes an RGB24 cairo image surface as a baseline JPEG (quality 90).
std::vector<uint8> EncodeJpeg(cairo_surface_t* image);

}  // namespace host::exporting
