// Saving a page of the front document that is linked to a server page (its "QuorvaneID" tag holds
// the page's id) back in one operation.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"

// Writes the page's data fields; deletes on the server the snippet items and sticky notes under the
// page (in the main panel's project tree) that no page item on the page carries any more, and a
// snippet they leave empty; saves the page items linked to them (with saveAttributes 1 their
// attribute list and data fields, else only the static/dynamic switch of text frames; with saveText
// 1 the stories of their text frames); puts the untagged page items into new snippets under the
// page; clears the page's "PageXml" field and reloads the project tree at the page.
//
// False when the data fields, the attribute list, the text list or a new item could not be stored,
// and when the page's items cannot be read (an invalid page, a page without its spread): then, after
// the data fields, nothing is deleted, saved or made, as the page's items are not known.
bool16 SavePageToServer(const PMString& pageId, UID page, const UIDRef& document, int16 saveAttributes,
                        int16 saveText);
