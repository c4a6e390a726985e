// A text picture of a document.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "Application.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "HostIds.h"
#include "host/Documents.h"

namespace host {

namespace {

using namespace host::doc;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0);
  // The zeros go first and the point after them. Since the format always writes a point for a
  // finite number, the trimming stops there and 100.00 becomes "100", not "1".
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The order is left, top, right, bottom, not position and size.
std::string Rect(const PMRect& r) {
  return "[" + Num(r.Left()) + " " + Num(r.Top()) + " " + Num(r.Right()) + " " + Num(r.Bottom()) + "]";
}

// Story and XML text on one line: paragraph ends as "\r", other control characters as \uXXXX.
std::string Visible(std::u16string_view text) {
  // The text is built in UTF-16 and converted once at the end, so a surrogate pair is never split
  // between two conversions.
  std::u16string out;
  for (char16_t c : text) {
    if (c == kEndOfStory) {
      out += u"\\r";
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
    } else {
      out.push_back(c);
    }
  }
  return Utf8(out);
}

// The story's anchor characters in order: position and the object anchored there.
std::vector<std::pair<int32, uint32>> Anchors(const Node& story) {
  std::vector<std::pair<int32, uint32>> anchors;
  // The end of a run is exclusive, and a run can hold several characters with the same anchor.
  // Each position gets its own entry: a run from 4 to 6 with anchor 90 gives (4, 90) and (5, 90).
  story.content->records.ForEachRun([&](int32 start, int32 end, const CharInfo& c) {
    if (c.anchor)
      for (int32 i = start; i < end; ++i) anchors.emplace_back(i, c.anchor);
  });
  return anchors;
}

// The tables anchored in a story as grids, a line per row: each cell's text ("-" for a cell a
// merge covers), then the tables in its cells, one level deeper.
void Tables(const Model& m, const Node& story, int depth, std::ostringstream& out) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const auto& [i, anchor] : Anchors(story)) {
    const Node* n = m.Get(UID(anchor));
    // Anchors can also lead to page items. Those are passed over here and written by
    // DescribeDocument, which in turn passes over the tables.
    if (!n || n->kind != NodeKind::kTable || !n->resource->table) continue;
    const TableData& t = *n->resource->table;
    out << indent << "table " << anchor << " at " << i << " " << t.rows << "x" << t.columns << " header "
        << t.headerRows << " footer " << t.footerRows;
    if (const Node* style = m.Get(t.style)) out << " style \"" << Utf8(style->name) << "\"";
    out << " widths";
    for (double w : t.columnWidths) out << " " << Num(w);
    out << "\n";
    for (int32 r = 0; r < t.rows; ++r) {
      out << indent << " |";
      for (int32 c = 0; c < t.columns; ++c) {
        // Cells lie row by row, so with 3 columns the cell in row 1, column 2 is at index 5. The
        // table must hold at least rows times columns cells.
        const TableCell& cell = t.cells[static_cast<size_t>(r * t.columns + c)];
        const Node* text = m.Get(cell.story);
        // A row span of 0 marks a cell covered by a merge. For other cells the last character of
        // the story is left off, so its closing paragraph end doesn't show. With an empty text the
        // length wraps to a huge value, which substr cuts back to nothing. A cell without a story
        // prints as blank.
        out << " " << (cell.rowSpan == 0 ? std::string("-") : text ? Visible(text->content->text.substr(0, text->content->text.size() - 1)) : "");
        // Rows come first: "(2x1)" is a cell that spans two rows and one column.
        if (cell.rowSpan > 1 || cell.columnSpan > 1) out << " (" << cell.rowSpan << "x" << cell.columnSpan << ")";
        if (const Node* style = m.Get(cell.style)) out << " [" << Utf8(style->name) << "]";
        out << " |";
      }
      out << "\n";
    }
    // Runs after the whole grid is written, so nested tables follow their parent and don't break
    // up its rows. The recursion ends when no cell story has a table anchored in it, which means a
    // table must not be nested inside itself.
    for (const TableCell& cell : t.cells)
      if (const Node* text = m.Get(cell.story)) Tables(m, *text, depth + 1, out);
  }
}

