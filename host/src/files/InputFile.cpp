#include "InputFile.h"

#include "StackPath.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::files {

RegularFile::RegularFile(const std::string& path) {
  const int fd = ::open(StackPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  if (::fstat(fd, &fStatus) != 0 || !S_ISREG(fStatus.st_mode)) {
    ::close(fd);
    return;
  }
  fFd = fd;
}

RegularFile::~RegularFile() {
  if (fFd >= 0) ::close(fFd);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8>* bytes, size_t maxBytes) {
  const RegularFile file(path);
  const int fd = file.Fd();
  const struct stat& st = file.Status();
  if (fd < 0 || st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    bytes->clear();
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  // One byte beyond the size: a read that comes back short once the size is reached has found
  // the end, without a further read to ask for it. A file that grew since is read on. Where the
  // vector's room suffices, the bytes it holds from an earlier file are read over, not cleared
  // first; what an earlier file left is not carried over into new room.
  if (bytes->capacity() < size + 1) {
    bytes->clear();
    bytes->reserve(size + 1);
  }
  bytes->resize(size + 1);
  size_t got = 0;
  for (;;) {
    const size_t asked = bytes->size() - got;
    const ssize_t n = ::read(fd, bytes->data() + got, asked);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes->clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > maxBytes) {
      bytes->clear();
      return false;
    }
    if (static_cast<size_t>(n) < asked && got >= size) break;
    if (got == bytes->size()) bytes->resize(got * 2);
  }
  bytes->resize(got);
  return true;
}

}  // namespace host::files
