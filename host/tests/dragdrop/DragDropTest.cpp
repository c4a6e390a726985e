// The drag-drop controller, its handlers, scraps and cursor, and whole drags from a source widget
// to the layout's flavor helpers or to a target widget, with a small handler, source, helper and
// target of the test's own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDataExchangeHandlerFor.h"
#include "CDragDropSource.h"
#include "CDragDropTarget.h"
#include "CDragDropTargetFlavorHelper.h"
#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IControlView.h"
#include "ICursorMgr.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDragDropController.h"
#include "ILayer.h"
#include "INewPageItemCmdData.h"
#include "IPageItem.h"
#include "IPageItemScrapData.h"
#include "IPanelMgr.h"
#include "ISelection.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "WidgetBaseIds.h"
#include "host/DragDrop.h"
#include "host/Failures.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/UI.h"

namespace {

constexpr PMFlavor kTestFlavor = 0x4E01;
constexpr PMFlavor kOtherFlavor = 0x4E02;
constexpr PMIID kTestDragDataIID{0x7A01};
constexpr ImplementationID kTestHandlerImpl{0x7A10};
constexpr ImplementationID kOtherHandlerImpl{0x7A11};
constexpr ImplementationID kTestDragDataImpl{0x7A12};
constexpr ImplementationID kTestSourceImpl{0x7A13};
constexpr ImplementationID kTestHelperImpl{0x7A14};
constexpr ImplementationID kRefusingHelperImpl{0x7A15};
constexpr ImplementationID kTestTargetImpl{0x7A16};
constexpr ClassID kTestHandlerBoss{0x7A20};
constexpr ClassID kOtherHandlerBoss{0x7A21};
constexpr ClassID kRefusingHelperBoss{0x7A22};
constexpr ClassID kTestHelperBoss{0x7A23};
constexpr ClassID kSourceWidgetBoss{0x7A24};
constexpr ClassID kTargetWidgetBoss{0x7A25};
constexpr PluginID kTestPlugin{0x7A00};
constexpr WidgetID kPanelWidget{0x500};
constexpr WidgetID kSourceWidget{0x501};
constexpr WidgetID kTargetWidget{0x502};
constexpr WidgetID kPlainWidget{0x503};
constexpr int32 kDragCursor = 370;

// What a drag source writes on its flavor's handler: one text.
class ITestDragData : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x7A01 };
  virtual std::string Get() const = 0;
  virtual void Set(const std::string& text) = 0;
};

class TestDragData : public CPMUnknown<ITestDragData> {
 public:
  using CPMUnknown::CPMUnknown;
  std::string Get() const override { return fText; }
  void Set(const std::string& text) override { fText = text; }

 private:
  std::string fText;
};

// A handler of one flavor whose scrap root is made the way a plug-in's handler makes it.
template <PMFlavor kFlavor>
class TestHandler : public CDataExchangeHandlerFor {
 public:
  using CDataExchangeHandlerFor::CDataExchangeHandlerFor;
  void PrepareScrapItem() override {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    InterfacePtr<INewPageItemCmdData> data(command, kNewPageItemCmdDataIID);
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    if (!data || !scrap) return;
    data->Set(::GetDataBase(this), kScrapRootItemBoss, PMPointList{PMPoint(0, 0), PMPoint(0, 0)});
    if (CmdUtils::ProcessCommand(command) == kSuccess)
      scrap->SetRootNode(command->GetItemList()->GetRef(0));
  }
  void Clear() override {
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    InterfacePtr<IPageItemLayerData> layers(this, kPageItemLayerDataIID);
    if (scrap) scrap->Clear();
    if (layers) layers->Clear();
  }
  bool16 IsEmpty() const override {
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    return scrap && scrap->IsEmpty() ? kTrue : kFalse;
  }
  PMFlavor GetFlavor() const override { return kFlavor; }
};

// What the test's drag source does; each test sets it.
struct SourcePlan {
  bool willDrag = true;
  PMFlavor flavor = kTestFlavor;
  bool withHandler = true;  // false: the flavor is promised with no handler carrying data
  std::string text = "dragged";
};
SourcePlan gPlan;

