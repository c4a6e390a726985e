// Drag and drop: the session's drag-drop controller and cursor, the scraps of data-exchange
// handlers, the new-page-item command that makes a scrap's root item, the layout view's drop
// target and the playing of whole drags.
#include "host/DragDrop.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IControlView.h"
#include "IDataBase.h"
#include "IDataExchangeHandler.h"
#include "IDocument.h"
#include "IDragDropController.h"
#include "IDragDropSource.h"
#include "IDragDropTarget.h"
#include "IDragDropTargetFlavorHelper.h"
#include "ILayer.h"
#include "INewPageItemCmdData.h"
#include "IPageItemScrapData.h"
#include "ISelection.h"
#include "ISession.h"
#include "ITreeNodeIDData.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/UI.h"
#include "../ui/UIState.h"

namespace host {

namespace {

// Plays whole drags against the session: a source widget or the layout selection puts flavors on
// one shared controller, the drop target is asked at the end point, and on acceptance it gets the
// drop command. The controller holds the state of the drag under way (items, scraps, handlers,
// flavor helper), and PlayDrag clears it before and after the drag. Handlers are made on request
// in scrap databases, where the new-page-item command makes the page-item handler's root item. The
// registration at the end binds these classes to the session, layout view, command and handler
// bosses, which is how lookups by interface id reach them.
enum DragDropImplId : uint32 {
  kDragDropControllerImpl = 67010,
  kCursorMgrImpl,
  kLayoutDropTargetImpl,
  kPageItemHandlerImpl,
  kNewPageItemCmdImpl,
  kNewPageItemCmdDataImpl,
};

// Unpadded uppercase hex, so 255 gives 0xFF. The longest uint32 text is ten characters plus the
// terminator, which fits the buffer.
std::string Hex(uint32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string PointText(const PMPoint& point) {
  PMString x, y;
  x.AppendNumber(point.X());
  y.AppendNumber(point.Y());
  return "(" + x.GetUTF8String() + ", " + y.GetUTF8String() + ")";
}

// One drag item: the flavors it promises, in the order promised.
class DataObject final : public IPMDataObject {
 public:
  // A flavor promised twice is kept once, at its first position, and the repeat still reports
  // success.
  ErrorCode PromiseFlavor(PMFlavor flavor, uint32) override {
    if (std::find(fFlavors.begin(), fFlavors.end(), flavor) == fFlavors.end()) fFlavors.push_back(flavor);
    return kSuccess;
  }
  int32 GetFlavorCount() const override { return static_cast<int32>(fFlavors.size()); }
  PMFlavor GetNthFlavor(int32 index) const override {
    return index >= 0 && index < GetFlavorCount() ? fFlavors[static_cast<size_t>(index)] : kNoExternalFlavor;
  }

 private:
  std::vector<PMFlavor> fFlavors;
};

// The drag items of the drag under way, as targets see them.
class DragData final : public DataObjectIterator {
 public:
  // The first value is the item's position counted from 1, so that 0 is left to mean "not found":
  // a flavor promised by the second item (i = 1) gives 2. Accept and move stay 0, because this is
  // a lookup and not an acceptance.
  DragDrop::TargetResponse FindFlavor(PMFlavor flavor) const override {
    for (size_t i = 0; i < fItems.size(); ++i)
      for (int32 f = 0; f < fItems[i]->GetFlavorCount(); ++f)
        if (fItems[i]->GetNthFlavor(f) == flavor)
          return DragDrop::TargetResponse(static_cast<int16>(i + 1), 0, 0);
    return DragDrop::kWontAcceptTargetResponse;
  }
  // Held by pointer so that the address AddDragItem hands out stays valid while the vector grows;
  // it ends with Reset.
  std::vector<std::unique_ptr<DataObject>> fItems;
};

// A data-exchange handler of the drag: its object lives in a scrap database of its own.
struct Scrap {
  PMFlavor flavor = kNoExternalFlavor;
  std::unique_ptr<IDataBase> db;
  // Valid only within db. The scrap keeps the UID rather than an object reference, and
  // QueryHandler instantiates from it on later requests.
  UID handler;
};

class DragDropControllerImpl : public CPMUnknown<IDragDropController> {
 public:
  using CPMUnknown::CPMUnknown;
  // Uses the same ordered teardown as between drags, so handler references go before the databases
  // their objects live in.
  ~DragDropControllerImpl() override { Reset(); }

  PMPoint GetDragPoint() const override { return fPoint; }

  // The caller owns the reference returned. A flavor asked for again during the same drag reaches
  // the scrap already made, so content put on the handler earlier is still there; null means that
  // no class carries the flavor.
  IDataExchangeHandler* QueryHandler(PMFlavor flavor) override {
    for (const Scrap& scrap : fScraps)
      if (scrap.flavor == flavor)
        return static_cast<IDataExchangeHandler*>(scrap.db->Instantiate(scrap.handler, kDataExchangeHandlerIID));
    ObjectModel* model = CurrentObjectModel();
    if (!model) return nullptr;
    // The first class whose handler carries the flavor; each candidate is asked in a scrap of
    // its own, which goes again when the flavor is another.
    for (ClassID handlerClass : model->ClassesWithInDefinitionOrder(kDataExchangeHandlerIID)) {
      auto db = std::make_unique<IDataBase>(model, "scrap " + Hex(flavor));
      const UID uid = db->NewUID(handlerClass);
      // Declared after db, so when the loop moves on to the next candidate the handler's reference
      // is released before its database is destroyed.
      InterfacePtr<IDataExchangeHandler> handler(
          static_cast<IDataExchangeHandler*>(db->Instantiate(uid, kDataExchangeHandlerIID)));
      if (!handler || handler->GetFlavor() != flavor) continue;
      db->SetRootUID(uid);
      // The scrap has to be listed before PrepareScrapItem runs: the page-item handler processes a
      // command there that accepts only databases IsScrapDataBase can find. The move leaves db
      // null, so the root UID is set first.
      fScraps.push_back({flavor, std::move(db), uid});
      handler->PrepareScrapItem();
      return handler.forget();
    }
    return nullptr;
  }

  // The smart pointer adopts what it is given, so the controller adds a reference of its own.
  // Adding it before the reset keeps the object alive when the same handler is set twice. Null
  // clears the source.
  void SetSourceHandler(IDataExchangeHandler* handler) override {
    if (handler) handler->AddRef();
    fSource.reset(handler);
  }

  // Returns the last of the items added: a count of 3 on an empty drag makes three and returns the
  // third. The controller keeps ownership, and the pointer is good until Reset.
  IPMDataObject* AddDragItem(int32 count) override {
    if (count < 1) return nullptr;
    for (int32 i = 0; i < count; ++i) fData.fItems.push_back(std::make_unique<DataObject>());
    return fData.fItems.back().get();
  }

  // Makes the source's handler the target's handler as well; no data is copied. Four conditions
  // must hold: no fault set, no external flavor asked for, the flavor promised by some item, and
  // the source handler carrying that same flavor.
  ErrorCode InternalizeDrag(PMFlavor externalFlavor, PMFlavor flavor) override {
    if (fInternalizeFault != kSuccess) return fInternalizeFault;
    if (externalFlavor != kNoExternalFlavor) return kFailure;
    if (fData.FindFlavor(flavor).fFlavorOffered == 0) return kFailure;
    // The data travels with the source's handler of the flavor; a drag item that promises a
    // flavor no handler carries has nothing to give.
    if (!fSource || fSource->GetFlavor() != flavor) return kFailure;
    // Source and target pointers each release once, so the shared handler needs a second
    // reference.
    fSource->AddRef();
    fTarget.reset(fSource.get());
    return kSuccess;
  }

  // Null until InternalizeDrag has succeeded in this drag. The caller owns the reference it gets.
  IDataExchangeHandler* QueryTargetHandler() const override {
    if (fTarget) fTarget->AddRef();
    return fTarget.get();
  }

  // ---- The stand-in's side ----
  void SetPoint(const PMPoint& point) { fPoint = point; }
  DragData* Data() { return &fData; }
  bool HasItems() const { return !fData.fItems.empty(); }
  // Flattens the promises in item order; a flavor promised by two items is listed twice.
  std::vector<PMFlavor> Flavors() const {
    std::vector<PMFlavor> flavors;
    for (const auto& item : fData.fItems)
      for (int32 f = 0; f < item->GetFlavorCount(); ++f) flavors.push_back(item->GetNthFlavor(f));
    return flavors;
  }
  // Compares addresses. A null database never matches, since a listed scrap always owns one.
  bool IsScrapDataBase(const IDataBase* db) const {
    return std::any_of(fScraps.begin(), fScraps.end(), [db](const Scrap& s) { return s.db.get() == db; });
  }
  // Stays in force across drags because Reset leaves it alone; passing kSuccess lifts it.
  void SetInternalizeFault(ErrorCode code) { fInternalizeFault = code; }

  // The flavor helper that took the drag over the layout (one reference held for the drag).
  void SetHelper(IDragDropTargetFlavorHelper* helper, ClassID helperClass) {
    // Adopts the caller's reference without adding one, which is why CouldAcceptTypes passes
    // helper.forget().
    fHelper.reset(helper);
    fHelperClass = helperClass;
  }
  IDragDropTargetFlavorHelper* Helper() const { return fHelper.get(); }
  ClassID HelperClass() const { return fHelperClass; }

  // Interface pointers go first and the scrap databases after them, because the handlers live in
  // those databases. Pointers handed out by AddDragItem are dead after this.
  void Reset() {
    fHelper.reset();
    fHelperClass = kInvalidClass;
    fTarget.reset();
    fSource.reset();
    fData.fItems.clear();
    fScraps.clear();  // the handlers and their scrap items go with their databases
    fPoint = PMPoint();
  }

 private:
  PMPoint fPoint;
  std::vector<Scrap> fScraps;
  DragData fData;
  InterfacePtr<IDataExchangeHandler> fSource;
  InterfacePtr<IDataExchangeHandler> fTarget;
  InterfacePtr<IDragDropTargetFlavorHelper> fHelper;
  ClassID fHelperClass;
  ErrorCode fInternalizeFault = kSuccess;
};

class CursorMgrImpl : public CPMUnknown<ICursorMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetCursor(const CursorSpec& cursor) override {
    fCursor = cursor;
    // Each call is logged, even when the cursor is unchanged, and the log is never cleared.
    // PlayDrag relies on it only growing when it picks out the cursors of one drag.
    fSet.push_back(cursor);
  }
  CursorSpec GetCursor() const override { return fCursor; }
  const std::vector<CursorSpec>& Set() const { return fSet; }

 private:
  CursorSpec fCursor;
  std::vector<CursorSpec> fSet;
};

// The session's controller (null without a session or when a fault removed it). The session
// object holds it for as long as the session runs.
DragDropControllerImpl* SessionController() {
  Boss* session = SessionBoss();
  IPMUnknown* controller = session ? session->QueryInterface(kDragDropControllerIID) : nullptr;
  if (!controller) return nullptr;
  // QueryInterface added a reference; giving it back at once leaves a borrowed pointer that
  // callers must not release.
  controller->Release();
  // Casts first to the interface the id stands for, then down to the class. This holds only while
  // the id is bound to DragDropControllerImpl in the registration below.
  return static_cast<DragDropControllerImpl*>(static_cast<IDragDropController*>(controller));
}

// Borrowed like the controller above: null without a session or cursor manager, and not to be
// released by the caller.
CursorMgrImpl* SessionCursorMgr() {
  Boss* session = SessionBoss();
  IPMUnknown* cursors = session ? session->QueryInterface(kCursorMgrIID) : nullptr;
  if (!cursors) return nullptr;
  cursors->Release();
  return static_cast<CursorMgrImpl*>(static_cast<ICursorMgr*>(cursors));
}

// ---- Scraps ------------------------------------------------------------------------------------

class PageItemScrapDataImpl : public CPMUnknown<IPageItemScrapData> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef GetRootNode() const override { return fRoot; }
  void SetRootNode(const UIDRef& root) override { fRoot = root; }
  UIDList GetPageItems() const override { return fItems; }
  void SetPageItems(const UIDList& items) override { fItems = items; }
  // A root item alone makes the scrap non-empty, so a handler whose PrepareScrapItem succeeded is
  // not empty even before page items are set.
  bool16 IsEmpty() const override { return !fRoot.IsValid() && fItems.Length() == 0 ? kTrue : kFalse; }
  // Forgets the references only; the root item itself stays in the scrap database until that goes.
  void Clear() override {
    fRoot = kInvalidUIDRef;
    fItems = UIDList();
  }

