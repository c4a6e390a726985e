// host-shell --plugin <library> --root <folder> --script <file>
// The status is 0 when every step of the script succeeded, else 1 (HostShell::FailedSteps).
#include <iostream>
#include <string>

#include "tools/host-shell/HostShell.h"

namespace {
int Usage() {
  std::cerr << "usage: host-shell --plugin <libfolionet.so> --root <folder> --script <file>\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  WriteStandardOutputByLines();
  std::string plugin;
  std::string root;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (option == "--plugin") plugin = value;
    else if (option == "--root") root = value;
    else if (option == "--script") script = value;
    else return Usage();
  }
  if (plugin.empty() || root.empty() || script.empty()) return Usage();

  HostShell shell(std::cout, root);
  if (!shell.Start(plugin)) return 1;
  const bool ok = shell.RunScript(script);
  shell.Stop();
  // A script that stopped, or one with a step that failed, ends the program with status 1.
  return ok && shell.FailedSteps() == 0 ? 0 : 1;
}
