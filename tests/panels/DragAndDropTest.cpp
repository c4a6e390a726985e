// Drags out of the plug-in's panels through the host's drag-drop controller: what each drag source
// lets start and puts on the drag, the frame every layout drop runs in as a table over the five
// flavor helpers, and whole drags from the panels' rows and thumbnails onto the layout and the
// project tree against the loopback content server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ErrorUtils.h"
#include "IDataExchangeHandler.h"
#include "IDragDropController.h"
#include "IDragDropSource.h"
#include "IDragDropTarget.h"
#include "IPageItemScrapData.h"
#include "ISession.h"
#include "ISpread.h"
#include "WidgetBaseIds.h"
#include "host/Faults.h"
#include "host/ScriptedUser.h"
#include "drag_and_drop/CBFieldFlavorHelper.h"
#include "drag_and_drop/CBGroupFlavorHelper.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/EBFlavorHelper.h"
#include "drag_and_drop/IVCustomFlavorHelper.h"
#include "panels/ImageViewerGrid.h"
#include "drag_and_drop/MTProjectFlavorHelper.h"
#include "tests/panels/RenderingMediaDropFixture.h"
#include "plugin_frame/IMTDragData.h"

namespace {

using qvtest::StoryText;

constexpr PMFlavor kAllFlavors[] = {kPageItemFlavor,   kIVCustomFlavor,   kCBFieldFlavor,
                                    kMTProjectFlavor, kCBTreeNodeFlavor, kEBTreeNodeFlavor};

class DragAndDropTest : public RenderingMediaDropFixture {
 protected:
  void SetUp() override {
    RenderingMediaDropFixture::SetUp();
    ShowTree(ItemTree::kContentItems, "content", kContentItemsTreeKind);
    SelectNode(ItemTree::kContentItems, "content-chair");
    ShowTree(ItemTree::kContentFields, "templates", kContentFieldsTreeKind,
             {"template-drop"});
    ShowTree(ItemTree::kExtensionBrowser, "extensions", kExtensionTreeKind);
    ShowTree(ItemTree::kProjectTree, "page-cover", kProjectTreeKind, {"page-cover"});
    ServeMasterSnippet();
    ShowTree(ItemTree::kLibraryBrowser, "master-snippets", kLibraryTreeKind, {"master-snippets"});
    ShowTree(ItemTree::kWorkBox, "content", kWorkBoxTreeKind, {"content"});
    ForgetRequests();
  }
  void TearDown() override {
    host::FailInternalizeDrag(kSuccess);
    host::ResetDrag();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    RenderingMediaDropFixture::TearDown();
  }

  static IControlView* Field(const char* id) {
    return Row(ItemTree::kContentFields, id);
  }
  static IControlView* ContentItem(const char* id) {
    return Row(ItemTree::kContentItems, id);
  }
  static IControlView* Extension(const char* id) { return Row(ItemTree::kExtensionBrowser, id); }
  // A thumbnail cell of the image viewer keeping the media id.
  IControlView* Thumbnail(const char* mediaId) {
    ShowPanel(kImageViewerWidgetID);
    const std::string picture = FileRootPath() + "/thumb-" + std::to_string(fThumbnails++) + ".png";
    host::WriteImageFile(picture, host::TestImage::kPng, 4, 3);
    EXPECT_TRUE(AddThumbnailCell(IDFile(PMString(picture.c_str())), PMString(mediaId), PMString("thumb")));
    InterfacePtr<IPanelControlData> grid(
        host::ui::FindWidget(host::ui::GetPanel(kImageViewerWidgetID), kImageViewerGridWidgetID), kPanelControlDataIID);
    return grid && grid->Length() > 0 ? grid->GetWidget(grid->Length() - 1) : nullptr;
  }
  static InterfacePtr<IDragDropController> Controller() {
    return InterfacePtr<IDragDropController>(GetExecutionContextSession(), kDragDropControllerIID);
  }
  static InterfacePtr<IDragDropTarget> LayoutTarget() {
    return InterfacePtr<IDragDropTarget>(Layout(), kDragDropTargetIID);
  }
  // The flavors the drag under way offers, in the order of kAllFlavors.
  static std::vector<PMFlavor> Offered() {
    std::vector<PMFlavor> offered;
    for (PMFlavor flavor : kAllFlavors)
      if (host::GetDragData()->FindFlavor(flavor).fFlavorOffered != 0) offered.push_back(flavor);
    return offered;
  }
  // The drag data on the controller's handler of the flavor: the four texts joined by "|".
  static std::string DragData(PMFlavor flavor) {
    InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(flavor));
    InterfacePtr<IMTDragData> data(handler, IMTDragData::kDefaultIID);
    if (!data) return "<none>";
    return Str(data->GetItemID()) + "|" + Str(data->GetSelectedProjectItemID()) + "|" + Str(data->GetDataItemID()) +
           "|" + Str(data->GetDisplayName());
  }
  // The empty place left of the page.
  PMPoint Empty() const {
    const PMRect page = PasteboardBounds(fDoc.page);
    return PMPoint(page.Left() - 200, page.Top() + 50);
  }

