// The user-interface stand-in where it has behaviour of its own: widgets found by id to any depth,
// panels that attach their observers when shown, button presses, the modal loop with validation,
// cancel and unanswered dialogs, nested dialogs, the lazy walk of a tree's adapter, selection
// announcements, row widgets, view resources from a file, the folder chooser and the wait cursor.
#include <fstream>

#include "AcquireWaitCursor.h"
#include "CDialogController.h"
#include "CDialogObserver.h"
#include "CTreeViewWidgetMgr.h"
#include "DVHostedWidgetView.h"
#include "HostTest.h"
#include "IControlView.h"
#include "IDialogMgr.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewController.h"
#include "ITreeViewHierarchyAdapter.h"
#include "ITreeViewMgr.h"
#include "IWidgetParent.h"
#include "InterfacePtr.h"
#include "ListTreeViewAdapter.h"
#include "SDKFolderChooser.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/ScriptedUser.h"
#include "host/Session.h"
#include "host/UI.h"

namespace {

// Drives the host's user interface from scripted answers and checks what plug-in code would see of
// it. SetUp registers small test implementations, binds them to boss classes derived from the
// host's own, and adds view resources from which panels, tree rows and dialogs are built on
// demand. The implementations report through globals (HeardUpdates, gAttached, gController), which
// SetUp resets. Dialog tests must queue their answers before the dialog waits, since the modal
// loop takes them in order. Tree tests read rows through TreeRows, which is also what makes a tree
// lay itself out.
constexpr PluginID kTestPlugin{0x7700};
constexpr ClassID kTestButtonBoss{0x7701};     // a button with a TestObserver
constexpr ClassID kTestDialogBoss{0x7702};     // a dialog panel with TestController and NestingObserver
constexpr ClassID kTestTreeBoss{0x7703};       // a tree view with TestAdapter and TestWidgetMgr
constexpr ImplementationID kTestObserverImpl{0x7711};
constexpr ImplementationID kTestControllerImpl{0x7712};
constexpr ImplementationID kNestingObserverImpl{0x7713};
constexpr ImplementationID kTestAdapterImpl{0x7714};
constexpr ImplementationID kTestWidgetMgrImpl{0x7715};
constexpr ClassID kTestPictureBoss{0x7704};    // a picture with the plug-in's own control view
constexpr ImplementationID kTestViewImpl{0x7716};
constexpr ClassID kTestLoopTreeBoss{0x7705};    // a tree view whose adapter loops
constexpr ImplementationID kLoopAdapterImpl{0x7717};
constexpr NodeType kTestNodeType = 0x7777;

// ---- Test implementations -------------------------------------------------------------------

struct Heard {
  // The ids are stored as plain numbers, so an entry stays readable after the subject that sent it
  // has gone.
  uint32 change;
  uint32 protocol;
  uint32 widget;
};
std::vector<Heard>& HeardUpdates() {
  // One list serves all observers, whichever widget they sit on, so entries stand in the order in
  // which the updates arrived.
  static std::vector<Heard> heard;
  return heard;
}
// Counts observers and not attachments: TestObserver attaches for two protocols but adds one.
int gAttached = 0;

uint32 WidgetIdOf(ISubject* subject) {
  // The view is looked up on the object that carries the subject. An object without a control view
  // gives 0.
  InterfacePtr<IControlView> view(subject);
  return view ? view->GetWidgetID().Get() : 0;
}

// Sits on a button or a tree; attaches to its own widget for both button and selection protocols.
class TestObserver : public CObserver {
 public:
  using CObserver::CObserver;
  // The same class serves the button and the tree, so it attaches for both protocols; the widget
  // it sits on decides which of the two is heard. Counting comes before the check for a subject,
  // so the count shows that the host made the call.
  void AutoAttach() override {
    ++gAttached;
    InterfacePtr<ISubject> subject(this);
    if (!subject) return;
    subject->AttachObserver(ISubject::kRegularAttachment, this, kTriStateControlDataIID, kObserverIID);
    subject->AttachObserver(ISubject::kRegularAttachment, this, kTreeViewSelectionProtocol, kObserverIID);
  }
  // Each detach repeats the attachment type, protocol and observer id of its attach. If the two
  // lists drifted apart, an attachment would be left behind after the panel is hidden.
  void AutoDetach() override {
    --gAttached;
    InterfacePtr<ISubject> subject(this);
    if (!subject) return;
    subject->DetachObserver(ISubject::kRegularAttachment, this, kTriStateControlDataIID, kObserverIID);
    subject->DetachObserver(ISubject::kRegularAttachment, this, kTreeViewSelectionProtocol, kObserverIID);
  }
  void Update(ClassID change, ISubject* subject, PMIID protocol, void*) override {
    HeardUpdates().push_back({change.Get(), protocol.Get(), WidgetIdOf(subject)});
  }
};

struct ControllerLog {
  // The counts add up over all dialogs of a test. When an inner and an outer dialog are both
  // confirmed, applies is 2.
  int cancels = 0;
  int applies = 0;
  int closings = 0;
};
// Global because the host creates the controllers itself and a test holds no pointer to the one in
// use.
ControllerLog gController;

// Refuses OK while the field 0x10 is empty.
class TestController : public CDialogController {
 public:
  using CDialogController::CDialogController;
  WidgetID ValidateDialogFields(IActiveContext* context) override {
    // The base class is asked first and its answer stands unless the field 0x10 exists and is
    // empty.
    WidgetID result = CDialogController::ValidateDialogFields(context);
    InterfacePtr<IPanelControlData> panel(QueryIfNilElseAddRef());
    // The widget is looked up before its text is read, so a dialog without the field 0x10 is not
    // held open by this rule. The 9999 stands for a search to practically any depth.
    if (panel && panel->FindWidget(WidgetID(0x10), 9999) && GetTextControlData(WidgetID(0x10)).IsEmpty())
      return WidgetID(0x10);
    return result;
  }
  void ApplyDialogFields(IActiveContext*, const WidgetID&) override { ++gController.applies; }
  // RunDialog reads this count to tell a confirmed dialog from a cancelled one.
  void CancelDialog() override { ++gController.cancels; }
  void DialogClosing() override { ++gController.closings; }
};

// Declared ahead of its definition because NestingObserver calls it.
PMString RunDialog(ViewID view, bool* confirmed);

// On the outer dialog: the button 0x20 opens the inner dialog (view 301) and puts the text typed
// there into the outer field 0x11.
class NestingObserver : public CDialogObserver {
 public:
  using CDialogObserver::CDialogObserver;
  void AutoAttach() override {
    InterfacePtr<IPanelControlData> panel(this);
    // Dialog 301 is given the same boss class and so gets this observer too, but it has no button
    // 0x20 that could open a further dialog.
    AttachToWidget(WidgetID(0x20), kTriStateControlDataIID, panel);
  }
  void AutoDetach() override {
    InterfacePtr<IPanelControlData> panel(this);
    DetachFromWidget(WidgetID(0x20), kTriStateControlDataIID, panel);
  }
  void Update(ClassID change, ISubject* subject, PMIID protocol, void* changedBy) override {
    CDialogObserver::Update(change, subject, protocol, changedBy);
    // Reacts only to the pressed state of 0x20; other updates end here after the base class has
    // had them.
    if (change != kTrueStateMessage || WidgetIdOf(subject) != 0x20) return;
    bool confirmed = false;
    // The inner dialog runs its whole modal loop inside this call. The outer loop is still waiting
    // for its press to finish, so the answers queued next go to the inner dialog.
    PMString text = RunDialog(ViewID(301), &confirmed);
    // After a cancel the outer field keeps what it had.
    if (!confirmed) return;
    // The controller is found on the observer's own object, so this writes to the outer dialog
    // although the inner one was used last.
    InterfacePtr<IDialogController> controller(this);
    controller->SetTextControlData(WidgetID(0x11), text);
  }
};

class TestNodeID : public NodeIDClass {
 public:
  // The number is the node's whole identity: two ids made separately with the same number stand
  // for the same node, which is why tests can pass a fresh TestNodeID to the tree.
  explicit TestNodeID(int32 n) : fN(n) {}
  NodeType GetNodeType() const override { return kTestNodeType; }
  // Orders by number, so 2 against 3 gives -1. The cast is unchecked: other must be a TestNodeID,
  // and the node type has to be compared before this is called.
  int32 Compare(const NodeIDClass* other) const override {
    const int32 o = static_cast<const TestNodeID*>(other)->fN;
    return fN < o ? -1 : (fN > o ? 1 : 0);
  }
  // The caller gets a new object of its own.
  NodeIDClass* Clone() const override { return new TestNodeID(fN); }
  void Read(IPMStream*) override {}
  void Write(IPMStream*) const override {}
  PMString GetDescription() const override { return PMString(std::to_string(fN)); }
  int32 N() const { return fN; }

