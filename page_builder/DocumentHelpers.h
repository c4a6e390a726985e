// Document-level helpers of the page-content builder that serve the publishing run.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// A new document of one 612 x 792 point portrait page, one page per spread, margins of a
// twentieth of the page's width (left and right, 30.6 points) and height (top and bottom, 39.6
// points); it comes to the front. The null reference when the host makes none.
UIDRef CreateDefaultDocument();

// Renames the document to the new name followed by the suffix of its current name (from its first
// "-" to the end: "Untitled-3" renamed "Brochure" becomes "Brochure-3"; a name without "-" keeps
// no suffix). Nothing when the reference is no document.
void RenameDocumentKeepingSuffix(const UIDRef& document, PMString newName);

// Applies the paragraph style of that name to the whole story of the text frame item. Nothing when
// the item has no text frame or the document has no paragraph style of that name (none is made).
void ApplyStyleToFrameStory(const UIDRef& textFrame, PMString paragraphStyle);
