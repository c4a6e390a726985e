// The publishing run against the size of its publish file. For each page count given it writes a
// publish file (Books of one document of ten pages each, so that every document is closed at the
// end of its Book while the run goes on; on every page a text frame of styled paragraphs and an
// image frame with a PNG picture of its own, every tenth page a table), runs RunPublishingInstance on
// it in this process, and times a plain pugixml parse of the same file as the reference.
// "--pages-per-document N" makes documents of N pages instead (one document of all pages shows
// how a document's own size weighs on each page).
// Usage: bench_publish FOLDER [--runs N] [--pages-per-document N] PAGES... ; prints per size (the
// best of N runs, 3 by default)
//   publish <n> pages: <run>s, <ms> a page, peak memory <MB> (<MB> above the start), parse <s> (<ratio>x the reference)
// where the peak is the highest resident memory during that run, and the exit code is 0 when every
// run made its documents and closed them again.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "IDocument.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "document_builder/PublishingRun.h"
#include "host/FileRoot.h"
#include "host/Session.h"
#include "host/Journal.h"

namespace {

int gPagesPerDocument = 10;

// A picture of 64 x 48 pixels; every page has its own file, as a catalogue's pages show different
// pictures (placing one file again refreshes every earlier placement of it, by design).
void WritePicture(const std::string& path) {
  // A PNG of one colour: the signature, IHDR, one IDAT of stored (uncompressed) deflate blocks, IEND.
  const int width = 64, height = 48;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) raw += std::string("\xC8\x78\x28", 3);
  }
  auto crc = [](const std::string& bytes) {
    unsigned long c = 0xFFFFFFFFul;
    for (unsigned char byte : bytes) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320ul & (0ul - (c & 1ul)));
    }
    return c ^ 0xFFFFFFFFul;
  };
  auto be32 = [](unsigned long v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(data.size()) + type + data + be32(crc(type + data));
  };
  unsigned long a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::string deflate = "\x78\x01";
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    deflate.push_back(at + n == raw.size() ? '\x01' : '\x00');
    deflate += std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
                           static_cast<char>((~n >> 8) & 0xFF)};
    deflate += raw.substr(at, n);
  }
  deflate += be32((b << 16) | a);
  const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
  std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8) << chunk("IHDR", header)
                                        << chunk("IDAT", deflate) << chunk("IEND", "");
}

// The publish file of `pages` pages.
std::string PublishFile(int pages) {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Units=\"mm\" RequestSender=\"0\">\n<Books>\n";
  int page = 0;
  for (int document = 0; page < pages; ++document) {
    xml << "<Book CreateBook=\"False\">\n<Documents>\n<Document Name=\"Part " << document << "\" QuorvaneID=\"doc-" << document << "\" DocFilename=\"part-"
        << document << ".indd\">\n"
        << "<Palette><Colors><Swatch Name=\"Accent\"><Mode>RGB</Mode><Red>200</Red><Green>120</Green>"
        << "<Blue>40</Blue></Swatch></Colors></Palette>\n"
        << "<Resources><Styles><CharacterStyles><Style Stylename=\"Strong\"><FontStyle>Bold</FontStyle></Style>"
        << "</CharacterStyles><ParagraphStyles><Style Stylename=\"Heading\"><FontSize>18</FontSize>"
        << "<FontColor>Accent</FontColor></Style><Style Stylename=\"Body\"><FontSize>10</FontSize></Style>"
        << "</ParagraphStyles></Styles></Resources>\n<Pages>\n";
    for (int k = 0; k < gPagesPerDocument && page < pages; ++k, ++page) {
      xml << "<Page Number=\"" << (k + 1) << "\">\n"
          << "<TextFrame X=\"105\" Y=\"80\" Width=\"170\" Height=\"120\" Z-Index=\"1\" Name=\"Text " << page << "\">"
          << "<ParagraphStyle Style=\"Heading\">Page " << (page + 1) << "</ParagraphStyle>"
          << "<ParagraphStyle Style=\"Body\">A paragraph of body text on page " << (page + 1)
          << ", with <CharacterStyle Style=\"Strong\">a run in a character style</CharacterStyle> and more text "
          << "after it, long enough to take a few lines of the frame.</ParagraphStyle>"
          << "<ParagraphStyle Style=\"Body\">A second paragraph, plainer than the first one.</ParagraphStyle>";
      if (page % 10 == 9) {
        xml << "<ParagraphStyle Style=\"Body\"><Table HeaderRows=\"1\">";
        for (int row = 0; row < 4; ++row) {
          xml << "<Row>";
          for (int column = 0; column < 3; ++column)
            xml << "<Cell ColWidth=\"50\"><ParagraphStyle Style=\"Body\">r" << row << "c" << column
                << "</ParagraphStyle></Cell>";
          xml << "</Row>";
        }
        xml << "</Table></ParagraphStyle>";
      }
      xml << "</TextFrame>\n"
          << "<ImageFrame X=\"105\" Y=\"210\" Width=\"80\" Height=\"60\" Z-Index=\"2\" Scaling=\"Fit Content "
             "Proportionally\"><Image LowResSrc=\"picture-" << page << ".png\"/></ImageFrame>\n</Page>\n";
    }
    xml << "</Pages>\n</Document>\n</Documents>\n</Book>\n";
  }
  xml << "</Books>\n</Project>\n";
  return xml.str();
}

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Best of some plain pugixml parses of the file, read from disk each time as the run reads it.
double ParseSeconds(const std::string& path, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    const double took = Seconds(std::chrono::steady_clock::now() - start);
    if (!parsed) std::fprintf(stderr, "publish: %s does not parse: %s\n", path.c_str(), parsed.description());
    best = std::min(best, took);
  }
  return best;
}

