// The review tree of a large document after one changed frame, one size a process.
//
//   bench_review PAGES [--folder FOLDER]
//       a host session with the plug-in registered from its resources and started (as
//       publish-shell starts it) and the review panel shown; a new document of PAGES pages with
//       one text frame on each page, linked to a field of a content item of its own (so the tree
//       has a group per page). The tree is built from the document (RefreshReviewTree, best of
//       three), then frames on pages spread over the document are changed one at a time through
//       the set-tag command, as a drop changes them: their field (the frame's node made again)
//       and their content item (the frame moves to a new group placed among the others). Each
//       change brings the tree up to date through the plug-in's observers. Prints
//       "review <pages> pages: rebuild <ms> ms, field changed <ms> ms, item changed <ms> ms"
//       (each change the best of its runs, the command included); the exit code is 0 when every
//       change left the tree's root in place (updated, not built again) and the frame in its new
//       place.
// The stand-in's journal is off during the run, as in the other benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IPageItem.h"
#include "IPanelMgr.h"
#include "IPlugIn.h"
#include "ILayer.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"
#include "item_trees/TreeQueries.h"
#include "host/Journal.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Numbered(const char* prefix, int n) {
  char text[48];
  std::snprintf(text, sizeof text, "%s-%06d", prefix, n);
  return text;
}

bool SetTagByCommand(const UIDRef& item, const char* key, const std::string& value) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!command) return false;
  InterfacePtr<IMTOptions> options(command, IID_IMTOPTIONS);
  if (!options) return false;
  options->SetValue(PMString(key), PMString(value.c_str()));
  command->SetItemList(UIDList(item));
  return CmdUtils::ProcessCommand(command) == kSuccess;
}

RVDataModel* ReviewModel() {
  InterfacePtr<IProjectTVDataModel> model(QueryReviewTreeDataModel());
  return dynamic_cast<RVDataModel*>(model.get());  // the tree view keeps it alive
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s PAGES [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int pages = std::atoi(argv[1]);
  std::string folder = std::filesystem::temp_directory_path().string();
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--folder")
      folder = argv[i + 1];
    else
      return 2;
  }

  std::ostringstream shown;  // what the shell would print: not measured
  HostShell shell(shown, folder);
  if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "review: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  host::GetJournal().SetRecording(false);
  InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  if (!panels || !docs || !items) {
    std::fprintf(stderr, "review: no panel manager, document or page-item utilities\n");
    return 1;
  }
  panels->ShowPanelByWidgetID(kReviewPanelWidgetID);

  const UIDRef document = docs->NewDocument(400, 400, PMRect(0, 0, 0, 0), 1, pages, PMString("Review"));
  InterfacePtr<IDocument> front(document, kDocumentIID);
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  InterfacePtr<ILayerList> layers(document, kLayerListIID);
  if (!front || !spreads || !layers || spreads->GetSpreadCount() != pages) {
    std::fprintf(stderr, "review: no document of %d pages\n", pages);
    return 1;
  }
  IDataBase* db = document.GetDataBase();
  std::vector<UIDRef> frames;
  {
    const DocumentChangeBurst burst;  // the set-up is one burst: the tree follows it once
    const UID documentLayer = layers->GetNthLayerUID(0);
    for (int p = 0; p < pages; ++p) {
      InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(p), kSpreadIID);
      const UIDRef layer(db, spread ? spread->QueryLayer(documentLayer) : kInvalidUID);
      const UIDRef frame = items->CreateTextFrame(layer, PMRect(-50, -50, 50, 50));
      InterfacePtr<ITagStore> tags(frame, kTagStoreIID);
      if (!tags) {
        std::fprintf(stderr, "review: no frame on page %d\n", p);
        return 1;
      }
      tags->SetTag(PMString(kServerIdTagKey), PMString(Numbered("frame", p).c_str()));
      tags->SetTag(PMString(kFieldNameTagKey), PMString("Title"));
      tags->SetTag(PMString("ItemReferenceID"), PMString(Numbered("content", p).c_str()));
      frames.push_back(frame);
    }
  }

  RVDataModel* model = ReviewModel();
  if (!model) {
    std::fprintf(stderr, "review: no review tree\n");
    return 1;
  }
  double rebuild = 1e9;
  for (int run = 0; run < 3; ++run) rebuild = std::min(rebuild, Seconds([&] { RefreshReviewTree(front.get()); }));

  // Frames spread over the document, each changed once per kind of change.
  const int changes = std::min(pages, 9);
  double field = 1e9, item = 1e9;
  bool inPlace = true;
  for (int c = 0; c < changes; ++c) {
    const int p = static_cast<int>((static_cast<long long>(pages) * (2 * c + 1)) / (2 * changes));
    const PMString root = model->GetRootId();
    field = std::min(field, Seconds([&] { SetTagByCommand(frames[p], kFieldNameTagKey, "Body"); }));
    const RVDataNode* node = model->FindReviewNode(PMString(Numbered("frame", p).c_str()));
    inPlace = inPlace && model->GetRootId() == root && node && node->GetFieldName() == PMString("Body");
    // A content item of its own, named to come between two others.
    const std::string moved = Numbered("content", p) + "-moved";
    item = std::min(item, Seconds([&] { SetTagByCommand(frames[p], "ItemReferenceID", moved); }));
    inPlace = inPlace && model->GetRootId() == root && model->GetParentId(PMString(Numbered("frame", p).c_str())) ==
                                                          PMString(moved.c_str());
  }
  shell.Stop();
  std::printf("review %d pages: rebuild %.3f ms, field changed %.3f ms, item changed %.3f ms (%.0fx, %.0fx)\n", pages,
              rebuild * 1000, field * 1000, item * 1000, rebuild / field, rebuild / item);
  if (!inPlace) {
    std::fprintf(stderr, "review: a change rebuilt the tree or left the frame elsewhere\n");
    return 1;
  }
  return 0;
}
