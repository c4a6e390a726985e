// The document model's commands and the data interfaces they read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <utility>

#include "Application.h"
#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "ErrorUtils.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "ITextModel.h"
#include "host/Journal.h"

namespace host::doc {

// Changes a document by commands that carry their input and report back what they did.
// ProcessDocCommand makes a command, fills its args, attaches the item list and processes it; the
// Do function of its class edits the Model and writes result, added, changed or deleted back into
// the args for whoever reads them afterwards. Layer, page and thread commands read small data
// interfaces or just the item list instead. Fail sets the global error code and nothing else, so a
// step that fails must also return. RegisterCommandImpls ties the command classes to their
// functions and data.
void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

std::string DocCmdArgs::Describe() const {
  std::ostringstream out;
  out << what;
  if (target.IsValid()) out << " target=" << DescribeUIDRef(target);
  if (other.IsValid()) out << " other=" << DescribeUIDRef(other);
  if (!text.empty()) out << " text=\"" << Utf8(text) << "\"";
  if (!text2.empty()) out << " text2=\"" << Utf8(text2) << "\"";
  if (!file.IsEmpty()) out << " file=" << file.GetSysPath();
  if (!value.empty()) out << " value=" << value;
  return out.str();
}

namespace {

// A string of args taken over (see DocCmdArgs::Take): copied into the room this one has, the room
// from has taken over when it is more.
template <class String>
void TakeText(String& mine, String& from) {
  // When the two are exchanged, from is left with what this string had, so it must not be read
  // afterwards. With room for 32 characters here, a text of 20 is copied and both keep their room,
  // while one of 40 comes over with its own buffer.
  if (from.empty())
    mine.clear();
  else if (from.size() <= mine.capacity())
    mine.assign(from);
  else
    mine.swap(from);
}

// A list of args taken over: exchanged with this one's, which from gets back.
template <class List>
void TakeList(List& mine, List& from) {
  // An empty list is not exchanged: clearing keeps the room this list has, which Reset relies on.
  if (from.empty())
    mine.clear();
  else
    mine.swap(from);
}

}  // namespace

// A field added to DocCmdArgs needs a line here: Reset works through this function, so a forgotten
// field would carry its value from one command into the next that gets the same spare args.
void DocCmdArgs::Take(DocCmdArgs&& from) {
  TakeText(what, from.what);
  target = from.target;
  other = from.other;
  bounds = from.bounds;
  matrix = from.matrix;
  point = from.point;
  number = from.number;
  number2 = from.number2;
  integer = from.integer;
  integer2 = from.integer2;
  flag = from.flag;
  TakeText(text, from.text);
  TakeText(text2, from.text2);
  TakeList(path, from.path);
  TakeList(attributes, from.attributes);
  if (!file.IsEmpty() || !from.file.IsEmpty()) file = std::move(from.file);
  TakeList(numbers, from.numbers);
  TakeText(value, from.value);
  result = from.result;
  TakeList(added, from.added);
  TakeList(changed, from.changed);
  TakeList(deleted, from.deleted);
  changedProtocol = from.changedProtocol;
}

// Takes over fresh args: their empty strings and lists lead TakeText and TakeList to clear, so
// values go back to their defaults while the room stays.
void DocCmdArgs::Reset() { Take(DocCmdArgs()); }

namespace {

// Args of document commands that went, reset, for the commands made next: nearly every change is
// a command made, processed and released, and its args' strings and lists keep their room here,
// so that its do step and its maker seldom allocate. A few are kept; room beyond a few thousand
// elements is given back.
constexpr size_t kSpareArgs = 8;
constexpr size_t kKeptRoom = 4096;

std::vector<std::unique_ptr<DocCmdArgs>>& SpareArgs() {
  // Never destroyed: a command released while the process ends still gives its args back.
  static auto* spare = new std::vector<std::unique_ptr<DocCmdArgs>>();
  return *spare;
}

template <class Container>
void LimitRoom(Container& c) {
  // Clearing would keep the room, so the container is exchanged with an empty one that takes the
  // room with it. A capacity of 4096 stays and one of 4097 goes.
  if (c.capacity() > kKeptRoom) Container().swap(c);
}

std::unique_ptr<DocCmdArgs> TakeSpareArgs() {
  auto& spare = SpareArgs();
  if (spare.empty()) return std::make_unique<DocCmdArgs>();
  std::unique_ptr<DocCmdArgs> args = std::move(spare.back());
  spare.pop_back();
  return args;
}

void GiveBackArgs(std::unique_ptr<DocCmdArgs> args) {
  auto& spare = SpareArgs();
  if (!args || spare.size() >= kSpareArgs) return;
  args->Reset();
  // A string or list added to DocCmdArgs belongs in this row as well; without it one huge command
  // would leave its room held by the spare args.
  LimitRoom(args->what);
  LimitRoom(args->text);
  LimitRoom(args->text2);
  LimitRoom(args->path);
  LimitRoom(args->attributes);
  LimitRoom(args->numbers);
  LimitRoom(args->value);
  LimitRoom(args->added);
  LimitRoom(args->changed);
  LimitRoom(args->deleted);
  spare.push_back(std::move(args));
}

// The UIDs of a command's item list, in order, as the hierarchy notification takes them.
std::vector<UID> ItemUIDs(const Command* cmd) {
  std::vector<UID> uids;
  for (int32 i = 0; i < cmd->GetItemList()->Length(); ++i) uids.push_back(cmd->GetItemList()->At(i));
  return uids;
}

// ---- Data interfaces ---------------------------------------------------------------------------

class DocCmdDataImpl : public CPMUnknown<IDocCmdData> {
 public:
  // The args are on loan from the spare store until the destructor gives them back, so a reference
  // from Args must not outlive this object: another command may then be filling the same args.
  explicit DocCmdDataImpl(IPMUnknown* boss) : CPMUnknown(boss), fArgs(TakeSpareArgs()) {}
  ~DocCmdDataImpl() override { GiveBackArgs(std::move(fArgs)); }
  DocCmdDataImpl(const DocCmdDataImpl&) = delete;
  DocCmdDataImpl& operator=(const DocCmdDataImpl&) = delete;
  DocCmdArgs& Args() override { return *fArgs; }

