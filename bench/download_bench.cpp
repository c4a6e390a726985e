// Fetches one URL into one file with DownloadUrlToFile, as the plug-in fetches a cache file.
// Usage: bench_download URL TARGET. Exit code 0 when the file was downloaded.
#include <cstdio>

#include "PMString.h"
#include "service_client/Downloads.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s URL TARGET\n", argv[0]);
    return 2;
  }
  return DownloadUrlToFile(PMString(argv[1]), PMString(argv[2])) ? 0 : 1;
}