  int fThumbnails = 0;
};

// Each source decides whether a drag starts and what it puts on the drag, as the host plays it:
// WillDrag, and only when it says yes DoAddDragContent with the session's controller.
TEST_F(DragAndDropTest, EachSourceStartsItsDragsAndPutsItsDataOnTheDrag) {
  const struct {
    const char* what;
    std::function<IControlView*()> source;
    std::function<void()> before;
    bool starts, adds;
    std::vector<PMFlavor> offered;
    std::string data;  // on the handler of the plug-in's flavor offered
    std::string dragItemId, selectedItemId, dragSrcFlavor;
  } cases[] = {
      {"a text field", [] { return Field("field-drop-title"); }, nullptr, true, true, {kCBFieldFlavor},
       "field-drop-title|content-chair|Title|Lounge chair", "field-drop-title", "content-chair", "earlier"},
      {"a template section", [] { return Field("template-product"); }, nullptr, false, false, {}, "",
       "template-product", "earlier", "earlier"},
      {"an item", [] { return ContentItem("content-lamp"); }, nullptr, true, true, {kCBTreeNodeFlavor},
       "content-lamp|||Desk lamp", "content-lamp", "earlier", "earlier"},
      {"the item tree's root", [] { return ContentItem("content"); }, nullptr, false, false, {}, "", "earlier",
       "earlier", "earlier"},
      {"a rendering", [] { return Extension("render-price-tag"); }, nullptr, true, true, {kEBTreeNodeFlavor},
       "render-price-tag|||", "render-price-tag", "earlier", "render-price-tag"},
      {"a task of the extension browser", [] { return Extension("task-publish"); }, nullptr, true, true,
       {kPageItemFlavor}, "", "task-publish", "earlier", "earlier"},
      {"the extension browser's root", [] { return Extension("extensions"); }, nullptr, false, false, {}, "",
       "earlier", "earlier", "earlier"},
      {"a thumbnail", [this] { return Thumbnail("media-chair"); }, nullptr, true, true, {kIVCustomFlavor},
       "media-chair|||", "media-chair", "earlier", "earlier"},
      {"a thumbnail without a media id", [this] { return Thumbnail(""); }, nullptr, false, false, {}, "", "earlier",
       "earlier", "earlier"},
      {"a master snippet", [] { return Row(ItemTree::kLibraryBrowser, "snippet-banner"); }, nullptr,
       true, true, {kMTProjectFlavor}, "snippet-banner|||", "snippet-banner", "earlier", "earlier"},
      {"a project-tree frame", [] { return Row(ItemTree::kProjectTree, "frame-cover-title"); },
       nullptr, true, true, {kPageItemFlavor}, "", "frame-cover-title", "earlier", "earlier"},
      {"a work-box row", [] { return Row(ItemTree::kWorkBox, "content-chair"); }, nullptr,
       false, false, {}, "", "earlier", "earlier", "earlier"},
      {"a field while no item is selected", [] { return Field("field-drop-title"); },
       [] {
         PanelTreeView items(ItemTree::kContentItems);
         items.controller->DeselectAll(kTrue, kTrue);
         ShowTree(ItemTree::kContentFields, "templates", kContentFieldsTreeKind,
                  {"template-drop"});
       },
       false, false, {}, "", "field-drop-title", "earlier", "earlier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before();
    for (const char* key : {"dragItemId", "SelectedItemID", "dragSrcFlavor"}) SetOption(key, "earlier");
    host::ResetDrag();
    IControlView* widget = c.source();
    ASSERT_TRUE(widget);
    InterfacePtr<IDragDropSource> source(widget, kDragDropSourceIID);
    ASSERT_TRUE(source);
    const bool starts = source->WillDrag(nullptr) != kFalse;
    EXPECT_EQ(starts, c.starts);
    const bool adds = starts && source->DoAddDragContent(Controller()) != kFalse;
    EXPECT_EQ(adds, c.adds);
    EXPECT_EQ(Offered(), c.offered);
    for (PMFlavor flavor : c.offered)
      if (flavor != kPageItemFlavor) {
        EXPECT_EQ(DragData(flavor), c.data);
      }
    EXPECT_EQ(Option("dragItemId"), c.dragItemId);
    EXPECT_EQ(Option("SelectedItemID"), c.selectedItemId);
    EXPECT_EQ(Option("dragSrcFlavor"), c.dragSrcFlavor);
  }
}

// A field whose node is no longer loaded in the field tree adds no drag content although the drag
// was allowed: the handler keeps the two texts written before the field was looked up, and the
// drag offers nothing.
TEST_F(DragAndDropTest, AFieldNotLoadedInTheFieldTreeAddsNoContent) {
  IControlView* row = Field("field-drop-price");
  ASSERT_TRUE(row);
  InterfacePtr<IDragDropSource> source(row, kDragDropSourceIID);
  ASSERT_TRUE(source && source->WillDrag(nullptr));
  // The node leaves the model without a notice, so that its row stays shown (a removal the view
  // follows takes the row too).
  FindItemTreeModel(ItemTree::kContentFields)->Erase(PMString("field-drop-price"));
  EXPECT_FALSE(source->DoAddDragContent(Controller()));
  EXPECT_TRUE(Offered().empty());
  EXPECT_EQ(DragData(kCBFieldFlavor), "field-drop-price|content-chair||");
}

// The handlers are one behaviour: each reports its flavor, makes its scrap's root item in its own
// scrap database when the controller makes it, and clearing empties the scrap.
TEST_F(DragAndDropTest, EachHandlerCarriesItsFlavorWithAScrapOfItsOwn) {
  for (PMFlavor flavor : {kIVCustomFlavor, kCBFieldFlavor, kMTProjectFlavor, kCBTreeNodeFlavor, kEBTreeNodeFlavor}) {
    SCOPED_TRACE(flavor);
    host::ResetDrag();
    InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(flavor));
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->GetFlavor(), flavor);
    InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
    ASSERT_TRUE(scrap);
    const UIDRef root = scrap->GetRootNode();
    EXPECT_TRUE(root.IsValid());
    EXPECT_EQ(root.GetDataBase(), ::GetDataBase(handler));
    EXPECT_EQ(root.GetDataBase()->GetClass(root.GetUID()), kScrapRootItemBoss);
    EXPECT_FALSE(handler->IsEmpty());
    handler->Clear();
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_FALSE(scrap->GetRootNode().IsValid());
  }
  // Without its scrap a handler makes no root item and counts as empty.
  host::ResetDrag();
  host::FailCommandCreation(kNewPageItemCmdBoss);
  InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(kCBFieldFlavor));
  ASSERT_TRUE(handler);
  InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
  EXPECT_FALSE(scrap->GetRootNode().IsValid());
  EXPECT_TRUE(handler->IsEmpty());
}

