// The entry of a fuzz target outside libFuzzer: replays inputs through the target's
// LLVMFuzzerTestOneInput, each once, in the order of their paths. Arguments are input files or
// folders, whose files are all read (not their subfolders), e.g. the target's seed corpus.
//
//   <target> fuzz/corpus/<target>/ [more files or folders]
//
// The normal build links its targets with this entry, so that CTest replays every seed corpus
// under the sanitizers of that build; scripts/fuzz.sh builds the same targets with libFuzzer.
// A broken invariant or a sanitizer report ends the process with its message, as under
// libFuzzer; the entry names each input before it runs it, so the failing one is the last named.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Defined by the targets that need a set-up once per process.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path argument = argv[i];
    std::error_code error;
    if (fs::is_directory(argument, error)) {
      std::vector<fs::path> files;
      for (const auto &entry : fs::directory_iterator(argument, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(argument, error)) {
      inputs.push_back(argument);
    } else {
      std::fprintf(stderr, "replay: %s: no such file or folder\n", argv[i]);
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s <input file or folder>...\n", argc > 0 ? argv[0] : "replay");
    return 2;
  }

  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const fs::path &input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay: %s: cannot be read\n", input.c_str());
      return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
    // libFuzzer hands a target its own copy of the input, never a null pointer (also for an empty
    // input); so does this.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    copy.reserve(1);
    LLVMFuzzerTestOneInput(copy.data(), copy.size());
  }
  std::fprintf(stderr, "replay: %zu inputs, no failure\n", inputs.size());
  return 0;
}
