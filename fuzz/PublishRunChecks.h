// The publishing run of a publish file in a fuzz target, and the invariants every run keeps,
// whatever the file holds: the run neither aborts nor runs out of memory (which it would report as
// an error of its own); the publish file is as it was; every document file the run saved opens
// again; every file it writes lies in the publish folder; every script that runs is the one
// installed in the scripts folder; no temporary file is left; every result is named with its
// kind's extension and listed once; and a run whose log holds no error lists only files that are
// there and open again as what their names say (a document, a book, a PDF, a SWF), its
// documents hold the text of the publish file's stories, and its PDFs pass qpdf's check and show
// the text their documents' frames show on their pages, every footnote among it
// (PublishedTextCheck.h). No host failure, no reference held once the documents and books are
// closed.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "PublishedTextCheck.h"
#include "document_builder/tests/FlowMaster.h"
#include "HostIds.h"
#include "IBook.h"
#include "IDFile.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/Books.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Scripts.h"
#include "host/Session.h"

namespace qv::fuzz {

inline void CloseEverything() {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IApplication> application(GetExecutionContextSession(), kApplicationIID);
  while (true) {
    IDocument *front = application ? application->GetFrontDocument() : nullptr;
    if (!front) break;
    QV_FUZZ_CHECK(documents->CloseDocument(::GetUIDRef(front)) == kSuccess);
  }
  InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
  QV_FUZZ_CHECK(books && books->GetBookCount() == 0);
}

inline std::string ReadAll(const std::string &path) {
  std::string bytes;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char buffer[65536];
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, read);
  std::fclose(file);
  return bytes;
}

// Whether the path ends in the extension, compared without regard to case as the run names its
// outputs ("d.iNdd" is a document's name).
inline bool EndsWith(const std::string &text, const std::string &end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
        std::tolower(static_cast<unsigned char>(end[i])))
      return false;
  return true;
}

// Whether the document file opens again (and closes).
inline bool DocumentReopens(const std::string &path) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef reopened = documents->OpenDocument(IDFile(PMString(path)));
  if (!reopened.IsValid()) return false;
  QV_FUZZ_CHECK(documents->CloseDocument(reopened) == kSuccess);
  return true;
}

// Whether the file at path is what its extension says, read as a reader of its kind reads it.
inline bool OpensAsItsKind(const std::string &path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  if (EndsWith(path, ".indd")) return DocumentReopens(path);
  if (EndsWith(path, ".indb")) {
    host::BookFileContents book;
    std::string problem;
    return host::ReadBookFile(path, &book, &problem);
  }
  const std::string bytes = ReadAll(path);
  if (EndsWith(path, ".pdf")) return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF", bytes.size() > 1024 ? bytes.size() - 1024 : 0) != std::string::npos;
  if (EndsWith(path, ".swf")) return bytes.size() >= 8 && (bytes.rfind("FWS", 0) == 0 || bytes.rfind("CWS", 0) == 0);
  return false;
}

// Every file the run wrote as a document file (it starts as the host writes one; the publish file
// is the input) opens again.
inline void CheckDocumentsReopen(const std::string &folder) {
  static const std::string kDocumentStart = "<?xml version=\"1.0\"?>\n<HostDocument";
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename() == "publish.xml") continue;
    if (ReadAll(entry.path().string()).rfind(kDocumentStart, 0) != 0) continue;
    const bool reopens = DocumentReopens(entry.path().string());
    if (!reopens) std::fprintf(stderr, "saved document does not open again: %s\n", entry.path().c_str());
    QV_FUZZ_CHECK(reopens);
  }
}

