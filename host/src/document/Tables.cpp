// Tables in stories: the table on its anchor character with its cells (each with its own text),
// the table utility, model and geometry, the cell-style utility, the table and row attribute
// objects and commands.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "ErrorUtils.h"
#include "ITables.h"
#include "StoryObjects.h"
#include "host/Journal.h"

namespace host::doc {

namespace {

// With both sides at this limit a table has 10000 * 10000 = 100,000,000 cells, which still fits an
// int32. The cell loop of the insertion and the grid ids (row * columns + column) rely on that.
constexpr int32 kMaxTableSide = 10000;  // rows or columns of one table
// Checked both when a table is inserted and when column widths are changed, so the two paths
// accept the same range.
constexpr double kMaxColumnWidth = 1e6;  // points
constexpr int32 kMaxTableDepth = 16;     // tables in cells of tables ...

// Gives null for a missing model, an unknown UID, a node of another kind and a table node that has
// no data yet, so one null test is enough for callers.
TableData* TableOf(Model* m, UID table) {
  Node* n = m ? m->Get(table) : nullptr;
  return n && n->kind == NodeKind::kTable && n->resource->table ? n->resource->table.get() : nullptr;
}

// Areas are half-open: bottom and right are the first row and column outside. The whole of a table
// with 3 rows and 4 columns is (0, 0, 3, 4), and an area with top equal to bottom is empty and
// refused.
bool InGrid(const TableData& t, const GridArea& a) {
  return a.top >= 0 && a.left >= 0 && a.top < a.bottom && a.left < a.right && a.bottom <= t.rows && a.right <= t.columns;
}

// Cells lie row by row: with 4 columns, (2, 1) is at 2 * 4 + 1 = 9. The position is not checked
// here, so callers must have tested it with InGrid or an equivalent. Unlike Covering, this returns
// the cell stored at the position even if a merge covers it.
TableCell& CellAt(TableData& t, int32 row, int32 column) {
  return t.cells[static_cast<size_t>(row) * static_cast<size_t>(t.columns) + static_cast<size_t>(column)];
}

// The grid id of the cell covering (row, column): the top-left cell of its merge.
GridID Covering(const TableData& t, int32 row, int32 column) {
  if (row < 0 || column < 0 || row >= t.rows || column >= t.columns) return kInvalidGridID;
  // Searches up and to the left, since a merge is recorded only at its top-left cell. In a table
  // of 3 columns with (0,0) to (1,1) merged, asking for (1,1) passes (1,1), (1,0) and (0,1), whose
  // spans are 0, and stops at (0,0): its spans of 2 reach past row 1 and column 1, so the id is 0.
  for (int32 r = row; r >= 0; --r)
    for (int32 c = column; c >= 0; --c) {
      const TableCell& cell = t.cells[static_cast<size_t>(r) * static_cast<size_t>(t.columns) + static_cast<size_t>(c)];
      if (cell.rowSpan > 0 && r + cell.rowSpan > row && c + cell.columnSpan > column) return r * t.columns + c;
    }
  return kInvalidGridID;
}

// An area of a single position is no merge, hence the minimum of 2. The product is taken in 64
// bits.
bool CanMergeArea(const TableData& t, const GridArea& a) {
  if (!InGrid(t, a) || (a.bottom - a.top) * static_cast<int64_t>(a.right - a.left) < 2) return false;
  // Every cell covering a position of the area lies inside it.
  for (int32 r = a.top; r < a.bottom; ++r)
    for (int32 c = a.left; c < a.right; ++c) {
      // An existing merge may be swallowed whole but not cut. With (0,0) to (1,1) merged, the area
      // (1, 1, 3, 3) fails at its first position: the covering cell is in row 0, above the area's
      // top row 1.
      const GridID id = Covering(t, r, c);
      const int32 row = id / t.columns, column = id % t.columns;
      const TableCell& cell = t.cells[static_cast<size_t>(id)];
      if (row < a.top || column < a.left || row + cell.rowSpan > a.bottom || column + cell.columnSpan > a.right) return false;
    }
  return true;
}

// Insert: target the story, integer the position, numbers rows, columns, header, footer, row
// height, column width, class, style. Merge, widths and cell style: target the table.
void DoTableChange(ICommand*, DocCmdArgs& a, const UIDList&) {
  // One function serves all the table requests, chosen by the text in a.what. Insertion is handled
  // first and returns by itself, because its target is a story; the others need an existing table
  // as target and share the notification at the end.
  Model* m = ModelOf(a.target);
  if (!m) return Fail();
  if (a.what == "insert table") {
    Node* story = m->Get(a.target.GetUID());
    if (!story || story->kind != NodeKind::kStory || a.numbers.size() != 8) return Fail();
    const double rows = a.numbers[0], columns = a.numbers[1], header = a.numbers[2], footer = a.numbers[3];
    // The style's UID and the table class travel as doubles among the numbers. A double holds
    // every 32-bit integer exactly, so nothing is lost on the way.
    const UID style(static_cast<uint32>(a.numbers[7]));
    // Tables in cells nest at most as deep as the document file reads them.
    int32 depth = 0;
    // Climbs two nodes at a time: a cell's text has the table as parent, and the table has the
    // story that holds its anchor. A story in a cell of an outermost table gives depth 1; a story
    // that is in no table gives 0.
    for (const Node* at = story; at && m->Get(at->parent) && m->Get(at->parent)->kind == NodeKind::kTable;
         at = m->Get(m->Get(at->parent)->parent))
      ++depth;
    // Everything is checked before the table node is made, so a refused request leaves no node
    // behind. At least one body row must remain: 3 rows with 1 header and 1 footer row pass, with
    // 2 header rows they fail. The position must be that of an existing character, so the anchor
    // cannot go after the last one. A style must be in the document's list of table styles, or be
    // kInvalidUID for none.
    if (depth >= kMaxTableDepth || rows < 1 || columns < 1 || rows > kMaxTableSide || columns > kMaxTableSide || header < 0 ||
        footer < 0 || header + footer >= rows || ClassID(static_cast<uint32>(a.numbers[6])) != kTableBoss ||
        !std::isfinite(a.numbers[4]) || !std::isfinite(a.numbers[5]) || a.numbers[5] < 0 ||
        a.numbers[5] > kMaxColumnWidth || a.integer < 0 || a.integer >= static_cast<int32>(story->content->text.size()) ||
        story->content->storyLock1 ||
        (style != kInvalidUID && std::find(m->tableStyles.begin(), m->tableStyles.end(), style) == m->tableStyles.end()))
      return Fail();
    const UID table = m->New(kTableBoss, NodeKind::kTable);
    if (table == kInvalidUID) return Fail();
    auto data = std::make_shared<TableData>();
    data->rows = static_cast<int32>(rows);
    data->columns = static_cast<int32>(columns);
    data->headerRows = static_cast<int32>(header);
    data->footerRows = static_cast<int32>(footer);
    data->style = style;
    data->columnWidths.assign(static_cast<size_t>(data->columns), a.numbers[5]);
    data->rowAttributes.assign(static_cast<size_t>(data->rows), {});
    Node* t = m->Get(table);
    t->parent = a.target.GetUID();
    // Cells are made row by row, the order CellAt and the grid ids count on. The nodes are looked
    // up by UID again after each NewStory, so no node pointer taken earlier is used once stories
    // have been added.
    for (int32 i = 0; i < data->rows * data->columns; ++i) {
      TableCell cell;
      cell.story = NewStory(*m);
      // A cell's text is no story of the document's list: taken off its end, where NewStory put
      // it (searching the whole list for it would cost the number of stories for every cell).
      if (!m->stories.empty() && m->stories.back() == cell.story)
        m->stories.pop_back();
      else
        m->stories.erase(std::remove(m->stories.begin(), m->stories.end(), cell.story), m->stories.end());
      m->Get(cell.story)->parent = table;
      m->Get(table)->children.push_back(cell.story);
      data->cells.push_back(cell);
    }
    // Attached only when all the cells are there: until this line TableOf gives null for the new
    // node, so a table with part of its cells is never found through it.
    m->Get(table)->resource->table = data;
    // The anchor character must be in the text before SetAnchor, because the table's UID is put on
    // the record at that character's position. GetTableAt finds the table by that record.
    StoryInsert(*m, a.target.GetUID(), a.integer, std::u16string(1, kTextChar_TableAnchor));
    m->Get(a.target.GetUID())->content->records.SetAnchor(a.integer, table.Get());
    // The caller gets the new table as result, but the change is announced on the story and its
    // text model, since it is the story's text that has grown.
    a.result = UIDRef(m->DB(), table);
    a.changed.push_back(a.target.GetUID());
    a.changedProtocol = kTextModelIID;
    return;
  }
  TableData* t = TableOf(m, a.target.GetUID());
  if (!t) return Fail();
  // For merges and cell styles the four values are top, left, bottom and right, as AreaArgs packs
  // them. The column-width request uses the same fields as first column, count and width, and does
  // not use this area.
  const GridArea area(a.integer, a.integer2, static_cast<int32>(a.number), static_cast<int32>(a.number2));
  if (a.what == "merge cells") {
    if (!CanMergeArea(*t, area)) return Fail();
    // CanMergeArea has already ensured that merges touching the area lie wholly inside it, so
    // clearing the spans in the loop dissolves them completely. Texts are appended in reading
    // order, row by row.
    for (int32 r = area.top; r < area.bottom; ++r)
      for (int32 c = area.left; c < area.right; ++c) {
        TableCell& cell = CellAt(*t, r, c);
        if (r == area.top && c == area.left) continue;
        // The covered cells' text goes to the merged cell, as the host's merge keeps it.
        Node* from = m->Get(cell.story);
        // A text of one character or less has nothing to hand over, so empty cells add nothing to
        // the merged cell.
        if (from && from->content->text.size() > 1) AppendStoryText(*m, cell.story, CellAt(*t, area.top, area.left).story);
        // Spans of 0 mark the cell as covered. Covering skips it and TableModelImpl::Cell refuses
        // its id, but it keeps its place in the array, so the ids of the other cells do not shift.
        cell.rowSpan = cell.columnSpan = 0;
      }
    // The spans are the area's size: the area (0, 0, 2, 3) gives the top-left cell a row span of 2
    // and a column span of 3.
    CellAt(*t, area.top, area.left).rowSpan = area.bottom - area.top;
    CellAt(*t, area.top, area.left).columnSpan = area.right - area.left;
  } else if (a.what == "column widths") {
    // The end of the range is tested by subtraction, since adding first and count could overflow.
    // With 5 columns and a count of 2 the last first column accepted is 5 - 2 = 3.
    if (a.integer < 0 || a.integer2 < 1 || a.integer > t->columns - a.integer2 || !std::isfinite(a.number) ||
        a.number < 0 || a.number > kMaxColumnWidth)
      return Fail();
    for (int32 c = a.integer; c < a.integer + a.integer2; ++c) t->columnWidths[static_cast<size_t>(c)] = a.number;
  } else if (a.what == "cell style") {
    // kInvalidUID is accepted and takes the style off the cells; any other UID must be in the
    // document's list of cell styles.
    const UID style = a.other.GetUID();
    if (!InGrid(*t, area) ||
        (style != kInvalidUID && std::find(m->cellStyles.begin(), m->cellStyles.end(), style) == m->cellStyles.end()))
      return Fail();
    // The style goes to the cell that covers each position. An area touching only a corner of a
    // merge therefore styles the whole merged cell, even if its top-left position is outside the
    // area.
    for (int32 r = area.top; r < area.bottom; ++r)
      for (int32 c = area.left; c < area.right; ++c) t->cells[static_cast<size_t>(Covering(*t, r, c))].style = style;
  } else {
    return Fail();
  }
  // Reached only by the requests on an existing table that succeeded; observers of its table model
  // are told.
  m->Touch();
  a.changed.push_back(a.target.GetUID());
  a.changedProtocol = kTableModelIID;
}

// The item list is built from the target before args is moved into the command, as the target may
// not be read from args afterwards.
ErrorCode ProcessTableCmd(DocCmdArgs args) {
  const UIDList items(args.target);
  return ProcessDocCommand(kTableCmdBoss, std::move(args), items, nullptr);
}

// Must stay in step with the way DoTableChange builds its GridArea: the two integers carry top and
// left, the two numbers bottom and right.
DocCmdArgs AreaArgs(const char* what, const UIDRef& table, const GridArea& area) {
  DocCmdArgs a;
  a.what = what;
  a.target = table;
  a.integer = area.top;
  a.integer2 = area.left;
  a.number = area.bottom;
  a.number2 = area.right;
  return a;
}

class TableUtilsImpl : public CPMUnknown<ITableUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // The order of the eight numbers is a contract with DoTableChange, which reads them by index and
  // refuses any other count. Ranges are not checked here but in the command.
  ErrorCode InsertTable(const UIDRef& story, int32 position, int32 rows, int32 columns, int32 headerRows,
                        int32 footerRows, PMReal rowHeight, PMReal columnWidth, ClassID tableClass, UID style) override {
    DocCmdArgs a;
    a.what = "insert table";
    a.target = story;
    a.integer = position;
    a.numbers = {double(rows), double(columns), double(headerRows), double(footerRows), double(rowHeight),
                 double(columnWidth), double(tableClass.Get()), double(style.Get())};
    return ProcessTableCmd(std::move(a));
  }
  // A record's anchor need not be a table, so the UID is passed through TableOf, and what is not a
  // table gives kInvalidUIDRef. The position is checked against the records, which hold the
  // anchors.
  UIDRef GetTableAt(const UIDRef& story, int32 position) const override {
    Model* m = ModelOf(story);
    const Node* s = m ? m->Get(story.GetUID()) : nullptr;
    if (!s || s->kind != NodeKind::kStory || position < 0 || position >= s->content->records.Size())
      return kInvalidUIDRef;
    const UID anchored(s->content->records.At(position).anchor);
    return TableOf(m, anchored) ? UIDRef(story.GetDataBase(), anchored) : kInvalidUIDRef;
  }
};

// A read-only view of the table node. Nothing is cached: each getter finds the data again through
// T(), so it sees the result of the latest command, and it answers 0, an invalid id or an empty
// map when there is no table.
class TableModelImpl : public DocImpl<ITableModel> {
 public:
  using DocImpl::DocImpl;
  int32 GetRowCount() const override { return T() ? T()->rows : 0; }
  int32 GetColumnCount() const override { return T() ? T()->columns : 0; }
  int32 GetHeaderRowCount() const override { return T() ? T()->headerRows : 0; }
  int32 GetFooterRowCount() const override { return T() ? T()->footerRows : 0; }
  UID GetTableStyle() const override { return T() ? T()->style : kInvalidUID; }
  bool16 CanMerge(const GridArea& area) const override { return T() && CanMergeArea(*T(), area) ? kTrue : kFalse; }
  // For a position inside a merge this is the id of its top-left cell, so ids obtained here can be
  // passed to the cell getters, which refuse covered cells.
  GridID GetGridID(const GridAddress& address) const override {
    return T() ? Covering(*T(), address.row, address.column) : kInvalidGridID;
  }
  UIDRef GetCellTextRef(GridID cell) const override {
    const TableCell* c = Cell(cell);
    return c ? UIDRef(DB(), c->story) : kInvalidUIDRef;
  }
  UID GetCellStyle(GridID cell) const override { return Cell(cell) ? Cell(cell)->style : kInvalidUID; }
  GridSpan GetCellSpan(GridID cell) const override {
    GridSpan span;
    if (const TableCell* c = Cell(cell)) span = {c->rowSpan, c->columnSpan};
    return span;
  }
  // Keyed by attribute class, with values as the texts TableAttrCmd stored. A row outside the
  // table gives an empty map, just as a row without attributes does.
  std::map<uint32, PMString> GetRowAttributes(int32 row) const override {
    std::map<uint32, PMString> result;
    if (T() && row >= 0 && row < T()->rows)
      for (const auto& pair : T()->rowAttributes[static_cast<size_t>(row)]) result[pair.first] = ToPM(pair.second);
    return result;
  }
  std::map<uint32, PMString> GetTableAttributes() const override {
    std::map<uint32, PMString> result;
    if (T())
      for (const auto& pair : T()->tableAttributes) result[pair.first] = ToPM(pair.second);
    return result;
  }