 private:
  int32 fN;
};

// A node id whose class says nothing of its node.
class SilentNodeID : public NodeIDClass {
 public:
  // Differs from the type of TestNodeID, so that N does not cast such a node to the wrong class.
  NodeType GetNodeType() const override { return kTestNodeType + 1; }
  int32 Compare(const NodeIDClass*) const override { return 0; }
  NodeIDClass* Clone() const override { return new SilentNodeID; }
  void Read(IPMStream*) override {}
  void Write(IPMStream*) const override {}
};

int32 N(const NodeID& node) {
  // The type is checked before the cast. A node of another type gives -1, which the adapter below
  // treats as having neither parent nor children.
  return node.GetNodeType() == kTestNodeType ? TreeNodePtr<TestNodeID>(node)->N() : -1;
}

// Root 0 with three children 1, 2, 3; each of those has two children (n * 10 + 1, n * 10 + 2).
class TestAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  using CPMUnknown::CPMUnknown;
  NodeID_rv GetRootNode() const override { return NodeID(new TestNodeID(0)); }
  // Integer division drops the last digit: 21 leads to 2, and 2 to the root 0. The root itself and
  // numbers below it have no parent.
  NodeID_rv GetParentNode(const NodeID& node) const override {
    const int32 n = N(node);
    if (n <= 0) return kInvalidNodeID;
    return NodeID(new TestNodeID(n / 10));
  }
  // The shape follows from the number alone: 0 has three children, 1 to 9 have two each, and from
  // 10 on a node is a leaf.
  int32 GetNumChildren(const NodeID& node) const override {
    const int32 n = N(node);
    return n == 0 ? 3 : (n > 0 && n < 10 ? 2 : 0);
  }
  bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
  // Appends a digit to the parent's number: child 1 of node 2 is 2 * 10 + 1 + 1 = 22, and child 2
  // of the root is 3. nth is not checked, so it has to lie below GetNumChildren.
  NodeID_rv GetNthChild(const NodeID& node, const int32& nth) const override {
    return NodeID(new TestNodeID(N(node) * 10 + nth + 1));
  }
  // Reverses GetNthChild from the last digit: 22 gives 1 and 3 gives 2. The parent is not needed
  // for it.
  int32 GetChildIndex(const NodeID&, const NodeID& child) const override { return N(child) % 10 - 1; }
  // The number -1 occurs nowhere in the tree, so the generic id cannot be mistaken for a real
  // node.
  NodeID_rv GetGenericNodeID() const override { return NodeID(new TestNodeID(-1)); }
};

