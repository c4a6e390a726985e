// Reading elements of a document's XML structure.
#pragma once

#include "IXMLElement.h"
#include "PMString.h"
#include "WideString.h"

// The attribute's value; the default when the reference is invalid, names no element, or the
// element has no attribute of that name (an attribute set to "" gives "").
WideString GetXmlAttributeValue(const XMLReference& element, WideString name, WideString defaultValue);

// The story text between the element's first and last content, its children's text included, on
// one line: carriage returns, line feeds, tabs, U+0016, U+0017 and U+FEFF are left out. "" when
// the element or its text model cannot be had.
PMString GetXmlElementText(const XMLReference& element);
