// The attribute builders of the styles reader: the child elements of a Style element read into
// the style's attribute list, for paragraph and character styles (with their compound elements:
// bullets and numbering, character colour, hyphenation, justification, underline,
// strikethrough, tabs, keep options, rules), cell styles and table styles. Each adds the
// attributes of every child it knows, in the order of the children; a later attribute of a class
// replaces an earlier one.
#pragma once

#include "ITextAttributes.h"
#include "IXMLElement.h"
#include "UIDRef.h"

// The names the values name (swatches, stroke styles, character styles, fonts, languages) are those
// of the document the style is read into, wherever the Style element lies.
void BuildTextStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list);
void BuildCellStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list);
void BuildTableStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list);

// The compound elements of text styles. The readers of elements that name colours, stroke types or
// character styles take the document.
void ReadBullets(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadCharacterColor(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadHyphenation(const XMLReference& element, AttributeBossList& list);
void ReadHyphenationMode(const XMLReference& element, AttributeBossList& list);
void ReadJustification(const XMLReference& element, AttributeBossList& list);
void ReadUnderline(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadStrikethrough(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadTabs(const XMLReference& element, AttributeBossList& list);
void ReadKeepOptions(const XMLReference& element, AttributeBossList& list);
void ReadRuleAbove(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadRuleBelow(const UIDRef& document, const XMLReference& element, AttributeBossList& list);

// The compound elements of table styles.
void ReadRowStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadColumnStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
void ReadTableFills(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