// Rows of style 2 from view 900; the row's text 0x50 shows "node <n>".
class TestWidgetMgr : public CTreeViewWidgetMgr {
 public:
  explicit TestWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 1) {}
  void RegisterRowStyle() override { RegisterStyleWidget(2, 900, kTestPlugin); }
  bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
    // A missing row or a row without the text widget leaves both pointers null; nothing is written
    // then, and the node still counts as handled.
    IControlView* text = row ? row->FindWidget(WidgetID(0x50), 9999) : nullptr;
    InterfacePtr<ITextControlData> data(text);
    // kFalse marks the text as not translatable, so "node 2" is not looked up as a key.
    if (data) data->SetString(PMString(("node " + std::to_string(N(node))).c_str(), kFalse));
    return kTrue;
  }
};

// Root 0 with the one child 1, whose one child is 1 again.
class LoopAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  using CPMUnknown::CPMUnknown;
  NodeID_rv GetRootNode() const override { return NodeID(new TestNodeID(0)); }
  NodeID_rv GetParentNode(const NodeID&) const override { return NodeID(new TestNodeID(0)); }
  // One child for whichever node is asked, so the tree has no end by itself and the host's depth
  // limit has to stop the walk.
  int32 GetNumChildren(const NodeID&) const override { return 1; }
  bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
  // The parent is ignored: node 1 is the child of the root and also of node 1.
  NodeID_rv GetNthChild(const NodeID&, const int32&) const override { return NodeID(new TestNodeID(1)); }
  int32 GetChildIndex(const NodeID&, const NodeID&) const override { return 0; }
  NodeID_rv GetGenericNodeID() const override { return NodeID(new TestNodeID(-1)); }
};

// A plug-in's own control view: it keeps the host base's state.
class TestView : public DVControlView {
 public:
  using DVControlView::DVControlView;
};

// Opens a dialog, lets the queued answers run it to its close and returns the text of field 0x10,
// also after a cancel. confirmed must point to a bool. It becomes true only if no cancel has been
// counted since SetUp, so a dialog cancelled earlier in the same test makes later ones count as
// unconfirmed.
PMString RunDialog(ViewID view, bool* confirmed) {
  InterfacePtr<IDialogMgr> manager(GetExecutionContextSession());
  RsrcSpec rsrc(WLocaleSetting::GetLocale(), kTestPlugin, kViewRsrcType, static_cast<RsrcID>(view.Get()), kTrue);
  InterfacePtr<IDialog> dialog(manager->CreateNewDialog(rsrc, IDialog::kMovableModal));
  *confirmed = false;
  // When no dialog could be made, confirmed has already been set to false and the text is empty.
  if (!dialog) return PMString();
  // Fetched before the dialog opens and held across its closing, because the text is read from it
  // afterwards.
  InterfacePtr<IDialogController> controller(dialog->GetDialogPanel());
  dialog->Open();
  // Returns once an answer has closed the dialog, or when the queue runs dry and the dialog is
  // closed as cancelled.
  dialog->WaitForDialog();
  *confirmed = gController.cancels == 0;
  return controller->GetTextControlData(WidgetID(0x10));
}

// Shortens the resource tables below. A parent of 0 puts the widget directly into the panel, and
// kInvalidClass means that no boss class of its own is named.
host::WidgetResource W(uint32 id, const char* kind, uint32 parent = 0, ClassID cls = kInvalidClass) {
  host::WidgetResource widget;
  widget.id = WidgetID(id);
  widget.kind = kind;
  widget.parent = WidgetID(parent);
  widget.classID = cls;
  return widget;
}

