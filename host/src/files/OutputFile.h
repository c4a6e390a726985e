// Output files of the host (document files, book files, PDFs), written whole or not at all: the
// bytes go to a new file under a temporary name in the folder of the output, which is renamed over
// the output's name only when every byte was written, flushed and closed. A write that fails (a
// full disk, a short write, a failed flush or close) leaves no file of its own behind, and the file
// of the output's name, when there was one, holds what it held.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace host::files {

class OutputFile {
 public:
  // Opens the file the bytes go to; File() is null when it cannot be opened, and Reason() says why.
  // A name that is a symbolic link stands for the file it leads to (a dangling link for the file it
  // would make), which is replaced as any file is and keeps its mode. A name that is a device or a
  // pipe has no file to replace: its bytes go to it directly. A folder is refused. bufferSize is
  // the stream's buffer (0: unbuffered, for a writer that hands over large blocks itself).
  OutputFile(const std::string& path, size_t bufferSize);
  ~OutputFile();  // discards what was not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* File() const { return fFile; }
  // Writes what is buffered, closes the file and puts it under the output's name; false, with
  // Reason(), when any of it failed or the file never opened: then nothing of this write is left.
  bool Commit();
  // Drops what was written: the output's name holds what it held before.
  void Discard();
  // Why the file could not be opened, written or committed, as the system says it ("cannot write:
  // No space left on device"), or "" while nothing failed.
  std::string Reason() const;

  // The descriptor the stream writes to, how many bytes it took and the first failure of a write.
  struct Target {
    int fd = -1;
    long long written = 0;
    int error = 0;  // the errno of a write that did not take every byte (ENOSPC for none taken)
  };

 private:
  void Fail(const char* step, int error);
  void CloseStream();

  Target fTarget;
  std::FILE* fFile = nullptr;
  char* fBuffer = nullptr;
  std::string fFinal;      // the file the output's name stands for (its link followed)
  std::string fTemporary;  // the file written, renamed to fFinal at the commit; "" when written directly
  std::string fReason;
};

}  // namespace host::files
