// The review tree: built from the front document's tagged frames, its rows, the observer that
// follows the front document and the layout selection, the review panel's buttons, and its two
// commands (frame update against the loopback content server, frame selection).
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "IDocument.h"
#include "FileUtils.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "ITextModel.h"
#include "IObserver.h"
#include "IPageItem.h"
#include "IPanelControlData.h"
#include "ISelection.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "host/Faults.h"
#include "host/PageItemNames.h"
#include "panel_commands/PanelButtonCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "page_builder/StoryText.h"
#include "item_trees/PageItemRecord.h"
#include "panel_commands/ReviewCommands.h"
#include "panels/RVDataModel.h"
#include "panels/RVSelectionObserver.h"
#include "panels/ReviewTree.h"
#include "panels/RVTreeviewWidgetMgr.h"
#include "plugin_frame/IMTOptions.h"
#include "item_trees/PageItemCollections.h"
#include "TestSupport.h"
#include "tests/StoryReading.h"
#include "plugin_frame/ServerHostFolder.h"

namespace {

constexpr WidgetID kSelectFrame = kReviewSelectFrameButtonWidgetID;
constexpr WidgetID kUpdate = kReviewUpdateButtonWidgetID;

// One frame of the test document and the tags it carries ("" leaves a tag unset).
struct FrameSpec {
  const char* name;
  const char* kind;  // "text", "image", "rect", "ellipse"
  const char* serverId;
  const char* field;
  const char* reference;
  const char* referenceName;
};

class ReviewTreeTest : public SessionFixture {
 protected:
  void TearDown() override {
    fItems.clear();
    SessionFixture::TearDown();
  }

  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  static void SetTag(const UIDRef& item, const char* key, const char* value) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    ASSERT_TRUE(tags);
    tags->SetTag(PMString(key), PMString(value));
  }
  static std::string Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? Str(tags->GetTag(PMString(key))) : std::string("<no store>");
  }

  // A new front document with the frames on its page; frames named in
  // groups are grouped afterwards. Tags are written directly.
  UIDRef MakeDocument(const char* name, const std::vector<FrameSpec>& frames,
                      const std::vector<std::vector<const char*>>& groups = {}) {
    const host::TestDocument doc = host::NewTestDocument(PMString(name));
    EXPECT_TRUE(doc.document.IsValid());
    RecordSessionServer(doc.document);  // as loaded from the demo server
    int32 index = 0;
    for (const FrameSpec& f : frames) {
      // Five to a row on the page, whose centre is the spread's origin.
      const double x = -290 + 100 * (index % 5), y = -390 + 70 * (index / 5);
      ++index;
      const PMRect bounds(x, y, x + 80, y + 60);
      const std::string kind = f.kind;
      UIDRef item = kind == "text"      ? Items()->CreateTextFrame(doc.layer, bounds)
                    : kind == "image"   ? Items()->CreateGraphicFrame(doc.layer, bounds)
                    : kind == "ellipse" ? Items()->CreateEllipse(doc.layer, bounds)
                                        : Items()->CreateRectangle(doc.layer, bounds);
      EXPECT_TRUE(item.IsValid()) << f.name;
      if (*f.serverId) SetTag(item, "QuorvaneID", f.serverId);
      if (*f.field) SetTag(item, "QuorvaneFieldname", f.field);
      if (*f.reference) SetTag(item, "ItemReferenceID", f.reference);
      if (*f.referenceName) SetTag(item, "ItemReferenceDisplayName", f.referenceName);
      fItems[f.name] = item;
    }
    for (const auto& members : groups) {
      UIDList list(doc.document.GetDataBase());
      for (const char* member : members) list.Append(fItems[member].GetUID());
      EXPECT_TRUE(Items()->Group(list).IsValid());
    }
    host::DeliverLazyNotifications();
    return doc.document;
  }

  static IDocument* Front() {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    return app ? app->GetFrontDocument() : nullptr;
  }
  static void BringToFront(const UIDRef& document) {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    app->SetFrontDocument(doc);
  }

  static IControlView* ReviewTreeView() { return host::ui::FindWidget(host::ui::GetPanel(kReviewPanelWidgetID), kReviewTreeWidgetID); }
  static IControlView* ReviewButton(WidgetID button) {
    return host::ui::FindWidget(host::ui::GetPanel(kReviewPanelWidgetID), button);
  }
  static RVSelectionObserver* Observer(IControlView* tree) {
    InterfacePtr<IObserver> observer(tree, kActiveSelectionObserverIID);
    return dynamic_cast<RVSelectionObserver*>(observer.get());
  }
  static bool ObservedBy(const UIDRef& document, IControlView* tree) {
    InterfacePtr<ISubject> subject(document, kSubjectIID);
    InterfacePtr<IObserver> observer(tree, kActiveSelectionObserverIID);
    return subject && observer &&
           subject->IsAttached(ISubject::kRegularAttachment, observer, kActiveContextProtocol, kActiveSelectionObserverIID);
  }

  // Every group expanded, then the rows as "depth|item id|text|icon".
  static std::vector<std::string> Rows() {
    IControlView* tree = ReviewTreeView();
    InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
    InterfacePtr<IProjectTVDataModel> model = ReviewModel();
    const PMString root = model->GetRootId();
    for (int32 i = 0; i < model->GetChildCount(root); ++i)
      manager->ExpandNode(MakeProjectTVNodeID(model->GetNthChildId(root, i)));
    std::vector<std::string> rows;
    for (const host::ui::TreeRow& row : host::ui::TreeRows(tree)) {
      PMString id;
      ItemIdOfNode(row.node, &id);
      InterfacePtr<IPanelControlData> widgets(row.widget, kPanelControlDataIID);
      IControlView* text = widgets ? widgets->FindWidget(kTreeRowTextWidgetID, 9999) : nullptr;
      IControlView* icon = widgets ? widgets->FindWidget(kTreeRowIconWidgetID, 9999) : nullptr;
      InterfacePtr<ITextControlData> data(text, kTextControlDataIID);
      PMString shown = data ? data->GetString() : PMString();
      shown.Translate();
      rows.push_back(std::to_string(row.depth) + "|" + Str(id) + "|" + Str(shown) + "|" +
                     std::to_string(icon ? icon->GetRsrcID() : -1));
    }
    return rows;
  }
  // The page item of the review node of the id; invalid when it is no review node.
  static UIDRef NodeItem(const std::string& id) {
    auto* node = dynamic_cast<const RVDataNode*>(ReviewModel()->GetNode(PMString(id.c_str())));
    return node ? node->GetPageItemRef() : kInvalidUIDRef;
  }
  std::string TempId(const char* name) { return Str(PageItemRecord::TemporaryId(fItems[name])); }

  // Selects the items in the layout (replacing the selection).
  void SelectInLayout(std::initializer_list<const char*> names) {
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    InterfacePtr<ILayoutSelectionSuite> suite(static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(kLayoutSelectionSuiteIID)));
    UIDList list(Front() ? ::GetDataBase(Front()) : nullptr);
    for (const char* name : names) list.Append(fItems[name].GetUID());
    suite->SelectPageItems(list, ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kDontScroll);
  }

  std::map<std::string, UIDRef> fItems;
};

