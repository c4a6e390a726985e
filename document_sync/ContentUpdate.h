// Duplicate, soft text and content update: three commands of the panels.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

class CallFailures;

// Has the server copy the item: the question whether the children go along (only when the node
// has children; Cancel ends the command), the number of copies (amount dialog; only an amount
// from 1 to 20 is taken, truncated; anything else ends the command), then the project tree
// reloaded at the item's parent. The tree is the work box's when the option "fromWorkBox" is
// "true", else the library browser's when "fromLibraryBrowser" is, else the project tree.
void DuplicateSelectedItem(const PMString& itemId);
// The same, always on the main panel's project tree.
void DuplicateProjectTreeItem(const PMString& itemId);

// Places the soft-text item on the front view's page of the front document: a text frame inset
// 10 mm from every page edge on layer "Default", tagged with the id and filled from the item's
// text pattern. The pattern is fetched first: when the server gives none, the warning
// "kRenditionNotAvailableStringKey" and nothing changes. Otherwise the page items already linked
// to the id are deleted before the new frame is made. Always 1; nothing without a front document.
int32 ApplySoftText(const PMString& itemId);

// Fills the frame of the document from the item's text pattern (FetchTextItemPattern), as a step
// of the caller's: the fetch's failure goes into calls, for the step to tell by its cause. Nothing,
// and false, when the server gives no pattern file or the frame is not the document's.
bool FillFrameFromTextPattern(const UIDRef& frame, const PMString& itemId, const UIDRef& document, CallFailures& calls);

// Writes the story of the one front-document page item linked to the id into the item's
// "Content" field and shows the outcome: "kContentSavedStringKey" when the server stored the field (it
// answers the number of fields stored), "kContentRefusedStringKey" when it refused (0), "kContentNotSentStringKey"
// when the call failed (below 0). Not exactly one linked item: the warning "kContentNeedsOneLinkedFrameStringKey" and
// nothing is written.
void UpdateFrameContent(const PMString& itemId);
// Writes the story XML of the one selected page item into the item's "Content" field: the
// server's answer, or -1 after a failed call. Two or more selected: the error
// "kHandleOnlyOneStringKey"; none: the information "kSelectFrameToSaveTextStringKey"; both -1. The call's
// failure goes into calls.
int32 SaveSelectedFrameContent(const PMString& itemId, CallFailures& calls);
