// Options of a text frame that the text-frame builder has made: column balancing, vertical
// justification, fitting the frame to its text, the column settings of an inline frame, and
// styled text written at the end of a frame's story (the overflow marker's count).
#pragma once

#include "IXMLElement.h"
#include "PMReal.h"
#include "UIDRef.h"
#include "WideString.h"

// The text frame inside a text frame item (its first child); null otherwise. With a reference.
class ITextFrameColumn;
class AttributeReader;
ITextFrameColumn* QueryFrameColumnItem(const UIDRef& frame);

// BalCols "True" turns balancing on, "False" or "" off (any case); another text changes nothing and
// is a substitution of the builder's (AttributeReader::ReadFlag).
// Set directly on the frame's column item, unless it already balances as asked.
void ApplyBalanceColumns(AttributeReader& builder, const UIDRef& frame, const XMLReference& element);
// The vertical-justification code of a VerticalAlignment name (any case): "Top" or "" 0, "Middle"
// 1, "Bottom" 2, "Justify" 3, "Invalid" 15, "NumValues" 16; -1 for any other text.
int32 VerticalJustificationByName(const WideString& name);
// VerticalAlignment, when present and one of those names, sets the code inside a transaction of
// the frame's database, unless the frame already has it; another text changes nothing and is an
// unknown value of the builder's.
void ApplyVerticalAlignment(AttributeReader& builder, const UIDRef& frame, const XMLReference& element);
// FitFrame "True" (any case) fits a frame that holds a text frame to its content; a text that is
// neither True nor False fits nothing and is a substitution of the builder's.
void ApplyFitFrame(AttributeReader& builder, const UIDRef& frame, const XMLReference& element);
// Column count, then gutter, through the frame's column settings; no command.
void SetFrameColumns(const UIDRef& frame, int32 columns, PMReal gutter);

// Inserts the text at the start of the text frame item's story in the paragraph style of that
// name (made when the document lacks it) and the root character style
// (InsertParagraphText, StoryText.h).
void FillFrameWithStyledText(const UIDRef& frame, const WideString& text, const WideString& styleName);
