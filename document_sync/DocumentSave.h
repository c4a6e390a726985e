// The save of the front document to the server item of the selected document node (option
// "SelectedItemID"): after the user chose in the save-options dialog, the document uploaded as
// its master's new file with its setup and resources, and every page of the document that is
// linked to a server page below the node saved with its attributes.
#pragma once

#include <vector>

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"

class CallFailures;

// The pages are the grandchildren of the document's node in the given tree (the document's
// children, then theirs); one without a linked page in the front document is passed over. A
// cancel during the page loop shows how many pages the server stored, the one being saved when the
// user pressed cancel included when it was stored; a page whose save failed is not counted but
// named in the error below. Nothing without a front document; only the warning
// "kNoMasterAssignedStringKey" when the document item names no master.
//
// Each failure is reported. A question of the master's right that went unanswered is told with its
// cause ("kMasterRightsUnknownStringKey") and nothing is saved. A master's save that stopped ends the
// whole save, pages included: the error "kMasterNotSavedStringKey" when its name was not known (or,
// after the error that the session has ended, when a call was refused for want of one), else
// MasterNotSavedMessage. One error names every page whose save was not stored whole
// (PagesNotSavedMessage). "kMasterDocumentSavedStringKey" (the master is saved) comes only when all
// of the master was stored, and "kMasterSavedNoPageStringKey" when it was and no page's save was
// sent though not every page was saved (passed over, questions unanswered, cancelled). Else a save
// that failed part-way names what it stored, the master document and the pages stored whole, in the
// error "kDocumentNotSavedWholeStringKey"; once a call of the pages' saves went unanswered, no further
// page is written, and each is named among the pages not saved.
void SaveDocumentToServer(ItemTree tree);

// The error text of a master's save that stopped (the session still open): the master's file, then
// its resources and setup, then the document item's setup are sent, each only after the one before
// was stored, and the text names what reached the server and why the step after it was not stored
// (CallFailureReason of the latest failure in calls): nothing ("kMasterNotSavedBecauseStringKey"),
// the file perhaps (its answer lost: "kMasterFileMayHaveBeenSavedStringKey"), the file without all
// of its resources and setup ("kMasterSavedInPartStringKey") or the master without the document's
// setup ("kDocumentSetupNotSavedStringKey"); "kMasterNotSavedStringKey" when no file was stored and no
// call failed (nothing was sent). With pagesAsked, "kPagesNotSavedAfterMasterStringKey" follows. Not translated again.
PMString MasterNotSavedMessage(bool16 uploaded, bool16 attributesStored, const CallFailures& calls,
                               bool16 pagesAsked);

// The error text after page saves that the server did not store whole: the translated
// "kPagesNotSavedStringKey" followed by the pages' names joined by ", "; not translated again.
PMString PagesNotSavedMessage(const std::vector<PMString>& pageNames);

// The information text after a cancelled page loop: the translated "kSavingCancelledAfterStringKey", the number
// of pages saved, a blank and the translated "kSavingCancelledPagesStringKey"; not translated again.
PMString CancelledSaveMessage(int32 pagesSaved);