// The frames of the review document: two frames of the chair (one with a display name for the
// item), a group with two frames of the lamp (one without a server id, no display name), two
// frames that both carry the server id "dup", and frames the tree leaves out (a field or the
// reference missing).
const std::vector<FrameSpec> kReviewFrames = {
    {"title", "text", "frame-title", "Title", "content-chair", "Lounge chair"},
    {"photo", "image", "frame-photo", "Picture", "content-chair", "Chair again"},
    {"price", "rect", "frame-price", "Price", "content-lamp", ""},
    {"body", "ellipse", "", "Body", "content-lamp", ""},
    {"dup1", "text", "dup", "Title", "content-vase", "Vase"},
    {"dup2", "text", "dup", "Body", "content-vase", "Vase"},
    {"nofield", "text", "frame-nofield", "", "content-chair", ""},
    {"noref", "rect", "frame-noref", "Price", "", ""},
};

TEST_F(ReviewTreeTest, TheTreeGroupsTheLinkedFramesByTheirContentItem) {
  ShowPanel(kReviewPanelWidgetID);
  MakeDocument("Review", kReviewFrames, {{"price", "body"}});
  IDocument* document = Front();
  RefreshReviewTree(document);

  // Groups in the order of their first frame, named after that frame's display name for the item
  // (else the id); frames by their field, with the icon of their kind. The untagged frame is
  // listed as "tempID" and its UID; frames without a field or a reference are left out.
  const std::string dup2 = Str(RVDataModel::DuplicateFrameId(PMString("dup"), fItems["dup2"]));
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "0|content-chair|Lounge chair|300",
                        "1|frame-title|Title|313",
                        "1|frame-photo|Picture|312",
                        "0|content-lamp|content-lamp|300",
                        "1|frame-price|Price|310",
                        "1|" + TempId("body") + "|Body|308",
                        "0|content-vase|Vase|300",
                        "1|dup|Title|313",
                        "1|" + dup2 + "|Body|313",
                    }));
  // Two frames of one server id keep a row and a node each, each naming its own frame.
  EXPECT_EQ(NodeItem("dup"), fItems["dup1"]);
  EXPECT_EQ(NodeItem(dup2), fItems["dup2"]);
  EXPECT_EQ(NodeItem(TempId("body")), fItems["body"]);

  // Without a document the tree is emptied; logged out, the rows still show their texts.
  RefreshReviewTree(nullptr);
  EXPECT_TRUE(ReviewModel()->IsEmpty());
  StartLoggedOut();
  RefreshReviewTree(document);
  EXPECT_EQ(Rows().front(), "0|content-chair|Lounge chair|300");
}

