// The items of one page written to the content server as new items, one size a process.
//
//   bench_page_export COUNT [--folder FOLDER] [--native] [--shares]
//       a host session with the plug-in registered from its resources and started (as
//       publish-shell starts it), the connection options pointing at the loopback content server
//       (its demo data; no log in: the session and user checks are off); a new document whose
//       first page holds COUNT rectangles on one layer, of every ten the first three grouped and
//       that group grouped with the fourth. The page's items are then made new server items under
//       the demo page "page-2" as saving a page makes its new items (CreateSnippetsForNewItems): a
//       snippet per group and one for the rest, each item made, given its GroupID and its
//       attribute XML (Z-Index, the groups' transformation and the rest). Prints
//       "export <seconds> s, <n> items"; the exit code is 0 when the server stored every item.
//       With --native the server is a fast responder of the benchmark's own (bench/FastResponder.h)
//       that answers each call at once as the content server would (a new id for each item made,
//       success for each field and attribute XML stored), so that what is measured is the
//       plug-in's side and the connections, not the loopback server's Python; the exit code is 0
//       when every item was made and sent its attribute XML, and it was asked nothing else. With
//       --shares the run is sampled and the line ends in ", samples <plug-in> <stand-in>
//       <libraries>": whose code the run spent its time in (bench/CodeShares.h; the sampling
//       slows the run down).
//   bench_page_export COUNT --render [--folder FOLDER]
//       the same session and new document, its first page linked to the server page "page-render";
//       the page is rendered from a publish-XML rendition file of COUNT rectangles written in the
//       folder (RenderPageFromFile: as a page render builds what the server's rendition gives, no
//       call made). Prints "render <seconds> s, <n> items"; the exit code is 0 when the page then
//       holds every rectangle of the file.
// The stand-in's journal is off during the run, as in the publishing benchmark.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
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
#include "bench/CodeShares.h"
#include "bench/FastResponder.h"
#include "document_helpers/DocumentChangeBurst.h"
#include "plugin_frame/IMTFacade.h"
#include "document_helpers/LayerHelpers.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/NewServerItems.h"
#include "document_sync/Render.h"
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
// with the fourth. false when the host made fewer. The set-up is one burst, as a script's would be:
// the plug-in's review tree follows it once, not after each of its commands.
bool FillPage(const UIDRef& document, UID page, int count) {
  const DocumentChangeBurst burst;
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

// A rendition of the page "page-render" holding count rectangles of distinct ids, all within the
// page.
std::string RenditionOfRectangles(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pages><Page Number=\"1\" QuorvaneID=\"page-render\">";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    xml += "<Rectangle Z-Index=\"" + n + "\" X=\"" + std::to_string(20 + (i % 20) * 8) + "\" Y=\"" +
           std::to_string(20 + (i / 20 % 25) * 8) + "\" Width=\"6\" Height=\"6\" QuorvaneID=\"frame-" + n + "\"/>";
  }
  return xml + "</Page></Pages>\n";
}