// The frame of every layout drop, over the five flavor helpers, each dropped a real drag of its
// flavor from its source: a command type other than the drop, a point under which no spread lies,
// internalizing that fails with its code, and a handler without drag data. The content-browser
// drops answer 1 for missing drag data, the others 0; every drop but the rendering drop sets the
// global error code to what it answers; the content- and extension-browser drops empty
// "dragItemId" on every path.
TEST_F(DragAndDropTest, EveryDropRunsInTheFrameWithItsFlavorsRules) {
  CBFieldFlavorHelper field(nullptr);
  CBGroupFlavorHelper item(nullptr);
  EBFlavorHelper rendering(nullptr);
  MTProjectFlavorHelper snippet(nullptr);
  IVCustomFlavorHelper media(nullptr);
  IControlView* thumbnail = Thumbnail("media-chair");
  const struct {
    const char* what;
    IDragDropTargetFlavorHelper* helper;
    IControlView* source;
    ErrorCode noDragData;
    bool setsCode, clears;
  } helpers[] = {
      {"field", &field, Field("field-drop-title"), kFailure, true, true},
      {"item", &item, ContentItem("content-lamp"), kFailure, true, true},
      {"rendering", &rendering, Extension("render-price-tag"), kSuccess, false, true},
      {"master snippet", &snippet, Row(ItemTree::kLibraryBrowser, "snippet-banner"), kSuccess, true,
       false},
      {"media", &media, thumbnail, kSuccess, true, false},
  };
  const PMPoint nowhere(-100000, -100000);
  const struct {
    const char* what;
    DragDrop::CommandType type;
    PMPoint point;
    ErrorCode internalize;
    bool removeDragData;
  } failures[] = {
      {"another command type", DragDrop::CommandType(1), Empty(), kSuccess, false},
      {"no spread under the point", DragDrop::kDropCommand, nowhere, kSuccess, false},
      {"internalizing fails", DragDrop::kDropCommand, Empty(), ErrorCode(7), false},
      {"no drag data", DragDrop::kDropCommand, Empty(), kSuccess, true},
  };
  const int32 items = PageItems().Length();
  for (const auto& h : helpers) {
    ASSERT_TRUE(h.source) << h.what;
    for (const auto& f : failures) {
      SCOPED_TRACE(std::string(h.what) + ", " + f.what);
      host::ResetDrag();
      InterfacePtr<IDragDropSource> source(h.source, kDragDropSourceIID);
      ASSERT_TRUE(source && source->WillDrag(nullptr) && source->DoAddDragContent(Controller()));
      if (f.removeDragData) {
        InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(Offered().at(0)));
        host::RemoveInterface(handler, IID_IMTDRAGDATA);
      }
      host::FailInternalizeDrag(f.internalize);
      host::SetDragPoint(ViewPoint(f.point));
      SetOption("dragItemId", "earlier");
      ErrorUtils::PMSetGlobalErrorCode(kSuccess);
      const ErrorCode expected = f.internalize != kSuccess ? f.internalize : f.removeDragData ? h.noDragData : kFailure;
      EXPECT_EQ(h.helper->ProcessDragDropCommand(LayoutTarget(), Controller(), f.type), expected);
      EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), h.setsCode ? expected : kSuccess);
      EXPECT_EQ(Option("dragItemId"), h.clears ? "" : "earlier");
      host::FailInternalizeDrag(kSuccess);
      ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
  }
  EXPECT_EQ(PageItems().Length(), items);
  // The server was asked for tree rows only: no drop did its work.
  for (const std::string& op : Operations()) EXPECT_EQ(op, "CollectDataStringCaller");
}

