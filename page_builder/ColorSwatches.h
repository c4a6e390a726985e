// Colour texts of the publish XML and the document swatches they stand for. A colour text is a
// CMYK text ("c=..;m=..;y=..;k=..;", percentages), a hexadecimal RGB text ("#RRGGBB") or the name
// of a swatch. Every function answers a colour UID in the document's database, kInvalidUID when
// no colour was found or made.
#pragma once

#include "PMString.h"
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

// Whether the text is read as a swatch name: it holds neither "c=" nor "#".
bool16 IsSwatchNameText(const WideString& colorText);
// What a CMYK or "#" text holds that its reading changes without a word, said as the reading
// takes it ("its magenta \"150\" is no percentage from 0 to 100; 0 is used", "is no \"#\" and six
// hexadecimal digits; red is used"); "" for a text read as written and for a swatch name.
PMString ColorTextProblem(const WideString& colorText);
// The publish error of a colour text that an element's attribute gives, as ResolveColorSwatch
// read it: `<tag> <attribute>="<text>": ` and what was used instead of a swatch name the document
// lacked (found: whether the document had a swatch of the whole text before; resolved: what the
// text resolved to) or of a CMYK or "#" text's ColorTextProblem; "" when the text was read as
// written.
PMString ColorTextError(const WideString& tag, const char* attribute, const WideString& colorText, bool16 found,
                        UID resolved);
