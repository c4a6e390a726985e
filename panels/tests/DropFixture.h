// Fixture of the drop tests: the item-tree fixture's session (the loopback content server with
// its demo data, the demo user logged in) with a front document to drop on, frames made on its
// page, their tags and pictures read back, and the tag command a drop fills.
#pragma once

#include <map>
#include <string>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "panels/tests/ItemTreeFixture.h"
#include "plugin/FolionetID.h"
#include "plugin/IMTOptions.h"

class DropFixture : public ItemTreeFixture {
 protected:
  void SetUp() override {
    ItemTreeFixture::SetUp();
    fDoc = host::NewTestDocument(PMString("Drop"));
    ASSERT_TRUE(fDoc.document.IsValid());
    // The main project tree shows the cover page, whose photo frame has one image child.
    InterfacePtr<IProjectTVDataModel> tree = Model();
    ASSERT_TRUE(tree);
    tree->SetRoot(PMString("page-cover"), kFalse, kFalse, 0);
    ASSERT_EQ(Str(tree->GetNthChildId(PMString("page-cover"), 1)), "frame-cover-photo");
    ASSERT_TRUE(FileUtils::CreateFolderIfNeeded(IDFile(PMString(CacheFolder().c_str())), kTrue));
  }
  void TearDown() override {
    fFrames.clear();
    ItemTreeFixture::TearDown();
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  // A frame on the page ("text", "image" or "rect") over the bounds, in pasteboard coordinates
  // (the page's centre is the spread's origin), with the tags of the map.
  UIDRef Frame(const std::string& kind, const PMRect& bounds, const std::map<std::string, std::string>& tags = {}) {
    UIDRef item = kind == "text"    ? Items()->CreateTextFrame(fDoc.layer, bounds)
                  : kind == "image" ? Items()->CreateGraphicFrame(fDoc.layer, bounds)
                                    : Items()->CreateRectangle(fDoc.layer, bounds);
    EXPECT_TRUE(item.IsValid()) << kind;
    for (const auto& [key, value] : tags) SetTag(item, key.c_str(), value.c_str());
    return item;
  }
  static void SetTag(const UIDRef& item, const char* key, const char* value) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    ASSERT_TRUE(tags);
    tags->SetTag(PMString(key), PMString(value));
  }
  // The tag's value, "<unset>" for a key never written, "<no store>" without a tag store.
  static std::string Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    if (!tags) return "<no store>";
    for (int32 i = 0; i < tags->GetTagCount(); ++i)
      if (tags->GetNthTagKey(i) == PMString(key)) return Str(tags->GetTag(PMString(key)));
    return "<unset>";
  }
  static UIDRef FirstChild(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    if (!hierarchy || hierarchy->GetChildCount() == 0) return UIDRef();
    return UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0));
  }
  // The file of the image in the graphic frame; "" when it holds none.
  static std::string ImageFileOf(const UIDRef& frame) {
    InterfacePtr<IImageItem> image(FirstChild(frame), kImageItemIID);
    return image ? Str(FileUtils::SysFileToPMString(image->GetFile())) : "";
  }
  // Places a picture written for the test into the frame; answers its path.
  std::string PlaceOldPicture(const UIDRef& frame, const char* name = "old.png") {
    const std::string picture = FileRootPath() + "/" + name;
    host::WriteImageFile(picture, host::TestImage::kPng, 4, 3);
    EXPECT_TRUE(Items()->PlaceImage(frame, IDFile(PMString(picture.c_str()))).IsValid());
    return picture;
  }
  // The image cache folder of the session: ProjectFolder / ServerHost / ImageViewer.
  std::string CacheFolder() const { return FileRootPath() + "/127.0.0.1/ImageViewer"; }

  // A new tag command holding the pairs, as a drop prepares it.
  static InterfacePtr<ICommand> TagCommand(const std::map<std::string, std::string>& pairs) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
    InterfacePtr<IMTOptions> options(command, IID_IMTOPTIONS);
    if (options)
      for (const auto& [key, value] : pairs) options->SetValue(PMString(key.c_str()), PMString(value.c_str()));
    return command;
  }

  host::TestDocument fDoc;
  std::map<std::string, UIDRef> fFrames;
};