 private:
  std::unique_ptr<DocCmdArgs> fArgs;  // spare args (see SpareArgs) while the object lives
};

class BoolDataImpl : public CPMUnknown<IBoolData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(bool16 value) override { fValue = value; }
  bool16 GetBool() const override { return fValue; }

 private:
  bool16 fValue = kFalse;
};

class UIDDataImpl : public CPMUnknown<IUIDData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& ref) override { fRef = ref; }
  void Set(IDataBase* db, UID uid) override { fRef = UIDRef(db, uid); }
  UIDRef GetRef() const override { return fRef; }

 private:
  UIDRef fRef;
};

class NewLayerCmdDataImpl : public CPMUnknown<INewLayerCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& document, const PMString& name, bool16 visible, bool16 locked, bool16, bool16, UID,
           bool16 printable, bool16) override {
    fDoc = document;
    fName = name;
    fVisible = visible;
    fLocked = locked;
    fPrintable = printable;
  }
  UIDRef GetDocument() const override { return fDoc; }
  PMString GetName() const override { return fName; }
  bool16 GetVisible() const override { return fVisible; }
  bool16 GetLocked() const override { return fLocked; }
  bool16 GetPrintable() const override { return fPrintable; }

 private:
  UIDRef fDoc;
  PMString fName;
  bool16 fVisible = kTrue, fLocked = kFalse, fPrintable = kTrue;
};

class NewPageCmdDataImpl : public CPMUnknown<INewPageCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  // The last parameter is dropped. A negative position, the default, means after the last page of
  // the spread.
  void Set(const UIDRef& spread, int32 pageCount, int32 position, int32) override {
    fSpread = spread;
    fCount = pageCount;
    fPosition = position;
  }
  UIDRef GetSpread() const override { return fSpread; }
  int32 GetPageCount() const override { return fCount; }
  int32 GetPosition() const override { return fPosition; }

 private:
  UIDRef fSpread;
  int32 fCount = 1, fPosition = -1;
};

class ApplyMasterCmdDataImpl : public CPMUnknown<IApplyMasterCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetApplyMasterCmdData(const UIDRef& masterSpread, int32) override { fMaster = masterSpread; }
  UIDRef GetMasterSpread() const override { return fMaster; }

 private:
  UIDRef fMaster;
};

class LayoutCmdDataImpl : public CPMUnknown<ILayoutCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  // The pointer is kept as it comes, with no reference added, so the caller has to keep the layout
  // object alive while the command may read it.
  void Set(const UIDRef& document, IPMUnknown* layoutControlData) override {
    fDoc = document;
    fLayout = layoutControlData;
  }
  UIDRef GetDocument() const override { return fDoc; }
  IPMUnknown* GetLayoutControlData() const override { return fLayout; }

 private:
  UIDRef fDoc;
  IPMUnknown* fLayout = nullptr;
};

// ---- Commands ---------------------------------------------------------------------------------


// Delete: every item of the list with its children.
void DoDelete(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.IsEmpty()) return Fail();
  // Groups are looked at after the loop, not item by item, since later items of the list may come
  // out of the same group.
  std::vector<UID> parents;
  for (int32 i = 0; i < items.Length(); ++i) {
    // A text frame goes with its frame item, never alone.
    const Node* n = m->Get(items[i]);
    if (!IsPageItem(n) || n->kind == NodeKind::kTextColumn) continue;
    parents.push_back(n->parent);
    DeleteItem(*m, items[i]);
    a.deleted.push_back(items[i]);
  }
  // A group needs two members: one left with fewer dissolves.
  DissolveUndersizedGroups(*m, parents, a);
}

void DoGroup(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.Length() < 1) return Fail();
  const Node* first = m->Get(items[0]);
  if (!IsPageItem(first)) return Fail();
  const UID parent = first->parent;
  Node* p = m->Get(parent);
  int32 top = -1;
  // The items are checked before anything changes: each must be a group or spline under the same
  // parent. top ends as the highest index among them, the later children lying on top.
  for (int32 i = 0; i < items.Length(); ++i) {
    const Node* n = m->Get(items[i]);
    if (!n || (n->kind != NodeKind::kGroup && n->kind != NodeKind::kSpline) || n->parent != parent) return Fail();
    top = std::max(top, static_cast<int32>(std::find(p->children.begin(), p->children.end(), items[i]) - p->children.begin()));
  }
  const UID group = m->New(kGroupItemBoss, NodeKind::kGroup);
  p = m->Get(parent);
  Node* g = m->Get(group);
  g->parent = parent;
  // The group takes the place of the topmost item; its children keep their order in the parent.
  std::vector<UID> members;
  // An item listed twice is still one member, because the parent's children are walked and not the
  // list.
  for (UID child : p->children)
    if (items.Contains(child)) members.push_back(child);
  // top counts the members below it, which are about to leave the parent, so they are taken off.
  // Grouping A and C of A, B, C, D: top is 2, at becomes 2 - 2 + 1 = 1, and B, D turn into B,
  // group, D.
  int32 at = top - static_cast<int32>(members.size()) + 1;
  for (UID child : members) {
    p->children.erase(std::remove(p->children.begin(), p->children.end(), child), p->children.end());
    m->Get(child)->parent = group;
    g->children.push_back(child);
  }
  p->children.insert(p->children.begin() + std::clamp<int32>(at, 0, static_cast<int32>(p->children.size())), group);
  a.result = UIDRef(m->DB(), group);
  a.added.push_back(group);
  a.changed = members;
}