 private:
  TableData* T() const { return TableOf(M(), Self()); }
  // Being in range is not enough: covered cells have a row span of 0 and give null. With (0,0) to
  // (1,1) merged in a table of 3 columns, id 0 is valid while 1, 3 and 4 are not.
  const TableCell* Cell(GridID id) const {
    TableData* t = T();
    if (!t || id < 0 || id >= static_cast<int32>(t->cells.size()) || t->cells[static_cast<size_t>(id)].rowSpan < 1)
      return nullptr;
    return &t->cells[static_cast<size_t>(id)];
  }
};

// Changes go through the table command and return its error code, whereas GetColumnWidth reads the
// data directly.
class TableGeometryImpl : public DocImpl<ITableGeometry> {
 public:
  using DocImpl::DocImpl;
  ErrorCode MergeCells(const GridArea& area) override { return ProcessTableCmd(AreaArgs("merge cells", Ref(), area)); }
  ErrorCode SetColumnWidths(int32 first, int32 count, PMReal width) override {
    DocCmdArgs a;
    a.what = "column widths";
    a.target = Ref();
    a.integer = first;
    a.integer2 = count;
    a.number = width;
    return ProcessTableCmd(std::move(a));
  }
  // A column outside the table gives 0.0, which is also a width a column may have, so it does not
  // tell the two cases apart.
  PMReal GetColumnWidth(int32 column) const override {
    TableData* t = TableOf(M(), Self());
    return t && column >= 0 && column < t->columns ? t->columnWidths[static_cast<size_t>(column)] : 0.0;
  }
};

class CellStyleUtilsImpl : public CPMUnknown<ICellStyleUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // The style is passed in the command's second reference, since the area already fills the
  // integers and numbers.
  ErrorCode ApplyCellStyle(const UIDRef& table, const GridArea& area, UID style) override {
    DocCmdArgs a = AreaArgs("cell style", table, area);
    a.other = UIDRef(table.GetDataBase(), style);
    return ProcessTableCmd(std::move(a));
  }
};