class TestSource : public CDragDropSource {
 public:
  using CDragDropSource::CDragDropSource;
  bool16 WillDrag(IEvent*) const override { return gPlan.willDrag ? kTrue : kFalse; }
  bool16 DoAddDragContent(IDragDropController* controller) override {
    if (gPlan.withHandler) {
      InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(gPlan.flavor));
      InterfacePtr<ITestDragData> data(handler, kTestDragDataIID);
      InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
      if (!data || !scrap || !scrap->GetRootNode().IsValid()) return kFalse;
      IDataBase* db = scrap->GetRootNode().GetDataBase();
      db->BeginTransaction();
      data->Set(gPlan.text);
      db->EndTransaction();
      handler->Clear();
      controller->SetSourceHandler(handler);
    }
    IPMDataObject* item = controller->AddDragItem(1);
    return item && item->PromiseFlavor(gPlan.flavor, 0) == kSuccess ? kTrue : kFalse;
  }
};

// What the helpers and the target saw.
struct DropLog {
  std::vector<std::string> calls;
  bool targetIsLayout = false;
  PMPoint point;
  ErrorCode internalized = kSuccess;
  std::string text;
  UIDList pageItems;
  UIDList layers;
};
DropLog gLog;

// A helper that never takes a drag; defined first, it is asked first.
class RefusingHelper : public CDragDropTargetFlavorHelper {
 public:
  using CDragDropTargetFlavorHelper::CDragDropTargetFlavorHelper;
  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget*, DataObjectIterator*, const IDragDropSource*,
                                            IDragDropController*) const override {
    gLog.calls.push_back("refusing helper asked");
    return DragDrop::kWontAcceptTargetResponse;
  }
};

// A helper that takes drags of the test flavor and reads their data at the drop.
class TestHelper : public CDragDropTargetFlavorHelper {
 public:
  using CDragDropTargetFlavorHelper::CDragDropTargetFlavorHelper;
  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator, const IDragDropSource*,
                                            IDragDropController*) const override {
    gLog.calls.push_back("helper asked");
    DragDrop::TargetResponse response = iterator ? iterator->FindFlavor(kTestFlavor) : DragDrop::kWontAcceptTargetResponse;
    if (response.fFlavorOffered == 0) return DragDrop::kWontAcceptTargetResponse;
    response.fAccept = 1;
    return response;
  }
  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override {
    gLog.calls.push_back("helper drop " + std::to_string(type));
    InterfacePtr<IControlView> view(target, kControlViewIID);
    InterfacePtr<ILayoutControlData> layout(target, kLayoutControlDataIID);
    gLog.targetIsLayout = view && layout;
    gLog.point = controller->GetDragPoint();
    gLog.internalized = controller->InternalizeDrag(kNoExternalFlavor, kTestFlavor);
    if (gLog.internalized != kSuccess) return gLog.internalized;
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryTargetHandler());
    InterfacePtr<ITestDragData> data(handler, kTestDragDataIID);
    if (!data) return kFailure;
    gLog.text = data->Get();
    return kSuccess;
  }
};

// A target widget that takes page items: the cursor changes as the drag enters, and the drop
// reads the page items the drag carries.
class TestTarget : public CDragDropTarget {
 public:
  using CDragDropTarget::CDragDropTarget;
  DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator* iterator, const IDragDropSource*,
                                            const IDragDropController*) const override {
    gLog.calls.push_back("target asked");
    DragDrop::TargetResponse response = iterator ? iterator->FindFlavor(kPageItemFlavor) : DragDrop::kWontAcceptTargetResponse;
    if (response.fFlavorOffered == 0) return DragDrop::kWontAcceptTargetResponse;
    return DragDrop::TargetResponse(response.fFlavorOffered, 1, 1);
  }
  void DoDragEnter() override {
    gLog.calls.push_back("target entered");
    InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), kCursorMgrIID);
    if (cursor) cursor->SetCursor(CursorSpec(kDragCursor));
  }
  ErrorCode ProcessDragDropCommand(IDragDropController* controller, DragDrop::CommandType) override {
    gLog.calls.push_back("target drop");
    gLog.internalized = controller->InternalizeDrag(kNoExternalFlavor, kPageItemFlavor);
    if (gLog.internalized != kSuccess) return gLog.internalized;
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryTargetHandler());
    InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
    InterfacePtr<IPageItemLayerData> layers(handler, kPageItemLayerDataIID);
    if (!scrap || !layers) return kFailure;
    gLog.pageItems = scrap->GetPageItems();
    gLog.layers = layers->GetLayers();
    return kSuccess;
  }
};

