// Threading of text frame items: link one frame into another, and take a frame out of its thread.
#pragma once

#include "UIDRef.h"

// Threads the text frame of the first item into the text frame of the second: afterwards the
// first frame flows into the second. When the second frame's story holds text, that text is first
// moved to the end of the first story, so nothing of it is lost, its paragraphs their own: a
// paragraph return ends the first story's text before it, and its last paragraph keeps its style.
// Does nothing when either item has no text frame or story.
void LinkTextFrames(const UIDRef& first, const UIDRef& second);

// Whether the item's text frame can be taken out of its thread: it has a text frame in a thread
// of more than one frame.
bool16 CanUnlinkTextFrame(const UIDRef& pageItem);

// Takes the item's text frame out of its thread (the text stays with the thread). Nothing for an
// item without a text frame.
void UnlinkTextFrame(const UIDRef& pageItem);
