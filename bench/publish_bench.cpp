// The publishing run against the size of its publication, one measurement a process, so that the
// process's own high-water mark (VmHWM) is the peak memory of that size alone.
//
//   bench_publish generate FOLDER PAGES [--pages-per-document N | --flow] [--no-export]
//       writes FOLDER/publish.xml with its pictures (bench/PublishInputs.h): PAGES pages in
//       documents of N pages (10 by default), or one document whose story flows over about PAGES
//       pages of a master (with FOLDER/flow-master.xml); with --no-export the documents are saved
//       and not exported as PDF
//   bench_publish run FOLDER [--bare] [--shares]
//       runs RunPublishingInstance on FOLDER/publish.xml as publish-shell runs it: a host session
//       with the plug-in registered from its resources and started, so that its observers sit on
//       every document and its panels are there (--bare: a host session without the plug-in);
//       prints "run <seconds> s, peak <MB> MB, <n> documents, <p> pages", with --shares followed by
//       ", samples <a> <b> <c>": the samples of the run in the plug-in's own code, the stand-in's
//       and the libraries' (bench/CodeShares.h). The sampling slows the run down, so a run that
//       is timed is one without it
//   bench_publish generate FOLDER FRAMES --picture-frames [--declared-only]
//       one document that shows one picture of 30.5 million pixels in FRAMES image frames, exported
//       as PDF (a JPEG of 120 KB, or with --declared-only one of 283 bytes that declares as many)
//   bench_publish generate FOLDER MEGABYTES --megabytes [--one-document]
//       a publish file of about MEGABYTES megabytes of catalogue text in documents of ten pages
//       (with --one-document in one document of as many pages)
//   bench_publish generate FOLDER COUNT --scale layers|swatches|styles|pages
//       a publication of one document with COUNT layers, swatches or paragraph styles, or COUNT
//       plain pages (bench/PublishInputs.h, ScalePublishFile)
//   bench_publish read FILE
//       opens the host's document file (as the stand-in reads it) and closes it again; prints
//       "read <seconds> s"
//   bench_publish parse FILE
//       a plain pugixml parse of the file read from disk, in this fresh process; prints
//       "parse <seconds> s, peak <MB> MB"
// The stand-in's journal is off during the run: it keeps every command and notification of the
// process, which no real host keeps. The exit code is 0 when the run made its documents and closed
// them again.
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "IDocument.h"
#include "IDocumentCommands.h"
#include "UtilsBoss.h"
#include "IPlugIn.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "bench/CodeShares.h"
#include "bench/PublishInputs.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/FileRoot.h"
#include "host/Images.h"
#include "host/Journal.h"
#include "host/Session.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// The process's peak resident memory in megabytes (VmHWM of /proc/self/status).
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

int OpenDocumentCount() {
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(application ? application->QueryDocumentList() : nullptr);
  return documents ? documents->GetDocCount() : -1;
}

// The pages of the host documents the run saved: the number of <Page elements of their spreads.
// Each file is read a tag at a time, so that counting takes no memory of the file's size (the
// process's peak, which /usr/bin/time reports too, stays the run's).
int SavedPages(const std::string& folder) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".indd") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // Pages of document spreads only: master spreads come before the first <Spread.
    bool spreads = false;
    char name[7];
    while (in.ignore(std::numeric_limits<std::streamsize>::max(), '<')) {
      in.read(name, sizeof name);
      const std::string_view tag(name, static_cast<size_t>(in.gcount()));
      if (tag.compare(0, 7, "Spread ") == 0) spreads = true;
      else if (spreads && tag.compare(0, 5, "Page ") == 0) ++pages;
      // A tag that begins among the characters read is looked at next.
      const size_t next = tag.find('<');
      if (next == std::string_view::npos || in.eof()) continue;
      in.seekg(-static_cast<std::streamoff>(tag.size() - next), std::ios::cur);
    }
  }
  return pages;
}

