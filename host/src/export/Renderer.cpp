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
#include <jpeglib.h>

#include "PMString.h"
#include "host/Images.h"
#include "host/Faults.h"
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

constexpr double kTableRuleWidth = 0.5;  // points: a table's rule no style sets
constexpr double kCapHeightPerSize = 0.7;  // a line's cap height above its baseline, of its size
constexpr size_t kMaxAnchorDepth = 64;     // page items anchored in texts of items anchored ...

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

cairo_matrix_t CairoMatrix(const PMMatrix& matrix) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, matrix.A(), matrix.B(), matrix.C(), matrix.D(), matrix.Tx(), matrix.Ty());
  return cm;
}

// Whether cairo can draw through the matrix: finite, and not flattening the plane onto a line.
bool Drawable(const cairo_matrix_t& m) {
  const double det = m.xx * m.yy - m.yx * m.xy;
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.x0) && std::isfinite(m.y0) && std::isfinite(det) && det != 0;
}

// Applies the matrix to the context's user space when the space it makes can be drawn in; false,
// with nothing applied, when it cannot: an item scaled to nothing (or beyond any number) has no
// area to show, and cairo, given such a space, would draw nothing more on the page.
bool Transform(cairo_t* cr, const cairo_matrix_t& matrix) {
  cairo_matrix_t now, made;
  cairo_get_matrix(cr, &now);
  cairo_matrix_multiply(&made, &matrix, &now);
  if (!Drawable(matrix) || !Drawable(made)) return false;
  cairo_transform(cr, &matrix);
  return true;
}
bool ApplyMatrix(cairo_t* cr, const PMMatrix& matrix) { return Transform(cr, CairoMatrix(matrix)); }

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

// The colour of a swatch or colour by its UID (kInvalidUID: black) with the tint; false for none.
bool ColourOfUID(const Model& m, UID colour, double tint, Rgb* out) {
  if (colour == kInvalidUID) {
    *out = Rgb();
    return true;
  }
  return ColourOf(m.Get(colour), tint, out);
}

// A stroke of a table's rule: weight, colour and tint, each taken from the first source that sets it.
struct Stroke {
  double weight = -1;
  UID colour;
  bool hasColour = false;
  double tint = -1;
};

// The attribute classes of one stroke: weight, colour and tint.
struct StrokeClasses {
  uint32 weight, colour, tint;
};

// Takes what the style (through its based-on styles) sets of the stroke and the stroke does not
// have yet.
void TakeStroke(const Model& m, UID style, const StrokeClasses& classes, Stroke* stroke) {
  if (style == kInvalidUID) return;
  if (stroke->weight < 0)
    if (const doc::AttrValue* v = doc::StyleAttribute(m, style, classes.weight); v && std::isfinite(v->real) && v->real >= 0)
      stroke->weight = std::min(v->real, 1000.0);
  if (!stroke->hasColour)
    if (const doc::AttrValue* v = doc::StyleAttribute(m, style, classes.colour)) {
      stroke->colour = v->uid;
      stroke->hasColour = true;
    }
  if (stroke->tint < 0)
    if (const doc::AttrValue* v = doc::StyleAttribute(m, style, classes.tint); v && std::isfinite(v->real) && v->real >= 0)
      stroke->tint = v->real;
}

// An integer the style sets (through its based-on styles), or the default.
int32 StyleInteger(const Model& m, UID style, uint32 cls, int32 otherwise) {
  const doc::AttrValue* v = style != kInvalidUID ? doc::StyleAttribute(m, style, cls) : nullptr;
  return v ? v->integer : otherwise;
}

// The settings a table style alternates over its rows or columns: the first settings for so many,
// then the next settings for so many, and so on, leaving out so many at the start and at the end.
struct Alternation {
  uint32 firstCount, nextCount, skipFirst, skipLast;
};

// 1 when the row or column at the index (of count) takes the first settings, 2 the next, 0 none.
int Alternate(const Model& m, UID style, const Alternation& classes, int32 index, int32 count) {
  const int64_t skipFirst = std::max(0, StyleInteger(m, style, classes.skipFirst, 0));
  const int64_t skipLast = std::max(0, StyleInteger(m, style, classes.skipLast, 0));
  if (index < skipFirst || index >= count - skipLast) return 0;
  const int64_t first = std::max(0, StyleInteger(m, style, classes.firstCount, 1));
  const int64_t next = std::max(0, StyleInteger(m, style, classes.nextCount, 1));
  if (first + next == 0) return 1;
  return (index - skipFirst) % (first + next) < first ? 1 : 2;
}

