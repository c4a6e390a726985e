#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <jpeglib.h>

#include "PMString.h"
#include "host/Images.h"
#include "host/Journal.h"
#include "host/Unicode.h"
#include "../document/TextLayout.h"

namespace host::exporting {
namespace {

using doc::FrameKind;
using doc::Model;
using doc::Node;
using doc::NodeKind;

constexpr const char* kTextFace = "DejaVu Sans Mono";  // advances about 0.6 of its size a character
constexpr double kBaselineShare = 0.75;  // the baseline's place in a line, from its top
constexpr double kTableRuleWidth = 0.5;  // points

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The colour of a swatch name or an unnamed colour; false for "None", no paint.
bool ColourOf(const Model& m, const std::u16string& name, UID unnamed, double tint, Rgb* out) {
  const Node* swatch = nullptr;
  if (!name.empty()) {
    for (UID uid : m.swatches) {
      const Node* n = m.Get(uid);
      if (n && n->name == name) swatch = n;
    }
  } else if (unnamed != kInvalidUID) {
    swatch = m.Get(unnamed);
  }
  if (!swatch) return false;
  const std::vector<double>& c = swatch->resource->components;
  double r = 0, g = 0, b = 0;
  if (swatch->resource->space == 5 && c.size() >= 3) {
    r = c[0], g = c[1], b = c[2];
  } else if (swatch->resource->space == 6 && c.size() >= 4) {
    r = (1 - c[0]) * (1 - c[3]), g = (1 - c[1]) * (1 - c[3]), b = (1 - c[2]) * (1 - c[3]);
  } else {
    return false;  // "None" and colours of no known space
  }
  // A tint mixes the colour with white.
  const double t = std::clamp(tint, 0.0, 100.0) / 100.0;
  auto mix = [t](double v) { return std::clamp(1 - t * (1 - v), 0.0, 1.0); };
  *out = {mix(r), mix(g), mix(b)};
  return true;
}

void ApplyMatrix(cairo_t* cr, const PMMatrix& matrix) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, matrix.A(), matrix.B(), matrix.C(), matrix.D(), matrix.Tx(), matrix.Ty());
  cairo_transform(cr, &cm);
}

