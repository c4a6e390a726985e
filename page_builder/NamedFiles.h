// Where the files a publish file or a rendition names are read from: the folder of the publish file
// (where its download puts them) and the cache folder of the session's server, never elsewhere. So
// the publish file of one server never reads a file of another server, nor any other file of the
// machine, and each name reads the file its download fetched for that name.
#pragma once

#include <filesystem>

#include "PMString.h"

namespace named_files {

// The path with links and "." and ".." resolved as far as it exists, without a trailing separator;
// empty when it cannot be. A path that exists is resolved by the system in one call.
std::filesystem::path Resolved(const std::filesystem::path& path);
// Whether the resolved path is the folder or lies inside it (at any depth); nothing lies in an empty
// folder.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// A file name as a publish file gives it (a master document, a picture), read on this machine.
struct NamedFile {
  // A path of another machine (a drive letter or a network path): it names no file here.
  bool foreign = false;
  // The file the name gives as a path, links resolved: a rooted name itself, a relative one taken in
  // the publish folder. Empty for a foreign name.
  std::filesystem::path named;
  // named lies inside the publish folder or the server's cache folder: it may be read.
  bool allowed = false;
  // Where the download keeps the file of the name when that is not named: the name's file name in
  // the publish folder (downloads::ReferencedFilePlace), links resolved, when it lies in the publish
  // folder; else empty. A relative name of plain levels has no other place: its download keeps
  // its folders, so that no other file of the same name stands in for it.
  std::filesystem::path place;
  // The name gives no file name ("", ".", "..", a name ending in a separator).
  bool noFileName = false;
};

// The name ("\" read as "/") against the publish folder and the server's cache folder, both
// resolved (either may be empty: nothing lies in it).
NamedFile LocateNamedFile(const PMString& name, const std::filesystem::path& publish,
                          const std::filesystem::path& server);

// The session's server cache folder (SessionServerCacheFolder), resolved; empty without one.
std::filesystem::path ResolvedSessionServerFolder();

}  // namespace named_files
