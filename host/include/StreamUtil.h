// Streams over files. Approximation: a read stream reads the whole file when it is made (files of
// at most 256 MiB) and then serves it from memory. The caller owns the stream.
#pragma once

#include "IDFile.h"
#include "IPMStream.h"

#pragma GCC visibility push(default)

namespace StreamUtil {
// Null when the file cannot be opened or read (missing, a folder, too large).
IPMStream* CreateFileStreamRead(const IDFile& file, int32 mode = 1, uint32 creator = 0x3F3F3F3F,
                                uint32 type = 0x3F3F3F3F);
// The same; the real host defers reading until the first read.
IPMStream* CreateFileStreamReadLazy(const IDFile& file, int32 mode = 1, uint32 creator = 0x3F3F3F3F,
                                    uint32 type = 0x3F3F3F3F);
// A stream that writes the file whole or not at all: the bytes go to a new file under a temporary
// name in the file's folder, made now (null when it cannot be), which takes the file's name when the
// stream is flushed. A stream deleted before its flush, or one whose writing failed, leaves no file
// of its own, and the file of that name holds what it held. Nothing more is written after the flush.
IPMStream* CreateFileStreamWrite(const IDFile& file, int32 mode = 1, uint32 type = 0x3F3F3F3F,
                                 uint32 creator = 0x3F3F3F3F);
// The same, but the temporary file is made at the first write: a file that cannot be made makes
// that write (and Flush) fail, not this call.
IPMStream* CreateFileStreamWriteLazy(const IDFile& file, int32 mode = 1, uint32 type = 0x3F3F3F3F,
                                     uint32 creator = 0x3F3F3F3F);
}  // namespace StreamUtil

#pragma GCC visibility pop