// The item's outline in its inner coordinates.
void ItemPath(cairo_t* cr, const Model& m, const Node& n, UID item) {
  cairo_new_path(cr);
  if (n.item->shape == doc::ShapeKind::kEllipse || n.item->path.size() < 2) {
    const PMRect r = doc::InnerBounds(m, item);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (n.item->shape == doc::ShapeKind::kEllipse) {
      cairo_save(cr);
      cairo_translate(cr, (r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
      cairo_scale(cr, r.Width() / 2, r.Height() / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    } else {
      cairo_rectangle(cr, r.Left(), r.Top(), r.Width(), r.Height());
    }
    return;
  }
  const auto& p = n.item->path;
  cairo_move_to(cr, p[0].anchor.X(), p[0].anchor.Y());
  const size_t segments = n.item->closed ? p.size() : p.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const doc::PathPoint& a = p[i];
    const doc::PathPoint& b = p[(i + 1) % p.size()];
    // A segment whose handles sit on its ends is straight: drawn as a line, so that a rectilinear
    // outline is known as such (a frame's clip then needs no path of its own in the PDF).
    if (a.right == a.anchor && b.left == b.anchor)
      cairo_line_to(cr, b.anchor.X(), b.anchor.Y());
    else
      cairo_curve_to(cr, a.right.X(), a.right.Y(), b.left.X(), b.left.Y(), b.anchor.X(), b.anchor.Y());
  }
  if (n.item->closed) cairo_close_path(cr);
}

// The file's bytes, read in one go ({} when it cannot be read).
std::vector<uint8> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size < 0) {  // not seekable: read to its end
    in.clear();
    return std::vector<uint8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<uint8> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// The image scaled onto its natural bounds (inner coordinates of the image item).
void DrawImage(cairo_t* cr, const Model& m, UID image) {
  const Node* n = m.Get(image);
  if (!n || n->linked->file.empty()) return;
  const std::vector<uint8> bytes = ReadFile(PMString(n->linked->file).GetUTF8String());
  std::vector<uint8> rgb;
  int32 width = 0, height = 0;
  if (!images::Decode(images::SniffFormat(bytes.data(), bytes.size()), bytes.data(), bytes.size(), &rgb, &width,
                      &height))
    return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(surface);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32 y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    const uint8* src = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (int32 x = 0; x < width; ++x, src += 3) row[x] = (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
  }
  cairo_surface_mark_dirty(surface);
  const PMRect r = n->item->bounds;
  cairo_save(cr);
  ApplyMatrix(cr, doc::InnerToPasteboard(m, image));
  cairo_translate(cr, r.Left(), r.Top());
  cairo_scale(cr, r.Width() / width, r.Height() / height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

// cairo keeps the font faces it selected, and fontconfig its configuration, for the rest of the
// process. Both are given back when the process ends (after everything drawn), so that a leak
// check at exit reports only what the host itself lost.
void ReleaseFontCachesAtExit() {
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

void DrawLines(cairo_t* cr, const Model& m, UID story, const std::vector<doc::LaidLine>& lines, double left,
               double top);

// A table at its place: each cell's rules and its text, in the cell's insets.
void DrawTable(cairo_t* cr, const Model& m, UID table, double left, double top) {
  const doc::TableLayout laid = doc::LayOutTable(m, table);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kTableRuleWidth);
  for (const doc::LaidCell& cell : laid.cells) {
    cairo_rectangle(cr, left + cell.left, top + cell.top, cell.width, cell.height);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  for (const doc::LaidCell& cell : laid.cells)
    DrawLines(cr, m, cell.story, cell.lines, left + cell.left + doc::kTableCellInset,
              top + cell.top + doc::kTableCellInset);
}

// Lines as the text rule set them, from the left-top corner of their text area: each character in
// its cell of the line's size (so that the monospaced face's own advance never moves a character
// away from where the rule put it), tables as ruled grids. A line is one run of glyphs: its
// characters but the blanks, each glyph at its character's cell (a surrogate pair is one
// character in two cells), drawn with the text it shows.
void DrawLines(cairo_t* cr, const Model& m, UID story, const std::vector<doc::LaidLine>& lines, double left,
               double top) {
  ReleaseFontCachesAtExit();
  std::string utf8;
  std::vector<size_t> starts;  // the byte where each drawn character's text begins in utf8
  std::vector<double> cells;   // the left of each drawn character's cell
  for (const doc::LaidLine& line : lines) {
    if (line.table != kInvalidUID) {
      DrawTable(cr, m, line.table, left + line.left, top + line.top);
      continue;
    }
    const std::u16string text = doc::LineText(m, story, line);
    if (text.empty()) continue;
    const double cell = line.size * doc::kCharWidthPerSize;
    const double baseline = top + line.top + line.height * kBaselineShare;
    utf8.clear();
    starts.clear();
    cells.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t ch = text[i];
      if (ch == u' ') continue;
      // A surrogate pair is one character in two cells.
      const bool pair = ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size();
      const std::string piece = host::Utf16ToUtf8(std::u16string_view(text).substr(i, pair ? 2 : 1));
      if (!piece.empty()) {
        starts.push_back(utf8.size());
        cells.push_back(left + line.left + static_cast<double>(i) * cell);
        utf8 += piece;
      }
      if (pair) ++i;
    }
    if (utf8.empty()) continue;
    cairo_select_font_face(cr, kTextFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, line.size);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int glyphCount = 0, clusterCount = 0;
    cairo_text_cluster_flags_t flags = static_cast<cairo_text_cluster_flags_t>(0);
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, baseline, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &glyphCount, &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS)
      continue;
    // Each character's glyphs move to its cell, keeping their offsets from its first glyph (the
    // face's advance within a character of more than one code point).
    size_t byte = 0, next = 0;  // next: the first character not yet begun
    int glyph = 0;
    double shift = 0;
    for (int c = 0; c < clusterCount; ++c) {
      const size_t end = byte + static_cast<size_t>(clusters[c].num_bytes);
      if (next < starts.size() && byte >= starts[next]) {
        if (glyph < glyphCount) shift = cells[next] - glyphs[glyph].x;
        while (next < starts.size() && starts[next] < end) ++next;
      }
      for (int g = 0; g < clusters[c].num_glyphs && glyph < glyphCount; ++g, ++glyph) glyphs[glyph].x += shift;
      byte = end;
    }
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyphCount, clusters, clusterCount,
                           flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }
}

void DrawText(cairo_t* cr, const Model& m, UID frameItem, UID column) {
  const Node* c = m.Get(column);
  if (!c) return;
  const doc::FrameLayout laid = doc::LayOutFrame(m, column);
  if (laid.count <= 0 || laid.lines.empty()) return;
  const PMRect box = doc::PasteboardBounds(m, frameItem);
  DrawLines(cr, m, c->column->story, laid.lines, box.Left() + c->column->insets.Left(), box.Top() + c->column->insets.Top());
}

void DrawItem(cairo_t* cr, const Model& m, UID item) {
  const Node* n = m.Get(item);
  if (!n) return;
  if (n->kind == NodeKind::kGroup) {
    for (UID child : n->children) DrawItem(cr, m, child);
    return;
  }
  if (n->kind != NodeKind::kSpline) return;
  // An item not fully opaque is drawn into a group of its own, laid on the page at its opacity; an
  // opaque one straight onto the page.
  const double opacity = std::clamp(n->item->opacity, 0.0, 100.0) / 100.0;
  const bool translucent = opacity < 1.0;
  if (translucent) cairo_push_group(cr);
  else cairo_save(cr);
  cairo_save(cr);
  ApplyMatrix(cr, doc::InnerToPasteboard(m, item));
  ItemPath(cr, m, *n, item);
  cairo_restore(cr);
  cairo_path_t* outline = cairo_copy_path(cr);
  Rgb colour;
  if (ColourOf(m, n->item->fill, n->graphic->fillColor, n->graphic->fillTint, &colour)) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill_preserve(cr);
  }
  // Content is clipped by the frame.
  cairo_save(cr);
  cairo_clip(cr);
  for (UID child : n->children) {
    const Node* content = m.Get(child);
    if (!content) continue;
    if (content->kind == NodeKind::kImage) DrawImage(cr, m, child);
    if (content->kind == NodeKind::kTextColumn) DrawText(cr, m, item, child);
  }
  cairo_restore(cr);
  if (n->item->strokeWeight > 0 && ColourOf(m, n->item->stroke, n->graphic->strokeColor, n->graphic->strokeTint, &colour)) {
    cairo_new_path(cr);
    cairo_append_path(cr, outline);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, n->item->strokeWeight);
    cairo_stroke(cr);
  }
  cairo_path_destroy(outline);
  if (!translucent) {
    cairo_restore(cr);
    return;
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, opacity);
}

// The top-level items of the spread that belong to the page, bottom layer first, visible layers only.
std::vector<UID> ItemsOfPage(const Model& m, UID spread, UID page) {
  std::vector<UID> items;
  const Node* s = m.Get(spread);
  if (!s) return items;
  for (auto layer = s->children.rbegin(); layer != s->children.rend(); ++layer) {
    const Node* l = m.Get(*layer);
    if (!l || l->kind != NodeKind::kSpreadLayer) continue;
    const Node* documentLayer = m.Get(l->docLayer);
    if (documentLayer && !documentLayer->visible) continue;
    for (UID item : l->children)
      if (doc::PageOfItem(m, item) == page) items.push_back(item);
  }
  return items;
}

}  // namespace