class UITest : public host::HostTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the registrations below need the current object model.
    HostTest::SetUp();
    HeardUpdates().clear();
    gAttached = 0;
    // These records are globals and outlast a test, so without the reset one test would count the
    // calls of another.
    gController = ControllerLog();
    host::ObjectModel& model = *host::CurrentObjectModel();
    host::RegisterHostImpl<TestObserver>(model, kTestObserverImpl);
    host::RegisterHostImpl<TestController>(model, kTestControllerImpl);
    host::RegisterHostImpl<NestingObserver>(model, kNestingObserverImpl);
    host::RegisterHostImpl<TestAdapter>(model, kTestAdapterImpl);
    host::RegisterHostImpl<TestWidgetMgr>(model, kTestWidgetMgrImpl);
    host::RegisterHostImpl<TestView>(model, kTestViewImpl);
    // Each class takes over a host widget class and names only the interfaces it replaces; the
    // rest of the widget's behaviour comes from the parent class.
    model.DefineClass({kTestPictureBoss, kPictureWidgetBoss, {{kControlViewIID, kTestViewImpl}}});
    model.DefineClass({kTestButtonBoss, kButtonWidgetBoss, {{kObserverIID, kTestObserverImpl}}});
    model.DefineClass({kTestDialogBoss, kDialogPanelBoss,
                       {{kDialogControllerIID, kTestControllerImpl}, {kObserverIID, kNestingObserverImpl}}});
    model.DefineClass({kTestTreeBoss, kTreeViewWidgetBoss,
                       {{kTreeViewHierarchyAdapterIID, kTestAdapterImpl},
                        {kTreeViewWidgetMgrIID, kTestWidgetMgrImpl},
                        {kObserverIID, kTestObserverImpl}}});

    // A panel: 0x100 > group 0x101 > button 0x102 and text 0x103; a tree 0x104.
    host::ViewResource palette;
    palette.plugin = kTestPlugin;
    palette.id = ViewID(250);
    palette.kind = "palette";
    palette.widgetID = WidgetID(0x100);
    palette.widgets = {W(0x101, "panel"), W(0x102, "button", 0x101, kTestButtonBoss), W(0x103, "statictext", 0x101),
                       W(0x104, "treeview", 0, kTestTreeBoss)};
    // Index 2 is the static text 0x103. Inserting a widget before it in the list would put the
    // label on another one.
    palette.widgets[2].text = "kLabelKey";
    host::AddViewResource(palette);
    // The row of the tree: a panel with the text 0x50.
    host::ViewResource row;
    row.plugin = kTestPlugin;
    row.id = ViewID(900);
    row.kind = "panel";
    row.widgetID = WidgetID(0x4F);
    row.widgets = {W(0x50, "statictext")};
    host::AddViewResource(row);
    // Dialog 300 with the field 0x10 (must not be empty), the field 0x11 and the button 0x20.
    host::ViewResource outer;
    outer.plugin = kTestPlugin;
    outer.id = ViewID(300);
    outer.classID = kTestDialogBoss;
    outer.widgetID = WidgetID(0x1);
    outer.title = "kOuterTitleKey";
    outer.widgets = {W(0x10, "edittext"), W(0x11, "edittext"), W(0x20, "button")};
    host::AddViewResource(outer);
    // Dialog 301 with the field 0x10 only.
    host::ViewResource inner = outer;
    // The copy keeps the plug-in, the boss class and the widget id of dialog 300. Dialog 301
    // therefore has the same controller and also refuses OK while its field 0x10 is empty.
    inner.id = ViewID(301);
    inner.title = "kInnerTitleKey";
    inner.widgets = {W(0x10, "edittext")};
    host::AddViewResource(inner);
  }

  // Asking for the panel makes it available without showing it; its observers attach only when a
  // test shows it.
  IControlView* Panel() {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextSession());
    return panels->GetPanelFromWidgetID(WidgetID(0x100));
  }
  IControlView* Find(uint32 id) { return host::ui::FindWidget(Panel(), WidgetID(id)); }
  // The journal lines of dialogs in the order in which they were written, those of nested dialogs
  // among them.
  std::vector<std::string> DialogLines() {
    std::vector<std::string> lines;
    for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog)) lines.push_back(entry.Line());
    return lines;
  }
};

// ---- Panels, widgets, buttons -----------------------------------------------------------------

TEST_F(UITest, PanelFindsWidgetsOnlyAsDeepAsAsked) {
  InterfacePtr<IPanelControlData> panel(Panel());
  ASSERT_TRUE(panel);
  // Only the group 0x101 and the tree 0x104 are direct children; the button and the text count for
  // the group.
  EXPECT_EQ(panel->Length(), 2);
  EXPECT_EQ(panel->FindWidget(WidgetID(0x102), 0), nullptr);  // inside the group
  // Depth 0 covers the direct children alone, and each step more opens one further level. The
  // button lies one group down, so 1 is just enough.
  IControlView* button = panel->FindWidget(WidgetID(0x102), 1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetWidgetID(), WidgetID(0x102));
  InterfacePtr<IWidgetParent> parent(button);
  InterfacePtr<IPanelControlData> enclosing(static_cast<IPanelControlData*>(parent->QueryParentFor(kPanelControlDataIID)));
  // The bosses are compared because the two sides come from different lookups, and it is the
  // object behind them that matters.
  EXPECT_EQ(host::BossOf(enclosing), host::BossOf(panel->GetWidget(0)));  // the group, not the panel
  EXPECT_EQ(panel->FindWidget(WidgetID(0x999), 9999), nullptr);
}

TEST_F(UITest, ShowingAPanelAttachesItsObserversAndHidingDetachesThem) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession());
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(panels->IsPanelWithWidgetIDShown(WidgetID(0x100)));
  // The panel exists by now, since Panel was called above, yet nothing has attached: existing is
  // not enough, it has to be shown.
  EXPECT_EQ(gAttached, 0);
  panels->ShowPanelByWidgetID(WidgetID(0x100));
  EXPECT_TRUE(panels->IsPanelWithWidgetIDShown(WidgetID(0x100)));
  EXPECT_EQ(gAttached, 2);  // the button's and the tree's observers
  panels->HidePanelByWidgetID(WidgetID(0x100));
  EXPECT_EQ(gAttached, 0);
  // Hiding keeps the panel; it can still be found and merely says that it is not visible.
  EXPECT_FALSE(Panel()->IsVisible());
}

TEST_F(UITest, PressTellsAttachedObserversAndADisabledButtonCannotBePressed) {
  // The button's observer attaches when the panel is shown. Without this call the press would be
  // heard by nobody.
  InterfacePtr<IPanelMgr>(GetExecutionContextSession())->ShowPanelByWidgetID(WidgetID(0x100));
  IControlView* button = Find(0x102);
  ASSERT_TRUE(host::ui::PressButton(button));
  ASSERT_EQ(HeardUpdates().size(), 1u);
  // The ids are written out as numbers, so the test also notices when the constants behind them
  // change value.
  EXPECT_EQ(HeardUpdates()[0].change, 1896u);
  EXPECT_EQ(HeardUpdates()[0].protocol, 0x602u);
  EXPECT_EQ(HeardUpdates()[0].widget, 0x102u);

  // Only the difference is checked, because showing the panel may already have caused
  // invalidations.
  const int32 before = host::ui::Invalidations(button);
  button->Disable();
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_EQ(host::ui::Invalidations(button), before + 1);
  // A press on a disabled button returns false, tells no observer and reports a failure, so a
  // script cannot go on unnoticed with a button that a user could not press.
  EXPECT_FALSE(host::ui::PressButton(button));
  EXPECT_EQ(HeardUpdates().size(), 1u);
  std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("disabled"), std::string::npos);
}

