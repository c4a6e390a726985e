#include "document_builder/EarlierFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hidden name in the folder of path, for the attempt-th try: short, whatever the file's name.
std::string HiddenName(const std::string& path, unsigned attempt) {
  static std::atomic<unsigned long> count{0};
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + ".earlier-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + "-" +
         std::to_string(attempt);
}

}  // namespace

EarlierFile::~EarlierFile() { Abandon(); }

EarlierFile::EarlierFile(EarlierFile&& other) noexcept
    : fPath(std::move(other.fPath)), fKept(std::move(other.fKept)), fExisted(other.fExisted) {
  other.fKept.clear();
  other.fPath.clear();
}

EarlierFile& EarlierFile::operator=(EarlierFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    fPath = std::move(other.fPath);
    fKept = std::move(other.fKept);
    fExisted = other.fExisted;
    other.fKept.clear();
    other.fPath.clear();
  }
  return *this;
}

bool EarlierFile::Keep(const std::string& path, std::string* why) {
  fPath = path;
  fKept.clear();
  struct stat status {};
  fExisted = ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (!fExisted) return true;
  // A second name of the same file: it costs no room, and the file stays as it is.
  int error = 0;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string kept = HiddenName(path, attempt);
    if (::link(path.c_str(), kept.c_str()) == 0) {
      fKept = kept;
      return true;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  // A file system without links gets a copy, which keeps the mode.
  if (error != EEXIST) {
    for (unsigned attempt = 100; attempt < 200; ++attempt) {
      const std::string kept = HiddenName(path, attempt);
      std::error_code copied;
      if (std::filesystem::copy_file(path, kept, std::filesystem::copy_options::none, copied)) {
        fKept = kept;
        return true;
      }
      error = copied.value();
      std::filesystem::remove(kept, copied);
      if (error != EEXIST) break;
    }
  }
  fExisted = false;
  if (why) *why = std::strerror(error);
  return false;
}

void EarlierFile::Drop() {
  if (!fKept.empty()) ::unlink(fKept.c_str());
  fKept.clear();
  fPath.clear();
}

bool EarlierFile::PutBack(std::string* why) {
  if (fPath.empty()) return true;
  if (!fExisted) {
    // What the run wrote under the name goes (a regular file only: the run writes no other).
    struct stat status {};
    if (::lstat(fPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::unlink(fPath.c_str()) != 0) {
      if (why) *why = std::strerror(errno);
      return false;
    }
    fPath.clear();
    return true;
  }
  if (::rename(fKept.c_str(), fPath.c_str()) != 0) {
    if (why) *why = std::string(std::strerror(errno)) + "; the earlier file is kept as " + fKept;
    fPath.clear();
    fKept.clear();
    return false;
  }
  // Both names of one file (nothing was written under the name): the rename leaves both.
  ::unlink(fKept.c_str());
  fKept.clear();
  fPath.clear();
  return true;
}

bool EarlierFile::Abandon() {
  if (fKept.empty()) {
    fPath.clear();
    return false;
  }
  // A file that cannot be put back stays under its hidden name rather than going.
  const bool back = ::rename(fKept.c_str(), fPath.c_str()) == 0;
  if (back) ::unlink(fKept.c_str());
  fKept.clear();
  fPath.clear();
  return back;
}
