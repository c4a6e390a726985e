// Tables of publish XML: a Table element with its Row and Cell elements becomes a host table on an
// anchor character of the story, its cells filled with paragraphs by the page-content builder.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "ITables.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/PageItemVocabulary.h"
#include "page_builder/StoryText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

using namespace vocabulary;

namespace {

// How deep in cells of tables the text being built lies (PublishDocumentBuilderBase::TextDepthScope).
thread_local int32 gTextDepth = 0;

bool Holds(const WideString& text, std::u16string_view part) { return text.GetUTF16().find(part) != std::u16string::npos; }

// "OncePerFrame" 1, "OncePerPage" 2 (any case), any other text 0.
int32 RepeatCode(const WideString& text) {
  if (EqualWideStrings(text, WideString("OncePerFrame"), kFalse)) return 1;
  if (EqualWideStrings(text, WideString("OncePerPage"), kFalse)) return 2;
  return 0;
}

// Adds an integer or real table attribute of the class to the list.
void AddInt(AttributeBossList& list, ClassID attribute, int32 value) {
  InterfacePtr<ITableAttrInt> made(static_cast<ITableAttrInt*>(::CreateObject(attribute, kTableAttrInt32IID)));
  if (!made) return;
  made->Set(value);
  list.ApplyAttribute(made);
}
void AddReal(AttributeBossList& list, ClassID attribute, PMReal value) {
  InterfacePtr<ITableAttrReal> made(static_cast<ITableAttrReal*>(::CreateObject(attribute, kTableAttrRealIID)));
  if (!made) return;
  made->Set(value);
  list.ApplyAttribute(made);
}

// Processes a table or row attribute command over the table with the list (rows: the first row
// and count, or none for the table's own attributes).
void ApplyAttributes(ClassID command, const UIDRef& table, const AttributeBossList& list, int32 row = -1,
                     int32 count = 1) {
  InterfacePtr<ICommand> apply(CmdUtils::CreateCommand(command));
  InterfacePtr<ITableAttrListData> data(apply, kTableAttrListDataIID);
  if (!apply || !data) return;
  data->Set(list);
  if (row >= 0) {
    InterfacePtr<IRowRangeData> rows(apply, kRowRangeDataIID);
    if (!rows) return;
    rows->Set(row, count);
  }
  apply->SetItemList(UIDList(table));
  CmdUtils::ProcessCommand(apply);
}

// Whether every cell of the area, all inside the table (of the rows and columns), has the cell
// style already.
bool CellsHoldStyle(const ITableModel& model, int32 rows, int32 columns, const GridArea& area, UID style) {
  if (area.top < 0 || area.left < 0 || area.bottom > rows || area.right > columns ||
      area.top >= area.bottom || area.left >= area.right)
    return false;
  for (int32 r = area.top; r < area.bottom; ++r)
    for (int32 c = area.left; c < area.right; ++c) {
      const GridID cell = model.GetGridID({r, c});
      if (cell == kInvalidGridID || model.GetCellStyle(cell) != style) return false;
    }
  return true;
}

// Whether the column, one of the table's columns, has exactly that width already.
bool ColumnHoldsWidth(const ITableGeometry& geometry, int32 columns, int32 column, PMReal width) {
  if (column < 0 || column >= columns) return false;
  return HoldsExactly(geometry.GetColumnWidth(column), width);
}

// How wide the rows of a table element are: the most children a row has, and the most columns a
// row reaches with the spans of its cells (a cell's column is its place in its row), at most
// kMaxTableCells + 1 each. A span that is no count spans nothing here; the cell reports it.
struct TableWidth {
  int64_t cells = 0;
  int64_t spanned = 0;
};
TableWidth WidthOfRows(const IIDXMLElement* table) {
  constexpr int64_t kBound = PublishDocumentBuilderBase::kMaxTableCells + 1;
  TableWidth width;
  if (!table) return width;
  const Scope inTable(ElementScope::kTable);
  for (int32 r = 0; r < table->GetChildCount(); ++r) {
    InterfacePtr<IIDXMLElement> row(table->GetNthChild(r).Instantiate());
    if (!row || !row->HasTag(ReadTag(kRowElement))) continue;
    const int32 count = row->GetChildCount();
    width.cells = std::max<int64_t>(width.cells, count);
    const Scope inRow(ElementScope::kRow);
    for (int32 c = 0; c < count; ++c) {
      InterfacePtr<IIDXMLElement> cell(row->GetNthChild(c).Instantiate());
      if (!cell || !cell->HasTag(ReadTag(kCellElement))) continue;
      const Scope inCell(ElementScope::kCell);
      PMReal span = 0.0;
      if (ReadNumberText(ReadElementAttribute(cell.get(), ReadName(kCellHorStradle)).value, NumberKind::kCount, kFalse, span) !=
          NumberRead::kRead)
        span = 0.0;
      width.spanned = std::max(width.spanned, std::min<int64_t>(kBound, c + 1 + static_cast<int64_t>(double(span))));
    }
  }
  width.cells = std::min(width.cells, kBound);
  width.spanned = std::max(width.spanned, width.cells);
  return width;
}

// Whether the elements are a Table, a Row and a Cell (none given: not asked), each tag read as
// the element that holds it.
bool TablePartsTagged(const XMLReference& table, const XMLReference& row, const XMLReference* cell) {
  if (!Tagged(table, ReadTag(kTableElement))) return false;
  const Scope inTable(ElementScope::kTable);
  if (!Tagged(row, ReadTag(kRowElement))) return false;
  const Scope inRow(ElementScope::kRow);
  return !cell || Tagged(*cell, ReadTag(kCellElement));
}

IStyleGroupManager* QueryStyles(const UIDRef& workspace, PMIID manager) {
  return workspace.IsValid() ? static_cast<IStyleGroupManager*>(InstantiateUIDRef(workspace, manager)) : nullptr;
}

}  // namespace

