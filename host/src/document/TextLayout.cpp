#include "TextLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <map>

#include "HostIds.h"
#include "ITextAttributes.h"
#include "host/Unicode.h"

namespace host::doc {

namespace {

constexpr double kFit = 1e-6;  // a line fits when it ends no further than this below the column
constexpr int kMaxCellTableDepth = 16;  // tables in cells of tables ..., as deep as a document nests them
constexpr char16_t kParagraphReturn = 0x000D;
constexpr char16_t kLineFeed = 0x000A;
constexpr char16_t kTab = 0x0009;
constexpr char16_t kColumnBreak = 0x001D;
constexpr char16_t kTableAnchor = 0x0016;
constexpr char16_t kAnchor = 0xFFFC;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool EndsLine(char16_t c) {
  return c == kParagraphReturn || c == kLineFeed || c == kLineSeparator || c == kParagraphSeparator || c == kColumnBreak;
}
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The variable instance anchored at the position of the story, and its variable (null when the
// instance has none); both null for another anchored object.
const Node* AnchoredVariable(const Model& m, const Node& story, int32 position, const Node** instance) {
  *instance = nullptr;
  if (story.content->records.Size() <= position) return nullptr;
  const Node* anchored = m.Get(UID(story.content->records.At(position).anchor));
  if (!anchored || anchored->kind != NodeKind::kVariableInstance) return nullptr;
  *instance = anchored;
  return m.Get(anchored->hyperlink->linkTarget);
}

// The paragraph style a paragraph of that style name takes: the last style of the name in the list.
UID NamedStyle(const Model& m, const std::u16string& name) {
  return m.LastNamedIn(m.paragraphStyles, name);
}

// The same for a character style.
UID NamedCharacterStyle(const Model& m, const std::u16string& name) {
  return m.LastNamedIn(m.characterStyles, name);
}

// The attribute classes of a look: in styles, and as local attributes.
constexpr uint32 kStyleFontColor = 0x1B01;
constexpr uint32 kStyleFontFace = 0x1B02;
constexpr uint32 kStyleFontSize = 0x1B03;
constexpr uint32 kStyleAutoLeading = 0x1B1A;
constexpr uint32 kStyleLeading = 0x1B1B;
constexpr uint32 kStyleFontFamily = 0x1B2B;
constexpr uint32 kStyleFillTint = 0x1B42;
constexpr uint32 kStylePosition = 0x1B3C;  // 1 superscript, 2 subscript
constexpr double kMaxTextSize = kMaxPointSize;
constexpr double kMaxLeading = 5000.0;

// A size taken at the nearest size a page can show; the body size when it is no number.
double HeldSize(double size) { return std::isfinite(size) ? std::clamp(size, kMinPointSize, kMaxTextSize) : kBodyTextSize; }

// A real written as text (a local attribute's value); false when the text is no number.
bool RealOfText(const std::u16string& text, double* value) {
  std::string ascii;
  for (char16_t unit : text) {
    if (unit >= 0x80) return false;
    ascii.push_back(static_cast<char>(unit));
  }
  char* end = nullptr;
  const double read = std::strtod(ascii.c_str(), &end);
  if (ascii.empty() || end != ascii.c_str() + ascii.size() || !std::isfinite(read)) return false;
  *value = read;
  return true;
}

}  // namespace

const AttrValue* StyleAttribute(const Model& m, UID style, uint32 attributeClass) {
  for (int depth = 0; depth < 64 && style != kInvalidUID; ++depth) {
    const Node* n = m.Get(style);
    if (!n) break;
    for (const auto& [cls, value] : n->resource->styleAttributes)
      if (cls == attributeClass) return &value;
    style = n->resource->basedOn;
  }
  return nullptr;
}

TextLooks::TextLooks(const Model& m, const Node& story) : fModel(m), fStory(story), fRecords(story.content->records) {}

const TextLook& TextLooks::At(int32 position) {
  const std::vector<CharRecords::Run>& runs = fRecords.Runs();
  if (fLook && fRun < runs.size() && position < runs[fRun].end && position >= fRecords.RunStart(fRun)) return *fLook;
  if (fLook && fRun + 1 < runs.size() && position >= runs[fRun].end && position < runs[fRun + 1].end) ++fRun;
  else fRun = position >= 0 && position < fRecords.Size() ? fRecords.RunAt(position) : runs.size();
  static const CharInfo kNone;
  const CharInfo& info = fRun < runs.size() ? runs[fRun].info : kNone;
  const TextLook*& known = fKnown[{info.paraStyle, info.charStyle, info.attrs}];
  if (!known) {
    fLooks.push_back(std::make_unique<TextLook>(Resolve(info)));
    known = fLooks.back().get();
  }
  fLook = known;
  return *fLook;
}

UID TextLooks::FindStyle(int32 index, bool character) {
  const std::vector<std::u16string>& names = fStory.content->styles;
  if (index <= 0 || static_cast<size_t>(index) >= names.size()) return kInvalidUID;
  const std::u16string& name = names[static_cast<size_t>(index)];
  const UID style = character ? NamedCharacterStyle(fModel, name) : NamedStyle(fModel, name);
  if (fFound) fFound->push_back({index, character, style});
  return style;
}

// Each part of the look is taken from the first of the character's local attributes, its character
// style (through its based-on styles) and its paragraph style (likewise) that sets it.
TextLook TextLooks::Resolve(const CharInfo& info) {
  std::u16string family, face;
  bool hasFamily = false, hasFace = false, hasColour = false;
  double size = -1, leading = -1, autoLeading = -1, tint = -1;
  int32 position = -1;
  UID colour;
  auto familyNamed = [&](UID uid) {
    const Node* n = fModel.Get(uid);
    if (!n || std::find(fModel.fontFamilies.begin(), fModel.fontFamilies.end(), uid) == fModel.fontFamilies.end())
      return false;
    if (fReads) fReads->push_back({uid, false, n->resource->stamp});
    family = n->name;
    return true;
  };
  // Local attributes: a family by its UID (as text) or its name.
  const std::vector<std::map<uint32, std::u16string>>& sets = fStory.content->attrSets;
  if (info.attrs > 0 && static_cast<size_t>(info.attrs) < sets.size()) {
    const std::map<uint32, std::u16string>& set = sets[static_cast<size_t>(info.attrs)];
    if (const auto at = set.find(kTextAttrFontFamilyBoss.Get()); at != set.end() && !at->second.empty()) {
      double uid = 0;
      hasFamily = RealOfText(at->second, &uid) && uid >= 1 && uid <= 4294967295.0 &&
                  familyNamed(UID(static_cast<uint32>(uid)));
      if (!hasFamily) {
        family = at->second;
        hasFamily = true;
      }
    }
    if (const auto at = set.find(kTextAttrFontStyleBoss.Get()); at != set.end()) {
      face = at->second;
      hasFace = true;
    }
    double value = 0;
    if (const auto at = set.find(kTextAttrPointSizeBoss.Get()); at != set.end() && RealOfText(at->second, &value))
      size = HeldSize(value);
    if (const auto at = set.find(kTextAttrLeadingBoss.Get()); at != set.end() && RealOfText(at->second, &value))
      leading = value;
    if (const auto at = set.find(kTextAttrPositionBoss.Get()); at != set.end() && RealOfText(at->second, &value))
      position = static_cast<int32>(value);
  }
  // Then the styles, the character style first.
  for (const UID first : {FindStyle(info.charStyle, true), FindStyle(info.paraStyle, false)}) {
    UID style = first;
    for (int depth = 0; depth < 64 && style != kInvalidUID; ++depth) {
      const Node* n = fModel.Get(style);
      if (!n) break;
      if (fReads) fReads->push_back({style, false, n->resource->stamp});
      for (const auto& [cls, value] : n->resource->styleAttributes) {
        if (cls == kStyleFontFamily && !hasFamily) hasFamily = familyNamed(value.uid);
        else if (cls == kStyleFontFace && !hasFace) face = value.text, hasFace = true;
        else if (cls == kStyleFontSize && size < 0) size = HeldSize(value.real);
        else if (cls == kStyleLeading && leading < 0 && std::isfinite(value.real)) leading = value.real;
        else if (cls == kStyleAutoLeading && autoLeading < 0 && std::isfinite(value.real) && value.real > 0) autoLeading = value.real;
        else if (cls == kStyleFontColor && !hasColour) colour = value.uid, hasColour = true;
        else if (cls == kStyleFillTint && tint < 0 && std::isfinite(value.real) && value.real >= 0) tint = value.real;
        else if (cls == kStylePosition && position < 0) position = value.integer;
      }
      style = n->resource->basedOn;
    }
  }
  TextLook look;
  look.face = &TextFace::Of(family, face);
  look.size = size < 0 ? kBodyTextSize : size;
  // A leading of 0 or less is the automatic leading; leadings are held within 1 to 5000 points.
  const double automatic = look.size * (autoLeading > 0 ? autoLeading / 100.0 : kLineHeightPerSize);
  look.leading = std::clamp(leading > 0 ? leading : automatic, 1.0, kMaxLeading);
  look.colour = colour;
  look.tint = tint < 0 ? 100.0 : std::min(tint, 100.0);
  // A superscript or subscript is set smaller and shifted, by the shares of its size the document's
  // text settings give; its line keeps the leading of its full size.
  if (position == 1 || position == 2) {
    const bool superscript = position == 1;
    const double shift = (superscript ? fModel.superscriptPosition : fModel.subscriptPosition) / 100.0;
    const double scale = (superscript ? fModel.superscriptSize : fModel.subscriptSize) / 100.0;
    if (std::isfinite(shift) && std::isfinite(scale) && scale > 0) {
      look.rise = (superscript ? 1 : -1) * look.size * shift;
      look.size = HeldSize(look.size * scale);
    }
  }
  return look;
}

namespace {

// Sets the text of one story, measuring each character in its look.
class StorySetter {
 public:
  StorySetter(const Model& m, const Node& story)
      : fModel(m), fStory(story), fText(story.content->text.data()), fEnd(static_cast<int32>(story.content->text.size()) - 1),
        fRecords(story.content->records), fLooks(m, story) {}

