#include "OutputFile.h"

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

OutputFile::OutputFile(const std::string& path, size_t bufferSize) {
  fTarget.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fTarget.fd < 0) return;
  struct stat st;
  if (::fstat(fTarget.fd, &st) == 0 && S_ISREG(st.st_mode)) {
    fRegular = true;
    fSizeAtOpen = static_cast<long long>(st.st_size);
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

}  // namespace host::files