int Generate(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string folder = argv[2];
  const int pages = std::atoi(argv[3]);
  int perDocument = 10;
  bool flow = false;
  bool exportPdf = true;
  std::string scale;
  bool pictureFrames = false, sized = false, declaredOnly = false, oneDocument = false;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--flow") flow = true;
    else if (option == "--no-export") exportPdf = false;
    else if (option == "--pages-per-document" && i + 1 < argc) perDocument = std::atoi(argv[++i]);
    else if (option == "--scale" && i + 1 < argc) scale = argv[++i];
    else if (option == "--picture-frames") pictureFrames = true;
    else if (option == "--declared-only") declaredOnly = true;
    else if (option == "--megabytes") sized = true;
    else if (option == "--one-document") oneDocument = true;
    else return 2;
  }
  if (pages <= 0 || perDocument <= 0 || (declaredOnly && !pictureFrames) || (oneDocument && !sized)) return 2;
  if (!scale.empty() && scale != "layers" && scale != "swatches" && scale != "styles" && scale != "pages") return 2;
  std::filesystem::create_directories(folder);
  if (sized) {
    std::ofstream(folder + "/publish.xml", std::ios::binary) << bench::SizedPublishFile(pages, oneDocument);
  } else if (pictureFrames) {
    bench::WriteLargePicture(folder + "/picture.jpg", declaredOnly);
    std::ofstream(folder + "/publish.xml", std::ios::binary) << bench::PictureFramesPublishFile(pages);
  } else if (!scale.empty()) {
    std::ofstream(folder + "/publish.xml", std::ios::binary) << bench::ScalePublishFile(scale, pages);
  } else if (flow) {
    std::ofstream(folder + "/flow-master.xml", std::ios::binary) << bench::FlowMaster();
    std::ofstream(folder + "/publish.xml", std::ios::binary) << bench::FlowPublishFile(pages, exportPdf);
  } else {
    for (int page = 0; page < pages; ++page) bench::WritePicture(folder + "/picture-" + std::to_string(page) + ".png");
    std::ofstream(folder + "/publish.xml", std::ios::binary) << bench::PublishFile(pages, perDocument, exportPdf);
  }
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string folder = argv[2];
  bool bare = false, sampled = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--bare") bare = true;
    else if (option == "--shares") sampled = true;
    else return 2;
  }
  const std::string path = folder + "/publish.xml";
  std::ostringstream shown;  // what the shell would print: not measured
  HostShell shell(shown, folder);
  if (bare) {
    host::SetFileRoot(PMString(folder));
    host::StartSession();
  } else if (!shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) {
    std::fprintf(stderr, "publish: the plug-in did not start: %s\n", shown.str().c_str());
    return 1;
  }
  host::GetJournal().SetRecording(false);

  const int checkedBefore = host::images::DecodedCount(), drawnBefore = host::images::PixelsDecodedCount();
  bench::CodeShares shares;
  if (sampled) shares.Start();
  const auto start = std::chrono::steady_clock::now();
  PublishLog log;
  PublishingRun run(&log);
  const std::string result = run.RunPublishingInstance(PMString(path), 0, PMString(), PMString(), 0).GetUTF8String();
  const double took = Seconds(std::chrono::steady_clock::now() - start);
  shares.Stop();
  const double peak = PeakMegabytes();

  int documents = 0;
  for (size_t at = result.find(".indd;"); at != std::string::npos; at = result.find(".indd;", at + 1)) ++documents;
  const int left = OpenDocumentCount();
  if (bare) host::EndSession();
  else shell.Stop();
  const int pages = SavedPages(folder);
  std::printf("run %.4f s, peak %.1f MB, %d documents, %d pages", took, peak, documents, pages);
  if (sampled)
    std::printf(", samples %llu %llu %llu", static_cast<unsigned long long>(shares.plugin),
                static_cast<unsigned long long>(shares.standin), static_cast<unsigned long long>(shares.libraries));
  std::printf(", pictures decoded %d checked %d drawn\n", host::images::DecodedCount() - checkedBefore,
              host::images::PixelsDecodedCount() - drawnBefore);
  if (documents == 0 || left != 0 || pages == 0) {
    std::fprintf(stderr, "publish: %d documents made, %d left open, %d pages saved\n", documents, left, pages);
    for (const PMString& error : log.Errors()) std::fprintf(stderr, "publish: %s\n", error.GetUTF8String().c_str());
    return 1;
  }
  return 0;
}

int Read(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = argv[2];
  host::SetFileRoot(PMString(std::filesystem::path(path).parent_path().string()));
  host::StartSession();
  host::GetJournal().SetRecording(false);
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const auto start = std::chrono::steady_clock::now();
  const UIDRef document = documents ? documents->OpenDocument(IDFile(PMString(path))) : UIDRef();
  const double took = Seconds(std::chrono::steady_clock::now() - start);
  const bool opened = document.IsValid();
  if (opened) documents->CloseDocument(document);
  host::EndSession();
  if (!opened) {
    std::fprintf(stderr, "publish: %s does not open\n", path.c_str());
    return 1;
  }
  std::printf("read %.5f s\n", took);
  return 0;
}

int Parse(int argc, char** argv) {
  if (argc != 3) return 2;
  const auto start = std::chrono::steady_clock::now();
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(argv[2]);
  const double took = Seconds(std::chrono::steady_clock::now() - start);
  if (!parsed) {
    std::fprintf(stderr, "publish: %s does not parse: %s\n", argv[2], parsed.description());
    return 1;
  }
  std::printf("parse %.5f s, peak %.1f MB\n", took, PeakMegabytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  int status = 2;
  if (mode == "generate") status = Generate(argc, argv);
  else if (mode == "run") status = Run(argc, argv);
  else if (mode == "parse") status = Parse(argc, argv);
  else if (mode == "read") status = Read(argc, argv);
  if (status == 2)
    std::fprintf(stderr,
                 "usage: %s generate FOLDER PAGES [--pages-per-document N | --flow | --scale KIND | --picture-frames "
                 "[--declared-only] | --megabytes [--one-document]] [--no-export] | "
                 "run FOLDER [--bare] [--shares] | "
                 "read FILE | parse FILE\n",
                 argv[0]);
  return status;
}
