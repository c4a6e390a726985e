// The image viewer panel's thumbnail grid, its information area and the local image cache: the
// grid is filled from the server's media list of a folder (or a search in it), each thumbnail a
// cell made from view resource 1304 that keeps its media item id; clicking a cell shows the
// information area with the image and the item's name, size and format.
#pragma once

#include <cstddef>
#include <vector>

#include "IDFile.h"
#include "IDTypes.h"
#include "PMPoint.h"
#include "PMString.h"
#include "plugin_frame/FolionetID.h"

// The view resource of one thumbnail cell.
constexpr int32 kIVCellViewRsrcID = 1304;

// Grid geometry, in points: cells sit 5 points apart and 5 points from the container's edges.
constexpr int32 kIVGridSpacing = 5;
// How many cells fit side by side in a container that wide; at least one, so that a container
// narrower than a cell still lays its cells out (one below the other).
int32 ThumbnailGridColumns(PMReal containerWidth, PMReal cellWidth);
// The left-top corner of the cell with that index (0: the first).
PMPoint ThumbnailCellOrigin(int32 index, int32 columns, PMReal cellWidth, PMReal cellHeight);

// One media item of the server's media list: its id and the caption shown under its thumbnail.
struct ImageListEntry {
  PMString id;
  PMString caption;
};
// The media items of the server's list "id|name;id|name;...", in order: every piece between ";"
// that holds a "|" gives the id before its first "|" and the name after it, up to the next "|"
// (the id when that name is empty or missing). An id that is no plain file name (it names a file
// of the cache) is left out.
std::vector<ImageListEntry> ParseImageList(const PMString& list);
// Empties the grid and fills it with the thumbnails of the folder's media items (the search text
// empty) or of those the server finds for the text in the folder. Answers the number of
// thumbnails shown: 0 when the list names no item or no thumbnail could be shown; -1 when the
// list's call went unanswered or found the session ended, which is told by its cause.
int32 FillThumbnailGrid(const PMString& folderId, const PMString& searchText);
// Appends the thumbnails of the list's media items to the grid: the cached thumbnail captioned
// with the list's name, else the one the server downloads captioned with the item's display name;
// an item without either is left out. A list of more than kThumbnailsWithoutProgress items shows
// the host's progress bar (title "kIVLoadingThumbnailsStringKey", a task per item): when the user
// cancels it, the items after that are left out. The first call the server does not answer ends
// the load too: the thumbnails added stay, and the user is told after how many of the list's items
// it stopped and why (the reason AlertCallFailed gives). Answers the number of thumbnails added.
constexpr size_t kThumbnailsWithoutProgress = 50;
int32 AddImageListThumbnails(const PMString& list);
// Appends a cell showing the file, keeping the media item id, captioned; false (nothing added)
// when the file cannot be opened or the grid is missing.
bool AddThumbnailCell(const IDFile& file, const PMString& mediaId, const PMString& caption);
void RelayoutThumbnailGrid();
// Tells the scrolling panel's observers that its bounds changed and scrolls it to the top.
void ScrollThumbnailGridToTop();
void ClearThumbnailGrid();
void ClearGridSelection();

void ShowImageInfo(const PMString& mediaId);
void ShowInfoPreview(const IDFile& file);
// Shows (flag set) or hides the information area.
void ShowImageViewerInfoArea(bool16 show);

// base + ".jpg", ".jpeg", ".png" or ".gif", the first that names an existing file holding the
// image its extension names; "" for none. A file whose bytes are not that image (a server's page
// kept from before) is deleted on the way.
PMString FindCachedImageFile(const PMString& base);
// The cached thumbnail of the media item ("<ProjectFolder>/<ServerHost>/ImageViewer/<id>_th.*"),
// making the cache folder when it is missing; "" when there is none, or when the media id or the
// server host is no plain folder or file name (they come from the server and the log-in).
PMString FindCachedThumbnail(const PMString& mediaId);
// The cached full media file of the media item ("<ProjectFolder>/<ServerHost>/ImageViewer/<id>.*"),
// on the same terms; "" when there is none.
PMString FindCachedMediaFile(const PMString& mediaId);
