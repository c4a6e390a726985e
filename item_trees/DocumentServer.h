// The server a document's links belong to. The ids a document's pages and page items carry name
// items of one server; sent to another server they would name other items, or none. A document
// tells its server by the server host recorded on it (the document's "QuorvaneServer" tag), else
// by the cache folder its file lies in (option "ProjectFolder" / server host / ..., where the
// publishing run keeps the documents it builds). A document that tells neither and carries no
// server id (a new document) belongs to no server until a save, check-out, check-in, render or
// drop of the session claims it; one that tells neither but carries server ids is refused every
// server call, as its ids may be any server's. Whatever claims, opens or builds a document records
// its server on it at once, so that the document's file carries it whatever the project folder
// becomes.
//
// The server document a page belongs to: the document node the page lies under in the project
// tree, whose id the document built from it carries as its own "QuorvaneID" tag.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"
#include "document_helpers/TagKeys.h"  // kServerHostTagKey
#include "item_trees/ItemTrees.h"
#include "plugin_frame/ServerHostFolder.h"  // RecordSessionServer

class IDocument;

// The server host the document belongs to; "" when it tells none.
PMString DocumentServerHost(const UIDRef& document);

// True when the document, its pages or its page items carry a server id ("QuorvaneID").
bool16 DocumentCarriesServerIds(const UIDRef& document);

// True when the document's ids may be sent to the session's server: it tells that server, or it
// tells none and carries no server id.
bool16 DocumentIsOfSessionServer(const UIDRef& document);

// Whether the document may take part in a server call of the session: kClaimed when it belongs to
// the session's server (option "ServerHost"), or to none and carries no server id yet; while a
// user is logged in the session's server is then recorded on it unless it already is.
// kOfAnotherServer when it belongs to another server, and kOfNoServer when it tells no server but
// carries server ids, which could be any server's (a file saved before documents carried their
// server, a copy moved out of the cache); nothing is recorded then. kClaimed for an invalid
// reference (no document: the command says so itself) and while no server host is set. The
// refusals are told by server_alerts/DocumentServerAlerts.h.
enum class DocumentClaim { kClaimed, kOfAnotherServer, kOfNoServer };
DocumentClaim ClaimDocumentForSession(const UIDRef& document);

// The id of the server document the node lies under in the tree (the node itself when it is
// one); "" when the tree shows it under none.
PMString ServerDocumentOfNode(const PMString& itemId, ItemTree tree);

// The first open document, in the host's list order, linked to the server document (its
// "QuorvaneID" tag); null for an empty id and when none is open. No reference added.
IDocument* FindOpenDocumentOf(const PMString& documentItemId);

// Brings the open document of the server document the node lies under to the front; false, with
// nothing changed, when the tree shows the node under no document or that document is not open.
bool BringDocumentOfNodeToFront(const PMString& itemId, ItemTree tree);

// True when a write for the node may come from the front document: the tree shows the node under
// no document, or the front document is linked to that document, or it is linked to no server
// document and none of its pages to a server page (a new document, which a document's save may
// take as the master). False for any other front document (a page of it may carry the node's
// page's id, put there by a render into the wrong document). True without a front document (the
// command says so).
bool16 FrontDocumentIsOfNode(const PMString& itemId, ItemTree tree);
