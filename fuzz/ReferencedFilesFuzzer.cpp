// A downloaded publish or rendered XML holding the input, scanned by DownloadReferencedFiles for
// the masters and pictures it names. The server's address is a closed loopback port, so every
// fetch fails at once and nothing is fetched; the scan, the name checks and the cache paths
// built from the names run on the input.
//
// The first byte chooses high- or low-resolution pictures; the rest is the XML.
//
// Invariant: nothing is written outside the XML's folder, and nothing is left in it but the XML
// (a failed fetch leaves no file).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "PMString.h"
#include "host/Journal.h"
#include "service_client/Downloads.h"

namespace {

// Port 1 on the loopback address: nothing listens there.
const char kClosedServer[] = "http://127.0.0.1:1/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const bool16 useHighRes = (data[0] & 1) ? kTrue : kFalse;
  qv::fuzz::EmptyTemporaryFolder();
  const std::string folder = qv::fuzz::TemporaryFolder() + "/cache";
  std::filesystem::create_directory(folder);
  const std::string xml = folder + "/item.xml";
  qv::fuzz::WriteFile("cache/item.xml", data + 1, size - 1);

  DownloadReferencedFiles(PMString(xml), PMString(kClosedServer), useHighRes);

  for (const auto &entry : std::filesystem::directory_iterator(qv::fuzz::TemporaryFolder()))
    QV_FUZZ_CHECK(entry.path().filename() == "cache");
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    QV_FUZZ_CHECK(entry.path().filename() == "item.xml");
  host::GetJournal().Clear();
  return 0;
}