 private:
  UIDRef fRoot;
  UIDList fItems;
};

class PageItemLayerDataImpl : public CPMUnknown<IPageItemLayerData> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDList GetLayers() const override { return fLayers; }
  void SetLayers(const UIDList& layers) override { fLayers = layers; }
  void Clear() override { fLayers = UIDList(); }

 private:
  UIDList fLayers;
};

// The host's handler of kPageItemFlavor: its scrap lists the page items a drag from the layout
// carries.
class PageItemHandlerImpl : public CPMUnknown<IDataExchangeHandler> {
 public:
  using CPMUnknown::CPMUnknown;
  // Makes the scrap's root item through the command. On failure it returns quietly and the root
  // stays invalid, which callers can see from GetRootNode.
  void PrepareScrapItem() override {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    InterfacePtr<INewPageItemCmdData> data(command, kNewPageItemCmdDataIID);
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    if (!data || !scrap) return;
    // The handler's own scrap database. QueryHandler has listed it by now, otherwise the command
    // would refuse it.
    IDataBase* db = ::GetDataBase(this);
    // The command demands at least two points, so a degenerate box at the origin is passed.
    data->Set(db, kScrapRootItemBoss, PMPointList{PMPoint(0, 0), PMPoint(0, 0)});
    // The item list is filled by Do, so it can be read only after the command has been processed.
    if (CmdUtils::ProcessCommand(command) != kSuccess || command->GetItemList()->Length() == 0) return;
    scrap->SetRootNode(UIDRef(db, command->GetItemList()->At(0)));
  }
  void Clear() override {
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    InterfacePtr<IPageItemLayerData> layers(this, kPageItemLayerDataIID);
    if (scrap) scrap->Clear();
    if (layers) layers->Clear();
  }
  // A handler without scrap data counts as empty.
  bool16 IsEmpty() const override {
    InterfacePtr<IPageItemScrapData> scrap(this, kPageItemScrapDataIID);
    return !scrap || scrap->IsEmpty() ? kTrue : kFalse;
  }
  PMFlavor GetFlavor() const override { return kPageItemFlavor; }
};

