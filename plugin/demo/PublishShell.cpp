// publish-shell --root <folder> --script <file> [--resources <file>]
//
// The host shell with the plug-in linked into the program instead of loaded from its library, so
// that the publishing run, which the host reaches only through the plug-in's open command, can be
// played from a script: the shell's verbs (log in through the plug-in's dialog, panels, menus)
// and four of its own:
//   download publish <item id>  the publish XML of a server item with the masters and pictures it
//                               names, through the plug-in's service client (the session of the
//                               log-in dialog)
//   publish [<file>]            RunPublishingInstance on a local publish file (without one: the
//                               file downloaded last), with a publish log; prints the result list,
//                               the log's errors, every book and every document left open
//   snapshot <jpeg> <resolution> page|items
//                               the file downloaded last in snapshot mode: each Book's first listed
//                               document's first page (or all its page items) as the JPEG file
//   show files <folder>         the files of a folder below the file root, with their sizes
// The status is 0 when every step of the script succeeded, else 1 (HostShell::FailedSteps; a
// publishing run whose log holds errors is a step that failed).
#include <iostream>
#include <string>

#include "IPlugIn.h"
#include "plugin/demo/PublishVerbs.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

int Usage() {
  std::cerr << "usage: publish-shell --root <folder> --script <file> [--resources <folionet.resources.xml>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  WriteStandardOutputByLines();
  std::string root;
  std::string script;
  std::string resources = QV_PLUGIN_RESOURCES;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--root") root = value;
    else if (option == "--script") script = value;
    else if (option == "--resources") resources = value;
    else return Usage();
  }
  if (root.empty() || script.empty()) return Usage();

  HostShell shell(std::cout, root, "publish-shell");
  if (!shell.StartLinked(GetPlugIn(), resources)) return 1;
  PublishVerbs verbs(shell);
  verbs.AddTo(shell);
  const bool ok = shell.RunScript(script);
  shell.Stop();
  // A script that stopped, or one with a step that failed, ends the program with status 1.
  return ok && shell.FailedSteps() == 0 ? 0 : 1;
}
