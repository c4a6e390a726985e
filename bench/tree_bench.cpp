// A folder of many children, or a project of many levels, opened in the project tree, one size a
// process.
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
//   bench_tree COUNT --deep [--folder FOLDER]
//       the same session; the server's data (written flat into FOLDER) is a project COUNT levels
//       deep, each level one folder holding the next. The project tree is reloaded from the project
//       (every level loaded and expanded, as opening the project does) and the project is then
//       selected, which sets the main panel's buttons. Prints "tree <seconds> s, <n> levels"; the
//       exit code is 0 when the deepest level is loaded and the project's Load button is off (no
//       page below it).
// The stand-in's journal is off during the run, as in the publishing benchmark.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IPanelMgr.h"
#include "IPlugIn.h"
#include "ISession.h"
#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "plugin_frame/IMTFacade.h"
#include "item_trees/IProjectTVDataModel.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "panels/PanelWidgets.h"
#include "item_trees/ProjectTVDataNode.h"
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

// The data folder of a project `levels` deep: the demo user, and items written flat (each naming
// its parent), which a tree too deep to nest in JSON needs.
bool WriteDeepProject(const std::filesystem::path& data, int levels) {
  std::error_code error;
  std::filesystem::create_directories(data, error);
  if (error) return false;
  std::FILE* users = std::fopen((data / "users.json").c_str(), "w");
  if (!users) return false;
  std::fprintf(users, "{\"users\": [{\"username\": \"demo\", \"password\": \"demo-password\"}]}\n");
  if (std::fclose(users) != 0) return false;
  std::FILE* items = std::fopen((data / "items.json").c_str(), "w");
  if (!items) return false;
  std::fprintf(items, "{\"items\": [\n{\"id\": \"%s\", \"name\": \"Deep\", \"kind\": \"P_Project\"}", kProjectId);
  for (int i = 1; i < levels; ++i) {
    std::fprintf(items, ",\n{\"id\": \"level-%06d\", \"name\": \"Level %d\", \"parent\": ", i, i);
    if (i == 1) std::fprintf(items, "\"%s\"}", kProjectId);
    else std::fprintf(items, "\"level-%06d\"}", i - 1);
  }
  std::fprintf(items, "\n]}\n");
  return std::fclose(items) == 0;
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
    std::fprintf(stderr, "usage: %s COUNT [--kind KIND | --deep] [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  std::string kind = "P_Page";
  std::string folder = std::filesystem::temp_directory_path().string();
  bool deep = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--deep") deep = true;
    else if (option == "--kind" && i + 1 < argc) kind = argv[++i];
    else if (option == "--folder" && i + 1 < argc) folder = argv[++i];
    else return 2;
  }

  qvtest::ContentServer::Options options;
  const std::filesystem::path data = std::filesystem::path(folder) / ("deep-" + std::to_string(count));
  if (deep) {
    if (!WriteDeepProject(data, count)) {
      std::fprintf(stderr, "tree: the deep project's data could not be written to %s\n", data.c_str());
      return 1;
    }
    options.dataDir = data.string();
  }
  qvtest::ContentServer server(options);
  server.Open();  // no log in: the session and user checks are off
  if (!deep) {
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
  }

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
  if (deep) {
    // The project selected, as the user does next: the main panel's buttons follow the selection.
    PanelTreeView tree(ItemTree::kProjectTree);
    if (tree.controller) tree.controller->Select(MakeProjectTVNodeID(PMString(kProjectId)), kTrue, kTrue);
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int shownCount = -1;
  bool loadOff = false;
  {
    PanelTreeView tree(ItemTree::kProjectTree);
    if (deep) {
      char deepest[32];
      std::snprintf(deepest, sizeof deepest, "level-%06d", count - 1);
      if (tree.model && (count == 1 || tree.model->GetNode(PMString(deepest)))) shownCount = count;
      IControlView* load = FindPanelWidget(kLoadButtonWidgetID, kMainPanelWidgetID);
      loadOff = load && !load->IsEnabled();
    } else {
      const bool expanded = tree.manager && tree.manager->IsNodeExpanded(MakeProjectTVNodeID(PMString(kFolderId)));
      if (tree.model && expanded) shownCount = tree.model->GetChildCount(PMString(kFolderId));
    }
  }
  shell.Stop();
  std::error_code ignored;
  if (deep) std::filesystem::remove_all(data, ignored);
  std::printf("tree %.4f s, %d %s\n", took, shownCount, deep ? "levels" : "children");
  if (shownCount != count || (deep && !loadOff)) {
    std::fprintf(stderr, "tree: %d of %d %s loaded%s\n", shownCount, count, deep ? "levels" : "children",
                 deep && !loadOff ? ", and the project's Load button is on" : "");
    return 1;
  }
  return 0;
}
