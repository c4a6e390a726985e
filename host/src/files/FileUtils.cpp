/*
 * Looks up, creates, opens and deletes files and folders, and takes path strings apart. What
 * touches the disk first turns the IDFile into a system path and tells failure through its result.
 * GetPathOnly, GetFileName and GetExtension work on the text alone through LastSeparator, with
 * slash and backslash both counting as separators. A file opened for writing also leaves an entry
 * in the journal.
 */
#include "FileUtils.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "StackPath.h"
#include "host/FileRoot.h"
#include "host/Journal.h"

namespace fs = std::filesystem;

namespace {

fs::path SysPath(const IDFile& file) { return fs::path(file.GetSysPath()); }

// The status of the file the path names (links followed); false when there is none to be had.
// The path goes to the system from the stack (StackPath).
bool Status(const IDFile& file, struct stat* st) {
  if (file.IsEmpty()) return false;
  const host::files::StackPath name(file.GetSysPath());
  return ::stat(name.c_str(), st) == 0;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

int32 LastSeparator(const PMString& path) {
  for (int32 i = path.CharCount() - 1; i >= 0; --i) {
    if (IsSeparator(path[i])) return i;
  }
  return -1;
}

// "rb" only reads, while "w", "ab" and "r+b" can all change the file.
bool OpensForWriting(const char* mode) {
  for (const char* m = mode; *m; ++m) {
    if (*m == 'w' || *m == 'a' || *m == '+') return true;
  }
  return false;
}

}  // namespace

bool16 AFile::Exists(const IDFile& file) { return FileUtils::DoesFileExist(file); }

// A folder is never empty here; a missing file, or one whose size cannot be read, counts as empty.
bool16 AFile::IsEmpty(const IDFile& file) {
  std::error_code error;
  const fs::file_status status = fs::status(SysPath(file), error);
  if (fs::is_directory(status)) return kFalse;
  if (!fs::exists(status)) return kTrue;
  const auto size = fs::file_size(SysPath(file), error);
  return (error || size == 0) ? kTrue : kFalse;
}

namespace FileUtils {

// Only builds the path, as in root/CachedData/name; creating the folder is left to the caller.
IDFile GetAppLocalCachedDataFolder(const PMString& name) {
  IDFile folder(host::FileRoot());
  AppendPath(&folder, "CachedData");
  AppendPath(&folder, name);
  return folder;
}

bool16 CreateFolderIfNeeded(const IDFile& folder, bool16 recursive) {
  if (folder.IsEmpty()) return kFalse;
  std::error_code error;
  const fs::path path = SysPath(folder);
  if (fs::is_directory(path, error)) return kTrue;
  if (recursive) {
    fs::create_directories(path, error);
  } else {
    // Makes the last folder only, so it fails when the parent is missing.
    fs::create_directory(path, error);
  }
  // Asks the disk again instead of trusting the error, so a folder that someone else made in the
  // meantime counts as success.
  return fs::is_directory(path, error) ? kTrue : kFalse;
}

void AppendPath(IDFile* file, const PMString& part) {
  if (!file) return;
  // Leading separators are dropped so that exactly one joins the two: "/a" or "/a/" with "/b"
  // gives "/a/b". A part that is empty or all separators changes nothing.
  int32 start = 0;
  while (start < part.CharCount() && IsSeparator(part[start])) ++start;
  if (start >= part.CharCount()) return;
  PMString path = file->GetPath();
  if (!path.IsEmpty() && !IsSeparator(path[path.CharCount() - 1])) path.Append(u'/');
  path.Append(part.Substring(start));
  file->SetPath(path);
}

PMString SysFileToPMString(const IDFile& file) { return file.GetPath(); }

IDFile PMStringToSysFile(const PMString& path) { return IDFile(path); }

bool16 DoesFileExist(const IDFile& file) {
  struct stat st;
  return Status(file, &st) ? kTrue : kFalse;
}

bool16 IsDirectory(const IDFile& file) {
  struct stat st;
  return Status(file, &st) && S_ISDIR(st.st_mode) ? kTrue : kFalse;
}

std::FILE* OpenFile(const IDFile& file, const char* mode) {
  if (file.IsEmpty() || !mode) return nullptr;
  std::string path = file.GetSysPath();
  // The temporary StackPath lives until fopen returns; path stays a variable of its own because
  // the journal entry takes it afterwards.
  std::FILE* opened = std::fopen(host::files::StackPath(path).c_str(), mode);
  if (opened && OpensForWriting(mode)) {
    host::JournalEntry entry;
    entry.kind = host::JournalKind::kFileWritten;
    entry.what = "open";
    entry.text = std::move(path);
    entry.details.push_back(mode);
    host::GetJournal().Add(std::move(entry));
  }
  return opened;
}

bool16 DeleteFile(const IDFile& file) {
  if (file.IsEmpty()) return kFalse;
  // One status tells both: a file that is there (a link's target, so a dangling link stays), and
  // no folder.
  const host::files::StackPath name(file.GetSysPath());
  struct stat st;
  if (::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return kFalse;
  return std::remove(name.c_str()) == 0 ? kTrue : kFalse;
}

bool16 DeleteDirectory(const IDFile& folder, bool16 recursive) {
  std::error_code error;
  const fs::path path = SysPath(folder);
  if (folder.IsEmpty() || !fs::is_directory(path, error)) return kFalse;
  if (recursive) {
    fs::remove_all(path, error);
  } else {
    // Removes an empty folder only; one with contents sets the error and is reported as kFalse.
    fs::remove(path, error);
  }
  return (!error && !fs::exists(path, error)) ? kTrue : kFalse;
}

PMString GetDirectorySeparator() { return PMString("/"); }

// "/a/b.txt" gives "/a/" with the separator and "/a" without; a bare name gives an empty string.
PMString GetPathOnly(const PMString& path, bool16 addSeparator) {
  const int32 at = LastSeparator(path);
  if (at < 0) return PMString();
  return path.Substring(0, addSeparator ? at + 1 : at);
}

PMString GetFileName(const PMString& path) {
  const int32 at = LastSeparator(path);
  return at < 0 ? path : path.Substring(at + 1);
}

// The folder part goes first, so a dot in a folder's name does not count. "a.tar.gz" gives "gz",
// and ".profile" gives nothing because its only dot leads the name.
PMString GetExtension(const PMString& path) {
  const PMString name = GetFileName(path);
  const int32 dot = name.LastIndexOf(u'.');
  if (dot <= 0) return PMString();
  return name.Substring(dot + 1);
}

PMString GetVolumeName(const PMString& path) {
  if (path.CharCount() >= 1 && IsSeparator(path[0])) return PMString("/");
  const char16_t first = path[0];
  if (path.CharCount() >= 2 && path[1] == u':' &&
      ((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z'))) {
    return path.Substring(0, 2);
  }
  return PMString();
}

// Exactly two leading separators and then a name: "//host/share" qualifies, "///x" and "/x" do
// not.
bool16 IsNetworkDrive(const PMString& path) {
  return (path.CharCount() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
          !IsSeparator(path[2]))
             ? kTrue
             : kFalse;
}

}  // namespace FileUtils