// A drop on a spread other than the current one makes that spread current first, then plays the
// drop there: the thumbnail's picture becomes a new frame at the point on the second spread.
TEST_F(DragAndDropTest, ADropOnAnotherSpreadMakesItCurrentFirst) {
  const host::TestDocument doc = host::NewTestDocument(PMString("Two spreads"), 2, 1);
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() == 2);
  const UIDRef second(doc.document.GetDataBase(), pages->GetNthPageUID(1));
  const PMRect page = PasteboardBounds(second);
  const PMPoint point(page.Left() + 30, page.Top() + 40);
  const UIDRef firstSpread = Layout()->GetSpreadRef();
  const host::DragResult drag = DragTo(Thumbnail("media-chair"), point);
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.result, kSuccess);
  EXPECT_NE(Layout()->GetSpreadRef(), firstSpread);
  InterfacePtr<IHierarchy> layer(host::SpreadLayerOf(doc.document, 1), kHierarchyIID);
  ASSERT_TRUE(layer && layer->GetChildCount() == 1);
  const UIDRef frame(doc.document.GetDataBase(), layer->GetChildUID(0));
  EXPECT_EQ(PasteboardBounds(frame).LeftTop(), point);
  EXPECT_EQ(ImageFileOf(frame).rfind(CacheFolder() + "/media-chair.", 0), 0u) << ImageFileOf(frame);
}

