// Files of a fuzz target: one temporary folder per process, removed when the process ends
// normally, and a helper that writes the input into a file there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::fuzz {

// The process's temporary folder (made on first use, without a trailing "/").
const std::string &TemporaryFolder();

// Writes the bytes to the named file in the temporary folder, replacing it; answers its path.
std::string WriteFile(const std::string &name, const uint8_t *data, size_t size);

// Removes everything in the temporary folder but the folder itself.
void EmptyTemporaryFolder();

}  // namespace qv::fuzz
