// The JPEG snapshots of snapshot mode, which a publishing run writes in place of its book and
// exports, and which a page or item snapshot of the panels writes too. The log is optional;
// without one nothing is logged.
#pragma once

#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

class PublishLog;

// A JPEG of the document's first page (firstPage set), or of all its page items on visible layers
// over their joint bounds. Answers the file written, "" when none was.
PMString MakeSnapshots(const UIDRef& document, const PMString& snapshotFile, const PMString& snapshotResolution,
                       int16 firstPage, PublishLog* log = nullptr);
// The page items of every spread, then of every master spread, layer by layer from the bottom
// layer up (the order they are painted); only visible layers unless allLayers is set.
UIDList CollectSnapshotItems(const UIDRef& document, int16 allLayers);
// The JPEG writers answer the written file's full path, "" when nothing was written (also for
// a resolution that is no number above 0, which is logged).
PMString ExportItemsSnapshotJpeg(const UIDRef& document, const UIDList& items, const PMString& file,
                                 const PMString& resolution, PublishLog* log = nullptr);
PMString ExportPageSnapshotJpeg(const UIDRef& document, UID pageUid, const PMString& file, const PMString& resolution,
                                PublishLog* log = nullptr);