// A style (or other named object) by its name, with its UID beside it.
std::string NamedUID(const Model& m, UID uid) {
  // A UID that finds a node gives "Body" (12) with the quotes. One that finds none gives just
  // (12), so a dangling reference still shows its number.
  const Node* n = m.Get(uid);
  return (n ? "\"" + Utf8(n->name) + "\" (" : std::string("(")) + std::to_string(uid.Get()) + ")";
}

// A swatch's colour space by name; a space the host does not name by its number.
std::string ColorSpaceName(int32 space) {
  switch (space) {
    case 0: return "none";
    case 5: return "RGB";
    case 6: return "CMYK";
    case 7: return "Lab";
    case 8: return "Gray";
    default: return std::to_string(space);
  }
}

const char* KindName(const Node& n) {
  switch (KindOf(n)) {
    case IPageItemKind::kGroup: return "group";
    case IPageItemKind::kGraphicFrame: return "graphic frame";
    case IPageItemKind::kTextFrame: return "text frame";
    case IPageItemKind::kRectangle: return "rectangle";
    case IPageItemKind::kEllipse: return "ellipse";
    case IPageItemKind::kLine: return "line";
    case IPageItemKind::kPolygon: return "polygon";
    case IPageItemKind::kPath: return "path";
    case IPageItemKind::kTextColumn: return "text";
    case IPageItemKind::kImage: return "image";
  }
  // Reached only for a kind with no case above. Leaving out a default label lets a compiler that
  // checks enum switches point out a newly added kind.
  return "?";
}

std::string ArrowheadName(ClassID arrowhead) {
  static const char* const names[] = {"Simple", "SimpleWide", "Triangle", "TriangleWide", "Barbed", "Curved",
                                      "Circle", "CircleSolid", "Square", "SquareSolid", "Bar"};
  if (arrowhead == kInvalidClass) return "None";
  // The lookup needs the arrowhead ids to be consecutive from kArrowSimpleBoss, in the order of
  // the names. The subtraction is unsigned, so an id below the first wraps to a large index, fails
  // the range test and is printed as a number.
  const uint32 index = arrowhead.Get() - kArrowSimpleBoss.Get();
  return index < 11 ? names[index] : std::to_string(arrowhead.Get());
}

std::string CornerName(ClassID shape) {
  static const char* const names[] = {"Rounded", "Inverse Rounded", "Inset", "Bevel", "Fancy"};
  if (shape == kInvalidClass) return "plain";
  // Works like ArrowheadName: five consecutive ids from kRoundedCornerBoss, in the order of the
  // names, and any other id as a number.
  const uint32 index = shape.Get() - kRoundedCornerBoss.Get();
  return index < 5 ? names[index] : std::to_string(shape.Get());
}

// What an item holds beyond fill, stroke and opacity, where it differs from a new item.
void GraphicAttributes(const Model& m, const Node& n, std::ostringstream& out) {
  // These are swatch references written as UIDs. Item writes the fill and stroke held as text on
  // the item itself, so a line can carry both forms.
  if (n.graphic->fillColor != kInvalidUID) out << " fill=colour " << n.graphic->fillColor.Get();
  if (n.graphic->strokeColor != kInvalidUID) out << " stroke=colour " << n.graphic->strokeColor.Get();
  // The defaults are compared exactly, with no tolerance. A tint of 99.999 counts as different and
  // prints as 100.
  if (n.graphic->fillTint != 100.0) out << " fill-tint=" << Num(n.graphic->fillTint);
  if (n.graphic->strokeTint != 100.0) out << " stroke-tint=" << Num(n.graphic->strokeTint);
  if (n.item->strokeWeight != 1.0) out << " weight=" << Num(n.item->strokeWeight);
  if (const Node* style = m.Get(n.graphic->strokeStyle)) out << " stroke-type=\"" << Utf8(style->name) << "\"";
  if (n.graphic->lineCap != 0) out << " cap=" << n.graphic->lineCap;
  if (n.graphic->lineJoin != 0) out << " join=" << n.graphic->lineJoin;
  if (n.graphic->miterLimit != 4.0) out << " miter=" << Num(n.graphic->miterLimit);
  if (n.graphic->strokeAlignment != 0) out << " stroke-alignment=" << n.graphic->strokeAlignment;
  if (n.graphic->lineEndStart != kInvalidClass) out << " start-arrow=" << ArrowheadName(n.graphic->lineEndStart);
  if (n.graphic->lineEndEnd != kInvalidClass) out << " end-arrow=" << ArrowheadName(n.graphic->lineEndEnd);
  if (n.graphic->blendMode != 0) out << " blend=" << n.graphic->blendMode;
  bool corners = false;
  // A shape or a radius on one corner is enough to print all four, so the position in the list
  // tells which corner is meant, as in "corners=Rounded 5/plain 0/plain 0/plain 0".
  for (int i = 0; i < 4; ++i) corners = corners || n.graphic->corners->shape[i] != kInvalidClass || n.graphic->corners->radius[i] != 0.0;
  if (corners) {
    out << " corners=";
    for (int i = 0; i < 4; ++i) out << (i ? "/" : "") << CornerName(n.graphic->corners->shape[i]) << " " << Num(n.graphic->corners->radius[i]);
  }
  if (!n.graphic->wrap->IsDefault())
    out << " wrap=mode " << n.graphic->wrap->mode << (n.graphic->wrap->invert ? " inverted" : "") << " offsets " << Num(n.graphic->wrap->offsets[0])
        << " " << Num(n.graphic->wrap->offsets[1]) << " " << Num(n.graphic->wrap->offsets[2]) << " " << Num(n.graphic->wrap->offsets[3])
        << (n.graphic->wrap->ignore ? " ignored" : "") << " side " << n.graphic->wrap->side << " contour " << n.graphic->wrap->contour;
  if (const Node* style = m.Get(n.graphic->objectStyle)) out << " object-style=\"" << Utf8(style->name) << "\"";
  if (n.graphic->manualPositioningPrevented) out << " no-manual-positioning";
}