// A frame's record is shown by its field, and by the frame's own name when it has no field.
TEST_F(ReviewTreeTest, ARecordWithoutAFieldIsShownByTheFramesName) {
  MakeDocument("Names", kReviewFrames, {});
  ASSERT_TRUE(host::SetPageItemName(fItems["nofield"], PMString("Caption box")));
  ASSERT_TRUE(host::SetPageItemName(fItems["title"], PMString("Headline")));
  EXPECT_EQ(Str(PageItemRecord(fItems["nofield"]).GetDisplayName()), "Caption box");
  EXPECT_EQ(Str(PageItemRecord(fItems["title"]).GetDisplayName()), "Title");
  EXPECT_EQ(Str(PageItemRecord(fItems["noref"]).GetDisplayName()), "Price");
}

TEST_F(ReviewTreeTest, TheObserverFollowsTheFrontDocumentAndRebuildsTheTreeOncePerSwitch) {
  const UIDRef first = MakeDocument("First", {{"a", "text", "fa", "Title", "content-chair", ""}});
  const UIDRef second = MakeDocument("Second", {{"b", "rect", "fb", "Price", "content-lamp", ""}});
  BringToFront(first);
  ShowPanel(kReviewPanelWidgetID);
  IControlView* tree = ReviewTreeView();
  ASSERT_TRUE(tree);
  RVSelectionObserver* observer = Observer(tree);
  ASSERT_TRUE(observer);
  // Shown, the observer attaches to the front document and builds the tree from it.
  EXPECT_EQ(::GetUIDRef(observer->GetAttachedDocument()), first);
  EXPECT_TRUE(ObservedBy(first, tree));
  EXPECT_FALSE(ObservedBy(second, tree));
  EXPECT_EQ(NodeItem("fa"), fItems["a"]);

  host::ui::TreeRows(tree);
  host::ui::ClearAdapterCalls(tree);
  BringToFront(second);
  EXPECT_EQ(::GetUIDRef(observer->GetAttachedDocument()), second);
  EXPECT_FALSE(ObservedBy(first, tree));
  EXPECT_TRUE(ObservedBy(second, tree));
  EXPECT_EQ(NodeItem("fb"), fItems["b"]);
  EXPECT_FALSE(NodeItem("fa").IsValid());
  host::ui::TreeRows(tree);
  const std::vector<std::string> calls = host::ui::AdapterCalls(tree);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "root"), 1);

  BringToFront(first);
  EXPECT_TRUE(ObservedBy(first, tree));
  EXPECT_FALSE(ObservedBy(second, tree));
  EXPECT_EQ(NodeItem("fa"), fItems["a"]);

  // The attached document closes: the observer lets it go without touching it and follows the
  // next front document; with none the tree is empty.
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(docs->CloseDocument(first), kSuccess);
  EXPECT_EQ(::GetUIDRef(observer->GetAttachedDocument()), second);
  EXPECT_EQ(NodeItem("fb"), fItems["b"]);
  ASSERT_EQ(docs->CloseDocument(second), kSuccess);
  EXPECT_EQ(observer->GetAttachedDocument(), nullptr);
  EXPECT_TRUE(ReviewModel()->IsEmpty());

  // Hidden, the panel's observer lets go of everything: a new document does not reach it.
  InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
  panels->HidePanelByWidgetID(kReviewPanelWidgetID);
  const UIDRef third = MakeDocument("Third", {{"c", "text", "fc", "Title", "content-chair", ""}});
  EXPECT_FALSE(ObservedBy(third, tree));
  EXPECT_EQ(observer->GetAttachedDocument(), nullptr);
}