// ---- The new-page-item command -------------------------------------------------------------------

class NewPageItemCmdDataImpl : public CPMUnknown<INewPageItemCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  // Only stores its arguments; the checks are made when the command runs. The database is a plain
  // pointer and must outlive the command.
  void Set(IDataBase* database, ClassID itemClass, const PMPointList& points) override {
    fDB = database;
    fClass = itemClass;
    fPoints = points;
  }
  IDataBase* GetDataBase() const override { return fDB; }
  ClassID GetItemClass() const override { return fClass; }
  const PMPointList& GetPoints() const override { return fPoints; }

 private:
  IDataBase* fDB = nullptr;
  ClassID fClass;
  PMPointList fPoints;
};

// Makes the item in a scrap database of the drag under way (the documents' page items are made
// by the document model's own commands); the item list then holds it.
class NewPageItemCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    InterfacePtr<INewPageItemCmdData> data(this, kNewPageItemCmdDataIID);
    const DragDropControllerImpl* drag = SessionController();
    ObjectModel* model = CurrentObjectModel();
    // Refuses a database that is not a scrap of the current drag, a class the model does not know,
    // and fewer than two points. The global error code carries the failure, and the item list is
    // left unset.
    if (!data || !drag || !model || !drag->IsScrapDataBase(data->GetDataBase()) ||
        !model->HasClass(data->GetItemClass()) || data->GetPoints().size() < 2)
      return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    const UID item = data->GetDataBase()->NewUID(data->GetItemClass());
    UIDList made(data->GetDataBase());
    made.Append(item);
    // PrepareScrapItem takes its root from the first entry of this list.
    SetItemList(made);
  }
  PMString* CreateName() override { return new PMString("New Page Item", kFalse); }
};

