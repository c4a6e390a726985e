// The save of the front document to the server item of the selected document node (option
// "SelectedItemID"): after the user chose in the save-options dialog, the document uploaded as
// its master's new file with its setup and resources, and every page of the document that is
// linked to a server page below the node saved with its attributes.
#pragma once

#include <vector>

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"

// The pages are the grandchildren of the document's node in the given tree (the document's
// children, then theirs); one without a linked page in the front document is passed over. A
// cancel during the page loop shows how many pages the server stored, the one being saved when the
// user pressed cancel included when it was stored; a page whose save failed is not counted but
// named in the error below. Nothing without a front document; only the warning
// "kNoMasterAssignedStringKey" when the document item names no master.
//
// Each failure is reported: the error "kMasterNotSavedStringKey" when the master's name, its
// file, its resources and setup or the document item's setup were not stored (after the error that
// the session has ended when a call of the master's step was refused for want of one), and one error naming
// every page whose save was not stored whole (PagesNotSavedMessage). "kMasterDocumentSavedStringKey" (the master
// is saved) comes only when all of the master was stored. A save that failed part-way then names
// what it stored, the master document and the pages stored whole, in the error
// "kDocumentNotSavedWholeStringKey"; once a call of the pages' saves went unanswered, no further
// page is written, and each is named among the pages not saved.
void SaveDocumentToServer(ItemTree tree);

// The error text after page saves that the server did not store whole: the translated
// "kPagesNotSavedStringKey" followed by the pages' names joined by ", "; not translated again.
PMString PagesNotSavedMessage(const std::vector<PMString>& pageNames);

// The information text after a cancelled page loop: the translated "kSavingCancelledAfterStringKey", the number
// of pages saved, a blank and the translated "kSavingCancelledPagesStringKey"; not translated again.
PMString CancelledSaveMessage(int32 pagesSaved);
