// The document builder: turns one Document element of publish XML, imported as the root of an
// open document's XML structure, into the document's setup and content. Made on the caller's stack
// for one document (or one flow continuation); it keeps nothing between calls but its three fields.
#pragma once

#include <utility>

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"

class PublishDocumentBuilder {
 public:
  // Lengths of the publish XML are millimetres when unitsMm is set; page-content builders made here
  // place high-resolution images when useHighRes is set and look for missing files in the folder.
  PublishDocumentBuilder(int16 unitsMm, int16 useHighRes, PMString publishFolder)
      : unitsMm(unitsMm), useHighRes(useHighRes), publishFolder(std::move(publishFolder)) {}

  // ---- Tables (PublishTables.cpp) ----
  // A Table element (its first Row with a first Cell) as a table at the position of the story:
  // rows and columns (never fewer than the element has), header and footer rows, table style
  // (made from "[Basic Table]" when missing), every row and cell, header and footer repetition.
  // Answers the position after everything the table put into the story; the position unchanged
  // when no table was made.
  int32 BuildTable(const UIDRef& story, const XMLReference& table, int32 position);
  // A Row: height rule, minimum and maximum height, start and keep-with-next, then its cells.
  void BuildTableRow(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                     const XMLReference& row);
  // A Cell: its cell style (made when missing), span (HorStradle, VerStradle), column width (the
  // last cell read in a column decides it) and its paragraphs, a carriage return between two.
  void BuildTableCell(const UIDRef& story, const UIDRef& table, const XMLReference& tableElement,
                      const XMLReference& row, const XMLReference& cell);

  const int16 unitsMm;
  const int16 useHighRes;
  const PMString publishFolder;
};