// The table's model and geometry, the story's workspace and its cell styles, asked for once for
// all the rows and cells of one table; and what the last row and cell read, which the next ones
// mostly repeat.
struct PublishDocumentBuilderBase::TableParts {
  TableParts(const UIDRef& story, const UIDRef& table)
      : story(story),
        table(table),
        model(table, kTableModelIID),
        geometry(table, kTableGeometryIID),
        workspace(WorkspaceOfStory(story)),
        cellStyles(QueryStyles(workspace, kCellStyleGroupManagerIID)),
        rows(model ? model->GetRowCount() : 0),
        columns(model ? model->GetColumnCount() : 0) {}

  const UIDRef story, table;
  const InterfacePtr<ITableModel> model;
  const InterfacePtr<ITableGeometry> geometry;
  const UIDRef workspace;
  const InterfacePtr<IStyleGroupManager> cellStyles;
  // The table's size, which building its rows and cells leaves as it is.
  const int32 rows, columns;

  // A length text of the rows or cells and its points, kept from the last row or cell that gave
  // it: the rows and cells of a table mostly repeat it, and it is converted once. A text the
  // conversion refuses (convert answers false, with the points to use) is converted, and so
  // reported, again for each row or cell that gives it.
  struct Length {
    template <class Convert>
    PMReal Points(const WideString& given, Convert convert) {
      if (!read || refused || text != given) {
        refused = !convert(given, points);
        text = given;
        read = true;
      }
      return points;
    }
    bool read = false;
    bool refused = false;
    WideString text;
    PMReal points = 0.0;
  };
  Length width, rowMinimum, rowMaximum;
  // The millimetre unit for the lengths of the table's rows and cells.
  MillimetreUnit unit;