  int32 End() const { return fEnd; }  // before the end-of-story character
  char16_t At(int32 i) const { return fText[i]; }

  // The table anchored at the position; kInvalidUID for any other character.
  UID TableAt(int32 i) const {
    if (At(i) != kTableAnchor) return kInvalidUID;
    const UID anchored(fRecords.At(i).anchor);
    fReadAnchor = true;
    const Node* t = fModel.Get(anchored);
    if (!t || t->kind != NodeKind::kTable) return kInvalidUID;
    fReadTable = true;
    return t->resource->table ? anchored : kInvalidUID;
  }

  // The variable whose current text the character shows (a variable instance's, in *instance), or
  // null.
  const Node* VariableAt(int32 i, const Node** instance) const {
    fReadAnchor = true;
    const Node* variable = AnchoredVariable(fModel, fStory, i, instance);
    if (fReads && *instance) {
      fReads->push_back({UID(fRecords.At(i).anchor), true, (*instance)->hyperlink->stamp});
      if (variable) fReads->push_back({(*instance)->hyperlink->linkTarget, false, variable->resource->stamp});
    }
    return variable;
  }

  // The width of what the character at i shows, and in *units how many of the story's units it
  // takes (two for a surrogate pair): a variable instance its variable's text, another anchor and
  // a tab a blank, an unpaired surrogate U+FFFD, other control characters nothing.
  double WidthAt(int32 i, int32* units) {
    *units = 1;
    const char16_t c = At(i);
    if (c < 0x20 && c != kTab) return 0;
    const TextLook& look = fLooks.At(i);
    if (c == kTab) return look.Width(U' ');
    if (c == kAnchor) {
      const Node* instance = nullptr;
      const Node* variable = VariableAt(i, &instance);
      if (!variable) return instance ? 0 : look.Width(U' ');
      double width = 0;
      ForEachCodePoint(variable->resource->contents, [&](char32_t shown) { width += look.Width(shown < 0x20 ? U' ' : shown); });
      return width;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < fEnd && IsLowSurrogate(At(i + 1))) {
      *units = 2;
      return look.Width(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (At(i + 1) - 0xDC00));
    }
    if (c >= 0xD800 && c <= 0xDFFF) return look.Width(kReplacementCharacter);
    return look.Width(c);
  }

