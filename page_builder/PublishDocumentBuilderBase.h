// The part of the document builder that the page-content builder calls in turn: the tables of
// stories and the continuation pages of a Pages-level flow. PublishDocumentBuilder (the document
// builder) adds the document-level readers on top of it; the page-content builder makes this part
// on its stack for one table or one continuation.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "IXMLElement.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "page_builder/PublishNumbers.h"

class MillimetreUnit;

class PublishDocumentBuilderBase {
 public:
  // Lengths of the publish XML are millimetres when unitsMm is set; page-content builders made here
  // place high-resolution images when useHighRes is set and look for missing files in the folder.
  PublishDocumentBuilderBase(int16 unitsMm, int16 useHighRes, PMString publishFolder)
      : unitsMm(unitsMm), useHighRes(useHighRes), publishFolder(std::move(publishFolder)) {}

  // ---- Tables (PublishTables.cpp) ----
  // A Table element (its first Row with a first Cell) as a table at the position of the story:
  // rows and columns (never fewer than the element has: as many columns as its widest row, spans
  // counted, unless that alone would take it beyond kMaxTableCells), header and footer rows, table style
  // (made from "[Basic Table]" when missing), every row and cell, header and footer repetition.
  // Answers the position after everything the table put into the story; the position unchanged
  // when no table was made. A table of more than kMaxTableCells cells is left out (a publish
  // error): every cell is a story of the document, and the document must stay one that saves
  // and opens again.
  int32 BuildTable(const UIDRef& story, const XMLReference& table, int32 position);
  static constexpr int64_t kMaxTableCells = 100000;
  // The host makes no table in the text of a cell this many tables deep (a table in a cell of a
  // table in a cell ...): such a table is left out, a publish error naming it and why.
  static constexpr int32 kMaxTableDepth = 16;
  // While it lives, the text being built lies as deep in cells of tables as the host counts it: a
  // cell's text one deeper than the text its table stands in, a frame's own text (also that of a
  // frame anchored in a cell) at 0. The depth before comes back when it ends.
  class TextDepthScope {
   public:
    explicit TextDepthScope(bool cellText);
    ~TextDepthScope();
    TextDepthScope(const TextDepthScope&) = delete;
    TextDepthScope& operator=(const TextDepthScope&) = delete;
    // How deep the text being built now lies.
    static int32 Current();

   private:
    const int32 fOuter;
  };
  // A Row: height rule, minimum and maximum height, start and keep-with-next, then its cells.
  void BuildTableRow(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                     const XMLReference& row);
  // A Cell: its cell style (made when missing), span (HorStradle, VerStradle, each cut at the
  // table's last column and row), column width (the last cell read in a column decides it) and
  // its paragraphs, a carriage return between two. A place the table lacks builds nothing and is
  // a publish error naming its row and column.
  void BuildTableCell(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                      const XMLReference& row, const XMLReference& cell);
  // The same for the row and cell at those places among their parents' children, so that building
  // a table never looks for them there: its cost grows with its cells.
  void BuildTableRowAt(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                       const XMLReference& row, int32 rowIndex);
  void BuildTableCellAt(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                        const XMLReference& row, const XMLReference& cell, int32 rowIndex, int32 cellIndex);

  // ---- Flow continuation (FlowPages.cpp) ----
  // Continues a Pages-level flow whose thread's last frame overflows: from the start page (none:
  // a new last page of the flow master) page after page, into the text frames a page offers under
  // the flow's name (their old text deleted), else into copies of the thread's frames made on the
  // page (same place relative to the page, size, columns, gutter, rotation, skew and scale),
  // threaded one after the other until the text fits; then the page after it, or a new last page.
  // Stops when the last frame takes no text, a host query fails, or after maxFlowPages pages (a
  // message in flowStops).
  void PlaceFlowPages(const UIDRef& document, const UIDRef& lastFrame, const UIDList& thread,
                      const XMLReference& flowElement, const PMString& flowName, UID startPage,
                      const UIDRef& flowMaster);
  // Pages one continuation (of either kind) takes at most: text that never fits stops here rather
  // than growing the document without end. maxFlowPages starts at kMaxFlowPages; tests lower it.
  static constexpr int32 kMaxFlowPages = 1000;
  int32 maxFlowPages = kMaxFlowPages;
  // What stopped a Pages-level continuation before its text fitted (the page cap), one message
  // each; the page-content builder that made this builder turns them into its publish errors.
  std::vector<PMString> flowStops;

