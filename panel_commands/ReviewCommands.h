// The review panel's two commands: updating the linked frames of the selected review node from
// the server (the update button ReviewUpdateButton) and showing the layout's selected frame in the review
// tree (the select-frame button ReviewSelectFrameButton).
#pragma once

#include "PMString.h"

class ITreeViewMgr;
class RVDataNode;

// For a group node (a content item): checks that the item exists and updates each frame below it;
// for a frame node: updates that frame. A frame whose item or field the server no longer has gets
// the failed icon; a text frame is rendered again from the server keeping its paragraph style, an
// image frame is given the field's image (from the image cache, else downloaded); then the frames
// whose field exists are selected in the document. A frame's row shows the updated icon only after
// its update succeeded, and a failed render or download leaves the frame's content as it was.
// The front document's observer is detached while the command runs and attached again on every
// path. Nothing happens without a front document, for an empty id, an id that is no review node or
// while nobody is logged in; a front document of another server than the session's is refused
// with the warning of ClaimDocumentForSessionOrAlert before anything is asked of the server.
void UpdateSelectedFramesFromServer(const PMString& nodeId);

// Selects and reveals in the review tree the node of the first page item selected in the layout
// (its server id, or "tempID" and its UID when it has none; a second frame of the same server id
// has its own node). The tree is left without a selection when the item has no node there.
void ShowSelectedFrameInReviewTree();

// The node's icon := the updated (313 text frame, 312 other) or failed (343, 342) icon, and its row
// is filled again.
void SetReviewNodeStatus(RVDataNode* node, ITreeViewMgr* manager, bool16 updated);
