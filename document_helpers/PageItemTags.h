// Direct access to the key/value tags of page items, pages and documents (the host's tag store),
// and the page-item queries the save and render commands build on: the server item a page item is
// linked to, its group and the frame item that starts its text thread.
// A write here tells no page-item observer, so the review tree is not rebuilt; writes that must
// rebuild it go through MTSetScriptTagCmd.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

// The value of the key; the empty text when the key was never set, was set to the empty text,
// or the object has no tag store.
PMString GetPageItemTag(const UIDRef& pageItem, const PMString& key);

// Sets the key to the value on the object's tag store, without a command; nothing when the
// object has no tag store.
void SetPageItemTag(const UIDRef& object, PMString key, PMString value);

// The key/value tag of a page item, page or document; "" when absent or without a tag store.
PMString GetItemTag(const UIDRef& object, PMString key);
// Stores the value under the key inside a transaction of the object's database; the tag store
// tells the object's observers. The value comes before the key.
void SetItemTag(const UIDRef& object, PMString value, PMString key);
// Replaces the object's script label in the same way.
void SetItemLabel(const UIDRef& item, PMString label);

// The server item the page item is linked to: its "QuorvaneID" tag ("" when none).
PMString GetPageItemServerId(const UIDRef& pageItem);
// Writes the "QuorvaneID" tag inside a transaction of the item's database; nothing when the item
// has no tag store.
void SetPageItemServerId(const UIDRef& pageItem, PMString serverId);

// Between the groups of a GroupID that names a nesting ("12/15": group 15 inside group 12).
constexpr char kGroupPathSeparator = '/';

// The group the item is saved under: the UIDs of the groups above the item as decimal text,
// outermost first, joined by kGroupPathSeparator, so that a builder that groups the innermost
// first makes the nesting again ("12" for an item of group 12, "12/15" for an item of group 15
// inside group 12); a group in no other group is its own group; "" for an item in no group or
// without a hierarchy.
PMString GetPageItemGroupId(const UIDRef& pageItem);
// Whether the GroupID names a nesting as GetPageItemGroupId writes one: two or more UIDs, each in
// decimal digits without a leading zero, joined by kGroupPathSeparator. Any other value (an empty
// step as in "1//2" or "1/", letters, a separator a server wrote into a GroupID of its own) names
// one group, by the whole value.
bool IsGroupPath(const PMString& groupId);

// The frame item that holds the first frame of the item's text thread: the item itself when it
// holds the first frame; the null reference when the item holds no text frame.
UIDRef FindContainingPageItem(const UIDRef& pageItem);
