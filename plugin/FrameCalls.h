// The functions of later subsystems that the plug-in's frame calls.
//
// The frame (start-up and shut-down, the document observers and responders, the settings
// dialog's observer, the page-item collections and flow threading) reacts to host events and
// answers questions whose work belongs to subsystems built on top of it: the review tree, the
// panel menu's states, the dialogs, the page items' tags, opacity and text-frame links. Those
// calls are declared here and only here, so that what the frame needs from later folders stays
// small and in view; the frame includes no header of a later folder. Each function is defined in
// the folder named above it, whose source includes this header so that the two declarations are
// checked against each other.
#pragma once

#include "IDTypes.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"

class IDocument;

// panels/ReviewTree.cpp: rebuilds the review tree from the document's linked page items.
void RefreshReviewTree(IDocument* document);

// panel_commands/MenuStates.cpp: the main panel's popup menu in its session states.
void SetLoggedOutMenu();
void SetUseHighResOff();

// panel_commands/MTDialogController.cpp: the process-wide dialog cancelled flag.
void SetDialogCancelled(bool cancelled);

// panel_commands/ModalDialogs.cpp: the dialog asking for a web host.
bool RunWebHostDialog(const PMString& title, const PMString& host, const PMString& label, const PMString& hint,
                      PMString* hostOut);

// document_sync/PageItemKind.cpp and PageItemTags.cpp: item kinds and direct tag access.
PMString GetPageItemKind(const UIDRef& pageItem);
PMString GetPageItemTag(const UIDRef& pageItem, PMString key);
void SetPageItemTag(const UIDRef& object, PMString key, PMString value);

// page_builder/PageItemOpacity.cpp: the opacity of a page item.
void SetItemOpacity(const UIDRef& pageItem, PMReal opacity);

// document_builder/TextFrameLinks.cpp: threading text frames.
void LinkTextFrames(const UIDRef& first, const UIDRef& second);
bool16 CanUnlinkTextFrame(const UIDRef& pageItem);
void UnlinkTextFrame(const UIDRef& pageItem);

// panels/TreeQueries.cpp: what a panel tree's model knows of a node.
PMString GetNodeItemType(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
PMString GetParentNodeId(PMString nodeId, WidgetID panelWidgetId, WidgetID treeWidgetId);
