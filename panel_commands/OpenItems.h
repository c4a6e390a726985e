// The Load buttons of the main panel and the library browser: the selected server item opened by
// its kind. Projects, books, the documents folder and documents (and pages or the pages folder
// without a front document) are built by the publishing run from the publish XML the server
// composes; a page or the pages folder is rendered again into the document it belongs to (the
// open document linked to the document node above it, brought to the front), and is built as
// without a front document when that document is not open; a master document is downloaded and
// opened; snippets, master snippets and soft texts are placed into the front document. Every
// document the command opens records the session's server (RecordSessionServer).
#pragma once

#include "IDTypes.h"
#include "item_trees/ItemTrees.h"

class IDocument;
class PublishLog;

// Opens the item of the options "SelectedItemID" and "SelectedMaster" (kind compared without
// case) under the wait cursor, shows the check-out state of the page items (on either host) after
// a document, project, book, page or pages folder, in the front document and in every document it
// opened, and reloads the project tree at the item. A
// document (or the document above a page or pages folder) without a master ("Reference" field)
// shows the warning "kNoMasterAssignedStringKey" and stops before the reload; a kind that cannot
// be opened shows the warning "kLevelDeniedStringKey".
void OpenSelectedItem(ItemTree tree);

// Runs the publishing run on the publish XML of the item in "SelectedItemID", unless an open
// document is already linked to a document node loaded in the main project tree (the error alert
// "kCloseAllDocsStringKey"; for a document item only when it is that document). The run keeps a
// publish log: when it holds errors (something the publish file asks for was left unbuilt
// or unwritten), the user is shown them (ShowPublishErrors). Afterwards the review tree follows the
// front document and every open document linked to a loaded node is named after the node's
// display name, keeping its name's suffix from the first "-".
void OpenServerDocument();

// The error alert "kPublishErrorsStringKey" for a log that holds errors: how many, and the first
// three messages, one a line ("kPublishMoreErrorsStringKey" says how many more there are). A log
// without errors shows nothing.
void ShowPublishErrors(const PublishLog& log);

// Locks the document's linked pages at 40 % opacity, or unlocks them at 100 % where the user
// holds the page's item checked out. A page whose question failed is locked too, as not known to
// be held, and the warning "kHoldNotAskedStringKey" names those pages with the cause. A document whose
// ids are not of the session's server (DocumentIsOfSessionServer) keeps its state. Without a
// document argument the front document's.
void ShowCheckOutStateOfPageItems(IDocument* document);
void ShowCheckOutStateOfPageItems();
