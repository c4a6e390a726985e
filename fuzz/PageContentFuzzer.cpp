// Publish XML built into page items: the input, written to a file, is imported through the host's
// XML import into a new two-page document; a Document root is built whole by BuildPages (its Pages
// and Flow elements with their page setup, flows and continuation pages); otherwise each Page
// element of the fragment (or the fragment's root when it has none) is built into one page by the
// page-content builder and the groups are made; then the document is closed.
//
// The publish folder holds a PNG, a JPEG, a file that is no image and an empty file for the image
// frames to name.
//
// Invariants: the z-order list holds non-negative indexes, lowest first; making the groups
// forgets them all; a built Document leaves no flow registration and no group behind; every placed
// image is a file of the publish folder; the built document saves and opens again; no host
// failure, and no reference held once the document is closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
#include "ILink.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "page_builder/PageContentBuilder.h"

namespace {

void CheckZOrder(const PageContentBuilder &builder) {
  int32 last = 0;
  for (const auto &entry : builder.ZOrderList()) {
    QV_FUZZ_CHECK(entry.first >= last);
    last = entry.first;
  }
}

std::string PublishFolder() { return qv::fuzz::TemporaryFolder() + "/publish"; }

// Every link of the document names a file inside the publish folder: an image source never
// reaches a file elsewhere.
void CheckLinks(const UIDRef &document) {
  InterfacePtr<ILinkManager> links(document, kLinkManagerIID);
  QV_FUZZ_CHECK(links);
  const std::string prefix = "file://" + std::filesystem::weakly_canonical(PublishFolder()).string() + "/";
  for (int32 i = 0; i < links->GetLinkCount(); ++i) {
    const std::string uri = links->GetResourceURI(links->GetNthLinkUID(i)).GetUTF8String();
    QV_FUZZ_CHECK(uri.compare(0, prefix.size(), prefix) == 0);
  }
}

// Saves the document, closes it, and opens and closes the saved file: a document the builder
// made is one its host can store and read back.
void SaveCloseAndReopen(const UIDRef &document) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const std::string saved = qv::fuzz::TemporaryFolder() + "/built.indd";
  QV_FUZZ_CHECK(documents->SaveDocument(document, IDFile(PMString(saved))) == kSuccess);
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
  const UIDRef reopened = documents->OpenDocument(IDFile(PMString(saved)));
  QV_FUZZ_CHECK(reopened.IsValid());
  QV_FUZZ_CHECK(documents->CloseDocument(reopened) == kSuccess);
}

void Build(const std::string &fragment) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  QV_FUZZ_CHECK(documents && xml);
  const UIDRef document = documents->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 2, PMString("Fuzz"));
  QV_FUZZ_CHECK(document.IsValid());
  {
    const XMLReference root = xml->ImportFile(IDFile(PMString(fragment)), kInvalidXMLReference);
    InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
    if (rootElement) {
      InterfacePtr<IPageList> pages(document, kPageListIID);
      QV_FUZZ_CHECK(pages && pages->GetPageCount() == 2);
      // No script in the publish folder: a RunScript attribute finds nothing to run there.
      PageContentBuilder builder(kFalse, kFalse, PMString(PublishFolder()));
      if (rootElement->GetTagString() == WideString("Document")) {
        // Pages, flows and their page setup: the page builder's own walk.
        builder.BuildPages(document, root);
        QV_FUZZ_CHECK(builder.FlowNames().empty() && builder.FlowEntries().empty());
        QV_FUZZ_CHECK(builder.GroupMap().empty());
        QV_FUZZ_CHECK(pages->GetPageCount() >= 2);
        CheckLinks(document);
        SaveCloseAndReopen(document);
        return;
      }
      int32 pageIndex = 0;
      for (int32 i = 0; i < rootElement->GetChildCount(); ++i) {
        InterfacePtr<IIDXMLElement> child(rootElement->GetNthChild(i).Instantiate());
        if (!child || child->GetTagString() != WideString("Page") || pageIndex >= pages->GetPageCount()) continue;
        builder.BuildPageItems(document, pages->GetNthPageUID(pageIndex++), child->GetXMLReference());
        CheckZOrder(builder);
      }
      if (pageIndex == 0) {
        builder.BuildPageItems(document, pages->GetNthPageUID(0), root);
        CheckZOrder(builder);
      }
      builder.MakeGroups();
      QV_FUZZ_CHECK(builder.GroupMap().empty());
      CheckLinks(document);
    }
  }
  SaveCloseAndReopen(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  // PNG: signature and IHDR header, 40 x 20; JPEG: SOI and a baseline frame header, 16 x 8.
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   40,  0,    0,    0,    20};
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x10, 0x01, 0x01, 0x11};
  static const uint8_t kText[] = {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::filesystem::create_directories(PublishFolder());
  qv::fuzz::WriteFile("publish/a.png", kPng, sizeof kPng);
  qv::fuzz::WriteFile("publish/b.jpg", kJpeg, sizeof kJpeg);
  qv::fuzz::WriteFile("publish/text.png", kText, sizeof kText);
  qv::fuzz::WriteFile("publish/empty.png", kText, 0);
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("fragment.xml", data, size);
  const int32 heldBefore = host::HeldReferences();
  Build(path);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
