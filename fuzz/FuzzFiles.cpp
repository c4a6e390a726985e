/*
 * Makes one folder per process the first time its name is asked for and builds every path on that
 * name, so writing and emptying need no set-up call. A broken check aborts, which skips exit
 * handlers and leaves the folder on disk.
 */
#include "FuzzFiles.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "FuzzCheck.h"

namespace qv::fuzz {

namespace {

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(TemporaryFolder(), ignored);
}

}  // namespace

const std::string &TemporaryFolder() {
  // Never destroyed: the exit handler that removes the folder still reads its name.
  static const std::string *const folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
    QV_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    auto *name = new std::string(pattern);
    std::atexit(&RemoveFolder);
    return name;
  }();
  return *folder;
}

// Subfolders in the name must already exist, since fopen creates none.
std::string WriteFile(const std::string &name, const uint8_t *data, size_t size) {
  const std::string path = TemporaryFolder() + "/" + name;
  std::FILE *file = std::fopen(path.c_str(), "wb");
  QV_FUZZ_CHECK(file != nullptr);
  // An empty input skips fwrite, so its data pointer is never used.
  QV_FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
  QV_FUZZ_CHECK(std::fclose(file) == 0);
  return path;
}

void EmptyTemporaryFolder() {
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(TemporaryFolder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace qv::fuzz