host::WidgetResource Widget(WidgetID id, const char* kind, ClassID cls = kInvalidClass) {
  host::WidgetResource widget;
  widget.id = id;
  widget.kind = kind;
  widget.classID = cls;
  return widget;
}

class DragDropTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    gPlan = SourcePlan();
    gLog = DropLog();
    host::ObjectModel& model = *host::CurrentObjectModel();
    host::RegisterHostImpl<TestHandler<kTestFlavor>>(model, kTestHandlerImpl);
    host::RegisterHostImpl<TestHandler<kOtherFlavor>>(model, kOtherHandlerImpl);
    host::RegisterHostImpl<TestDragData>(model, kTestDragDataImpl);
    host::RegisterHostImpl<TestSource>(model, kTestSourceImpl);
    host::RegisterHostImpl<RefusingHelper>(model, kRefusingHelperImpl);
    host::RegisterHostImpl<TestHelper>(model, kTestHelperImpl);
    host::RegisterHostImpl<TestTarget>(model, kTestTargetImpl);
    // The handler classes bind the host's scrap implementations, as a plug-in's resources do.
    for (const auto& [cls, impl] : {std::pair{kTestHandlerBoss, kTestHandlerImpl}, std::pair{kOtherHandlerBoss, kOtherHandlerImpl}})
      model.DefineClass({cls, kInvalidClass,
                         {{kDataExchangeHandlerIID, impl},
                          {kTestDragDataIID, kTestDragDataImpl},
                          {kPageItemScrapDataIID, kPageItemScrapDataImpl},
                          {kPageItemLayerDataIID, kPageItemLayerDataImpl}}});
    model.DefineClass({kRefusingHelperBoss, kInvalidClass, {{kDragDropTargetFlavorHelperIID, kRefusingHelperImpl}}});
    model.DefineClass({kTestHelperBoss, kInvalidClass, {{kDragDropTargetFlavorHelperIID, kTestHelperImpl}}});
    model.DefineClass({kSourceWidgetBoss, kStaticTextWidgetBoss, {{kDragDropSourceIID, kTestSourceImpl}}});
    model.DefineClass({kTargetWidgetBoss, kStaticTextWidgetBoss, {{kDragDropTargetIID, kTestTargetImpl}}});
    host::ViewResource palette;
    palette.plugin = kTestPlugin;
    palette.id = ViewID(250);
    palette.kind = "palette";
    palette.widgetID = kPanelWidget;
    palette.widgets = {Widget(kSourceWidget, "statictext", kSourceWidgetBoss),
                       Widget(kTargetWidget, "statictext", kTargetWidgetBoss), Widget(kPlainWidget, "statictext")};
    host::AddViewResource(palette);
  }

  // A widget of the test's panel, the panel shown.
  static IControlView* At(WidgetID id) {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
    panels->ShowPanelByWidgetID(kPanelWidget);
    return host::ui::FindWidget(host::ui::GetPanel(kPanelWidget), id);
  }
  static InterfacePtr<IDragDropController> Controller() {
    return InterfacePtr<IDragDropController>(GetExecutionContextSession(), kDragDropControllerIID);
  }
  static std::vector<host::JournalEntry> Drags() { return host::GetJournal().OfKind(host::JournalKind::kDrag); }
};

