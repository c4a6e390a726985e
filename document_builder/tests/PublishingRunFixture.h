// The fixture of the publishing run's tests against real publish files, documents, masters and
// books on disk (PublishingRunTest.cpp, PublishFileReadingTest.cpp).
#pragma once

#include <string>

#include "HostIds.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "ISession.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"

namespace qvtest {

class PublishingRunFixture : public PublishFixture {
 protected:
  // A publish file of the Books given as their XML.
  std::string WritePublish(const std::string& project, const std::string& books) const {
    return Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project" + project + "><Books>" + books +
                                    "</Books></Project>");
  }
  // A master document file of that many pages, closed again.
  std::string WriteMaster(const std::string& name, int32 pages) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->NewDocument(500, 700, PMRect(10, 10, 10, 10), 1, pages);
    EXPECT_EQ(utils->SaveDocument(doc, IDFile(PMString(Path(name)))), kSuccess);
    utils->CloseDocument(doc);
    return Path(name);
  }
  PMString Run(const std::string& path, PublishLog* log = nullptr) {
    PublishingRun run(log);
    return run.RunPublishingInstance(PMString(path), 0, PMString(), PMString(), 0);
  }
  // The open document of the file, or the null reference.
  static UIDRef OpenDocumentOf(const std::string& path) {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> list(app ? app->QueryDocumentList() : nullptr);
    IDocument* doc = list ? list->FindDoc(IDFile(PMString(path))) : nullptr;
    return doc ? ::GetUIDRef(doc) : UIDRef();
  }
  // Opens a saved document and answers its root element's tag and Marker attribute.
  static std::string RootOfSaved(const std::string& path) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    UIDRef doc = OpenDocumentOf(path);
    const bool opened = !doc.GetDataBase();
    if (opened) doc = utils->OpenDocument(IDFile(PMString(path)));
    if (!doc.GetDataBase()) return "(not opened)";
    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    InterfacePtr<IIDXMLElement> root(xml->GetRootElement(doc.GetDataBase()).Instantiate());
    const std::string text = PMString(root->GetTagString()).GetUTF8String() + " " +
                             PMString(root->GetAttributeValue(WideString("Marker"))).GetUTF8String();
    root.reset();
    if (opened) utils->CloseDocument(doc);
    return text;
  }
  static int32 PageCount(const UIDRef& doc) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    return pages ? pages->GetPageCount() : -1;
  }
  static bool HasLayer(const UIDRef& doc, const char* name) {
    InterfacePtr<ILayerList> layers(doc, kLayerListIID);
    return layers && layers->FindByName(PMString(name)) != kInvalidUID;
  }
};

}  // namespace qvtest