  // The attributes of the last row and the list made of them.
  struct RowValues {
    int32 heightRule = 0;
    PMReal minimum = 0.0, maximum = 0.0;
    int32 keepWithNext = 0, startRow = 0;
    bool operator==(const RowValues& o) const {
      return heightRule == o.heightRule && HoldsExactly(minimum, o.minimum) && HoldsExactly(maximum, o.maximum) &&
             keepWithNext == o.keepWithNext && startRow == o.startRow;
    }
  };
  bool rowRead = false;
  RowValues rowValues;
  AttributeBossList rowList;
};

int32 PublishDocumentBuilderBase::BuildTable(const UIDRef& story, const XMLReference& table, int32 position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  const XMLReference firstRow = Child(table, 0);
  const XMLReference firstCell = Child(firstRow, 0);
  if (!model) return position;
  if (!TablePartsTagged(table, firstRow, &firstCell)) {
    // A Table that does not begin with a Row holding a Cell makes no table: the message names it by
    // the sizes it asks for and the start of its text.
    if (Tagged(table, ReadTag(kTableElement))) {
      const Scope inTable(ElementScope::kTable);
      PMString message("Table", kFalse);
      for (const auto& [name, text] : {std::pair{ReadName(kTableRowCount), TextOf(kTableRowCount)},
                                       std::pair{ReadName(kTableColCount), TextOf(kTableColCount)}}) {
        const ElementAttribute given = ReadElementAttribute(table, name);
        if (!given.present) continue;
        message.Append(PMString(" ", kFalse));
        message.Append(PMString(text));
        message.Append(PMString("=\"", kFalse));
        message.Append(PMString(given.value));
        message.Append(PMString("\"", kFalse));
      }
      message.Append(PMString(" begins with no Row holding a Cell; the table is left out", kFalse));
      const WideString text(GetXmlElementText(table));
      if (!text.empty()) {
        message.Append(PMString(", and its text: \"", kFalse));
        message.Append(QuotedStart(text));
        message.Append(PMString("\"", kFalse));
      }
      AddPublishError(message);
    }
    return position;
  }
  InterfacePtr<IIDXMLElement> tableElement(table.Instantiate());
  // Every name below is read for the table (its rows and cells read theirs as their own).
  const Scope inTable(ElementScope::kTable);
  PMReal header = 0.0, footer = 0.0;
  ReadTableNumber(tableElement.get(), ReadName(kTableHeaderRows), NumberKind::kCount, header, "the table has no header rows");
  ReadTableNumber(tableElement.get(), ReadName(kTableFooterRows), NumberKind::kCount, footer, "the table has no footer rows");
  const int32 headerRows = static_cast<int32>(double(header)), footerRows = static_cast<int32>(double(footer));
  const ElementAttribute styleName = ReadElementAttribute(table, ReadName(kTableTableStyle));
  const ElementAttribute repeatHeader = ReadElementAttribute(table, ReadName(kTableRepeatHeader));
  const ElementAttribute repeatFooter = ReadElementAttribute(table, ReadName(kTableRepeatFooter));

  // Never fewer rows and columns than the element has: as many columns as its widest row, a cell
  // that spans further columns counted to the end of its span.
  const int32 rowElements = ChildCount(table);
  const TableWidth width = WidthOfRows(tableElement.get());
  PMReal columnCount = width.cells, rowCount = rowElements;
  ReadTableNumber(tableElement.get(), ReadName(kTableColCount), NumberKind::kCountFromOne, columnCount,
                  "the table has as many columns as its widest row");
  ReadTableNumber(tableElement.get(), ReadName(kTableRowCount), NumberKind::kCountFromOne, rowCount,
                  "the table has as many rows as the element has");
  const int32 rows = std::max(static_cast<int32>(double(rowCount)), rowElements);
  const int64_t asked = static_cast<int64_t>(double(columnCount));
  int64_t wide = std::max(asked, width.spanned);
  // Spans that would take the table beyond its bound are cut at its widest row of cells instead
  // (each cut a publish error), which keeps every cell's text.
  if (static_cast<int64_t>(rows) * wide > kMaxTableCells) wide = std::max(asked, width.cells);
  const int32 columns = static_cast<int32>(std::min<int64_t>(wide, kMaxTableCells + 1));
  if (static_cast<int64_t>(rows) * columns > kMaxTableCells) {
    PMString message("Table of ", kFalse);
    message.AppendNumber(rows);
    message.Append(PMString(" rows and ", kFalse));
    message.AppendNumber(columns);
    message.Append(PMString(" columns has more than 100000 cells; the table is left out", kFalse));
    AddPublishError(message);
    return position;
  }

  const UIDRef workspace = WorkspaceOfStory(story);
  UID style = kInvalidUID;
  if (InterfacePtr<IStyleGroupManager> styles{QueryStyles(workspace, kTableStyleGroupManagerIID)}) {
    const PMString name(styleName.value);
    style = styles->FindByName(name);
    if (style == kInvalidUID && !name.IsEmpty()) {
      InterfacePtr<ITableStyleUtils> maker(UtilsBoss::QueryUtils<ITableStyleUtils>());
      const bool made = maker && maker->CreateTableStyle(workspace, name, PMString("[Basic Table]")) != 1;
      AddMissingStyleError(TextOf(kTableTableStyle), name,
                           made ? "a new one based on [Basic Table], with no attributes of its own, is used"
                                : "none could be made, and the table is left out",
                           !made);
      if (!made) return position;
      style = styles->FindByName(name);
    }
  }
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  if (!tables) return position;
  const int32 lengthBefore = model->TotalLength();
  const UIDRef made =
      tables->InsertTable(story, position, rows, columns, headerRows, footerRows, 10.0, 10.0, kTableBoss, style) ==
              kSuccess
          ? tables->GetTableAt(story, position)
          : kInvalidUIDRef;
  if (!made.IsValid()) {
    // In a cell as deep as the host nests tables, the table and its text cannot be made at all:
    // the message says so, and names the table by the start of its text.
    const bool tooDeep = TextDepthScope::Current() >= kMaxTableDepth;
    PMString message("Table of ", kFalse);
    message.AppendNumber(rows);
    message.Append(PMString(" rows (", kFalse));
    message.AppendNumber(headerRows);
    message.Append(PMString(" header and ", kFalse));
    message.AppendNumber(footerRows);
    message.Append(PMString(" footer rows) and ", kFalse));
    message.AppendNumber(columns);
    if (tooDeep) {
      message.Append(PMString(" columns stands in a cell ", kFalse));
      message.AppendNumber(TextDepthScope::Current());
      message.Append(PMString(" tables deep, and tables nest at most ", kFalse));
      message.AppendNumber(kMaxTableDepth);
      message.Append(PMString(" deep in cells; the table and its text are left out: \"", kFalse));
      message.Append(QuotedStart(WideString(GetXmlElementText(table))));
      message.Append(PMString("\"", kFalse));
    } else {
      message.Append(PMString(" columns: the host made no such table; the table is left out", kFalse));
    }
    AddPublishError(message);
    return position;
  }
  {
    TableParts parts(story, made);
    if (parts.model && tableElement)
      for (int32 i = 0; i < rowElements; ++i) {
        InterfacePtr<IIDXMLElement> row(tableElement->GetNthChild(i).Instantiate());
        if (row && row->HasTag(ReadTag(kRowElement))) BuildRow(parts, *row, i);
      }
    // The rows the RowCount adds beyond the Row elements take what a Row element of no attributes
    // gives its row, in one command. Left as the table made them they held no row attributes,
    // which no Row element gives: the story writer wrote them with heights of its own, and a row
    // after them that a user typed into came back capped.
    const Scope inRow(ElementScope::kRow);
    if (parts.model && rows > rowElements) ApplyRowValues(parts, nullptr, rowElements, rows - rowElements);
  }
  // After everything the table put into the story, whatever the rows held.
  const int32 after = position + (model->TotalLength() - lengthBefore);

  // "EveryTextColumn", which the story writer writes, and any other text repeat in every column;
  // a text that is none of the three is an unknown value as well.
  const auto repeat = [&](Name name, const ElementAttribute& given) {
    const WideString text = given.present ? given.value : WideString("OncePerFrame");
    const int32 code = RepeatCode(text);
    if (code == 0 && !text.IsEmpty() && !EqualWideStrings(text, WideString("EveryTextColumn"), kFalse))
      AddUnknownValue(tableElement.get(), TextOf(name), text, "EveryTextColumn, OncePerFrame and OncePerPage",
                      "it repeats in every text column");
    return code;
  };
  AttributeBossList repetition;
  AddInt(repetition, kTableAttrHeaderRepeatBoss, repeat(kTableRepeatHeader, repeatHeader));
  AddInt(repetition, kTableAttrFooterRepeatBoss, repeat(kTableRepeatFooter, repeatFooter));
  ApplyAttributes(kTableAttrCmdBoss, made, repetition);
  return after;
}