TEST_F(UITest, APlugInsOwnControlViewShowsTheWidgetsState) {
  host::ViewResource palette;
  palette.plugin = kTestPlugin;
  palette.id = ViewID(251);
  palette.kind = "palette";
  palette.widgetID = WidgetID(0x200);
  palette.widgets = {W(0x201, "picture", 0, kTestPictureBoss)};
  host::AddViewResource(palette);
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession());
  IControlView* picture = host::ui::FindWidget(panels->GetPanelFromWidgetID(WidgetID(0x200)), WidgetID(0x201));
  ASSERT_NE(picture, nullptr);
  // Shows that the host made the plug-in's class for this widget and not its own base view.
  ASSERT_NE(dynamic_cast<TestView*>(picture), nullptr);
  EXPECT_EQ(picture->GetWidgetID(), WidgetID(0x201));  // the resource's id, not a field of its own
  picture->Disable();
  EXPECT_FALSE(picture->IsEnabled());
  picture->Hide();
  EXPECT_FALSE(picture->IsVisible());
  // The description is written by the host, so it proves that the changes made through the
  // plug-in's view reached the state the host itself reads.
  EXPECT_NE(host::ui::DescribeWidgetTree(panels->GetPanelFromWidgetID(WidgetID(0x200))).find("0x201 picture disabled hidden"),
            std::string::npos);
}

// ---- Dialogs ------------------------------------------------------------------------------------

TEST_F(UITest, OkIsRefusedWhileTheControllerNamesAWidgetThenTheDialogCloses) {
  // This first OK meets an empty field 0x10 and is refused. The dialog stays open and takes the
  // next two answers.
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("dialog", "set 0x10 typed text");
  host::QueueAnswer("dialog", "ok");
  bool confirmed = false;
  EXPECT_EQ(RunDialog(ViewID(300), &confirmed).GetUTF8String(), "typed text");
  EXPECT_TRUE(confirmed);
  // The refused OK did not reach ApplyDialogFields, so one apply stands against two OK answers.
  EXPECT_EQ(gController.applies, 1);
  EXPECT_EQ(gController.closings, 1);
  const std::vector<std::string> lines = DialogLines();
  // Three answers, the opening, the refusal and the closing make six lines. The view id is written
  // in hexadecimal: 300 is 0x12C.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "dialog open 0x12C \"kOuterTitleKey\" | 0x10 \"\" | 0x11 \"\"");
  EXPECT_EQ(lines[2], "dialog kept open 0x12C \"kOuterTitleKey\" | focus 0x10");
  EXPECT_EQ(lines[5], "dialog close 0x12C \"kOuterTitleKey\" | ok");
  EXPECT_TRUE(host::ui::OpenDialogs().empty());
}

TEST_F(UITest, CancelCallsTheControllersCancelAndNeverApplies) {
  host::QueueAnswer("dialog", "set 0x10 abc");
  host::QueueAnswer("dialog", "cancel");
  // Starts as the opposite of the expected result, so that the check below proves RunDialog has
  // set it.
  bool confirmed = true;
  RunDialog(ViewID(300), &confirmed);
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(gController.cancels, 1);
  EXPECT_EQ(gController.applies, 0);
}

TEST_F(UITest, AnUnansweredDialogFailsLoudlyAndClosesAsCancelled) {
  bool confirmed = true;
  // Nothing is queued, so the loop finds no answer. It has to end by itself, since a wait without
  // an answer would hang the test.
  RunDialog(ViewID(300), &confirmed);
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(gController.cancels, 1);
  std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unanswered dialog: dialog 300"), std::string::npos) << failures[0];
}

TEST_F(UITest, AnActionOnAMissingWidgetFailsAndTheLoopGoesOn) {
  // The failed action uses up its answer; the loop then goes on with the next one instead of
  // closing the dialog.
  host::QueueAnswer("dialog", "press 0x77");
  host::QueueAnswer("dialog", "set 0x10 x");
  host::QueueAnswer("dialog", "ok");
  bool confirmed = false;
  EXPECT_EQ(RunDialog(ViewID(300), &confirmed).GetUTF8String(), "x");
  std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no widget 0x77"), std::string::npos);
}

TEST_F(UITest, ADialogOpenedFromADialogTakesTheAnswersInBetween) {
  host::QueueAnswer("dialog", "set 0x10 outer");
  host::QueueAnswer("dialog", "press 0x20");     // opens 301
  host::QueueAnswer("dialog", "set 0x10 inner");  // in 301
  host::QueueAnswer("dialog", "ok");              // closes 301
  host::QueueAnswer("dialog", "ok");              // closes 300
  // The outer dialog is run by hand and not through RunDialog, because both of its fields are read
  // after it has closed.
  InterfacePtr<IDialogMgr> manager(GetExecutionContextSession());
  InterfacePtr<IDialog> dialog(manager->CreateNewDialog(
      RsrcSpec(WLocaleSetting::GetLocale(), kTestPlugin, kViewRsrcType, 300, kTrue), IDialog::kMovableModal));
  ASSERT_TRUE(dialog);
  dialog->Open();
  dialog->WaitForDialog();
  InterfacePtr<IDialogController> controller(dialog->GetDialogPanel());
  // The inner text arrives through NestingObserver. Both dialogs have a field 0x10, and the check
  // below shows that typing in the inner one left the outer one alone.
  EXPECT_EQ(controller->GetTextControlData(WidgetID(0x11)).GetUTF8String(), "inner");
  EXPECT_EQ(controller->GetTextControlData(WidgetID(0x10)).GetUTF8String(), "outer");
  std::vector<std::string> closes;
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kDialog))
    if (entry.what == "close") closes.push_back(std::to_string(entry.id));
  // The inner dialog closes first, as the outer loop cannot go on before the press that opened it
  // returns.
  EXPECT_EQ(closes, (std::vector<std::string>{"301", "300"}));
  EXPECT_EQ(gController.applies, 2);
}

