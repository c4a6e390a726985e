// Drops onto the nodes of the main panel's project tree: which dragged nodes a node takes, the
// layout selection saved under a page or into a snippet, and a node of any item tree handed to the
// server (ProcessDragAndDropCommand) after the host, kind, check-out and right checks, with the
// server's answer acted on from one table. The dragged node is named by the option "dragItemId",
// which every tree drag source writes when its drag starts.
//
// Kinds compare without regard to case. "Kind in a tree" is the node's item type in that tree,
// "" when the node is not loaded there.
#pragma once

#include <cstddef>

#include "HostTypes.h"
#include "PMString.h"
#include "panel_commands/CommandSupport.h"  // AlertKind

// The kind rules of a node dragged over the project-tree node T, in this order, each only when
// the dragged node is loaded in its tree: a content-browser node only onto a page or a snippet;
// an extension-browser node only when it is a content merge, task, pattern, master script or
// script; a library-browser node onto anything but frames, images, texts, scripts, patterns and
// content merges. An empty dragged id (a drag of layout page items) and a node loaded in none of
// the three trees are taken everywhere.
bool ProjectTreeNodeTakesNode(const PMString& draggedId, const PMString& targetId);

// The layout selection dropped onto T: into a snippet (SaveSelectionIntoSnippet) or as new
// snippets of a page (SaveSelectionAsNewSnippets), each telling the user what was saved, or which
// frames were not and why; the tree reloads at T when a server item was made, and the review tree
// then follows the front document. Onto any other kind the warning "kSelectionOntoPageOrSnippetStringKey"
// naming the selected items, and nothing is saved.
// "dragItemId" is not touched. Always kFailure, as the host expects of a drop it did not move.
ErrorCode DropSelectionOnProjectTreeNode(const PMString& targetId);

// What the server's answer to a node drop makes the project tree do, step by step in the order
// given. A snapshot step goes on with the steps after it only when the snapshot was made.
enum class DropStep : uint8 {
  kEnd,
  kAlert,
  kReloadProjectTree,    // ReloadProjectTree(T)
  kReloadLibrary,        // ReloadLibraryBrowser(T)
  kRenderItem,           // RenderItemIntoDocument(T) with the project tree
  kRenderPage,           // RenderPageFromServer(T) with the project tree
  kSnapshotPage,         // AddPageSnapshot below T of the front layout's page, the dragged item's preview
  kSnapshotDocument,     // the same of the front document's page items
  kProjectRoot,          // "ProjectItemID" := the dragged id, the tree rebuilt and expanded to its pages
  kFlowRefresh,          // the frames of the dragged frame's flow refreshed and threaded again
};
constexpr size_t kMaxDropSteps = 4;
struct ProjectDropReply {
  int32 code;
  AlertKind alert;
  const char* key;  // the alert's key; null with AlertKind::kNone
  DropStep steps[kMaxDropSteps];
};
extern const ProjectDropReply kProjectDropReplies[];
extern const size_t kProjectDropReplyCount;
// The row of the code; a code the table does not name does nothing.
ProjectDropReply ProjectDropReplyFor(int32 code);

// A node dragged from an item tree ("dragItemId" = D) dropped onto the project-tree node T:
//  - nothing dragged: kFailure;
//  - on the copy-editing host only a project, or anything onto a snippet, or onto a page anything
//    but a workflow, state, master snippet or snippet (else the information alert
//    "kMTDropHandler1StringKey"); a content-browser node onto a page or snippet needs T checked out
//    to the user ("kItemWasNotCheckedOutBefore");
//  - the "write" right on T (always asked; a dragged library project needs none):
//    the error alert "kNoPermissionStringKey", or what the refusal was when the server no longer
//    has T or the question failed (TellWhyRefused: T's node then leaves the tree);
//  - a content item of the content browser onto a page: T must be editable ("kItemCantBeEdited"),
//    and the user confirms ("kMTDropHandler42StringKey", Cancel by default);
//  - onto a text frame: a text frame onto a frame with a field ("kMTDropHandler44StringKey") or
//    with children ("kMTDropHandler45StringKey" when the first is a text, else
//    "kMTDropHandler46StringKey"); a master script or content merge onto a frame of a flow
//    ("kMTDropHandler44StringKey").
// Every refusal is kFailure with "dragItemId" kept. Then ProcessDragAndDropCommand(D, T) and the
// answer's row; afterwards "dragItemId" is emptied and the answer is kSuccess, except when a flow
// refresh stopped early (kFailure, "dragItemId" kept).
ErrorCode DropNodeOnProjectTreeNode(const PMString& targetId);