// Registered below as the describer for kNewPageItemCmdDataIID; the cast relies on being given
// that interface. Data that was never set has a null database and is written as "no database".
std::string DescribeNewPageItem(IPMUnknown* object) {
  auto* data = static_cast<INewPageItemCmdData*>(object);
  std::string text = "new " + Hex(data->GetItemClass().Get()) + " in " +
                     (data->GetDataBase() ? data->GetDataBase()->GetName() : std::string("no database"));
  for (const PMPoint& point : data->GetPoints()) text += " " + PointText(point);
  return text;
}

// ---- The layout view's drop target ----------------------------------------------------------------

class LayoutDropTargetImpl : public CPMUnknown<IDragDropTarget> {
 public:
  using CPMUnknown::CPMUnknown;
  // Asks the flavor helpers in definition order, and the first to answer with a nonzero accept
  // takes the drag. Later helpers are then not asked, so definition order decides between two that
  // would both accept.
  DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator* iterator, const IDragDropSource* source,
                                            const IDragDropController* controller) const override {
    DragDropControllerImpl* drag = SessionController();
    ObjectModel* model = CurrentObjectModel();
    if (!drag || !model) return DragDrop::kWontAcceptTargetResponse;
    // Drops the helper of an earlier question, so that after a refusal ProcessDragDropCommand
    // fails rather than reaching a stale helper.
    drag->SetHelper(nullptr, kInvalidClass);
    auto* target = const_cast<LayoutDropTargetImpl*>(this);
    for (ClassID helperClass : model->ClassesWithInDefinitionOrder(kDragDropTargetFlavorHelperIID)) {
      InterfacePtr<IDragDropTargetFlavorHelper> helper(static_cast<IDragDropTargetFlavorHelper*>(
          model->CreateObject(helperClass, kDragDropTargetFlavorHelperIID)));
      if (!helper) continue;
      const DragDrop::TargetResponse response =
          helper->CouldAcceptTypes(target, iterator, source, const_cast<IDragDropController*>(controller));
      if (response.fAccept == 0) continue;
      // The very object that accepted is kept, so that it also receives the drop command and can
      // rely on what it learned here.
      drag->SetHelper(helper.forget(), helperClass);
      return response;
    }
    return DragDrop::kWontAcceptTargetResponse;
  }
  void DoDragEnter() override {}
  // Needs an accepting CouldAcceptTypes earlier in the same drag; without a helper the result is
  // kFailure.
  ErrorCode ProcessDragDropCommand(IDragDropController* controller, DragDrop::CommandType type) override {
    DragDropControllerImpl* drag = SessionController();
    IDragDropTargetFlavorHelper* helper = drag ? drag->Helper() : nullptr;
    return helper ? helper->ProcessDragDropCommand(this, controller, type) : kFailure;
  }
};

