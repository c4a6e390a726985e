// Publish XML built into page items: the input, written to a file, is imported through the host's
// XML import into a new two-page document; each Page element of the fragment (or the fragment's
// root when it has none) is built into one page by the page-content builder, the groups are made,
// and the document is closed.
//
// Invariants: the z-order list holds non-negative indexes, lowest first; making the groups
// forgets them all; no host failure, and no reference held once the document is closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocumentCommands.h"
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
      // An empty publish folder: a RunScript attribute finds nothing to run there.
      PageContentBuilder builder(kFalse, kFalse, PMString(qv::fuzz::TemporaryFolder() + "/publish"));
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
    }
  }
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("fragment.xml", data, size);
  const int32 heldBefore = host::HeldReferences();
  Build(path);
  for (const std::string &failure : host::TakeFailures()) {
    std::fprintf(stderr, "host failure: %s\n", failure.c_str());
    QV_FUZZ_CHECK(false);
  }
  if (host::HeldReferences() != heldBefore) {
    std::fprintf(stderr, "%s\n", host::DescribeHeldReferences().c_str());
    QV_FUZZ_CHECK(host::HeldReferences() == heldBefore);
  }
  // The journal records every command: keep it from growing over the run.
  host::GetJournal().Clear();
  return 0;
}