void PublishDocumentBuilderBase::BuildTableRow(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                                           const XMLReference& row) {
  BuildTableRowAt(story, table, tableElement, row, IndexInParent(row));
}

void PublishDocumentBuilderBase::BuildTableRowAt(const UIDRef& story, const UIDRef& table,
                                             const XMLReference& tableElement, const XMLReference& row, int32 rowIndex) {
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!text || !TablePartsTagged(tableElement, row, nullptr)) return;
  TableParts parts(story, table);
  InterfacePtr<IIDXMLElement> rowXml(row.Instantiate());
  if (parts.model && rowXml) BuildRow(parts, *rowXml, rowIndex);
}

void PublishDocumentBuilderBase::BuildRow(TableParts& parts, const IIDXMLElement& rowXml, int32 rowIndex) {
  const Scope inRow(ElementScope::kRow);
  ApplyRowValues(parts, &rowXml, rowIndex, 1);
  for (int32 i = 0; i < rowXml.GetChildCount(); ++i) {
    InterfacePtr<IIDXMLElement> cell(rowXml.GetNthChild(i).Instantiate());
    if (cell && cell->HasTag(ReadTag(kCellElement))) BuildCell(parts, *cell, rowIndex, i);
  }
}

void PublishDocumentBuilderBase::ApplyRowValues(TableParts& parts, const IIDXMLElement* row, int32 first, int32 count) {
  const WideString heightRule = ValueOr(row, ReadName(kRowRowHeight), "AtLeast");
  // A height that is refused is the one the row has without it.
  const auto height = [&](Name attribute, const char* fallback, TableParts::Length& length) {
    const char* const name = ReadName(attribute);
    return length.Points(ValueOr(row, name, fallback), [&](const WideString& text, PMReal& points) {
      if (ReadTableLength(row, name, text, points, "the row takes its default", &parts.unit)) return true;
      ReadNumberText(WideString(fallback), NumberKind::kPageDistance, unitsMm, points, &parts.unit);
      return false;
    });
  };
  const PMReal minimum = height(kRowRowMin, "2", parts.rowMinimum);
  const PMReal maximum = height(kRowRowMax, "200", parts.rowMaximum);
  const WideString start = ValueOr(row, ReadName(kRowStartRow), "Anywhere");
  int32 startCode = 0;
  const struct {
    const char16_t* name;
    int32 code;
  } starts[] = {{u"Anywhere", 0}, {u"NextColumn", 2}, {u"NextFrame", 3}, {u"NextPage", 4}, {u"NextOddPage", 5}, {u"NextEvenPage", 6}};
  // The story writer writes Anywhere as "AnyWhere", which names the same start.
  bool startNamed = Holds(start, u"AnyWhere");
  for (const auto& s : starts)
    if (Holds(start, s.name)) {
      startCode = s.code;
      startNamed = true;
      break;
    }
  if (!startNamed)
    AddUnknownValue(row, TextOf(kRowStartRow), start, "Anywhere, NextColumn, NextFrame, NextPage, NextOddPage and NextEvenPage",
                    "the row starts anywhere");
  if (!Holds(heightRule, u"AtLeast") && !Holds(heightRule, u"Exactly"))
    AddUnknownValue(row, TextOf(kRowRowHeight), heightRule, "AtLeast and Exactly", "the row is at least its minimum high");
  TableParts::RowValues values;
  values.heightRule = Holds(heightRule, u"AtLeast") ? 1 : Holds(heightRule, u"Exactly") ? 0 : 1;
  values.minimum = minimum;
  values.maximum = maximum;
  bool otherKeep = false;
  const WideString keep = ValueOr(row, ReadName(kRowKeepWithNext), "False");
  values.keepWithNext = ReadFlagText(keep, false, FlagWords::kContained, &otherKeep) ? 1 : 0;
  if (otherKeep) {
    PMString entry("Table: ", kFalse);
    entry.Append(FlagErrorMessage(row->GetTagString(), TextOf(kRowKeepWithNext), keep, PMString("the row is not kept with the next", kFalse)));
    substitutions.push_back(entry);
  }
  values.startRow = startCode;
  // The list of the row before serves a row of the same values.
  if (!parts.rowRead || !(values == parts.rowValues)) {
    AttributeBossList list;
    AddInt(list, kTableAttrRowHeightRuleBoss, values.heightRule);
    AddReal(list, kTableAttrRowMinHeightBoss, values.minimum);
    AddReal(list, kTableAttrRowHeightBoss, values.minimum);
    AddReal(list, kTableAttrRowMaxHeightBoss, values.maximum);
    AddInt(list, kTableAttrKeepWithNextBoss, values.keepWithNext);
    AddInt(list, kTableAttrStartRowBoss, values.startRow);
    parts.rowList = list;
    parts.rowValues = values;
    parts.rowRead = true;
  }
  ApplyAttributes(kRowAttrCmdBoss, parts.table, parts.rowList, first, count);
}

