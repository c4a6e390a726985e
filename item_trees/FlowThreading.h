// Threading of the text frames of one flow: frames tagged with the same "FlowName" are threaded
// in the order of their "FlowOrder" positions, and frames tagged "FitFrame" "True" (in any case)
// are fitted to their content.
#pragma once

#include "PMString.h"

class IDocument;

// Starts from the one page item of the front document tagged with the server id (it becomes the
// selection) and threads every frame of the document in the same flow: sorted by position (a
// position that is no number counts as 0), then by database and UID; each frame is linked to the
// next and then fitted when it asks for it. Nothing is threaded when no item or more than one
// carries the id, when that item has no flow name, or when the flow has fewer than two frames.
void LinkFlowTextFrames(PMString serverId, IDocument* document);