// A handler is made per flavor on first asking, from the class that carries the flavor, in a
// scrap database of its own whose root item the handler made with the new-page-item command.
TEST_F(DragDropTest, HandlersAreMadePerFlavorInScrapsOfTheirOwn) {
  InterfacePtr<IDragDropController> controller = Controller();
  ASSERT_TRUE(controller);
  InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kTestFlavor));
  ASSERT_TRUE(handler);
  EXPECT_EQ(host::BossOf(handler)->GetClass(), kTestHandlerBoss);
  InterfacePtr<IDataExchangeHandler> again(controller->QueryHandler(kTestFlavor));
  EXPECT_EQ(again.get(), handler.get());

  IDataBase* scrapDB = ::GetDataBase(handler);
  ASSERT_NE(scrapDB, nullptr);
  EXPECT_EQ(scrapDB->GetName(), "scrap 0x4E01");
  InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
  ASSERT_TRUE(scrap);
  const UIDRef root = scrap->GetRootNode();
  EXPECT_EQ(root.GetDataBase(), scrapDB);
  EXPECT_EQ(scrapDB->GetClass(root.GetUID()), kScrapRootItemBoss);
  EXPECT_FALSE(handler->IsEmpty());
  const auto made = host::GetJournal().OfClass(kNewPageItemCmdBoss);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].result, kSuccess);
  EXPECT_EQ(made[0].details, std::vector<std::string>{"new 0xF0B in scrap 0x4E01 (0, 0) (0, 0)"});

  handler->Clear();
  EXPECT_TRUE(handler->IsEmpty());
  EXPECT_FALSE(scrap->GetRootNode().IsValid());

  InterfacePtr<IDataExchangeHandler> other(controller->QueryHandler(kOtherFlavor));
  ASSERT_TRUE(other);
  EXPECT_EQ(host::BossOf(other)->GetClass(), kOtherHandlerBoss);
  EXPECT_NE(::GetDataBase(other), scrapDB);
  InterfacePtr<IDataExchangeHandler> pageItems(controller->QueryHandler(kPageItemFlavor));
  ASSERT_TRUE(pageItems);
  EXPECT_EQ(host::BossOf(pageItems)->GetClass(), kPageItemDataExchangeHandlerBoss);
  EXPECT_FALSE(controller->QueryHandler(0x4E7F));
}

// The new-page-item command makes items only in a drag's scrap: not in a document, not of an
// unknown class, not from fewer than two points.
TEST_F(DragDropTest, NewPageItemsAreMadeOnlyInAScrap) {
  const host::TestDocument doc = host::NewTestDocument(PMString("Scrap"));
  InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(kTestFlavor));
  IDataBase* scrapDB = ::GetDataBase(handler);
  const PMPointList two{PMPoint(0, 0), PMPoint(10, 20)};
  const struct {
    const char* what;
    IDataBase* db;
    ClassID cls;
    PMPointList points;
    ErrorCode result;
  } cases[] = {
      {"in the scrap", scrapDB, kScrapRootItemBoss, two, kSuccess},
      {"in a document", doc.document.GetDataBase(), kScrapRootItemBoss, two, kFailure},
      {"of an unknown class", scrapDB, ClassID(0x7AFF), two, kFailure},
      {"from one point", scrapDB, kScrapRootItemBoss, PMPointList{PMPoint(0, 0)}, kFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<UID> before = c.db->GetUIDs();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    InterfacePtr<INewPageItemCmdData> data(command, kNewPageItemCmdDataIID);
    ASSERT_TRUE(data);
    data->Set(c.db, c.cls, c.points);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), c.result);
    const std::vector<UID> after = c.db->GetUIDs();
    ASSERT_EQ(after.size(), before.size() + (c.result == kSuccess ? 1 : 0));
    if (c.result == kSuccess) {
      ASSERT_EQ(command->GetItemList()->Length(), 1);
      EXPECT_EQ(c.db->GetClass(command->GetItemList()->At(0)), c.cls);
    }
  }
}

