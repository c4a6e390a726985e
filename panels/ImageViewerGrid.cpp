#include "panels/ImageViewerGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "IControlView.h"
#include "IDocumentCommands.h"
#include "IIntData.h"
#include "IPanelControlData.h"
#include "IPanorama.h"
#include "IPictureData.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "RsrcSpec.h"
#include "StreamUtil.h"
#include "TaskProgressBar.h"
#include "WidgetBaseIds.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/ProjectFolder.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"
#include "panels/PanelWidgets.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

IControlView* FindViewerWidget(WidgetID widget) { return FindPanelWidget(widget, kImageViewerWidgetID); }

// The cell's own widget with the id: the cell itself when it is the cell's root.
IControlView* FindInCell(IControlView* cell, WidgetID widget) {
  if (!cell) return nullptr;
  if (cell->GetWidgetID() == widget) return cell;
  InterfacePtr<IPanelControlData> parts(cell, kPanelControlDataIID);
  return parts ? parts->FindWidget(widget, 9999) : nullptr;
}

void SetContentHeight(int32 height) {
  InterfacePtr<IIntData> content(FindViewerWidget(kImageViewerScrollPanelWidgetID), IID_IIVCONTENTHEIGHT);
  if (content) content->Set(height);
}

// Tells the user that the image list stopped loading after the items handled, of all it holds,
// and why: the reason of the call that failed. A call that a user action's time bound refused is
// named by the end of that action (AlertCallFailed).
void AlertImageListStopped(const ServiceOutcome& failed, int32 handled, int32 count) {
  if (failed.Status() == CallStatus::kPastActionBound) return;
  PMString done, all;
  done.AppendNumber(handled);
  all.AppendNumber(count);
  PMString text = KeyTextWithParameters(kFolionetStringPrefix "kIVLoadingStoppedStringKey", {done, all});
  PMString reason = CallFailedText(failed);
  reason.Translate();
  text.Append(PMString(" ", kFalse));
  text.Append(reason);
  text.SetTranslatable(kFalse);
  CAlert::ErrorAlert(text);
}

}  // namespace

void ScrollThumbnailGridToTop() {
  InterfacePtr<IPanorama> panorama(FindViewerWidget(kImageViewerScrollPanelWidgetID), kPanoramaIID);
  if (!panorama) return;
  InterfacePtr<ISubject> subject(panorama, kSubjectIID);
  if (subject) subject->ModelChange(kPanoramaChangedMessage, kPanoramaIID, nullptr);
  panorama->ScrollTo_neg(PMPoint(0.0, 0.0), kTrue);
}

namespace {

PMString Joined(const PMString& folder, const PMString& name) {
  IDFile path(folder);
  FileUtils::AppendPath(&path, name);
  return FileUtils::SysFileToPMString(path);
}

// The image cache folder, made when missing; "" when the options name none that is safe.
PMString ImageCacheFolder() {
  const PMString projectFolder = OptionValue(kProjectFolderOptionKey);
  const PMString serverHost = OptionValue(kServerHostOptionKey);
  if (!IsAbsoluteProjectFolder(projectFolder) || !downloads::IsSafePathComponent(serverHost)) return PMString();
  const PMString folder = Joined(Joined(projectFolder, serverHost), PMString("ImageViewer"));
  if (!FileUtils::CreateFolderIfNeeded(IDFile(folder), kTrue)) return PMString();
  return folder;
}

}  // namespace

int32 ThumbnailGridColumns(PMReal containerWidth, PMReal cellWidth) {
  const double pitch = double(cellWidth) + kIVGridSpacing;
  if (pitch <= 0) return 1;
  const double columns = std::floor((double(containerWidth) - kIVGridSpacing) / pitch);
  return columns < 1 ? 1 : static_cast<int32>(std::min(columns, 1.0e6));
}

PMPoint ThumbnailCellOrigin(int32 index, int32 columns, PMReal cellWidth, PMReal cellHeight) {
  if (columns < 1) columns = 1;
  const int32 column = index % columns;
  const int32 row = index / columns;
  return PMPoint(column * (double(cellWidth) + kIVGridSpacing) + kIVGridSpacing,
                 row * (double(cellHeight) + kIVGridSpacing) + kIVGridSpacing);
}