// Content-browser fields dragged from the field tree: a text field onto empty layout becomes a new
// tagged frame at the point with the selected item's text; an image field fills the graphic frame
// under the point; when the download fails the frame keeps its picture.
TEST_F(DragAndDropTest, FieldsDraggedFromTheFieldTreeRenderOntoTheLayout) {
  const PMPoint point = Empty();
  host::DragResult drag = DragTo(Field("field-drop-title"), point);
  EXPECT_TRUE(drag.started && drag.contentAdded && drag.dropped);
  EXPECT_EQ(drag.helper, kCBFieldFlavorHelperBoss);
  EXPECT_EQ(drag.result, kSuccess);
  UIDList items = PageItems();
  ASSERT_EQ(items.Length(), 1);
  const UIDRef text = items.GetRef(0);
  EXPECT_EQ(PasteboardBounds(text).LeftTop(), point);
  EXPECT_EQ(StoryText(text), "Lounge chair\r");
  EXPECT_EQ(Tag(text, "QuorvaneFieldname"), "Title");
  EXPECT_EQ(Tag(text, "ItemReferenceID"), "content-chair");
  EXPECT_EQ(Tag(text, "ItemReferenceDisplayName"), "Lounge chair");
  EXPECT_EQ(Option("dragItemId"), "");

  const UIDRef photo = Frame("image", PMRect(-290, -390, -210, -330));
  drag = DragTo(Field("field-drop-picture"), Over(photo));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(ImageFileOf(photo).rfind(CacheFolder() + "/media-chair.", 0), 0u) << ImageFileOf(photo);
  EXPECT_EQ(Tag(photo, "QuorvaneMediaID"), "media-chair");

  server->Script(R"({"op": "DownloadMediaItemByFieldName", "times": -1, "http_status": 500})");
  SelectNode(ItemTree::kContentItems, "content-lamp");
  ShowTree(ItemTree::kContentFields, "templates", kContentFieldsTreeKind,
           {"template-drop"});
  const std::string before = ImageFileOf(photo);
  drag = DragTo(Field("field-drop-picture"), Over(photo));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(ImageFileOf(photo), before);
  EXPECT_EQ(Tag(photo, "QuorvaneMediaID"), "media-chair");
}