// Drag items promise flavors in order; the iterator answers the place of the first item that
// promises a flavor.
TEST_F(DragDropTest, TheIteratorFindsTheFirstDragItemOfAFlavor) {
  InterfacePtr<IDragDropController> controller = Controller();
  EXPECT_EQ(controller->AddDragItem(0), nullptr);
  IPMDataObject* first = controller->AddDragItem(1);
  ASSERT_NE(first, nullptr);
  first->PromiseFlavor(kTestFlavor, 0);
  IPMDataObject* third = controller->AddDragItem(2);
  ASSERT_NE(third, nullptr);
  third->PromiseFlavor(kOtherFlavor, 0);
  third->PromiseFlavor(kTestFlavor, 0);
  third->PromiseFlavor(kOtherFlavor, 0);
  EXPECT_EQ(third->GetFlavorCount(), 2);
  EXPECT_EQ(third->GetNthFlavor(1), kTestFlavor);
  EXPECT_EQ(third->GetNthFlavor(2), kNoExternalFlavor);

  DataObjectIterator* data = host::GetDragData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->FindFlavor(kTestFlavor), DragDrop::TargetResponse(1, 0, 0));
  EXPECT_EQ(data->FindFlavor(kOtherFlavor), DragDrop::TargetResponse(3, 0, 0));
  EXPECT_EQ(data->FindFlavor(kPageItemFlavor), DragDrop::kWontAcceptTargetResponse);
  host::ResetDrag();
  EXPECT_EQ(data->FindFlavor(kTestFlavor), DragDrop::kWontAcceptTargetResponse);
}

// Internalizing makes the source's handler of the flavor the target handler, when the drag
// promises the flavor and a handler carries it; an injected failure answers its code.
TEST_F(DragDropTest, InternalizingNeedsTheFlavorAndItsHandler) {
  const struct {
    const char* what;
    PMFlavor promised;
    bool sourceHandler;
    PMFlavor external;
    PMFlavor asked;
    ErrorCode fault;
    ErrorCode result;
  } cases[] = {
      {"promised and carried", kTestFlavor, true, kNoExternalFlavor, kTestFlavor, kSuccess, kSuccess},
      {"another flavor asked", kTestFlavor, true, kNoExternalFlavor, kOtherFlavor, kSuccess, kFailure},
      {"an external flavor", kTestFlavor, true, kTestFlavor, kTestFlavor, kSuccess, kFailure},
      {"promised without a handler", kTestFlavor, false, kNoExternalFlavor, kTestFlavor, kSuccess, kFailure},
      {"injected failure", kTestFlavor, true, kNoExternalFlavor, kTestFlavor, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::ResetDrag();
    host::FailInternalizeDrag(c.fault);
    InterfacePtr<IDragDropController> controller = Controller();
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(c.promised));
    if (c.sourceHandler) controller->SetSourceHandler(handler);
    controller->AddDragItem(1)->PromiseFlavor(c.promised, 0);
    EXPECT_EQ(controller->InternalizeDrag(c.external, c.asked), c.result);
    InterfacePtr<IDataExchangeHandler> target(controller->QueryTargetHandler());
    EXPECT_EQ(target.get(), c.result == kSuccess ? handler.get() : nullptr);
  }
  host::FailInternalizeDrag(kSuccess);
}

// A drag from a source widget to a point of the layout: the helpers are asked in the order their
// classes were defined, the first that accepts plays the drop on the layout view's target with
// the drag's point and data; the controller is reset afterwards.
TEST_F(DragDropTest, ADragToTheLayoutIsDroppedByTheFirstHelperThatAcceptsIt) {
  host::NewTestDocument(PMString("Layout"));
  const host::DragResult r = host::DragToLayout(At(kSourceWidget), PMPoint(120, 80));
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.contentAdded);
  EXPECT_EQ(r.flavors, std::vector<PMFlavor>{kTestFlavor});
  EXPECT_EQ(r.response, DragDrop::TargetResponse(1, 1, 0));
  EXPECT_EQ(r.helper, kTestHelperBoss);
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.result, kSuccess);
  EXPECT_EQ(gLog.calls, (std::vector<std::string>{"refusing helper asked", "helper asked", "helper drop 2"}));
  EXPECT_TRUE(gLog.targetIsLayout);
  EXPECT_EQ(gLog.point, PMPoint(120, 80));
  EXPECT_EQ(gLog.text, "dragged");

  const auto drags = Drags();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].Line(),
            "drag drop \"widget 0x501\" | flavors 0x4E01 | target layout (120, 80) | response 1 1 0 | helper 0x7A23 -> 0");
  // Reset: no drag items, no target handler, no point.
  InterfacePtr<IDragDropController> controller = Controller();
  EXPECT_EQ(host::GetDragData()->FindFlavor(kTestFlavor), DragDrop::kWontAcceptTargetResponse);
  EXPECT_FALSE(InterfacePtr<IDataExchangeHandler>(controller->QueryTargetHandler()));
  EXPECT_EQ(controller->GetDragPoint(), PMPoint());
}

