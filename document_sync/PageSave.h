// Saving a page of the front document that is linked to a server page (its "QuorvaneID" tag holds
// the page's id) back in one operation.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

class CallFailures;
class ServiceClient;
class TaskProgressBar;

// Writes the page's data fields; reloads the page's children in the main panel's project tree from
// the server (another session may have moved or deleted some); deletes on the server the snippet
// items and sticky notes under the page that no page item on the page carries any more, and a
// snippet they leave empty, and clears the link of any page item of the document to an item so
// deleted; saves the page items linked to them (with saveAttributes 1 their attribute list and
// data fields, else only the static/dynamic switch of text frames; with saveText 1 the stories of
// their text frames); puts the untagged page items into new snippets under the page; clears the
// page's "PageXml" field and reloads the project tree at the page.
//
// A page item on the page linked to an item the page's children no longer list is sorted out
// first: an item the server no longer knows loses the link and is made anew with the new items; an
// item that now lies under another page (moved there) is not sent, and the error
// "kItemsMovedOnServerStringKey" names it; any other (an item of a library, directly under the
// page) is left as it is.
//
// False when the server no longer has the page (nothing is sent), when the data fields, the
// attribute list, the text list or a new item could not be stored, when an item moved, and when
// the page's items cannot be read (an invalid page, a page without its spread): then, after the
// data fields, nothing is deleted, saved or made, as the page's items are not known. False as well
// when the page cannot be read again after the save: what the server holds is not checked against
// it, the page's record of what it got is left as it was, and the error
// "kPageItemsNotReadAfterSaveStringKey" names the page.
//
// A call of the save that went unanswered (a dropped connection, no answer in time, a fault, the
// user action's time bound) may have been stored all the same, and a question that went unanswered
// leaves the writes that depend on it on a guess: from then on nothing more is written for the page
// (no further item's fields, attribute list, text list, new items or "PageXml"). After such a save the page's frames are
// read back from the server and one error tells the page, why, and which frames the server holds
// with the text the page shows, which with another text, which it holds (other frames), and
// for which it is not known (a frame not linked, whose item may have been made; one not read
// back); readBackTold, when given, is then set, and the caller's own "not saved" would say less.
// A save a part of which the server refused by its answer (that part stored nothing) while it
// stored others tells so in one error, "kSaveNotWholeStringKey": the page, why, and what is stored
// on the server and what is not, each named (the page, the frames as the user knows them, the
// items deleted) with its parts (fields, position and look, text, new item, the page's stored
// layout cleared); readBackTold is set then too.
//
// The failures of every call made for the save (its own, its helpers', the project tree's reads and
// the reload of the page's node) go into calls.
bool16 SavePageToServer(const PMString& pageId, UID page, const UIDRef& document, int16 saveAttributes,
                        int16 saveText, CallFailures& calls, bool16* readBackTold = nullptr);

// The data fields of one linked page item saved with its attributes: its "GroupID" when asked;
// an image frame's media and field pair (on the frame and its image child) and its "Item
// Reference" where the parent in the main project tree has none; a text frame's "Xml Renderer",
// then either "Item Reference" when the server holds a content-merge child under it (contentMerge
// set, when given) or its static/dynamic switch. False when the media and field pair could not be
// sent (a value holds "|"), when the server did not store one of the fields written, or when a
// question the fields depend on (the image child, the parent's reference, a content-merge child,
// the switch's) went unanswered: nothing is written on its strength.
// The failures of the calls go into calls, as they do for SaveLinkedTexts; written, when given, is
// set once one of the writes was done (the server holds part of the save even when a later one fails).
bool16 SaveLinkedItemFields(ServiceClient* client, const UIDRef& item, const PMString& id, bool16 withGroupId,
                            bool16* contentMerge, CallFailures& calls, bool16* written = nullptr);
// The stories of the text frames that start the threads of the items, one progress task per item,
// in one SetItemsContentByXml; true when none was to send or the server stored every story.
bool16 SaveLinkedTexts(const UIDList& items, TaskProgressBar& progress, CallFailures& calls);
