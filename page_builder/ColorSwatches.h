// Colour texts of the publish XML and the document swatches they stand for. A colour text is a
// CMYK text ("c=..;m=..;y=..;k=..;", percentages), a hexadecimal RGB text ("#RRGGBB") or the name
// of a swatch. Every function answers a colour UID in the document's database, kInvalidUID when
// no colour was found or made.
#pragma once

#include "UIDRef.h"
#include "WideString.h"

// A swatch named by the whole text is answered as it is. Otherwise a text holding "c=" is read
// as CMYK, else one holding "#" as hexadecimal RGB, else it names a swatch that is made when
// missing. The tests are case-sensitive.
UID ResolveColorSwatch(const UIDRef& document, WideString colorText);

// CMYK: each piece runs from its marker to the next marker (black: at most 16 units after
// "k="); a missing marker, pieces out of order, a piece that is no number or a number outside
// 0 to 100 give that component 0. A text without ";" also joins the swatch list.
UID ParseCmykColor(const UIDRef& document, WideString colorText);

// Hexadecimal RGB from the six units after the first unit. A text shorter than seven units or
// with any of those six not a hexadecimal digit gives red (#FF0000). Never named or listed.
UID ParseHexColor(const UIDRef& document, WideString colorText);

// The swatch of that name, or a new 50 % grey CMYK swatch of that name.
UID FindOrCreateSwatchByName(const UIDRef& document, WideString colorText);