// Drags that end without a drop, and a drop whose internalizing fails: what the result and the
// journal tell.
TEST_F(DragDropTest, DragsThatEndWithoutADropOrWithAFailedOne) {
  // Without a front layout view nothing takes the drag.
  host::DragResult none = host::DragToLayout(At(kSourceWidget), PMPoint(10, 10));
  EXPECT_TRUE(none.contentAdded);
  EXPECT_FALSE(none.Accepted());
  EXPECT_TRUE(gLog.calls.empty());
  host::NewTestDocument(PMString("Layout"));
  const struct {
    const char* what;
    SourcePlan plan;
    ErrorCode fault;
    bool started, contentAdded, dropped;
    ErrorCode result;
    const char* entry;
  } cases[] = {
      {"the source refuses to start", {false, kTestFlavor, true, "x"}, kSuccess, false, false, false, kSuccess, "not started"},
      {"the source adds no content", {true, 0x4E7F, true, "x"}, kSuccess, true, false, false, kSuccess, "no content"},
      {"no helper takes the flavor", {true, kOtherFlavor, true, "x"}, kSuccess, true, true, false, kSuccess, "refused"},
      {"internalizing fails", {true, kTestFlavor, true, "x"}, 9, true, true, true, 9, "drop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gPlan = c.plan;
    gLog = DropLog();
    host::FailInternalizeDrag(c.fault);
    const size_t before = Drags().size();
    const host::DragResult r = host::DragToLayout(At(kSourceWidget), PMPoint(10, 10));
    EXPECT_EQ(r.started, c.started);
    EXPECT_EQ(r.contentAdded, c.contentAdded);
    EXPECT_EQ(r.dropped, c.dropped);
    EXPECT_EQ(r.Accepted(), c.dropped);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.helper, c.dropped ? kTestHelperBoss : kInvalidClass);
    EXPECT_EQ(gLog.internalized, c.fault);
    const auto drags = Drags();
    ASSERT_EQ(drags.size(), before + 1);
    EXPECT_EQ(drags.back().what, c.entry);
    EXPECT_EQ(drags.back().result, c.result);
  }
  host::FailInternalizeDrag(kSuccess);
  // A widget without a drag source starts nothing.
  EXPECT_FALSE(host::DragToLayout(At(kPlainWidget), PMPoint(10, 10)).started);
  EXPECT_TRUE(host::TakeFailures().empty());
  // The user reaches no widget of a hidden panel: the gesture is a failure and starts nothing.
  IControlView* source = At(kSourceWidget);
  InterfacePtr<IPanelMgr>(GetExecutionContextSession(), kPanelMgrIID)->HidePanelByWidgetID(kPanelWidget);
  const size_t drags = Drags().size();
  EXPECT_FALSE(host::DragToLayout(source, PMPoint(10, 10)).started);
  EXPECT_EQ(host::TakeFailures(),
            std::vector<std::string>{"the user cannot drag from widget 0x501: it is inside a hidden or disabled panel"});
  EXPECT_EQ(Drags().size(), drags);
}

