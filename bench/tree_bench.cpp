// A folder of many children opened in the project tree, one size a process.
//
//   bench_tree COUNT [--kind KIND] [--folder FOLDER]
//       a host session with the plug-in registered from its resources and started (as
//       publish-shell starts it), the main panel shown and the connection options pointing at the
//       loopback content server; the server answers the project, its one folder and the folder's
//       COUNT children (of KIND, "P_Page" by default: the kind the tree stops at, so that the
//       children stay collapsed; "Folder" expands every one) with prepared item data strings, so
//       that it only hands over text. The project tree is then reloaded from the project, as
//       opening the project does: the root, the folder expanded, its children loaded and shown.
//       Prints "tree <seconds> s, <n> children"; the exit code is 0 when the folder shows every
//       child.
// The stand-in's journal is off during the run, as in the publishing benchmark.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "HostIds.h"
#include "IPanelMgr.h"
#include "IPlugIn.h"
#include "ISession.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "base/IMTFacade.h"
#include "base/IProjectTVDataModel.h"
#include "base/MTFacade.h"
#include "base/OptionKeys.h"
#include "base/PanelTrees.h"
#include "base/TreeQueries.h"
#include "base/ProjectTVDataNode.h"
#include "host/Journal.h"
#include "host/UI.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

const char kProjectId[] = "bench-project";
const char kFolderId[] = "bench-folder";

// An item data string: id, name, display name, kind, child ids, rights; the other fields empty.
std::string Item(const std::string& id, const std::string& kind, const std::string& children = "") {
  return id + ";" + id + " name;;" + kind + ";;;;" + children + ";48;;;;;;;";
}

// CollectDataStringCaller for exactly this item-id text answers the reply, every time.
void Serve(qvtest::ContentServer& server, const std::string& itemIds, const std::string& reply) {
  server.Script("{\"op\": \"CollectDataStringCaller\", \"match\": {\"itemID\": " + qvtest::Json::Quote(itemIds) +
                "}, \"times\": -1, \"reply\": {\"CollectDataStringCallerResult\": " + qvtest::Json::Quote(reply) +
                "}}");
}

bool SetOption(const PMString& key, const std::string& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return false;
  facade->SetValue(key, PMString(value.c_str()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s COUNT [--kind KIND] [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::string kind = "P_Page";
  std::string folder = std::filesystem::temp_directory_path().string();
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--kind") kind = argv[i + 1];
    else if (option == "--folder") folder = argv[i + 1];
    else return 2;
  }

  qvtest::ContentServer server;
  server.Open();  // no log in: the session and user checks are off
  std::string ids;
  std::string records;
  for (int i = 0; i < count; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "child-%06d", i);
    ids += (i ? "|" : "") + std::string(id);
    records += (i ? "#" : "") + Item(id, kind);
  }
  Serve(server, kProjectId, Item(kProjectId, "P_Project", kFolderId));
  Serve(server, kFolderId, Item(kFolderId, "Folder", ids));
  Serve(server, ids, records);

  std::ostringstream shown;  // what the shell would print: not measured
  HostShell shell(shown, folder);
  if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "tree: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  host::GetJournal().SetRecording(false);
  const bool set = SetOption(kURLOptionKey, server.Url()) && SetOption(kUsernameOptionKey, "demo") &&
                   SetOption(kLanguageIndexOptionKey, "0") && SetOption(kProjectFolderOptionKey, folder) &&
                   SetOption(kServerHostOptionKey, "127.0.0.1") && SetOption(kProjectItemIDOptionKey, kProjectId);
  InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
  if (!set || !panels) {
    std::fprintf(stderr, "tree: no option store or panel manager\n");
    return 1;
  }
  panels->ShowPanelByWidgetID(kMainPanelWidgetID);

  const auto start = std::chrono::steady_clock::now();
  ReloadProjectTree(PMString());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int shownChildren = -1;
  {
    PanelTreeView tree(kMainPanelWidgetID, kProjectTreeWidgetID);
    const bool expanded = tree.manager && tree.manager->IsNodeExpanded(MakeProjectTVNodeID(PMString(kFolderId)));
    if (tree.model && expanded) shownChildren = tree.model->GetChildCount(PMString(kFolderId));
  }
  shell.Stop();
  std::printf("tree %.4f s, %d children\n", took, shownChildren);
  if (shownChildren != count) {
    std::fprintf(stderr, "tree: the folder shows %d children, not %d\n", shownChildren, count);
    return 1;
  }
  return 0;
}
