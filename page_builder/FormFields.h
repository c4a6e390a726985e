// Buttons, multi-state objects and hyperlinks of new page items.
#pragma once

#include "IXMLElement.h"
#include "UIDList.h"
#include "UIDRef.h"

class AttributeReader;

// Converts the items (the one new item) into a button. The element's "Actions" child gives the
// button no actions.
void ConvertItemToButton(const UIDList& items);

// "HLink" "True" (case ignored; a text that is neither True nor False is a substitution of the
// builder's) makes the item a hyperlink source; a "HLLinkTo" that is not empty
// after trimming white space also makes a URL destination for it (kept as written, no scheme
// added or changed) in the item's document and the hyperlink joining the two.
void ApplyHyperlink(AttributeReader& builder, const UIDRef& item, const XMLReference& element);
