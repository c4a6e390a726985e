// What a document got of each server page it is linked to, kept on the page itself as tags (so
// that the document file keeps it): the server's page as the document last got it (a digest of the
// page's rendition, "ServerPageState"), the server items the document got for the page or made on
// it with a save ("ServerPageItems", ids joined by "|"), and the page's own content as it was then
// ("PageContentState"). A check-out tells from the first whether the server's page changed since
// (a page whose server state was not read then is taken as changed);
// a save deletes on the server only items of the second that the user removed; a Load tells from
// the third whether the page holds edits not saved.
#pragma once

#include "IDTypes.h"
#include "IXMLElement.h"
#include "PMString.h"
#include "UIDRef.h"
#include "item_trees/PageItemCollections.h"

// The server items the document got for the page; empty when it never got any (or the page
// predates the record): then a save deletes nothing on the server.
ServerIdList PageItemsGot(const UIDRef& document, UID page);

// The server's page as the document last got it: the digest of its rendition; "" when the document
// keeps no record of it (a file of an older version); kPageStateNotKnown when the server's page
// could not be read when the document last got it.
PMString PageStateGot(const UIDRef& document, UID page);

// The state recorded for a page whose server page could not be read when the document got or
// saved it. No digest reads so, so a check-out finds the server's page changed and rebuilds the
// page from it, rather than taking the server's page as it is then for what the document got.
extern const char kPageStateNotKnown[];

// Records that the document now holds the page as the server has it: the server's state, the
// server ids linked on the page now, and the page's content. A state of "" (the server's page
// could not be read) is recorded as kPageStateNotKnown, never as no record.
void RecordPageGot(const UIDRef& document, UID page, const PMString& serverState);

// Whether the page's content (its items, their attributes and texts, their links) differs from
// what it held when the document last got or saved it. A page without a record has none.
bool PageHasEditsNotSaved(const UIDRef& document, UID page);

// The digest of a rendition's Page element: its tag, attributes (its Number, the page's place in
// the document, left out), and each element below it that is or holds a server item (one with a
// QuorvaneID), with its texts, in order. An element that is no server item is not of the server's
// page: a publish file that adds one to a page still gives the page the server's state.
PMString RenditionPageState(const XMLReference& pageElement);

// The QuorvaneID of every element below the Page element (its page items and their images).
ServerIdList RenditionItemIds(const XMLReference& pageElement);
