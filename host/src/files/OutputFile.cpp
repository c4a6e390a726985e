#include "OutputFile.h"

#include "StackPath.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::files {

namespace {

// The stream's bytes go to the descriptor in order from its start; the count written tells where
// the file ends when it is closed.
ssize_t WriteBytes(void* cookie, const char* bytes, size_t size) {
  auto* file = static_cast<OutputFile::Target*>(cookie);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(file->fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  file->written += static_cast<long long>(done);
  if (done < size) file->failed = true;
  return static_cast<ssize_t>(done);  // fewer than asked for: the stream's error
}

}  // namespace

OutputFile::OutputFile(const std::string& path, size_t bufferSize, bool likelyThere) {
  // A new file is made exclusively, so that the file is known to be this writer's own; a name
  // that is taken (a file, a link, a device) is opened as it is. A file expected there is opened
  // as it is at once: what that open does not find (nothing there, a dangling link) or cannot
  // open goes the way of a new file, so the outcome is the same in one call fewer.
  const StackPath name(path);
  if (likelyThere) fTarget.fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fTarget.fd < 0) {
    fTarget.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    fCreated = fTarget.fd >= 0;
    if (!fCreated && errno == EEXIST) fTarget.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fTarget.fd < 0) return;
  struct stat st;
  if (::fstat(fTarget.fd, &st) == 0) {
    fDevice = static_cast<unsigned long long>(st.st_dev);
    fInode = static_cast<unsigned long long>(st.st_ino);
    if (S_ISREG(st.st_mode)) {
      fRegular = true;
      fSizeAtOpen = static_cast<long long>(st.st_size);
    }
  } else {
    fCreated = false;  // a file it cannot recognise again is never removed
  }
  cookie_io_functions_t functions{};
  functions.write = WriteBytes;
  fFile = ::fopencookie(&fTarget, "w", functions);
  if (!fFile) {
    ::close(fTarget.fd);
    fTarget.fd = -1;
    return;
  }
  if (bufferSize == 0) {
    std::setvbuf(fFile, nullptr, _IONBF, 0);
  } else {
    fBuffer = new char[bufferSize];
    std::setvbuf(fFile, fBuffer, _IOFBF, bufferSize);
  }
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Close() {
  if (!fFile) return false;
  bool ok = std::fflush(fFile) == 0 && !std::ferror(fFile) && !fTarget.failed;
  ok = std::fclose(fFile) == 0 && ok;
  fFile = nullptr;
  delete[] fBuffer;
  fBuffer = nullptr;
  // What lies after the last byte written is the file's former content: cut it off.
  if (fRegular && fSizeAtOpen > fTarget.written && ::ftruncate(fTarget.fd, fTarget.written) != 0) ok = false;
  ok = ::close(fTarget.fd) == 0 && ok;
  fTarget.fd = -1;
  return ok;
}

bool OutputFile::KeepFormerBytes(const std::string& path, size_t limit) {
  if (fCreated) return true;
  if (!fFile || fTarget.written > 0 || !fRegular || fSizeAtOpen < 0 || static_cast<unsigned long long>(fSizeAtOpen) > limit)
    return false;
  fFormer.resize(static_cast<size_t>(fSizeAtOpen));
  if (!fFormer.empty()) {
    // Read through a descriptor of its own (this one only writes), checked to be the same file.
    const StackPath name(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_dev) == fDevice &&
                static_cast<unsigned long long>(st.st_ino) == fInode && st.st_size == fSizeAtOpen;
    size_t done = 0;
    while (same && done < fFormer.size()) {
      const ssize_t n = ::pread(fd, fFormer.data() + done, fFormer.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!same || done != fFormer.size()) {
      fFormer.clear();
      return false;
    }
  }
  fKept = true;
  return true;
}

bool OutputFile::PutBack(const std::string& path) {
  if (fTarget.fd < 0) return false;
  if (fCreated) {
    Close();
    RemoveIfCreated(path);
    return true;
  }
  if (fFile) {
    std::fclose(fFile);  // what the stream still holds goes before the file is put back
    fFile = nullptr;
    delete[] fBuffer;
    fBuffer = nullptr;
  }
  bool ok = true;
  if (fTarget.written > 0) {
    ok = fKept;
    size_t done = 0;
    while (ok && done < fFormer.size()) {
      const ssize_t n = ::pwrite(fTarget.fd, fFormer.data() + done, fFormer.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
    if (ok && fTarget.written > static_cast<long long>(fFormer.size()) &&
        ::ftruncate(fTarget.fd, static_cast<off_t>(fFormer.size())) != 0)
      ok = false;
  }
  ok = ::close(fTarget.fd) == 0 && ok;
  fTarget.fd = -1;
  fFormer.clear();
  return ok;
}

void OutputFile::RemoveIfCreated(const std::string& path) const {
  if (!fCreated || fFile) return;
  struct stat st;
  const StackPath name(path);
  if (::lstat(name.c_str(), &st) != 0 || static_cast<unsigned long long>(st.st_dev) != fDevice ||
      static_cast<unsigned long long>(st.st_ino) != fInode)
    return;
  ::unlink(name.c_str());
}

}  // namespace host::files