  // Where the line that starts at start ends in a column of that width (at least one character,
  // unless the line starts with a table); columnBreak tells whether it ended with a column break,
  // nothing whether not even its first character fits the width (it then ends at start).
  int32 LineEnd(int32 start, double width, bool* columnBreak, bool* nothing) {
    *columnBreak = false;
    *nothing = false;
    const int32 end = End();
    const double room = width + 1e-9;
    double used = 0;
    int32 lastBreak = -1;  // the position after the last blank or tab of the line
    for (int32 i = start; i < end;) {
      const char16_t c = At(i);
      if (c > u' ' && c < kLineSeparator) {
        // The most of text: a character of one unit that neither ends the line nor lets it break.
        const double w = fLooks.At(i).Width(c);
        if (used + w > room) {
          if (lastBreak > start) return lastBreak;
          if (i == start) *nothing = true;
          return i;
        }
        used += w;
        ++i;
        continue;
      }
      if (EndsLine(c)) {
        *columnBreak = c == kColumnBreak;
        return i + 1;
      }
      if (TableAt(i) != kInvalidUID) return i;  // a table stands on lines of its own
      int32 units = 1;
      const double w = WidthAt(i, &units);
      if (used + w > room) {
        if (c == u' ' || c == kTab) return i + 1;  // a blank that does not fit ends the line
        if (lastBreak > start) return lastBreak;
        if (i == start) {
          if (c == kAnchor) return i + 1;  // an anchored object wider than the line stands alone
          *nothing = true;
          return i;
        }
        return i;  // a word longer than the line breaks where the line ends, never inside a character
      }
      used += w;
      i += units;
      if (c == u' ' || c == kTab) lastBreak = i;
    }
    return end;
  }

  // The height and the largest size of the characters [start, end): the largest leading and size
  // of their looks.
  void LineMeasures(int32 start, int32 end, double* height, double* size) {
    *height = 0;
    *size = 0;
    fStory.content->records.ForEachRun(start, end, [&](int32 from, int32, const CharInfo&) {
      const TextLook& look = fLooks.At(from);
      *height = std::max(*height, look.leading);
      *size = std::max(*size, look.size);
    });
  }

  // What the lines set read from other objects: the styles, font families, variable instances and
  // variables are put in reads; the styles their style names found (by style index); whether they
  // read an anchored object, and a table (whose cells are stories).
  void RecordReads(std::vector<TextLayoutCache::Read>* reads) {
    fReads = reads;
    fLooks.RecordReads(reads, reads ? &fStyles : nullptr);
  }
  const std::vector<TextLayoutCache::FoundStyle>& StylesFound() const { return fStyles; }
  bool ReadAnchor() const { return fReadAnchor; }
  bool ReadTable() const { return fReadTable; }

  const Model& fModel;
  const Node& fStory;

