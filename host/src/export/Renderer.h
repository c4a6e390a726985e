// The stand-in's drawing of pages for its exports: one plain renderer behind the PDF export, the
// book export and the JPEG snapshots, so that every output shows the same picture.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "../document/DocModel.h"

namespace host::exporting {

// Draws the page onto the context, whose user space is the page in points with its left-top
// corner at the origin: the paper, then the applied master's items of the matching master page,
// then the page's own items, layer by layer from the bottom layer up (hidden layers left out).
void DrawPage(cairo_t* cr, const doc::Model& m, UID page);

// Draws the page items in list order, each with its children, on a context whose user space is
// the pasteboard shifted so that origin lies at (0, 0).
void DrawItems(cairo_t* cr, const doc::Model& m, const std::vector<UID>& items, const PMPoint& origin);

// A page of some open document.
struct PageRef {
  const doc::Model* model = nullptr;
  UID page;
};

// Writes the pages into one PDF file, each at its own size; title and subject go into the PDF's
// metadata. False (with *error) when the file could not be written or there is no page.
bool WritePdf(const std::string& path, const std::vector<PageRef>& pages, const std::string& title,
              const std::string& subject, std::string* error);

// Encodes an RGB24 cairo image surface as a baseline JPEG file (quality 90). False when the file
// could not be written.
bool WriteJpeg(const std::string& path, cairo_surface_t* image, std::string* error);

}  // namespace host::exporting