void PublishDocumentBuilderBase::BuildTableCell(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                                            const XMLReference& row, const XMLReference& cell) {
  BuildTableCellAt(story, table, tableElement, row, cell, IndexInParent(row), IndexInParent(cell));
}

void PublishDocumentBuilderBase::BuildTableCellAt(const UIDRef& story, const UIDRef& table,
                                              const XMLReference& tableElement, const XMLReference& row,
                                              const XMLReference& cell, int32 rowIndex, int32 cellIndex) {
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!text || !TablePartsTagged(tableElement, row, &cell)) return;
  TableParts parts(story, table);
  InterfacePtr<IIDXMLElement> cellXml(cell.Instantiate());
  if (parts.model && cellXml) BuildCell(parts, *cellXml, rowIndex, cellIndex);
}

void PublishDocumentBuilderBase::BuildCell(TableParts& parts, const IIDXMLElement& cellXml, int32 rowIndex,
                                           int32 cellIndex) {
  const IIDXMLElement* const cell = &cellXml;
  if (!parts.geometry) return;
  // Every name below, also those of the cell's paragraphs, is read for the cell.
  const Scope inCell(ElementScope::kCell);
  ITableModel* const model = parts.model.get();
  ITableGeometry* const geometry = parts.geometry.get();
  const int32 r = rowIndex, c = cellIndex;
  // A place outside the table (a row or cell beyond the table built for its element) holds none
  // of the cell.
  if (r < 0 || c < 0 || r >= parts.rows || c >= parts.columns || model->GetGridID({r, c}) == kInvalidGridID) {
    PMString message("Cell of row ", kFalse);
    message.AppendNumber(r + 1);
    message.Append(PMString(", column ", kFalse));
    message.AppendNumber(c + 1);
    message.Append(PMString(": the table has no such cell; the cell and its text are left out", kFalse));
    AddPublishError(message);
    return;
  }
  const PMString styleName(ReadElementAttribute(cell, ReadName(kCellCellStyle)).value);
  const ElementAttribute width = ReadElementAttribute(cell, ReadName(kCellColWidth));
  const PMReal columnWidth =
      width.present && !width.value.IsEmpty()
          ? parts.width.Points(width.value,
                               [&](const WideString& text, PMReal& points) {
                                 if (ReadTableLength(cell, TextOf(kCellColWidth), text, points, "the column is 120 points wide",
                                                     &parts.unit))
                                   return true;
                                 points = 120.0;
                                 return false;
                               })
          : PMReal(120.0);
  // A span that is no count spans nothing further; a span beyond the table's last row or column
  // is cut there. Either is a publish error.
  const auto span = [&](Name attribute, int32 further, const char* cut) {
    const char* const name = ReadName(attribute);
    PMReal asked = 0.0;
    ReadTableNumber(cell, name, NumberKind::kCount, asked, "the cell spans no further");
    const int32 whole = static_cast<int32>(double(asked));
    if (whole <= further) return whole;
    PMString message(cell->GetTagString());
    message.Append(PMString(" ", kFalse));
    message.Append(PMString(name, kFalse));
    message.Append(PMString("=\"", kFalse));
    message.AppendNumber(whole);
    message.Append(PMString("\" spans beyond the table's last ", kFalse));
    message.Append(PMString(cut, kFalse));
    message.Append(PMString("; the span is cut there", kFalse));
    AddPublishError(message);
    return further;
  };
  const int32 across = span(kCellHorStradle, std::max<int32>(0, parts.columns - c - 1), "column");
  const int32 down = span(kCellVerStradle, std::max<int32>(0, parts.rows - r - 1), "row");
  const GridArea area(r, c, r + down + 1, c + across + 1);

  UID style = kInvalidUID;
  if (IStyleGroupManager* const styles = parts.cellStyles.get()) {
    style = styles->FindByName(styleName);
    if (style == kInvalidUID && !styleName.IsEmpty()) {
      InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateCellStyleCmdBoss));
      InterfacePtr<INewStyleCmdData> info(create, kNewStyleCmdDataIID);
      if (!create || !info) return;
      info->SetStyleInfo(styles->GetRootStyleUID(), kInvalidUID, styleName, 3, 0);
      create->SetItemList(UIDList(parts.workspace));
      const bool made = CmdUtils::ProcessCommand(create) != 1;
      AddMissingStyleError(TextOf(kCellCellStyle), styleName,
                           made ? "a new one with no attributes of its own is used"
                                : "none could be made, and the cell is left as it is",
                           !made);
      if (!made) return;
      style = styles->FindByName(styleName);
    }
  }
  // A position that a merged cell of the rows or cells before covers is written as an empty cell:
  // without a style of its own it leaves the merged cell's style as it is.
  const GridID covering = model->GetGridID({r, c});
  const bool covered = covering != kInvalidGridID && covering != r * parts.columns + c;
  if (!(covered && styleName.IsEmpty()) && !CellsHoldStyle(*model, parts.rows, parts.columns, area, style))
    if (InterfacePtr<ICellStyleUtils> cellStyles{UtilsBoss::QueryUtils<ICellStyleUtils>()})
      cellStyles->ApplyCellStyle(parts.table, area, style);
  if (model->CanMerge(area)) geometry->MergeCells(area);
  // A column of that width already (the cells of the rows before have set it) is left as it is.
  if (!ColumnHoldsWidth(*geometry, parts.columns, c, columnWidth)) geometry->SetColumnWidths(c, 1, columnWidth);

  // What such a cell holds has no cell of its own to go into: read into the merged cell, it would
  // be glued to that cell's text. It is left out, and the message names where it stands.
  if (covered && cell->GetChildCount() > 0) {
    PMString message("Cell of row ", kFalse);
    message.AppendNumber(r + 1);
    message.Append(PMString(", column ", kFalse));
    message.AppendNumber(c + 1);
    message.Append(PMString(" stands where the cell of row ", kFalse));
    message.AppendNumber(covering / parts.columns + 1);
    message.Append(PMString(", column ", kFalse));
    message.AppendNumber(covering % parts.columns + 1);
    message.Append(PMString(" spans; its content is left out: \"", kFalse));
    message.Append(QuotedStart(WideString(GetXmlElementText(cell->GetXMLReference()))));
    message.Append(PMString("\"", kFalse));
    AddPublishError(message);
    return;
  }
  PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
  const UIDRef cellText = model->GetCellTextRef(model->GetGridID({r, c}));
  if (!cellText.IsValid()) return;
  const TextDepthScope inCellText(true);
  builder.ReadParagraphs(cellText, cell->GetXMLReference(), 0);
  builder.MakeHyperlinks();
  for (const PMString& error : builder.PublishErrors()) publishErrors.push_back(error);
  for (const PMString& substitution : builder.Substitutions()) substitutions.push_back(substitution);
}