 private:
  const char16_t* fText;
  int32 fEnd;
  std::vector<TextLayoutCache::Read>* fReads = nullptr;
  std::vector<TextLayoutCache::FoundStyle> fStyles;
  mutable bool fReadAnchor = false;
  mutable bool fReadTable = false;
  // The records as the lines are set, front to back.
  mutable CharRecords::Reader fRecords;
  TextLooks fLooks;
};

// Sets lines from position at into a column box of that width and height (height < 0: no limit),
// from the top; answers the position after the last character set. stopAt ends the setting there
// (a frame whose capacity is fixed).
int32 SetColumn(StorySetter& setter, int32 at, double left, double width, double height, int32 stopAt,
                std::vector<LaidLine>* lines, bool allowTables);

double TableHeight(const Model& m, UID table);

int32 SetColumn(StorySetter& setter, int32 at, double left, double width, double height, int32 stopAt,
                std::vector<LaidLine>* lines, bool allowTables) {
  double y = 0;
  const int32 end = std::min(setter.End(), stopAt);
  // A line from at to lineEnd, below the lines set so far.
  auto setLine = [&](int32 lineEnd, double lineHeight, double size, UID table) {
    LaidLine line;
    line.start = at;
    line.end = lineEnd;
    line.left = left;
    line.top = y;
    line.height = lineHeight;
    line.size = size;
    line.table = table;
    lines->push_back(line);
    y += lineHeight;
    at = lineEnd;
  };
  while (at < end) {
    const UID table = allowTables ? setter.TableAt(at) : kInvalidUID;
    if (table != kInvalidUID) {
      const double h = TableHeight(setter.fModel, table);
      if (height >= 0 && y + h > height + kFit) break;
      setLine(at + 1, h, kBodyTextSize, table);
      continue;
    }
    if (!(width > 0)) break;
    bool columnBreak = false, nothing = false;
    int32 lineEnd = std::min(setter.LineEnd(at, width, &columnBreak, &nothing), end);
    if (nothing) break;  // the column is narrower than the line's first character
    if (!allowTables && lineEnd == at) lineEnd = at + 1;  // a table in a cell counts as one character
    double lineHeight = 0, size = 0;
    setter.LineMeasures(at, lineEnd, &lineHeight, &size);
    if (height >= 0 && y + lineHeight > height + kFit) break;
    setLine(lineEnd, lineHeight, size, kInvalidUID);
    if (columnBreak) break;
  }
  return at;
}

// The frame's size: the spline's inner size scaled by its matrix.
void FrameSize(const Model& m, const Node& c, double* width, double* height) {
  const Node* spline = m.Get(c.parent);
  *width = *height = 0;
  if (!spline) return;
  const PMRect inner = InnerBounds(m, c.parent);
  const PMMatrix& mx = spline->item->matrix;
  *width = inner.Width() * std::hypot(double(mx.A()), double(mx.B()));
  *height = inner.Height() * std::hypot(double(mx.C()), double(mx.D()));
}

struct ColumnBoxes {
  double width = 0, height = 0;  // the text area
  double columnWidth = 0;
  int32 columns = 1;
  double gutter = 0;
};

ColumnBoxes BoxesOf(const Model& m, const Node& c) {
  ColumnBoxes b;
  double width = 0, height = 0;
  FrameSize(m, c, &width, &height);
  b.columns = std::max(1, c.column->columns);
  b.gutter = c.column->gutter;
  b.width = width - c.column->insets.Left() - c.column->insets.Right();
  b.height = height - c.column->insets.Top() - c.column->insets.Bottom();
  b.columnWidth = (b.width - (b.columns - 1) * c.column->gutter) / b.columns;
  if (!std::isfinite(b.columnWidth) || !std::isfinite(b.height)) b.columnWidth = b.height = 0;
  return b;
}

// The frame's share of the story from position at.
FrameLayout SetFrame(StorySetter& setter, UID column, int32 at) {
  FrameLayout frame;
  frame.column = column;
  frame.start = at;
  const Node* c = setter.fModel.Get(column);
  if (!c) return frame;
  const ColumnBoxes b = BoxesOf(setter.fModel, *c);
  frame.width = b.width;
  frame.height = b.height;
  frame.columnWidth = b.columnWidth;
  if (c->column->capacityOverride >= 0) {
    // A fixed capacity: so many characters, set from the top of the first column whatever their
    // height.
    const int32 stopAt = static_cast<int32>(std::min<int64_t>(setter.End(), int64_t{at} + c->column->capacityOverride));
    if (b.columnWidth > 0) SetColumn(setter, at, 0, b.columnWidth, -1, stopAt, &frame.lines, true);
    frame.count = std::max(0, stopAt - at);
    return frame;
  }
  if (b.columnWidth > 0 && b.height > 0)
    for (int32 col = 0; col < b.columns && at < setter.End(); ++col)
      at = SetColumn(setter, at, col * (b.columnWidth + b.gutter), b.columnWidth, b.height, setter.End(), &frame.lines,
                     true);
  frame.count = at - frame.start;
  return frame;
}

std::vector<LaidLine> SetCellText(const Model& m, UID story, double width) {
  std::vector<LaidLine> lines;
  const Node* s = m.Get(story);
  if (!s || s->kind != NodeKind::kStory || s->content->text.empty() || width <= 0) return lines;
  // A table in a cell stands on lines of its own, as in a frame, as deep as tables nest (a table
  // in cells deeper than that, which no document holds, counts as one character).
  thread_local int depth = 0;
  struct Deeper {
    Deeper() { ++depth; }
    ~Deeper() { --depth; }
  } deeper;
  StorySetter setter(m, *s);
  SetColumn(setter, 0, 0, width, -1, setter.End(), &lines, depth <= kMaxCellTableDepth);
  return lines;
}

double TableHeight(const Model& m, UID table) { return LayOutTable(m, table).Height(); }

TextLayoutCache::Box BoxKey(const Model& m, UID column) {
  TextLayoutCache::Box key;
  const Node* c = m.Get(column);
  if (!c) return key;
  const ColumnBoxes b = BoxesOf(m, *c);
  key.width = b.width;
  key.height = b.height;
  key.columnWidth = b.columnWidth;
  key.gutter = b.gutter;
  key.columns = b.columns;
  key.capacity = c->column->capacityOverride;
  return key;
}

// The story set over its frames from the start.
[[maybe_unused]] std::vector<FrameLayout> SetStory(const Model& m, const Node& s) {
  std::vector<FrameLayout> frames;
  StorySetter setter(m, s);
  int32 at = 0;
  for (UID column : s.content->frames) {
    frames.push_back(SetFrame(setter, column, at));
    at += frames.back().count;
  }
  return frames;
}

[[maybe_unused]] bool SameLines(const std::vector<FrameLayout>& a, const std::vector<FrameLayout>& b) {
  if (a.size() != b.size()) return false;
  for (size_t f = 0; f < a.size(); ++f) {
    const FrameLayout &x = a[f], &y = b[f];
    if (x.column != y.column || x.start != y.start || x.count != y.count || x.width != y.width ||
        x.height != y.height || x.columnWidth != y.columnWidth || x.lines.size() != y.lines.size())
      return false;
    for (size_t i = 0; i < x.lines.size(); ++i) {
      const LaidLine &p = x.lines[i], &q = y.lines[i];
      if (p.start != q.start || p.end != q.end || p.left != q.left || p.top != q.top ||
          p.height != q.height || p.size != q.size || p.table != q.table)
        return false;
    }
  }
  return true;
}

// The geometry writes of the calling thread, oldest first, each with the count it brought the
// geometry writes to and the holder it went through; a holder written again right after itself is
// kept once, with its last count. It holds every geometry write from the count fFrom to fLast: a
// write of another thread in between starts it again, and the oldest go when it is full.
class GeometryLog {
 public:
  static GeometryLog& OfThisThread() {
    thread_local GeometryLog log;
    return log;
  }