// The row and column strokes and fills of a table style.
constexpr Alternation kRowStrokeCounts{0xB686, 0xB687, 0xB6E2, 0xB6E3};
constexpr StrokeClasses kRowStrokeFirst{0xB690, 0xB684, 0xB6B4}, kRowStrokeNext{0xB691, 0xB685, 0xB6B5};
constexpr Alternation kColumnStrokeCounts{0xB68C, 0xB68D, 0xB6E4, 0xB6E5};
constexpr StrokeClasses kColumnStrokeFirst{0xB692, 0xB68A, 0xB6B6}, kColumnStrokeNext{0xB693, 0xB68B, 0xB6B7};
constexpr uint32 kFillPattern = 0xB683;  // 0 rows, 1 columns
constexpr Alternation kRowFillCounts{0xB67D, 0xB67E, 0xB695, 0xB696};
constexpr Alternation kColumnFillCounts{0xB681, 0xB682, 0xB697, 0xB698};
constexpr StrokeClasses kRowFillFirst{0, 0xB67B, 0xB6B0}, kRowFillNext{0, 0xB67C, 0xB6B1};
constexpr StrokeClasses kColumnFillFirst{0, 0xB67F, 0xB6B2}, kColumnFillNext{0, 0xB680, 0xB6B3};
// A table style's border and a cell style's edges, left, top, right and bottom.
constexpr StrokeClasses kBorder[4] = {{0xB653, 0xB654, 0xB6AC}, {0xB659, 0xB65A, 0xB6AE},
                                      {0xB656, 0xB657, 0xB6AD}, {0xB65C, 0xB65D, 0xB6AF}};
constexpr StrokeClasses kCellEdge[4] = {{0xB645, 0xB649, 0xB6A8}, {0xB647, 0xB64A, 0xB6AA},
                                        {0xB646, 0xB64B, 0xB6A9}, {0xB648, 0xB64C, 0xB6AB}};
enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
constexpr uint32 kCellFillColour = 0xB63D, kCellFillTint = 0xB63E;

// The text of a frame as it is drawn: the fills and rules of its tables, then one run of glyphs
// for each face, size and colour, with the text they show. Kept from frame to frame so that its
// buffers are made once.
class FrameText {
 public:
  void Clear() {
    fUsed = 0;
    fFills.clear();
    fRules.clear();
    fAnchors.clear();
  }
  bool Empty() const { return fUsed == 0 && fFills.empty() && fRules.empty(); }

  // A page item anchored in the text (an anchored frame), with the place of its anchor character:
  // its left edge and baseline, and its line's top, size and column.
  struct Anchor {
    UID item;
    double x, baseline, lineTop, size, columnLeft, columnWidth;
  };
  // The anchored page items of the lines added, in text order.
  const std::vector<Anchor>& Anchors() const { return fAnchors; }

  // The lines as the text rule set them, from the left-top corner of their text area, and the
  // tables among them.
  void AddLines(const Model& m, UID story, const std::vector<doc::LaidLine>& lines, double columnWidth, double left,
                double top) {
    doc::LineShower shower(m, story);
    fColours.clear();
    for (const doc::LaidLine& line : lines) {
      if (line.table != kInvalidUID) {
        AddTable(m, line.table, left + line.left, top + line.top);
        fColours.clear();  // the looks of the cells' stories are gone
      } else {
        shower.Show(line, &fShown);
        const double baseline = top + line.top + line.height - line.size * doc::kDescentPerSize;
        for (const doc::ShownChar& shown : fShown)
          if (shown.anchored != kInvalidUID)
            fAnchors.push_back({shown.anchored, left + line.left + shown.x, baseline, top + line.top, line.size,
                                left + line.left, columnWidth});
        AddLine(m, line, left, top);
      }
    }
  }

