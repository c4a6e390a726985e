// New server items for page items the user drew (their "QuorvaneID" is empty): one server item per
// page item, of the kind that matches it, with its attributes, text and data fields, under a server
// parent (a snippet), and tagged back onto it once all of that was stored (an item made in part is
// deleted again, and named when the server keeps it); new snippets for the untagged items of a page or of
// the layout selection; and an empty master snippet.
//
// Kinds and what is made: a text frame an item of kind kTextFrame named "TextFrame"; an image frame
// (also an empty one) a kImageFrame item "ImageFrame" with a kImage child "Image"; a rectangle,
// ellipse, path or line an item of its kind named "Rectangle", "Ellipse", "Path" or "Line"; a
// polygon a kPath item named "Path". Groups are saved as their leaves; nothing is made for other
// kinds (sticky notes, kindless items).
#pragma once

#include <vector>

#include "IDTypes.h"
#include "PMString.h"
#include "UIDList.h"
#include "service_client/ServiceResult.h"

// What saving page items made: the page items for which a server item was attempted, the server
// items made whole (their attributes, fields, static text or text stored too) and tagged onto their
// page item, and those stored whole (the same count); with the names of the page items attempted but not
// stored whole (PageItemShownName), in list order, and those of the page items the server already
// held (their "QuorvaneID" set: nothing is made for them).
struct NewItemsCount {
  int32 attempted = 0;
  int32 made = 0;
  int32 stored = 0;
  int32 madeInPart = 0;  // made, but a write into them was not stored: not linked, deleted again
  std::vector<PMString> keptInPart;  // the page items of those the server kept (not deleted)
  std::vector<PMString> notStored;
  std::vector<PMString> alreadySaved;
  // The page items stored whole and those attempted but not, in list order.
  std::vector<UIDRef> storedItems;
  std::vector<UIDRef> notStoredItems;
  CallFailures calls;  // the failures among the save's calls
};

// Makes server items under the parent for the untagged page items (a group by its leaves); a tagged
// item only gets its "GroupID" updated. With saveText 1 a text frame with a field name sends its
// story XML, in a group or not; one without a field name gets its static-text item in any case.
// Items made in part that the server did not delete again are named in the error
// "kItemsKeptInPartStringKey" (CreateSnippetsForNewItems as well).
NewItemsCount SaveNewItems(const UIDList& items, const PMString& parentId, int16 saveText);
// The number of page items stored whole by SaveNewItems.
int32 SavePageContentItems(const UIDList& items, const PMString& parentId, int16 saveText);

// New snippets "New snippet" under the parent for the untagged items: one per untagged group, in
// list order, then one for the other untagged items. A snippet under which no server item was made
// whole is deleted again, unless it holds an item made in part that the server kept (named).
NewItemsCount CreateSnippetsForNewItems(const PMString& parentId, const UIDList& items, int16 saveText);
// True when at least one page item was stored whole.
bool16 CreateSnippetsForItems(const PMString& parentId, const UIDList& items, int16 saveText);

// The layout selection saved under a page node as new snippets (CreateSnippetsForNewItems), or
// into a snippet (SaveNewItems), text not sent, and the user told what came of it
// (TellSelectionSaved). Both answer the number of server items made (0 when nothing was made);
// nothing is made for a selection in a document of another server (the warning of
// ClaimDocumentForSessionOrAlert, 0).
int32 SaveSelectionAsNewSnippets(const PMString& parentId);
int32 SaveSelectionIntoSnippet(const PMString& snippetId);

// Tells the user what saving the selection did, from its count and the failures among the save's
// calls: when nothing was to be saved, the information "kItemsAlreadySavedStringKey" naming the
// items the server already held (a selection saved before and dropped again), else the
// information "kSelectContentMergeFrameStringKey";
// the error "kFramesNotSavedStringKey" naming the page items not stored, with the reason (the
// reason of a call that failed: the session ended or the server cannot be reached; else, when an
// item was made but a write into it refused, that the server did not store all of it; else that the
// server refused them); else "kItemsSavedRemindMasterStringKey". A call that failed with every
// item stored is told by its reason, and not as saved.
void TellSelectionSaved(const NewItemsCount& count, const CallFailures& calls);

// Makes a master snippet under the item of "SelectedItemID", named through the rename dialog
// ("New master snippet"). Alerts: without a front document "kOpenDocumentBeforeSnippetStringKey" (error), a name
// the server refuses "kNoValidNameStringKey" (warning), a refusal to create "kItemNotCreatedStringKey"
// (error), success "kMasterSnippetCreatedStringKey" (information). True when the server made it.
bool16 CreateMasterSnippetItem();