  void Note(uint64_t count, const void* holder) {
    if (count != fLast + 1) {
      fSize = 0;
      fFrom = count;
    }
    fLast = count;
    if (fSize > 0 && At(fSize - 1).holder == holder) {
      At(fSize - 1).count = count;
      return;
    }
    if (fSize == kSize) {
      fFrom = At(0).count + 1;
      fFirst = (fFirst + 1) % kSize;
      --fSize;
    }
    At(fSize++) = {count, holder};
  }

  // visit(holder) for each holder written after the count since (the latest first); false when
  // the log does not hold every geometry write since.
  template <class F>
  bool Since(uint64_t since, F visit) {
    const uint64_t now = LayoutStamps::GeometryWrites();
    if (now == since) return true;
    if (fLast != now || fFrom > since + 1) return false;
    for (size_t i = fSize; i-- > 0 && At(i).count > since;) visit(At(i).holder);
    return true;
  }

 private:
  struct Entry {
    uint64_t count = 0;
    const void* holder = nullptr;
  };
  static constexpr size_t kSize = 1024;
  Entry& At(size_t i) { return fEntries[(fFirst + i) % kSize]; }

  Entry fEntries[kSize];
  size_t fFirst = 0;
  size_t fSize = 0;
  uint64_t fFrom = 1;
  uint64_t fLast = 0;
};

// Where the frame's box is held; both null when its box reads more than its own text frame's
// settings and its page item's geometry (a page item that is a group reads its children's).
TextLayoutCache::Holders HoldersOf(const Model& m, UID column) {
  TextLayoutCache::Holders holders;
  const Node* c = m.Get(column);
  const Node* item = c ? m.Get(c->parent) : nullptr;
  if (!item || !c->column.Held() || !item->item.Held() || item->kind == NodeKind::kGroup ||
      item->kind == NodeKind::kTextColumn)
    return holders;
  holders.column = &c->column;
  holders.item = &item->item;
  return holders;
}

// Notes where the kept frame's box is held, and which frame each holder is of.
void Hold(TextLayoutCache& cache, uint32 story, TextLayoutCache::Story& kept, size_t frame,
          const TextLayoutCache::Holders& holders) {
  if (kept.holders.size() <= frame) kept.holders.resize(frame + 1);
  kept.holders[frame] = holders;
  if (!holders.column) {
    kept.boxesTold = false;
    return;
  }
  for (const void* holder : {holders.column, holders.item}) {
    auto [at, added] = cache.places.try_emplace(holder, TextLayoutCache::Place{story, static_cast<uint32>(frame)});
    if (added || (at->second.story == story && at->second.frame == frame)) continue;
    // A holder noted for another frame that still has it: one holder for two frames (a text frame
    // twice in a thread): the boxes of neither story are told by their holders any more.
    auto other = cache.stories.find(at->second.story);
    if (other != cache.stories.end() && at->second.frame < other->second.holders.size() &&
        (other->second.holders[at->second.frame].column == holder ||
         other->second.holders[at->second.frame].item == holder)) {
      other->second.boxesTold = false;
      kept.boxesTold = false;
    }
    at->second = {story, static_cast<uint32>(frame)};
  }
}

// The first of the kept frames [0, valid) whose box changed since the story was last asked about
// (valid when none did); the holders of the frames measured again are noted again.
size_t FirstMovedBox(const Model& m, TextLayoutCache& cache, uint32 story, TextLayoutCache::Story& kept,
                     const std::vector<UID>& thread, size_t valid) {
  auto moved = [&](size_t f) {
    const TextLayoutCache::Holders holders = HoldersOf(m, thread[f]);
    if (holders != kept.holders[f] || !holders.column) Hold(cache, story, kept, f, holders);
    return kept.boxes[f] != BoxKey(m, thread[f]);
  };
  std::vector<uint32>& suspects = cache.suspects;
  suspects.clear();
  const bool told = kept.boxesTold && GeometryLog::OfThisThread().Since(kept.geometry, [&](const void* holder) {
    const auto at = cache.places.find(holder);
    if (at == cache.places.end() || at->second.story != story || at->second.frame >= valid) return;
    const TextLayoutCache::Holders& held = kept.holders[at->second.frame];
    if (held.column == holder || held.item == holder) suspects.push_back(at->second.frame);
  });
  if (!told) {
    for (size_t f = 0; f < valid; ++f)
      if (moved(f)) return f;
    return valid;
  }
  std::sort(suspects.begin(), suspects.end());
  suspects.erase(std::unique(suspects.begin(), suspects.end()), suspects.end());
  for (uint32 f : suspects)
    if (moved(f)) return f;
  return valid;
}

// Whether the styles, variable instances and variables the kept lines read are as they were.
bool ReadsStand(const Model& m, const TextLayoutCache::Story& kept) {
  for (const TextLayoutCache::Read& read : kept.reads) {
    const Node* n = m.Get(read.object);
    if (!n || (read.hyperlink ? n->hyperlink->stamp : n->resource->stamp) != read.stamp) return false;
  }
  return true;
}

// Whether the kept lines find what they found through names when objects came, went or were
// renamed since: they read no anchored object, and their style names find the same styles.
bool NamesFindTheSame(const Model& m, const Node& s, const TextLayoutCache::Story& kept) {
  if (kept.anchors) return false;
  for (const TextLayoutCache::FoundStyle& found : kept.styles) {
    const std::u16string& name = s.content->styles[static_cast<size_t>(found.index)];
    if ((found.character ? NamedCharacterStyle(m, name) : NamedStyle(m, name)) != found.style) return false;
  }
  return true;
}

// Forgets the lines of stories the model no longer has, and the holders of frames no longer kept.
void ForgetGoneStories(const Model& m, TextLayoutCache& cache) {
  for (auto at = cache.stories.begin(); at != cache.stories.end();) {
    const Node* s = m.Get(UID(at->first));
    if (s && s->kind == NodeKind::kStory) ++at;
    else at = cache.stories.erase(at);
  }
  for (auto at = cache.places.begin(); at != cache.places.end();) {
    const auto story = cache.stories.find(at->second.story);
    const bool held = story != cache.stories.end() && at->second.frame < story->second.holders.size() &&
                      (story->second.holders[at->second.frame].column == at->first ||
                       story->second.holders[at->second.frame].item == at->first);
    if (held) ++at;
    else at = cache.places.erase(at);
  }
  cache.storiesKept = cache.stories.size();
}

// The story's frames, set as the text rule sets them, kept by the model and set again only from
// where something they were set from changed.
const TextLayoutCache::Story& StoryFrames(const Model& m, UID story, const Node& s) {
  const std::vector<UID>& thread = s.content->frames;
  if (!m.textLayouts) m.textLayouts = std::make_unique<TextLayoutCache>();
  TextLayoutCache& cache = *m.textLayouts;
  // Stories go (a thread's stories become one when frames are linked): their lines are forgotten
  // once the stories kept have doubled since the last look.
  if (cache.stories.size() >= 2 * cache.storiesKept + 64 && !cache.stories.count(story.Get()))
    ForgetGoneStories(m, cache);
  TextLayoutCache::Story& kept = cache.stories[story.Get()];
  size_t valid = 0;
  // Resources written since are looked for among what the lines read, unless the lines read a
  // table (whose cells read styles of their own), or objects came, went or were renamed since and
  // the lines read an anchored object or their style names find other styles now.
  if (kept.stamp == s.content->stamp && (!kept.tables || kept.lastStory == LayoutStamps::LastStory()) &&
      (kept.resources == LayoutStamps::Resources() ||
       (!kept.tables && (kept.names == LayoutStamps::Names() || NamesFindTheSame(m, s, kept)) &&
        ReadsStand(m, kept)))) {
    valid = std::min(kept.thread.size(), thread.size());
    if (valid > 0 && std::memcmp(kept.thread.data(), thread.data(), valid * sizeof(UID)) != 0)
      valid = static_cast<size_t>(std::mismatch(thread.begin(), thread.begin() + static_cast<std::ptrdiff_t>(valid),
                                                kept.thread.begin())
                                      .first -
                                  thread.begin());
    if (valid > 0 && kept.geometry != LayoutStamps::GeometryWrites())
      valid = FirstMovedBox(m, cache, story.Get(), kept, thread, valid);
  }
  if (valid == 0) {
    kept.tables = false;
    kept.anchors = false;
    kept.boxesTold = true;
    kept.reads.clear();
    kept.styles.clear();
  }
  kept.thread.resize(valid);
  kept.frames.resize(valid);
  kept.boxes.resize(valid);
  kept.holders.resize(valid);
  if (valid < thread.size()) {
    // What the new frames' lines read, as often as they read it; the story keeps each read once.
    std::vector<TextLayoutCache::Read> reads;
    StorySetter setter(m, s);
    setter.RecordReads(&reads);
    int32 at = valid > 0 ? kept.frames.back().start + kept.frames.back().count : 0;
    for (size_t f = valid; f < thread.size(); ++f) {
      kept.thread.push_back(thread[f]);
      kept.boxes.push_back(BoxKey(m, thread[f]));
      Hold(cache, story.Get(), kept, f, HoldersOf(m, thread[f]));
      kept.frames.push_back(SetFrame(setter, thread[f], at));
      kept.frames.back().lines.shrink_to_fit();  // kept as long as the story stands
      at += kept.frames.back().count;
    }
    if (setter.ReadTable()) kept.tables = true;
    if (setter.ReadAnchor()) kept.anchors = true;
    for (const auto& found : setter.StylesFound())
      if (std::find(kept.styles.begin(), kept.styles.end(), found) == kept.styles.end()) kept.styles.push_back(found);
    if (!reads.empty()) {
      std::sort(reads.begin(), reads.end());
      reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
      const auto before = static_cast<std::ptrdiff_t>(kept.reads.size());
      for (const TextLayoutCache::Read& read : reads)
        if (!std::binary_search(kept.reads.begin(), kept.reads.begin() + before, read)) kept.reads.push_back(read);
      std::inplace_merge(kept.reads.begin(), kept.reads.begin() + before, kept.reads.end());
    }
  }
  kept.stamp = s.content->stamp;
  kept.resources = LayoutStamps::Resources();
  kept.names = LayoutStamps::Names();
  kept.lastStory = LayoutStamps::LastStory();
  kept.geometry = LayoutStamps::GeometryWrites();
  assert(SameLines(kept.frames, SetStory(m, s)) && "the kept text layout is out of step with the story");
  return kept;
}

}  // namespace

namespace {

struct CellInsets {
  double left = kTableCellInset, top = kTableCellInset, right = kTableCellInset, bottom = kTableCellInset;
};

// The insets the cell style sets (through its based-on styles); those it does not set are the
// rule's. An inset that is no finite number, or below 0, is not taken; one beyond reason is held.
CellInsets CellInsetsOf(const Model& m, UID style) {
  CellInsets insets;
  if (style == kInvalidUID) return insets;
  const std::pair<uint32, double*> sides[] = {
      {0xB62B, &insets.left}, {0xB62C, &insets.top}, {0xB62D, &insets.right}, {0xB62E, &insets.bottom}};
  for (const auto& [cls, side] : sides)
    if (const AttrValue* value = StyleAttribute(m, style, cls); value && std::isfinite(value->real) && value->real >= 0)
      *side = std::min(value->real, 1e6);
  return insets;
}

}  // namespace

TableLayout LayOutTable(const Model& m, UID table) {
  TableLayout layout;
  const Node* t = m.Get(table);
  if (!t || !t->resource->table) return layout;
  const TableData& data = *t->resource->table;
  const int32 rows = std::max(0, data.rows), columns = std::max(0, data.columns);
  if (data.cells.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns)) return layout;
  layout.columnLefts.push_back(0);
  for (int32 col = 0; col < columns; ++col) {
    const double given = static_cast<size_t>(col) < data.columnWidths.size() ? data.columnWidths[static_cast<size_t>(col)] : 0;
    const double width = std::isfinite(given) && given > 0 ? std::min(given, 1e6) : 36.0;
    layout.columnLefts.push_back(layout.columnLefts.back() + width);
  }
  layout.rows = rows;
  layout.columns = columns;
  layout.style = data.style;
  layout.cover.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), -1);
  // Each row as high as its highest cell of one row (its text, at least one line of body text, and
  // its insets); a cell over several rows takes what they give, and a row no cell of one row
  // starts in is as high as an empty cell.
  std::vector<double> heights(static_cast<size_t>(rows), 0);
  for (int32 row = 0; row < rows; ++row)
    for (int32 col = 0; col < columns; ++col) {
      const TableCell& cell = data.cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col)];
      if (cell.rowSpan <= 0 || cell.columnSpan <= 0) continue;  // covered by a merge
      const int32 last = std::min(columns, col + cell.columnSpan);
      for (int32 r = row; r < std::min(rows, row + cell.rowSpan); ++r)
        for (int32 c = col; c < last; ++c)
          layout.cover[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] =
              static_cast<int32>(layout.cells.size());
      LaidCell laid;
      laid.row = row;
      laid.column = col;
      laid.left = layout.columnLefts[static_cast<size_t>(col)];
      laid.width = layout.columnLefts[static_cast<size_t>(last)] - laid.left;
      laid.story = cell.story;
      laid.style = cell.style;
      const CellInsets insets = CellInsetsOf(m, cell.style);
      laid.insetLeft = insets.left;
      laid.insetTop = insets.top;
      laid.textWidth = laid.width - insets.left - insets.right;
      laid.lines = SetCellText(m, cell.story, laid.textWidth);
      double text = 0;
      for (const LaidLine& line : laid.lines) text += line.height;
      if (cell.rowSpan == 1)
        heights[static_cast<size_t>(row)] =
            std::max(heights[static_cast<size_t>(row)],
                     std::max(text, kBodyTextSize * kLineHeightPerSize) + insets.top + insets.bottom);
      layout.cells.push_back(std::move(laid));
    }
  layout.rowTops.push_back(0);
  for (double h : heights)
    layout.rowTops.push_back(layout.rowTops.back() + (h > 0 ? h : kBodyTextSize * kLineHeightPerSize + 2 * kTableCellInset));
  for (LaidCell& cell : layout.cells) {
    const int32 span = data.cells[static_cast<size_t>(cell.row) * static_cast<size_t>(columns) + static_cast<size_t>(cell.column)].rowSpan;
    const int32 last = std::min(rows, cell.row + span);
    cell.top = layout.rowTops[static_cast<size_t>(cell.row)];
    cell.height = layout.rowTops[static_cast<size_t>(last)] - cell.top;
  }
  return layout;
}

