// A document's paragraph, character, table and cell styles as the Styles element the styles reader
// reads back. Each style is written with its merged attributes: its based-on chain applied root
// first, its own attributes last. Element names, value kinds and attribute classes come from the
// tables the reader uses (document_builder/StyleAttributeTables.h).
#pragma once

#include "ITextAttributes.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

// "<Styles>", ParagraphStyles, CharacterStyles, TableStyles, CellStyles, "</Styles>"; the root
// style of each kind is left out.
WideString ExportStyles(const UIDRef& document);

// The attributes of the style's based-on chain, root-most first, applied onto the list; the
// style's own attributes are not included. A chain that comes back to a style already visited
// ends there.
void CollectTextStyleAttributes(const UIDRef& document, UID style, AttributeBossList& list);
void CollectTableStyleAttributes(const UIDRef& document, UID style, AttributeBossList& list);

// One Style element of a paragraph or character style, a table style or a cell style; the name
// is already escaped.
PMString ExportTextStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list);
PMString ExportTableStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list);
PMString ExportCellStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list);