PMString FindCachedImageFile(const PMString& base) {
  static const char* const kExtensions[] = {".jpg", ".jpeg", ".png", ".gif"};
  for (const char* extension : kExtensions) {
    const IDFile file(base + PMString(extension));
    if (!FileUtils::DoesFileExist(file) || FileUtils::IsDirectory(file)) continue;
    const PMString path = FileUtils::SysFileToPMString(file);
    if (downloads::HoldsImageOfItsKind(path)) return path;
    // Bytes that are not the picture the name claims are no cached copy: they go, so that the
    // picture is fetched again.
    FileUtils::DeleteFile(file);
  }
  return PMString();
}

namespace {

PMString FindCachedFileOf(const PMString& mediaId, const char* suffix) {
  if (!downloads::IsSafePathComponent(mediaId)) return PMString();
  const PMString folder = ImageCacheFolder();
  if (folder.IsEmpty()) return PMString();
  return FindCachedImageFile(Joined(folder, mediaId + PMString(suffix, kFalse)));
}

}  // namespace

PMString FindCachedThumbnail(const PMString& mediaId) { return FindCachedFileOf(mediaId, "_th"); }

PMString FindCachedMediaFile(const PMString& mediaId) { return FindCachedFileOf(mediaId, ""); }

bool AddThumbnailCell(const IDFile& file, const PMString& mediaId, const PMString& caption) {
  IControlView* container = FindViewerWidget(kImageViewerGridWidgetID);
  InterfacePtr<IPanelControlData> cells(container, kPanelControlDataIID);
  if (!cells) return false;
  // The file is opened before the cell is made, so that an unreadable file leaves nothing behind.
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamReadLazy(IDFile(file), 1, 0x3F3F3F3F, 0x3F3F3F3F));
  if (!stream) return false;
  const int32 index = cells->Length();
  InterfacePtr<IControlView> cell(static_cast<IControlView*>(::CreateObject(
      nullptr, RsrcSpec(WLocaleSetting::GetLocale(), kFolionetPluginID, kViewRsrcType, kIVCellViewRsrcID),
      kControlViewIID)));
  if (!cell) return false;
  InterfacePtr<IStringData> id(FindInCell(cell, kImageViewerCellWidgetID), kWidgetStringDataIID);
  if (id) id->Set(mediaId);
  InterfacePtr<ITextControlData> text(FindInCell(cell, kImageViewerCellCaptionWidgetID), kTextControlDataIID);
  if (text) {
    PMString shown = caption;
    shown.SetTranslatable(kFalse);
    text->SetString(shown, kTrue, kFalse);
  }
  InterfacePtr<IPictureData> picture(FindInCell(cell, kImageViewerCellPictureWidgetID), kPictureDataIID);
  if (picture) picture->SetPictureFile(file);
  if (!cells->AddWidget(cell)) return false;

  PMRect grid = container->GetFrame();
  const PMRect frame = cell->GetFrame();
  const int32 columns = ThumbnailGridColumns(grid.Width(), frame.Width());
  cell->MoveTo(ThumbnailCellOrigin(index, columns, frame.Width(), frame.Height()), kTrue);
  cell->SetFrameBinding(1);
  grid.Bottom(grid.Top() + cell->GetFrame().Bottom() + kIVGridSpacing);
  container->SetFrame(grid, kTrue);
  return true;
}

void RelayoutThumbnailGrid() {
  IControlView* container = FindViewerWidget(kImageViewerGridWidgetID);
  InterfacePtr<IPanelControlData> cells(container, kPanelControlDataIID);
  if (!cells || cells->Length() == 0) return;
  PMRect grid = container->GetFrame();
  for (int32 i = 0; i < cells->Length(); ++i) {
    IControlView* cell = cells->GetWidget(i);
    if (!cell) continue;
    const PMRect frame = cell->GetFrame();
    const int32 columns = ThumbnailGridColumns(grid.Width(), frame.Width());
    cell->MoveTo(ThumbnailCellOrigin(i, columns, frame.Width(), frame.Height()), kTrue);
    cell->SetFrameBinding(1);
    grid.Bottom(grid.Top() + cell->GetFrame().Bottom() + kIVGridSpacing);
  }
  container->SetFrame(grid, kTrue);
  SetContentHeight(static_cast<int32>(grid.Height()));
  ScrollThumbnailGridToTop();
}

