// Fixture of the tag, selection and helper tests: the plug-in registered in a fresh session, and
// a front document of one page with its first spread layer ready for page items.
#pragma once

#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "TestSupport.h"
#include "tests/FolionetTest.h"

class TagsFixture : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("Tags");
    ASSERT_TRUE(made.document.IsValid());
    fDoc = made.document;
    fSpread = made.spread;
    fLayer = made.layer;
    fPage = made.page;
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  UIDRef Rectangle(PMReal left = 100, PMReal top = 100, PMReal right = 200, PMReal bottom = 150) {
    return Items()->CreateRectangle(fLayer, PMRect(left, top, right, bottom));
  }
  UIDRef GraphicFrame(PMReal left = 100, PMReal top = 100, PMReal right = 200, PMReal bottom = 150) {
    return Items()->CreateGraphicFrame(fLayer, PMRect(left, top, right, bottom));
  }
  UIDRef TextFrame() { return Items()->CreateTextFrame(fLayer, PMRect(100, 300, 300, 400)); }
  UIDList ListOf(std::initializer_list<UIDRef> refs) const {
    UIDList list(fDoc.GetDataBase());
    for (const UIDRef& r : refs) list.Append(r.GetUID());
    return list;
  }
  static PMString Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? tags->GetTag(key) : PMString("<no store>");
  }
  static void SetTag(const UIDRef& item, const char* key, const char* value) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    tags->SetTag(key, value);
  }
  // A file that the host places as a 100 x 100 image.
  IDFile ImageFile(const char* name = "picture.dat") const {
    return IDFile(PMString(host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kNoImage)));
  }

  UIDRef fDoc;
  UIDRef fSpread;
  UIDRef fLayer;
  UIDRef fPage;
};