TEST_F(ReviewTreeTest, OnlyTagsWrittenThroughTheSetTagCommandRebuildTheTree) {
  ShowPanel(kReviewPanelWidgetID);
  MakeDocument("Tags", {{"a", "text", "fa", "Title", "content-chair", ""}, {"b", "rect", "fb", "", "", ""}});
  RefreshReviewTree(Front());
  EXPECT_EQ(NodeItem("fa"), fItems["a"]);
  EXPECT_FALSE(NodeItem("fb").IsValid());
  // The page-item observers come with the layout selection.
  SelectInLayout({"a", "b"});

  // A direct write changes the item, not the tree.
  SetTag(fItems["b"], "QuorvaneFieldname", "Price");
  SetTag(fItems["b"], "ItemReferenceID", "content-lamp");
  host::DeliverLazyNotifications();
  EXPECT_FALSE(NodeItem("fb").IsValid());

  // The set-tag command rebuilds it.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  ASSERT_TRUE(command);
  InterfacePtr<IMTOptions> options(command, IID_IMTOPTIONS);
  options->SetValue(PMString("ItemReferenceDisplayName"), PMString("Desk lamp"));
  command->SetItemList(UIDList(fItems["b"]));
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  EXPECT_EQ(NodeItem("fb"), fItems["b"]);
  EXPECT_EQ(Str(ReviewModel()->GetNode(PMString("content-lamp"))->GetDisplayName()), "Desk lamp");
}

TEST_F(ReviewTreeTest, ALayoutSelectionOfOneFrameEnablesTheSelectFrameButtonsOfTreesWithNodes) {
  ShowPanel(kReviewPanelWidgetID);
  ShowPanel(kMainPanelWidgetID);
  IControlView* reviewButton = ReviewButton(kSelectFrame);
  IControlView* mainButton = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kSelectFrameButtonWidgetID);
  ASSERT_TRUE(reviewButton && mainButton);
  mainButton->Disable();
  MakeDocument("Selection", {{"a", "text", "fa", "Title", "content-chair", ""},
                             {"b", "rect", "", "", "", ""},
                             {"c", "rect", "", "", "", ""}});
  RefreshReviewTree(Front());
  EXPECT_FALSE(reviewButton->IsEnabled());

  // Several items: the buttons stay; each selected item gets its page-item observer.
  SelectInLayout({"b", "c"});
  EXPECT_FALSE(reviewButton->IsEnabled());
  for (const char* name : {"b", "c"}) {
    InterfacePtr<ISubject> subject(fItems[name], kSubjectIID);
    InterfacePtr<IObserver> observer(fItems[name], IID_IMTDRAWABLEPAGEITEMOBSERVER);
    EXPECT_TRUE(subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kTagStoreProtocol,
                                    IID_IMTDRAWABLEPAGEITEMOBSERVER))
        << name;
  }
  // One item: the review tree holds nodes, the main project tree none.
  ClearTreeView(ItemTree::kProjectTree);
  SelectInLayout({"b"});
  EXPECT_TRUE(reviewButton->IsEnabled());
  EXPECT_FALSE(mainButton->IsEnabled());
  SelectInLayout({});
  EXPECT_TRUE(reviewButton->IsEnabled());

  // Without a front document the suite is not available: both buttons go off.
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  mainButton->Enable();
  ASSERT_EQ(docs->CloseDocument(::GetUIDRef(Front())), kSuccess);
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  utils->GetActiveSelection()->DeselectAll();
  EXPECT_FALSE(reviewButton->IsEnabled());
  EXPECT_FALSE(mainButton->IsEnabled());
}

TEST_F(ReviewTreeTest, TheUpdateButtonFollowsTheSelectedNodeAndTheSession) {
  ShowPanel(kReviewPanelWidgetID);
  MakeDocument("Buttons", kReviewFrames);
  RefreshReviewTree(Front());
  IControlView* tree = ReviewTreeView();
  IControlView* update = ReviewButton(kUpdate);
  ASSERT_TRUE(tree && update);
  EXPECT_FALSE(update->IsEnabled());
  Rows();  // lays the rows out, groups expanded
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, 0));  // a group
  EXPECT_TRUE(update->IsEnabled());
  EXPECT_EQ(Get("SelectedItemID"), "content-chair");
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, -1));
  EXPECT_FALSE(update->IsEnabled());
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, 1));  // a frame
  EXPECT_TRUE(update->IsEnabled());
  UpdateReviewButtons();
  EXPECT_TRUE(update->IsEnabled());
  // Logged out the button stays off whatever is selected.
  StartLoggedOut();
  UpdateReviewButtons();
  EXPECT_FALSE(update->IsEnabled());
}

}  // namespace

