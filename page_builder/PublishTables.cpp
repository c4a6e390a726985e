// Tables of publish XML: a Table element with its Row and Cell elements becomes a host table on an
// anchor character of the story, its cells filled with paragraphs by the page-content builder.
#include <algorithm>
#include <cstdint>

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
#include "page_builder/ElementAttribute.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/StoryText.h"
#include "base/StringHelpers.h"
#include "base/UnitHelpers.h"

namespace {

// The element and its tag; tagged is false when it does not resolve or has another tag.
bool Tagged(const XMLReference& element, const char16_t* tag) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml && xml->HasTag(tag);
}

int32 ChildCount(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetChildCount() : 0;
}

XMLReference Child(const XMLReference& element, int32 index) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  return xml ? xml->GetNthChild(index) : kInvalidXMLReference;
}

// The position of the element among its parent's children; -1 when it has no parent.
int32 IndexInParent(const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  InterfacePtr<IIDXMLElement> parent(xml ? xml->GetParent().Instantiate() : nullptr);
  if (!parent) return -1;
  for (int32 i = 0; i < parent->GetChildCount(); ++i)
    if (parent->GetNthChild(i) == element) return i;
  return -1;
}

// An attribute's value, or the fallback when it is absent or empty.
WideString ValueOr(const XMLReference& element, const char* name, const char* fallback) {
  const ElementAttribute attribute = ReadElementAttribute(element, name);
  return attribute.present && !attribute.value.IsEmpty() ? attribute.value : WideString(fallback);
}

bool Holds(const WideString& text, const char* part) { return text.IndexOf(WideString(part)) >= 0; }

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

// Whether every cell of the area, all inside the table, has the cell style already.
bool CellsHoldStyle(const ITableModel& model, const GridArea& area, UID style) {
  if (area.top < 0 || area.left < 0 || area.bottom > model.GetRowCount() || area.right > model.GetColumnCount() ||
      area.top >= area.bottom || area.left >= area.right)
    return false;
  for (int32 r = area.top; r < area.bottom; ++r)
    for (int32 c = area.left; c < area.right; ++c) {
      const GridID cell = model.GetGridID({r, c});
      if (cell == kInvalidGridID || model.GetCellStyle(cell) != style) return false;
    }
  return true;
}

// Whether the column, one of the table's, has exactly that width already.
bool ColumnHoldsWidth(const ITableModel& model, const ITableGeometry& geometry, int32 column, PMReal width) {
  if (column < 0 || column >= model.GetColumnCount()) return false;
  return HoldsExactly(geometry.GetColumnWidth(column), width);
}

IStyleGroupManager* QueryStyles(const UIDRef& workspace, PMIID manager) {
  return workspace.IsValid() ? static_cast<IStyleGroupManager*>(InstantiateUIDRef(workspace, manager)) : nullptr;
}

}  // namespace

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
  for (int32 i = 0; i < rowElements; ++i) BuildTableRowAt(story, made, table, Child(table, i), i);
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
  InterfacePtr<ITableModel> model(table, kTableModelIID);
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!model || !text || !Tagged(tableElement, u"Table") || !Tagged(row, u"Row")) return;
  const WideString heightRule = ValueOr(row, "RowHeight", "AtLeast");
  PMReal minimum = WideStringToReal(ValueOr(row, "RowMin", "2"));
  PMReal maximum = WideStringToReal(ValueOr(row, "RowMax", "200"));
  if (unitsMm) {
    minimum = MillimetresToPoints(minimum);
    maximum = MillimetresToPoints(maximum);
  }
  const WideString start = ValueOr(row, "StartRow", "Anywhere");
  int32 startCode = 0;
  const struct {
    const char* name;
    int32 code;
  } starts[] = {{"Anywhere", 0}, {"NextColumn", 2}, {"NextFrame", 3}, {"NextPage", 4}, {"NextOddPage", 5}, {"NextEvenPage", 6}};
  for (const auto& s : starts)
    if (Holds(start, s.name)) {
      startCode = s.code;
      break;
    }
  AttributeBossList list;
  AddInt(list, kTableAttrRowHeightRuleBoss, Holds(heightRule, "AtLeast") ? 1 : Holds(heightRule, "Exactly") ? 0 : 1);
  AddReal(list, kTableAttrRowMinHeightBoss, minimum);
  AddReal(list, kTableAttrRowHeightBoss, minimum);
  AddReal(list, kTableAttrRowMaxHeightBoss, maximum);
  AddInt(list, kTableAttrKeepWithNextBoss, Holds(ValueOr(row, "KeepWithNext", "False"), "True") ? 1 : 0);
  AddInt(list, kTableAttrStartRowBoss, startCode);
  ApplyAttributes(kRowAttrCmdBoss, table, list, rowIndex);
  for (int32 i = 0; i < ChildCount(row); ++i) BuildTableCellAt(story, table, tableElement, row, Child(row, i), rowIndex, i);
}

