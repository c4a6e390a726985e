// Lookups of the flow footnotes: the footnote element of a variable, a page's item on a layer and
// the story of a frame item.
#pragma once

#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

// The first child of the Footnotes element named "footnote" whose Name is the name (both compared
// ignoring case); the null reference when there is none.
XMLReference FindFootnoteElement(const XMLReference& footnotes, const WideString& name);

// The first page item of the page (as its spread lists them) whose layer has that name (case
// ignored); kInvalidUIDRef when none.
UIDRef FindPageItemOnLayer(const UIDRef& document, UID page, const PMString& layerName);

// The story of the first text frame at or below the page item (depth first); kInvalidUIDRef when
// there is none.
UIDRef GetFrameStory(const UIDRef& pageItem);
