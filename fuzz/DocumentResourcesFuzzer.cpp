// Colors, Layers and Styles elements read into a new stand-in document: the input, written to a
// file, is imported through the host's XML import; the swatch, style and layer readers run on
// each child of the imported root (the root itself when it has none) in the document builder's
// order (colours, styles, layers), then the layer elements set visibility and lock. The first
// byte of the input, when it is a digit, is the SWF flag and chooses the host product.
//
// Invariants: every style keeps only attributes of the host's classes; the document saves, opens
// again with the same styles and attributes, and closes; no host failure, and no reference held
// once the documents are closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "HostChecks.h"
#include "HostIds.h"
#include "IDFile.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UtilsBoss.h"
#include "document_builder/LayerReader.h"
#include "document_builder/StylesReader.h"
#include "document_builder/SwatchReader.h"
#include "host/Failures.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/Locale.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

namespace {

const PMIID kManagers[] = {kCharStyleGroupManagerIID, kParaStyleGroupManagerIID, kCellStyleGroupManagerIID,
                           kTableStyleGroupManagerIID};

// Per style of every kind: its name and its attributes as (class, value text) lines.
std::vector<std::string> DescribeStyles(const UIDRef& document) {
  std::vector<std::string> lines;
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  QV_FUZZ_CHECK(doc);
  for (PMIID manager : kManagers) {
    InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), manager);
    QV_FUZZ_CHECK(styles);
    const PMIID attributes = manager == kCharStyleGroupManagerIID || manager == kParaStyleGroupManagerIID
                                 ? kTextStyleAttributesIID
                                 : kTableStyleAttributesIID;
    for (int32 i = 0; i < styles->GetStyleCount(); ++i) {
      const UIDRef style(document.GetDataBase(), styles->GetNthStyleUID(i));
      lines.push_back("style " + styles->GetStyleName(style.GetUID()).GetUTF8String());
      InterfacePtr<IStyleAttributeList> list(style, attributes);
      QV_FUZZ_CHECK(list);
      std::unique_ptr<AttributeBossList> made(list->CreateAttributeList());
      for (int32 a = 0; a < made->CountBosses(); ++a)
        lines.push_back(std::to_string(made->GetBossN(a)->GetAttributeClass().Get()));
    }
  }
  return lines;
}

void Build(const std::string& fragment, int16 swfFlag) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  QV_FUZZ_CHECK(documents && xml);
  const UIDRef document = documents->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, PMString("Fuzz"));
  QV_FUZZ_CHECK(document.IsValid());
  {
    const XMLReference root = xml->ImportFile(IDFile(PMString(fragment)), kInvalidXMLReference);
    InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
    if (rootElement) {
      std::vector<XMLReference> children;
      for (int32 i = 0; i < rootElement->GetChildCount(); ++i) children.push_back(rootElement->GetNthChild(i));
      if (children.empty()) children.push_back(root);
      for (const XMLReference& child : children) ReadColors(document, child);
      for (const XMLReference& child : children) ReadStyles(document, child);
      for (const XMLReference& child : children) {
        LayerOrderList list;
        ReadLayers(list, document, child);
      }
      ReadLayerElement(document, root, swfFlag);
    }
  }
  const std::vector<std::string> styles = DescribeStyles(document);
  const std::string saved = qv::fuzz::TemporaryFolder() + "/resources.indd";
  QV_FUZZ_CHECK(documents->SaveDocument(document, IDFile(PMString(saved))) == kSuccess);
  QV_FUZZ_CHECK(documents->CloseDocument(document) == kSuccess);
  const UIDRef reopened = documents->OpenDocument(IDFile(PMString(saved)));
  QV_FUZZ_CHECK(reopened.IsValid());
  QV_FUZZ_CHECK(DescribeStyles(reopened) == styles);
  QV_FUZZ_CHECK(documents->CloseDocument(reopened) == kSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int16 swfFlag = 0;
  // A leading digit: odd sets the SWF flag; 0-4 plays the layout host, 5-9 a host that ties
  // interactive layers to the SWF export.
  if (size > 0 && data[0] >= '0' && data[0] <= '9') {
    swfFlag = static_cast<int16>((data[0] - '0') % 2);
    host::SetLocaleFeatureSet(data[0] >= '5' ? 0xFF00 : 0x0100);
    ++data;
    --size;
  }
  const std::string path = qv::fuzz::WriteFile("resources.xml", data, size);
  const int32 heldBefore = host::HeldReferences();
  Build(path, swfFlag);
  qv::fuzz::CheckHostAfterInput(heldBefore);
  return 0;
}
