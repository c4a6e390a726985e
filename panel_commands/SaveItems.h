// The main panel's save commands: the selected tree item saved by its kind, the page items
// selected in the layout saved with their data fields and text, and the first selected page item
// that the server knows selected in the project tree.
#pragma once

#include "IDTypes.h"
#include "item_trees/ItemTrees.h"

// Saves the item of the options "SelectedItemID" and "SelectedMaster" under the wait cursor,
// after the "write" right and the edit lock: a document with its master and linked pages, a
// master document as the front document's copy, a snippet's (or master snippet's, always from the
// library browser's tree) frames, a page (the save-options dialog on the layout host, a question
// and text only on the copy-editing host once the user holds the page checked out), a soft text's
// content, or the frames of a snippets folder's snippets. A save the server did not store shows
// the error "kItemNotSavedBecauseStringKey" with the reason (AlertItemNotSaved); the snippets
// folder's frames are saved one at a time, each as its progress task is shown, and those the
// server did not store are named with the reason in one error ("kFramesNotSavedBecauseStringKey");
// the folder or snippets whose children could not be read are named with the reason in the error
// "kFramesNotReadStringKey", their frames not saved.
void SaveSelectedItem(ItemTree tree);

// Saves the tagged page items of the layout selection under the wait cursor, in two passes: first
// their attribute XML in one SetItemsByXml with the data fields of each (image frames their media
// and field, text frames their renderer, content-merge reference or static/dynamic text), then,
// when the dialog asks for content, the stories of their text frames in one SetItemsContentByXml.
// The project tree is reloaded at each saved item (not at a frame with a content-merge child).
// Every id and text in the item lists is escaped. A list the server did not store, or a media or
// field value that could not be sent, shows the error of AlertItemNotSaved with its reason.
void SaveSelectedContent();

// Selects in the main project tree the node of the first selected page item whose server id the
// server knows, revealing it through its parents at most kMaxRevealDepth times.
void SelectFrameInTree();