// Creates a page item in args.target (a spread layer or group): args.what names the kind.
void DoCreateItem(ICommand*, DocCmdArgs& a, const UIDList&) {
  Model* m = ModelOf(a.target);
  const Node* parent = m ? m->Get(a.target.GetUID()) : nullptr;
  if (!parent || (parent->kind != NodeKind::kSpreadLayer && parent->kind != NodeKind::kGroup)) return Fail();
  ShapeKind shape = ShapeKind::kRectangle;
  FrameKind frame = FrameKind::kNone;
  if (a.what == "ellipse") shape = ShapeKind::kEllipse;
  else if (a.what == "line") shape = ShapeKind::kLine;
  else if (a.what == "polygon") shape = ShapeKind::kPolygon;
  else if (a.what == "path") shape = ShapeKind::kPath;
  else if (a.what == "graphic frame") frame = FrameKind::kGraphic;
  else if (a.what == "text frame") frame = FrameKind::kText;
  else if (a.what != "rectangle") return Fail();
  PMRect bounds = a.bounds;
  if (!a.path.empty()) {
    // Path points override args.bounds. The box takes in the direction points as well as the
    // anchors: anchors at 0 and 100 with a right point at 130 give a right edge of 130, even where
    // the curve stays short of it.
    double l = a.path[0].anchor.X(), t = a.path[0].anchor.Y(), r = l, b = t;
    for (const PathPoint& p : a.path)
      for (const PMPoint& q : {p.left, p.anchor, p.right}) {
        l = std::min<double>(l, q.X());
        r = std::max<double>(r, q.X());
        t = std::min<double>(t, q.Y());
        b = std::max<double>(b, q.Y());
      }
    bounds = PMRect(l, t, r, b);
  }
  const UID item = NewSpline(*m, a.target.GetUID(), shape, frame, bounds, a.path);
  if (item == kInvalidUID) return Fail();
  if (shape == ShapeKind::kPath) m->Get(item)->item->closed = a.flag;
  if (frame == FrameKind::kText) {
    // A text frame is a spline with a column node as its child. Column and story must name each
    // other: the column holds the story's UID and the story's thread lists the column, and the
    // thread commands rely on both.
    const UID column = m->New(kMultiColumnItemBoss, NodeKind::kTextColumn);
    const UID story = NewStory(*m);
    Node* c = m->Get(column);
    c->parent = item;
    c->column->story = story;
    // A column count of 0 or less becomes 1, and a gutter of 0 or less the default of 12.
    c->column->columns = std::max(1, a.integer);
    c->column->gutter = a.number > 0 ? a.number : 12.0;
    m->Get(item)->children.push_back(column);
    ThreadOf(*m->Get(story)).push_back(column);
  }
  a.result = UIDRef(m->DB(), item);
  a.added.push_back(item);
}

// Applies args.matrix about args.point (pasteboard coordinates) to every item.
void TransformItem(Model& m, UID item, const PMMatrix& about) {
  Node* n = m.Get(item);
  // Text frames move with their frame item.
  if (!IsPageItem(n) || n->kind == NodeKind::kTextColumn) return;
  // parent to pasteboard
  const PMMatrix parentToPb = InnerToPasteboard(m, n->parent);
  const PMMatrix pbToParent = TransformMatrices::Inverse(parentToPb);
  // The item's matrix leads to its parent's space, while the transform is meant for the
  // pasteboard. So the matrix is carried on to the pasteboard, transformed there and led back. In
  // a group scaled by 2, a move of 10 on the pasteboard changes the item's own offset by 5;
  // applied directly it would move the item by 20.
  n->item->matrix = n->item->matrix.Concat(parentToPb).Concat(about).Concat(pbToParent);
  m.Touch();
}

// Moves p to the origin, applies the linear part, then moves back with the transform's own offset
// added, which is therefore not scaled or turned. Scaling by 2 about (100, 50) takes (110, 50) to
// (10, 0), (20, 0) and (120, 50), and leaves (100, 50) in place.
PMMatrix AboutPoint(const PMMatrix& transform, const PMPoint& p) {
  return PMMatrix(1, 0, 0, 1, -p.X(), -p.Y())
      .Concat(PMMatrix(transform.A(), transform.B(), transform.C(), transform.D(), 0, 0))
      .Concat(PMMatrix(1, 0, 0, 1, p.X() + transform.Tx(), p.Y() + transform.Ty()));
}

void DoTransform(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.IsEmpty()) return Fail();
  // One matrix serves the whole list, so the items keep their places relative to one another. A
  // list should not name a group together with one of its members, as the member would be moved
  // with the group and again by itself.
  const PMMatrix about = AboutPoint(a.matrix, a.point);
  for (int32 i = 0; i < items.Length(); ++i) {
    TransformItem(*m, items[i], about);
    a.changed.push_back(items[i]);
  }
  a.changedProtocol = kGeometryIID;
}

void DoResize(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.IsEmpty() || a.number < 0 || a.number2 < 0) return Fail();
  for (int32 i = 0; i < items.Length(); ++i) {
    const PMRect r = PasteboardBounds(*m, items[i]);
    const double sx = r.Width() > 0 ? a.number / r.Width() : 1.0;
    const double sy = r.Height() > 0 ? a.number2 / r.Height() : 1.0;
    TransformItem(*m, items[i], AboutPoint(PMMatrix(sx, 0, 0, sy, 0, 0), a.point));
    a.changed.push_back(items[i]);
  }
  a.changedProtocol = kGeometryIID;
}

void DoSetAttr(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(items.GetDataBase());
  if (!m || items.IsEmpty()) return Fail();
  for (int32 i = 0; i < items.Length(); ++i) {
    Node* n = m->Get(items[i]);
    if (!IsPageItem(n)) continue;
    if (a.what == "fill") {
      n->item->fill = a.text;
      n->graphic->fillColor = kInvalidUID;
    } else if (a.what == "stroke") {
      n->item->stroke = a.text;
      n->graphic->strokeColor = kInvalidUID;
    }
    else if (a.what == "stroke weight") n->item->strokeWeight = a.number;
    else if (a.what == "opacity") n->item->opacity = std::clamp(a.number, 0.0, 100.0);
    else if (a.what == "position lock") n->item->positionLock = a.flag;
    else return Fail();
    a.changed.push_back(items[i]);
  }
  m->Touch();
  a.changedProtocol = a.what == "position lock" ? kPositionLockIID : kGraphicStyleIID;
}

// ---- Layers and pages (host data interfaces) ----------------------------------------------------

class NewLayerCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    INewLayerCmdData* data = DataOf<INewLayerCmdData>(this, kNewLayerCmdDataIID);
    Model* m = data ? ModelOf(data->GetDocument()) : nullptr;
    if (!m || data->GetName().IsEmpty()) return Fail();
    const UID layer = AddLayer(*m, FromPM(data->GetName()), data->GetVisible() != 0, data->GetLocked() != 0);
    if (layer == kInvalidUID) return Fail();
    m->Get(layer)->printable = data->GetPrintable() != 0;
    UIDList made(m->DB());
    made.Append(layer);
    SetItemList(made);
  }
  void DoNotify() override { NotifyHierarchy(GetItemList()->GetDataBase(), this, {GetItemList()->At(0)}, {}, {}); }
};

class ShowLayerCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBoolData* data = DataOf<IBoolData>(this, kBoolDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->IsEmpty()) return Fail();
    // Items that are not document layers are passed over; LayerPrintableCmd treats one as a
    // failure.
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      if (Node* n = m->Get(GetItemList()->At(i)))
        if (n->kind == NodeKind::kDocLayer) n->visible = data->GetBool() != 0;
    m->Touch();
  }
  void DoNotify() override {
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      NotifySubject(GetItemList()->GetRef(i), kShowLayerCmdBoss, kDocumentLayerIID, this);
  }
};

class LayerPrintableCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IBoolData* data = DataOf<IBoolData>(this, kBoolDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->IsEmpty()) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      Node* n = m->Get(GetItemList()->At(i));
      if (!n || n->kind != NodeKind::kDocLayer) return Fail();
      n->printable = data->GetBool() != 0;
    }
    m->Touch();
  }
  void DoNotify() override {
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      NotifySubject(GetItemList()->GetRef(i), kLayerPrintableCmdBoss, kDocumentLayerIID, this);
  }
};

class NewPageCmd : public Command {
 public:
  using Command::Command;

 protected:
  // Adds the pages one at a time, choosing the spread afresh for each. With two pages per spread,
  // a last spread holding one and three pages to add at position -1, the first fills that spread,
  // the second opens a new one and the third fills it.
  void Do() override {
    INewPageCmdData* data = DataOf<INewPageCmdData>(this, kNewPageCmdDataIID);
    Model* m = data ? ModelOf(data->GetSpread()) : nullptr;
    const Node* s = m ? m->Get(data->GetSpread().GetUID()) : nullptr;
    if (!s || (s->kind != NodeKind::kSpread && s->kind != NodeKind::kMasterSpread) || data->GetPageCount() < 1)
      return Fail();
    UID master = kInvalidUID;
    if (IApplyMasterCmdData* am = DataOf<IApplyMasterCmdData>(this, kApplyMasterCmdDataIID))
      if (am->GetMasterSpread().IsValid()) master = am->GetMasterSpread().GetUID();
    UIDList made(m->DB());
    int32 position = data->GetPosition();
    UID spread = data->GetSpread().GetUID();
    for (int32 i = 0; i < data->GetPageCount(); ++i) {
      // A document spread holds the document's pages per spread: a page added after the last page
      // of a full spread begins a new spread after it.
      const Node* target = m->Get(spread);
      const int32 held = static_cast<int32>(target->layout->pages.size());
      bool newSpread = false;
      // Master spreads do not overflow here, nor does a document spread when the position lies
      // inside it: position 1 in a full spread of two puts the page between them. It takes a page
      // at the end to open a new spread.
      if (target->kind == NodeKind::kSpread && held >= std::max(1, m->pagesPerSpread) &&
          (position < 0 || position >= held)) {
        // Pages are mostly added after the last spread: searched from there.
        const auto at = std::find(m->spreads.rbegin(), m->spreads.rend(), spread);
        // The distance from a reverse iterator to rend is the index plus one, the place right
        // behind the spread: for s1 in s0, s1, s2 it is 2.
        const size_t after = at == m->spreads.rend() ? m->spreads.size() + 1 : static_cast<size_t>(m->spreads.rend() - at);
        // Laid out with its page just below.
        spread = AddSpread(*m, false, static_cast<int32>(after), 0, false);
        if (spread == kInvalidUID) return Fail();
        newSpread = true;
        // A position counted in the full spread means nothing in the new one, where the page comes
        // first. A negative one goes on meaning the end.
        if (position >= 0) position = 0;
      }
      const UID page = AddPageToSpread(*m, spread, position);
      if (page == kInvalidUID) {
        // A spread made for it stands laid out, as AddSpread leaves it, without the page.
        if (newSpread) LayoutSpreadsFrom(*m, spread);
        return Fail();
      }
      if (master != kInvalidUID) m->Get(page)->layout->master = master;
      made.Append(page);
      if (position >= 0) ++position;
    }
    SetItemList(made);
  }
  void DoNotify() override {
    NotifyHierarchy(GetItemList()->GetDataBase(), this, ItemUIDs(this), {}, {});
  }
};

class DeletePageCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!m || GetItemList()->IsEmpty()) return Fail();
    // The pages are counted again for each item because RemovePage lowers the count: a list naming
    // all three pages of a document fails at the third. Pages of master spreads are not held to
    // this rule.
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const Node* n = m->Get(GetItemList()->At(i));
      if (!n || n->kind != NodeKind::kPage) return Fail();
      // The document keeps at least one page.
      if (AllPages(*m).size() <= 1 && m->Get(n->parent)->kind == NodeKind::kSpread) return Fail();
      RemovePage(*m, GetItemList()->At(i));
    }
  }
  void DoNotify() override {
    NotifyHierarchy(GetItemList()->GetDataBase(), this, {}, {}, ItemUIDs(this));
  }
};

class ApplyMasterCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IApplyMasterCmdData* data = DataOf<IApplyMasterCmdData>(this, kApplyMasterCmdDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->IsEmpty()) return Fail();
    // An invalid UID is a proper choice here and takes the master off the pages; any other has to
    // name a master spread. This is settled before the first page changes.
    const UID master = data->GetMasterSpread().GetUID();
    const Node* ms = m->Get(master);
    if (master != kInvalidUID && (!ms || ms->kind != NodeKind::kMasterSpread)) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      Node* page = m->Get(GetItemList()->At(i));
      if (!page || page->kind != NodeKind::kPage) return Fail();
      page->layout->master = master;
    }
    m->Touch();
  }
};

class ShowPageCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IUIDData* data = DataOf<IUIDData>(this, kUIDDataIID);
    Application* app = App();
    if (!data || !app || !app->front || app->front->db.get() != data->GetRef().GetDataBase()) return Fail();
    const Node* n = app->front->model->Get(data->GetRef().GetUID());
    if (!n || n->kind != NodeKind::kPage) return Fail();
    app->SetViewPage(data->GetRef().GetUID());
  }
};

// ---- Threads ----------------------------------------------------------------------------------

