// The pages a save writes into, and whether the user holds them. Whatever a save sends (a page, its
// frames, a snippet's frames, the layout's selection, a document's pages, a drop onto a page) goes
// to items under server pages; it is sent only while the user holds each of those pages checked
// out, asked of the server at the moment of the save: a check-out seen earlier may have ended
// since (checked in by the user's other session, or by the server's restart).
#pragma once

#include <vector>

#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "item_trees/PageItemCollections.h"  // ServerIdList

class ServiceClient;

// What the server answers about a page now: the user holds it (checked out to the user, the
// "write" right on it, and not locked), or not; kGone when the server, asked after it refused,
// answers that the page no longer exists (another session deleted it); kUnknown when a question
// failed, which says nothing about the page.
enum class PageHold { kHeld, kNotHeld, kGone, kUnknown };
PageHold AskPageHeld(ServiceClient* client, const PMString& pageId);

// The server page the item lies under, read from the server as it stands now: its nearest ancestor
// of the page kind, "" when it lies under none. False when a call failed: the page is then not
// known, and the caller tells why.
bool16 FindServerPageAbove(ServiceClient* client, const PMString& itemId, PMString* pageId);

// The name a user reads for a server page: its row in the main panel's project tree when loaded,
// else the server's display name or name, else the id.
PMString ServerPageName(ServiceClient* client, const PMString& pageId);

// The name a user reads for a page item: its "Name" tag, else its script label, else its kind.
PMString PageItemShownName(const UIDRef& item);

// The server page the page item stands on in its document: the "QuorvaneID" of the page that owns
// it, or for an item on the pasteboard of the page nearest to it (the page its attributes are
// measured from); "" when that page is linked to no server page.
PMString ServerPageOfItem(const UIDRef& item);
// The server pages the items stand on, each once, in the order first met.
ServerIdList ServerPagesOfItems(const UIDList& items);

// True when the user holds every one of the pages now (true for none). Otherwise nothing may be
// written under any of them: the pages not held are named in the error "kPagesNotHeldStringKey",
// those the server no longer has in the error "kPagesGoneStringKey", and a question that failed is
// told by its reason (the session ended, no server).
bool16 PagesHeldOrAlert(ServiceClient* client, const ServerIdList& pageIds);
// The errors of pages passed over by a save: those not held ("kPagesNotHeldStringKey") and those
// the server no longer has ("kPagesGoneStringKey"), each list named when not empty.
void AlertPagesNotHeld(const std::vector<PMString>& notHeld, const std::vector<PMString>& gone);
// The same for the pages the items stand on.
bool16 ItemPagesHeldOrAlert(ServiceClient* client, const UIDList& items);

// Tells the user why the locked page item keeps what it shows, naming its server page: the page is
// locked on the server, or checked out to another user, or it is not checked out to the
// user, or the page no longer exists on the server ("kPagesGoneStringKey"); a question that failed
// is told by its reason. An item on no server page, or on a page the
// user holds, is locked in the document itself, and the user reads that.
void AlertWhyPageItemLocked(ServiceClient* client, const UIDRef& item);

// The page items may be saved under the server page: each stands on the page of its document
// linked to that page (an item on the pasteboard stands on none), else the error
// "kItemsNotOnPageStringKey" names those that do not and nothing is asked of the server; and the
// user holds the page now (PagesHeldOrAlert).
bool16 ItemsMayGoUnderPageOrAlert(ServiceClient* client, const UIDList& items, const PMString& pageId);