// A plug-in makes a dialog each time it shows one: a closed dialog that nobody holds goes (with its
// widgets) when the next is made, so that showing dialogs all day keeps no more of them; one still
// held after it closed keeps what the user typed.
TEST_F(UITest, ClosedDialogsNobodyHoldsGoWhileAHeldOneStays) {
  InterfacePtr<IDialogMgr> manager(GetExecutionContextSession());
  const RsrcSpec rsrc(WLocaleSetting::GetLocale(), kTestPlugin, kViewRsrcType, 301, kTrue);
  // Held to the end of the test, so this closed dialog has to outlast all those made after it.
  InterfacePtr<IDialog> held(manager->CreateNewDialog(rsrc, IDialog::kMovableModal));
  ASSERT_TRUE(held);
  host::QueueAnswer("dialog", "set 0x10 kept");
  host::QueueAnswer("dialog", "ok");
  held->Open();
  held->WaitForDialog();
  ASSERT_FALSE(held->IsOpen());

  bool confirmed = false;
  host::QueueAnswer("dialog", "set 0x10 one");
  host::QueueAnswer("dialog", "ok");
  EXPECT_EQ(RunDialog(ViewID(301), &confirmed).GetUTF8String(), "one");
  // Taken after one dialog has come and gone, because a closed dialog stays until the next one is
  // made. From here on each new dialog replaces the one before, and the count stays level.
  const int32 live = host::LiveObjectCount();
  for (const char* typed : {"two", "three", "four"}) {
    host::QueueAnswer("dialog", std::string("set 0x10 ") + typed);
    host::QueueAnswer("dialog", "ok");
    EXPECT_EQ(RunDialog(ViewID(301), &confirmed).GetUTF8String(), typed);
    EXPECT_EQ(host::LiveObjectCount(), live) << "after the dialog that took \"" << typed << "\"";
  }
  // The field is read only after four more dialogs were made from the same view, so a shared or
  // reused widget would show "four" here.
  InterfacePtr<IDialogController> controller(held->GetDialogPanel());
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->GetTextControlData(WidgetID(0x10)).GetUTF8String(), "kept");
  EXPECT_TRUE(host::TakeFailures().empty());
}

// ---- Tree views ---------------------------------------------------------------------------------

// A program that never reads the adapter calls (the host shell, laying its trees out for as long as
// its script runs) keeps none; the tree shows the same rows.
TEST_F(UITest, AdapterCallsAreKeptOnlyWhileAsked) {
  IControlView* tree = InterfacePtr<IPanelControlData>(Panel())->FindWidget(WidgetID(0x104));
  ASSERT_NE(tree, nullptr);
  // The switch names no tree, so it must be set before the layout whose calls are to be left out.
  host::ui::KeepAdapterCalls(false);
  EXPECT_EQ(host::ui::TreeRows(tree).size(), 3u);
  EXPECT_TRUE(host::ui::AdapterCalls(tree).empty());
  // Turned on again before the next layout. Expanding node 2 makes that layout necessary, and its
  // calls are the ones found below.
  host::ui::KeepAdapterCalls(true);
  InterfacePtr<ITreeViewMgr>(tree)->ExpandNode(NodeID(new TestNodeID(2)));
  // Three rows of the first level and the two children of node 2.
  EXPECT_EQ(host::ui::TreeRows(tree).size(), 5u);
  EXPECT_FALSE(host::ui::AdapterCalls(tree).empty());
}

TEST_F(UITest, TheTreeAsksItsAdapterOnlyForWhatItShows) {
  IControlView* tree = InterfacePtr<IPanelControlData>(Panel())->FindWidget(WidgetID(0x104));
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(host::ui::AdapterCalls(tree).empty());  // nothing before the tree is laid out
  // Reading the rows lays the tree out, which is what brings the first calls to the adapter.
  std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(tree);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(host::ui::AdapterCalls(tree),
            (std::vector<std::string>{"root", "children 0", "child 0 0", "child 0 1", "child 0 2"}));
  // Cleared so that the checks below see only the calls caused by the expansion.
  host::ui::ClearAdapterCalls(tree);

  InterfacePtr<ITreeViewMgr> mgr(tree);
  mgr->ExpandNode(NodeID(new TestNodeID(2)));
  EXPECT_TRUE(host::ui::AdapterCalls(tree).empty());  // laid out at the next look
  rows = host::ui::TreeRows(tree);
  std::vector<std::string> shown;
  for (const auto& row : rows) shown.push_back(row.description + "@" + std::to_string(row.depth));
  EXPECT_EQ(shown, (std::vector<std::string>{"1@0", "2@0", "21@1", "22@1", "3@0"}));
  // The root and node 2 are asked again; nodes 1 and 3, collapsed, are not.
  for (const std::string& call : host::ui::AdapterCalls(tree)) {
    EXPECT_NE(call, "children 1");
    EXPECT_NE(call, "children 3");
    // The root node was kept from the first layout; only its identity is reused here, not the list
    // of its children.
    EXPECT_NE(call, "root");
  }
  EXPECT_NE(std::find(host::ui::AdapterCalls(tree).begin(), host::ui::AdapterCalls(tree).end(), "children 2"),
            host::ui::AdapterCalls(tree).end());

  // The adapter would still name node 2 as a child of the root. The tree has to leave it out on
  // the strength of this call, and its children 21 and 22 go with it.
  mgr->BeforeNodeDeleted(NodeID(new TestNodeID(2)));
  shown.clear();
  for (const auto& row : host::ui::TreeRows(tree)) shown.push_back(row.description);
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "3"}));
}

