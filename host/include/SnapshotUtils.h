// Snapshots: raster images of a page or of page items drawn by the host's renderer, exported as
// JPEG into a writing stream. The image has bounds x scale x resolution / 72 pixels a side; a
// desired resolution below the minimum is raised to it, and one that would make an image over
// the host's limit (40 million pixels, 30000 a side) is lowered to fit, never below the minimum.
// A desired resolution of 0 or less makes no image: the status is kFailure.
#pragma once

#include <memory>

#include "HostTypes.h"
#include "IPMStream.h"
#include "PMMatrix.h"
#include "PMReal.h"
#include "PMRect.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDataBase;

namespace host::exporting {
struct SnapshotImage;
}

// A snapshot of one page (the page with its master items, as the PDF export draws it). The
// flags after the drawing flags, the transparency mode and the tolerance are accepted for the
// host's signature.
class SnapshotUtils {
 public:
  SnapshotUtils(const UIDRef& page, PMReal xScale, PMReal yScale, PMReal desiredResolution, PMReal minimumResolution,
                PMReal bleed, int32 drawingFlags, bool16 flag1, bool16 flag2, bool16 flag3, int32 transparencyMode,
                PMReal tolerance, bool16 flag4, bool16 flag5);
  ~SnapshotUtils();
  SnapshotUtils(const SnapshotUtils&) = delete;
  SnapshotUtils& operator=(const SnapshotUtils&) = delete;

  // kSuccess when the image was made.
  ErrorCode GetStatus() const;
  // The resolution the image is drawn at, pixels an inch: the one desired, raised to the minimum
  // or lowered to the host's limit; 0 without an image.
  PMReal GetResolution() const;
  // The image's size in pixels; 0 by 0 without an image.
  void GetPixelSize(int32* width, int32* height) const;
  // Writes the image as a baseline JPEG (the stand-in's quality 90 whatever encoding and
  // quality say) and flushes the stream.
  ErrorCode ExportImageToJPEG(IPMStream* stream, int32 encoding, int32 quality) const;

 private:
  std::unique_ptr<host::exporting::SnapshotImage> fImage;
};

// A snapshot of an area of the pasteboard (bounds, in pasteboard coordinates) onto which page
// items are drawn one by one, on white. The matrix, the colour-space family and the flags are
// accepted for the host's signature.
class SnapshotUtilsEx {
 public:
  SnapshotUtilsEx(const PMRect& bounds, const PMMatrix& matrix, IDataBase* db, PMReal xScale, PMReal yScale,
                  PMReal desiredResolution, PMReal minimumResolution, PMReal bleed, int32 colorSpaceFamily,
                  bool16 flag1, bool16 flag2);
  ~SnapshotUtilsEx();
  SnapshotUtilsEx(const SnapshotUtilsEx&) = delete;
  SnapshotUtilsEx& operator=(const SnapshotUtilsEx&) = delete;

  ErrorCode GetStatus() const;
  // As SnapshotUtils's.
  PMReal GetResolution() const;
  void GetPixelSize(int32* width, int32* height) const;
  // Draws the item (of the snapshot's database) with its children; the arguments after the
  // item are accepted for the host's signature. kFailure for an item of another database or
  // no page item.
  ErrorCode Draw(const UIDRef& item, int32 drawingFlags, bool16 flag1, PMReal tolerance, bool16 flag2,
                 int32 transparencyMode, const void* idleTimer, const void* drawMap, bool16 flag3);
  ErrorCode ExportImageToJPEG(IPMStream* stream, int32 encoding, int32 quality) const;

 private:
  std::unique_ptr<host::exporting::SnapshotImage> fImage;
  IDataBase* fDB;
  PMRect fBounds;
  PMReal fXScale;
  PMReal fYScale;
};

#pragma GCC visibility pop
