// Output files of the host (document files, PDFs) written in place: the file is opened for
// writing without being emptied first, and cut to what was written when it is closed. A file
// written again under the same name (a document saved once untitled and again when built, a
// publication published again into its folder) so keeps the blocks it has: emptying it at the
// open would free them (on a file system that discards freed blocks, one request to the device
// that the open waits for) and make the file system start writing the new content back at the
// close. What the file holds afterwards is the same: the bytes written and nothing after them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace host::files {

class OutputFile {
 public:
  // Opens the file for writing, creating it when it is missing (as fopen "wb" would: the same
  // permissions, links followed; a link is never taken for a missing file); File() is null when it
  // cannot be opened. bufferSize is the stream's buffer (0: unbuffered, for a writer that hands
  // over large blocks itself). likelyThere: the file is expected to be there (a document saved
  // again to its own file), so it is opened as it is first and made only when that finds nothing;
  // else it is made first and opened as it is when the name is taken. Either way the same file is
  // opened and this object knows whether it made it.
  OutputFile(const std::string& path, size_t bufferSize, bool likelyThere = false);
  ~OutputFile();  // closes a file that was not closed, cut to what was written
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* File() const { return fFile; }
  // The descriptor the stream writes to, and how many bytes it took.
  struct Target {
    int fd = -1;
    long long written = 0;
    bool failed = false;  // a write that did not take every byte
  };
  // Writes what is buffered, cuts the file after the last byte written (a regular file only: a
  // device or pipe has no length) and closes it; false when any of it failed or it never opened.
  bool Close();
  // Deletes the file at path, after Close, when this object created it and the path still names
  // that file: what was there before, and what another writer has put there since, stay.
  void RemoveIfCreated(const std::string& path) const;
  // Keeps what the file at path holds when it is a regular file of at most limit bytes, before
  // anything is written, so that PutBack can restore it; true when the file can be put back as it
  // was: this object made it, or its bytes are kept.
  bool KeepFormerBytes(const std::string& path, size_t limit);
  // For a write that must not stand: closes the file and leaves the path as it was at the open. A
  // file this object made is removed; a file nothing was written to is left as it is; otherwise
  // the kept bytes are written back and the file is cut after them. false when the file could not
  // be put back (its bytes were not kept, or writing them back failed).
  bool PutBack(const std::string& path);

 private:
  Target fTarget;
  std::FILE* fFile = nullptr;
  bool fRegular = false;
  bool fCreated = false;  // the open made the file
  unsigned long long fDevice = 0, fInode = 0;
  long long fSizeAtOpen = 0;
  char* fBuffer = nullptr;
  bool fKept = false;  // fFormer holds the file's bytes at the open
  std::vector<char> fFormer;
};

}  // namespace host::files
