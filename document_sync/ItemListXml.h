// The item-list envelope in which page items go to the server in one call, and the story XML of
// one text frame of the front document.
#pragma once

#include <utility>
#include <vector>

#include "PMString.h"
#include "UIDRef.h"

// One item of a list: its server id and its body (attribute XML or story XML), inserted unchanged.
using ItemListEntry = std::pair<PMString, PMString>;

// "<Items>", per entry <Item itemId="…">body</Item> with the id escaped, "</Items>"; no blanks or
// line breaks between the elements.
PMString MakeItemListXml(const std::vector<ItemListEntry>& items);

// The story XML of the text frame (the vocabulary of the story export) into out; without a front
// document out is left as the caller prepared it. A frame without story, or a graphic frame,
// gives "".
void GetFrameStoryXml(const UIDRef& frame, PMString& out);