// ---- Playing drags ---------------------------------------------------------------------------------

std::string DescribeWidget(const IPMUnknown* widget) {
  std::string text = "widget " + Hex(ui::WidgetIDOf(widget).Get());
  InterfacePtr<ITreeNodeIDData> node(widget, kTreeNodeIDDataIID);
  // A widget with no valid node id is described by its widget id alone; a row with an empty
  // description gets just the word "row".
  if (node && node->Get().IsValid()) {
    const std::string row = node->Get().Get()->GetDescription().GetUTF8String();
    text += row.empty() ? " row" : " row " + row;
  }
  return text;
}

// The front document's selected page items; an empty list without a front document.
UIDList LayoutSelection() {
  InterfacePtr<ISelectionUtils> selection(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<IConcreteSuites> suites(
      static_cast<IConcreteSuites*>(selection ? selection->QuerySuite(kConcreteSuitesIID) : nullptr));
  UIDList items;
  if (!suites) return items;
  for (IPMUnknown* suite : suites->QueryConcreteSuites(kSelectedItemsIID)) {
    // The first non-empty list wins. The loop still runs to its end because the suites come back
    // with references held in a plain vector, and each has to be released.
    if (items.Length() == 0) items = static_cast<ISelectedItems*>(suite)->GetItems();
    suite->Release();
  }
  return items;
}

// The document layers of the items, top first.
UIDList LayersOf(const UIDList& items) {
  IDataBase* db = items.GetDataBase();
  UIDList layers(db);
  InterfacePtr<ILayerUtils> layerUtils(UtilsBoss::QueryUtils<ILayerUtils>());
  // An empty selection may have no database; the invalid reference then yields no layer list, and
  // the result is empty.
  InterfacePtr<ILayerList> list(db ? UIDRef(db, db->GetRootUID()) : kInvalidUIDRef, kLayerListIID);
  if (!layerUtils || !list) return layers;
  std::vector<int32> indexes;
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IDocumentLayer> layer(layerUtils->QueryDocumentLayer(items.GetRef(i)));
    // -1 stands for an item without a document layer and is filtered out below.
    const int32 index = layer ? list->GetLayerIndex(::GetUID(layer)) : -1;
    if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end()) indexes.push_back(index);
  }
  // Layer order replaces item order: items on layers 2, 0 and 2 collect 2 and 0, and give layers 0
  // and 2.
  std::sort(indexes.begin(), indexes.end());
  for (int32 index : indexes) layers.Append(list->GetNthLayerUID(index));
  return layers;
}

