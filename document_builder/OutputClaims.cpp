#include "document_builder/OutputClaims.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

#include "FileUtils.h"
#include "IDFile.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_helpers/StringHelpers.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/PathStatus.h"

namespace {

// The file a path names, as the run compares paths: separators made "/", "." and ".." and links
// resolved as far as the path exists.
std::string ResolvedPath(const std::string& text) {
  // A path that exists is resolved by the system in one call.
  if (char* real = text.empty() ? nullptr : ::realpath(text.c_str(), nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(text, error);
  return error ? std::filesystem::path(text).lexically_normal().string() : resolved.string();
}

// Whether the path is a file name in a rooted folder, as PathKey splits it (separators "/").
bool SplitRooted(const std::string& text) {
  const size_t slash = text.find_last_of('/');
  return !text.empty() && text[0] == '/' && slash != std::string::npos && slash > 0 && slash + 1 < text.size();
}

}  // namespace

std::string SlashedPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string OutputClaims::PathKey(const PMString& path) { return PathKey(path.GetUTF8String()); }

std::string OutputClaims::NameInFolderKey(const std::string& text) {
  if (!SplitRooted(text)) return std::string();
  const size_t slash = text.find_last_of('/');
  const std::string name = text.substr(slash + 1);
  if (name == "." || name == "..") return std::string();
  const std::string folderText = text.substr(0, slash);
  auto folder = fResolvedFolders.find(folderText);
  if (folder == fResolvedFolders.end()) {
    std::string resolved;
    if (char* real = ::realpath(folderText.c_str(), nullptr)) {
      resolved = real;
      std::free(real);
    }
    folder = fResolvedFolders.emplace(folderText, resolved).first;
  }
  // The resolved folder and the name joined as a path joins them: a "/" between them unless the
  // folder ends with one (the root).
  const std::string& resolved = folder->second;
  if (resolved.empty()) return std::string();
  return resolved.back() == '/' ? resolved + name : resolved + '/' + name;
}

std::string OutputClaims::PathKey(std::string text) {
  text = SlashedPath(std::move(text));
  // A file name in a rooted folder that resolves: when nothing is there (not even a link) or a regular
  // file is, the path resolves to the resolved folder and the name, and one status tells which.
  // The folder is resolved once a run: the folders of its paths stay as they are while it runs.
  // Anything else (a link, a folder, a name "." or "..", a folder that does not resolve) is
  // resolved whole.
  if (SplitRooted(text)) {
    const size_t slash = text.find_last_of('/');
    const std::string name = text.substr(slash + 1);
    const std::string folderText = text.substr(0, slash);
    // The folder's entry when the folder was read for the named inputs, else one status. A name
    // the reading did not show (missing, or spelt otherwise on a file system that ignores case)
    // is asked for on its own.
    bool missing = false, regular = false, asked = false;
    const auto listing = fListings.find(folderText);
    if (listing != fListings.end()) {
      const auto& kinds = listing->second;
      const auto entry = std::lower_bound(kinds.begin(), kinds.end(), name,
                                          [](const auto& kind, const std::string& n) { return kind.first < n; });
      if (entry != kinds.end() && entry->first == name && entry->second != DT_UNKNOWN) {
        regular = entry->second == DT_REG;
        asked = true;
      }
    }
    if (!asked) {
      struct stat st;
      const bool found = PathStatus(text, false, &st);  // the name itself, not what a link names
      missing = !found && errno == ENOENT;
      regular = found && S_ISREG(st.st_mode);
    }
    if (missing || regular) {
      std::string key = NameInFolderKey(text);
      if (!key.empty()) return key;
    }
  }
  return ResolvedPath(text);
}

void OutputClaims::AddInput(const PMString& path) {
  if (!path.IsEmpty()) fPaths[PathKey(path)] = true;
}

namespace {

// A folder is read for the inputs' kinds when it holds at least this many of them; it is read up
// to kListingEntriesPerInput entries for each (at least kListingEntries), so that a large folder
// with a few inputs is not read whole for them.
constexpr size_t kListingInputs = 16;
constexpr size_t kListingEntriesPerInput = 8;
constexpr size_t kListingEntries = 4096;

}  // namespace

// The kinds of many inputs of one folder come from one reading of the folder rather than from a
// status of each: an entry of the name that is a regular file is that file; anything else (a link,
// a folder, a kind the file system does not tell) is resolved whole, and a name the
// reading did not show gets its status. The reading is used while the named inputs are added,
// when nothing else of the run has happened.
void OutputClaims::ListFoldersOfInputs(const std::vector<std::string>& paths) {
  // The inputs' names by folder, each once: a folder's entries are looked up among its own names
  // alone.
  std::unordered_map<std::string_view, std::unordered_set<std::string_view>> names;
  for (const std::string& text : paths)
    if (SplitRooted(text)) {
      const size_t slash = text.find_last_of('/');
      names[std::string_view(text).substr(0, slash)].insert(std::string_view(text).substr(slash + 1));
    }
  for (const auto& [folderText, wanted] : names) {
    if (wanted.size() < kListingInputs) continue;
    const std::string folder(folderText);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) continue;  // each input is asked for on its own
    FolderListing listing;  // the entries of the wanted names, with their kinds
    const size_t most = std::max(kListingEntries, wanted.size() * kListingEntriesPerInput);
    size_t read = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
      if (++read > most) break;
      if (wanted.count(std::string_view(entry->d_name)) > 0) listing.emplace_back(entry->d_name, entry->d_type);
    }
    ::closedir(dir);
    std::sort(listing.begin(), listing.end());
    fListings.emplace(folder, std::move(listing));
  }
}

