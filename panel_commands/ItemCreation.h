// New server items below the selected tree item: the Add buttons of the main panel and the library
// browser (folders, documents, pages, projects, pages and documents from server branches, master
// documents, master snippets and soft texts, by the selected node's kind), the main panel's
// Add-note button, and page snapshots uploaded as new media items.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"

// The Add button of the tree: "SelectedItemID" and "SelectedMaster" name the parent; the
// "create" right and the edit lock are checked first. A kind that takes no new items shows the
// warning "kLevelDeniedStringKey".
void AddNewItem(ItemTree tree);

// The Add-note button: a sticky-note item below the selected page, which must be linked to a page
// of the front document; the whole project tree is rebuilt afterwards. No page item is made.
void AddNoteToPage();

// A name a snapshot file can take: one file name in the snapshot folder (not empty, no "..", no
// path separator, ":", NUL or other control character, nor one of < > " | ? *).
bool IsValidSnapshotName(const PMString& name);

// A JPEG snapshot of the front document (its page items when wholeDocument is set, else the front
// layout's current page) written to ProjectFolder/ServerHost/Snapshots/<name>.jpg and uploaded as a
// new media item below the parent, named in the name dialog; the new item then gets the display
// name, and the preview item's "Preview Reference" names it. True when all of it was done. A
// snapshot that cannot be written (the folder cannot be made, the disk is full) shows the warning
// "kSnapshotNotWrittenStringKey" and uploads nothing; so does a front document of another server
// than the session's, or of none it tells while it carries server ids (ClaimDocumentForSessionOrAlert:
// its warning, before the name dialog). An upload whose answer was lost, or a preview write whose
// answer was lost, may have been done: the tree (the library browser's, else the project tree) is
// read again at the parent and the user is told so. A display name or preview write that failed
// otherwise removes the uploaded item again ("kSnapshotRemovedStringKey" with the step and why), or
// names it as left on the server when its removal was not confirmed ("kSnapshotLeftStringKey").
bool AddPageSnapshot(ItemTree tree, const PMString& parentId, bool wholeDocument,
                     const PMString& previewId);