// Puts the layout selection on the drag: the host's page-item handler carries it.
bool AddSelectionContent(DragDropControllerImpl* drag, const UIDList& selection) {
  InterfacePtr<IDataExchangeHandler> handler(drag->QueryHandler(kPageItemFlavor));
  InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
  if (!handler || !scrap) return false;
  scrap->SetPageItems(selection);
  InterfacePtr<IPageItemLayerData> layers(handler, kPageItemLayerDataIID);
  if (layers) layers->SetLayers(LayersOf(selection));
  drag->SetSourceHandler(handler);
  // One drag item is enough however many page items are selected, since the list travels in the
  // handler's scrap.
  IPMDataObject* item = drag->AddDragItem(1);
  return item && item->PromiseFlavor(kPageItemFlavor, 0) == kSuccess;
}

// Where a drag ends: a widget, or a point of the front layout view.
struct DragEnd {
  IControlView* widget = nullptr;
  // Decides which other member counts: when set, the widget is ignored and the front layout view
  // is the target.
  bool layout = false;
  // Stays at its default for a widget end, and the controller is given it all the same.
  PMPoint point;
};

std::string FlavorsText(const std::vector<PMFlavor>& flavors) {
  std::string text = "flavors";
  if (flavors.empty()) text += " none";
  for (PMFlavor flavor : flavors) text += " " + Hex(flavor);
  return text;
}

void JournalDrag(const std::string& sourceText, const std::string& targetText, const DragResult& r) {
  JournalEntry entry;
  entry.kind = JournalKind::kDrag;
  // Names the first stage that stopped the drag. "drop" means that the command was delivered;
  // whether it worked is in the result.
  entry.what = !r.started ? "not started" : !r.contentAdded ? "no content" : r.dropped ? "drop" : "refused";
  entry.text = sourceText;
  entry.details.push_back(FlavorsText(r.flavors));
  entry.details.push_back("target " + targetText);
  entry.details.push_back("response " + std::to_string(r.response.fFlavorOffered) + " " +
                          std::to_string(r.response.fAccept) + " " + std::to_string(r.response.fMove));
  if (r.helper != kInvalidClass) entry.details.push_back("helper " + Hex(r.helper.Get()));
  entry.result = r.result;
  GetJournal().Add(std::move(entry));
}

// A user drags only from and onto widgets that are there, shown and enabled (a failure is
// reported otherwise).
bool Reachable(const IControlView* widget, const char* gesture) {
  if (ui::WidgetOf(widget)) return ui::UsableByUser(ui::WidgetOf(widget), gesture);
  ReportFailure(std::string("the user cannot ") + gesture + " a widget that is not there");
  return false;
}

