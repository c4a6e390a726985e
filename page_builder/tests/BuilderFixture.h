// A document, a publish folder and publish-XML fragments imported through the host's XML import,
// for the page-content builder's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostIds.h"
#include "HostTest.h"
#include "IDFile.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Journal.h"
#include "page_builder/PageContentBuilder.h"
#include "PageContentBuilderTestAccess.h"

class BuilderFixture : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    fDoc = host::NewTestDocument("Build", 2, 1);
    fPublishFolder = FileRootPath() + "/publish";
    std::filesystem::create_directories(fPublishFolder);
    fAppliers = std::make_unique<PageContentBuilder>(kFalse, kFalse, PMString());
  }
  void TearDown() override {
    fAppliers.reset();
    host::HostTest::TearDown();
  }
  // The reads and reports of a builder (its AttributeReader), for the appliers that read numbers
  // and names (lengths in points): the builder lives from SetUp to TearDown, within the host's
  // session, whose millimetre unit it may hold.
  AttributeReader& Appliers() { return PageContentBuilderTestAccess::Reader(*fAppliers); }

  // Imports the fragment (one root element) and answers its element.
  XMLReference Import(const std::string& xml) {
    const std::string path = FileRootPath() + "/fragment" + std::to_string(fImports++) + ".xml";
    std::ofstream(path) << xml;
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    return utils->ImportFile(IDFile(PMString(path)), kInvalidXMLReference);
  }
  // The first child of the imported fragment.
  XMLReference ImportChild(const std::string& xml, int32 index = 0) {
    InterfacePtr<IIDXMLElement> root(Import(xml).Instantiate());
    return root ? root->GetNthChild(index) : kInvalidXMLReference;
  }

  UID Page(int32 index = 0) const {
    InterfacePtr<IPageList> pages(fDoc.document, kPageListIID);
    return pages->GetNthPageUID(index);
  }
  PMRect PageBounds(int32 index = 0) const {
    InterfacePtr<IPage> page(UIDRef(fDoc.document.GetDataBase(), Page(index)), kPageIID);
    return page->GetBoundsInPasteboard();
  }
  static PMRect Bounds(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
  }
  static PMString Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? tags->GetTag(PMString(key)) : PMString("<no tags>");
  }

  // The frame items of the frame's thread, in thread order; empty for what is no text frame item.
  static std::vector<UID> Thread(const UIDRef& frame) {
    std::vector<UID> items;
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    InterfacePtr<ITextFrameColumn> column(hierarchy && hierarchy->GetChildCount() > 0
                                              ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                              : kInvalidUIDRef,
                                          kTextFrameColumnIID);
    if (!column) return items;
    InterfacePtr<IFrameList> frames(column->GetFrameListRef(), kFrameListIID);
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
      InterfacePtr<ITextFrameColumn> each(frame.GetDataBase(), frames->GetNthFrameUID(i), kTextFrameColumnIID);
      items.push_back(each->GetFrameItemUID());
    }
    return items;
  }

  host::TestDocument fDoc;
  std::unique_ptr<PageContentBuilder> fAppliers;
  std::string fPublishFolder;
  int fImports = 0;
};