namespace {

using qvtest::StoryText;
using qvtest::StyleAt;

// The frame update and the frame selection against the loopback content server. The document
// links frames to the demo content item "content-chair" (fields Title, Body, Price, Picture).
class ReviewCommandsTest : public ReviewTreeTest {
 protected:
  void SetUp() override {
    ReviewTreeTest::SetUp();
    ShowPanel(kReviewPanelWidgetID);
    fDoc = MakeDocument("Update", {{"title", "text", "frame-cover-title", "Title", "content-chair", "Lounge chair"},
                                   {"photo", "image", "frame-photo", "Picture", "content-chair", ""},
                                   {"price", "rect", "frame-price", "Price", "content-chair", ""},
                                   {"gone", "text", "frame-gone", "Colour", "content-chair", ""},
                                   {"vase", "text", "", "Title", "content-vase", "Vase"}});
    InsertText(fItems["title"], "Old title", "Body");
    RefreshReviewTree(Front());
    Rows();
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  }

  static void InsertText(const UIDRef& frame, const char* text, const char* style) {
    ASSERT_GT(InsertParagraphText(qvtest::StoryOf(frame), WideString(style), WideString(text)), 0);
  }
  // The file of the image in the graphic frame; "" when it holds none.
  static std::string ImageFileOf(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    if (!hierarchy || hierarchy->GetChildCount() == 0) return "";
    InterfacePtr<IImageItem> image(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kImageItemIID);
    return image ? Str(FileUtils::SysFileToPMString(image->GetFile())) : "";
  }
  static int32 IconOf(const std::string& id) {
    auto* node = dynamic_cast<const RVDataNode*>(ReviewModel()->GetNode(PMString(id.c_str())));
    return node ? node->GetIconId() : -1;
  }
  bool DocumentObserved() const {
    InterfacePtr<ISubject> subject(fDoc, kSubjectIID);
    InterfacePtr<IObserver> observer(fDoc, IID_IMTDOCUMENTOBSERVER);
    return subject && observer &&
           subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kDocumentHierarchyProtocol,
                               IID_IMTDOCUMENTOBSERVER);
  }
  // The rendition of the title served for RenderItem of the frame, as a file of the server.
  void ServeTitleRendition(const std::string& xml) {
    server->Script(R"({"path": "/quillworks/files/review/title.xml", "times": -1, "http_status": 200, "raw": )" +
                   qvtest::Json::Quote(xml) + "}");
    server->Script(R"({"op": "RenderItem", "times": -1, "reply": {"RenderItemResult": ")" + server->Url() +
                   R"(quillworks/files/review/title.xml"}})");
  }
  std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
    InterfacePtr<IConcreteSuites> suites(static_cast<IConcreteSuites*>(utils->QuerySuite(kConcreteSuitesIID)));
    for (IPMUnknown* suite : suites->QueryConcreteSuites(kSelectedItemsIID)) {
      const UIDList items = static_cast<ISelectedItems*>(suite)->GetItems();
      for (int32 i = 0; i < items.Length(); ++i)
        for (const auto& [name, ref] : fItems)
          if (ref == items.GetRef(i)) names.push_back(name);
      suite->Release();
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static const char* kTitleXml;
  UIDRef fDoc;
};

const char* ReviewCommandsTest::kTitleXml =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<TextFrame Z-Index="0" X="0" Y="0" Width="80" Height="60"><ParagraphStyle Style="Title">Lounge chair</ParagraphStyle></TextFrame>)";

