// A publish file: its Document elements cut as the publishing run cuts them, the attributes of
// its Project, Book and Document start tags read, output names made from them, and the whole file
// published through RunPublishingInstance in the process's temporary folder, whose documents are
// closed again.
//
// Invariants: each cut element starts with "<Document", ends with "</Document>" and lies after
// the declaration, the elements in order without overlap; a raw attribute's value lies inside its
// start tag; a safe name has no separator, colon, control character or "..", and a resolved path
// lies in the publish folder; every file the run writes lies in the publish folder; every script
// that runs is the one installed in the scripts folder, never a file of the publish folder of any
// name (the folder holds files named like the installed script, like a picture and like no
// script at all); no host failure, no reference held once the documents are closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IBook.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingRun.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Scripts.h"
#include "host/Session.h"

namespace {

const char *const kNames[] = {"Name", "QuorvaneID", "DocFilename", "MasterFilename", "BookFilename", "Units",
                              "RequestSender", "CreateBook", "PageOrder"};

void CheckCuts(const std::string &bytes) {
  const PublishFileLayout layout = FindDocumentElements(bytes);
  size_t last = layout.declaration.second;
  for (const auto &element : layout.documents) {
    QV_FUZZ_CHECK(element.first >= last && element.second > element.first && element.second <= bytes.size());
    QV_FUZZ_CHECK(bytes.compare(element.first, 9, "<Document") == 0);
    QV_FUZZ_CHECK(bytes.compare(element.second - 11, 11, "</Document>") == 0);
    last = element.second;
  }
}

void CheckSafe(const PMString &name) {
  for (int32 i = 0; i < name.CharCount(); ++i) {
    const UTF16TextChar c = name[i];
    QV_FUZZ_CHECK(c != u'/' && c != u'\\' && c != u':' && c >= 0x20 && !(c >= 0x7F && c < 0xA0));
    QV_FUZZ_CHECK(!(c == u'.' && i > 0 && name[i - 1] == u'.'));
  }
  QV_FUZZ_CHECK(name.CharCount() <= kMaxSafeNameLength);
}

void CheckAttributes(const PMString &text, const std::string &folder) {
  for (const char *element : {"Project", "Book", "Document"}) {
    int32 from = 0;
    for (int n = 0; n < 8; ++n) {
      const int32 start = FindStartTag(text, element, from);
      if (start < 0) break;
      const int32 end = StartTagEnd(text, start);
      for (const char *name : kNames) {
        const PMString value = ReadRawAttribute(text, PMString(name), start);
        if (!value.IsEmpty()) {
          QV_FUZZ_CHECK(end > start);
          QV_FUZZ_CHECK(value.CharCount() < end - start);
        }
        CheckSafe(SafeFileName(DecodePublishValue(value)));
        const std::string resolved =
            ResolveRelativePath(DecodePublishValue(value), PMString(folder)).GetUTF8String();
        QV_FUZZ_CHECK(resolved.empty() || (resolved.compare(0, folder.size() + 1, folder + "/") == 0 &&
                                           resolved.find('/', folder.size() + 1) == std::string::npos));
      }
      from = start + 1;
    }
  }
}

void CloseEverything() {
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  const std::string folder = qv::fuzz::TemporaryFolder() + "/publish";
  CheckCuts(bytes);
  CheckAttributes(PublishTextFromBytes(bytes), folder);

  qv::fuzz::EmptyTemporaryFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  QV_FUZZ_CHECK(!error);
  FILE *file = std::fopen((folder + "/publish.xml").c_str(), "wb");
  QV_FUZZ_CHECK(file);
  QV_FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);

  // The installed script, and files of the publish folder that a server could have sent.
  const std::string scripts = qv::fuzz::TemporaryFolder() + "/CachedData/InDesignFolionet/Scripts";
  std::filesystem::create_directories(scripts, error);
  QV_FUZZ_CHECK(!error);
  for (const std::string &name : {scripts + "/fix.jsx", folder + "/fix.jsx", folder + "/runme", folder + "/payload.png"}) {
    FILE *script = std::fopen(name.c_str(), "wb");
    QV_FUZZ_CHECK(script);
    std::fclose(script);
  }
  const std::string installed = std::filesystem::canonical(scripts + "/fix.jsx").string();
  const size_t runsBefore = host::ScriptRuns().size();

  const int32 heldBefore = host::HeldReferences();
  {
    PublishingRun run;
    run.RunPublishingInstance(PMString(folder + "/publish.xml"), 0, PMString(), PMString(), 0);
  }
  CloseEverything();
  for (const host::JournalEntry &entry : host::GetJournal().Entries())
    if (entry.kind == host::JournalKind::kFileWritten)
      QV_FUZZ_CHECK(entry.text.compare(0, folder.size() + 1, folder + "/") == 0 &&
                    entry.text.find('/', folder.size() + 1) == std::string::npos);
  for (size_t i = runsBefore; i < host::ScriptRuns().size(); ++i) QV_FUZZ_CHECK(host::ScriptRuns()[i].path == installed);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