// Publishes the bytes as folder/publish.xml (the temporary folder emptied first, the installed
// script and files a server could have sent in place, a flow master among them) and checks what
// the run did; answers the run's result list.
inline std::string PublishAndCheck(const std::string &bytes) {
  const std::string folder = TemporaryFolder() + "/publish";
  EmptyTemporaryFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  QV_FUZZ_CHECK(!error);
  FILE *file = std::fopen((folder + "/publish.xml").c_str(), "wb");
  QV_FUZZ_CHECK(file);
  QV_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  std::fclose(file);

  // The installed script, and files of the publish folder that a server could have sent.
  const std::string scripts = TemporaryFolder() + "/CachedData/InDesignFolionet/Scripts";
  std::filesystem::create_directories(scripts, error);
  QV_FUZZ_CHECK(!error);
  for (const std::string &name : {scripts + "/fix.jsx", folder + "/fix.jsx", folder + "/runme", folder + "/payload.png"}) {
    FILE *script = std::fopen(name.c_str(), "wb");
    QV_FUZZ_CHECK(script);
    std::fclose(script);
  }
  FILE *master = std::fopen((folder + "/flow-master.indd").c_str(), "wb");
  QV_FUZZ_CHECK(master);
  QV_FUZZ_CHECK(std::fputs(qvtest::kFlowMaster, master) >= 0);
  std::fclose(master);
  const std::string installed = std::filesystem::canonical(scripts + "/fix.jsx").string();
  const size_t runsBefore = host::ScriptRuns().size();

  const int32 heldBefore = host::HeldReferences();
  std::string results;
  PublishLog log;
  {
    PublishingRun run(&log);
    results = run.RunPublishingInstance(PMString(folder + "/publish.xml"), 0, PMString(), PMString(), 0).GetUTF8String();
    // The run takes running out of memory as an error of its own rather than an abort; a fuzzer's
    // input never needs that much, so it is a finding as an abort is.
    if (run.RanOutOfMemory()) std::fprintf(stderr, "the run ran out of memory: %s\n", log.WriteErrorsXml().GetUTF8String().c_str());
    QV_FUZZ_CHECK(!run.RanOutOfMemory());
  }
  CloseEverything();
  QV_FUZZ_CHECK(ReadAll(folder + "/publish.xml") == bytes);
  CheckDocumentsReopen(folder);
  // No temporary file is left, whatever failed (a document may be named like one, with its
  // extension).
  static const std::regex kTemporaryFile("tmpDocXml[0-9]+(-[0-9]+)?\\.xml");
  for (const auto &entry : std::filesystem::directory_iterator(folder, error))
    QV_FUZZ_CHECK(!std::regex_match(entry.path().filename().string(), kTemporaryFile));
  // The result list: paths joined by ";", each once, each named as its kind; without an error in
  // the log, each is there and opens again as that kind.
  std::set<std::string> seen;
  std::vector<std::string> documentPaths, bookPaths, pdfPaths;
  for (size_t at = 0; at < results.size();) {
    const size_t end = results.find(';', at);
    QV_FUZZ_CHECK(end != std::string::npos);
    const std::string path = results.substr(at, end - at);
    QV_FUZZ_CHECK(seen.insert(path).second);
    QV_FUZZ_CHECK(EndsWith(path, ".indd") || EndsWith(path, ".indb") || EndsWith(path, ".pdf") || EndsWith(path, ".swf"));
    if (EndsWith(path, ".indd")) documentPaths.push_back(path);
    if (EndsWith(path, ".indb")) bookPaths.push_back(path);
    if (EndsWith(path, ".pdf")) pdfPaths.push_back(path);
    if (log.ErrorCount() == 0) {
      const bool opens = OpensAsItsKind(path);
      if (!opens) std::fprintf(stderr, "a run without errors lists %s, which does not open as its kind\n", path.c_str());
      QV_FUZZ_CHECK(opens);
    }
    at = end + 1;
  }
  if (log.ErrorCount() == 0) {
    CheckPublishedText(bytes, documentPaths);
    CheckPublishedPdfs(pdfPaths, documentPaths, bookPaths);
    CheckPublishedFootnotes(bytes, documentPaths, pdfPaths, bookPaths);
  }
  for (const host::JournalEntry &entry : host::GetJournal().Entries())
    if (entry.kind == host::JournalKind::kFileWritten)
      QV_FUZZ_CHECK(entry.text.compare(0, folder.size() + 1, folder + "/") == 0 &&
                    entry.text.find('/', folder.size() + 1) == std::string::npos);
  for (size_t i = runsBefore; i < host::ScriptRuns().size(); ++i) QV_FUZZ_CHECK(host::ScriptRuns()[i].path == installed);
  CheckHostAfterInput(heldBefore);
  return results;
}

}  // namespace qv::fuzz

// The entry points of the publishing run's fuzz targets, which include this header once: a host
// session on the process's temporary folder. A PDF export draws text through cairo, whose font
// lookups fill fontconfig's process-wide caches (given back when the process ends); fontconfig
// keeps them as offsets rather than pointers, so the leak check after an input cannot see that
// they are still held. Only memory that fontconfig itself allocated is left out of the check.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}
