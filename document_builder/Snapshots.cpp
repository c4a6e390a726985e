// The JPEG snapshots of snapshot mode: the first page of a document, or all the page items of its
// spreads and master spreads over their joint bounds, drawn by the host's snapshot classes.
#include <memory>

#include "document_builder/Snapshots.h"

#include "ErrorUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ILayoutUtils.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "SnapshotUtils.h"
#include "StreamUtil.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingSteps.h"
#include "document_helpers/StringHelpers.h"

namespace {

constexpr uint32 kJpegFileType = 0x4A504547;  // "JPEG"

// Writes the snapshot's image as a JPEG file (its folder made, a file there replaced once the new
// one is whole); its full path, "" when nothing was written. The stream writes the file whole or
// not at all, so a JPEG that cannot be written (a full disk) leaves the file of that name as it
// was, and the global error string says why.
template <class Snapshot>
PMString WriteSnapshot(const Snapshot& snapshot, const PMString& file) {
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  if (snapshot.GetStatus() != kSuccess || file.IsEmpty()) return PMString();
  const IDFile target(file);
  const PMString folder = FileUtils::GetPathOnly(file);
  if (!folder.IsEmpty()) FileUtils::CreateFolderIfNeeded(IDFile(folder), kTrue);
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamWriteLazy(target, 1, kJpegFileType));
  if (!stream || snapshot.ExportImageToJPEG(stream.get(), 0, 0) != kSuccess) return PMString();
  return target.GetPath();
}

// The resolution the text gives, or 0 with an error in the log when it is none above 0.
PMReal SnapshotResolution(const PMString& resolution, const char* function, PublishLog* log) {
  const PMReal value = WideStringToReal(WideString(resolution));
  if (value > 0) return value;
  if (log)
    log->AddError(NonTranslatable(function), NonTranslatable("Snapshot resolution \"") + resolution +
                                        NonTranslatable("\" is not a number above 0; no snapshot written."));
  return 0;
}

// A snapshot the host draws at a lower resolution than asked (its image would pass the host's
// limits) is an error saying so, with the resolution and the pixels it is drawn at.
template <class Snapshot>
void ReportLoweredResolution(const Snapshot& snapshot, PMReal asked, const PMString& resolution, const char* function,
                             PublishLog* log) {
  if (!log || snapshot.GetStatus() != kSuccess) return;
  const PMReal drawn = snapshot.GetResolution();
  // A resolution the host raises to its minimum loses nothing; one it lowers draws fewer pixels
  // than asked for (a resolution as asked may come back a rounding apart).
  if (!(ToDouble(drawn) < ToDouble(asked) * (1.0 - 1e-9))) return;
  int32 width = 0, height = 0;
  snapshot.GetPixelSize(&width, &height);
  PMString message = NonTranslatable("Snapshot resolution \"") + resolution +
                     NonTranslatable("\" would make an image of more pixels than the host draws; it is drawn at ");
  message.AppendNumber(ToDouble(drawn), 2);
  message.Append(NonTranslatable(" pixels an inch instead ("));
  message.AppendNumber(width);
  message.Append(NonTranslatable(" x "));
  message.AppendNumber(height);
  message.Append(NonTranslatable(" pixels)."));
  log->AddError(NonTranslatable(function), message);
}

}  // namespace

PMString MakeSnapshots(const UIDRef& document, const PMString& snapshotFile, const PMString& snapshotResolution,
                       int16 firstPage, PublishLog* log) {
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // what fails below says why there, not what failed before
  if (firstPage != 0) {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    if (pages && pages->GetPageCount() > 0)
      return ExportPageSnapshotJpeg(document, pages->GetNthPageUID(0), snapshotFile, snapshotResolution, log);
    return PMString();
  }
  const UIDList items = CollectSnapshotItems(document, 0);
  if (items.Length() > 0) return ExportItemsSnapshotJpeg(document, items, snapshotFile, snapshotResolution, log);
  return PMString();
}

UIDList CollectSnapshotItems(const UIDRef& document, int16 allLayers) {
  UIDList items(document.GetDataBase());
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i)
    AppendSpreadItems(document.GetDataBase(), spreads->GetNthSpreadUID(i), allLayers, &items);
  InterfacePtr<IMasterSpreadList> masters(document, kMasterSpreadListIID);
  for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
    AppendSpreadItems(document.GetDataBase(), masters->GetNthMasterSpreadUID(i), allLayers, &items);
  return items;
}

PMString ExportItemsSnapshotJpeg(const UIDRef& document, const UIDList& items, const PMString& file,
                                 const PMString& resolution, PublishLog* log) {
  const PMReal dpi = SnapshotResolution(resolution, "ExportItemsSnapshotJpeg", log);
  InterfacePtr<ILayoutUtils> layout(UtilsBoss::QueryUtils<ILayoutUtils>());
  if (dpi <= 0 || !layout || items.Length() == 0) return PMString();
  const PMRect bounds = layout->GetItemsBounds(items, 3);
  IDataBase* db = items.GetDataBase() ? items.GetDataBase() : document.GetDataBase();
  SnapshotUtilsEx snapshot(bounds, PMMatrix(), db, 1.0, 1.0, dpi, 72.0, 0.0, 1, kFalse, kFalse);
  for (int32 i = 0; i < items.Length(); ++i)
    snapshot.Draw(items.GetRef(i), 512, kTrue, 7.0, kTrue, 3, nullptr, nullptr, kTrue);
  ReportLoweredResolution(snapshot, dpi, resolution, "ExportItemsSnapshotJpeg", log);
  return WriteSnapshot(snapshot, file);
}

PMString ExportPageSnapshotJpeg(const UIDRef& document, UID pageUid, const PMString& file, const PMString& resolution,
                                PublishLog* log) {
  const PMReal dpi = SnapshotResolution(resolution, "ExportPageSnapshotJpeg", log);
  if (dpi <= 0) return PMString();
  const SnapshotUtils snapshot(UIDRef(document.GetDataBase(), pageUid), 1.0, 1.0, dpi, 72.0, 0.0, 4096, kTrue, kFalse,
                               kFalse, 3, 7.0, kTrue, kFalse);
  ReportLoweredResolution(snapshot, dpi, resolution, "ExportPageSnapshotJpeg", log);
  return WriteSnapshot(snapshot, file);
}