void NoteFileWritten(const std::string& path) {
  JournalEntry entry;
  entry.kind = JournalKind::kFileWritten;
  entry.text = path;
  GetJournal().Add(entry);
}

void DrawItems(cairo_t* cr, const Model& m, const std::vector<UID>& items, const PMPoint& origin) {
  cairo_save(cr);
  cairo_translate(cr, -origin.X(), -origin.Y());
  for (UID item : items) DrawItem(cr, m, item);
  cairo_restore(cr);
}

void DrawPage(cairo_t* cr, const Model& m, UID page) {
  const Node* p = m.Get(page);
  if (!p) return;
  const PMRect bounds = doc::PagePasteboardBounds(m, page);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The master page at the page's place on its spread (the last master page when it has fewer).
  const Node* spread = m.Get(doc::SpreadOf(m, page));
  const Node* master = m.Get(p->layout->master);
  if (spread && master && !master->layout->pages.empty()) {
    const auto at = std::find(spread->layout->pages.begin(), spread->layout->pages.end(), page) - spread->layout->pages.begin();
    const UID masterPage = master->layout->pages[std::min(static_cast<size_t>(at), master->layout->pages.size() - 1)];
    DrawItems(cr, m, ItemsOfPage(m, p->layout->master, masterPage), doc::PagePasteboardBounds(m, masterPage).LeftTop());
  }
  DrawItems(cr, m, ItemsOfPage(m, doc::SpreadOf(m, page), page), bounds.LeftTop());
  cairo_restore(cr);
}