// A null source means the layout selection. The stages run in a fixed order, each only if the one
// before succeeded: start, content, acceptance, drop. An early return for a missing controller or
// unreachable widget leaves the drag state untouched and writes no journal entry.
DragResult PlayDrag(IControlView* source, const DragEnd& end) {
  DragResult r;
  DragDropControllerImpl* drag = SessionController();
  if (!drag) {
    ReportFailure("drag: the session has no drag-drop controller");
    return r;
  }
  if ((source && !Reachable(source, "drag from")) || (!end.layout && !Reachable(end.widget, "drop onto")))
    return r;
  // Clears anything left from before, including a point set through SetDragPoint.
  drag->Reset();
  CursorMgrImpl* cursors = SessionCursorMgr();
  const size_t cursorsBefore = cursors ? cursors->Set().size() : 0;

  // The target: the widget's drop target, or the front layout view's.
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  // Without an application or front layout view the target is null, and the drag ends as refused.
  IPMUnknown* targetObject = end.layout ? (app ? app->GetFrontLayoutView() : nullptr) : end.widget;
  // Taken before the drop, so the journal names the widget as it was when the drag began.
  const std::string targetText = end.layout ? "layout " + PointText(end.point) : DescribeWidget(end.widget);

  // The source puts its content on the drag.
  InterfacePtr<IDragDropSource> dragSource(source, kDragDropSourceIID);
  std::string sourceText = "layout selection";
  if (source) {
    sourceText = DescribeWidget(source);
    // A source without the interface, or one that declines in WillDrag, is never asked for
    // content.
    r.started = dragSource && dragSource->WillDrag(nullptr);
    r.contentAdded = r.started && dragSource->DoAddDragContent(drag);
  } else {
    const UIDList selection = LayoutSelection();
    r.started = selection.Length() > 0;
    r.contentAdded = r.started && AddSelectionContent(drag, selection);
  }
  r.flavors = drag->Flavors();

  // The target is asked at the point where the drag ends, and takes the drop when it accepts.
  if (r.contentAdded) {
    // Set before the target is asked, because targets and helpers can read it from the controller
    // while deciding.
    drag->SetPoint(end.point);
    InterfacePtr<IDragDropTarget> target(targetObject, kDragDropTargetIID);
    if (target) {
      // The target gets a null iterator when the source reported content but added no item. For a
      // layout selection the drag source is null.
      r.response = target->CouldAcceptTypes(drag->HasItems() ? drag->Data() : nullptr, dragSource, drag);
      if (r.response.fAccept != 0) {
        target->DoDragEnter();
        r.result = target->ProcessDragDropCommand(drag, DragDrop::kDropCommand);
        // Records that the command was delivered, even when its result is an error.
        r.dropped = true;
      }
    }
    // Has to be read before the closing Reset, which sets it back to kInvalidClass.
    r.helper = drag->HelperClass();
  }
  // Copies only the cursors logged during this drag: with 3 entries before and 5 now, the last 2.
  if (cursors) r.cursors.assign(cursors->Set().begin() + static_cast<std::ptrdiff_t>(cursorsBefore), cursors->Set().end());
  JournalDrag(sourceText, targetText, r);
  // Destroys the scraps and their handlers; the result holds copies and does not depend on them.
  drag->Reset();
  return r;
}

}  // namespace

// A null source drags the layout selection within the layout itself.
DragResult DragToLayout(IControlView* source, const PMPoint& viewPoint) {
  DragEnd end;
  end.layout = true;
  end.point = viewPoint;
  return PlayDrag(source, end);
}

// The target must be a widget that is there and usable. A null source has the same effect as
// DragSelectionToWidget.
DragResult DragToWidget(IControlView* source, IControlView* target) {
  DragEnd end;
  end.widget = target;
  return PlayDrag(source, end);
}

DragResult DragSelectionToWidget(IControlView* target) {
  DragEnd end;
  end.widget = target;
  return PlayDrag(nullptr, end);
}

