// The verbs that a host shell with the plug-in linked in adds for the publishing run (see
// PublishShell.cpp): they call the plug-in's service client and RunPublishingInstance directly,
// which the host itself reaches only through the plug-in's open command.
#pragma once

#include <string>
#include <vector>

#include "HostTypes.h"
#include "tools/host-shell/HostShell.h"

class PublishVerbs {
 public:
  explicit PublishVerbs(HostShell& shell) : fShell(shell) {}

  // Adds "download publish <item id>", "publish [<file>]", "snapshot <jpeg> <resolution> page|items"
  // and "show files <folder>" to the shell.
  void AddTo(HostShell& shell);

  // "download publish <item id>": the publish XML of a server item with the masters and pictures
  // it names, through the plug-in's service client with the session's options.
  bool Download(const std::string& arguments);
  // "publish [<file>]": RunPublishingInstance with a publish log on the file, or on the file
  // downloaded last; prints the results, the log's errors, the books and the open documents.
  bool Publish(const std::string& arguments);
  // "snapshot <jpeg file> <resolution> page|items": the file downloaded last published in
  // snapshot mode: the first listed document of each Book as a JPEG of its first page or of all
  // its page items, nothing exported; prints the results and the snapshot's size in pixels.
  bool Snapshot(const std::string& arguments);
  // "show files <folder>": the files below a folder with their sizes.
  bool Files(const std::string& arguments);

  // The last publish file downloaded ("" when the last download failed).
  const std::string& Downloaded() const { return fDownloaded; }
  // The result paths of the last run, in order, and the messages of its publish log's errors.
  const std::vector<std::string>& Results() const { return fResults; }
  const std::vector<std::string>& LogErrors() const { return fLogErrors; }

 private:
  // Runs the file and prints its results and its log's errors.
  void Run(const std::string& file, int16 snapshotMode, const std::string& snapshotFile,
           const std::string& resolution, int16 firstPage);
  // The files below the folder with their sizes, besides the one file named (the publish file
  // whose neighbours they are).
  void ShowFiles(const std::string& folder, const std::string& besides = std::string());

  HostShell& fShell;
  std::string fDownloaded;
  std::vector<std::string> fResults;
  std::vector<std::string> fLogErrors;
};
