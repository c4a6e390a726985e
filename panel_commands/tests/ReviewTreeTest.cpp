// The review tree: built from the front document's tagged frames, its rows, the observer that
// follows the front document and the layout selection, the review panel's buttons, and its two
// commands (frame update against the loopback content server, frame selection).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObserver.h"
#include "IPageItem.h"
#include "IPanelControlData.h"
#include "ISelection.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "host/Faults.h"
#include "panel_commands/PanelButtonCommands.h"
#include "panel_commands/tests/SessionFixture.h"
#include "panels/PageItemRecord.h"
#include "panels/RVDataModel.h"
#include "panels/RVSelectionObserver.h"
#include "panels/ReviewTree.h"
#include "panels/RVTreeviewWidgetMgr.h"
#include "plugin/IMTOptions.h"
#include "TestSupport.h"

namespace {

constexpr WidgetID kSelectFrame = kRVSelectFrameButtonWidgetID;
constexpr WidgetID kUpdate = kRVUpdateButtonWidgetID;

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

  static IControlView* ReviewTreeView() { return host::ui::FindWidget(host::ui::GetPanel(kRVPanelWidgetID), kRVTreeViewWidgetID); }
  static IControlView* ReviewButton(WidgetID button) {
    return host::ui::FindWidget(host::ui::GetPanel(kRVPanelWidgetID), button);
  }
  static InterfacePtr<IProjectTVDataModel> ReviewModel() { return Model(kRVPanelWidgetID, kRVTreeViewWidgetID); }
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
  ShowPanel(kRVPanelWidgetID);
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

TEST_F(ReviewTreeTest, TheObserverFollowsTheFrontDocumentAndRebuildsTheTreeOncePerSwitch) {
  const UIDRef first = MakeDocument("First", {{"a", "text", "fa", "Title", "content-chair", ""}});
  const UIDRef second = MakeDocument("Second", {{"b", "rect", "fb", "Price", "content-lamp", ""}});
  BringToFront(first);
  ShowPanel(kRVPanelWidgetID);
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
  panels->HidePanelByWidgetID(kRVPanelWidgetID);
  const UIDRef third = MakeDocument("Third", {{"c", "text", "fc", "Title", "content-chair", ""}});
  EXPECT_FALSE(ObservedBy(third, tree));
  EXPECT_EQ(observer->GetAttachedDocument(), nullptr);
}

TEST_F(ReviewTreeTest, OnlyTagsWrittenThroughTheSetTagCommandRebuildTheTree) {
  ShowPanel(kRVPanelWidgetID);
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
  ShowPanel(kRVPanelWidgetID);
  ShowPanel(kMainPanelWidgetID);
  IControlView* reviewButton = ReviewButton(kSelectFrame);
  IControlView* mainButton = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kMTSelectFrameButtonWidgetID);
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
  ClearTreeView(kMainPanelWidgetID, kProjectTreeWidgetID);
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
  ShowPanel(kRVPanelWidgetID);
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
  EXPECT_TRUE(NotBuiltReports().empty());
}

}  // namespace