// Writes one line for the item and then its children, one level deeper, in their stored order. A
// UID without a node writes nothing, and its siblings still appear.
void Item(const Model& m, UID uid, int depth, std::ostringstream& out) {
  const Node* n = m.Get(uid);
  if (!n) return;
  // The class is checked before the kind, because KindName knows nothing of buttons or multi-state
  // objects and would name them by their kind alone.
  out << std::string(static_cast<size_t>(depth) * 2, ' ')
      << (n->cls == kMultiStateObjectItemBoss ? "multi-state object"
          : n->cls == kPushButtonItemBoss    ? "button"
                                             : KindName(*n))
      << " " << uid.Get();
  // A text column is described by its share of the story instead of its bounds and graphic
  // attributes. "shows 120+45" means 45 characters starting at position 120.
  if (n->kind == NodeKind::kTextColumn) {
    int32 start = 0, count = 0;
    FrameTextRange(m, uid, &start, &count);
    out << " story " << n->column->story.Get() << " capacity " << FrameCapacity(m, uid) << " shows " << start << "+" << count;
    if (n->column->columns > 1) out << " columns " << n->column->columns;
  } else {
    out << " " << Rect(PasteboardBounds(m, uid));
    if (n->kind == NodeKind::kImage) {
      out << " file " << Utf8(n->linked->file);
      // The refresh count is kept on the link node, not on the image, so it needs a second lookup
      // and is left out if the link is gone.
      if (const Node* link = m.Get(n->linked->link))
        if (link->linked->refreshCount > 0) out << " refreshed " << link->linked->refreshCount;
    }
    if (n->graphic->fitting->set)
      out << " fitting=reference " << n->graphic->fitting->reference << " crop " << Num(n->graphic->fitting->crop.Left()) << " "
          << Num(n->graphic->fitting->crop.Top()) << " " << Num(n->graphic->fitting->crop.Right()) << " " << Num(n->graphic->fitting->crop.Bottom()) << " fit "
          << n->graphic->fitting->code;
    if (!n->item->fill.empty()) out << " fill=" << Utf8(n->item->fill);
    if (!n->item->stroke.empty()) out << " stroke=" << Utf8(n->item->stroke);
    if (n->item->opacity != 100.0) out << " opacity=" << Num(n->item->opacity);
    if (n->item->lock1 || n->item->lock2) out << " locked=" << n->item->lock1 << n->item->lock2;
    if (n->item->positionLock) out << " position-locked";
    GraphicAttributes(m, *n, out);
  }
  // From here on the code runs for text columns too, so each node that reaches Item needs its
  // graphic, animation and script parts.
  if (!n->graphic->stateNames.empty()) {
    out << " states";
    for (const std::u16string& name : n->graphic->stateNames) out << " \"" << Visible(name) << "\"";
  }
  // An empty preset name stands for no animation; the other animation fields are then not printed,
  // whatever they hold.
  if (!n->graphic->animation->preset.empty()) {
    const Animation& a = *n->graphic->animation;
    out << " animation \"" << Visible(a.preset) << "\" " << Num(a.duration) << "s plays " << a.plays
        << (a.loop ? " loop" : "") << (a.hideUntil ? " hidden-until" : "") << (a.hideAfter ? " hidden-after" : "")
        << " ease " << a.ease << " mode " << a.mode;
    if (!a.path.empty()) {
      out << " path";
      // Only the anchor of each path point is written, as x,y pairs.
      for (const PathPoint& p : a.path) out << " " << Num(p.anchor.X()) << "," << Num(p.anchor.Y());
    }
    // Indexed by key frame property. The names must keep the order of Animation's keyFrames, and
    // there must be one for each of kKeyFrameProperties, or the loop reads past the end.
    static const char* const kKeyFrameNames[] = {"opacity", "rotation", "x", "y"};
    for (int32 property = 0; property < Animation::kKeyFrameProperties; ++property) {
      if (a.keyFrames[property].empty()) continue;
      out << " " << kKeyFrameNames[property] << "-keys";
      // Each key is frame:value, so "opacity-keys 0:100 24:0" goes from 100 at frame 0 to 0 at
      // frame 24.
      for (const auto& [frame, value] : a.keyFrames[property]) out << " " << frame << ":" << Num(value);
    }
    if (!a.triggers.empty()) {
      out << " triggers";
      for (int32 t : a.triggers) out << " " << t;
    }
    out << (a.onPageLoad ? " on-page-load" : "") << (a.onPageClick ? " on-page-click" : "");
  }
  if (!n->script->label.empty()) out << " label=\"" << Visible(n->script->label) << "\"";
  for (const auto& tag : n->script->tags) out << " " << Utf8(tag.first) << "=\"" << Visible(tag.second) << "\"";
  out << "\n";
  for (UID child : n->children) Item(m, child, depth + 1, out);
}