void LayoutStamps::GeometryWritten(const void* holder) {
  GeometryLog::OfThisThread().Note(fGeometryWrites.fetch_add(1, std::memory_order_relaxed) + 1, holder);
}

const std::vector<FrameLayout>& LayOutStory(const Model& m, UID story) {
  static const std::vector<FrameLayout> kNone;
  const Node* s = m.Get(story);
  if (!s || s->kind != NodeKind::kStory || s->content->text.empty()) return kNone;
  return StoryFrames(m, story, *s).frames;
}

const FrameLayout& LayOutFrame(const Model& m, UID column) {
  const Node* c = m.Get(column);
  const Node* s = c ? m.Get(c->column->story) : nullptr;
  if (s && s->kind == NodeKind::kStory && !s->content->text.empty()) {
    const std::vector<UID>& thread = s->content->frames;
    const auto at = std::find(thread.begin(), thread.end(), column);
    if (at != thread.end())
      return StoryFrames(m, c->column->story, *s).frames[static_cast<size_t>(at - thread.begin())];
  }
  if (!m.textLayouts) m.textLayouts = std::make_unique<TextLayoutCache>();
  FrameLayout& none = m.textLayouts->none;
  none = FrameLayout();
  none.column = column;
  return none;
}

int32 OversetCount(const Model& m, UID story) {
  const Node* s = m.Get(story);
  if (!s || s->kind != NodeKind::kStory || s->content->text.empty()) return 0;
  const std::vector<FrameLayout>& frames = StoryFrames(m, story, *s).frames;
  const int32 shown = frames.empty() ? 0 : frames.back().start + frames.back().count;
  return static_cast<int32>(s->content->text.size()) - 1 - shown;
}

