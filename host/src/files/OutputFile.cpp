#include "OutputFile.h"

#include "StackPath.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::files {

namespace {

// The stream's bytes go to the descriptor in order; a write that does not take every byte keeps
// the system's reason.
ssize_t WriteBytes(void* cookie, const char* bytes, size_t size) {
  auto* file = static_cast<OutputFile::Target*>(cookie);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(file->fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (file->error == 0) file->error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  file->written += static_cast<long long>(done);
  return static_cast<ssize_t>(done);  // fewer than asked for: the stream's error
}

// The most links followed from the output's name.
constexpr int kMostLinks = 40;

// The folder part of a path ("." for a bare name) and its name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name stands for: the name itself, or where its links lead (a dangling link's target
// included). errno is set and "" answered when the links do not end.
std::string FollowLinks(std::string path, struct stat* status, bool* exists) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    const StackPath name(path);
    if (::lstat(name.c_str(), status) != 0) {
      if (errno != ENOENT) return std::string();
      *exists = false;
      return path;
    }
    if (!S_ISLNK(status->st_mode)) {
      *exists = true;
      return path;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) >= sizeof target) {
      errno = ENAMETOOLONG;
      return std::string();
    }
    const std::string led(target, static_cast<size_t>(length));
    path = !led.empty() && led[0] == '/' ? led : FolderOf(path) + "/" + led;
  }
  errno = ELOOP;
  return std::string();
}

// The temporary name of a write to path: a hidden name in its folder made of the start of its name
// (at most kNameBytes bytes, cut before a character), the process and a count, short enough for
// any file system.
constexpr size_t kNameBytes = 64;
std::string TemporaryName(const std::string& path, unsigned attempt) {
  static std::atomic<unsigned long> count{0};
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() > kNameBytes) {
    size_t cut = kNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    name.resize(cut);
  }
  return folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + "-" +
         std::to_string(attempt) + ".part";
}

}  // namespace

OutputFile::OutputFile(const std::string& path, size_t bufferSize) {
  struct stat status {};
  bool exists = false;
  fFinal = FollowLinks(path, &status, &exists);
  if (fFinal.empty()) {
    Fail("cannot follow the name", errno);
    return;
  }
  if (exists && S_ISDIR(status.st_mode)) {
    Fail("cannot write", EISDIR);
    return;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    // A device or a pipe takes the bytes as they come: there is no file to put in its place.
    const StackPath name(fFinal);
    fTarget.fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // A name of its own, never one that is taken: the file is this write's alone.
    for (unsigned attempt = 0; fTarget.fd < 0 && attempt < 100; ++attempt) {
      fTemporary = TemporaryName(fFinal, attempt);
      const StackPath name(fTemporary);
      fTarget.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fTarget.fd < 0 && errno != EEXIST) break;
    }
    if (fTarget.fd < 0) fTemporary.clear();
  }
  if (fTarget.fd < 0) {
    Fail("cannot open", errno);
    return;
  }
  // The file it replaces keeps its mode.
  if (exists && !fTemporary.empty() && ::fchmod(fTarget.fd, status.st_mode & 07777) != 0) {
    const int error = errno;
    Discard();
    Fail("cannot give the file its mode", error);
    return;
  }
  cookie_io_functions_t functions{};
  functions.write = WriteBytes;
  fFile = ::fopencookie(&fTarget, "w", functions);
  if (!fFile) {
    const int error = errno;
    Discard();
    Fail("cannot open", error);
    return;
  }
  if (bufferSize == 0) {
    std::setvbuf(fFile, nullptr, _IONBF, 0);
  } else {
    fBuffer = new char[bufferSize];
    std::setvbuf(fFile, fBuffer, _IOFBF, bufferSize);
  }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Fail(const char* step, int error) {
  if (!fReason.empty()) return;
  fReason = std::string(step) + ": " + std::strerror(error != 0 ? error : EIO);
}

std::string OutputFile::Reason() const {
  if (fReason.empty() && fTarget.error != 0) return std::string("cannot write: ") + std::strerror(fTarget.error);
  return fReason;
}

void OutputFile::CloseStream() {
  if (fFile) std::fclose(fFile);  // the cookie's descriptor stays open
  fFile = nullptr;
  delete[] fBuffer;
  fBuffer = nullptr;
}

bool OutputFile::Commit() {
  if (!fFile) {
    Discard();
    if (fReason.empty()) fReason = "the file was not opened";
    return false;
  }
  errno = 0;
  const bool flushed = std::fflush(fFile) == 0 && !std::ferror(fFile) && fTarget.error == 0;
  if (!flushed) Fail("cannot write", fTarget.error != 0 ? fTarget.error : errno);
  CloseStream();
  if (::close(fTarget.fd) != 0 && flushed) Fail("cannot close", errno);
  fTarget.fd = -1;
  if (!fReason.empty()) {
    Discard();
    return false;
  }
  if (fTemporary.empty()) return true;  // a device or a pipe took the bytes
  const StackPath from(fTemporary), to(fFinal);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Fail("cannot put the file under its name", errno);
    Discard();
    return false;
  }
  fTemporary.clear();
  return true;
}

void OutputFile::Discard() {
  CloseStream();
  if (fTarget.fd >= 0) ::close(fTarget.fd);
  fTarget.fd = -1;
  if (!fTemporary.empty()) {
    const StackPath name(fTemporary);
    ::unlink(name.c_str());
    fTemporary.clear();
  }
}

}  // namespace host::files
