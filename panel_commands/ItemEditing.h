// The main panel's Delete, Duplicate, Up, Down, Move-first and Move-last buttons and the library
// browser's Delete button: each works on the node the button observer recorded in
// "SelectedItemID" and "SelectedMaster", checks the user's right on the server, changes the item
// there and updates the tree.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"

// Deletes the selected item: the "delete" right and the edit lock, the kind's row (a kind sent
// from a tree that may not delete it: the error alert "kWrongTreeSelectedStringKey"; a kind
// without a row: the warning "kLevelDeniedStringKey"), the question built from the node (for a
// server document open in the host also naming the pages of it the user holds checked out and its
// changes not saved), then the server's delete. Only when the server confirmed does the front
// document lose what shows the item and the tree the node; a delete the server refused (its answer
// "" or "FAILED", a fault) or that failed leaves document and tree as they were and shows the error
// "kItemNotDeletedBecauseStringKey" naming the item and why.
void DeleteSelectedItem(ItemTree tree);

// Duplicates the selected page, pages folder or snippet after the "create" right on its parent
// (where the copy is made); any other kind shows the warning "kLevelDeniedStringKey".
void DuplicateProjectItem(ItemTree tree);

// Moves the selected item among its siblings; after "SUCCESS" the project tree is rebuilt from its
// root.
void MoveProjectItemUpDown(bool up);
void MoveProjectItemFirstLast(bool first);
