// Builds the page items of a publish-XML fragment into a new document of the host stand-in and
// prints the document: page_builder_demo <fragment.xml> [mm]. Each Page element of the fragment
// (or the fragment's root when it has none) fills one page.
#include <iostream>
#include <string>

#include "HostIds.h"
#include "IDocumentCommands.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Session.h"
#include "page_builder/PageContentBuilder.h"

namespace {

int Build(const std::string& fragment, bool16 millimetres) {
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  if (!documents || !xml) return 2;
  const UIDRef document = documents->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, PMString("Shapes"));
  if (!document.IsValid()) return 2;
  const XMLReference root = xml->ImportFile(IDFile(PMString(fragment)), kInvalidXMLReference);
  InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
  if (!rootElement) {
    std::cerr << "page_builder_demo: cannot import " << fragment << "\n";
    return 1;
  }
  InterfacePtr<IPageList> pages(document, kPageListIID);
  PageContentBuilder builder(millimetres, kFalse, PMString(IDFile(PMString(fragment)).GetPath()));
  int32 pageIndex = 0;
  for (int32 i = 0; i < rootElement->GetChildCount(); ++i) {
    InterfacePtr<IIDXMLElement> child(rootElement->GetNthChild(i).Instantiate());
    if (!child || child->GetTagString() != WideString("Page") || pageIndex >= pages->GetPageCount()) continue;
    builder.BuildPageItems(document, pages->GetNthPageUID(pageIndex++), child->GetXMLReference());
  }
  if (pageIndex == 0) builder.BuildPageItems(document, pages->GetNthPageUID(0), root);
  builder.MakeGroups();
  std::cout << host::DescribeDocument(document);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: page_builder_demo <fragment.xml> [mm]\n";
    return 2;
  }
  host::StartSession();
  const int result = Build(argv[1], argc > 2 && std::string(argv[2]) == "mm" ? kTrue : kFalse);
  host::EndSession();
  return result;
}
