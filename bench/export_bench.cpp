// The items of one page written to the content server as new items, one size a process.
//
//   bench_page_export COUNT [--folder FOLDER]
//       a host session with the plug-in registered from its resources and started (as
//       publish-shell starts it), the connection options pointing at the loopback content server
//       (its demo data; no log in: the session and user checks are off); a new document whose
//       first page holds COUNT rectangles on one layer, of every ten the first three grouped and
//       that group grouped with the fourth. The page's items are then made new server items under
//       the demo page "page-2" as saving a page makes its new items (CreateSnippetsForNewItems): a
//       snippet per group and one for the rest, each item made, given its GroupID and its
//       attribute XML (Z-Index, the groups' transformation and the rest). Prints
//       "export <seconds> s, <n> items"; the exit code is 0 when the server stored every item.
// The stand-in's journal is off during the run, as in the publishing benchmark.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "IPlugIn.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "plugin_frame/IMTFacade.h"
#include "document_helpers/LayerHelpers.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PageItemCollections.h"
#include "document_sync/NewServerItems.h"
#include "host/Journal.h"
#include "page_builder/DocumentHelpers.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

bool SetOption(const PMString& key, const std::string& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return false;
  facade->SetValue(key, PMString(value.c_str()));
  return true;
}

// The page's items: count rectangles, in every ten the first three grouped and that group grouped
// with the fourth. false when the host made fewer.
bool FillPage(const UIDRef& document, UID page, int count) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef layer = GetSpreadLayerByName(document, page, PMString("Layer 1"));
  InterfacePtr<IGeometry> pageGeometry(UIDRef(document.GetDataBase(), page), kGeometryIID);
  if (!items || !layer.IsValid() || !pageGeometry) return false;
  const PMRect onPage = pageGeometry->GetBoundsInPasteboard();
  IDataBase* db = document.GetDataBase();
  for (int first = 0; first < count; first += 10) {
    UIDList block(db);
    for (int i = first; i < count && i < first + 10; ++i) {
      const PMReal x = onPage.Left() + 20 + (i % 50) * 10, y = onPage.Top() + 20 + (i / 50 % 20) * 10;
      const UIDRef rectangle = items->CreateRectangle(layer, PMRect(x, y, x + 8, y + 8));
      if (!rectangle.IsValid()) return false;
      block.Append(rectangle.GetUID());
    }
    if (block.Length() < 4) continue;
    UIDList three(db);
    for (int32 i = 0; i < 3; ++i) three.Append(block[i]);
    const UIDRef inner = items->Group(three);
    if (!inner.IsValid()) return false;
    UIDList outer(inner);
    outer.Append(block[3]);
    if (!items->Group(outer).IsValid()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s COUNT [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::string folder = std::filesystem::temp_directory_path().string();
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--folder" && i + 1 < argc) folder = argv[++i];
    else return 2;
  }

  qvtest::ContentServer server;
  server.Open();
  std::ostringstream shown;  // what the shell would print: not measured
  HostShell shell(shown, folder);
  if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "export: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  host::GetJournal().SetRecording(false);
  if (!SetOption(kURLOptionKey, server.Url()) || !SetOption(kUsernameOptionKey, "demo") ||
      !SetOption(kLanguageIndexOptionKey, "0") || !SetOption(kProjectFolderOptionKey, folder) ||
      !SetOption(kServerHostOptionKey, "127.0.0.1")) {
    std::fprintf(stderr, "export: no option store\n");
    return 1;
  }
  const UIDRef document = CreateDefaultDocument();
  InterfacePtr<IPageList> pages(document, kPageListIID);
  const UID page = pages && pages->GetPageCount() > 0 ? pages->GetNthPageUID(0) : kInvalidUID;
  if (page == kInvalidUID || !FillPage(document, page, count)) {
    std::fprintf(stderr, "export: the page of %d items was not made\n", count);
    return 1;
  }
  UIDList onPage(document.GetDataBase());
  ReadPageItemsOnPage(page, document, kFalse, &onPage);

  const auto start = std::chrono::steady_clock::now();
  const NewItemsCount made = CreateSnippetsForNewItems(PMString("page-2"), onPage, 0);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  shell.Stop();
  std::printf("export %.4f s, %d items\n", took, made.stored);
  if (made.stored != count) {
    std::fprintf(stderr, "export: %d of %d items stored (%d attempted, %d made)\n", made.stored, count, made.attempted,
                 made.made);
    return 1;
  }
  return 0;
}