// A node id class that does not describe its nodes leaves the description empty: the host puts
// no text of its own where a user or a test reads the node.
TEST_F(UITest, ANodeIdThatDoesNotDescribeItselfIsDescribedAsNothing) {
  const NodeID silent(new SilentNodeID);
  EXPECT_TRUE(silent.Get()->GetDescription().IsEmpty());
  EXPECT_EQ(NodeID(new TestNodeID(7)).Get()->GetDescription(), PMString("7"));
}

TEST_F(UITest, AnAdapterWhoseNodesLeadBackToThemselvesFailsInsteadOfWalkingForever) {
  host::ObjectModel& model = *host::CurrentObjectModel();
  host::RegisterHostImpl<LoopAdapter>(model, kLoopAdapterImpl);
  // Only the adapter is replaced, because the rows are counted here and not read.
  model.DefineClass({kTestLoopTreeBoss, kTreeViewWidgetBoss, {{kTreeViewHierarchyAdapterIID, kLoopAdapterImpl}}});
  host::ViewResource palette;
  palette.plugin = kTestPlugin;
  palette.id = ViewID(252);
  palette.kind = "palette";
  palette.widgetID = WidgetID(0x300);
  palette.widgets = {W(0x301, "treeview", 0, kTestLoopTreeBoss)};
  host::AddViewResource(palette);
  IControlView* tree = host::ui::GetPanel(WidgetID(0x300));
  tree = host::ui::FindWidget(tree, WidgetID(0x301));
  ASSERT_NE(tree, nullptr);
  // Expansion goes by node identity, so expanding 1 once opens it at each depth where it turns up
  // again.
  InterfacePtr<ITreeViewMgr>(tree)->ExpandNode(NodeID(new TestNodeID(1)));  // 1 is its own child
  // Each level holds a single node, so the rows count the levels: depths 0 to 1000 make 1001 rows
  // before the limit ends the walk.
  EXPECT_EQ(host::ui::TreeRows(tree).size(), 1001u);
  std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("more than 1000 levels below the root"), std::string::npos) << failures[0];
}

TEST_F(UITest, RowsComeFromTheRegisteredRowViewFilledByTheWidgetManager) {
  IControlView* tree = Find(0x104);
  std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(tree);
  ASSERT_EQ(rows.size(), 3u);
  // Index 1 is the second row of the first level and so belongs to node 2.
  InterfacePtr<IPanelControlData> row(rows[1].widget);
  ASSERT_TRUE(row);
  InterfacePtr<ITextControlData> text(row->FindWidget(WidgetID(0x50)));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetString().GetUTF8String(), "node 2");
  // The row's widget carries its node id, so code that is handed only the widget can find out
  // which node it shows.
  InterfacePtr<ITreeNodeIDData> node(rows[1].widget);
  EXPECT_EQ(N(node->Get()), 2);
  // A row's widgets are inside the tree, and so inside the panel: the first row's is found first.
  InterfacePtr<IPanelControlData> first(rows[0].widget);
  EXPECT_EQ(host::ui::FindWidget(Panel(), WidgetID(0x50)), first->FindWidget(WidgetID(0x50)));

  // A changed node's row is filled again, with the node id given.
  InterfacePtr<ITreeViewMgr> mgr(tree);
  // The text is read again below through the same pointer: NodeChanged refills the existing row at
  // once, without a new layout and without making another widget.
  text->SetString("stale");
  mgr->NodeChanged(NodeID(new TestNodeID(2)));
  EXPECT_EQ(text->GetString().GetUTF8String(), "node 2");
}

TEST_F(UITest, SelectionChangesAreAnnouncedOnlyWhenAsked) {
  // The tree's observer attaches on showing, so without this the empty list below would prove
  // nothing.
  InterfacePtr<IPanelMgr>(GetExecutionContextSession())->ShowPanelByWidgetID(WidgetID(0x100));
  IControlView* tree = Find(0x104);
  InterfacePtr<ITreeViewController> controller(tree);
  // The last argument decides about the announcement; with kFalse the selection changes silently.
  controller->Select(NodeID(new TestNodeID(1)), kTrue, kFalse);
  EXPECT_TRUE(HeardUpdates().empty());
  // The 2 is a row index counted from 0, not a node number.
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, 2));  // the user clicks node 3
  ASSERT_EQ(HeardUpdates().size(), 1u);
  EXPECT_EQ(HeardUpdates()[0].change, 1899u);
  EXPECT_EQ(HeardUpdates()[0].protocol, 1642u);
  NodeIDList selected;
  controller->GetSelectedItems(selected);
  ASSERT_EQ(selected.size(), 1u);  // one node at a time
  EXPECT_EQ(N(selected[0]), 3);

  // Rebuilding from the root forgets the selection and says so.
  InterfacePtr<ITreeViewMgr>(tree)->ChangeRoot(kTrue);
  // The list still holds node 3 from the call above; the result replaces its content and does not
  // add to it.
  controller->GetSelectedItems(selected);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(HeardUpdates().size(), 2u);
  // Node 31 is hidden while its parent is collapsed, so scrolling to it has to expand node 3
  // first.
  controller->ScrollToNode(NodeID(new TestNodeID(31)));
  EXPECT_TRUE(InterfacePtr<ITreeViewMgr>(tree)->IsNodeExpanded(NodeID(new TestNodeID(3))));
  EXPECT_EQ(N(host::ui::ScrolledToNode(tree)), 31);
}