PMString OutputClaims::Claim(const PMString& path, const char* what, bool named) {
  std::string key;
  return Claim(path, what, named, &key);
}

namespace {

// Whether a symbolic link stands at the path (the link itself, whatever it names or whether that
// is there).
bool IsLinkAt(const std::string& path) {
  struct stat st;
  return PathStatus(path, false, &st) && S_ISLNK(st.st_mode);
}

}  // namespace

PMString OutputClaims::Claim(const PMString& path, const char* what, bool named, std::string* claimedKey) {
  claimedKey->clear();
  if (path.IsEmpty()) return path;
  PMString claimed = path;
  std::string key;
  const char* why = nullptr;  // why the path asked for is not the one written
  // A name asked for that is written otherwise is an error, and so is any name that would have
  // overwritten an input; a generated name another output had is traced.
  bool error = named;
  for (int32 n = 2;; ++n) {
    key = PathKey(claimed);
    auto taken = fPaths.find(key);
    // A symbolic link under a free name is replaced by the file written, never written through:
    // what it leads to stays as it is. A link to a file the run holds is taken, as that file is.
    if (taken == fPaths.end()) {
      const std::string system = IDFile(claimed).GetSysPath();
      if (!IsLinkAt(system)) break;
      if (ReplaceLink(system, what, claimed)) {
        key = PathKey(claimed);
        taken = fPaths.find(key);
        if (taken == fPaths.end()) break;
      } else if (!why) {
        why = " is a symbolic link that cannot be replaced; written as ";
        error = true;
      }
    }
    if (!why && taken != fPaths.end()) {
      why = taken->second ? " would overwrite an input of the run; written as "
                          : " is written already in this run; written as ";
      error = error || taken->second;
    }
    claimed = NumberedOutputPath(path, n);
  }
  if (why && fLog) {
    PMString message = NonTranslatable(what);
    message.Append(NonTranslatable(" "));
    message.Append(path);
    message.Append(NonTranslatable(why));
    message.Append(claimed);
    if (error) fLog->AddError(NonTranslatable("Publish"), message);
    else fLog->AddTrace(NonTranslatable("Publish"), message);
  }
  fPaths[key] = false;
  *claimedKey = key;
  return claimed;
}

