// Fixture of the drop tests: the item-tree fixture's session (the loopback content server with
// its demo data, the demo user logged in) with a front document to drop on, frames made on its
// page, their tags and pictures read back, and the tag command a drop fills.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/StoryText.h"
#include "drag_and_drop/DropFrame.h"
#include "TestSupport.h"
#include "IControlView.h"
#include "ILayoutHitTest.h"
#include "IPanelControlData.h"
#include "host/DragDrop.h"
#include "host/Journal.h"
#include "host/ModifierKeys.h"
#include "host/UI.h"
#include "UtilsBoss.h"
#include "tests/panels/ItemTreeFixture.h"
#include "tests/panels/TreeRowFinder.h"
#include "tests/StoryReading.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"
#include "item_trees/PageItemCollections.h"
#include "plugin_frame/ServerHostFolder.h"

class DropFixture : public ItemTreeFixture {
 protected:
  void SetUp() override {
    ItemTreeFixture::SetUp();
    fDoc = host::NewTestDocument(PMString("Drop"));
    ASSERT_TRUE(fDoc.document.IsValid());
    // The document stands for one the session loaded from the demo server: it carries that server.
    RecordSessionServer(fDoc.document);
    // The main project tree shows the cover page, whose photo frame has one image child.
    InterfacePtr<IProjectTVDataModel> tree = Model();
    ASSERT_TRUE(tree);
    tree->SetRoot(PMString("page-cover"), kFalse, kFalse, kProjectTreeKind);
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

  // The front layout view's control data (no reference kept).
  static ILayoutControlData* Layout() {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<ILayoutControlData> layout(app ? app->GetFrontLayoutView() : nullptr, kLayoutControlDataIID);
    return layout.get();
  }
  static PMRect PasteboardBounds(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
  }
  // The centre of the item on the pasteboard: a drop point over it.
  static PMPoint Over(const UIDRef& item) {
    const PMRect b = PasteboardBounds(item);
    return PMPoint((b.Left() + b.Right()) / 2, (b.Top() + b.Bottom()) / 2);
  }
  // What the drag of a content-browser field or item carries, dropped at the point.
  static DropSite Site(const PMPoint& point, const char* itemId, const char* selectedItemId = "",
                       const char* dataItemId = "", const char* displayName = "") {
    DropSite site;
    site.layout = Layout();
    site.point = point;
    site.itemId = PMString(itemId);
    site.selectedProjectItemId = PMString(selectedItemId);
    site.dataItemId = PMString(dataItemId);
    site.displayName = PMString(displayName);
    return site;
  }

  static void InsertText(const UIDRef& frame, const char* text, const char* style) {
    ASSERT_GT(InsertParagraphText(qvtest::StoryOf(frame), WideString(style), WideString(text)), 0);
  }
  // The page items of the test document's first spread layer, in order.
  UIDList PageItems() const {
    UIDList items(fDoc.document.GetDataBase());
    InterfacePtr<IHierarchy> layer(fDoc.layer, kHierarchyIID);
    for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
    return items;
  }

  // Rows and whole drags. The panel is shown, as a drag starts and ends only on shown widgets.
  static void ShowPanel(WidgetID panel) {
    InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
    ASSERT_TRUE(panels);
    panels->ShowPanelByWidgetID(panel);
  }
  // The panel shows its tree with the root (loaded anew) and the nodes expanded.
  static void ShowTree(ItemTree tree, const char* root, TreeKind kind, std::initializer_list<const char*> expand = {}) {
    ShowPanel(PanelTreeOf(tree).panel);
    PanelTreeView view(tree);
    ASSERT_TRUE(view.Complete());
    view.model->SetRoot(PMString(root), kFalse, kFalse, kind);
    view.manager->ChangeRoot(kTrue);
    for (const char* id : expand) view.manager->ExpandNode(MakeProjectTVNodeID(PMString(id)));
  }
  static void SelectNode(ItemTree tree, const char* id) {
    PanelTreeView view(tree);
    ASSERT_TRUE(view.Complete());
    view.controller->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
  }
  // The row of the item in the tree; null without one.
  static IControlView* Row(ItemTree tree, const std::string& id) { return FindTreeRow(tree, id); }
  // The front layout view's point of the pasteboard point.
  static PMPoint ViewPoint(const PMPoint& pasteboard) {
    InterfacePtr<IControlView> view(Layout(), kControlViewIID);
    InterfacePtr<ILayoutViewUtils> utils(UtilsBoss::QueryUtils<ILayoutViewUtils>());
    return utils->PasteboardToView(view, pasteboard);
  }
  // A whole drag from the widget to the pasteboard point of the front layout view.
  static host::DragResult DragTo(IControlView* source, const PMPoint& pasteboard) {
    return host::DragToLayout(source, ViewPoint(pasteboard));
  }
  static std::string Option(const char* key) {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    return facade ? Str(facade->GetValue(PMString(key))) : "<no facade>";
  }

  // Sets both lock flags of the frame, as a frame checked in or locked by the user has them.
  static void LockFrame(const UIDRef& frame) {
    SetPageItemLocks(frame, 1, 0, 0.0);
    ASSERT_TRUE(IsPageItemLocked(frame));
  }

  // Holds the modifier key for the drops that follow (released with false).
  static void HoldModifier(bool held) { host::SetModifierKeys(held ? 1 : 0); }

  static size_t JournalSize() { return host::GetJournal().Size(); }
  // The alerts since the journal entry as "kind key", the plug-in's key prefix left out.
  static std::vector<std::string> AlertKeys(size_t from) {
    std::vector<std::string> alerts;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].kind != host::JournalKind::kAlert) continue;
      std::string alert = entries[i].what + " " + entries[i].text;
      const size_t prefix = alert.find(kFolionetStringPrefix);
      if (prefix != std::string::npos) alert.erase(prefix, 8);
      alerts.push_back(alert);
    }
    return alerts;
  }

  host::TestDocument fDoc;
  std::map<std::string, UIDRef> fFrames;
};