using TableAttrIntImpl = ValueImpl<ITableAttrInt, int32>;
using TableAttrRealImpl = ValueImpl<ITableAttrReal, PMReal>;

// Turns an attribute object into the class and text that a table stores. One implementation serves
// the integer and the real attributes: it asks its own object which value interface it has.
class TableAttrReportImpl : public CPMUnknown<IAttrReport> {
 public:
  using CPMUnknown::CPMUnknown;
  ClassID GetAttributeClass() const override { return BossOf(this) ? BossOf(this)->GetClass() : kInvalidClass; }
  PMString GetValueText() const override {
    Value value;
    // QueryInterface hands over a reference, so each branch releases what it got. An object with
    // neither interface keeps kNone and yields an empty text.
    if (IPMUnknown* v = QueryInterface(kTableAttrInt32IID)) {
      value = {Value::kInt, static_cast<ITableAttrInt*>(v)->Get(), 0.0};
      v->Release();
    } else if (IPMUnknown* r = QueryInterface(kTableAttrRealIID)) {
      value = {Value::kReal, 0, double(static_cast<ITableAttrReal*>(r)->Get())};
      r->Release();
    }
    // The text of the value written last is kept: one attribute list goes to the rows of a table
    // one command after another, each asking for the same texts.
    if (fWritten && value.Same(fValue)) return fText;
    PMString text;
    if (value.kind == Value::kInt) text.AppendNumber(value.integer);
    if (value.kind == Value::kReal) text.AppendNumber(value.real);
    text.SetTranslatable(kFalse);
    fValue = value;
    fText = text;
    fWritten = true;
    return text;
  }

