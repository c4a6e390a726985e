// The image viewer panel's commands: reloading the image library's tree, showing the selected
// folder's thumbnails, finding images in the selected folder and the panel's two buttons.
#pragma once

#include "PMString.h"
#include "panel_commands/PanelButtonStates.h"

// Rebuilds the tree from the library's start node when the id is empty or the root's; otherwise
// re-reads the item's children when the server still knows it, or drops its node and selects its
// parent. Then the selected folder's thumbnails are shown. While nobody is logged in the tree and
// the grid are emptied.
void ReloadImageViewer(PMString itemId);
// Shows the thumbnails of the selected node when its kind is a folder (IsFolderKind); otherwise
// the grid stays empty.
void OpenImageViewerFolder();
// Asks for a search text and shows what the server finds for it in the selected node; tells the
// user when no thumbnail could be shown.
void ShowImageViewerFind();
// The find and refresh buttons are enabled for a media folder and disabled otherwise.
void UpdateImageViewerButtons(SelectedKind selected);