// A group update: the text frame is rendered again keeping its style, the image frame gets the
// field's picture, the rectangle is only selected, the frame whose field the item lacks gets the
// failed icon and one warning; the frames whose fields exist are selected.
TEST_F(ReviewCommandsTest, AGroupUpdateRendersPlacesAndMarksEachFrame) {
  ServeTitleRendition(kTitleXml);
  const size_t from = JournalSize();
  UpdateSelectedFramesFromServer(PMString("content-chair"));
  EXPECT_EQ(server->Requests("RenderItem").size(), 1u);
  EXPECT_EQ(StoryText(fItems["title"]), "Lounge chair\r");
  EXPECT_EQ(StyleAt(fItems["title"], 0), "Body");
  EXPECT_NE(ImageFileOf(fItems["photo"]).find("chair"), std::string::npos) << ImageFileOf(fItems["photo"]);
  EXPECT_EQ(IconOf("frame-cover-title"), 313);
  EXPECT_EQ(IconOf("frame-photo"), 312);
  EXPECT_EQ(IconOf("frame-price"), 312);
  EXPECT_EQ(IconOf("frame-gone"), 343);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning " kFolionetStringPrefix "kFieldGoneOneFrameNotUpdatedStringKey"});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"photo", "price", "title"}));
  // The rows show their new icons.
  const std::vector<std::string> rows = Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "1|frame-gone|Colour|343"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "1|frame-photo|Picture|312"), rows.end());
  // Tags are as they were, and the document's observer is attached again.
  EXPECT_EQ(Tag(fItems["photo"], "QuorvaneID"), "frame-photo");
  EXPECT_EQ(Tag(fItems["photo"], "QuorvaneMediaID"), "");
  EXPECT_TRUE(DocumentObserved());

  // An image in the cache is relinked without a download.
  const std::string cached = FileRootPath() + "/127.0.0.1/ImageViewer/media-chair.png";
  host::WriteImageFile(cached, host::TestImage::kPng, 8, 6);
  server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  UpdateSelectedFramesFromServer(PMString("frame-photo"));
  EXPECT_EQ(ImageFileOf(fItems["photo"]), cached);
  EXPECT_EQ(Calls("DownloadMediaItemByFieldName"), 0);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"photo"});
}

// A single frame whose field is gone, an untagged frame (rendered with an empty item id), and a
// content item deleted on the server.
TEST_F(ReviewCommandsTest, MissingItemsAndFieldsAreReportedAndChangeNothing) {
  ServeTitleRendition(kTitleXml);
  size_t from = JournalSize();
  UpdateSelectedFramesFromServer(PMString("frame-gone"));
  EXPECT_EQ(IconOf("frame-gone"), 343);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning " kFolionetStringPrefix "kFieldGoneFrameNotUpdatedStringKey"});
  EXPECT_TRUE(SelectedNames().empty());

  const std::string vase = TempId("vase");
  UpdateSelectedFramesFromServer(PMString(vase.c_str()));
  const qvtest::Json renders = server->Requests("RenderItem");
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_EQ(renders[0]["values"]["itemId"].AsString(), "");
  EXPECT_EQ(renders[0]["values"]["contentItemId"].AsString(), "content-vase");
  EXPECT_EQ(StoryText(fItems["vase"]), "Lounge chair\r");
  EXPECT_EQ(IconOf(vase), 313);

  // Two frames of the group whose fields are gone: both failed, one warning for several.
  server->Script(R"({"op": "HasField", "match": {"fieldName": "Price"}, "reply": {"HasFieldResult": false}})");
  from = JournalSize();
  UpdateSelectedFramesFromServer(PMString("content-chair"));
  EXPECT_EQ(IconOf("frame-price"), 342);
  EXPECT_EQ(IconOf("frame-gone"), 343);
  EXPECT_EQ(IconOf("frame-photo"), 312);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning " kFolionetStringPrefix "kFieldsGoneFramesNotUpdatedStringKey"});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"photo", "title"}));

  server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": "content-chair"}, "reply": {"CheckIfItemExistResult": false}})");
  InsertText(fItems["title"], "Changed here", "Body");
  const std::string textBefore = StoryText(fItems["title"]);
  const size_t rendersBefore = server->Requests("RenderItem").size();
  from = JournalSize();
  UpdateSelectedFramesFromServer(PMString("content-chair"));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning " kFolionetStringPrefix "kMTContentItemDoesNotExistsItemStringKey"});
  EXPECT_EQ(StoryText(fItems["title"]), textBefore);
  EXPECT_EQ(server->Requests("RenderItem").size(), rendersBefore);
  EXPECT_EQ(IconOf("frame-price"), 342);  // as the update before left it
  EXPECT_TRUE(DocumentObserved());
}