// A content-browser item dragged onto a group re-renders the group's field frames with the item;
// dragged beside the group, the layout does not take it.
TEST_F(DragAndDropTest, AnItemDraggedOntoAGroupReRendersItsFields) {
  const UIDRef title = Frame("text", PMRect(-290, -390, -130, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"},
                              {"ItemReferenceID", "content-chair"}, {"ItemReferenceDisplayName", "Lounge chair"}});
  InsertText(title, "Lounge chair", "Caption");
  const UIDRef price = Frame("text", PMRect(-290, -320, -130, -260),
                             {{"QuorvaneID", "leaf-price"}, {"QuorvaneFieldname", "Price"},
                              {"ItemReferenceID", "content-chair"}});
  InsertText(price, "499.00", "Caption");
  UIDList members(fDoc.document.GetDataBase());
  members.Append(title.GetUID());
  members.Append(price.GetUID());
  ASSERT_TRUE(Items()->Group(members).IsValid());

  host::DragResult drag = DragTo(ContentItem("content-lamp"), Empty());
  EXPECT_FALSE(drag.Accepted());
  EXPECT_EQ(StoryText(title), "Lounge chair\r");

  drag = DragTo(ContentItem("content-lamp"), Over(title));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.helper, kCBGroupFlavorHelperBoss);
  EXPECT_EQ(StoryText(title), "Desk lamp\r");
  EXPECT_EQ(qvtest::StyleAt(title, 0), "Caption");
  EXPECT_EQ(StoryText(price), "129.00\r");
  for (const UIDRef& frame : {title, price}) {
    EXPECT_EQ(Tag(frame, "ItemReferenceID"), "content-lamp");
    EXPECT_EQ(Tag(frame, "ItemReferenceDisplayName"), "Desk lamp");
  }
  EXPECT_EQ(Option("dragItemId"), "");
}

// An "Xml Rendering" node dragged onto a text frame renders into it keeping its style and tags it
// with the rendering; any other node of the extension browser offers only page items, which the
// layout does not take.
TEST_F(DragAndDropTest, ARenderingDraggedOntoATextFrameKeepsItsStyle) {
  server->Script(R"({"op": "RenderTextFrame", "times": -1, "reply": {"RenderTextFrameResult": ")" + server->Url() +
                 R"(quillworks/files/renditions/price-tag.xml"}})");
  const UIDRef frame = AddFrame("text", "text", PMRect(-250, -350, -50, -250));
  InsertText(frame, "Old text", "Body");

  host::DragResult drag = DragTo(Extension("task-publish"), Over(frame));
  EXPECT_TRUE(drag.contentAdded);
  EXPECT_EQ(drag.flavors, std::vector<PMFlavor>{kPageItemFlavor});
  EXPECT_FALSE(drag.Accepted());
  EXPECT_EQ(StoryText(frame), "Old text\r");

  drag = DragTo(Extension("render-price-tag"), Over(frame));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.helper, kEBFlavorHelperBoss);
  EXPECT_NE(StoryText(frame), "Old text\r");
  EXPECT_EQ(qvtest::StyleAt(frame, 0), "Body");
  EXPECT_EQ(Tag(frame, "RenderingID"), "render-price-tag");
  EXPECT_EQ(Option("dragItemId"), "");
}

// A master snippet dragged from the library lands with its left-top corner at the point.
TEST_F(DragAndDropTest, AMasterSnippetDraggedFromTheLibraryLandsAtThePoint) {
  const PMPoint point(-250, 120);
  const host::DragResult drag = DragTo(Row(ItemTree::kLibraryBrowser, "snippet-banner"), point);
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.helper, kMTProjectFlavorHelperBoss);
  EXPECT_EQ(drag.result, kSuccess);
  const UIDList placed = CollectDocumentPageItems(fDoc.document, kTrue);
  ASSERT_EQ(placed.Length(), 2);
  double left = 1e9, top = 1e9;
  for (int32 i = 0; i < placed.Length(); ++i) {
    left = std::min(left, ToDouble(PasteboardBounds(placed.GetRef(i)).Left()));
    top = std::min(top, ToDouble(PasteboardBounds(placed.GetRef(i)).Top()));
  }
  EXPECT_NEAR(left, ToDouble(point.X()), 1e-6);
  EXPECT_NEAR(top, ToDouble(point.Y()), 1e-6);
}

