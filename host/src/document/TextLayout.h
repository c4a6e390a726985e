// The text rule of the stand-in (instead of composition): how a story's text is set in the text
// frames of its thread, line by line. What a frame shows, what overflows, where the table of
// contents finds a paragraph and what the PDF export draws all come from this one layout.
//
// Each character is measured in the face it is drawn in (TextFaces.h): its look (face, size,
// leading, colour) comes from its local attributes, then its character style, then its paragraph
// style (each through its based-on styles). A line is as high as the largest leading of its
// characters (a style's leading, else 1.2 of the size). A paragraph return or line break ends the
// line; a column break ends the column; a line wraps after the last blank whose line fits the
// column's width (a word longer than the line breaks where the line ends); a blank that does not
// fit ends the line. A text variable's instance takes the width of its variable's current text. A
// table stands on lines of its own, as high as its rows: a row is as high as its highest cell's
// text (laid out by the same rule in the cell's width) and the cell's insets. Lines and tables fill
// a frame's columns from the top; what does not fit goes to the next column, then the next frame
// of the thread; what no frame takes is overset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "DocModel.h"
#include "TextFaces.h"

namespace host::doc {

// Measures of the rule: the size of text no style sizes, the automatic leading (of the size), the
// width a character of body text is reckoned at where there is no text to measure, the baseline's
// place above a line's bottom (of its largest size), and the insets of a table cell its style does
// not set.
constexpr double kBodyTextSize = 10.0;
constexpr double kCharWidthPerSize = 0.6;
constexpr double kLineHeightPerSize = 1.2;
constexpr double kDescentPerSize = 0.3;
constexpr double kTableCellInset = 3.0;

// What a character is set and drawn in.
struct TextLook {
  const TextFace* face = nullptr;
  double size = kBodyTextSize;
  double leading = kBodyTextSize * kLineHeightPerSize;  // the height of line it asks for
  UID colour;                                           // its swatch or colour; kInvalidUID: black
  double tint = 100;                                    // percent
  // How far its baseline lies above the line's (below for a negative rise): a superscript's or
  // subscript's shift, its size already the smaller one the document's text settings give.
  double rise = 0;
  // The width of a character in this look.
  double Width(char32_t c) const { return face->Advance(c) * size; }
};

// One line of a frame or cell: the story's characters [start, end) (its return or break
// included), or one table (table set, end = start + 1). Positions are measured from the left-top
// corner of the frame's text area (inside its insets), or of the cell's text area.
struct LaidLine {
  int32 start = 0;
  int32 end = 0;
  double left = 0;
  double top = 0;
  double height = 0;  // the line's height (a table's: all its rows)
  double size = kBodyTextSize;  // the largest size of its characters
  UID table;
};

struct FrameLayout {
  UID column;        // the text frame (kTextColumn)
  int32 start = 0;   // the first character it shows
  int32 count = 0;   // how many characters it shows
  double width = 0;  // its text area
  double height = 0;
  double columnWidth = 0;  // the width of its columns, which its lines take
  std::vector<LaidLine> lines;
};

// The lines of every story, kept by the model between queries: a story is set again from the first
// frame whose place in the thread or whose text area changed, and wholly when its text, or what its
// lines read from elsewhere, was written since (LayoutStamps). A flow that adds a frame at the end of
// a thread and asks again sets only the new frame. A frame's box is measured again only when a
// geometry write of the asking thread went through one of the holders it is measured from (its text
// frame's settings, its page item's geometry); when those writes cannot tell (too many since, or
// some made by another thread), every box of the thread is measured again. After a resource was
// written, the styles, variables and variable instances the lines read are compared by their
// stamps, and the style names are found again when objects came, went or were renamed; lines that
// read a table, or an anchored object when objects came or went, are set again.
struct TextLayoutCache {
  struct Box {  // what a frame's share is set from, besides the story
    double width = 0, height = 0, columnWidth = 0, gutter = 0;
    int32 columns = 1;
    int32 capacity = -1;
    bool operator==(const Box& o) const {
      return width == o.width && height == o.height && columnWidth == o.columnWidth && gutter == o.gutter &&
             columns == o.columns && capacity == o.capacity;
    }
    bool operator!=(const Box& o) const { return !(*this == o); }
  };
  // Where a frame's box is held: its text frame's settings and its page item's geometry (the
  // holders of the parts in their nodes; null when the frame's box cannot be told by its holders).
  struct Holders {
    const void* column = nullptr;
    const void* item = nullptr;
    bool operator==(const Holders& o) const { return column == o.column && item == o.item; }
    bool operator!=(const Holders& o) const { return !(*this == o); }
  };
  // An object the lines read, by its part's stamp when they were set: a style, a text variable
  // (resource parts) or a variable instance (hyperlink part).
  struct Read {
    UID object;
    bool hyperlink = false;
    uint64_t stamp = 0;
    bool operator<(const Read& o) const {
      return object != o.object ? object < o.object : hyperlink != o.hyperlink ? hyperlink < o.hyperlink : stamp < o.stamp;
    }
    bool operator==(const Read& o) const { return object == o.object && hyperlink == o.hyperlink && stamp == o.stamp; }
  };
  // The style a style name of the lines found (by its index in the story's names), among the
  // paragraph or the character styles.
  struct FoundStyle {
    int32 index = 0;
    bool character = false;
    UID style;
    bool operator==(const FoundStyle& o) const {
      return index == o.index && character == o.character && style == o.style;
    }
  };
  struct Story {
    uint64_t stamp = 0;           // the story part's
    uint64_t resources = 0;       // LayoutStamps::Resources() when set
    uint64_t names = 0;           // LayoutStamps::Names() when set
    uint64_t lastStory = 0;       // LayoutStamps::LastStory() when set (a story with tables reads cells)
    uint64_t geometry = 0;        // LayoutStamps::GeometryWrites() when it was last asked about
    bool tables = false;          // its lines read a table
    bool anchors = false;         // its lines read an anchored object
    bool boxesTold = true;        // every frame's box can be told by its holders
    std::vector<UID> thread;      // the frames set, in thread order
    std::vector<FrameLayout> frames;
    std::vector<Box> boxes;
    std::vector<Holders> holders;
    std::vector<Read> reads;      // what its lines read from other objects, in order
    std::vector<FoundStyle> styles;  // the style each style name of its lines found
  };
  // A holder's frame: the story and the frame's index in its thread.
  struct Place {
    uint32 story = 0;
    uint32 frame = 0;
  };
  std::unordered_map<uint32, Story> stories;
  size_t storiesKept = 0;                         // how many were kept when gone ones were last forgotten
  std::unordered_map<const void*, Place> places;  // the holders of the kept frames' boxes
  std::vector<uint32> suspects;                   // scratch: frames whose holders were written
  FrameLayout none;                               // the layout of a frame of no story
};

// The story over the frames of its thread, frame by frame in thread order, as the model keeps it:
// valid until the model is written and asked again.
const std::vector<FrameLayout>& LayOutStory(const Model& m, UID story);
// The layout of the frame within its story's thread (an empty layout for a frame of no story), as
// the model keeps it: valid until the model is written and asked again, or the next question about
// a frame of no story.
const FrameLayout& LayOutFrame(const Model& m, UID column);
// Characters of the story that no frame of its thread shows.
int32 OversetCount(const Model& m, UID story);
// True when the frame cannot take the text that reaches it: no line of what is left fits it (with
// nothing left: not one line of body text).
bool FrameTakesNoText(const Model& m, UID column);
// The height the frame's text area needs, in its columns' width, for the story's characters
// [start, start + count): the least height that takes them all.
double NeededTextHeight(const Model& m, UID column, int32 start, int32 count);

// The value of the attribute class the style (a paragraph, character, table or cell style) sets,
// or the nearest of its based-on styles sets; null when none does.
const AttrValue* StyleAttribute(const Model& m, UID style, uint32 attributeClass);

// A table set by the rule: its column edges, its rows' heights and each cell that shows (covered
// cells do not) with its lines.
struct LaidCell {
  int32 row = 0;
  int32 column = 0;
  double left = 0, top = 0, width = 0, height = 0;  // from the table's left-top corner
  double insetLeft = kTableCellInset, insetTop = kTableCellInset;  // of its text area, from its style
  double textWidth = 0;         // of its text area, which its lines take
  UID story;
  UID style;                    // its cell style; kInvalidUID none
  std::vector<LaidLine> lines;  // from the cell's text area (inside its insets)
};
struct TableLayout {
  int32 rows = 0, columns = 0;
  std::vector<double> columnLefts;  // columns + 1 edges
  std::vector<double> rowTops;      // rows + 1 edges
  std::vector<LaidCell> cells;
  std::vector<int32> cover;         // rows x columns, row by row: the index in cells of the cell shown there
  UID style;                        // the table style; kInvalidUID none
  double Width() const { return columnLefts.empty() ? 0 : columnLefts.back(); }
  double Height() const { return rowTops.empty() ? 0 : rowTops.back(); }
};
TableLayout LayOutTable(const Model& m, UID table);

// The looks of a story's characters, each combination of styles and attributes worked out once.
class TextLooks {
 public:
  TextLooks(const Model& m, const Node& story);
  // The look of the character at the position (0 <= position < the story's length); a position at
  // or just after the last one asked for is found without a search. Valid as long as this object.
  const TextLook& At(int32 position);
  // The styles and font families the looks read are put in reads, the styles their style names
  // found in found (when given).
  void RecordReads(std::vector<TextLayoutCache::Read>* reads, std::vector<TextLayoutCache::FoundStyle>* found) {
    fReads = reads;
    fFound = found;
  }

