// The refusals of a document's server told to the user: a document of another server, or of none
// while it carries server ids, and a front document that is not the node's (item_trees/DocumentServer.h
// decides them).
#pragma once

#include "PMString.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"

// True when the document may take part in a server call of the session (ClaimDocumentForSession,
// which records the session's server on it). False, with the warning
// "kDocumentOfAnotherServerStringKey", when it belongs to another server, and with the warning
// "kDocumentOfNoServerStringKey" (load it again from its server) when it tells no server but
// carries server ids, which could be any server's; nothing is sent for it then.
bool16 ClaimDocumentForSessionOrAlert(const UIDRef& document);

// True when a write for the node may come from the front document (FrontDocumentIsOfNode). False,
// with the warning "kFrontDocumentNotOfItemStringKey", for any other front document; nothing is
// sent then.
bool16 FrontDocumentIsOfNodeOrAlert(const PMString& itemId, ItemTree tree);
