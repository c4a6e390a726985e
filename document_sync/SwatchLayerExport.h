// A document's swatches and layers as the Colors and Layers elements the swatch and layer readers
// read back.
#pragma once

#include "UIDRef.h"
#include "WideString.h"

// "<Colors>", one Swatch element per RGB or CMYK swatch (not those named exactly "Cyan",
// "Magenta" or "Yellow"), "</Colors>"; "" when the document or its swatch list cannot be had.
WideString ExportColors(const UIDRef& document);
// One Swatch element: Name, then Mode and the components (RGB ×255, CMYK ×100, as reals with their
// fractions: 0.1 of blue is 25.5, not 26);
// "" for a swatch without colour data or in another colour space.
WideString ExportSwatch(const UIDRef& document, const WideString& name, const UIDRef& swatch);
// "<Layers>", one Layer element per layer, bottom layer first, "</Layers>": Name in CDATA, Z-Index
// (the layer's list index, 0 the topmost layer), Visible, Locked, Printable. "" without layer list.
WideString ExportLayers(const UIDRef& document);
