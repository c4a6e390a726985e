// A long session in one host shell: many check-out, save and check-in cycles of one page.
//
//   bench_session CYCLES [--folder FOLDER]
//       the host shell with the plug-in linked in (as publish-shell runs it) and the loopback
//       content server as the host shell's demo starts it (keeping its most recent requests only),
//       with the replies of the host shell's scenario (tools/host-shell/scenario-server.json: the
//       brochure's Load answers the scenario's publish file). The shell logs in, opens the demo project and loads the brochure, then CYCLES times selects
//       the cover page, checks it out, types a new title, saves the page and checks it in, every
//       step as a script verb. The shell's and the server's resident memory are read after a
//       quarter of the cycles (once both have settled) and at the end. Prints
//       "session <cycles> cycles <seconds> s, <ms> ms a cycle (first quarter <ms>, last quarter
//       <ms>), growth a cycle: shell <KB> KB, server <KB> KB; at the end shell <MB> MB, server
//       <MB> MB"; the exit code is 0 when every step succeeded and the server holds the last
//       cycle's title.
// The shell keeps no journal beyond what it shows, as in every host shell.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "IPlugIn.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

// The resident memory of a process in KB (VmRSS); 0 when it cannot be read.
long ResidentKb(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Runs the lines; false (with what the shell printed) at the first that fails.
bool RunLines(HostShell& shell, std::ostringstream& shown, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!shell.Run(line) || shell.FailedSteps() != 0) {
      std::fprintf(stderr, "session: \"%s\" failed:\n%s\n", line.c_str(), shown.str().c_str());
      return false;
    }
  }
  shown.str(std::string());  // what the shell printed is not kept: the user has seen it
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s CYCLES [--folder FOLDER]\n", argv[0]);
    return 2;
  }
  const int cycles = std::atoi(argv[1]);
  std::string folder = std::filesystem::temp_directory_path().string();
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--folder" && i + 1 < argc) folder = argv[++i];
    else return 2;
  }

  qvtest::ContentServer::Options options;
  options.boundedRequests = true;
  qvtest::ContentServer server(options);
  const std::string serverPid = std::to_string(static_cast<long>(server.Control("GET", "info")["pid"].AsNumber()));
  {
    std::ifstream file(QV_SCENARIO_REPLIES);
    std::stringstream replies;
    replies << file.rdbuf();
    std::string text = replies.str();
    for (size_t at; (at = text.find("@SERVER@")) != std::string::npos;) text.replace(at, 8, server.Url());
    if (text.empty()) {
      std::fprintf(stderr, "session: %s cannot be read\n", QV_SCENARIO_REPLIES);
      return 1;
    }
    server.Script(text);
  }
  std::ostringstream shown;
  HostShell shell(shown, folder + "/session-root");
  if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "session: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  if (!RunLines(shell, shown,
                {"login " + server.Url() + " demo demo-password", "press WorkBox WorkBoxRefreshButton",
                 "select node WorkBox WorkBoxTree Spring catalogue", "press WorkBox WorkBoxOpenProjectButton",
                 "show tree MainPanel ProjectTree 2", "select node MainPanel ProjectTree Spring brochure",
                 "press MainPanel LoadButton"}))
    return 1;

  const int settled = cycles / 4;
  long shellSettled = 0;
  long serverSettled = 0;
  double settledAt = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  double lastQuarterFrom = 0;
  std::string title;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    title = "Chairs of cycle " + std::to_string(cycle);
    if (!RunLines(shell, shown,
                  {"select node MainPanel ProjectTree Cover page", "press MainPanel CheckOutButton",
                   "type Title " + title, "answer dialog check SaveSecondCheck on", "answer dialog ok",
                   "answer progress never", "press MainPanel SaveButton", "press MainPanel CheckInButton"}))
      return 1;
    if (cycle == settled) {
      settledAt = seconds();
      shellSettled = ResidentKb("self");
      serverSettled = ResidentKb(serverPid);
    }
    if (cycle == cycles - cycles / 4) lastQuarterFrom = seconds();
  }
  const double took = seconds();
  const long shellEnd = ResidentKb("self");
  const long serverEnd = ResidentKb(serverPid);

  // Every save reached the server: the cover's title holds the last cycle's text, in its static-text
  // item, where the title keeps it.
  const qvtest::Json text = server.Control("GET", "items/text-cover-title")["fields"]["Content"];
  const bool saved = text.kind() == qvtest::Json::Kind::String && text.AsString().find(title) != std::string::npos;
  shell.Stop();

  const int measured = cycles - settled;
  const double quarter = cycles / 4 > 0 ? cycles / 4 : 1;
  std::printf("session %d cycles %.3f s, %.2f ms a cycle (first quarter %.2f, last quarter %.2f), growth a cycle: "
              "shell %.2f KB, server %.2f KB; at the end shell %.1f MB, server %.1f MB\n",
              cycles, took, took * 1e3 / cycles, settledAt * 1e3 / quarter, (took - lastQuarterFrom) * 1e3 / quarter,
              measured > 0 ? static_cast<double>(shellEnd - shellSettled) / measured : 0.0,
              measured > 0 ? static_cast<double>(serverEnd - serverSettled) / measured : 0.0, shellEnd / 1024.0,
              serverEnd / 1024.0);
  if (!saved) {
    std::fprintf(stderr, "session: the server does not hold the last cycle's title \"%s\"\n", title.c_str());
    return 1;
  }
  return 0;
}