// The text frame (column) of a frame item or the column itself.
UID ColumnOf(const Model& m, UID uid) {
  const Node* n = m.Get(uid);
  if (!n) return kInvalidUID;
  if (n->kind == NodeKind::kTextColumn) return uid;
  if (n->kind == NodeKind::kSpline && n->item->frame == FrameKind::kText)
    for (UID child : n->children)
      if (const Node* c = m.Get(child))
        if (c->kind == NodeKind::kTextColumn) return child;
  return kInvalidUID;
}

// The frames come in thread order and become the whole thread of the new story. Taking them out of
// their old thread is the caller's part. No frames means no story, so this makes none without a
// frame.
void GiveNewStory(Model& m, const std::vector<UID>& frames) {
  if (frames.empty()) return;
  const UID story = NewStory(m);
  for (UID f : frames) m.Get(f)->column->story = story;
  ThreadOf(*m.Get(story)) = frames;
}

// Threads the first text frame to the second: the second frame and the frames after it in its
// thread follow the first; the first frame's old followers get a story of their own. When the
// second frame headed its thread, its story's text is appended to the first story and its story
// goes.
void LinkFrames(Model& m, UID from, UID to) {
  // Both UIDs must be columns that have a story, since nothing is tested here. With threads a1 a2
  // a3 and b1 b2 b3, linking a1 to b2 gives a1 b2 b3, leaves b1 with its story and moves a2 a3 to
  // a new one.
  Node* a = m.Get(from);
  Node* b = m.Get(to);
  const UID storyA = a->column->story, storyB = b->column->story;
  Node* sa = m.Get(storyA);
  Node* sb = m.Get(storyB);
  std::vector<UID>& threadA = ThreadOf(*sa);
  std::vector<UID>& threadB = ThreadOf(*sb);
  auto atA = std::find(threadA.begin(), threadA.end(), from);
  if (storyA == storyB) {
    // Already in one thread: move "to" right after "from".
    if (atA + 1 != threadA.end() && *(atA + 1) == to) return;
    // In a b c d, linking a to c gives a c b d. The position of from is looked up again because
    // the erase may have moved it.
    threadA.erase(std::remove(threadA.begin(), threadA.end(), to), threadA.end());
    atA = std::find(threadA.begin(), threadA.end(), from);
    threadA.insert(atA + 1, to);
    return;
  }
  // rest and tail are copies, taken before the threads are cut, because erasing destroys the
  // elements they come from.
  const std::vector<UID> rest(atA + 1, threadA.end());
  threadA.erase(atA + 1, threadA.end());
  auto atB = std::find(threadB.begin(), threadB.end(), to);
  const bool headed = atB == threadB.begin();
  const std::vector<UID> tail(atB, threadB.end());
  threadB.erase(atB, threadB.end());
  for (UID f : tail) {
    m.Get(f)->column->story = storyA;
    threadA.push_back(f);
  }
  // When frames remain before the second one, their story lives on with its text. Otherwise it has
  // no frames left: its text is appended while the story still exists, and then it leaves the
  // story list and the model.
  if (headed) {
    // The second story's text joins the first story, before its end-of-story character.
    AppendStoryText(m, storyB, storyA);
    m.stories.erase(std::remove(m.stories.begin(), m.stories.end(), storyB), m.stories.end());
    m.Delete(storyB);
  }
  GiveNewStory(m, rest);
  m.Touch();
}

class LinkTextFramesCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!m || GetItemList()->Length() != 2) return Fail();
    // The order of the list matters: the first item is linked to the second. A frame paired with
    // its own column comes down to one UID and fails.
    const UID from = ColumnOf(*m, GetItemList()->At(0)), to = ColumnOf(*m, GetItemList()->At(1));
    if (from == kInvalidUID || to == kInvalidUID || from == to) return Fail();
    LinkFrames(*m, from, to);
  }
  void DoNotify() override {
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      NotifySubject(GetItemList()->GetRef(i), kLinkTextFramesCmdBoss, kTextFrameColumnIID, this);
  }
};

class UnlinkTextFrameCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!m || GetItemList()->IsEmpty()) return Fail();
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UID column = ColumnOf(*m, GetItemList()->At(i));
      if (column == kInvalidUID) return Fail();
      Node* s = m->Get(m->Get(column)->column->story);
      std::vector<UID>& thread = ThreadOf(*s);
      if (thread.size() <= 1) continue;  // alone in its thread already
      // Just this frame leaves: unlinking b from a b c gives a c, which keep the story and its
      // text, and b with a new story.
      thread.erase(std::remove(thread.begin(), thread.end(), column), thread.end());
      GiveNewStory(*m, {column});
    }
    m->Touch();
  }
  void DoNotify() override {
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      NotifySubject(GetItemList()->GetRef(i), kUnlinkTextFrameCmdBoss, kTextFrameColumnIID, this);
  }
};

}  // namespace

// ---- Copies -------------------------------------------------------------------------------------

UID CopyItem(Model& m, UID item, UID parent);

// A new story holding the characters [start, start + count) of the story, anchored items copied.
UID CopyStoryPart(Model& m, UID story, int32 start, int32 count) {
  const UID copy = NewStory(m);
  Node* c = m.Get(copy);
  const Node* s = m.Get(story);
  // The records hold indexes into these tables, so the tables are copied whole and in order;
  // leaving out unused entries would shift the indexes.
  c->content->styles = s->content->styles;
  c->content->attrSets = s->content->attrSets;
  c->content->storyLock1 = s->content->storyLock1;
  c->content->storyLock2 = s->content->storyLock2;
  // Text and records must stay equally long: 5 characters and the end-of-story character make 6,
  // and the records get a sixth below.
  c->content->text = s->content->text.substr(static_cast<size_t>(start), static_cast<size_t>(count)) + std::u16string(1, kEndOfStory);
  CharRecords records = s->content->records.Slice(start, start + count);
  records.Append(1, s->content->records.Back());
  // Each anchor character holds a copy of its item.
  std::vector<std::pair<int32, UID>> anchors;
  // The anchors are collected first and set afterwards, because SetAnchor splits and joins the
  // runs being walked here.
  records.ForEachRun([&](int32 from, int32 to, const CharInfo& info) {
    if (info.anchor)
      for (int32 i = from; i < to; ++i) anchors.emplace_back(i, UID(info.anchor));
  });
  for (const auto& [at, item] : anchors) records.SetAnchor(at, CopyItem(m, item, copy).Get());
  m.Get(copy)->content->records = std::move(records);
  return copy;
}