// A drag of the layout selection onto a widget: the host's page-item handler carries the
// selected items and their layers; the target's cursor is seen; a source that promises the
// page-item flavor without a handler gives a target nothing to internalize.
TEST_F(DragDropTest, TheLayoutSelectionTravelsAsPageItems) {
  const host::TestDocument doc = host::NewTestDocument(PMString("Selection"));
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  UIDList selected(doc.document.GetDataBase());
  selected.Append(items->CreateRectangle(doc.layer, PMRect(0, 0, 50, 50)).GetUID());
  selected.Append(items->CreateTextFrame(doc.layer, PMRect(60, 0, 120, 50)).GetUID());

  // Nothing selected: nothing to drag.
  host::DragResult r = host::DragSelectionToWidget(At(kTargetWidget));
  EXPECT_FALSE(r.started);
  EXPECT_TRUE(gLog.calls.empty());

  InterfacePtr<ISelectionUtils> selection(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<ILayoutSelectionSuite> layout(
      static_cast<ILayoutSelectionSuite*>(selection->QuerySuite(kLayoutSelectionSuiteIID)));
  layout->SelectPageItems(selected, ILayoutSelectionSuite::kReplace, ILayoutSelectionSuite::kDontScroll);
  r = host::DragSelectionToWidget(At(kTargetWidget));
  EXPECT_TRUE(r.started && r.contentAdded && r.dropped);
  EXPECT_EQ(r.flavors, std::vector<PMFlavor>{kPageItemFlavor});
  EXPECT_EQ(r.response, DragDrop::TargetResponse(1, 1, 1));
  EXPECT_EQ(r.result, kSuccess);
  EXPECT_EQ(gLog.calls, (std::vector<std::string>{"target asked", "target entered", "target drop"}));
  EXPECT_EQ(gLog.pageItems, selected);
  InterfacePtr<ILayerList> layers(doc.document, kLayerListIID);
  ASSERT_EQ(gLog.layers.Length(), 1);
  EXPECT_EQ(gLog.layers[0], layers->GetNthLayerUID(0));
  ASSERT_EQ(r.cursors.size(), 1u);
  EXPECT_EQ(r.cursors[0].fCursorID, kDragCursor);
  EXPECT_EQ(r.cursors[0].fPluginID, kInvalidPlugin);
  InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), kCursorMgrIID);
  EXPECT_EQ(cursor->GetCursor().fCursorID, kDragCursor);
  EXPECT_EQ(Drags().back().Line(),
            "drag drop \"layout selection\" | flavors 0x7001 | target widget 0x502 | response 1 1 1 -> 0");

  // A widget drag that promises page items without carrying any: the selection does not stand in.
  gPlan = SourcePlan();
  gPlan.flavor = kPageItemFlavor;
  gPlan.withHandler = false;
  gLog = DropLog();
  r = host::DragToWidget(At(kSourceWidget), At(kTargetWidget));
  EXPECT_TRUE(r.dropped);
  EXPECT_EQ(r.result, kFailure);
  EXPECT_EQ(gLog.internalized, kFailure);
  EXPECT_EQ(gLog.pageItems.Length(), 0);
  // A widget without a drop target refuses.
  gPlan = SourcePlan();
  EXPECT_FALSE(host::DragToWidget(At(kSourceWidget), At(kPlainWidget)).Accepted());
}

// Each drag starts from a reset controller: the handlers of the last drag and their scraps are
// gone, so what a source wrote never reaches the next drag.
TEST_F(DragDropTest, EachDragStartsWithFreshHandlers) {
  host::NewTestDocument(PMString("Twice"));
  IControlView* source = At(kSourceWidget);
  const int32 objectsBefore = host::LiveObjectCount();
  gPlan.text = "first";
  EXPECT_TRUE(host::DragToLayout(source, PMPoint(10, 10)).dropped);
  EXPECT_EQ(gLog.text, "first");
  EXPECT_EQ(host::LiveObjectCount(), objectsBefore) << "the drag's handlers, scraps or helpers stayed";

  // A handler asked for after the drag is a new one, with no data.
  InterfacePtr<IDataExchangeHandler> handler(Controller()->QueryHandler(kTestFlavor));
  InterfacePtr<ITestDragData> data(handler, kTestDragDataIID);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Get(), "");

  // Fault injection on the handler class reaches the source: without its data, no content.
  host::ResetDrag();
  host::RemoveInterfaceFromClass(kTestHandlerBoss, kTestDragDataIID);
  const host::DragResult r = host::DragToLayout(source, PMPoint(10, 10));
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.contentAdded);
}

}  // namespace
