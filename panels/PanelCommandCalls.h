// The functions of panel_commands/ that the panels call.
//
// The panels' drop handlers and views run work that belongs to the panel commands, which are
// built on top of the panels. Those calls are declared here and only here, so that what the
// panels need from the later folder stays small and in view; the panels include no header of
// panel_commands/. Each function is defined in the file named above it, whose source includes
// this header so that the two declarations are checked against each other.
#pragma once

#include "IDFile.h"
#include "IDTypes.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

// panel_commands/MediaPlacement.cpp: a new frame for a file fetched into the cache, made on the
// spread of the front layout view's current page in the document's active layer (the first
// layer when the layer utilities give none), with its left-top corner at the drop point
// (pasteboard coordinates) and the tag "QuorvaneMediaID" set directly to the media id. A file
// with a path is placed into a graphic frame fitted to the image; an empty IDFile gives an
// empty 112 x 112 point graphic frame. The null reference when nothing was made: no front
// layout view, no front document, no spread, layer or page geometry, or the placement failed.
// A frame that could not be moved is returned where it was made, untagged. No alert is shown.
UIDRef PlaceMediaFileInFrame(IDFile file, PMString mediaId, PMPoint dropPoint);
// PlaceMediaFileInFrame with an empty media id (the tag is written, empty).
UIDRef PlaceFileInFrame(IDFile file, PMPoint dropPoint);

// panel_commands/MainPanelButtons.cpp: true on the copy-editing host (the locale's feature set
// has the high byte 0x02 or 0xFF).
bool IsCopyEditingHost();

// The button updaters of the panels, each for the selected node's kind ("" for no selection), and
// the main panel's language flag and name, which the panels' view runs when a panel is shown.
// panel_commands/MainPanelButtons.cpp
void UpdateMainPanelButtons(const PMString& kind);
// panel_commands/BrowserButtons.cpp
void UpdateLibraryButtons(const PMString& nodeKind);
void UpdateExtensionButtons(const PMString& nodeKind);
// panel_commands/BrowserCommands.cpp
void UpdateContentBrowserButtons(const PMString& nodeKind);
void UpdateTemplateSectionButton(const PMString& nodeKind);
// panel_commands/WorkBoxCommands.cpp
void UpdateWorkBoxButtons(const PMString& itemType);
// panel_commands/ImageViewerCommands.cpp
void UpdateImageViewerButtons(PMString itemType);
// panel_commands/SessionCommands.cpp
void ShowLanguageFlagAndName(int32 languageIndex);
