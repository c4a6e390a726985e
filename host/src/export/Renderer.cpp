#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <jpeglib.h>

#include "PMString.h"
#include "host/Images.h"
#include "host/Journal.h"
#include "host/Unicode.h"
#include "../document/TextLayout.h"
#include "../files/InputFile.h"
#include "../files/OutputFile.h"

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

// The colour of a swatch (null: none) with the tint; false for "None", no paint.
bool ColourOf(const Node* swatch, double tint, Rgb* out) {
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

// Appends the code point as UTF-8.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The monospaced face, looked up once, with the glyphs of each character found once. Its font
// matrix is narrowed across (a share of the size such that a glyph advances exactly one cell of
// the text rule, where the face's own advance is a little wider), so that a line of characters in
// their cells needs no adjustment of its glyphs' places in the PDF.
class TextFace {
 public:
  static TextFace& Get() {
    static TextFace face;
    return face;
  }
  TextFace(const TextFace&) = delete;
  TextFace& operator=(const TextFace&) = delete;

  cairo_font_face_t* Face() const { return fFace; }
  // The font matrix of text of the size.
  cairo_matrix_t MatrixOf(double size) const {
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, size * fWidthPerSize, size);
    return matrix;
  }
  // The one glyph of a character of Basic Latin; -1 when it has none or more than one.
  long AsciiGlyph(char32_t c) {
    long& glyph = fAscii[c & 0x7F];
    if (glyph == kUnknown) {
      const Span& span = SpanOf(c & 0x7F);
      glyph = span.count == 1 ? static_cast<long>(fGlyphs[span.first].index) : -1;
    }
    return glyph;
  }
  // Appends the character's glyphs, its first at (x, y) and each other at its offset from the
  // first (the face's advance within a character of more than one glyph); their count, 0 when the
  // face gives it none.
  int AddGlyphs(char32_t c, double x, double y, double size, std::vector<cairo_glyph_t>* glyphs) {
    const Span& span = SpanOf(c);
    for (uint32_t g = 0; g < span.count; ++g) {
      const Glyph& glyph = fGlyphs[span.first + g];
      glyphs->push_back({glyph.index, x + glyph.offset * size, y});
    }
    return static_cast<int>(span.count);
  }

 private:
  struct Glyph {
    unsigned long index = 0;
    double offset = 0;  // from the character's first glyph, at size 1
  };
  struct Span {  // a character's glyphs in fGlyphs
    uint32_t first = 0;
    uint32_t count = 0;
    bool known = false;
  };
  static constexpr double kProbeSize = 1000;  // the size glyphs are looked up and measured at
  static constexpr char32_t kTabled = 0x800;  // characters below are found in a table, others in a map

  TextFace() {
    std::fill(std::begin(fAscii), std::end(fAscii), kUnknown);
    ReleaseFontCachesAtExit();  // first, so that it runs after this object is destroyed
    fFace = cairo_toy_font_face_create(kTextFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t matrix, identity;
    cairo_matrix_init_scale(&matrix, kProbeSize, kProbeSize);
    cairo_matrix_init_identity(&identity);
    fProbe = cairo_scaled_font_create(fFace, &matrix, &identity, options);
    cairo_font_options_destroy(options);
    // The face's own advance (unhinted, as a PDF sets it), taken from a digit.
    double advance = 0;
    if (const Span& digit = SpanOf(U'0'); digit.count == 1) {
      cairo_glyph_t glyph{fGlyphs[digit.first].index, 0, 0};
      cairo_text_extents_t extents;
      cairo_scaled_font_glyph_extents(fProbe, &glyph, 1, &extents);
      advance = extents.x_advance / kProbeSize;
    }
    fWidthPerSize = advance > 0 ? doc::kCharWidthPerSize / advance : 1.0;
    for (Glyph& glyph : fGlyphs) glyph.offset *= fWidthPerSize;
  }
  ~TextFace() {
    cairo_scaled_font_destroy(fProbe);
    cairo_font_face_destroy(fFace);
  }

  const Span& SpanOf(char32_t c) {
    Span& span = c < kTabled ? fTabled[c] : fOthers[c];
    return span.known ? span : LookUp(c, span);
  }
  // Finds the character's glyphs, once.
  const Span& LookUp(char32_t c, Span& span) {
    span.known = true;
    span.first = static_cast<uint32_t>(fGlyphs.size());
    std::string utf8;
    AppendUtf8(c, &utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(fProbe, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      for (int g = 0; g < count; ++g)
        fGlyphs.push_back({glyphs[g].index, (glyphs[g].x - glyphs[0].x) / kProbeSize * fWidthPerSize});
      span.count = static_cast<uint32_t>(count);
    }
    cairo_glyph_free(glyphs);
    return span;
  }

  static constexpr long kUnknown = -2;
  cairo_font_face_t* fFace = nullptr;
  cairo_scaled_font_t* fProbe = nullptr;
  long fAscii[0x80];
  double fWidthPerSize = 1.0;  // the font matrix's width over its height
  std::vector<Span> fTabled = std::vector<Span>(kTabled);
  std::unordered_map<char32_t, Span> fOthers;
  std::vector<Glyph> fGlyphs;
};

// The text of a frame as it is drawn: one run of glyphs for each text size, with the text they
// show, and the cells of its tables, whose rules are stroked as one path. Kept from frame to frame
// so that its buffers are made once.
class FrameText {
 public:
  void Clear() {
    fUsed = 0;
    fCells.clear();
  }
  bool Empty() const { return fUsed == 0 && fCells.empty(); }

  // The lines as the text rule set them, from the left-top corner of their text area, and the
  // tables among them.
  void AddLines(const Model& m, UID story, const std::vector<doc::LaidLine>& lines, double left, double top) {
    for (const doc::LaidLine& line : lines) {
      if (line.table != kInvalidUID) AddTable(m, line.table, left + line.left, top + line.top);
      else {
        doc::LineText(m, story, line, &fLine);
        AddLine(fLine, line, left, top);
      }
    }
  }

  // Draws the rules, then the runs, in black: the frame's clip and the face are set once.
  void Draw(cairo_t* cr) {
    if (Empty()) return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (!fCells.empty()) {
      cairo_new_path(cr);
      for (const Cell& cell : fCells) cairo_rectangle(cr, cell.left, cell.top, cell.width, cell.height);
      cairo_set_line_width(cr, kTableRuleWidth);
      cairo_stroke(cr);
    }
    if (fUsed == 0) return;
    cairo_set_font_face(cr, TextFace::Get().Face());
    for (size_t r = 0; r < fUsed; ++r) {
      const Run& run = fRuns[r];
      if (run.glyphs.empty()) continue;
      const cairo_matrix_t matrix = TextFace::Get().MatrixOf(run.size);
      cairo_set_font_matrix(cr, &matrix);
      cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                             static_cast<int>(run.glyphs.size()), run.clusters.data(),
                             static_cast<int>(run.clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
    }
  }

 private:
  struct Run {
    double size = 0;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  struct Cell {
    double left, top, width, height;
  };

  Run& RunOf(double size) {
    for (size_t r = 0; r < fUsed; ++r)
      if (fRuns[r].size == size) return fRuns[r];
    if (fUsed == fRuns.size()) fRuns.emplace_back();
    Run& run = fRuns[fUsed++];
    run.size = size;
    run.utf8.clear();
    run.glyphs.clear();
    run.clusters.clear();
    return run;
  }

  // A table at its place: each cell's rules and its text, in the cell's insets.
  void AddTable(const Model& m, UID table, double left, double top) {
    const doc::TableLayout laid = doc::LayOutTable(m, table);
    for (const doc::LaidCell& cell : laid.cells)
      fCells.push_back({left + cell.left, top + cell.top, cell.width, cell.height});
    for (const doc::LaidCell& cell : laid.cells)
      AddLines(m, cell.story, cell.lines, left + cell.left + doc::kTableCellInset, top + cell.top + doc::kTableCellInset);
  }

  // Each character in its cell of the line's size, so that the face's own advance never moves a
  // character away from where the rule put it: a character outside the basic plane (a surrogate
  // pair) is one character in two cells, its glyph in the first; an unpaired surrogate shows
  // U+FFFD in its own cell; blanks between the line's first and last other characters are drawn
  // as the face's blank, so that text taken from the PDF has them; blanks before or after are
  // left out.
  void AddLine(const std::u16string& text, const doc::LaidLine& line, double left, double top) {
    size_t first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    if (first == last) return;
    Run& run = RunOf(line.size);
    const double cell = line.size * doc::kCharWidthPerSize;
    const double x = left + line.left;
    const double baseline = top + line.top + line.height * kBaselineShare;
    TextFace& face = TextFace::Get();
    size_t i = first;
    {
      // The most of text: characters of Basic Latin of one byte and one glyph each, written in
      // place into room made for the whole line, up to the first character of another kind.
      const size_t room = last - first;
      const size_t bytes = run.utf8.size(), glyphs = run.glyphs.size(), clusters = run.clusters.size();
      run.utf8.resize(bytes + room);
      run.glyphs.resize(glyphs + room);
      run.clusters.resize(clusters + room);
      char* utf8 = &run.utf8[bytes];
      cairo_glyph_t* glyph = run.glyphs.data() + glyphs;
      cairo_text_cluster_t* cluster = run.clusters.data() + clusters;
      size_t done = 0;
      for (; i < last && text[i] < 0x80; ++i, ++done) {
        const long index = face.AsciiGlyph(text[i]);
        if (index < 0) break;
        utf8[done] = static_cast<char>(text[i]);
        glyph[done] = {static_cast<unsigned long>(index), x + static_cast<double>(i) * cell, baseline};
        cluster[done] = {1, 1};
      }
      run.utf8.resize(bytes + done);
      run.glyphs.resize(glyphs + done);
      run.clusters.resize(clusters + done);
    }
    for (; i < last; ++i) {
      const size_t at = i;
      char32_t c = text[i];
      if (c < 0x80) {  // one byte, one glyph
        if (const long glyph = face.AsciiGlyph(c); glyph >= 0) {
          run.utf8.push_back(static_cast<char>(c));
          run.glyphs.push_back({static_cast<unsigned long>(glyph), x + static_cast<double>(at) * cell, baseline});
          run.clusters.push_back({1, 1});
          continue;
        }
      }
      if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
          c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else
          c = kReplacementCharacter;
      }
      const size_t bytes = run.utf8.size();
      AppendUtf8(c, &run.utf8);
      const int glyphs = face.AddGlyphs(c, x + static_cast<double>(at) * cell, baseline, line.size, &run.glyphs);
      if (glyphs == 0) {
        run.utf8.resize(bytes);
        continue;
      }
      run.clusters.push_back({static_cast<int>(run.utf8.size() - bytes), glyphs});
    }
  }

  std::vector<Run> fRuns;
  size_t fUsed = 0;  // the runs of this frame: the first fUsed of fRuns
  std::vector<Cell> fCells;
  std::u16string fLine;  // the text of the line being added
};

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

// What drawing looks up once and keeps: for an export of many pages, each story's layout over its
// frames and each master page's items; for any drawing, the swatches found by name, the buffer an
// image's file is read into, and the images painted onto a surface that records them.
struct PageDrawer::Lookups {
  explicit Lookups(bool keep) : keepLayouts(keep) {}
  ~Lookups() { ReleaseImages(); }

  // The frame's layout within its story's thread, as the model keeps it (the model is not written
  // while it is drawn).
  const doc::FrameLayout& FrameOf(const Model& m, UID column) {
    const Node* c = m.Get(column);
    const Node* s = c ? m.Get(c->column->story) : nullptr;
    if (keepLayouts && s && s->kind == NodeKind::kStory && s->content->frames.size() > 1) {
      // A frame of a long thread is found by its column, not searched for in the thread.
      StoryLayout& story = stories[{&m, c->column->story.Get()}];
      if (!story.frames) {
        story.frames = &doc::LayOutStory(m, c->column->story);
        for (size_t f = 0; f < story.frames->size(); ++f)
          story.byColumn.emplace((*story.frames)[f].column.Get(), f);
      }
      // The story's layout holds a frame for each frame of its thread: a frame of no place in it
      // shows nothing.
      const auto at = story.byColumn.find(column.Get());
      if (at != story.byColumn.end()) return (*story.frames)[at->second];
    }
    return doc::LayOutFrame(m, column);
  }

  // The items of the master page, as ItemsOfPage gives them.
  const std::vector<UID>& MasterItems(const Model& m, UID master, UID masterPage) {
    if (!keepLayouts) {
      masterScratch = ItemsOfPage(m, master, masterPage);
      return masterScratch;
    }
    auto [at, added] = masterItems.try_emplace({&m, masterPage.Get()});
    if (added) at->second = ItemsOfPage(m, master, masterPage);
    return at->second;
  }

  // The swatch of the name (the last of that name in the document's list), or of the unnamed
  // colour; null for none.
  const Node* SwatchOf(const Model& m, const std::u16string& name, UID unnamed) {
    if (name.empty()) return unnamed != kInvalidUID ? m.Get(unnamed) : nullptr;
    auto [at, added] = swatches.try_emplace({&m, name}, nullptr);
    if (added) {
      const UID named = m.LastNamedIn(m.swatches, name);
      at->second = named != kInvalidUID ? m.Get(named) : nullptr;
    }
    return at->second;
  }

  void ReleaseImages() {
    for (cairo_surface_t* image : images) cairo_surface_destroy(image);
    images.clear();
  }

  struct StoryLayout {
    const std::vector<doc::FrameLayout>* frames = nullptr;  // kept by the model
    std::unordered_map<uint32, size_t> byColumn;            // a frame's index in frames
  };
  const bool keepLayouts;
  std::map<std::pair<const Model*, uint32>, StoryLayout> stories;
  std::map<std::pair<const Model*, uint32>, std::vector<UID>> masterItems;
  std::map<std::pair<const Model*, std::u16string>, const Node*> swatches;
  std::vector<UID> masterScratch;      // master items not kept
  std::vector<uint8> fileBytes;        // an image's file
  std::vector<cairo_surface_t*> images;  // painted onto a recording surface, held until its page is shown
  FrameText text;
};

namespace {

using Lookups = PageDrawer::Lookups;

// An RGB24 image of the size whose pixels are left as they are, for the caller to write; its
// buffer goes with it. Null when it cannot be made.
cairo_surface_t* NewPixels(int32 width, int32 height, size_t* stride) {
  static cairo_user_data_key_t kBuffer;
  const int rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (rowBytes <= 0 || height <= 0) return nullptr;
  void* buffer = std::malloc(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
  if (!buffer) return nullptr;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(buffer), CAIRO_FORMAT_RGB24, width, height, rowBytes);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kBuffer, buffer, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    std::free(buffer);
    return nullptr;
  }
  *stride = static_cast<size_t>(rowBytes);
  return surface;
}

// The image scaled onto its natural bounds (inner coordinates of the image item).
void DrawImage(cairo_t* cr, Lookups& look, const Model& m, UID image) {
  const Node* n = m.Get(image);
  if (!n || n->linked->file.empty()) return;
  if (!files::ReadWholeFile(PMString(n->linked->file).GetUTF8String(), &look.fileBytes,
                            std::numeric_limits<size_t>::max()))
    return;
  const std::vector<uint8>& bytes = look.fileBytes;
  // The pixels are decoded straight into the image's own buffer, which is not cleared first: the
  // decoding writes every pixel.
  cairo_surface_t* surface = nullptr;
  auto rows = [&surface](int32 width, int32 height, size_t* stride) -> uint8* {
    surface = NewPixels(width, height, stride);
    return surface ? cairo_image_surface_get_data(surface) : nullptr;
  };
  int32 width = 0, height = 0;
  if (!images::DecodeToPixels(images::SniffFormat(bytes.data(), bytes.size()), bytes.data(), bytes.size(), rows,
                              &width, &height)) {
    if (surface) cairo_surface_destroy(surface);
    return;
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
  // A surface that records the page keeps a snapshot of the image, which would copy the pixels if
  // the image went now: it is held until the page is shown. A raster surface has drawn it already.
  if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) cairo_surface_destroy(surface);
  else look.images.push_back(surface);
}

// The frame's text, its tables included, in the frame's text area.
void DrawText(cairo_t* cr, Lookups& look, const Model& m, UID frameItem, UID column) {
  const Node* c = m.Get(column);
  if (!c) return;
  const doc::FrameLayout& laid = look.FrameOf(m, column);
  if (laid.count <= 0 || laid.lines.empty()) return;
  const PMRect box = doc::PasteboardBounds(m, frameItem);
  look.text.Clear();
  look.text.AddLines(m, c->column->story, laid.lines, box.Left() + c->column->insets.Left(),
                     box.Top() + c->column->insets.Top());
  look.text.Draw(cr);
}

void DrawItem(cairo_t* cr, Lookups& look, const Model& m, UID item) {
  const Node* n = m.Get(item);
  if (!n) return;
  if (n->kind == NodeKind::kGroup) {
    for (UID child : n->children) DrawItem(cr, look, m, child);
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
  Rgb fill, stroke;
  const bool filled = ColourOf(look.SwatchOf(m, n->item->fill, n->graphic->fillColor), n->graphic->fillTint, &fill);
  const bool stroked =
      n->item->strokeWeight > 0 &&
      ColourOf(look.SwatchOf(m, n->item->stroke, n->graphic->strokeColor), n->graphic->strokeTint, &stroke);
  bool content = false;
  for (UID child : n->children)
    if (const Node* c = m.Get(child); c && (c->kind == NodeKind::kImage || c->kind == NodeKind::kTextColumn))
      content = true;
  // The outline is kept for the stroke when the clip of the content takes the path.
  cairo_path_t* outline = stroked && content ? cairo_copy_path(cr) : nullptr;
  if (filled) {
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr);
  }
  // Content is clipped by the frame.
  if (content) {
    cairo_save(cr);
    cairo_clip(cr);
    for (UID child : n->children) {
      const Node* c = m.Get(child);
      if (!c) continue;
      if (c->kind == NodeKind::kImage) DrawImage(cr, look, m, child);
      if (c->kind == NodeKind::kTextColumn) DrawText(cr, look, m, item, child);
    }
    cairo_restore(cr);
  }
  if (stroked) {
    if (outline) {
      cairo_new_path(cr);
      cairo_append_path(cr, outline);
    }
    cairo_set_source_rgb(cr, stroke.r, stroke.g, stroke.b);
    cairo_set_line_width(cr, n->item->strokeWeight);
    cairo_stroke(cr);
  }
  if (outline) cairo_path_destroy(outline);
  else if (!stroked && !content) cairo_new_path(cr);  // the outline is not left for what follows
  if (!translucent) {
    cairo_restore(cr);
    return;
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, opacity);
}

void DrawItemsAt(cairo_t* cr, Lookups& look, const Model& m, const std::vector<UID>& items, const PMPoint& origin) {
  cairo_save(cr);
  cairo_translate(cr, -origin.X(), -origin.Y());
  for (UID item : items) DrawItem(cr, look, m, item);
  cairo_restore(cr);
}

void DrawPageWith(cairo_t* cr, Lookups& look, const Model& m, UID page) {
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
    DrawItemsAt(cr, look, m, look.MasterItems(m, p->layout->master, masterPage),
                doc::PagePasteboardBounds(m, masterPage).LeftTop());
  }
  DrawItemsAt(cr, look, m, ItemsOfPage(m, doc::SpreadOf(m, page), page), bounds.LeftTop());
  cairo_restore(cr);
}

}  // namespace

void NoteFileWritten(const std::string& path) {
  JournalEntry entry;
  entry.kind = JournalKind::kFileWritten;
  entry.text = path;
  GetJournal().Add(entry);
}

void DrawItems(cairo_t* cr, const Model& m, const std::vector<UID>& items, const PMPoint& origin) {
  Lookups look(false);
  DrawItemsAt(cr, look, m, items, origin);
}

void DrawPage(cairo_t* cr, const Model& m, UID page) {
  Lookups look(false);
  DrawPageWith(cr, look, m, page);
}

PageDrawer::PageDrawer() : fLookups(std::make_unique<Lookups>(true)) {}
PageDrawer::~PageDrawer() = default;

void PageDrawer::DrawPage(cairo_t* cr, const doc::Model& m, UID page) { DrawPageWith(cr, *fLookups, m, page); }

void PageDrawer::PageShown() { fLookups->ReleaseImages(); }

namespace {

constexpr size_t kPdfBufferSize = 64 * 1024;

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool WritePdf(const std::string& path, const std::vector<PageRef>& pages, const std::string& title,
              const std::string& subject, std::string* error) {
  if (pages.empty()) {
    *error = "no page to export";
    return false;
  }
  auto size = [](const PageRef& p) { return doc::PagePasteboardBounds(*p.model, p.page); };
  // The PDF goes into the file in place (files::OutputFile), through a buffer that takes it in
  // large writes. A file that cannot be opened is left to cairo, which fails on it as it always did.
  files::OutputFile file(path, kPdfBufferSize);
  cairo_surface_t* surface =
      file.File() ? cairo_pdf_surface_create_for_stream(WriteToFile, file.File(), size(pages[0]).Width(),
                                                        size(pages[0]).Height())
                  : cairo_pdf_surface_create(path.c_str(), size(pages[0]).Width(), size(pages[0]).Height());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (!subject.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "host stand-in PDF export");
  cairo_t* cr = cairo_create(surface);
  PageDrawer drawer;
  for (const PageRef& page : pages) {
    const PMRect r = size(page);
    cairo_pdf_surface_set_size(surface, r.Width(), r.Height());
    drawer.DrawPage(cr, *page.model, page.page);
    cairo_show_page(cr);
    drawer.PageShown();
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (file.File() && !file.Close() && status == CAIRO_STATUS_SUCCESS) status = CAIRO_STATUS_WRITE_ERROR;
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    // A file this export made is not left half written; a file that was there before is not
    // deleted (nor one that took the name since).
    file.RemoveIfCreated(path);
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