// Copies the item with its children into the parent (not yet among the parent's children).
UID CopyItem(Model& m, UID item, UID parent) {
  // What the item owns is copied with it: children, the text of a column, the link of an image.
  // The caller has to enter the copy where it belongs, among a parent's children or at an anchor
  // character.
  const Node* src = m.Get(item);
  if (!src) return kInvalidUID;
  const UID copy = m.New(src->cls, src->kind);
  m.CopyNode(copy, *src);
  Node* n = m.Get(copy);
  n->parent = parent;
  // CopyNode brought the source's child list along; those UIDs still belong to the source, and the
  // copies are added at the end.
  n->children.clear();
  n->graphic->masterItem = kInvalidUID;  // a copy is no override (the override command sets it)
  if (n->kind == NodeKind::kTextColumn) {
    int32 start = 0, count = 0;
    // A frame in a thread takes just the range FrameTextRange gives. A lone frame takes the story
    // up to the end-of-story character, text beyond that range included: for a size of 101 the
    // count is 100.
    FrameTextRange(m, item, &start, &count);
    const Node* story = m.Get(src->column->story);
    if (story && story->content->frames.size() == 1) count = static_cast<int32>(story->content->text.size()) - 1;  // a lone frame: all
    const UID newStory = CopyStoryPart(m, src->column->story, start, count);
    m.Get(newStory)->content->frames = {copy};
    m.Get(copy)->column->story = newStory;
  }
  if (n->kind == NodeKind::kImage && m.Get(src->linked->link)) {
    // Source and copy cannot share a link, since a link names one image. The new link is entered
    // in the model's list and noted there.
    const UID link = m.New(kLinkBoss, NodeKind::kLink);
    m.CopyNode(link, *m.Get(src->linked->link));
    m.Get(link)->linked->image = copy;
    m.links.push_back(link);
    NoteLinkAdded(m, link);
    m.Get(copy)->linked->link = link;
  }
  for (UID child : std::vector<UID>(m.Get(item)->children)) {
    const UID c = CopyItem(m, child, copy);
    if (c != kInvalidUID) m.Get(copy)->children.push_back(c);
  }
  return copy;
}

class CommandRelationImpl : public CPMUnknown<ICommandRelation> {
 public:
  using CPMUnknown::CPMUnknown;
  // The related command is not referenced, so the pointer holds just while that command lives.
  // DuplicateCmd meets this by processing the copy inside its own Do.
  ICommand* GetRelatedCommand() const override { return fRelated; }
  void SetRelatedCommand(ICommand* command) override { fRelated = command; }

 private:
  ICommand* fRelated = nullptr;
};

// Copies its items into their parents (on top), moved by args.point; its items are the copies
// afterwards.
class CopyPageItemsCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IDocCmdData* data = DataOf<IDocCmdData>(this, kItemAttrCmdDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!m || GetItemList()->IsEmpty()) return Fail();
    const PMPoint offset = data ? data->Args().point : PMPoint();
    UIDList copies(m->DB());
    // A first pass checks the list, so that a bad item fails the command before anything has been
    // copied. Columns and images are refused because they go with their frame item.
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const Node* n = m->Get(GetItemList()->At(i));
      if (!IsPageItem(n) || n->kind == NodeKind::kTextColumn || n->kind == NodeKind::kImage || !m->Get(n->parent))
        return Fail();
    }
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UID item = GetItemList()->At(i);
      const UID parent = m->Get(item)->parent;
      const UID copy = CopyItem(*m, item, parent);
      m->Get(parent)->children.push_back(copy);
      // The offset goes through TransformItem, which needs the parent CopyItem has set, so it is
      // measured on the pasteboard even inside a scaled group.
      TransformItem(*m, copy, PMMatrix(1, 0, 0, 1, offset.X(), offset.Y()));
      copies.Append(copy);
    }
    SetItemList(copies);
  }
  void DoNotify() override {
    NotifyHierarchy(GetItemList()->GetDataBase(), this, ItemUIDs(this), {}, {});
  }
};

// Duplicates its items: processes a copy command related to this one; the copies go to its data.
class DuplicateCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    IDocCmdData* data = DataOf<IDocCmdData>(this, kItemAttrCmdDataIID);
    ICommand* copy = CmdUtils::CreateCommand(kCopyPageItemsCmdBoss);
    if (!copy || !data) {
      if (copy) copy->Release();
      return Fail();
    }
    if (ICommandRelation* relation = DataOf<ICommandRelation>(copy, kCommandRelationIID)) relation->SetRelatedCommand(this);
    if (IDocCmdData* copyData = DataOf<IDocCmdData>(copy, kItemAttrCmdDataIID)) copyData->Args().point = data->Args().point;
    copy->SetItemList(*GetItemList());
    // After success the copy command's items are the copies. After a failure they are still the
    // source items, which must not be reported as added.
    if (CmdUtils::ProcessCommand(copy) == kSuccess)
      for (int32 i = 0; i < copy->GetItemList()->Length(); ++i) data->Args().added.push_back(copy->GetItemList()->At(i));
    copy->Release();
  }
};

// ---- Making and processing ------------------------------------------------------------------------

ICommand* MakeDocCommand(ClassID commandClass, DocCmdArgs&& args) {
  // args give up their strings and lists instead of having them copied, and may hold leftovers of
  // the filled args afterwards. The overload for constant args leaves the caller's untouched.
  return MakeDocCommandWith(commandClass, [&args](DocCmdArgs& kept) { kept.Take(std::move(args)); });
}
ICommand* MakeDocCommand(ClassID commandClass, const DocCmdArgs& args) {
  return MakeDocCommandWith(commandClass, [&args](DocCmdArgs& kept) { kept = args; });
}