bool OutputClaims::ReplaceLink(const std::string& system, const char* what, const PMString& path) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(system.c_str(), target, sizeof target - 1);
  if (::unlink(system.c_str()) != 0) return false;
  PMString message = NonTranslatable(what);
  message.Append(NonTranslatable(" "));
  message.Append(path);
  message.Append(NonTranslatable(" was a symbolic link"));
  if (length > 0) {
    message.Append(NonTranslatable(" to "));
    message.Append(PMString(std::string(target, static_cast<size_t>(length))));
  }
  message.Append(NonTranslatable("; the link is replaced by the file written"));
  if (fLog) fLog->AddTrace(NonTranslatable("Publish"), message);
  return true;
}

namespace {

// The start tags (of starts, in text order) that may name an attribute holding part: those whose
// text holds it. A start tag that reads whole ends before the next tag begins (its quoted values
// are passed over as the markup passes over them), so its names lie before the next start; a tag
// that does not read whole gives no attribute.
std::vector<int32> TagsNaming(const std::string& text, const std::vector<int32>& starts, std::string_view part) {
  std::vector<int32> tags;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    const auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<int32>(at));
    if (after == starts.begin()) continue;
    const int32 start = *(after - 1);
    if (tags.empty() || tags.back() != start) tags.push_back(start);
  }
  return tags;
}

}  // namespace

void OutputClaims::AddNamedInputs(const PublishText& text, const PublishMarkup& markup, const PMString& folder) {
  const std::filesystem::path publish = named_files::Resolved(SlashedPath(folder.GetUTF8String()));
  const std::filesystem::path server = named_files::ResolvedSessionServerFolder();
  // The inputs' paths with "/" separators, as PathKey reads them.
  std::vector<std::string> inputs;
  const auto add = [&inputs](std::string path) {
    path = SlashedPath(std::move(path));
    if (!path.empty()) inputs.push_back(std::move(path));
  };
  for (int32 at = markup.StartTag("Document", 0); at >= 0; at = markup.StartTag("Document", at + 1)) {
    // A master is read at the file it names, or at the file of its name in the publish folder.
    const named_files::NamedFile master =
        named_files::LocateNamedFile(ReadPublishAttribute(text, "MasterFilename", at), publish, server);
    if (master.allowed) add(master.named.string());
    add(master.place.string());
  }
  // A picture is looked for at its source (a relative one in the publish folder) and by its
  // name in the publish folder.
  const char* const sources[] = {"LowResSrc", "HighResSrc"};
  PMString values[2];
  const std::string base = folder.GetUTF8String() + "/";
  for (const int32 at : TagsNaming(text.Bytes(), markup.AllStartTags(), "ResSrc")) {
    ReadPublishAttributes(text, sources, 2, at, values);
    for (const PMString& value : values) {
      const std::string source = SlashedPath(value.GetUTF8String());
      if (source.empty()) continue;
      const std::string atSource = source[0] == '/' ? source : base + source;
      const size_t slash = source.find_last_of('/');
      const std::string byName = base + (slash == std::string::npos ? source : source.substr(slash + 1));
      add(atSource);
      if (byName != atSource) add(byName);  // the same path is one input
    }
  }
  ListFoldersOfInputs(inputs);
  for (const std::string& input : inputs) fPaths[PathKey(input)] = true;
  fListings.clear();  // later paths are asked for when they are claimed: the folders change
}

PMString OutputClaims::ClaimTemporaryFile(const PMString& path, std::FILE** file) {
  PMString claimed = path;
  std::string key = NameInFolderKey(SlashedPath(path.GetUTF8String()));
  *file = nullptr;
  if (!key.empty() && fPaths.count(key) == 0) *file = FileUtils::OpenFile(IDFile(claimed), "wbx");
  if (!*file) {
    claimed = Claim(path, "temporary file", false, &key);
    *file = FileUtils::OpenFile(IDFile(claimed), "wb");
  }
  fPaths[key] = true;
  return claimed;
}
