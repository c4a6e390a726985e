// The drop of a content-browser item onto a group on the layout, run directly with a drop site on
// the front document against the loopback content server: the group's field frames are filled
// again with the dropped item and record it as their item reference.
#include <string>

#include "IControlView.h"
#include "IDragDropController.h"
#include "IDragDropTarget.h"
#include "ILayoutHitTest.h"
#include "ISpread.h"
#include "document_helpers/TextFrameLinks.h"
#include "drag_and_drop/CBGroupFlavorHelper.h"
#include "drag_and_drop/DragFlavors.h"
#include "host/Locale.h"
#include "drag_and_drop/CBItemDrop.h"
#include "tests/panels/DropFixture.h"

namespace {

using qvtest::StoryText;
using qvtest::StyleAt;

class CBItemDropTest : public DropFixture {
 protected:
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    DropFixture::TearDown();
  }
  // The template group: a text frame of the field Title, an image frame of Picture with a picture,
  // an empty one linked to the cover's photo frame, a text frame without field, all of the chair.
  void MakeTemplate() {
    fFrames["title"] = Frame("text", PMRect(-290, -390, -130, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"},
                              {"ItemReferenceID", "content-chair"}, {"ItemReferenceDisplayName", "Lounge chair"}});
    InsertText(fFrames["title"], "Lounge chair", "Caption");
    fFrames["photo"] = Frame("image", PMRect(-290, -320, -210, -260),
                             {{"QuorvaneID", "leaf-photo"}, {"QuorvaneFieldname", "Picture"},
                              {"ItemReferenceID", "content-chair"}, {"QuorvaneMediaID", "media-chair"}});
    fOldPicture = PlaceOldPicture(fFrames["photo"]);
    SetTag(FirstChild(fFrames["photo"]), "QuorvaneID", "image-old");
    fFrames["empty"] = Frame("image", PMRect(-190, -320, -110, -260),
                             {{"QuorvaneID", "frame-cover-photo"}, {"QuorvaneFieldname", "Picture"},
                              {"ItemReferenceID", "content-chair"}});
    fFrames["plain"] = Frame("text", PMRect(-90, -320, -10, -260), {{"QuorvaneID", "leaf-plain"}});
    InsertText(fFrames["plain"], "Static", "Caption");
    UIDList members(fDoc.document.GetDataBase());
    for (const char* name : {"title", "photo", "empty", "plain"}) members.Append(fFrames[name].GetUID());
    fFrames["group"] = Items()->Group(members);
    ASSERT_TRUE(fFrames["group"].IsValid());
  }
  DropSite Lamp(const PMPoint& point) const { return Site(point, "content-lamp", "", "", "Desk lamp"); }
  PMPoint OverGroup() { return Over(fFrames["title"]); }

  std::string fOldPicture;
};

// Every field frame of the group shows the lamp: the text rendered keeping its style, the
// pictures relinked or placed (the content keeping or getting its server id), each frame tagged
// with the lamp as its item reference; the frames keep their fields and media ids, and a text
// frame without a field whose server item has no content-merge child is left alone.
TEST_F(CBItemDropTest, TheGroupsFieldFramesShowTheDroppedItem) {
  MakeTemplate();
  EXPECT_EQ(DropContentBrowserItem(Lamp(OverGroup())), kSuccess);
  EXPECT_EQ(StoryText(fFrames["title"]), "Desk lamp\r");
  EXPECT_EQ(StyleAt(fFrames["title"], 0), "Caption");
  const std::string lamp = ImageFileOf(fFrames["photo"]);
  EXPECT_EQ(lamp.rfind(CacheFolder() + "/media-lamp.", 0), 0u) << lamp;
  EXPECT_EQ(Tag(FirstChild(fFrames["photo"]), "QuorvaneID"), "image-old");
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), lamp);
  EXPECT_EQ(Tag(FirstChild(fFrames["empty"]), "QuorvaneID"), "frame-cover-photo-image");
  for (const char* name : {"title", "photo", "empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceID"), "content-lamp");
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceDisplayName"), "Desk lamp");
  }
  EXPECT_EQ(Tag(fFrames["title"], "QuorvaneFieldname"), "Title");
  EXPECT_EQ(Tag(fFrames["photo"], "QuorvaneFieldname"), "Picture");
  EXPECT_EQ(Tag(fFrames["photo"], "QuorvaneMediaID"), "media-chair");
  EXPECT_EQ(Tag(fFrames["empty"], "QuorvaneMediaID"), "<unset>");
  EXPECT_EQ(StoryText(fFrames["plain"]), "Static\r");
  EXPECT_EQ(Tag(fFrames["plain"], "ItemReferenceID"), "<unset>");
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_EQ(renders[0]["values"]["itemId"].AsString(), "leaf-title");
  EXPECT_EQ(renders[0]["values"]["contentItemId"].AsString(), "content-lamp");
  EXPECT_EQ(renders[0]["values"]["contentFieldName"].AsString(), "Title");
  // The content-merge question was asked for the frame without a field only.
  const qvtest::Json merges = server->Requests("GetFrameChildId");
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0]["values"]["itemId"].AsString(), "leaf-plain");
  // The frame-child query takes the template name in lower case.
  EXPECT_EQ(merges[0]["values"]["itemType"].AsString(), "p_contentmerge");
}