// A thumbnail dragged onto a graphic frame fills it with the media; onto empty layout it becomes a
// new frame at the point.
TEST_F(DragAndDropTest, AThumbnailDraggedOntoAFrameOrEmptyLayoutPlacesItsMedia) {
  const UIDRef frame = AddFrame("image", "image", PMRect(-250, -350, -150, -250));
  host::DragResult drag = DragTo(Thumbnail("media-lamp"), Over(frame));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.helper, kIVCustomFlavorHelperBoss);
  EXPECT_EQ(ImageFileOf(frame).rfind(CacheFolder() + "/media-lamp.", 0), 0u) << ImageFileOf(frame);
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), "media-lamp");

  const PMPoint point = Empty();
  drag = DragTo(Thumbnail("media-chair"), point);
  EXPECT_TRUE(drag.dropped);
  const UIDList items = PageItems();
  ASSERT_EQ(items.Length(), 2);
  const UIDRef placed = items.GetRef(1);
  EXPECT_EQ(PasteboardBounds(placed).LeftTop(), point);
  EXPECT_EQ(ImageFileOf(placed).rfind(CacheFolder() + "/media-chair.", 0), 0u) << ImageFileOf(placed);
}

// Drags onto the project tree's rows: a content item from the content browser reaches the server
// and ends in the result's alert, emptying "dragItemId"; page items dragged from the layout are
// saved under the page even while an earlier drag's "dragItemId" is left, and a project-tree node
// (offered as page items without data) is a node drop even while page items are selected.
TEST_F(DragAndDropTest, DragsOntoTheProjectTreeAreTakenByWhatTheyCarry) {
  ShowTree(ItemTree::kProjectTree, "doc-brochure-pages", kProjectTreeKind, {"doc-brochure-pages"});
  IControlView* page2 = Row(ItemTree::kProjectTree, "page-2");
  ASSERT_TRUE(page2);
  host::QueueAnswer("alert", "OK");
  size_t from = JournalSize();
  host::DragResult drag = host::DragToWidget(ContentItem("content-chair"), page2);
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.result, kSuccess);
  EXPECT_EQ(server->Requests("ProcessDragAndDropCommand").size(), 1u);
  EXPECT_EQ(AlertKeys(from).back(), "information kContentItemLinkedStringKey");
  EXPECT_EQ(Option("dragItemId"), "");

  // The frame stands on the document's page linked to "page-2", which the user holds checked out.
  SetTag(fDoc.page, "QuorvaneID", "page-2");
  ASSERT_TRUE(GetPanelServiceClient()->CheckOutPageItem(PMString("page-2")).value());
  const UIDRef frame = Frame("rect", PMRect(-100, -100, 0, 0));
  SelectPageItems(UIDList(frame), kTrue);
  SetOption("dragItemId", "content-chair");
  ForgetRequests();
  from = JournalSize();
  drag = host::DragSelectionToWidget(Row(ItemTree::kProjectTree, "page-2"));
  EXPECT_TRUE(drag.dropped);
  EXPECT_EQ(drag.result, kFailure);
  EXPECT_EQ(server->Requests("ProcessDragAndDropCommand").size(), 0u);
  EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"information kItemsSavedRemindMasterStringKey"});
  EXPECT_EQ(Option("dragItemId"), "content-chair");

  SelectPageItems(UIDList(frame), kTrue);
  ASSERT_EQ(GetSelectedPageItems().Length(), 1);
  ForgetRequests();
  drag = host::DragToWidget(Row(ItemTree::kProjectTree, "page-3"),
                            Row(ItemTree::kProjectTree, "page-2"));
  EXPECT_TRUE(drag.dropped);
  const qvtest::Json sent = server->Requests("ProcessDragAndDropCommand");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["values"]["sourceId"].AsString(), "page-3");
  EXPECT_EQ(sent[0]["values"]["targetId"].AsString(), "page-2");
  EXPECT_EQ(Option("dragItemId"), "");
}

}  // namespace