void Element(const Model& m, UID uid, int depth, std::ostringstream& out) {
  const XMLElement* e = m.Element(uid);
  if (!e) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << "<" << Utf8(std::u16string(m.xmlNames[e->tag]));
  const XMLAttributes& attrs = e->attrs;
  for (size_t i = 0; i < attrs.size(); ++i)
    out << " " << Utf8(std::u16string(m.xmlNames[attrs.NameAt(i)])) << "=\"" << Visible(attrs.ValueAt(i)) << "\"";
  out << ">";
  // The own texts, where they lie in the backing story.
  const Node* story = m.Get(m.xmlStory);
  // Segments and children alternate: segment 0, child 0, segment 1 and so on. After each child the
  // position jumps to that child's textEnd. With textStart 10, segments 3 and 2, and a child
  // ending at 20, the own texts are 10 to 12 and 20 to 21.
  int32 at = e->textStart;
  for (size_t i = 0; i < e->segments.size(); ++i) {
    const int32 length = e->segments[i];
    // substr throws if it starts beyond the text, so the start is checked first. A length that
    // runs past the end is simply cut short. An empty segment prints nothing, but its child is
    // still stepped over below.
    if (length != 0 && story && at >= 0 && static_cast<size_t>(at) < story->content->text.size())
      out << " \"" << Visible(story->content->text.substr(static_cast<size_t>(at), static_cast<size_t>(length))) << "\"";
    at += length;
    if (i < e->children.size())
      if (const XMLElement* c = m.Element(e->children[i])) at = c->textEnd;
  }
  out << "\n";
  // Children follow on lines of their own, after all the own texts of the parent, so the output
  // doesn't show between which texts a child lies.
  for (UID child : e->children) Element(m, child, depth + 1, out);
}

}  // namespace

