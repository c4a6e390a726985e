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
// new media item below the parent, named in the name dialog; the preview item's "Preview Reference"
// then names the new item. True when uploaded and that field write reached the server. A snapshot
// that cannot be written (the folder cannot be made, the disk is full) shows the warning
// "kSnapshotNotWrittenStringKey" and uploads nothing; so does a front document of another server
// than the session's, or of none it tells while it carries server ids (ClaimDocumentForSessionOrAlert:
// its warning, before the name dialog). The tree is not used.
bool AddPageSnapshot(ItemTree tree, const PMString& parentId, bool wholeDocument,
                     const PMString& previewId);