// The resident memory of the process now, in megabytes.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The highest resident memory while it lives, read every millisecond by a thread of its own (the
// process's peak, getrusage's ru_maxrss, never goes down again, so it cannot show one run's peak
// after a larger one). The thread only reads /proc; the run itself stays on the main thread.
class MemorySampler {
 public:
  MemorySampler() : fPeak(ResidentMegabytes()), fThread([this] {
    while (!fStop.load()) {
      const double now = ResidentMegabytes();
      double peak = fPeak.load();
      while (now > peak && !fPeak.compare_exchange_weak(peak, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }) {}
  ~MemorySampler() { Stop(); }
  double Stop() {
    fStop = true;
    if (fThread.joinable()) fThread.join();
    return std::max(fPeak.load(), ResidentMegabytes());
  }

 private:
  std::atomic<bool> fStop{false};
  std::atomic<double> fPeak;
  std::thread fThread;
};

int OpenDocumentCount() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  return documents ? documents->GetDocCount() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER PAGES...\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  int first = 2;
  int runs = 3;
  while (first + 1 < argc && std::string(argv[first]).rfind("--", 0) == 0) {
    const std::string option = argv[first];
    const int value = std::atoi(argv[first + 1]);
    if (value <= 0) return 2;
    if (option == "--pages-per-document") gPagesPerDocument = value;
    else if (option == "--runs") runs = value;
    else return 2;
    first += 2;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    const int pages = std::atoi(argv[i]);
    if (pages <= 0) return 2;
    const std::string folder = root + "/pages-" + std::to_string(pages);
    std::filesystem::create_directories(folder);
    for (int page = 0; page < pages; ++page) WritePicture(folder + "/picture-" + std::to_string(page) + ".png");
    const std::string path = folder + "/publish.xml";
    std::ofstream(path, std::ios::binary) << PublishFile(pages);

    // Each run is a session of its own, as the host runs one publication after another; the best
    // time of the runs counts (the machine's other load only ever adds), and the highest memory.
    // The stand-in's journal is off: it keeps every command and notification of the process,
    // which would make memory grow with the documents already closed where no real host keeps
    // anything.
    double took = 1e9, peak = 0, before = 0;
    for (int r = 0; r < runs; ++r) {
      host::SetFileRoot(PMString(folder));
      host::StartSession();
      host::GetJournal().SetRecording(false);
      const double resident = ResidentMegabytes();
      MemorySampler sampler;
      const auto start = std::chrono::steady_clock::now();
      PublishingRun run(nullptr);
      const std::string result =
          run.RunPublishingInstance(PMString(path), 0, PMString(), PMString(), 0).GetUTF8String();
      took = std::min(took, Seconds(std::chrono::steady_clock::now() - start));
      const double high = sampler.Stop();
      if (high > peak) {
        peak = high;
        before = resident;
      }
      const int documents = static_cast<int>(std::count(result.begin(), result.end(), ';'));
      const int expected = (pages + gPagesPerDocument - 1) / gPagesPerDocument;
      const int left = OpenDocumentCount();
      host::EndSession();
      host::GetJournal().SetRecording(true);
      if (documents != expected || left != 0) {
        std::fprintf(stderr, "publish: %d pages made %d documents of %d, %d left open\n", pages, documents, expected,
                     left);
        status = 1;
      }
    }
    const double parse = ParseSeconds(path, 5);
    std::printf("publish %d pages: %.3fs, %.3fms a page, peak memory %.1f MB (%.1f MB above the start), parse %.5fs "
                "(%.1fx the reference)\n",
                pages, took, took * 1000.0 / pages, peak, peak - before, parse, took / parse);
    std::fflush(stdout);
  }
  return status;
}
