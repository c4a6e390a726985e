// The server a document's links belong to. The ids a document's pages and page items carry name
// items of one server; sent to another server they would name other items, or none. A document
// tells its server by the server host recorded on it (the document's "QuorvaneServer" tag), else
// by the cache folder its file lies in (option "ProjectFolder" / server host / ..., where the
// publishing run keeps the documents it builds). A document that tells neither (a new document,
// one built elsewhere) belongs to no server until a save, check-out, check-in or render of the
// session claims it.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// Key of the tag on the document that names the server host its links belong to.
constexpr char kServerHostTagKey[] = "QuorvaneServer";

// The server host the document belongs to; "" when it tells none.
PMString DocumentServerHost(const UIDRef& document);

// True when the document may take part in a server call of the session: it belongs to the
// session's server (option "ServerHost"), or to none, which it then is recorded to (while a user is
// logged in). False, with the warning "kDocumentOfAnotherServerStringKey", when it belongs to
// another server; nothing is sent for it then. True for an invalid reference (no document: the
// command says so itself) and while no server host is set.
bool16 ClaimDocumentForSessionOrAlert(const UIDRef& document);