// Tests the stages in the order PlayDrag runs them. A drop taken by helper 0x1F with result 0
// reads "drag accepted by 0x1F, dropped -> 0"; a failing drop still reads "accepted", with its
// error code at the end.
std::string DescribeDragResult(const DragResult& r) {
  if (!r.started) return "drag not started";
  if (!r.contentAdded) return "drag not started: nothing to drag";
  if (!r.dropped) return "drag refused (" + FlavorsText(r.flavors) + ")";
  std::string text = "drag accepted";
  if (r.helper != kInvalidClass) text += " by " + Hex(r.helper.Get());
  return text + ", dropped -> " + std::to_string(r.result);
}

// Serves code that drives a target directly; PlayDrag overwrites the point with its own.
void SetDragPoint(const PMPoint& viewPoint) {
  if (DragDropControllerImpl* drag = SessionController()) drag->SetPoint(viewPoint);
}

// Points into the controller, so the caller must not delete it. It is non-null even when the drag
// has no items, and null only without a controller.
DataObjectIterator* GetDragData() {
  DragDropControllerImpl* drag = SessionController();
  return drag ? drag->Data() : nullptr;
}

void ResetDrag() {
  if (DragDropControllerImpl* drag = SessionController()) drag->Reset();
}

// Makes InternalizeDrag return this code in later drags too, until kSuccess is passed; ResetDrag
// does not lift it.
void FailInternalizeDrag(ErrorCode code) {
  if (DragDropControllerImpl* drag = SessionController()) drag->SetInternalizeFault(code);
}

// A copy of the whole log since the cursor manager was made, not just the last drag's share.
std::vector<CursorSpec> CursorsSet() {
  const CursorMgrImpl* cursors = SessionCursorMgr();
  return cursors ? cursors->Set() : std::vector<CursorSpec>();
}

void RegisterDragDropImplementations(ObjectModel& model) {
  RegisterHostImpl<DragDropControllerImpl>(model, ImplementationID(kDragDropControllerImpl));
  RegisterHostImpl<CursorMgrImpl>(model, ImplementationID(kCursorMgrImpl));
  RegisterHostImpl<LayoutDropTargetImpl>(model, ImplementationID(kLayoutDropTargetImpl));
  RegisterHostImpl<PageItemHandlerImpl>(model, ImplementationID(kPageItemHandlerImpl));
  RegisterHostImpl<PageItemScrapDataImpl>(model, kPageItemScrapDataImpl);
  RegisterHostImpl<PageItemLayerDataImpl>(model, kPageItemLayerDataImpl);
  RegisterHostImpl<NewPageItemCmd>(model, ImplementationID(kNewPageItemCmdImpl));
  RegisterHostImpl<NewPageItemCmdDataImpl>(model, ImplementationID(kNewPageItemCmdDataImpl));
  model.DefineClass({kNewPageItemCmdBoss, kInvalidClass,
                     {{kCommandIID, ImplementationID(kNewPageItemCmdImpl)},
                      {kNewPageItemCmdDataIID, ImplementationID(kNewPageItemCmdDataImpl)}}});
  // Has no interfaces of its own; defining it lets the command's HasClass check pass for scrap
  // root items.
  model.DefineClass({kScrapRootItemBoss, kInvalidClass, {}});
  // Handler, scrap data and layer data sit on one boss, so the handler can query the other two
  // from itself.
  model.DefineClass({kPageItemDataExchangeHandlerBoss, kInvalidClass,
                     {{kDataExchangeHandlerIID, ImplementationID(kPageItemHandlerImpl)},
                      {kPageItemScrapDataIID, kPageItemScrapDataImpl},
                      {kPageItemLayerDataIID, kPageItemLayerDataImpl}}});
  // Adds to bosses defined elsewhere rather than defining them, which leaves their other
  // interfaces in place.
  model.AddInterfaces(kSessionBoss, {{kDragDropControllerIID, ImplementationID(kDragDropControllerImpl)},
                                     {kCursorMgrIID, ImplementationID(kCursorMgrImpl)}});
  model.AddInterfaces(kLayoutViewBoss, {{kDragDropTargetIID, ImplementationID(kLayoutDropTargetImpl)}});
  SetDataDescriber(kNewPageItemCmdDataIID, DescribeNewPageItem);
}

}  // namespace host