// The native server's answers, as the content server answers the calls that making new items
// sends; what it was asked, for the check that every item was made and sent.
class NativeServer {
 public:
  NativeServer() : fResponder([this](const std::string& request) { return Answer(request); }) {}
  std::string Url() const { return fResponder.Url(); }
  bool Listening() const { return fResponder.Listening(); }
  int Made() const { return fMade.load(); }
  int AttributesStored() const { return fAttributes.load(); }
  std::set<std::string> Unanswered() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fUnanswered;
  }

 private:
  std::string Answer(const std::string& request) {
    const std::string op = bench::SoapOperation(request);
    if (op == "AddItem") {
      char id[64];
      std::snprintf(id, sizeof id, "{BE4C0000-0000-4000-8000-%012d}", ++fMade);
      return bench::SoapReply(op, id);
    }
    if (op == "SetAttributesByXml") {
      ++fAttributes;
      return bench::SoapReply(op, "SUCCESS");
    }
    if (op == "SetDataFieldValue") return bench::SoapReply(op, "1");
    if (op == "DeleteItem") return bench::SoapReply(op, "SUCCESS");
    if (op == "LogOut") return bench::SoapResponse(op, "");  // when the shell stops
    std::lock_guard<std::mutex> lock(fMutex);
    fUnanswered.insert(op);
    return bench::SoapReply(op, "");
  }

  std::atomic<int> fMade{0};
  std::atomic<int> fAttributes{0};
  mutable std::mutex fMutex;
  std::set<std::string> fUnanswered;
  bench::FastResponder fResponder;  // last: it answers from its thread until it goes
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s COUNT [--folder FOLDER] [--native] [--shares] | COUNT --render [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::string folder = std::filesystem::temp_directory_path().string();
  bool native = false;
  bool sampled = false;
  bool render = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (option == "--native") native = true;
    else if (option == "--shares") sampled = true;
    else if (option == "--render") render = true;
    else return 2;
  }
  if (render && (native || sampled)) return 2;

  std::unique_ptr<qvtest::ContentServer> server;
  std::unique_ptr<NativeServer> responder;
  std::string url;
  if (native) {
    responder = std::make_unique<NativeServer>();
    if (!responder->Listening()) {
      std::fprintf(stderr, "export: the fast responder did not start\n");
      return 1;
    }
    url = responder->Url();
  } else if (!render) {
    server = std::make_unique<qvtest::ContentServer>();
    server->Open();
    url = server->Url();
  }
  std::ostringstream shown;  // what the shell would print: not measured
  HostShell shell(shown, folder);
  if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "export: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  host::GetJournal().SetRecording(false);
  if (!SetOption(kURLOptionKey, url) || !SetOption(kUsernameOptionKey, "demo") ||
      !SetOption(kLanguageIndexOptionKey, "0") || !SetOption(kProjectFolderOptionKey, folder) ||
      !SetOption(kServerHostOptionKey, "127.0.0.1")) {
    std::fprintf(stderr, "export: no option store\n");
    return 1;
  }
  const UIDRef document = CreateDefaultDocument();
  InterfacePtr<IPageList> pages(document, kPageListIID);
  const UID page = pages && pages->GetPageCount() > 0 ? pages->GetNthPageUID(0) : kInvalidUID;
  if (render) {
    if (page == kInvalidUID) {
      std::fprintf(stderr, "render: the document has no page\n");
      return 1;
    }
    SetPageItemTag(UIDRef(document.GetDataBase(), page), PMString("QuorvaneID"), PMString("page-render"));
    const std::string path = (std::filesystem::path(folder) / "page-render.xml").string();
    std::ofstream(path, std::ios::binary) << RenditionOfRectangles(count);
    const auto start = std::chrono::steady_clock::now();
    const bool built = RenderPageFromFile(document, PMString("page-render"), PMString(path.c_str()));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    UIDList onPage(document.GetDataBase());
    ReadPageItemsOnPage(page, document, kFalse, &onPage);
    const int made = onPage.Length();
    shell.Stop();
    std::printf("render %.4f s, %d items\n", took, made);
    if (!built || made != count) {
      std::fprintf(stderr, "render: %d of %d items on the page%s\n", made, count, built ? "" : ", the render failed");
      return 1;
    }
    return 0;
  }
  if (page == kInvalidUID || !FillPage(document, page, count)) {
    std::fprintf(stderr, "export: the page of %d items was not made\n", count);
    return 1;
  }
  UIDList onPage(document.GetDataBase());
  ReadPageItemsOnPage(page, document, kFalse, &onPage);

  bench::CodeShares shares;  // the modules as loaded now
  if (sampled) shares.Start();
  const auto start = std::chrono::steady_clock::now();
  const NewItemsCount made = CreateSnippetsForNewItems(PMString("page-2"), onPage, 0);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  shares.Stop();

  shell.Stop();
  std::printf("export %.4f s, %d items", took, made.stored);
  if (sampled)
    std::printf(", samples %llu %llu %llu", static_cast<unsigned long long>(shares.plugin),
                static_cast<unsigned long long>(shares.standin), static_cast<unsigned long long>(shares.libraries));
  std::printf("\n");
  if (made.stored != count) {
    std::fprintf(stderr, "export: %d of %d items stored (%d attempted, %d made)\n", made.stored, count, made.attempted,
                 made.made);
    return 1;
  }
  if (responder) {
    for (const std::string& op : responder->Unanswered()) std::fprintf(stderr, "export: no answer for %s\n", op.c_str());
    if (!responder->Unanswered().empty() || responder->AttributesStored() != count) {
      std::fprintf(stderr, "export: %d items made, %d sent their attribute XML, of %d\n", responder->Made(),
                   responder->AttributesStored(), count);
      return 1;
    }
  }
  return 0;
}