PublishDocumentBuilderBase::TextDepthScope::TextDepthScope(bool cellText) : fOuter(gTextDepth) {
  gTextDepth = cellText ? fOuter + 1 : 0;
}

PublishDocumentBuilderBase::TextDepthScope::~TextDepthScope() { gTextDepth = fOuter; }

int32 PublishDocumentBuilderBase::TextDepthScope::Current() { return gTextDepth; }

void PublishDocumentBuilderBase::AddMissingStyleError(const char* attribute, const PMString& name, const char* used,
                                                      bool leftOut) {
  PMString message(attribute, kFalse);
  message.Append(PMString("=\"", kFalse));
  message.Append(name);
  message.Append(PMString("\": the document has no style of that name; ", kFalse));
  message.Append(PMString(used, kFalse));
  if (leftOut) return AddPublishError(message);
  PMString entry("Table: ", kFalse);
  entry.Append(message);
  substitutions.push_back(entry);
}

void PublishDocumentBuilderBase::AddUnknownValue(const IIDXMLElement* element, const char* name, const WideString& text,
                                                 const char* values, const char* used) {
  PMString entry("Table: ", kFalse);
  entry.Append(UnknownValueMessage(element ? element->GetTagString() : WideString(), name, text, values, used));
  substitutions.push_back(entry);
}

NumberRead PublishDocumentBuilderBase::ReadTableNumber(const IIDXMLElement* element, const char* name, NumberKind kind,
                                                       PMReal& value, const char* unused) {
  const ElementAttribute text = ReadElementAttribute(element, name);
  if (!text.present) return NumberRead::kAbsent;
  const NumberRead read = ReadNumberText(text.value, kind, kFalse, value);
  if (read == NumberRead::kRefused)
    AddPublishError(RefusedNumberMessage(element->GetTagString(), name, text.value, kind, unused));
  return read;
}

bool PublishDocumentBuilderBase::ReadTableLength(const IIDXMLElement* element, const char* name, const WideString& text,
                                                 PMReal& points, const char* unused, const MillimetreUnit* unit) {
  if (ReadNumberText(text, NumberKind::kPageDistance, unitsMm, points, unit) == NumberRead::kRead) return true;
  AddPublishError(RefusedNumberMessage(element->GetTagString(), name, text, NumberKind::kPageDistance, unused));
  return false;
}

void PublishDocumentBuilderBase::AddPublishError(const PMString& message) {
  PMString entry("Table: ", kFalse);
  entry.Append(message);
  publishErrors.push_back(entry);
}
