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
#include "tests/FolionetTest.h"

// Gives each test a new document and the UIDRefs of its first spread, that spread's layer and its
// first page, all in the document's one database. The base SetUp runs first, then the document is
// made, and only then can the rest be looked up. The item helpers build on fLayer, so they work
// only once SetUp has finished.
class TagsFixture : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    fDoc = docs->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, "Tags");
    // A failed ASSERT_TRUE returns from SetUp, so the queries below do not run on an invalid
    // document.
    ASSERT_TRUE(fDoc.IsValid());
    InterfacePtr<ISpreadList> spreads(fDoc, kSpreadListIID);
    InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
    InterfacePtr<ISpread> spread(fDoc.GetDataBase(), spreads->GetNthSpreadUID(0), kSpreadIID);
    fSpread = UIDRef(fDoc.GetDataBase(), spreads->GetNthSpreadUID(0));
    // The document's layer 0 is mapped to the spread's own layer for it, because page items are
    // parented to a spread layer and not to a document layer.
    fLayer = UIDRef(fDoc.GetDataBase(), spread->QueryLayer(layers->GetNthLayerUID(0)));
    fPage = UIDRef(fDoc.GetDataBase(), spread->GetNthPageUID(0));
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  // The arguments are edges, not sizes: the defaults give an item 100 wide and 50 high, and
  // passing only left = 150 narrows it to 50.
  UIDRef Rectangle(PMReal left = 100, PMReal top = 100, PMReal right = 200, PMReal bottom = 150) {
    return Items()->CreateRectangle(fLayer, PMRect(left, top, right, bottom));
  }
  UIDRef GraphicFrame(PMReal left = 100, PMReal top = 100, PMReal right = 200, PMReal bottom = 150) {
    return Items()->CreateGraphicFrame(fLayer, PMRect(left, top, right, bottom));
  }
  UIDRef TextFrame() { return Items()->CreateTextFrame(fLayer, PMRect(100, 300, 300, 400)); }
  // Only the UIDs are kept and the database is taken from fDoc, so each item must belong to the
  // fixture's document.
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
    // Mode "wb" truncates, so a second call with the same name rewrites the same file; a test that
    // needs two images passes two names.
    const std::string path = FileRootPath() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("no image header", f);
    std::fclose(f);
    return IDFile(PMString(path));
  }

  UIDRef fDoc;
  UIDRef fSpread;
  UIDRef fLayer;
  UIDRef fPage;
};
