// Colours as the publish XML writes them.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// "" unless the first reference is a document and the second a colour. RGB: "#RRGGBB", each
// component times 255 cut to an integer, upper-case hexadecimal; CMYK: "c=C;m=M;y=Y;k=K;" with each
// component times 100 in the host's shortest decimal form; any other colour space: "".
PMString ColorToText(const UIDRef& document, const UIDRef& color);

// The swatch of the document that the name lists when the host gave it that name: a colour
// joins the swatch list without a name of its own as "Colour <its UID>". kInvalidUID for a name
// that someone gave (a publish file's swatch, a user's), for one the list lacks and without a
// swatch list.
UID HostNamedSwatch(const UIDRef& document, const PMString& name);