// A text frame without a field whose server item has a content-merge child is rendered with the
// dropped item as rendering and content, keeping its style, and tagged with it.
TEST_F(CBItemDropTest, ATextFrameOfAContentMergeItemIsRenderedWithTheDroppedItem) {
  MakeTemplate();
  server->Script(R"({"op": "GetFrameChildId", "match": {"itemId": "leaf-plain"},
                     "reply": {"GetFrameChildIdResult": "merge-child"}})");
  server->Script(R"({"op": "RenderItem", "match": {"itemId": "leaf-plain"},
                     "reply": {"RenderItemResult": ")" + server->Url() + R"(quillworks/files/fields/content-lamp/Body.xml"}})");
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(StoryText(fFrames["plain"]), "Brass arm, linen shade.\r");
  EXPECT_EQ(StyleAt(fFrames["plain"], 0), "Caption");
  EXPECT_EQ(Tag(fFrames["plain"], "ItemReferenceID"), "content-lamp");
  EXPECT_EQ(Tag(fFrames["plain"], "QuorvaneFieldname"), "<unset>");
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 2u);
  EXPECT_EQ(renders[1]["values"]["renderId"].AsString(), "content-lamp");
  EXPECT_EQ(renders[1]["values"]["contentFieldName"].AsString(), "");
}

// A failed download keeps each picture and the frame's item reference; a failed render leaves the
// text frame as it was. The user is told each reason once.
TEST_F(CBItemDropTest, FailedCallsLeaveTheirFramesAsTheyWere) {
  MakeTemplate();
  server->Script(R"({"op": "DownloadMediaItemByFieldName", "times": -1, "reply": {"DownloadMediaItemByFieldNameResult": ""}})");
  server->Script(R"({"op": "RenderItem", "times": -1, "fault": {"code": "Receiver", "reason": "render failed"}})");
  const size_t from = JournalSize();
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(AlertKeys(from), (std::vector<std::string>{"warning kRenditionNotAvailableStringKey",
                                                        "warning kDropPictureMissingStringKey"}));
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), "");
  EXPECT_EQ(StoryText(fFrames["title"]), "Lounge chair\r");
  for (const char* name : {"title", "photo", "empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Tag(fFrames[name], "ItemReferenceID"), "content-chair");
  }
}