  // Draws the fills, the rules, then the runs: the frame's clip is set once.
  void Draw(cairo_t* cr) {
    if (Empty()) return;
    for (const Fill& fill : fFills) {
      cairo_rectangle(cr, fill.left, fill.top, fill.width, fill.height);
      cairo_set_source_rgb(cr, fill.colour.r, fill.colour.g, fill.colour.b);
      cairo_fill(cr);
    }
    // The rules of one colour and weight as one path.
    std::vector<bool> drawn(fRules.size(), false);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (size_t r = 0; r < fRules.size(); ++r) {
      if (drawn[r]) continue;
      const Rule& first = fRules[r];
      cairo_new_path(cr);
      for (size_t o = r; o < fRules.size(); ++o) {
        const Rule& rule = fRules[o];
        if (drawn[o] || rule.weight != first.weight || !SameColour(rule.colour, first.colour)) continue;
        drawn[o] = true;
        cairo_move_to(cr, rule.x0, rule.y0);
        cairo_line_to(cr, rule.x1, rule.y1);
      }
      cairo_set_source_rgb(cr, first.colour.r, first.colour.g, first.colour.b);
      cairo_set_line_width(cr, first.weight);
      cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (size_t r = 0; r < fUsed; ++r) {
      const Run& run = fRuns[r];
      if (run.glyphs.empty()) continue;
      cairo_set_font_face(cr, run.face->Face());
      cairo_set_font_size(cr, run.size);
      cairo_set_source_rgb(cr, run.colour.r, run.colour.g, run.colour.b);
      cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                             static_cast<int>(run.glyphs.size()), run.clusters.data(),
                             static_cast<int>(run.clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
    }
  }

 private:
  struct Run {
    const doc::TextFace* face = nullptr;
    double size = 0;
    Rgb colour;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  struct Fill {
    double left, top, width, height;
    Rgb colour;
  };
  struct Rule {
    double x0, y0, x1, y1;
    Rgb colour;
    double weight;
  };
  // The colour a look's text is drawn in (drawn false: none).
  struct LookColour {
    const doc::TextLook* look;
    bool drawn;
    Rgb colour;
  };

  static bool SameColour(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  // The run of the face, size and colour (its index in fRuns).
  size_t RunOf(const doc::TextFace* face, double size, const Rgb& colour) {
    for (size_t r = 0; r < fUsed; ++r)
      if (fRuns[r].face == face && fRuns[r].size == size && SameColour(fRuns[r].colour, colour)) return r;
    if (fUsed == fRuns.size()) fRuns.emplace_back();
    Run& run = fRuns[fUsed];
    run.face = face;
    run.size = size;
    run.colour = colour;
    run.utf8.clear();
    run.glyphs.clear();
    run.clusters.clear();
    return fUsed++;
  }

  const LookColour& ColourOfLook(const Model& m, const doc::TextLook* look) {
    for (const LookColour& known : fColours)
      if (known.look == look) return known;
    LookColour made{look, false, Rgb()};
    made.drawn = ColourOfUID(m, look->colour, look->tint, &made.colour);
    fColours.push_back(made);
    return fColours.back();
  }

  // A table at its place: each cell's fill, the rules between and around its cells, and each
  // cell's text in its insets.
  void AddTable(const Model& m, UID table, double left, double top) {
    const doc::TableLayout laid = doc::LayOutTable(m, table);
    const UID style = laid.style;
    for (const doc::LaidCell& cell : laid.cells) {
      Stroke fill;
      if (cell.style != kInvalidUID) TakeStroke(m, cell.style, {0, kCellFillColour, kCellFillTint}, &fill);
      if (!fill.hasColour && style != kInvalidUID) {
        if (const doc::AttrValue* pattern = doc::StyleAttribute(m, style, kFillPattern)) {
          const bool rows = pattern->integer == 0;
          const int which = rows ? Alternate(m, style, kRowFillCounts, cell.row, laid.rows)
                                 : Alternate(m, style, kColumnFillCounts, cell.column, laid.columns);
          if (which == 1) TakeStroke(m, style, rows ? kRowFillFirst : kColumnFillFirst, &fill);
          if (which == 2) TakeStroke(m, style, rows ? kRowFillNext : kColumnFillNext, &fill);
        }
      }
      Rgb colour;
      if (fill.hasColour && ColourOfUID(m, fill.colour, fill.tint < 0 ? 100 : fill.tint, &colour))
        fFills.push_back({left + cell.left, top + cell.top, cell.width, cell.height, colour});
    }
    AddRules(m, laid, left, top);
    for (const doc::LaidCell& cell : laid.cells)
      AddLines(m, cell.story, cell.lines, cell.textWidth, left + cell.left + cell.insetLeft, top + cell.top + cell.insetTop);
  }

  // The rules of the table, one for each edge of a row or column between two cells or at the
  // table's border: the stroke the cell styles on either side set (the cell below or to the right
  // first), else the table style's border or its row or column strokes, else a 0.5-point black rule.
  void AddRules(const Model& m, const doc::TableLayout& laid, double left, double top) {
    const int32 rows = laid.rows, columns = laid.columns;
    if (rows <= 0 || columns <= 0 || laid.cover.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns))
      return;
    auto cellAt = [&](int32 row, int32 column) -> const doc::LaidCell* {
      if (row < 0 || row >= rows || column < 0 || column >= columns) return nullptr;
      const int32 index = laid.cover[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
      return index >= 0 ? &laid.cells[static_cast<size_t>(index)] : nullptr;
    };
    // across: a rule along the top of row `at`; else along the left of column `at`. `along` is the
    // column or row the rule runs beside.
    auto add = [&](bool across, int32 at, int32 along) {
      const doc::LaidCell* before = across ? cellAt(at - 1, along) : cellAt(along, at - 1);
      const doc::LaidCell* after = across ? cellAt(at, along) : cellAt(along, at);
      if (before == after) return;  // inside one cell, or beside none
      Stroke stroke;
      if (after) TakeStroke(m, after->style, kCellEdge[across ? kTop : kLeft], &stroke);
      if (before) TakeStroke(m, before->style, kCellEdge[across ? kBottom : kRight], &stroke);
      const int32 count = across ? rows : columns;
      if (at == 0) TakeStroke(m, laid.style, kBorder[across ? kTop : kLeft], &stroke);
      else if (at == count) TakeStroke(m, laid.style, kBorder[across ? kBottom : kRight], &stroke);
      else if (laid.style != kInvalidUID) {
        const int which = Alternate(m, laid.style, across ? kRowStrokeCounts : kColumnStrokeCounts, at - 1, count);
        if (which == 1) TakeStroke(m, laid.style, across ? kRowStrokeFirst : kColumnStrokeFirst, &stroke);
        if (which == 2) TakeStroke(m, laid.style, across ? kRowStrokeNext : kColumnStrokeNext, &stroke);
      }
      const double weight = stroke.weight < 0 ? kTableRuleWidth : stroke.weight;
      Rgb colour;
      if (!(weight > 0) || !ColourOfUID(m, stroke.hasColour ? stroke.colour : kInvalidUID, stroke.tint < 0 ? 100 : stroke.tint, &colour))
        return;
      if (across) {
        const double y = top + laid.rowTops[static_cast<size_t>(at)];
        fRules.push_back({left + laid.columnLefts[static_cast<size_t>(along)], y,
                          left + laid.columnLefts[static_cast<size_t>(along) + 1], y, colour, weight});
      } else {
        const double x = left + laid.columnLefts[static_cast<size_t>(at)];
        fRules.push_back({x, top + laid.rowTops[static_cast<size_t>(along)], x,
                          top + laid.rowTops[static_cast<size_t>(along) + 1], colour, weight});
      }
    };
    for (int32 row = 0; row <= rows; ++row)
      for (int32 column = 0; column < columns; ++column) add(true, row, column);
    for (int32 column = 0; column <= columns; ++column)
      for (int32 row = 0; row < rows; ++row) add(false, column, row);
  }

  // Each character where the rule measured it, in its look's face, size and colour: blanks between
  // the line's first and last other characters are drawn as the face's blank, so that text taken
  // from the PDF has them; blanks before or after are left out. The baseline lies above the line's
  // bottom by a share of its largest size.
  void AddLine(const Model& m, const doc::LaidLine& line, double left, double top) {
    size_t first = 0, last = fShown.size();
    while (first < last && fShown[first].c == U' ') ++first;
    while (last > first && fShown[last - 1].c == U' ') --last;
    if (first == last) return;
    const double x = left + line.left;
    const double baseline = top + line.top + line.height - line.size * doc::kDescentPerSize;
    const doc::TextLook* runLook = nullptr;
    size_t run = 0;
    bool drawn = false;
    for (size_t i = first; i < last; ++i) {
      const doc::ShownChar& shown = fShown[i];
      if (shown.look != runLook) {
        runLook = shown.look;
        const LookColour& colour = ColourOfLook(m, runLook);
        drawn = colour.drawn;
        if (drawn) run = RunOf(runLook->face, runLook->size, colour.colour);
      }
      if (!drawn) continue;  // text of no colour
      Run& into = fRuns[run];
      const size_t bytes = into.utf8.size();
      // A non-character is drawn as the face's glyph for it (the missing glyph); cairo takes no
      // text holding one, so the text the PDF gives for it is U+FFFD.
      doc::AppendUtf8(IsNonCharacter(shown.c) ? kReplacementCharacter : shown.c, &into.utf8);
      into.glyphs.push_back({runLook->face->GlyphOf(shown.c).index, x + shown.x, baseline - runLook->rise});
      into.clusters.push_back({static_cast<int>(into.utf8.size() - bytes), 1});
    }
  }

  std::vector<Run> fRuns;
  size_t fUsed = 0;  // the runs of this frame: the first fUsed of fRuns
  std::vector<Fill> fFills;
  std::vector<Rule> fRules;
  std::vector<doc::ShownChar> fShown;  // the characters of the line being added
  std::vector<LookColour> fColours;    // of the looks of the story being added
  std::vector<Anchor> fAnchors;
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
// image's file is read into, and the pictures decoded.
struct PageDrawer::Lookups {
  explicit Lookups(bool keep) : keepLayouts(keep) {}
  ~Lookups() {
    for (auto& [file, picture] : pictures)
      if (picture.surface) cairo_surface_destroy(picture.surface);
  }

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

  // A page was shown: the pictures beyond kKeptPictureBytes go, those used longest ago first.
  void PageShown() {
    ++pagesShown;
    if (pictureBytes <= kKeptPictureBytes) return;
    std::vector<std::pair<uint64_t, const std::u16string*>> byUse;
    for (const auto& [file, picture] : pictures)
      if (picture.surface) byUse.emplace_back(picture.used, &file);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [used, file] : byUse) {
      if (pictureBytes <= kKeptPictureBytes) break;
      const auto at = pictures.find(*file);
      pictureBytes -= at->second.bytes;
      cairo_surface_destroy(at->second.surface);
      pictures.erase(at);
    }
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
  // The pictures of the drawing by their files: each file is read and decoded once, and every frame
  // that shows it paints the same image (which a PDF then holds once). A picture stays while the
  // pictures kept take at most kKeptPictureBytes, and at least until the page that painted it is
  // shown, so that a surface recording the page takes it without copying it first. A file that
  // does not decode is kept as no picture (null), and not read again.
  struct Picture {
    cairo_surface_t* surface = nullptr;
    size_t bytes = 0;
    uint64_t used = 0;  // the pages shown when it was last painted
  };
  static constexpr size_t kKeptPictureBytes = size_t{256} << 20;
  std::unordered_map<std::u16string, Picture> pictures;
  size_t pictureBytes = 0;
  uint64_t pagesShown = 0;
  // The text of one frame, one for each depth of anchored frames: a frame anchored in a text
  // draws its own text while the text it hangs in is still to be drawn.
  FrameText& TextAt(size_t depth) {
    while (texts.size() <= depth) texts.push_back(std::make_unique<FrameText>());
    return *texts[depth];
  }
  std::vector<std::unique_ptr<FrameText>> texts;
  // The anchored page items being drawn, outermost first.
  std::vector<UID> anchoredDrawn;
  // The page being drawn (its number counted from 1, 0 for no page), and its edges and margins in
  // device space, which the frames anchored at custom places take their places from.
  int32 pageNumber = 0;
  bool hasPage = false;
  double pageEdges[4] = {0, 0, 0, 0};    // left, top, right, bottom
  double pageMargins[4] = {0, 0, 0, 0};
  // Each picture painted into a group of its own: a PDF page lists each painting of a picture
  // among its resources, and one picture painted twice straight onto a page would be listed
  // twice under one name.
  bool groupPictures = false;
  // The first thing that could not be drawn, naming it and its page; "" while everything was.
  std::string problem;
  void NotDrawn(const std::string& what) {
    if (!problem.empty()) return;
    problem = pageNumber > 0 ? "page " + std::to_string(pageNumber) + ": " + what : what;
  }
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

// The picture of the file, decoded the first time the drawing meets it; null when it does not
// decode.
cairo_surface_t* PictureOf(Lookups& look, const std::u16string& file) {
  const auto known = look.pictures.find(file);
  if (known != look.pictures.end()) {
    known->second.used = look.pagesShown;
    return known->second.surface;
  }
  Lookups::Picture& picture = look.pictures[file];
  picture.used = look.pagesShown;
  const std::string path = PMString(file).GetUTF8String();
  if (!files::ReadWholeFile(path, &look.fileBytes, std::numeric_limits<size_t>::max())) return nullptr;
  const std::vector<uint8>& bytes = look.fileBytes;
  // The pixels are decoded straight into the image's own buffer, which is not cleared first: the
  // decoding writes every pixel.
  cairo_surface_t* surface = nullptr;
  size_t stride = 0;
  bool noMemory = false;
  auto rows = [&](int32 width, int32 height, size_t* rowBytes) -> uint8* {
    surface = NewPixels(width, height, rowBytes);
    noMemory = !surface;
    stride = *rowBytes;
    return surface ? cairo_image_surface_get_data(surface) : nullptr;
  };
  int32 width = 0, height = 0;
  std::string problem;
  if (!images::DecodeToPixels(images::SniffFormat(bytes.data(), bytes.size()), bytes.data(), bytes.size(), rows,
                              &width, &height, &problem)) {
    if (surface) cairo_surface_destroy(surface);
    if (noMemory || problem == "there is no memory for its pixels")
      look.NotDrawn("there is no memory for the pixels of the picture " + path);
    return nullptr;
  }
  cairo_surface_mark_dirty(surface);
  picture.surface = surface;
  picture.bytes = stride * static_cast<size_t>(height);
  look.pictureBytes += picture.bytes;
  return surface;
}

// The image scaled onto its natural bounds (inner coordinates of the image item).
void DrawImage(cairo_t* cr, Lookups& look, const Model& m, UID image) {
  const Node* n = m.Get(image);
  if (!n || n->linked->file.empty()) return;
  cairo_surface_t* surface = PictureOf(look, n->linked->file);
  if (!surface) return;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const PMRect r = n->item->bounds;
  cairo_matrix_t place = CairoMatrix(doc::InnerToPasteboard(m, image));
  cairo_matrix_translate(&place, r.Left(), r.Top());
  cairo_matrix_scale(&place, r.Width() / width, r.Height() / height);
  cairo_save(cr);
  if (Transform(cr, place)) {
    if (look.groupPictures) cairo_push_group(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    if (look.groupPictures) {
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
    }
  }
  cairo_restore(cr);
}

// The outline of the item (pasteboard coordinates) as the context's path, clipping what follows.
void ClipTo(cairo_t* cr, const cairo_path_t* outline) {
  cairo_new_path(cr);
  cairo_append_path(cr, outline);
  cairo_clip(cr);
}

// The space a text frame's text is drawn in, from the left-top corner of its text area (inside
// its insets): along the frame's edges however it is rotated, skewed or flipped, at the size the
// text rule set it. The frame's own scale gives its text area its size, not its text; the groups
// around it scale its text as they scale the frame. False for a frame of no area.
bool TextSpace(const Model& m, UID frameItem, const Node& column, cairo_matrix_t* space) {
  const Node* frame = m.Get(frameItem);
  if (!frame) return false;
  const PMMatrix& own = frame->item->matrix;
  const double sx = std::hypot(double(own.A()), double(own.B())), sy = std::hypot(double(own.C()), double(own.D()));
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return false;
  const PMPoint origin = own.Transform(doc::InnerBounds(m, frameItem).LeftTop());
  cairo_matrix_t text;
  cairo_matrix_init(&text, own.A() / sx, own.B() / sx, own.C() / sy, own.D() / sy, origin.X(), origin.Y());
  const cairo_matrix_t outer = CairoMatrix(doc::InnerToPasteboard(m, frame->parent));
  cairo_matrix_multiply(space, &text, &outer);
  cairo_matrix_translate(space, column.column->insets.Left(), column.column->insets.Top());
  return Drawable(*space);
}

// What the places of a text's anchored frames are measured from, in the text's space: its text
// area, its frame, and the page's edges and margins (as the context shows them; the frame when
// no page is drawn).
struct TextArea {
  double width = 0, height = 0;
  PMRect frame;
  PMRect page, margins;
};

// The box a device-space rectangle covers in the context's user space.
PMRect UserBox(cairo_t* cr, const double (&device)[4]) {
  double xs[4] = {device[0], device[2], device[2], device[0]}, ys[4] = {device[1], device[1], device[3], device[3]};
  for (int i = 0; i < 4; ++i) cairo_device_to_user(cr, &xs[i], &ys[i]);
  return PMRect(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                *std::max_element(ys, ys + 4));
}

// A point of a span: 0 its far end (right, or bottom), 1 its middle, any other its near end.
double PointOf(double from, double to, int32 which) { return which == 0 ? to : which == 1 ? (from + to) / 2 : from; }

// Where the left-top corner of an anchored item's bounds goes, in the text's space. Inline: its
// left edge at its anchor, its bottom on the baseline, raised by its Y offset. Above the line: its
// bottom on the top of its anchor's line, aligned in the column as its alignment says. Custom:
// the item's reference point (its alignment and vertical point) on the reference point of what
// its settings name (the column, the text frame, the page's margins or edges, the anchor, its
// line's baseline, cap height or top), moved by its offsets. The text rule gives an anchor the
// room of a blank, so the item stands over the text around it; it is drawn beneath that text.
PMPoint AnchoredPlace(const AnchoredObjectSettings& s, const FrameText::Anchor& a, const PMRect& bounds,
                      const TextArea& area) {
  const double w = bounds.Width(), h = bounds.Height();
  if (s.position == 2) {
    const double left = s.horizontalAlignment == 0   ? a.columnLeft + a.columnWidth - w
                        : s.horizontalAlignment == 1 ? a.columnLeft + (a.columnWidth - w) / 2
                                                     : a.columnLeft;
    return PMPoint(left, a.lineTop - h);
  }
  if (s.position != 1) return PMPoint(a.x, a.baseline - double(s.yOffset) - h);
  double left = a.x, right = a.x;
  switch (s.horizontalReference) {
    case 0: left = a.columnLeft, right = a.columnLeft + a.columnWidth; break;
    case 1: left = area.frame.Left(), right = area.frame.Right(); break;
    case 2: left = area.margins.Left(), right = area.margins.Right(); break;
    case 3: left = area.page.Left(), right = area.page.Right(); break;
    default: break;  // the anchor
  }
  double top = a.baseline, bottom = a.baseline;
  switch (s.verticalReference) {
    case 0: top = 0, bottom = area.height; break;
    case 1: top = area.frame.Top(), bottom = area.frame.Bottom(); break;
    case 2: top = area.margins.Top(), bottom = area.margins.Bottom(); break;
    case 3: top = area.page.Top(), bottom = area.page.Bottom(); break;
    case 6: top = bottom = a.baseline - kCapHeightPerSize * a.size; break;
    case 8: top = bottom = a.lineTop; break;
    default: break;  // the baseline
  }
  const double x = PointOf(left, right, s.anchorPointHorizontal) + double(s.xOffset);
  const double y = PointOf(top, bottom, s.anchorPointVertical == 0 ? 2 : s.anchorPointVertical == 2 ? 0 : 1) + double(s.yOffset);
  return PMPoint(x - (PointOf(0, w, s.horizontalAlignment)),
                 y - PointOf(0, h, s.objectPointVertical == 0 ? 2 : s.objectPointVertical == 2 ? 0 : 1));
}

void DrawItem(cairo_t* cr, Lookups& look, const Model& m, UID item);

// The page items anchored in a text, each at its place (the context's user space is the text's).
// An item nested in anchors deeper than kMaxAnchorDepth, or anchored in its own text, is not
// drawn: an error of the drawing names it.
void DrawAnchors(cairo_t* cr, Lookups& look, const Model& m, const std::vector<FrameText::Anchor>& anchors,
                 const TextArea& area) {
  for (const FrameText::Anchor& anchor : anchors) {
    const Node* n = m.Get(anchor.item);
    if (!n || (n->kind != NodeKind::kSpline && n->kind != NodeKind::kGroup)) continue;
    const bool again = std::find(look.anchoredDrawn.begin(), look.anchoredDrawn.end(), anchor.item) != look.anchoredDrawn.end();
    if (again || look.anchoredDrawn.size() >= kMaxAnchorDepth) {
      look.NotDrawn("the page item " + std::to_string(anchor.item.Get()) + " anchored in a text " +
                    (again ? "is anchored in its own text" : "lies more than " + std::to_string(kMaxAnchorDepth) + " anchors deep") +
                    " and is not drawn");
      continue;
    }
    const PMRect bounds = doc::PasteboardBounds(m, anchor.item);
    const PMPoint at = AnchoredPlace(*n->graphic->anchoring, anchor, bounds, area);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, at.X() - bounds.Left(), at.Y() - bounds.Top());
    cairo_save(cr);
    if (Transform(cr, shift)) {
      look.anchoredDrawn.push_back(anchor.item);
      DrawItem(cr, look, m, anchor.item);
      look.anchoredDrawn.pop_back();
    }
    cairo_restore(cr);
  }
}

// The frame's text, its tables included, in the frame's text area: the page items anchored in it
// first (not clipped by the frame), then the text, clipped by the frame's outline.
void DrawText(cairo_t* cr, Lookups& look, const Model& m, UID frameItem, UID column, const cairo_path_t* outline) {
  const Node* c = m.Get(column);
  if (!c) return;
  const doc::FrameLayout& laid = look.FrameOf(m, column);
  if (laid.count <= 0 || laid.lines.empty()) return;
  cairo_matrix_t space;
  if (!TextSpace(m, frameItem, *c, &space)) {
    look.NotDrawn("the text of the text frame " + std::to_string(frameItem.Get()) + " is not drawn: the frame has no area");
    return;
  }
  FrameText& text = look.TextAt(look.anchoredDrawn.size());
  text.Clear();
  text.AddLines(m, c->column->story, laid.lines, laid.columnWidth, 0, 0);
  if (!text.Anchors().empty()) {
    cairo_save(cr);
    if (Transform(cr, space)) {
      const PMRect& insets = c->column->insets;
      TextArea area;
      area.width = laid.width;
      area.height = laid.height;
      area.frame = PMRect(-insets.Left(), -insets.Top(), laid.width + insets.Right(), laid.height + insets.Bottom());
      area.page = look.hasPage ? UserBox(cr, look.pageEdges) : area.frame;
      area.margins = look.hasPage ? UserBox(cr, look.pageMargins) : area.frame;
      DrawAnchors(cr, look, m, text.Anchors(), area);
    }
    cairo_restore(cr);
  }
  cairo_save(cr);
  ClipTo(cr, outline);
  if (Transform(cr, space)) text.Draw(cr);
  cairo_restore(cr);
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
  cairo_save(cr);
  const bool drawable = ApplyMatrix(cr, doc::InnerToPasteboard(m, item));
  if (drawable) ItemPath(cr, m, *n, item);
  cairo_restore(cr);
  if (!drawable) {  // an item of no area shows nothing
    cairo_new_path(cr);
    return;
  }
  if (translucent) {
    // The group takes the outline with it.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_push_group(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
  } else {
    cairo_save(cr);
  }
  Rgb fill, stroke;
  const bool filled = ColourOf(look.SwatchOf(m, n->item->fill, n->graphic->fillColor), n->graphic->fillTint, &fill);
  const bool stroked =
      n->item->strokeWeight > 0 &&
      ColourOf(look.SwatchOf(m, n->item->stroke, n->graphic->strokeColor), n->graphic->strokeTint, &stroke);
  bool content = false;
  for (UID child : n->children)
    if (const Node* c = m.Get(child); c && (c->kind == NodeKind::kImage || c->kind == NodeKind::kTextColumn))
      content = true;
  // The outline is kept for the clips of the content and the stroke after them.
  cairo_path_t* outline = content ? cairo_copy_path(cr) : nullptr;
  if (filled) {
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr);
  }
  // Content is clipped by the frame (the items anchored in its text are not).
  for (UID child : n->children) {
    const Node* c = content ? m.Get(child) : nullptr;
    if (!c) continue;
    if (c->kind == NodeKind::kImage) {
      cairo_save(cr);
      ClipTo(cr, outline);
      DrawImage(cr, look, m, child);
      cairo_restore(cr);
    }
    if (c->kind == NodeKind::kTextColumn) DrawText(cr, look, m, item, child, outline);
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
  cairo_new_path(cr);  // the outline is not left for what follows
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
  for (UID item : items) {
    DrawItem(cr, look, m, item);
    // A drawing cairo refuses puts the context into an error, after which it draws nothing.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      look.NotDrawn("the page item " + std::to_string(item.Get()) + " cannot be drawn (" +
                    cairo_status_to_string(cairo_status(cr)) + ")");
      break;
    }
  }
  cairo_restore(cr);
}

// The page's edges and margins in device space, for the frames anchored on it.
void NotePage(cairo_t* cr, Lookups& look, const Model& m, UID page) {
  const Node* p = m.Get(page);
  const PMRect bounds = doc::PagePasteboardBounds(m, page);
  const PMRect& margins = p->layout->pageMargins;
  const double edges[4] = {0, 0, bounds.Width(), bounds.Height()};
  const double inner[4] = {margins.Left(), margins.Top(), bounds.Width() - margins.Right(), bounds.Height() - margins.Bottom()};
  for (int i = 0; i < 4; i += 2) {
    look.pageEdges[i] = edges[i], look.pageEdges[i + 1] = edges[i + 1];
    cairo_user_to_device(cr, &look.pageEdges[i], &look.pageEdges[i + 1]);
    look.pageMargins[i] = inner[i], look.pageMargins[i + 1] = inner[i + 1];
    cairo_user_to_device(cr, &look.pageMargins[i], &look.pageMargins[i + 1]);
  }
  look.hasPage = true;
  const int32 index = doc::PageIndexIn(m, page);
  look.pageNumber = index >= 0 ? index + 1 : 0;
}

void DrawPageWith(cairo_t* cr, Lookups& look, const Model& m, UID page) {
  const Node* p = m.Get(page);
  if (!p) return;
  const PMRect bounds = doc::PagePasteboardBounds(m, page);
  cairo_save(cr);
  NotePage(cr, look, m, page);
  look.groupPictures = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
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
  if (look.problem.empty()) DrawItemsAt(cr, look, m, ItemsOfPage(m, doc::SpreadOf(m, page), page), bounds.LeftTop());
  cairo_restore(cr);
}

}  // namespace

void NoteFileWritten(const std::string& path) {
  JournalEntry entry;
  entry.kind = JournalKind::kFileWritten;
  entry.text = path;
  GetJournal().Add(entry);
}

bool DrawItems(cairo_t* cr, const Model& m, const std::vector<UID>& items, const PMPoint& origin) {
  Lookups look(false);
  DrawItemsAt(cr, look, m, items, origin);
  return look.problem.empty() && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool DrawPage(cairo_t* cr, const Model& m, UID page) {
  Lookups look(false);
  DrawPageWith(cr, look, m, page);
  return look.problem.empty() && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

PageDrawer::PageDrawer() : fLookups(std::make_unique<Lookups>(true)) {}
PageDrawer::~PageDrawer() = default;

void PageDrawer::DrawPage(cairo_t* cr, const doc::Model& m, UID page) {
  DrawPageWith(cr, *fLookups, m, page);
  // cairo draws nothing more on a context after a drawing it refused: its status tells.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    fLookups->NotDrawn(std::string("the drawing stopped (") + cairo_status_to_string(cairo_status(cr)) + ")");
}

void PageDrawer::PageShown() { fLookups->PageShown(); }

const std::string& PageDrawer::Problem() const { return fLookups->problem; }

namespace {

constexpr size_t kPdfBufferSize = 64 * 1024;
int32 gFailDrawingFromPage = 0;  // FailPdfDrawingFromPage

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
  // The PDF is written whole or not at all (files::OutputFile: under a temporary name, put under its
  // own when complete), through a buffer that takes it in large writes.
  files::OutputFile file(path, kPdfBufferSize);
  if (!file.File()) {
    *error = file.Reason();
    return false;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToFile, file.File(), size(pages[0]).Width(),
                                                                  size(pages[0]).Height());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (!subject.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "host stand-in PDF export");
  cairo_t* cr = cairo_create(surface);
  PageDrawer drawer;
  for (size_t k = 0; k < pages.size(); ++k) {
    const PMRect r = size(pages[k]);
    cairo_pdf_surface_set_size(surface, r.Width(), r.Height());
    if (gFailDrawingFromPage > 0 && k + 1 >= static_cast<size_t>(gFailDrawingFromPage))
      cairo_scale(cr, 0, 0);  // a space cairo refuses stops the context, as a drawing it cannot make does
    drawer.DrawPage(cr, *pages[k].model, pages[k].page);
    cairo_show_page(cr);
    drawer.PageShown();
    if (!drawer.Problem().empty()) break;
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A page drawn without all it holds is no PDF of the pages.
  if (status == CAIRO_STATUS_SUCCESS && !drawer.Problem().empty()) {
    *error = drawer.Problem();
    file.Discard();
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    // A write that failed says why (a full disk); any other failure is cairo's.
    *error = file.Reason().empty() ? "cannot write: " + std::string(cairo_status_to_string(status)) : file.Reason();
    file.Discard();
    return false;
  }
  if (!file.Commit()) {
    *error = file.Reason();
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

namespace host {
void FailPdfDrawingFromPage(int32 page) { exporting::gFailDrawingFromPage = page; }
}  // namespace host