// The server fails the render and the image: the frames keep their content and tags and show the
// failed icon, the warning names each with the cause of its failed call; the observer is attached
// again.
TEST_F(ReviewCommandsTest, AFailingServerKeepsTheFramesContent) {
  const std::string picture = FileRootPath() + "/old.png";
  host::WriteImageFile(picture, host::TestImage::kPng, 4, 3);
  ASSERT_TRUE(Items()->PlaceImage(fItems["photo"], IDFile(PMString(picture.c_str()))).IsValid());
  server->Script(R"({"op": "RenderItem", "times": -1, "fault": {"code": "Receiver", "reason": "render failed"}})");
  server->Script(R"({"op": "DownloadMediaItemByFieldName", "times": -1, "http_status": 500})");
  const size_t from = JournalSize();
  UpdateSelectedFramesFromServer(PMString("content-chair"));
  const std::vector<std::string> alerts = Alerts(from);
  ASSERT_FALSE(alerts.empty());
  EXPECT_NE(alerts.back().find("of field \"Title\" failed (the server refused it: render failed)"), std::string::npos)
      << alerts.back();
  EXPECT_NE(alerts.back().find("of field \"Picture\" failed (the server gave no answer)"), std::string::npos)
      << alerts.back();
  EXPECT_EQ(StoryText(fItems["title"]), "Old title\r");
  EXPECT_EQ(ImageFileOf(fItems["photo"]), picture);
  EXPECT_EQ(IconOf("frame-cover-title"), 343);
  EXPECT_EQ(IconOf("frame-photo"), 342);
  EXPECT_EQ(IconOf("frame-price"), 312);
  EXPECT_EQ(Tag(fItems["photo"], "QuorvaneID"), "frame-photo");
  EXPECT_EQ(Tag(fItems["title"], "QuorvaneID"), "frame-cover-title");
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"photo", "price", "title"}));
  EXPECT_TRUE(DocumentObserved());
}

// The warning after an update names each frame that kept what it showed as the user knows it (its
// kind and the name the layers list gives it, never its server id) and why, in the string table's
// words: a frame whose page is checked in (locked; not even rendered), a picture that did not come,
// and a frame the tree still lists that is gone from the document (no name left to give).
TEST_F(ReviewCommandsTest, TheWarningNamesEachFrameNotUpdatedAndWhy) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* frames;
    size_t renders;  // the locked frame is not rendered
  } cases[] = {
      {"locked and no picture",
       [this] {
         ASSERT_TRUE(SetPageItemLocks(fItems["title"], 1, 0, PMReal(100.0)));
         server->Script(R"({"op": "DownloadMediaItemByFieldName", "times": -1, "reply": {"DownloadMediaItemByFieldNameResult": ""}})");
       },
       "2. They keep what they showed: text frame \"Headline\" of field \"Title\" is locked (its page is "
       "not checked out to you); image frame \"Chair photo\" of field \"Picture\" failed (the field's picture did not "
       "come).",
       0},
      {"gone and no rendition",
       [this] {
         ASSERT_TRUE(SetPageItemLocks(fItems["title"], 0, 0, PMReal(100.0)));
         server->Script(R"({"op": "RenderItem", "times": -1, "reply": {"RenderItemResult": ""}})");
         // Deleted while the document's observer is away: the tree still lists the frame.
         InterfacePtr<IObserver> observer(fDoc, IID_IMTDOCUMENTOBSERVER);
         observer->AutoDetach();
         ASSERT_EQ(Items()->Delete(UIDList(fItems["photo"])), kSuccess);
         observer->AutoAttach();
       },
       "2. They keep what they showed: text frame \"Headline\" of field \"Title\" failed (the server rendered "
       "nothing for it); image frame of field \"Picture\" is gone from the document.",
       1},
  };
  // The title is named in the layers list and by its publish file: the layers list's name is shown.
  // The picture's frame is named by its publish file alone, until it is gone.
  ASSERT_TRUE(host::SetPageItemName(fItems["title"], PMString("Headline")));
  SetTag(fItems["title"], "Name", "Title frame");
  SetTag(fItems["photo"], "Name", "Chair photo");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    const size_t from = JournalSize();
    UpdateSelectedFramesFromServer(PMString("content-chair"));
    const std::vector<std::string> alerts = Alerts(from);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "warning " kFolionetStringPrefix "kFieldGoneOneFrameNotUpdatedStringKey");
    EXPECT_EQ(alerts[1], std::string("warning Frames not updated from the server: ") + c.frames);
    EXPECT_EQ(StoryText(fItems["title"]), "Old title\r");
    EXPECT_EQ(IconOf("frame-cover-title"), 343);
    EXPECT_EQ(IconOf("frame-photo"), 342);
    EXPECT_EQ(IconOf("frame-price"), 312);
    EXPECT_EQ(server->Requests("RenderItem").size(), c.renders);
    EXPECT_TRUE(DocumentObserved());
  }
}