void PublishDocumentBuilderBase::BuildTableCell(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                                            const XMLReference& row, const XMLReference& cell) {
  BuildTableCellAt(story, table, tableElement, row, cell, IndexInParent(row), IndexInParent(cell));
}

void PublishDocumentBuilderBase::BuildTableCellAt(const UIDRef& story, const UIDRef& table,
                                              const XMLReference& tableElement, const XMLReference& row,
                                              const XMLReference& cell, int32 rowIndex, int32 cellIndex) {
  InterfacePtr<ITableModel> model(table, kTableModelIID);
  InterfacePtr<ITableGeometry> geometry(table, kTableGeometryIID);
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!model || !geometry || !text || !Tagged(tableElement, u"Table") || !Tagged(row, u"Row") || !Tagged(cell, u"Cell"))
    return;
  const int32 r = rowIndex, c = cellIndex;
  const PMString styleName(ReadElementAttribute(cell, "CellStyle").value);
  const ElementAttribute width = ReadElementAttribute(cell, "ColWidth");
  const PMReal columnWidth = width.present && !width.value.IsEmpty() ? ParseMeasurement(unitsMm, width.value) : PMReal(120.0);
  // A span that is no number, or negative, spans nothing further; a span is cut at the table's
  // last row and column.
  const int32 across = std::clamp<int32>(WideStringToInt(ValueOr(cell, "HorStradle", "0")), 0,
                                         std::max<int32>(0, model->GetColumnCount() - c - 1));
  const int32 down = std::clamp<int32>(WideStringToInt(ValueOr(cell, "VerStradle", "0")), 0,
                                       std::max<int32>(0, model->GetRowCount() - r - 1));
  const GridArea area(r, c, r + down + 1, c + across + 1);

  const UIDRef workspace = WorkspaceOfStory(story);
  UID style = kInvalidUID;
  if (InterfacePtr<IStyleGroupManager> styles{QueryStyles(workspace, kCellStyleGroupManagerIID)}) {
    style = styles->FindByName(styleName);
    if (style == kInvalidUID && !styleName.IsEmpty()) {
      InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateCellStyleCmdBoss));
      InterfacePtr<INewStyleCmdData> info(create, kNewStyleCmdDataIID);
      if (!create || !info) return;
      info->SetStyleInfo(styles->GetRootStyleUID(), kInvalidUID, styleName, 3, 0);
      create->SetItemList(UIDList(workspace));
      if (CmdUtils::ProcessCommand(create) == 1) return;
      style = styles->FindByName(styleName);
    }
  }
  if (!CellsHoldStyle(*model, area, style))
    if (InterfacePtr<ICellStyleUtils> cellStyles{UtilsBoss::QueryUtils<ICellStyleUtils>()})
      cellStyles->ApplyCellStyle(table, area, style);
  if (model->CanMerge(area)) geometry->MergeCells(area);
  // A column of that width already (the cells of the rows before have set it) is left as it is.
  if (!ColumnHoldsWidth(*model, *geometry, c, columnWidth)) geometry->SetColumnWidths(c, 1, columnWidth);

  PageContentBuilder builder(unitsMm, useHighRes, publishFolder);
  const UIDRef cellText = model->GetCellTextRef(model->GetGridID({r, c}));
  if (!cellText.IsValid()) return;
  int32 position = 0;
  const int32 count = ChildCount(cell);
  for (int32 i = 0; i < count; ++i) {
    position = builder.ReadParagraph(cellText, Child(cell, i), position);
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
