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
#include "base/XmlHelpers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/StoryText.h"
#include "base/StringHelpers.h"
#include "base/UnitHelpers.h"

namespace {

// A cell's span attribute as a number; 0 when it is absent or empty, as the text "0" reads.
int32 SpanOf(const IIDXMLElement* cell, const char* name) {
  const ElementAttribute attribute = ReadElementAttribute(cell, name);
  return attribute.present && !attribute.value.IsEmpty() ? WideStringToInt(attribute.value) : 0;
}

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
void ApplyAttributes(ClassID command, const UIDRef& table, const AttributeBossList& list, int32 row = -1) {
  InterfacePtr<ICommand> apply(CmdUtils::CreateCommand(command));
  InterfacePtr<ITableAttrListData> data(apply, kTableAttrListDataIID);
  if (!apply || !data) return;
  data->Set(list);
  if (row >= 0) {
    InterfacePtr<IRowRangeData> rows(apply, kRowRangeDataIID);
    if (!rows) return;
    rows->Set(row, 1);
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
  // it: the rows and cells of a table mostly repeat it, and it is converted once.
  struct Length {
    template <class Convert>
    PMReal Points(const WideString& given, Convert convert) {
      if (!read || text != given) {
        points = convert(given);
        text = given;
        read = true;
      }
      return points;
    }
    bool read = false;
    WideString text;
    PMReal points = 0.0;
  };
  Length width, rowMinimum, rowMaximum;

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
  if (!model || !Tagged(table, u"Table") || !Tagged(firstRow, u"Row") || !Tagged(Child(firstRow, 0), u"Cell"))
    return position;
  const ElementAttribute headerAttribute = ReadElementAttribute(table, "HeaderRows");
  const ElementAttribute footerAttribute = ReadElementAttribute(table, "FooterRows");
  const int32 headerRows = headerAttribute.present ? std::max<int32>(0, WideStringToInt(headerAttribute.value)) : 0;
  const int32 footerRows = footerAttribute.present ? std::max<int32>(0, WideStringToInt(footerAttribute.value)) : 0;
  const ElementAttribute styleName = ReadElementAttribute(table, "TableStyle");
  const ElementAttribute repeatHeader = ReadElementAttribute(table, "RepeatHeader");
  const ElementAttribute repeatFooter = ReadElementAttribute(table, "RepeatFooter");

  const int32 cellsInFirstRow = ChildCount(firstRow), rowElements = ChildCount(table);
  const ElementAttribute colCount = ReadElementAttribute(table, "ColCount");
  int32 columns = colCount.present ? WideStringToInt(colCount.value) : cellsInFirstRow;
  if (columns <= 0) return position;
  columns = std::max(columns, cellsInFirstRow);
  const ElementAttribute rowCount = ReadElementAttribute(table, "RowCount");
  int32 rows = rowCount.present ? WideStringToInt(rowCount.value) : rowElements;
  if (rows <= 0) return position;
  rows = std::max(rows, rowElements);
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
      if (!maker || maker->CreateTableStyle(workspace, name, PMString("[Basic Table]")) == 1) return position;
      style = styles->FindByName(name);
    }
  }
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  if (!tables) return position;
  const int32 lengthBefore = model->TotalLength();
  if (tables->InsertTable(story, position, rows, columns, headerRows, footerRows, 10.0, 10.0, kTableBoss, style) !=
      kSuccess)
    return position;
  const UIDRef made = tables->GetTableAt(story, position);
  if (!made.IsValid()) return position;
  {
    TableParts parts(story, made);
    InterfacePtr<IIDXMLElement> tableXml(table.Instantiate());
    if (parts.model && tableXml)
      for (int32 i = 0; i < rowElements; ++i) {
        InterfacePtr<IIDXMLElement> row(tableXml->GetNthChild(i).Instantiate());
        if (row && row->HasTag(u"Row")) BuildRow(parts, *row, i);
      }
  }
  // After everything the table put into the story, whatever the rows held.
  const int32 after = position + (model->TotalLength() - lengthBefore);

  AttributeBossList repetition;
  AddInt(repetition, kTableAttrHeaderRepeatBoss, RepeatCode(repeatHeader.present ? repeatHeader.value : WideString("OncePerFrame")));
  AddInt(repetition, kTableAttrFooterRepeatBoss, RepeatCode(repeatFooter.present ? repeatFooter.value : WideString("OncePerFrame")));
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
  if (!text || !Tagged(tableElement, u"Table") || !Tagged(row, u"Row")) return;
  TableParts parts(story, table);
  InterfacePtr<IIDXMLElement> rowXml(row.Instantiate());
  if (parts.model && rowXml) BuildRow(parts, *rowXml, rowIndex);
}