void ClearThumbnailGrid() {
  IControlView* container = FindViewerWidget(kImageViewerGridWidgetID);
  InterfacePtr<IPanelControlData> cells(container, kPanelControlDataIID);
  if (!cells) return;
  cells->ReleaseAll();
  // The container shrinks to its top: a fill that shows nothing leaves nothing to scroll over.
  PMRect grid = container->GetFrame();
  grid.Bottom(grid.Top());
  container->SetFrame(grid, kTrue);
  SetContentHeight(0);
  ScrollThumbnailGridToTop();
}

void ClearGridSelection() {
  InterfacePtr<IPanelControlData> cells(FindViewerWidget(kImageViewerGridWidgetID), kPanelControlDataIID);
  if (!cells) return;
  for (int32 i = 0; i < cells->Length(); ++i) {
    IControlView* cell = cells->GetWidget(i);
    IControlView* caption = FindInCell(cell, kImageViewerCellCaptionWidgetID);
    if (caption && caption->IsHilited()) {
      cell->Unhilite();
      cell->Invalidate();
    }
  }
}

std::vector<ImageListEntry> ParseImageList(const PMString& list) {
  std::vector<ImageListEntry> entries;
  for (const PMString& entry : SplitString(list, PMString(";"))) {
    if (entry.IsEmpty() || entry.IndexOf(PMString("|")) < 0) continue;
    const K2Vector<PMString> pieces = SplitString(entry, PMString("|"));
    const PMString id = pieces.empty() ? PMString() : pieces[0];
    // The id names a file of the cache: an id that is no plain file name is never looked up nor
    // downloaded.
    if (!downloads::IsSafePathComponent(id)) continue;
    // An id without a name piece is captioned with the id.
    entries.push_back({id, pieces.size() > 1 && !pieces[1].IsEmpty() ? pieces[1] : id});
  }
  return entries;
}

int32 FillThumbnailGrid(const PMString& folderId, const PMString& searchText) {
  AcquireWaitCursor wait;
  ClearThumbnailGrid();
  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> list =
      searchText.IsEmpty() ? client->GetImagesIDsNames(folderId) : client->SearchImagesIdsAndNames(folderId, searchText);
  // A list that never came, or that the server refused with a reason of its own, is no empty
  // folder: the cause is told.
  if (AlertIfCallFailedWithCause(list.Outcome())) return -1;
  if (list.value().IsEmpty()) return 0;
  return AddImageListThumbnails(*list);
}

int32 AddImageListThumbnails(const PMString& list) {
  ServiceClient* client = GetPanelServiceClient();
  const std::vector<ImageListEntry> entries = ParseImageList(list);
  // A long list, whose thumbnails may each cost a few server calls, shows the host's progress bar:
  // the user sees the load go on and may stop it, keeping the cells shown so far.
  std::unique_ptr<TaskProgressBar> progress;
  if (entries.size() > kThumbnailsWithoutProgress)
    progress = std::make_unique<TaskProgressBar>(PMString(kFolionetStringPrefix "kIVLoadingThumbnailsStringKey"),
                                                 static_cast<int32>(entries.size()));
  int32 shown = 0;
  // The first call the server does not answer ends the load: the cells shown so far stay, and the
  // user is told how far it came and why the rest did not come (the session ended, the server
  // cannot be reached).
  int32 handled = 0;
  for (const ImageListEntry& entry : entries) {
    if (progress) {
      if (progress->WasCancelled()) break;
      PMString task = entry.caption;
      task.SetTranslatable(kFalse);
      progress->DoTask(task);
    }
    const PMString cached = FindCachedThumbnail(entry.id);
    bool added = false;
    if (cached.IsEmpty()) {
      PMString caption;
      const ServiceResult<PMString> file = client->DownloadMediaItemThumbNail(entry.id, PMString("ImageViewer"), caption);
      // A thumbnail the server answered for but that could not be kept only leaves its cell out.
      if (file.Failed() && file.Status() != CallStatus::kNotDownloaded) {
        AlertImageListStopped(file.Outcome(), handled, static_cast<int32>(entries.size()));
        break;
      }
      if (!file.value().IsEmpty()) added = AddThumbnailCell(IDFile(*file), entry.id, caption);
    } else {
      added = AddThumbnailCell(IDFile(cached), entry.id, entry.caption);
    }
    if (added) ++shown;
    ++handled;
  }
  IControlView* container = FindViewerWidget(kImageViewerGridWidgetID);
  if (container) {
    SetContentHeight(static_cast<int32>(container->GetFrame().Height()));
    ScrollThumbnailGridToTop();
    container->MoveTo(PMPoint(0.0, 0.0), kTrue);
  }
  return shown;
}

