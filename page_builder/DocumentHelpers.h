// Document-level helpers of the page-content builder that serve the publishing run.
#pragma once

#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

// A new document of one 612 x 792 point portrait page, one page per spread, margins of a
// twentieth of the page's width (left and right, 30.6 points) and height (top and bottom, 39.6
// points); it comes to the front. Its pages are numbered on from the document before it in a book,
// as a master's are. The null reference when the host makes none.
UIDRef CreateDefaultDocument();

// Renames the document to the new name followed by the suffix of its current name (from its first
// "-" to the end: "Untitled-3" renamed "Brochure" becomes "Brochure-3"; a name without "-" keeps
// no suffix). Nothing when the reference is no document.
void RenameDocumentKeepingSuffix(const UIDRef& document, PMString newName);

// The text frames on the page of that index of the spread whose name (the page-item name a user
// gives in the layers list) equals the name ignoring case, in the spread's order (layer, then
// hierarchy). Other items of that name are not taken. An empty list (on the spread's database)
// when the reference is no spread.
UIDList CollectPageItemsMatching(const UIDRef& spread, int16 pageIndex, const PMString& name);

// Gives the target text frame the column count and gutter of the source frame, then the source's
// rotation, skew and scale, turned, skewed and scaled about the target's centre in pasteboard
// coordinates (for a target made untransformed, its matrix then has the source's linear part).
// Nothing when either is no text frame; the columns alone when the source has no transform data.
void CopyFrameColumnsAndTransform(const UIDRef& source, const UIDRef& target);

// Applies the paragraph style of that name to the whole story of the text frame item. Nothing when
// the item has no text frame or the document has no paragraph style of that name (none is made).
void ApplyStyleToFrameStory(const UIDRef& textFrame, PMString paragraphStyle);
