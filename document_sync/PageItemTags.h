// Direct access to the key/value tags of page items, pages and documents (the host's tag store).
// A write here tells no page-item observer, so the review tree is not rebuilt; writes that must
// rebuild it go through MTSetScriptTagCmd.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// The value of the key; the empty text when the key was never set, was set to the empty text,
// or the object has no tag store.
PMString GetPageItemTag(const UIDRef& pageItem, PMString key);

// Sets the key to the value on the object's tag store, without a command; nothing when the
// object has no tag store.
void SetPageItemTag(const UIDRef& object, PMString key, PMString value);