void ShowImageInfo(const PMString& mediaId) {
  ServiceClient* client = GetPanelServiceClient();
  struct Line {
    WidgetID widget;
    const char* label;
    const char* separator;
    PMString value;
  };
  // A line whose question failed shows empty; the failure is told once the lines are shown.
  CallFailures calls;
  PMString size = calls.Take(client->GetDataFieldValue(mediaId, PMString("Size")));
  if (!size.IsEmpty()) size.Append(PMString(" ") + Translated(kFolionetStringPrefix "kIVImageInfoBytes"));
  const Line lines[] = {
      {kImageViewerInfoNameWidgetID, kFolionetStringPrefix "kMTItemNameStringKey", ": ", calls.Take(client->GetItemNameByID(mediaId))},
      {kImageViewerInfoDisplayNameWidgetID, kFolionetStringPrefix "kMTItemDisplayNameStringKey", ": ",
       calls.Take(client->GetItemDisplayNameByID(mediaId))},
      {kImageViewerInfoDimensionsWidgetID, kFolionetStringPrefix "kIVImageInfoSizeDimensions", " ",
       calls.Take(client->GetDataFieldValue(mediaId, PMString("Dimensions")))},
      {kImageViewerInfoFormatWidgetID, kFolionetStringPrefix "kIVImageInfoFormat", " ",
       calls.Take(client->GetDataFieldValue(mediaId, PMString("Mime Type")))},
      {kImageViewerInfoSizeWidgetID, kFolionetStringPrefix "kIVImageInfoSize", " ", size},
  };
  ITextControlData* texts[5] = {};
  for (size_t i = 0; i < 5; ++i) {
    IControlView* widget = FindViewerWidget(lines[i].widget);
    texts[i] = widget ? static_cast<ITextControlData*>(widget->QueryInterface(kTextControlDataIID)) : nullptr;
  }
  const bool complete = std::all_of(std::begin(texts), std::end(texts), [](ITextControlData* t) { return t != nullptr; });
  for (size_t i = 0; i < 5; ++i) {
    if (complete) {
      PMString text = Translated(lines[i].label);
      text.Append(PMString(lines[i].separator));
      if (!lines[i].value.IsEmpty()) text.Append(lines[i].value);
      text.SetTranslatable(kFalse);
      texts[i]->SetString(text, kTrue, kFalse);
    }
    if (texts[i]) texts[i]->Release();
  }
  AlertIfCallsFailed(calls);
}

void ShowInfoPreview(const IDFile& file) {
  IControlView* picture = FindViewerWidget(kImageViewerInfoPictureWidgetID);
  InterfacePtr<IBoolData> reload(picture, kBoolDataIID);
  InterfacePtr<IPictureData> data(picture, kPictureDataIID);
  if (reload) reload->Set(kTrue);
  if (data) data->SetPictureFile(file);
  if (picture) picture->Invalidate();
}

void ShowImageViewerInfoArea(bool16 show) {
  HidePanelWidget(kImageViewerInfoAreaWidgetID, show ? kFalse : kTrue, kImageViewerWidgetID);
}
