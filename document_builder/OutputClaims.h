// The publishing run's one rule for the files it writes: no output path (document, book, PDF, SWF,
// snapshot, temporary file) is another output of the run or one of its inputs (the publish file, a
// master, a temporary file, a picture the file names). The claims hold every path the run reads or
// writes and decide, for each output, the name it is written under.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PMString.h"

class PublishLog;
class PublishMarkup;
class PublishText;

// The path with "/" separators, as the claims compare paths.
std::string SlashedPath(std::string path);

class OutputClaims {
 public:
  // The log is optional: a name changed is an error or a trace of it under "Publish".
  explicit OutputClaims(PublishLog* log = nullptr) : fLog(log) {}

  // An input of the run: no output is written under its path.
  void AddInput(const PMString& path);
  // The inputs the publish text names: every MasterFilename of a Document and every picture source
  // (LowResSrc, HighResSrc), as the run and the builders resolve them in the folder (the publish
  // folder). The kinds of many inputs of one folder come from one reading of that folder.
  void AddNamedInputs(const PublishText& text, const PublishMarkup& markup, const PMString& folder);

  // Answers the path itself when it is free, else the first free "-2", "-3" ... before its
  // extension, and logs the new name: an error when the path was an input, a trace when another
  // output had it. Paths are compared as files (relative parts and links resolved). what names the
  // output in the log ("document", "book", "PDF" ...). A path the publish file named (named) that
  // is written otherwise is an error whatever took it. A symbolic link standing under a free name
  // is replaced by the file written, never written through; one that cannot be replaced takes the
  // next number, an error. "" for an empty path.
  PMString Claim(const PMString& path, const char* what, bool named);

  // A temporary file the run writes and then reads: claimed as an output, held as an input from
  // then on, and opened for writing (*file; null when it cannot be opened). A name the run holds no
  // file at is made exclusively at once: when that makes the file, nothing was there (not even a
  // link), which is what a claim's status of the name would have found, and the name is taken as
  // it is. A name that is there already, or one of a file the run holds, is claimed as any output
  // is. Answers the path claimed.
  PMString ClaimTemporaryFile(const PMString& path, std::FILE** file);

 private:
  // Claim, answering the claimed path's key as well.
  PMString Claim(const PMString& path, const char* what, bool named, std::string* key);
  // Removes the symbolic link at the path (system: its path for the system), traced with what it
  // led to; false when it could not be removed.
  bool ReplaceLink(const std::string& system, const char* what, const PMString& path);
  // The file a path names, as the run compares paths (separators made "/", "." and ".." and links
  // resolved as far as the path exists).
  std::string PathKey(const PMString& path);
  std::string PathKey(std::string text);  // the path as UTF-8
  // The key of a file name in a rooted folder that resolves (text with "/" separators), as
  // PathKey gives it when nothing is there or a regular file is: the resolved folder and the
  // name; "" for any other path (a name "." or "..", a folder that does not resolve).
  std::string NameInFolderKey(const std::string& text);
  // paths: the inputs with "/" separators.
  void ListFoldersOfInputs(const std::vector<std::string>& paths);

  PublishLog* fLog;
  // The claimed outputs and the inputs of the run, by their file paths; true for an input.
  std::map<std::string, bool> fPaths;
  // The folders of the run's paths, resolved the first time one is asked for ("" when it cannot
  // be): the folders stay as they are while the run goes on.
  std::map<std::string, std::string> fResolvedFolders;
  // While the named inputs are added: the entries of the inputs' names in the folders that hold
  // many of them, each folder read once, with their kinds (a dirent type), in name order. A name
  // not among them is asked for on its own.
  using FolderListing = std::vector<std::pair<std::string, unsigned char>>;
  std::map<std::string, FolderListing> fListings;
};