// A whole number below a million is its digits; any other goes through the formatter, without a
// stream made for it.
std::string StreamNumber(double value) {
  // Gives what a default stream would print, six significant digits. That is why the short way
  // ends at a million: 999999 is its digits, while 1000000 becomes 1e+06 in the formatter and
  // 0.1234567 becomes 0.123457.
  if (value == std::trunc(value) && std::fabs(value) < 1e6) {
    // The cast to a whole number would lose the sign of minus zero.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return std::to_string(static_cast<long long>(value));
  }
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

namespace {

// Processes the command made (null: kFailure) with the items; *after gets its args afterwards.
ErrorCode ProcessMade(ICommand* command, UIDList items, DocCmdArgs* after) {
  if (!command) return kFailure;
  command->SetItemList(std::move(items));
  const ErrorCode result = CmdUtils::ProcessCommand(command);
  if (after) {
    IDocCmdData* data = DataOf<IDocCmdData>(command, kItemAttrCmdDataIID);
    // The command goes with the release below unless someone kept it: its args then move out.
    const Boss* boss = BossOf(command);
    // A count of 1 means that nobody else holds the command, so its args may be emptied. Had
    // something kept it, emptied args would change what that holder reads later, so the command
    // keeps them and the caller gets a copy.
    if (data && boss && boss->GetRefCount() == 1)
      after->Take(std::move(data->Args()));
    else if (data)
      *after = data->Args();
  }
  // The args belong to the command's data object, so they are read before this release.
  command->Release();
  return result;
}

}  // namespace

ErrorCode ProcessDocCommand(ClassID commandClass, DocCmdArgs&& args, UIDList items, DocCmdArgs* after) {
  return ProcessMade(MakeDocCommand(commandClass, std::move(args)), std::move(items), after);
}
ErrorCode ProcessDocCommand(ClassID commandClass, const DocCmdArgs& args, UIDList items, DocCmdArgs* after) {
  return ProcessMade(MakeDocCommand(commandClass, args), std::move(items), after);
}

// Implemented beside the text and document utilities.
void DoInsertText(ICommand*, DocCmdArgs& a, const UIDList&);
void DoDeleteText(ICommand*, DocCmdArgs& a, const UIDList&);
void DoReplaceText(ICommand*, DocCmdArgs& a, const UIDList&);
void DoApplyTextStyle(ICommand*, DocCmdArgs& a, const UIDList&);
void DoApplyTextAttr(ICommand*, DocCmdArgs& a, const UIDList&);
void DoFitFrame(ICommand*, DocCmdArgs& a, const UIDList&);
void DoPlaceImage(ICommand*, DocCmdArgs& a, const UIDList&);
void DoNewDoc(ICommand*, DocCmdArgs& a, const UIDList&);
void DoOpenDoc(ICommand*, DocCmdArgs& a, const UIDList&);
void DoSaveDoc(ICommand*, DocCmdArgs& a, const UIDList&);
void DoCloseDoc(ICommand*, DocCmdArgs& a, const UIDList&);
void DoXMLCreate(ICommand*, DocCmdArgs& a, const UIDList&);
void DoUpdateLink(ICommand*, DocCmdArgs& a, const UIDList&);
void DoMergeStories(ICommand*, DocCmdArgs& a, const UIDList&);
void DoRelink(ICommand*, DocCmdArgs& a, const UIDList&);
void DoRelateLink(ICommand*, DocCmdArgs& a, const UIDList&);
void DoFittingOptions(ICommand*, DocCmdArgs& a, const UIDList&);
void DoXMLDelete(ICommand*, DocCmdArgs& a, const UIDList&);
void DoXMLSetAttribute(ICommand*, DocCmdArgs& a, const UIDList&);
void DoGraphicAttr(ICommand*, DocCmdArgs& a, const UIDList&);
void DoTextWrap(ICommand*, DocCmdArgs& a, const UIDList&);
void DoApplyObjectStyle(ICommand*, DocCmdArgs& a, const UIDList&);

void RegisterCommandImpls(Registrar& r) {
  r.Impl<DocCmdDataImpl>(kItemCmdDataImpl);
  r.Impl<BoolDataImpl>(kBoolDataImpl);
  r.Impl<UIDDataImpl>(kUIDDataImpl);
  r.Impl<NewLayerCmdDataImpl>(kNewLayerCmdDataImpl);
  r.Impl<NewPageCmdDataImpl>(kNewPageCmdDataImpl);
  r.Impl<ApplyMasterCmdDataImpl>(kApplyMasterCmdDataImpl);
  r.Impl<LayoutCmdDataImpl>(kLayoutCmdDataImpl);
  r.Impl<CommandRelationImpl>(kCommandRelationImpl);

  ObjectModel& model = r.Model();
  // Implementation IDs are given out in the order of the calls below, so a command added in the
  // middle shifts the IDs of those after it.
  uint32 next = kFirstCommandImpl;
  auto command = [&](ClassID cls, auto registerImpl, std::vector<InterfaceBinding> data) {
    const ImplementationID impl(next++);
    registerImpl(impl);
    data.insert(data.begin(), {kCommandIID, impl});
    model.DefineClass({cls, kInvalidClass, data});
  };
  const InterfaceBinding docData{kItemAttrCmdDataIID, ImplementationID(kItemCmdDataImpl)};
  // The tag is a null pointer that is not read through; it serves to pass the type T to a lambda
  // that has no template list.
  auto own = [&](ClassID cls, auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    command(cls, [&](ImplementationID id) { RegisterHostImpl<T>(model, id); }, {docData});
  };
  // A Do function given as a template argument makes a command type of its own, so these commands
  // need no class written out. They share the one args type, and each function decides which
  // fields count.
  own(kDeleteCmdBoss, static_cast<DocCommand<&DoDelete>*>(nullptr));
  own(kGroupCmdBoss, static_cast<DocCommand<&DoGroup>*>(nullptr));
  own(kCreatePageItemCmdBoss, static_cast<DocCommand<&DoCreateItem>*>(nullptr));
  own(kTransformCmdBoss, static_cast<DocCommand<&DoTransform>*>(nullptr));
  own(kResizeCmdBoss, static_cast<DocCommand<&DoResize>*>(nullptr));
  own(kSetItemAttrCmdBoss, static_cast<DocCommand<&DoSetAttr>*>(nullptr));
  own(kInsertTextCmdBoss, static_cast<DocCommand<&DoInsertText>*>(nullptr));
  own(kDeleteTextCmdBoss, static_cast<DocCommand<&DoDeleteText>*>(nullptr));
  own(kReplaceTextCmdBoss, static_cast<DocCommand<&DoReplaceText>*>(nullptr));
  own(kApplyTextStyleCmdBoss, static_cast<DocCommand<&DoApplyTextStyle>*>(nullptr));
  own(kApplyTextAttrCmdBoss, static_cast<DocCommand<&DoApplyTextAttr>*>(nullptr));
  own(kFitFrameCmdBoss, static_cast<DocCommand<&DoFitFrame>*>(nullptr));
  own(kPlaceImageCmdBoss, static_cast<DocCommand<&DoPlaceImage>*>(nullptr));
  own(kNewDocCmdBoss, static_cast<DocCommand<&DoNewDoc>*>(nullptr));
  own(kOpenDocCmdBoss, static_cast<DocCommand<&DoOpenDoc>*>(nullptr));
  own(kSaveDocCmdBoss, static_cast<DocCommand<&DoSaveDoc>*>(nullptr));
  own(kCloseDocCmdBoss, static_cast<DocCommand<&DoCloseDoc>*>(nullptr));
  own(kMergeStoriesCmdBoss, static_cast<DocCommand<&DoMergeStories>*>(nullptr));
  own(kUpdateLinkCmdBoss, static_cast<DocCommand<&DoUpdateLink>*>(nullptr));
  own(kRelinkCmdBoss, static_cast<DocCommand<&DoRelink>*>(nullptr));
  own(kRelateLinkCmdBoss, static_cast<DocCommand<&DoRelateLink>*>(nullptr));
  own(kFittingOptionsCmdBoss, static_cast<DocCommand<&DoFittingOptions>*>(nullptr));
  own(kXMLCreateElementCmdBoss, static_cast<DocCommand<&DoXMLCreate>*>(nullptr));
  own(kXMLDeleteElementCmdBoss, static_cast<DocCommand<&DoXMLDelete>*>(nullptr));
  own(kXMLSetAttributeCmdBoss, static_cast<DocCommand<&DoXMLSetAttribute>*>(nullptr));
  // These thirteen classes share one Do function but get an implementation ID each, so each is
  // still a class of its own to create.
  for (ClassID cls : {kFillSwatchCmdBoss, kStrokeSwatchCmdBoss, kFillTintCmdBoss, kStrokeTintCmdBoss,
                      kStrokeWeightCmdBoss, kStrokeTypeCmdBoss, kLineCapCmdBoss, kLineJoinCmdBoss, kMiterLimitCmdBoss,
                      kStrokeAlignmentCmdBoss, kLineEndStartCmdBoss, kLineEndEndCmdBoss, kBlendModeCmdBoss})
    own(cls, static_cast<DocCommand<&DoGraphicAttr>*>(nullptr));
  own(kTextWrapCmdBoss, static_cast<DocCommand<&DoTextWrap>*>(nullptr));
  own(kApplyObjectStyleCmdBoss, static_cast<DocCommand<&DoApplyObjectStyle>*>(nullptr));

  // For commands with a written-out class, which name the data interfaces their Do asks for. A Do
  // that finds no interface fails, or goes without it as NewPageCmd does for the master.
  auto hostData = [&](ClassID cls, auto* tag, std::vector<InterfaceBinding> data) {
    using T = std::remove_pointer_t<decltype(tag)>;
    command(cls, [&](ImplementationID id) { RegisterHostImpl<T>(model, id); }, data);
  };
  hostData(kNewLayerCmdBoss, static_cast<NewLayerCmd*>(nullptr),
           {{kNewLayerCmdDataIID, ImplementationID(kNewLayerCmdDataImpl)}});
  hostData(kShowLayerCmdBoss, static_cast<ShowLayerCmd*>(nullptr), {{kBoolDataIID, ImplementationID(kBoolDataImpl)}});
  hostData(kLayerPrintableCmdBoss, static_cast<LayerPrintableCmd*>(nullptr),
           {{kBoolDataIID, ImplementationID(kBoolDataImpl)}});
  hostData(kNewPageCmdBoss, static_cast<NewPageCmd*>(nullptr),
           {{kNewPageCmdDataIID, ImplementationID(kNewPageCmdDataImpl)},
            {kApplyMasterCmdDataIID, ImplementationID(kApplyMasterCmdDataImpl)}});
  hostData(kDeletePageCmdBoss, static_cast<DeletePageCmd*>(nullptr), {{kBoolDataIID, ImplementationID(kBoolDataImpl)}});
  hostData(kApplyMasterCmdBoss, static_cast<ApplyMasterCmd*>(nullptr),
           {{kApplyMasterCmdDataIID, ImplementationID(kApplyMasterCmdDataImpl)}});
  hostData(kShowPageCmdBoss, static_cast<ShowPageCmd*>(nullptr),
           {{kUIDDataIID, ImplementationID(kUIDDataImpl)},
            {kBoolDataIID, ImplementationID(kBoolDataImpl)},
            {kLayoutCmdDataIID, ImplementationID(kLayoutCmdDataImpl)}});
  // DuplicateCmd sets the offset and the relation on this command through these two interfaces.
  hostData(kCopyPageItemsCmdBoss, static_cast<CopyPageItemsCmd*>(nullptr),
           {docData, {kCommandRelationIID, ImplementationID(kCommandRelationImpl)}});
  hostData(kDuplicateCmdBoss, static_cast<DuplicateCmd*>(nullptr), {docData});
  // The thread commands work from their item list alone and bind no data.
  hostData(kLinkTextFramesCmdBoss, static_cast<LinkTextFramesCmd*>(nullptr), {});
  hostData(kUnlinkTextFrameCmdBoss, static_cast<UnlinkTextFrameCmd*>(nullptr), {});

  // Describers are set by interface and not by command class, so this one serves the commands that
  // bind the shared args. The cast relies on data being the object bound under that interface.
  SetDataDescriber(kItemAttrCmdDataIID, [](IPMUnknown* data) {
    return static_cast<IDocCmdData*>(data)->Args().Describe();
  });
  SetDataDescriber(kBoolDataIID, [](IPMUnknown* data) {
    return std::string(static_cast<IBoolData*>(data)->GetBool() ? "true" : "false");
  });
  SetDataDescriber(kNewLayerCmdDataIID, [](IPMUnknown* data) {
    return "layer \"" + static_cast<INewLayerCmdData*>(data)->GetName().GetUTF8String() + "\"";
  });
  SetDataDescriber(kUIDDataIID,
                   [](IPMUnknown* data) { return DescribeUIDRef(static_cast<IUIDData*>(data)->GetRef()); });
}

}  // namespace host::doc