bool WritePdf(const std::string& path, const std::vector<PageRef>& pages, const std::string& title,
              const std::string& subject, std::string* error) {
  if (pages.empty()) {
    *error = "no page to export";
    return false;
  }
  auto size = [](const PageRef& p) { return doc::PagePasteboardBounds(*p.model, p.page); };
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), size(pages[0]).Width(), size(pages[0]).Height());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "host stand-in PDF export");
  cairo_t* cr = cairo_create(surface);
  for (const PageRef& page : pages) {
    const PMRect r = size(page);
    cairo_pdf_surface_set_size(surface, r.Width(), r.Height());
    DrawPage(cr, *page.model, page.page);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    std::remove(path.c_str());
    return false;
  }
  NoteFileWritten(path);
  return true;
}

bool FitImage(double width, double height, double resolution, double minimum, ImageSize* size) {
  if (!(resolution > 0) || !(width > 0) || !(height > 0)) return false;
  double scale = std::max(resolution, minimum) / 72.0;
  auto fit = [&](double s) {
    size->width = static_cast<int32>(std::max(1.0, std::round(std::min(width * s, 1e9))));
    size->height = static_cast<int32>(std::max(1.0, std::round(std::min(height * s, 1e9))));
    size->scale = s;
    return size->width <= kMaxImageSide && size->height <= kMaxImageSide &&
           int64_t{size->width} * size->height <= kMaxImagePixels;
  };
  if (fit(scale)) return true;
  // Lowered to what the limits allow, never below the minimum resolution.
  const double pixels = static_cast<double>(kMaxImagePixels) / (width * height);
  scale = std::min({scale, (kMaxImageSide - 0.5) / width, (kMaxImageSide - 0.5) / height, std::sqrt(pixels) * 0.999});
  return scale >= minimum / 72.0 && fit(scale);
}

cairo_surface_t* NewImage(const ImageSize& size) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

std::vector<uint8> EncodeJpeg(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  if (!data || width <= 0 || height <= 0) return {};
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(stride));
    for (int x = 0; x < width; ++x) {
      row[static_cast<size_t>(x) * 3] = static_cast<JSAMPLE>((pixels[x] >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>((pixels[x] >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(pixels[x] & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8> bytes(buffer, buffer + length);
  std::free(buffer);
  return bytes;
}

}  // namespace host::exporting
