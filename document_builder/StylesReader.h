// The styles reader: the Styles elements of a Document's publish XML become the document's
// character, paragraph, cell and table styles. A Style names its style by "Stylename": a style of
// that name and kind is edited (it keeps its name, based-on and next style, and every attribute
// the element does not mention), a missing one is made, based on the kind's root style, with no
// next style.
#pragma once

#include <vector>

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"

// Every Styles element at or below the element (not below a Styles element): its character
// styles first, then its paragraph, cell and table styles. A style value that cannot be resolved
// (a colour name the document has no swatch of) is left out and, given a list, reported there.
void ReadStyles(const UIDRef& document, const XMLReference& element, std::vector<PMString>* unresolved = nullptr);
// One Styles element: its styles of each kind, in the order kinds may name each other (character
// styles before paragraph styles, cell styles before table styles).
void ReadStylesElement(const UIDRef& document, const XMLReference& element, std::vector<PMString>* unresolved = nullptr);
// Every Style element at or below the element, as a paragraph (paragraph set) or character style.
void ReadTextStyles(const UIDRef& document, const XMLReference& element, bool16 paragraph);
void ReadCellStyles(const UIDRef& document, const XMLReference& element);
void ReadTableStyles(const UIDRef& document, const XMLReference& element);

void CreateTextStyle(const UIDRef& document, const XMLReference& styleElement, bool16 paragraph);
void CreateCellStyle(const UIDRef& document, const XMLReference& styleElement);
void CreateTableStyle(const UIDRef& document, const XMLReference& styleElement);
// The kind of a text style follows from the style.
void EditTextStyle(const UIDRef& document, UID style, const XMLReference& styleElement);
void EditCellStyle(const UIDRef& document, UID style, const XMLReference& styleElement);
void EditTableStyle(const UIDRef& document, UID style, const XMLReference& styleElement);
