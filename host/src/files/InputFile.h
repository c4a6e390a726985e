// Reading a whole input file of the host (a picture drawn by an export, a file read stream).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "HostTypes.h"

namespace host::files {

// Reads the regular file at path into *bytes (whose room is kept from call to call); false, with
// *bytes left empty, when it cannot be opened, is no regular file (a folder, a pipe, a device) or
// holds more than maxBytes. The open neither waits for a pipe's writer nor takes a terminal, so a
// pipe named as a file is refused at once.
bool ReadWholeFile(const std::string& path, std::vector<uint8>* bytes, size_t maxBytes);

}  // namespace host::files