// Every way out of the command attaches the document's observer again; the ones before the server
// is asked send nothing.
TEST_F(ReviewCommandsTest, EveryExitPathAttachesTheDocumentObserverAgain) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* id;
    bool asksServer;
  } cases[] = {
      {"empty id", [] {}, "", false},
      {"no review node", [] {}, "no-such-node", false},
      {"item gone", [this] { server->Script(R"({"op": "CheckIfItemExist", "reply": {"CheckIfItemExistResult": false}})"); },
       "content-chair", true},
      {"updated", [] {}, "frame-price", true},
      {"logged out", [this] { StartLoggedOut(); }, "frame-price", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    UpdateSelectedFramesFromServer(PMString(c.id));
    EXPECT_TRUE(DocumentObserved());
    EXPECT_EQ(server->Control("GET", "stats")["soap_requests"].AsNumber() > 0, c.asksServer);
  }
}

// The select-frame button selects the row of the layout's selected frame, its own row for a
// second frame of one server id, and no row for a frame the tree does not list.
TEST_F(ReviewCommandsTest, TheSelectFrameButtonShowsTheSelectedFrameInTheTree) {
  IControlView* tree = ReviewTreeView();
  const auto selectedRow = [tree] {
    InterfacePtr<ITreeViewController> controller(tree, kTreeViewControllerIID);
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    PMString id;
    return selected.size() == 1 && ItemIdOfNode(selected.front(), &id) ? Str(id) : std::string("(none)");
  };
  SelectInLayout({"price"});
  RunPanelButton(kSelectFrame);
  EXPECT_EQ(selectedRow(), "frame-price");
  PMString scrolled;
  EXPECT_TRUE(ItemIdOfNode(host::ui::ScrolledToNode(tree), &scrolled));
  EXPECT_EQ(Str(scrolled), "frame-price");
  EXPECT_EQ(Get("SelectedItemID"), "frame-price");

  SelectInLayout({"vase"});
  RunPanelButton(kSelectFrame);
  EXPECT_EQ(selectedRow(), TempId("vase"));

  // A second frame of the same server id selects its own row.
  const UIDRef twin = Items()->CreateTextFrame(host::SpreadLayerOf(fDoc), PMRect(-290, 0, -210, 60));
  fItems["twin"] = twin;
  SetTag(twin, "QuorvaneID", "frame-price");
  SetTag(twin, "QuorvaneFieldname", "Price");
  SetTag(twin, "ItemReferenceID", "content-chair");
  RefreshReviewTree(Front());
  SelectInLayout({"twin"});
  RunPanelButton(kSelectFrame);
  EXPECT_EQ(selectedRow(), Str(RVDataModel::DuplicateFrameId(PMString("frame-price"), twin)));
  SelectInLayout({"price"});
  RunPanelButton(kSelectFrame);
  EXPECT_EQ(selectedRow(), "frame-price");

  // A frame the tree does not list leaves it without a selection; so does an empty selection.
  const UIDRef loose = Items()->CreateRectangle(host::SpreadLayerOf(fDoc), PMRect(-190, 0, -110, 60));
  fItems["loose"] = loose;
  SelectInLayout({"loose"});
  RunPanelButton(kSelectFrame);
  EXPECT_EQ(selectedRow(), "(none)");
  // Without the selection utilities the user is told to select a frame.
  host::MakeUtilityMissing(kSelectionUtilsIID);
  const size_t from = JournalSize();
  ShowSelectedFrameInReviewTree();
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information " kFolionetStringPrefix "kNoSelectedFrameInDocStringKey"});
}

// The update button runs the command for the tree's selected node.
TEST_F(ReviewCommandsTest, TheUpdateButtonUpdatesTheSelectedNode) {
  ServeTitleRendition(kTitleXml);
  IControlView* tree = ReviewTreeView();
  InterfacePtr<ITreeViewController> controller(tree, kTreeViewControllerIID);
  controller->Select(MakeProjectTVNodeID(PMString("frame-cover-title")), kTrue, kTrue);
  RunPanelButton(kUpdate);
  EXPECT_EQ(StoryText(fItems["title"]), "Lounge chair\r");
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"title"});
}

}  // namespace
