// The XML the document synchronisation sends to the server, written from a document built out of
// the input: the input, written to a file, is imported through the host's XML import into a new
// two-page document and built by the page-content builder (a Document root whole by BuildPages,
// else each Page element, or the root, on a page), so that names, labels, tags, styles, layers
// and story text hold whatever the input holds. Then every page item's attribute XML
// (ExportAttrsForKind by its kind, the image frame's XML), every text frame's story XML (both
// flags), the document's setup, text preferences, resources, colours, layers and styles, and the
// item lists of the attribute and text saves are written and each is read back.
//
// Invariants: every output is well-formed XML that a strict reader (libxml2, no entities, no
// network) reads, alone or as a sequence of elements; an item list holds one Item per entry;
// no host failure, no reference held once the document is closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_sync/DocumentSetupXml.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/StoryExport.h"
#include "document_sync/StyleExport.h"
#include "document_sync/SwatchLayerExport.h"
#include "host/FileRoot.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "page_builder/PageContentBuilder.h"
#include "tests/StrictXml.h"

namespace {

std::string PublishFolder() { return qv::fuzz::TemporaryFolder() + "/publish"; }

void CheckReadable(const std::string &what, const std::string &xml) {
  std::string error;
  if (!qvtest::IsWellFormedXml(xml, true, &error)) {
    std::fprintf(stderr, "%s is not XML (%s):\n%s\n", what.c_str(), error.c_str(), xml.c_str());
    QV_FUZZ_CHECK(false);
  }
}

void CheckReadable(const std::string &what, const PMString &xml) { CheckReadable(what, xml.GetUTF8String()); }

// The page items of the document's spreads, groups and their members included, in hierarchy order.
void CollectItems(const UIDRef &object, int depth, std::vector<UIDRef> &items) {
  InterfacePtr<IHierarchy> hierarchy(object, kHierarchyIID);
  if (!hierarchy || depth > 16) return;
  for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
    const UIDRef child(object.GetDataBase(), hierarchy->GetChildUID(i));
    // Spread layers hold the items; an item is anything below them.
    if (depth >= 1) items.push_back(child);
    CollectItems(child, depth + 1, items);
  }
}

void ExportEverything(const UIDRef &document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  QV_FUZZ_CHECK(doc);
  CheckReadable("document setup", ExportDocumentSetup(document));
  CheckReadable("text preferences", ExportTextPreferences(document));
  CheckReadable("document resources", ExportDocumentResources(document));
  CheckReadable("colours", PMString(ExportColors(document)));
  CheckReadable("layers", PMString(ExportLayers(document)));
  CheckReadable("styles", PMString(ExportStyles(document)));

  std::vector<UIDRef> items;
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  QV_FUZZ_CHECK(spreads);
  for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) CollectItems(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(i)), 0, items);

  std::vector<ItemListEntry> attributes, texts;
  for (const UIDRef &item : items) {
    const PMString kind = GetPageItemKind(item);
    const PMString id = GetPageItemServerId(item);
    const PMString attrs = ExportAttrsForKind(item, kind, id);
    CheckReadable("attribute XML of a " + kind.GetUTF8String(), attrs);
    CheckReadable("image frame XML", ExportImageFrameXml(item, id));
    attributes.emplace_back(id, attrs);
    for (int16 flag : {int16(0), int16(1)}) {
      StoryExportContext context;
      context.document = doc;
      context.documentRef = document;
      context.flag = flag;
      WideString story;
      ExportStory(context, item, story);
      CheckReadable("story XML", PMString(story));
      if (flag == 1 && !story.empty()) texts.emplace_back(id, PMString(story));
    }
  }
  for (const auto *list : {&attributes, &texts}) {
    const std::string xml = MakeItemListXml(*list).GetUTF8String();
    CheckReadable("item list", xml);
    size_t count = 0;
    for (size_t at = xml.find("<Item itemId=\""); at != std::string::npos; at = xml.find("<Item itemId=\"", at + 1))
      ++count;
    QV_FUZZ_CHECK(count == list->size());
  }
}

void BuildAndExport(const std::string &fragment) {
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
      QV_FUZZ_CHECK(pages);
      PageContentBuilder builder(kFalse, kFalse, PMString(PublishFolder()));
      if (rootElement->GetTagString() == WideString("Document")) {
        builder.BuildPages(document, root);
      } else {
        int32 pageIndex = 0;
        for (int32 i = 0; i < rootElement->GetChildCount(); ++i) {
          InterfacePtr<IIDXMLElement> child(rootElement->GetNthChild(i).Instantiate());
          if (!child || child->GetTagString() != WideString("Page") || pageIndex >= pages->GetPageCount()) continue;
          builder.BuildPageItems(document, pages->GetNthPageUID(pageIndex++), child->GetXMLReference());
        }
        if (pageIndex == 0) builder.BuildPageItems(document, pages->GetNthPageUID(0), root);
        builder.MakeGroups();
      }
    }
  }
  ExportEverything(document);
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  // PNG: signature and IHDR header, 40 x 20, for image frames to place.
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   40,  0,    0,    0,    20};
  std::filesystem::create_directories(PublishFolder());
  qv::fuzz::WriteFile("publish/a.png", kPng, sizeof kPng);
  host::StartSession();
  xmlInitParser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("fragment.xml", data, size);
  const int32 heldBefore = host::HeldReferences();
  BuildAndExport(path);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