void PublishDocumentBuilderBase::BuildRow(TableParts& parts, const IIDXMLElement& rowXml, int32 rowIndex) {
  const IIDXMLElement* const row = &rowXml;
  const WideString heightRule = ValueOr(row, "RowHeight", "AtLeast");
  const auto height = [this](const WideString& text) {
    const PMReal value = WideStringToReal(text);
    return unitsMm ? MillimetresToPoints(value) : value;
  };
  const PMReal minimum = parts.rowMinimum.Points(ValueOr(row, "RowMin", "2"), height);
  const PMReal maximum = parts.rowMaximum.Points(ValueOr(row, "RowMax", "200"), height);
  const WideString start = ValueOr(row, "StartRow", "Anywhere");
  int32 startCode = 0;
  const struct {
    const char16_t* name;
    int32 code;
  } starts[] = {{u"Anywhere", 0}, {u"NextColumn", 2}, {u"NextFrame", 3}, {u"NextPage", 4}, {u"NextOddPage", 5}, {u"NextEvenPage", 6}};
  for (const auto& s : starts)
    if (Holds(start, s.name)) {
      startCode = s.code;
      break;
    }
  TableParts::RowValues values;
  values.heightRule = Holds(heightRule, u"AtLeast") ? 1 : Holds(heightRule, u"Exactly") ? 0 : 1;
  values.minimum = minimum;
  values.maximum = maximum;
  values.keepWithNext = Holds(ValueOr(row, "KeepWithNext", "False"), u"True") ? 1 : 0;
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
  ApplyAttributes(kRowAttrCmdBoss, parts.table, parts.rowList, rowIndex);
  for (int32 i = 0; i < row->GetChildCount(); ++i) {
    InterfacePtr<IIDXMLElement> cell(row->GetNthChild(i).Instantiate());
    if (cell && cell->HasTag(u"Cell")) BuildCell(parts, *cell, rowIndex, i);
  }
}

void PublishDocumentBuilderBase::BuildTableCell(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                                            const XMLReference& row, const XMLReference& cell) {
  BuildTableCellAt(story, table, tableElement, row, cell, IndexInParent(row), IndexInParent(cell));
}

void PublishDocumentBuilderBase::BuildTableCellAt(const UIDRef& story, const UIDRef& table,
                                              const XMLReference& tableElement, const XMLReference& row,
                                              const XMLReference& cell, int32 rowIndex, int32 cellIndex) {
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!text || !Tagged(tableElement, u"Table") || !Tagged(row, u"Row") || !Tagged(cell, u"Cell")) return;
  TableParts parts(story, table);
  InterfacePtr<IIDXMLElement> cellXml(cell.Instantiate());
  if (parts.model && cellXml) BuildCell(parts, *cellXml, rowIndex, cellIndex);
}

void PublishDocumentBuilderBase::BuildCell(TableParts& parts, const IIDXMLElement& cellXml, int32 rowIndex,
                                           int32 cellIndex) {
  const IIDXMLElement* const cell = &cellXml;
  if (!parts.geometry) return;
  ITableModel* const model = parts.model.get();
  ITableGeometry* const geometry = parts.geometry.get();
  const int32 r = rowIndex, c = cellIndex;
  const PMString styleName(ReadElementAttribute(cell, "CellStyle").value);
  const ElementAttribute width = ReadElementAttribute(cell, "ColWidth");
  const PMReal columnWidth =
      width.present && !width.value.IsEmpty()
          ? parts.width.Points(width.value, [this](const WideString& text) { return ParseMeasurement(unitsMm, text); })
          : PMReal(120.0);
  // A span that is no number, or negative, spans nothing further; a span is cut at the table's
  // last row and column.
  const int32 across = std::clamp<int32>(SpanOf(cell, "HorStradle"), 0, std::max<int32>(0, parts.columns - c - 1));
  const int32 down = std::clamp<int32>(SpanOf(cell, "VerStradle"), 0, std::max<int32>(0, parts.rows - r - 1));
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
      if (CmdUtils::ProcessCommand(create) == 1) return;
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

  PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
  const UIDRef cellText = model->GetCellTextRef(model->GetGridID({r, c}));
  if (!cellText.IsValid()) return;
  int32 position = 0;
  const int32 count = cell->GetChildCount();
  for (int32 i = 0; i < count; ++i) {
    position = builder.ReadParagraph(cellText, cell->GetNthChild(i), position);
    if (i + 1 < count && PageContentBuilder::InsertText(cellText, PMString(std::u16string(1, kTextChar_CR)), position) == kSuccess)
      ++position;
  }
  for (const PMString& error : builder.PublishErrors()) publishErrors.push_back(error);
}

void PublishDocumentBuilderBase::AddPublishError(const PMString& message) {
  PMString entry("Table: ", kFalse);
  entry.Append(message);
  publishErrors.push_back(entry);
}