// Gives an empty string if there is no application or the document isn't open in it. Otherwise it
// reads the model without changing it and writes from the outside in: document, layers, spreads
// with their items, stories, then styles and other resources, links, swatches and XML.
std::string DescribeDocument(const UIDRef& document) {
  Application* app = App();
  const OpenDocument* doc = app ? app->Find(document.GetDataBase()) : nullptr;
  if (!doc) return "";
  const Model& m = *doc->model;
  std::ostringstream out;
  out << "document \"" << Utf8(doc->name) << "\"";
  if (!doc->file.IsEmpty()) out << " file " << doc->file.GetSysPath();
  out << (doc->db->IsModified() ? " modified" : " saved");
  if (const Node* root = m.Get(m.root))
    for (const auto& tag : root->script->tags) out << " " << Utf8(tag.first) << "=\"" << Visible(tag.second) << "\"";
  out << "\n";
  // The page setup beyond page size and margins, where it differs from a new document's.
  if (m.facingPages || m.binding != 0 || m.bleed != PMRect(0, 0, 0, 0))
    out << "page setup" << (m.facingPages ? " facing" : "") << (m.binding != 0 ? " right-to-left" : "")
        << " bleed " << Rect(m.bleed) << "\n";
  // UIDs from the model's own lists are used without a null check, here and below, so each must
  // lead to a node. References from one object to another are mostly checked first.
  for (UID uid : m.layers) {
    const Node* l = m.Get(uid);
    out << "layer " << uid.Get() << " \"" << Utf8(l->name) << "\"" << (l->visible ? "" : " hidden")
        << (l->locked ? " locked" : "") << (l->printable ? "" : " not-printing") << "\n";
  }
  // Masters come before the spreads and share the same code; only the heading differs.
  for (const std::vector<UID>* list : {&m.masters, &m.spreads})
    for (UID uid : *list) {
      const Node* s = m.Get(uid);
      out << (s->kind == NodeKind::kMasterSpread ? "master spread " : "spread ") << uid.Get();
      if (s->kind == NodeKind::kMasterSpread) out << " " << Utf8(s->layout->prefix) << "-" << Utf8(s->name);
      if (s->layout->hasTransition)
        out << " transition " << s->layout->transitionType.Get() << " direction " << s->layout->transitionDirection << " speed "
            << s->layout->transitionSpeed;
      out << "\n";
      for (UID page : s->layout->pages) {
        const Node* p = m.Get(page);
        out << "  page " << page.Get() << " \"" << Utf8(PageText(m, page)) << "\" " << Rect(PagePasteboardBounds(m, page));
        if (p->layout->master != kInvalidUID) out << " master " << p->layout->master.Get();
        // Margins show only on a page that departs from the document's own.
        if (p->layout->pageMargins != m.margins) out << " margins " << Rect(p->layout->pageMargins);
        for (const auto& tag : p->script->tags) out << " " << Utf8(tag.first) << "=\"" << Visible(tag.second) << "\"";
        out << "\n";
      }
      // Guides are kept in one list for the whole document. A guide belongs to this spread if the
      // parent of its spread layer is this spread.
      for (const Guide& g : m.guides) {
        const Node* layer = m.Get(g.spreadLayer);
        if (!layer || layer->parent != uid) continue;
        const Node* docLayer = m.Get(layer->docLayer);
        out << "  guide " << (g.horizontal ? "horizontal" : "vertical") << " at " << Num(g.position) << " page "
            << g.page.Get() << " on layer \"" << (docLayer ? Utf8(docLayer->name) : std::string("?")) << "\"\n";
      }
      for (UID sl : s->children) {
        const Node* layer = m.Get(sl);
        // The children of a spread are its spread layers. Empty ones are skipped, and the name
        // comes from the document layer each one refers to.
        if (layer->children.empty()) continue;
        const Node* docLayer = m.Get(layer->docLayer);
        out << "  on layer \"" << (docLayer ? Utf8(docLayer->name) : std::string("?")) << "\"\n";
        for (UID item : layer->children) Item(m, item, 2, out);
      }
    }
  for (UID uid : m.stories) {
    const Node* s = m.Get(uid);
    // Stories flagged as XML are left out of this list. Element quotes text from the backing story
    // beside the elements it belongs to.
    if (s->content->xmlStory) continue;
    // The text is quoted whole, including its final paragraph end, unlike the cell texts in
    // Tables.
    out << "story " << uid.Get() << " \"" << Visible(s->content->text) << "\" frames";
    for (UID f : s->content->frames) out << " " << f.Get();
    const int32 overset = StoryOverflowCount(m, uid);
    if (overset > 0) out << " overset " << overset;
    if (s->content->tocStyle != kInvalidUID) out << " toc " << s->content->tocStyle.Get();
    out << "\n";
    Tables(m, *s, 1, out);
    // Page items anchored in the story, each after the position of its anchor character.
    for (const auto& [i, anchor] : Anchors(*s))
      if (const Node* anchored = m.Get(UID(anchor)); anchored && IsPageItem(anchored)) {
        out << "  anchored at " << i << "\n";
        Item(m, UID(anchor), 2, out);
      }
  }
  // Styles beyond the root style of their list, font families and text variables.
  const struct {
    const char* what;
    const std::vector<UID>* list;
    // Where the listing starts: 1 skips the root style at index 0, while 0 lists fonts and
    // variables in full.
    size_t first;
  } resources[] = {{"paragraph style", &m.paragraphStyles, 1}, {"character style", &m.characterStyles, 1},
                   {"table style", &m.tableStyles, 1},         {"cell style", &m.cellStyles, 1},
                   {"font family", &m.fontFamilies, 0},        {"text variable", &m.textVariables, 0}};
  for (const auto& kind : resources)
    for (size_t i = kind.first; i < kind.list->size(); ++i) {
      const UID uid = (*kind.list)[i];
      const Node* n = m.Get(uid);
      out << kind.what << " " << uid.Get() << " \"" << Utf8(n->name) << "\"";
      if (n->resource->basedOn != kInvalidUID) out << " based-on " << NamedUID(m, n->resource->basedOn);
      if (n->resource->nextStyle != kInvalidUID) out << " next " << NamedUID(m, n->resource->nextStyle);
      // The loop is shared by all the resource lists, so the class picks out the text variables,
      // which alone have a type and contents to show.
      if (n->cls == kTextVariableBoss) {
        const ClassID type = n->resource->resourceType;
        out << " type " << (type == kCustomTextVariableType ? std::string("custom text") : std::to_string(type.Get()))
            << " \"" << Visible(n->resource->contents) << "\"";
      }
      out << "\n";
    }
  for (UID uid : m.tocStyles) {
    const Node* t = m.Get(uid);
    out << "toc style " << uid.Get() << " \"" << Utf8(t->name) << "\" entries";
    // Entry styles are stored by name and not by UID, so no lookup is needed.
    for (const std::u16string& style : t->resource->tocEntryStyles) out << " \"" << Utf8(style) << "\"";
    if (t->resource->tocBookDocuments) out << " book-documents";
    out << "\n";
  }
  for (UID uid : m.hyperlinkSources) {
    const Node* s = m.Get(uid);
    out << "hyperlink source " << uid.Get() << " \"" << Utf8(s->name) << "\" ";
    // The class decides how linkTarget is read. For a text source it is a story, with a range such
    // as 5+12 for 12 characters from position 5; otherwise it is an item.
    if (s->cls == kHyperlinkTextSourceBoss)
      out << "story " << s->hyperlink->linkTarget.Get() << " " << s->hyperlink->rangeStart << "+" << s->hyperlink->rangeLength;
    else
      out << "item " << s->hyperlink->linkTarget.Get();
    out << "\n";
  }
  for (UID uid : m.hyperlinkDestinations)
    out << "hyperlink destination " << uid.Get() << " \"" << Utf8(m.Get(uid)->name) << "\" url \""
        << Visible(m.Get(uid)->linked->uri) << "\"\n";
  // On a hyperlink, linkTarget holds the source end, printed after "from", and linkDestination the
  // other end.
  for (UID uid : m.hyperlinks)
    out << "hyperlink " << uid.Get() << " \"" << Utf8(m.Get(uid)->name) << "\" from " << m.Get(uid)->hyperlink->linkTarget.Get()
        << " to " << m.Get(uid)->hyperlink->linkDestination.Get() << "\n";
  for (UID uid : m.swatches) {
    const Node* s = m.Get(uid);
    out << "swatch \"" << Utf8(s->name) << "\" space " << ColorSpaceName(s->resource->space);
    for (double c : s->resource->components) out << " " << Num(c);
    out << "\n";
  }
  // The XML tree is written only if the root element has children; a root with nothing but text of
  // its own is left out.
  if (const XMLElement* root = m.Element(m.xmlRoot))
    if (!root->children.empty()) Element(m, m.xmlRoot, 0, out);
  return out.str();
}

}  // namespace host