// A flat list of three elements, numbered 1 to 3 below the root 0.
class TestListAdapter : public ListTreeViewAdapter {
 public:
  using ListTreeViewAdapter::ListTreeViewAdapter;
  // Only the root, the number of elements and the element for an index are supplied; the base
  // class works out parents, children and indexes from these three.
  NodeID_rv GetRootNode() const override { return NodeID(new TestNodeID(0)); }
  int32 GetNumListElements() const override { return 3; }
  NodeID_rv GetListElementNode(int32 index) const override { return NodeID(new TestNodeID(index + 1)); }
};

TEST_F(UITest, AListAdapterAnswersTheTreeShapeFromItsElements) {
  // Made without a boss, as the answers checked here come from the adapter's own methods.
  TestListAdapter adapter(nullptr);
  const NodeID root = adapter.GetRootNode();
  const NodeID third(new TestNodeID(3));
  EXPECT_FALSE(adapter.GetParentNode(root).IsValid());
  EXPECT_EQ(N(adapter.GetParentNode(third)), 0);
  EXPECT_EQ(adapter.GetNumChildren(root), 3);
  EXPECT_EQ(adapter.GetNumChildren(third), 0);
  EXPECT_EQ(N(adapter.GetNthChild(root, 1)), 2);
  // Valid indexes run from 0 to 2. An index outside them, or an element asked for children, gives
  // an invalid node.
  EXPECT_FALSE(adapter.GetNthChild(root, 3).IsValid());
  EXPECT_FALSE(adapter.GetNthChild(root, -1).IsValid());
  EXPECT_FALSE(adapter.GetNthChild(third, 0).IsValid());
  EXPECT_EQ(adapter.GetChildIndex(root, third), 2);
  // An element has no children, so nothing has an index below it; a node missing from the list,
  // such as 9, gives -1 as well.
  EXPECT_EQ(adapter.GetChildIndex(third, root), -1);
  EXPECT_EQ(adapter.GetChildIndex(root, NodeID(new TestNodeID(9))), -1);
}

// ---- View resources, folder chooser, wait cursor -------------------------------------------------

TEST_F(UITest, ViewResourcesAreReadFromTheResourceFile) {
  const std::string path = FileRootPath() + "/res.xml";
  // The unnamed stream is closed at the end of this statement, so the file is complete on disk
  // before it is read.
  std::ofstream(path) << R"(<resources plugin="0x7700"><class id="1"/>
    <view id="260" kind="dialog" class="0x7702" widget="0x1" title="kTitle">
      <widget id="0x10" kind="edittext" text="preset"/>
      <widget id="0x12" kind="dropdown" enabled="false"><entry text="a"/><entry text="b"/></widget>
      <widget id="0x13" kind="treeview" parent="0x0" selection="multiple"/>
    </view></resources>)";
  std::vector<host::ViewResource> views;
  std::string error;
  ASSERT_TRUE(host::ReadViewResources(IDFile(PMString(path)), kTestPlugin, &views, &error)) << error;
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].id, ViewID(260));
  EXPECT_EQ(views[0].classID, kTestDialogBoss);
  ASSERT_EQ(views[0].widgets.size(), 3u);
  EXPECT_EQ(views[0].widgets[0].text, "preset");
  EXPECT_FALSE(views[0].widgets[1].enabled);
  EXPECT_EQ(views[0].widgets[1].entries, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(views[0].widgets[2].multipleSelection);

  // Opening the file for writing empties it first, so the reader sees only this second text. Its
  // kind "slider" is unknown, and reading fails with a message instead of skipping the widget.
  std::ofstream(path) << R"(<resources><view id="261"><widget id="0x10" kind="slider"/></view></resources>)";
  EXPECT_FALSE(host::ReadViewResources(IDFile(PMString(path)), kTestPlugin, &views, &error));
  EXPECT_NE(error.find("no known kind"), std::string::npos) << error;
}

TEST_F(UITest, FolderChooserTakesTheScriptedFolderOrCancel) {
  host::QueueAnswer("folder", "/data/projects");
  host::QueueAnswer("folder", "cancel");
  SDKFolderChooser chooser;
  chooser.SetTitle("kChooseKey");
  chooser.ShowDialog();
  EXPECT_TRUE(chooser.IsChosen());
  EXPECT_EQ(chooser.GetPath().GetUTF8String(), "/data/projects");
  // The same chooser is shown again, so the cancel also has to undo the chosen state left by the
  // first run.
  chooser.ShowDialog();
  EXPECT_FALSE(chooser.IsChosen());
  EXPECT_EQ(DialogLines(), (std::vector<std::string>{"dialog folder chooser \"kChooseKey\" | chose \"/data/projects\"",
                                                     "dialog folder chooser \"kChooseKey\" | cancel"}));
}

TEST_F(UITest, WaitCursorIsCountedAndHeldWhileItLives) {
  // The count runs on and does not fall when a cursor is released, so it is compared with its
  // value before.
  const int32 before = host::ui::WaitCursorAcquisitions();
  {
    // The cursor is held from here to the closing brace, where its destructor gives it back.
    AcquireWaitCursor cursor;
    EXPECT_TRUE(host::ui::WaitCursorHeld());
  }
  EXPECT_FALSE(host::ui::WaitCursorHeld());
  EXPECT_EQ(host::ui::WaitCursorAcquisitions(), before + 1);
}

}  // namespace