bool FrameTakesNoText(const Model& m, UID column) {
  const Node* c = m.Get(column);
  if (!c) return true;
  const FrameLayout& laid = LayOutFrame(m, column);
  const Node* s = m.Get(c->column->story);
  const bool textLeft = s && s->kind == NodeKind::kStory && laid.start < static_cast<int32>(s->content->text.size()) - 1;
  if (textLeft) return laid.count == 0;
  if (c->column->capacityOverride >= 0) return c->column->capacityOverride == 0;
  // Nothing reaches it: whether one line of body text would fit.
  const ColumnBoxes b = BoxesOf(m, *c);
  return !(b.columnWidth + 1e-9 >= kBodyTextSize * kCharWidthPerSize &&
           b.height + kFit >= kBodyTextSize * kLineHeightPerSize);
}

double NeededTextHeight(const Model& m, UID column, int32 start, int32 count) {
  const Node* c = m.Get(column);
  const Node* s = c ? m.Get(c->column->story) : nullptr;
  if (!s || s->kind != NodeKind::kStory || s->content->text.empty()) return 0;
  const ColumnBoxes b = BoxesOf(m, *c);
  if (!(b.columnWidth > 0)) return 0;
  StorySetter setter(m, *s);
  const int32 stopAt = static_cast<int32>(std::min<int64_t>(setter.End(), int64_t{start} + std::max(0, count)));
  // All of it in one column of no limit: the most a single column needs.
  std::vector<LaidLine> lines;
  SetColumn(setter, start, 0, b.columnWidth, -1, stopAt, &lines, true);
  double whole = 0;
  for (const LaidLine& line : lines) whole += line.height;
  if (b.columns == 1 || lines.empty()) return whole;
  // Over several columns: the least height at which they take it all, among the heights a column
  // can end at.
  auto fits = [&](double height) {
    int32 at = start;
    for (int32 col = 0; col < b.columns && at < stopAt; ++col) {
      std::vector<LaidLine> unused;
      const int32 next = SetColumn(setter, at, 0, b.columnWidth, height, stopAt, &unused, true);
      if (next == at) return false;
      at = next;
    }
    return at >= stopAt;
  };
  std::vector<double> ends;
  double y = 0;
  for (const LaidLine& line : lines) ends.push_back(y += line.height);
  size_t lo = 0, hi = ends.size() - 1;  // ends[hi] (the whole) always fits
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (fits(ends[mid])) hi = mid;
    else lo = mid + 1;
  }
  return ends[lo];
}

