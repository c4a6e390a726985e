// The text rule of the stand-in (instead of composition): how a story's text is set in the text
// frames of its thread, line by line. What a frame shows, what overflows, where the table of
// contents finds a paragraph and what the PDF export draws all come from this one layout.
//
// A line is set in one monospaced size: the point size of its paragraph's style (FontSize, through
// its based-on styles; 10 points when none sets one), each character 0.6 of the size wide, the
// line 1.2 of the size high. A paragraph return or line break ends the line; a column break ends
// the column; a line wraps after the last space that fits (a word longer than the line breaks
// where the line ends); a space that does not fit ends the line. A text variable's instance takes
// the width of its variable's current text. A table stands on lines of its own, as high as its
// rows: a row is as high as its highest cell's text (laid out by the same rule in the cell's
// width) and the cell insets. Lines and tables fill a frame's columns from the top; what does not
// fit goes to the next column, then the next frame of the thread; what no frame takes is overset.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "DocModel.h"

namespace host::doc {

// Measures of the rule at the body size, and the cell insets of tables.
constexpr double kBodyTextSize = 10.0;
constexpr double kCharWidthPerSize = 0.6;
constexpr double kLineHeightPerSize = 1.2;
constexpr double kTableCellInset = 3.0;

// One line of a frame or cell: the story's characters [start, end) (its return or break
// included), or one table (table set, end = start + 1). Positions are measured from the left-top
// corner of the frame's text area (inside its insets), or of the cell's text area.
struct LaidLine {
  int32 start = 0;
  int32 end = 0;
  double left = 0;
  double top = 0;
  double width = 0;   // the column's width
  double height = 0;  // the line's height (a table's: all its rows)
  double size = kBodyTextSize;
  UID table;
};

struct FrameLayout {
  UID column;        // the text frame (kTextColumn)
  int32 start = 0;   // the first character it shows
  int32 count = 0;   // how many characters it shows
  double width = 0;  // its text area
  double height = 0;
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
    std::vector<std::pair<int32, UID>> styles;  // the style each style name of its lines found (by index)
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

// A table set by the rule: its column edges, its rows' heights and each cell that shows (covered
// cells do not) with its lines.
struct LaidCell {
  int32 row = 0;
  int32 column = 0;
  double left = 0, top = 0, width = 0, height = 0;  // from the table's left-top corner
  UID story;
  std::vector<LaidLine> lines;  // from the cell's text area (inside its insets)
};
struct TableLayout {
  std::vector<double> columnLefts;  // columns + 1 edges
  std::vector<double> rowTops;      // rows + 1 edges
  std::vector<LaidCell> cells;
  double Width() const { return columnLefts.empty() ? 0 : columnLefts.back(); }
  double Height() const { return rowTops.empty() ? 0 : rowTops.back(); }
};
TableLayout LayOutTable(const Model& m, UID table);

// The text a line shows, as it is drawn, put in *text (whose room is kept from line to line):
// control characters left out, a text variable's instance replaced by its variable's current text
// (its control characters as blanks), another anchored object and a tab as a blank.
void LineText(const Model& m, UID story, const LaidLine& line, std::u16string* text);

}  // namespace host::doc