 private:
  struct Value {
    enum Kind { kNone, kInt, kReal } kind = kNone;
    int32 integer = 0;
    double real = 0.0;
    // The same bits: 0 and -0, or two NaNs, are told apart as their texts may be.
    bool Same(const Value& o) const {
      return kind == o.kind && integer == o.integer && std::memcmp(&real, &o.real, sizeof real) == 0;
    }
  };
  // Mutable because GetValueText is const and still has to keep its last result.
  mutable bool fWritten = false;
  mutable Value fValue;
  mutable PMString fText;
};

class TableAttrListDataImpl : public CPMUnknown<ITableAttrListData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const AttributeBossList& attributes) override { fList = attributes; }
  const AttributeBossList& Get() const override { return fList; }

 private:
  AttributeBossList fList;
};

class RowRangeDataImpl : public CPMUnknown<IRowRangeData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(int32 firstRow, int32 count) override {
    fFirst = firstRow;
    fCount = count;
  }
  int32 GetFirstRow() const override { return fFirst; }
  int32 GetCount() const override { return fCount; }

 private:
  // These defaults are outside any table: a row command whose range was never set is refused by
  // TableAttrCmd.
  int32 fFirst = -1, fCount = 0;
};

// Table attributes (class 46620) or row attributes (46752, over its row range) from the list; the
// item list is the table. A row range outside the table fails.
class TableAttrCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    // Whether the command has a row range decides what it does: kRowAttrCmdBoss binds that
    // interface and changes rows, kTableAttrCmdBoss does not and changes the table itself. Exactly
    // one table must be in the item list.
    auto* list = DataOf<ITableAttrListData>(this, kTableAttrListDataIID);
    auto* rows = DataOf<IRowRangeData>(this, kRowRangeDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    TableData* t = m && GetItemList()->Length() == 1 ? TableOf(m, GetItemList()->At(0)) : nullptr;
    if (!list || !t) return Fail();
    // Merges into the target map: an attribute of a class already there replaces its text, the
    // others stay. If the list names a class twice, the later entry wins.
    auto apply = [list](std::map<uint32, std::u16string>& target) {
      const AttributeBossList& attributes = list->Get();
      for (int32 i = 0; i < attributes.CountBosses(); ++i) {
        const IAttrReport* attribute = attributes.GetBossN(i);
        target[attribute->GetAttributeClass().Get()] = attribute->GetValueText().GetUTF16();
      }
    };
    if (rows) {
      // Checked before the first write, so a bad range changes no row. Subtracting the count
      // avoids an overflow: in a table of 5 rows a count of 2 allows first rows 0 to 3.
      if (rows->GetFirstRow() < 0 || rows->GetCount() < 1 || rows->GetFirstRow() > t->rows - rows->GetCount())
        return Fail();
      for (int32 r = rows->GetFirstRow(); r < rows->GetFirstRow() + rows->GetCount(); ++r)
        apply(t->rowAttributes[static_cast<size_t>(r)]);
    } else {
      apply(t->tableAttributes);
    }
    m->Touch();
  }
  // Observers of the table model get kTableAttrCmdBoss for row attributes as well, so the class
  // alone does not tell them which of the two commands ran.
  void DoNotify() override { NotifySubject(GetItemList()->GetRef(0), kTableAttrCmdBoss, kTableModelIID, this); }
};

}  // namespace

