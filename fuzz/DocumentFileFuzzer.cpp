// The host's document file (one XML file) holding the input, opened through the document
// utilities' OpenDocument in a running host session.
//
// Invariants: opening leaves no host failure and no reference held once the document is
// closed; a document that opens is saved, and the saved file opens again as the same document
// (the same picture, but for the first line, which names the file).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

namespace {

// The picture of an open document without its first line (name, file and modified flag).
std::string Picture(const UIDRef &document) {
  const std::string text = host::DescribeDocument(document);
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

void CheckNoFailures() {
  for (const std::string &failure : host::TakeFailures()) {
    std::fprintf(stderr, "host failure: %s\n", failure.c_str());
    QV_FUZZ_CHECK(false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("document.xml", data, size);
  const std::string savedPath = qv::fuzz::TemporaryFolder() + "/saved.xml";
  const int32 heldBefore = host::HeldReferences();
  {
    InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
    QV_FUZZ_CHECK(documents);
    const UIDRef document = documents->OpenDocument(IDFile(PMString(path)));
    if (document.IsValid()) {
      const std::string picture = Picture(document);
      QV_FUZZ_CHECK(documents->SaveDocument(document, IDFile(PMString(savedPath))) == kSuccess);
      const UIDRef again = documents->OpenDocument(IDFile(PMString(savedPath)));
      QV_FUZZ_CHECK(again.IsValid());
      if (Picture(again) != picture) {
        std::fprintf(stderr, "opened:\n%s\nsaved and opened again:\n%s\n", picture.c_str(), Picture(again).c_str());
        QV_FUZZ_CHECK(Picture(again) == picture);
      }
      QV_FUZZ_CHECK(documents->CloseDocument(again) == kSuccess);
      QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
    }
  }
  CheckNoFailures();
  if (host::HeldReferences() != heldBefore) {
    std::fprintf(stderr, "%s\n", host::DescribeHeldReferences().c_str());
    QV_FUZZ_CHECK(host::HeldReferences() == heldBefore);
  }
  // The journal records every command: keep it from growing over the run.
  host::GetJournal().Clear();
  return 0;
}
