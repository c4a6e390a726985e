// Tables in stories: a table hangs on one anchor character (U+0016) of its story; each cell has
// its own text (a story of no text frame), cell style and span. The table utility inserts and
// finds tables; the table model and geometry read and change them; attribute commands set
// table and row attributes from attribute lists.
#pragma once

#include <map>

#include "IPMUnknown.h"
#include "ITextAttributes.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

struct GridAddress {
  int32 row = 0;
  int32 column = 0;
};

// Rows top to bottom and columns left to right, each end after the last.
struct GridArea {
  int32 top = 0, left = 0, bottom = 0, right = 0;
  GridArea() = default;
  GridArea(int32 t, int32 l, int32 b, int32 r) : top(t), left(l), bottom(b), right(r) {}
};

struct GridSpan {
  int32 rows = 1;
  int32 columns = 1;
};

// A cell's id: the row-major index of its top-left grid position; kInvalidGridID none.
using GridID = int32;
constexpr GridID kInvalidGridID = -1;

// Inserts and finds tables; on the utility boss.
class ITableUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 46628 };  // kTableUtilsIID
  // A table of rows x columns (header and footer rows among them) at the position of the story,
  // through one command; each row rowHeight and each column columnWidth points high and wide;
  // tableClass must be the host's table class (46693), style a table style or kInvalidUID.
  // kFailure for sizes below 1 or above 10000 cells a side, header and footer rows that leave no
  // body row, a position outside the text, a cell's story 16 tables deep.
  virtual ErrorCode InsertTable(const UIDRef& story, int32 position, int32 rows, int32 columns, int32 headerRows,
                                int32 footerRows, PMReal rowHeight, PMReal columnWidth, ClassID tableClass,
                                UID style) = 0;
  // The table on the character at the position; kInvalidUIDRef when none.
  virtual UIDRef GetTableAt(const UIDRef& story, int32 position) const = 0;
};

// A table's grid and cells; on the table.
class ITableModel : public IPMUnknown {
 public:
  enum { kDefaultIID = 46598 };  // kTableModelIID
  virtual int32 GetRowCount() const = 0;
  virtual int32 GetColumnCount() const = 0;
  virtual int32 GetHeaderRowCount() const = 0;
  virtual int32 GetFooterRowCount() const = 0;
  virtual UID GetTableStyle() const = 0;
  // The area lies in the grid, covers more than one cell and cuts no merged cell.
  virtual bool16 CanMerge(const GridArea& area) const = 0;
  // The cell that covers the address (a merged cell's own address); kInvalidGridID outside.
  virtual GridID GetGridID(const GridAddress& address) const = 0;
  // The cell's text: its story and where the text starts in it.
  virtual UIDRef GetCellTextRef(GridID cell) const = 0;
  virtual UID GetCellStyle(GridID cell) const = 0;
  virtual GridSpan GetCellSpan(GridID cell) const = 0;
  // Attribute class id to value text, as the attribute commands set them.
  virtual std::map<uint32, PMString> GetRowAttributes(int32 row) const = 0;
  virtual std::map<uint32, PMString> GetTableAttributes() const = 0;
};

// Merging and column widths; on the table. Each change is one command.
class ITableGeometry : public IPMUnknown {
 public:
  enum { kDefaultIID = 46651 };  // kTableGeometryIID
  virtual ErrorCode MergeCells(const GridArea& area) = 0;  // kFailure unless CanMerge
  // Columns from first, count of them; a width that is no finite number from 0 to 1e6 fails.
  virtual ErrorCode SetColumnWidths(int32 first, int32 count, PMReal width) = 0;
  virtual PMReal GetColumnWidth(int32 column) const = 0;
};

// Applies a cell style to the cells of an area; on the utility boss.
class ICellStyleUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 131586 };  // kCellStyleUtilsIID
  // style: a cell style of the document or kInvalidUID (no style); kFailure for another UID or
  // an area outside the grid.
  virtual ErrorCode ApplyCellStyle(const UIDRef& table, const GridArea& area, UID style) = 0;
};

// The value of a table or row attribute object (classes 66567 ... 66569, 46604, 46702, 46703,
// 46751, 46753), beside IAttrReport.
class ITableAttrInt : public IPMUnknown {
 public:
  enum { kDefaultIID = 46594 };  // kTableAttrInt32IID
  virtual void Set(int32 value) = 0;
  virtual int32 Get() const = 0;
};
class ITableAttrReal : public IPMUnknown {
 public:
  enum { kDefaultIID = 46612 };  // kTableAttrRealIID
  virtual void Set(PMReal value) = 0;
  virtual PMReal Get() const = 0;
};

// The attribute list of the table-attribute and row-attribute commands.
class ITableAttrListData : public IPMUnknown {
 public:
  enum { kDefaultIID = 46596 };  // kTableAttrListDataIID
  virtual void Set(const AttributeBossList& attributes) = 0;
  virtual const AttributeBossList& Get() const = 0;
};

// The rows the row-attribute command changes.
class IRowRangeData : public IPMUnknown {
 public:
  enum { kDefaultIID = 46599 };  // kRowRangeDataIID
  virtual void Set(int32 firstRow, int32 count) = 0;
  virtual int32 GetFirstRow() const = 0;
  virtual int32 GetCount() const = 0;
};

#pragma GCC visibility pop
