/*
 * Turns a file name into resolved paths and decides whether it may be read. LocateNamedFile
 * classifies the name and resolves it, then tests the result against both folders. Those folders
 * must arrive already resolved, because Inside compares path parts as text and follows no links.
 */
#include "page_builder/NamedFiles.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "plugin_frame/ProjectFolder.h"
#include "document_helpers/ServerFileNames.h"

namespace named_files {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& path) {
  if (path.empty()) return fs::path();
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    fs::path resolved(real);
    std::free(real);
    return resolved;
  }
  std::error_code error;
  // realpath fails when the last levels do not exist; this resolves the existing part and
  // normalizes the rest, reporting failure through error instead of throwing.
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return fs::path();
  // One form for a folder with and without its trailing separator.
  if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
    resolved = resolved.parent_path();
  return resolved;
}

// Compares whole components, so /a/bc is not inside /a/b although the strings share a prefix.
bool Inside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f) {
    if (f->empty()) continue;  // a trailing separator of the folder
    if (p == path.end() || *p != *f) return false;
    ++p;
  }
  return true;
}

NamedFile LocateNamedFile(const PMString& name, const fs::path& publish, const fs::path& server) {
  NamedFile file;
  std::string path = name.GetUTF8String();
  for (char& c : path)
    if (c == '\\') c = '/';
  // "pics/a.png" gives "a.png"; "pics/" gives an empty string, which counts as no file name.
  const std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  file.noFileName = last.empty() || last == "." || last == "..";
  const bool network = path.size() >= 2 && path[0] == '/' && path[1] == '/';
  const bool driveLetter = path.size() >= 2 && path[1] == ':';
  file.foreign = network || driveLetter;
  if (!file.foreign && !path.empty()) {
    if (path[0] == '/') file.named = Resolved(path);
    else if (!publish.empty()) file.named = Resolved(publish / path);
  }
  // A foreign name leaves named empty, and Inside refuses an empty path, so it is not allowed.
  file.allowed = Inside(file.named, publish) || Inside(file.named, server);
  const std::string place = downloads::ReferencedFilePlace(name).GetUTF8String();
  if (!publish.empty() && !place.empty()) {
    const fs::path resolved = Resolved(publish / place);
    // Checked after links are resolved, so a link leading out of the publish folder leaves place
    // empty.
    if (resolved != file.named && Inside(resolved, publish)) file.place = resolved;
  }
  return file;
}

fs::path ResolvedSessionServerFolder() {
  const std::string folder = SessionServerCacheFolder().GetUTF8String();
  return folder.empty() ? fs::path() : Resolved(folder);
}

}  // namespace named_files
