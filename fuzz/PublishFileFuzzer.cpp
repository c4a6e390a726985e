// A publish file: its Document elements cut as the publishing run cuts them, the attributes of
// its Project, Book and Document start tags read, output names made from them, and the whole file
// published through RunPublishingInstance with a publish log in the process's temporary folder,
// whose documents are closed again.
//
// Invariants: each cut element starts with "<Document", ends with its end tag or is an
// empty-element tag, and lies after the declaration, the elements in order without overlap; a raw
// attribute's value lies inside its start tag; a file that refers to an entity builds nothing; a
// safe name has no separator, colon, control character or "..", and a resolved path lies in the
// publish folder; and what every run keeps (PublishRunChecks.h): every file the run writes lies in
// the publish folder, no temporary file is left, the result list names each path once with its
// kind's extension and, when the log holds no error, each is there and opens again as its kind; the
// publish file is as it was; every document file the run saved opens again; every script that runs
// is the one installed in the scripts folder, never a file of the publish folder of any name (the
// folder holds files named like the installed script, like a picture and like no script at all); no
// host failure, no reference held once the documents are closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "PMString.h"
#include "PublishRunChecks.h"
#include "document_builder/PublishText.h"

namespace {

const char *const kNames[] = {"Name", "QuorvaneID", "DocFilename", "MasterFilename", "BookFilename", "Units",
                              "RequestSender", "CreateBook", "PageOrder"};

void CheckCuts(const std::string &bytes) {
  const PublishFileLayout layout = FindDocumentElements(bytes);
  size_t last = layout.declaration.second;
  for (const auto &element : layout.documents) {
    QV_FUZZ_CHECK(element.first >= last && element.second > element.first && element.second <= bytes.size());
    QV_FUZZ_CHECK(bytes.compare(element.first, 9, "<Document") == 0);
    const std::string cut = bytes.substr(element.first, element.second - element.first);
    QV_FUZZ_CHECK(cut.back() == '>');
    const size_t endTag = cut.rfind("</Document");
    QV_FUZZ_CHECK(cut.compare(cut.size() - 2, 2, "/>") == 0 ||
                  (endTag != std::string::npos && endTag > 0 && cut.find('>', endTag) == cut.size() - 1));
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

void CheckAttributes(const PublishText &text, const std::string &folder) {
  const PublishMarkup markup(text.Bytes());
  for (const char *element : {"Project", "Book", "Document"}) {
    int32 from = 0;
    for (int n = 0; n < 8; ++n) {
      const int32 start = markup.StartTag(element, from);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  const std::string folder = qv::fuzz::TemporaryFolder() + "/publish";
  CheckCuts(bytes);
  CheckAttributes(PublishText(bytes), folder);
  const std::string results = qv::fuzz::PublishAndCheck(bytes);
  // A file that refers to an entity (which the run does not expand) is refused whole.
  std::string decoded = bytes;
  std::string problem;
  if (DecodePublishFile(&decoded, &problem) && PublishMarkup(decoded).HasEntityReference())
    QV_FUZZ_CHECK(results.empty());
  return 0;
}