  const int16 unitsMm;
  const int16 useHighRes;
  const PMString publishFolder;
  // What the table builders refused ("Table: ..." and the cells' page-content errors), and what
  // they used in place of what the table names (a table or cell style the document lacks; the
  // cells' substitutions), for the caller to report.
  K2Vector<PMString> publishErrors;
  K2Vector<PMString> substitutions;

 private:
  // What every row and cell of one table asks for, found once for the table (PublishTables.cpp).
  struct TableParts;
  void BuildRow(TableParts& parts, const IIDXMLElement& row, int32 rowIndex);
  // The steps of BuildTable, in their order (PublishTables.cpp). A Table that does not begin with
  // a Row holding a Cell is a publish error naming it by the sizes it asks for and its text.
  void ReportTableWithoutRows(const XMLReference& table);
  // Its rows, columns, header and footer rows: never fewer rows and columns than the element has;
  // false, with the publish error, for a table of more than kMaxTableCells cells.
  struct TableShape {
    int32 rows = 0;
    int32 columns = 0;
    int32 headerRows = 0;
    int32 footerRows = 0;
    int32 rowElements = 0;  // its Row elements
  };
  bool ReadTableShape(const XMLReference& table, const IIDXMLElement* tableElement, TableShape* shape);
  // The TableStyle in *style (made based on [Basic Table] when the document lacks it); false when
  // none could be made, and the table is left out.
  bool FindTableStyle(const UIDRef& workspace, const XMLReference& table, UID* style);
  // A table the host did not make: the publish error says why (too deep in cells, or the host).
  void ReportTableNotMade(const XMLReference& table, const TableShape& shape);
  // The Row elements built into the table made, then the rows the RowCount adds beyond them.
  void FillTableRows(const UIDRef& story, const UIDRef& made, const IIDXMLElement* tableElement, const TableShape& shape);
  // RepeatHeader and RepeatFooter on the table made.
  void ApplyTableRepetition(const XMLReference& table, const UIDRef& made, const IIDXMLElement* tableElement);
  // The row attributes of the Row element (none: those of a Row element without attributes) on
  // count rows from first.
  void ApplyRowValues(TableParts& parts, const IIDXMLElement* row, int32 first, int32 count);
  void BuildCell(TableParts& parts, const IIDXMLElement& cell, int32 rowIndex, int32 cellIndex);
  void AddPublishError(const PMString& message);
  // A text of a table element's enumerated attribute that names none of its values: the
  // substitution "Table: " and UnknownValueMessage (PublishNumbers.h).
  void AddUnknownValue(const IIDXMLElement* element, const char* name, const WideString& text, const char* values,
                       const char* used);
  // A number of a table element, read by its kind (PublishNumbers.h): a text that is refused is a
  // publish error naming the element, the attribute and the text, and value is left as it is.
  NumberRead ReadTableNumber(const IIDXMLElement* element, const char* name, NumberKind kind, PMReal& value,
                             const char* unused);
  // A row height or column width text as points (millimetres under unitsMm, through the unit);
  // false, with the publish error, when it is refused.
  bool ReadTableLength(const IIDXMLElement* element, const char* name, const WideString& text, PMReal& points,
                       const char* unused, const MillimetreUnit* unit);
  // A TableStyle or CellStyle the document lacks: `<attribute>="<name>": the document has no style
  // of that name; <used>`, a substitution, or an error when the table or cell is left out.
  void AddMissingStyleError(const char* attribute, const PMString& name, const char* used, bool leftOut);
};
