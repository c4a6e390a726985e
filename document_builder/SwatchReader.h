// The swatch reader: the Colors elements of a Document's publish XML become the document's
// process swatches. A name the document lacks makes a new RGB or CMYK swatch; an existing swatch
// of that name takes the element's colour through the edit-swatch command.
#pragma once

#include <vector>

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"

// Every reader takes the list its refusals go to (none: not reported): a mode that is neither RGB
// nor CMYK, or a component that is no number of its range, names the swatch and the text, and
// the swatch is then neither made nor changed.
//
// Every Colors element at or below the element: ReadSwatch on each of its children.
void ReadColors(const UIDRef& document, const XMLReference& element, std::vector<PMString>* reports = nullptr);
// One Colors element: ReadSwatch on each of its children.
void ReadColorsElement(const UIDRef& document, const XMLReference& colors, std::vector<PMString>* reports = nullptr);
// Every Swatch element at or below the element: made when the document lacks its Name, else
// updated. A Swatch without Name is ignored.
void ReadSwatch(const UIDRef& document, const XMLReference& element, std::vector<PMString>* reports = nullptr);
// A new process swatch: Mode "RGB" (Red, Green, Blue 0 to 255) or "CMYK" (Cyan, Magenta, Yellow,
// Key 0 to 100), the mode in any case; another or no mode makes nothing.
void CreateColor(const UIDRef& document, const XMLReference& swatchElement, std::vector<PMString>* reports = nullptr);
// Gives the existing swatch the element's colour, keeping its rendering setting. A swatch the
// host does not let edit, or an element whose mode is neither RGB nor CMYK, is left unchanged.
void UpdateColor(const UIDRef& document, const UIDRef& swatch, const XMLReference& swatchElement,
                 std::vector<PMString>* reports = nullptr);