LineShower::LineShower(const Model& m, UID story) : fModel(m) {
  const Node* s = m.Get(story);
  if (!s || s->kind != NodeKind::kStory || s->content->text.empty()) return;
  fStory = s;
  fLooks = std::make_unique<TextLooks>(m, *s);
}

void LineShower::Show(const LaidLine& line, std::vector<ShownChar>* shown) {
  shown->clear();
  if (!fStory || line.table != kInvalidUID) return;
  const std::u16string& chars = fStory->content->text;
  const int32 end = std::min(line.end, static_cast<int32>(chars.size()) - 1);  // before the end-of-story character
  double x = 0;
  auto show = [&](char32_t c, const TextLook& look, UID anchored = kInvalidUID) {
    shown->push_back({c, x, &look, anchored});
    x += look.Width(c);
  };
  for (int32 i = std::max(0, line.start); i < end; ++i) {
    const char16_t c = chars[static_cast<size_t>(i)];
    if (c < 0x20 && c != kTab) continue;
    const TextLook& look = fLooks->At(i);
    if (c == kTab) {
      show(U' ', look);
    } else if (c == kAnchor) {
      // A variable instance shows its variable's text (control characters as blanks), another
      // anchored object a blank.
      const Node* instance = nullptr;
      if (const Node* variable = AnchoredVariable(fModel, *fStory, i, &instance))
        ForEachCodePoint(variable->resource->contents, [&](char32_t v) { show(v < 0x20 ? U' ' : v, look); });
      else if (!instance)
        show(U' ', look, i < fStory->content->records.Size() ? UID(fStory->content->records.At(i).anchor) : kInvalidUID);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && IsLowSurrogate(chars[static_cast<size_t>(i) + 1])) {
      show(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (chars[static_cast<size_t>(++i)] - 0xDC00), look);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      show(kReplacementCharacter, look);
    } else {
      show(c, look);
    }
  }
}

}  // namespace host::doc