 private:
  TextLook Resolve(const CharInfo& info);
  UID FindStyle(int32 index, bool character);

  const Model& fModel;
  const Node& fStory;
  const CharRecords& fRecords;
  std::vector<TextLayoutCache::Read>* fReads = nullptr;
  std::vector<TextLayoutCache::FoundStyle>* fFound = nullptr;
  std::map<std::tuple<int32, int32, int32>, const TextLook*> fKnown;  // by a record's styles and attributes
  std::vector<std::unique_ptr<TextLook>> fLooks;
  size_t fRun = 0;                  // the run of the last position asked for
  const TextLook* fLook = nullptr;  // its look
};

// A character a line shows, as it is drawn: its code point in its look, its left edge from the
// line's left edge; for the anchor of a page item (an anchored frame), shown as a blank, the item.
struct ShownChar {
  char32_t c = 0;
  double x = 0;
  const TextLook* look = nullptr;
  UID anchored;
};

// The characters the lines of one story show, measured as the rule measured them: control
// characters take no room and show nothing, a text variable's instance shows its variable's
// current text (its control characters as blanks), another anchored object and a tab a blank (an
// anchored page item with the item), a surrogate pair its character and an unpaired surrogate
// U+FFFD.
class LineShower {
 public:
  LineShower(const Model& m, UID story);
  // The characters of the line in *shown (whose room is kept from line to line).
  void Show(const LaidLine& line, std::vector<ShownChar>* shown);

 private:
  const Model& fModel;
  const Node* fStory = nullptr;
  std::unique_ptr<TextLooks> fLooks;
};

}  // namespace host::doc