// A call that went unanswered or found the session ended ends the drop: the leaves from there on
// keep what they show and their item reference, and the user is told that cause, not that the
// server gave no content or picture.
TEST_F(CBItemDropTest, AnUnansweredCallEndsTheDropAndTellsItsCause) {
  MakeTemplate();
  const std::string sessionEnded =
      R"("fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"})";
  const struct {
    const char* what;
    std::string script;
    const char* told;
  } cases[] = {
      {"render dropped", R"({"op": "RenderItem", "times": -1, "drop": true})", "error kServerUnansweredStringKey"},
      {"media question dropped", R"({"op": "GetMediaItemIDByFieldName", "times": -1, "drop": true})",
       "error kServerUnansweredStringKey"},
      {"download dropped", R"({"op": "DownloadMediaItemByFieldName", "times": -1, "drop": true})",
       "error kServerUnansweredStringKey"},
      {"session ended", R"({"op": "RenderItem", "times": -1, )" + sessionEnded + "}",
       "error kSessionEndedStringKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    server->Script(c.script);
    const size_t from = JournalSize();
    DropContentBrowserItem(Lamp(OverGroup()));
    EXPECT_EQ(AlertKeys(from), std::vector<std::string>{c.told});
    EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
    EXPECT_EQ(ImageFileOf(fFrames["empty"]), "");
    for (const char* name : {"photo", "empty"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(Tag(fFrames[name], "ItemReferenceID"), "content-chair");
    }
  }
}

// A threaded story inside the group is rendered once, through its first frame.
TEST_F(CBItemDropTest, AThreadedStoryIsRenderedOnce) {
  const UIDRef first = Frame("text", PMRect(-290, -390, -210, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  const UIDRef second = Frame("text", PMRect(-190, -390, -110, -330),
                              {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  LinkTextFrames(first, second);
  UIDList members(fDoc.document.GetDataBase());
  members.Append(second.GetUID());
  members.Append(first.GetUID());
  ASSERT_TRUE(Items()->Group(members).IsValid());
  DropContentBrowserItem(Lamp(Over(first)));
  EXPECT_EQ(server->Requests("RenderItem").size(), 1u);
  EXPECT_EQ(StoryText(first), "Desk lamp\r");
  EXPECT_EQ(Tag(first, "ItemReferenceID"), "content-lamp");
  EXPECT_EQ(Tag(second, "ItemReferenceID"), "<unset>");
}

// On the copy-editing host a locked frame without server id is skipped and one with a server id
// stops the drop with an information alert; the frames done before it stay done. On the layout
// host a locked frame keeps what it shows too: it is skipped, the others are filled, and the user
// is told once that locked frames were left.
TEST_F(CBItemDropTest, ALockedLinkedFrameStopsTheDropOnTheCopyEditingHost) {
  MakeTemplate();
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  LockFrame(fFrames["photo"]);
  const size_t from = JournalSize();
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(AlertKeys(from), std::vector<std::string>{"information kItemWasNotCheckedOutBefore"});
  EXPECT_EQ(StoryText(fFrames["title"]), "Desk lamp\r");
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(ImageFileOf(fFrames["empty"]), "");
  EXPECT_EQ(Tag(fFrames["empty"], "ItemReferenceID"), "content-chair");

  // Without its server id the locked frame is only skipped.
  SetTag(fFrames["photo"], "QuorvaneID", "");
  DropContentBrowserItem(Lamp(OverGroup()));
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(Tag(fFrames["photo"], "ItemReferenceID"), "content-chair");
  EXPECT_EQ(ImageFileOf(fFrames["empty"]).rfind(CacheFolder() + "/media-lamp.", 0), 0u);

  // On the layout host the locked frame is left as it is as well.
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
  SetTag(fFrames["photo"], "QuorvaneID", "leaf-photo");
  LockFrame(fFrames["title"]);
  const size_t layout = JournalSize();
  DropContentBrowserItem(Site(OverGroup(), "content-chair", "", "", "Lounge chair"));
  EXPECT_EQ(AlertKeys(layout), std::vector<std::string>{"warning kDropLockedFramesStringKey"});
  EXPECT_EQ(ImageFileOf(fFrames["photo"]), fOldPicture);
  EXPECT_EQ(Tag(fFrames["photo"], "ItemReferenceID"), "content-chair");
  EXPECT_EQ(StoryText(fFrames["title"]), "Desk lamp\r");
  EXPECT_EQ(Tag(fFrames["title"], "ItemReferenceID"), "content-lamp");
  EXPECT_EQ(ImageFileOf(fFrames["empty"]).rfind(CacheFolder() + "/media-chair.", 0), 0u);
  EXPECT_EQ(Tag(fFrames["empty"], "ItemReferenceID"), "content-chair");
}

// Outside a group (a frame alone, empty layout) the drop does nothing.
TEST_F(CBItemDropTest, ADropOutsideAGroupDoesNothing) {
  const UIDRef alone = Frame("text", PMRect(-290, -390, -210, -330),
                             {{"QuorvaneID", "leaf-title"}, {"QuorvaneFieldname", "Title"}});
  const PMRect page = PasteboardBounds(fDoc.page);
  for (const PMPoint& point : {Over(alone), PMPoint(page.Left() - 100, page.Top())}) {
    EXPECT_EQ(DropContentBrowserItem(Lamp(point)), kSuccess);
    EXPECT_EQ(Tag(alone, "ItemReferenceID"), "<unset>");
  }
  EXPECT_EQ(server->Requests("RenderItem").size(), 0u);
}

// The layout view's drop target as a flavor helper sees it: its interfaces are the front layout
// view's.
class FrontViewTarget : public IDragDropTarget {
 public:
  IPMUnknown* QueryInterface(PMIID id) const override {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    IPMUnknown* view = app ? app->GetFrontLayoutView() : nullptr;
    return view ? view->QueryInterface(id) : nullptr;
  }
  void AddRef() const override {}
  void Release() const override {}
  DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator*, const IDragDropSource*,
                                            const IDragDropController*) const override {
    return DragDrop::kWontAcceptTargetResponse;
  }
  void DoDragEnter() override {}
  ErrorCode ProcessDragDropCommand(IDragDropController*, DragDrop::CommandType) override { return kFailure; }
};

// A drag held at a point of the view; it carries nothing a hover looks at.
class DragAtPoint : public IDragDropController {
 public:
  IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
  void AddRef() const override {}
  void Release() const override {}
  PMPoint GetDragPoint() const override { return fPoint; }
  IDataExchangeHandler* QueryHandler(PMFlavor) override { return nullptr; }
  void SetSourceHandler(IDataExchangeHandler*) override {}
  IPMDataObject* AddDragItem(int32) override { return nullptr; }
  ErrorCode InternalizeDrag(PMFlavor, PMFlavor) override { return kFailure; }
  IDataExchangeHandler* QueryTargetHandler() const override { return nullptr; }
  PMPoint fPoint;
};

// The drag's data: one drag item promising the flavor, at the given place.
class Offering : public DataObjectIterator {
 public:
  explicit Offering(PMFlavor flavor) : fFlavor(flavor) {}
  DragDrop::TargetResponse FindFlavor(PMFlavor flavor) const override {
    return flavor == fFlavor ? DragDrop::TargetResponse(2, 0, 0) : DragDrop::kWontAcceptTargetResponse;
  }
  PMFlavor fFlavor;
};

// An item drag is taken only over a group, only when it offers the item flavor and never on the
// copy-editing host; hovering with an item drag over another spread makes that spread current,
// also where the drag is refused for want of a group. A drag of another flavor leaves the current
// spread alone: made current, it moved the view under the pointer and that drag's own drop landed
// elsewhere.
TEST_F(CBItemDropTest, AnItemDragIsTakenOverAGroupAndItsSpreadBecomesCurrent) {
  const host::TestDocument doc = host::NewTestDocument(PMString("Hover"), 2, 1);
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() == 2);
  const UIDRef second(doc.document.GetDataBase(), pages->GetNthPageUID(1));
  const UIDRef layer = host::SpreadLayerOf(doc.document, 1);
  const PMRect page = PasteboardBounds(second);
  // Frames on the second spread, in its own coordinates: the page's left-top, 100 points on.
  InterfacePtr<IHierarchy> pageHierarchy(second, kHierarchyIID);
  InterfacePtr<ISpread> spread(UIDRef(doc.document.GetDataBase(), pageHierarchy->GetSpreadUID()), kSpreadIID);
  const PMPoint origin =
      TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix()).Transform(page.LeftTop());
  auto at = [&](double dx) {
    return PMRect(origin.X() + dx, origin.Y() + 100, origin.X() + dx + 80, origin.Y() + 160);
  };
  UIDList members(doc.document.GetDataBase());
  members.Append(Items()->CreateTextFrame(layer, at(100)).GetUID());
  members.Append(Items()->CreateGraphicFrame(layer, at(200)).GetUID());
  ASSERT_TRUE(Items()->Group(members).IsValid());
  ASSERT_TRUE(Items()->CreateTextFrame(layer, at(300)).IsValid());
  const UIDRef secondSpread(doc.document.GetDataBase(), pageHierarchy->GetSpreadUID());

  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IControlView> view(app->GetFrontLayoutView(), kControlViewIID);
  InterfacePtr<ILayoutViewUtils> points(UtilsBoss::QueryUtils<ILayoutViewUtils>());
  ASSERT_TRUE(view && points);
  const PMPoint overGroup(page.Left() + 140, page.Top() + 130);
  const PMPoint overAlone(page.Left() + 340, page.Top() + 130);
  const struct {
    const char* what;
    PMPoint point;
    PMFlavor offered;
    bool copyEditing;
    DragDrop::TargetResponse answer;
    bool spreadMadeCurrent;
  } cases[] = {
      {"over the group", overGroup, kCBTreeNodeFlavor, false, DragDrop::TargetResponse(2, 1, 0), true},
      {"over a frame alone", overAlone, kCBTreeNodeFlavor, false, DragDrop::kWontAcceptTargetResponse, true},
      {"another flavor", overGroup, kCBFieldFlavor, false, DragDrop::kWontAcceptTargetResponse, false},
      {"copy-editing host", overGroup, kCBTreeNodeFlavor, true, DragDrop::kWontAcceptTargetResponse, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Layout()->SetPage(pages->GetNthPageUID(0));
    ASSERT_NE(Layout()->GetSpreadRef(), secondSpread);
    host::SetLocaleFeatureSet(c.copyEditing ? host::kCopyEditingHostFeatureSet : host::kLayoutHostFeatureSet);
    FrontViewTarget target;
    DragAtPoint drag;
    drag.fPoint = points->PasteboardToView(view, c.point);
    Offering data(c.offered);
    CBGroupFlavorHelper helper(nullptr);
    EXPECT_EQ(helper.CouldAcceptTypes(&target, &data, nullptr, &drag), c.answer);
    EXPECT_EQ(Layout()->GetSpreadRef() == secondSpread, c.spreadMadeCurrent);
  }
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
  // Without the drag's data nothing is taken.
  FrontViewTarget target;
  DragAtPoint drag;
  drag.fPoint = points->PasteboardToView(view, overGroup);
  EXPECT_EQ(CBGroupFlavorHelper(nullptr).CouldAcceptTypes(&target, nullptr, nullptr, &drag),
            DragDrop::kWontAcceptTargetResponse);
}

}  // namespace