void RegisterTableImpls(Registrar& r) {
  r.Impl<DocCommand<&DoTableChange>>(kTableCmdImpl);
  r.Impl<TableUtilsImpl>(kTableUtilsImpl);
  r.Impl<TableModelImpl>(kTableModelImpl);
  r.Impl<TableGeometryImpl>(kTableGeometryImpl);
  r.Impl<CellStyleUtilsImpl>(kCellStyleUtilsImpl);
  r.Impl<TableAttrIntImpl>(kTableAttrIntImpl);
  r.Impl<TableAttrRealImpl>(kTableAttrRealImpl);
  r.Impl<TableAttrReportImpl>(kTableAttrReportImpl);
  r.Impl<TableAttrListDataImpl>(kTableAttrListDataImpl);
  r.Impl<RowRangeDataImpl>(kRowRangeDataImpl);
  r.Impl<TableAttrCmd>(kTableAttrCmdImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kTableCmdBoss, kInvalidClass, {b(kCommandIID, kTableCmdImpl), b(kItemAttrCmdDataIID, kItemCmdDataImpl)}});
  model.DefineClass({kTableBoss, kInvalidClass,
                     {b(kTableModelIID, kTableModelImpl), b(kTableGeometryIID, kTableGeometryImpl), {kSubjectIID, kSubjectImpl}}});
  // The two attribute commands share TableAttrCmd; the row range interface on the second is what
  // makes it work on rows.
  model.DefineClass({kTableAttrCmdBoss, kInvalidClass,
                     {b(kCommandIID, kTableAttrCmdImpl), b(kTableAttrListDataIID, kTableAttrListDataImpl)}});
  model.DefineClass({kRowAttrCmdBoss, kInvalidClass,
                     {b(kCommandIID, kTableAttrCmdImpl), b(kTableAttrListDataIID, kTableAttrListDataImpl),
                      b(kRowRangeDataIID, kRowRangeDataImpl)}});
  const InterfaceBinding report = b(kAttrReportIID, kTableAttrReportImpl);
  // The value interface bound here decides how the attribute's text is written: the classes of
  // this loop go through the integer branch of GetValueText, those of the next loop through the
  // real one.
  for (ClassID cls : {kTableAttrStartRowBoss, kTableAttrHeaderRepeatBoss, kTableAttrFooterRepeatBoss,
                      kTableAttrRowHeightRuleBoss, kTableAttrKeepWithNextBoss})
    model.DefineClass({cls, kInvalidClass, {report, b(kTableAttrInt32IID, kTableAttrIntImpl)}});
  for (ClassID cls : {kTableAttrRowMinHeightBoss, kTableAttrRowHeightBoss, kTableAttrRowMaxHeightBoss})
    model.DefineClass({cls, kInvalidClass, {report, b(kTableAttrRealIID, kTableAttrRealImpl)}});
  model.AddInterfaces(kUtilsBoss, {b(kTableUtilsIID, kTableUtilsImpl), b(kCellStyleUtilsIID, kCellStyleUtilsImpl)});
  // Describes the data as text: the word "attributes", then a class number, "=" and the value text
  // for each entry, in list order.
  SetDataDescriber(kTableAttrListDataIID, [](IPMUnknown* data) {
    const AttributeBossList& list = static_cast<ITableAttrListData*>(data)->Get();
    std::string text = "attributes";
    for (int32 i = 0; i < list.CountBosses(); ++i)
      text += " " + std::to_string(list.GetBossN(i)->GetAttributeClass().Get()) + "=" +
              list.GetBossN(i)->GetValueText().GetUTF8String();
    return text;
  });
  // First row and count, not first and last: rows 2, 3 and 4 are written as "rows 2+3".
  SetDataDescriber(kRowRangeDataIID, [](IPMUnknown* data) {
    const auto* rows = static_cast<IRowRangeData*>(data);
    return "rows " + std::to_string(rows->GetFirstRow()) + "+" + std::to_string(rows->GetCount());
  });
}

}  // namespace host::doc
