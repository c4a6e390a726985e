// The image viewer's media list, the server's "id|name;id|name;..." reply: the input as UTF-8
// text through ParseImageList, then into the image viewer panel's grid (AddImageListThumbnails)
// in a session with the plug-in registered, its options naming a cache that holds the thumbnails
// of the ids "m1" and "m2", and a server URL on which nothing listens (every download fails).
//
// Invariants: the entries are those of a plain reading of the list, in order (every ";" piece
// holding a "|": the id before it, the name after it up to the next "|", the id when that is
// empty), every id a plain file name; a grid cell is added exactly for the entries with a cached
// thumbnail before the first entry without one, in order, holding the entry's id: that entry's
// download is the first call the server does not answer, which ends the load with one error alert
// saying after how many of the list's entries it stopped and why (and none without such an entry); a list of more than kThumbnailsWithoutProgress
// entries, and only such a list, loads under one progress bar; nothing is written outside the
// cache folder; no host failure, no reference held beyond those held before.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "FuzzPlugIn.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "IColor.h"  // IStringData
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/ScriptedUser.h"
#include "host/Session.h"
#include "host/UI.h"
#include "panels/ImageViewerGrid.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/ItemTrees.h"
#include "service_client/Downloads.h"

namespace {

// The image viewer's cache folder of the logged-in session.
std::string CacheFolder() { return qv::fuzz::TemporaryFolder() + "/projects/127.0.0.1/ImageViewer"; }

// The alert of a load that stopped at an unanswered call after the entries handled, of all.
std::string StoppedAlert(size_t handled, size_t count) {
  PMString text(kFolionetStringPrefix "kIVLoadingStoppedStringKey");
  text.Translate();
  PMString done, all;
  done.AppendNumber(static_cast<int32>(handled));
  all.AppendNumber(static_cast<int32>(count));
  StringUtils::ReplaceStringParameters(&text, done, all);
  PMString reason(kFolionetStringPrefix "kServerUnansweredStringKey");
  reason.Translate();
  return text.GetUTF8String() + " " + reason.GetUTF8String();
}

// The plain reading of the list that the parser must agree with.
std::vector<ImageListEntry> Expected(const std::u16string &list) {
  std::vector<ImageListEntry> entries;
  size_t from = 0;
  while (from <= list.size()) {
    size_t end = list.find(u';', from);
    if (end == std::u16string::npos) end = list.size();
    const std::u16string piece = list.substr(from, end - from);
    const size_t bar = piece.find(u'|');
    if (bar != std::u16string::npos) {
      const PMString id(piece.substr(0, bar));
      const size_t next = piece.find(u'|', bar + 1);
      const std::u16string name = piece.substr(bar + 1, next == std::u16string::npos ? std::u16string::npos : next - bar - 1);
      if (downloads::IsSafePathComponent(id)) entries.push_back({id, name.empty() ? id : PMString(name)});
    }
    from = end + 1;
  }
  return entries;
}

std::vector<std::string> GridIds() {
  std::vector<std::string> ids;
  InterfacePtr<IPanelControlData> cells(host::ui::FindWidget(host::ui::GetPanel(kImageViewerWidgetID), kImageViewerGridWidgetID),
                                        kPanelControlDataIID);
  QV_FUZZ_CHECK(cells);
  for (int32 i = 0; i < cells->Length(); ++i) {
    IControlView *cell = cells->GetWidget(i);
    InterfacePtr<IStringData> id(cell && cell->GetWidgetID() == kImageViewerCellWidgetID ? cell
                                                                                : host::ui::FindWidget(cell, kImageViewerCellWidgetID),
                                 kWidgetStringDataIID);
    ids.push_back(id ? id->GetString().GetUTF8String() : std::string("<no id>"));
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qv::fuzz::StartSessionWithPlugIn();
  QV_FUZZ_CHECK(qv::fuzz::LogInToClosedServer() == CacheFolder());
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   4,   0,    0,    0,    3};
  qv::fuzz::WriteFile("projects/127.0.0.1/ImageViewer/m1_th.png", kPng, sizeof kPng);
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
  qv::fuzz::WriteFile("projects/127.0.0.1/ImageViewer/m2_th.jpg", kJpeg, sizeof kJpeg);
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  QV_FUZZ_CHECK(panels);
  panels->ShowPanelByWidgetID(kImageViewerWidgetID);
  QV_FUZZ_CHECK(host::ui::GetPanel(kImageViewerWidgetID));
  host::TakeFailures();
  host::GetJournal().Clear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const PMString list(std::string(reinterpret_cast<const char *>(data), size));
  const std::vector<ImageListEntry> entries = ParseImageList(list);
  const std::vector<ImageListEntry> expected = Expected(list.GetUTF16());
  QV_FUZZ_CHECK(entries.size() == expected.size());
  std::vector<std::string> cachedIds;
  bool unanswered = false;  // an entry without a cached thumbnail asks the closed server
  for (size_t i = 0; i < entries.size(); ++i) {
    QV_FUZZ_CHECK(entries[i].id == expected[i].id && entries[i].caption == expected[i].caption);
    QV_FUZZ_CHECK(downloads::IsSafePathComponent(entries[i].id));
    QV_FUZZ_CHECK(!entries[i].caption.IsEmpty());
    const bool cached = entries[i].id == PMString("m1") || entries[i].id == PMString("m2");
    if (!cached) unanswered = true;
    else if (!unanswered) cachedIds.push_back(entries[i].id.GetUTF8String());
  }

  const int32 heldBefore = host::HeldReferences();
  ClearThumbnailGrid();
  // A long list loads under the progress bar, which asks when the user cancels: never here.
  const bool longList = entries.size() > kThumbnailsWithoutProgress;
  if (longList) host::QueueAnswer("progress", "never");
  const size_t journalBefore = host::GetJournal().Size();
  const int32 shown = AddImageListThumbnails(list);
  QV_FUZZ_CHECK(shown == static_cast<int32>(cachedIds.size()));
  QV_FUZZ_CHECK(GridIds() == cachedIds);
  ClearThumbnailGrid();
  size_t bars = 0;
  size_t alerts = 0;
  const std::vector<host::JournalEntry> &journal = host::GetJournal().Entries();
  for (size_t i = 0; i < journal.size(); ++i) {
    const host::JournalEntry &entry = journal[i];
    if (i >= journalBefore && entry.kind == host::JournalKind::kDialog && entry.what == "progress") ++bars;
    if (i >= journalBefore && entry.kind == host::JournalKind::kAlert) {
      QV_FUZZ_CHECK(entry.what == "error" && entry.text == StoppedAlert(cachedIds.size(), entries.size()));
      ++alerts;
    }
    if (entry.kind == host::JournalKind::kFileWritten)
      QV_FUZZ_CHECK(entry.text.compare(0, CacheFolder().size() + 1, CacheFolder() + "/") == 0);
  }
  QV_FUZZ_CHECK(bars == (longList ? 1u : 0u));
  QV_FUZZ_CHECK(alerts == (unanswered ? 1u : 0u));
  QV_FUZZ_CHECK(host::QueuedAnswers() == 0);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
