// Widgets: the host's widget classes and their interfaces, views made from view resources, and
// what a user does with widgets.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "CPMUnknown.h"
#include "IControlView.h"
#include "IDropDownListController.h"
#include "IObserver.h"
#include "IPanelControlData.h"
#include "IStringListControlData.h"
#include "IStringListData.h"
#include "ISubject.h"
#include "ITextControlData.h"
#include "ITextValue.h"
#include "IPictureData.h"
#include "ITriStateControlData.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewController.h"
#include "IWidgetParent.h"
#include "StringNumeric.h"
#include "WideString.h"
#include "UIState.h"
#include "WidgetBaseIds.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/Session.h"

namespace host::ui {
namespace {

// Leads from a boss back to its widget, which is how an interface finds the state it works on.
// BuildView adds the entries and ~Widget removes them; the map owns neither side.
std::unordered_map<const Boss*, Widget*>& Widgets() {
  static std::unordered_map<const Boss*, Widget*> widgets;
  return widgets;
}

UIState* gState = nullptr;

}  // namespace

// The session is asked first, so a state that still exists is not handed out once the session is
// gone. Callers have to expect null.
UIState* State() {
  if (!HasSession()) return nullptr;
  if (!gState) gState = new UIState;
  return gState;
}

Widget::~Widget() {
  tree.reset();  // rows go before the tree view itself
  while (!added.empty()) added.pop_back();  // added views, the last added first
  // The map entry goes before the boss is discarded, so a lookup made while the boss goes finds no
  // widget instead of one half destroyed.
  if (boss) {
    Widgets().erase(boss);
    boss->Discard();
  }
}

ViewInstance::~ViewInstance() {
  // Observers are detached while all the widgets still exist, since detaching asks each widget's
  // boss for its interfaces.
  if (shown) HideView(this);
  // Children before parents: the widgets go in reverse order of making.
  while (!widgets.empty()) widgets.pop_back();
}

// Null for a boss that BuildView did not make, such as a dialog's, and for a widget already being
// destroyed.
Widget* WidgetOf(const IPMUnknown* anyInterface) {
  Boss* boss = BossOf(anyInterface);
  if (!boss) return nullptr;
  auto it = Widgets().find(boss);
  return it == Widgets().end() ? nullptr : it->second;
}

// The result carries no reference of the caller's, so it must not be released, nor kept longer
// than the view that owns the boss. Code that needs it for longer has to query for itself.
IPMUnknown* Peek(const Widget* widget, PMIID interfaceID) {
  if (!widget || !widget->boss) return nullptr;
  IPMUnknown* result = widget->boss->QueryInterface(interfaceID);
  if (result) result->Release();  // the view owns the boss
  return result;
}

IControlView* ViewOf(const Widget* widget) { return static_cast<IControlView*>(Peek(widget, kControlViewIID)); }

std::string Hex(uint32 value) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << value;
  return out.str();
}

// Translates a copy, so the widget keeps its untranslated text.
std::string Shown(const PMString& text) {
  PMString shown = text;
  shown.Translate();
  return shown.GetUTF8String();
}

// Base 0 lets the prefix choose the base: "0x1F" gives 31, "010" gives 8 and "10" gives 10. The
// whole text has to be used up, so "12a" fails. A leading minus is refused because strtoul would
// accept it and wrap the value round. On failure *value is untouched.
bool ParseNumber(const std::string& text, uint32* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long number = std::strtoul(text.c_str(), &end, 0);
  if (!end || *end != '\0' || text[0] == '-') return false;
  *value = static_cast<uint32>(number);
  return true;
}

// Call it after the widget's state is changed, as observers may read the widget from inside
// ModelChange. A boss without a subject is passed over silently. The reference taken by the query
// is given back at the end.
void Notify(const Widget* widget, ClassID change, PMIID protocol, void* changedBy) {
  if (!widget || !widget->boss) return;
  ISubject* subject = static_cast<ISubject*>(widget->boss->QueryInterface(kSubjectIID));
  if (!subject) return;
  subject->ModelChange(change, protocol, changedBy);
  subject->Release();
}

// Looks at all direct children before going deeper, and never matches the panel itself. Depth 0
// means children only, depth 1 also grandchildren. Below the first level it finishes one child's
// branch before the next, so with a duplicate id a deep match under the first child wins over a
// shallower one under the second.
Widget* FindIn(const Widget* panel, WidgetID id, int32 depth) {
  if (!panel) return nullptr;
  for (Widget* child : panel->children)
    if (child->id == id) return child;
  if (depth <= 0) return nullptr;
  for (Widget* child : panel->children)
    if (Widget* found = FindIn(child, id, depth - 1)) return found;
  return nullptr;
}

// Also serves as the test for a known kind: ReadWidget refuses a kind for which this gives
// kInvalidClass.
ClassID ClassOfKind(const std::string& kind) {
  static const std::map<std::string, ClassID> classes = {
      {"panel", kPanelWidgetBoss},         {"dialog", kDialogPanelBoss},       {"palette", kPalettePanelBoss},
      {"button", kButtonWidgetBoss},       {"statictext", kStaticTextWidgetBoss}, {"edittext", kEditBoxWidgetBoss},
      {"dropdown", kDropDownListWidgetBoss}, {"checkbox", kCheckBoxWidgetBoss}, {"number", kNumberEditBoxWidgetBoss},
      {"picture", kPictureWidgetBoss},     {"treeview", kTreeViewWidgetBoss},  {"scrollbar", kScrollBarWidgetBoss}};
  auto it = classes.find(kind);
  return it == classes.end() ? kInvalidClass : it->second;
}

namespace {

// ---- Interfaces of the widgets --------------------------------------------------------------

template <class Interface>
class WidgetImpl : public CPMUnknown<Interface> {
 public:
  using CPMUnknown<Interface>::CPMUnknown;

 protected:
  // Looks the widget up anew on each call and may give null, which is why the methods below test
  // it before use and fall back to a neutral answer.
  Widget* W() const { return WidgetOf(this); }
};

class ControlViewImpl : public WidgetImpl<IControlView> {
 public:
  using WidgetImpl::WidgetImpl;
  bool16 IsVisible() const override { return W() && W()->visible ? kTrue : kFalse; }
  WidgetID GetWidgetID() const override { return W() ? W()->id : kInvalidWidgetID; }
  void SetWidgetID(const WidgetID& id) override {
    if (W()) W()->id = id;
  }
  bool16 IsEnabled() const override { return W() && W()->enabled ? kTrue : kFalse; }
  // Changes this widget's own flag only; its children keep theirs. Invalidating just raises a
  // counter, here and in the other setters.
  void Enable(bool16 enable, bool16 invalidate) override {
    if (Widget* w = W()) {
      w->enabled = enable != kFalse;
      if (invalidate) ++w->invalidations;
    }
  }
  void Disable(bool16 invalidate) override { Enable(kFalse, invalidate); }
  // Counts an invalidation each time, even when the visibility stays the same; unlike Enable,
  // there is no flag to suppress it.
  void Show(bool16 show) override {
    if (Widget* w = W()) {
      w->visible = show != kFalse;
      ++w->invalidations;
    }
  }
  void Hide() override { Show(kFalse); }
  void Invalidate() override {
    if (Widget* w = W()) ++w->invalidations;
  }
  int32 GetRsrcID() const override { return W() ? W()->rsrcID : 0; }
  void SetRsrcID(int32 iconId, bool16 invalidate) override {
    if (Widget* w = W()) {
      w->rsrcID = iconId;
      if (invalidate) ++w->invalidations;
    }
  }
  PMRect GetFrame() const override { return WidgetFrame(this); }
  void SetFrame(const PMRect& frame, bool16 invalidate) override { SetWidgetFrame(this, frame, invalidate); }
  // The size stays the same, so SetFrame leaves the children's frames alone: they are relative to
  // this widget and move along with it.
  void MoveTo(const PMPoint& leftTop, bool16 invalidate) override {
    PMRect frame = GetFrame();
    frame.MoveTo(leftTop);
    SetFrame(frame, invalidate);
  }
  // Goes through SetFrame so that children bound to the right or bottom side follow the new size.
  void Resize(const PMPoint& dimensions, bool16 invalidate) override {
    PMRect frame = GetFrame();
    frame.SetDimensions(dimensions.X(), dimensions.Y());
    SetFrame(frame, invalidate);
  }
  void SetFrameBinding(int32 binding) override { SetWidgetFrameBinding(this, binding); }
  int32 GetFrameBinding() const override { return WidgetFrameBinding(this); }
  void Hilite() override { HiliteWidget(this, kTrue); }
  void Unhilite() override { HiliteWidget(this, kFalse); }
  bool16 IsHilited() const override { return IsWidgetHilited(this); }
};

class PanelControlDataImpl : public WidgetImpl<IPanelControlData> {
 public:
  using WidgetImpl::WidgetImpl;
  int32 Length() const override {
    Widget* w = W();
    return w ? static_cast<int32>(w->children.size()) : 0;
  }
  IControlView* GetWidget(int32 index) const override {
    Widget* w = W();
    if (!w || index < 0 || index >= Length()) return nullptr;
    return ViewOf(w->children[static_cast<size_t>(index)]);
  }
  // A widget that is not found comes back as null, because ViewOf passes a null widget through.
  IControlView* FindWidget(const WidgetID& id, int32 depth) const override {
    return ViewOf(FindIn(W(), id, depth));
  }
  // Knows direct children only; a widget deeper inside gives -1, although FindWidget may reach it.
  int32 GetIndex(const IControlView* view) const override {
    Widget* w = W();
    Widget* child = WidgetOf(view);
    if (!w || !child) return -1;
    auto it = std::find(w->children.begin(), w->children.end(), child);
    return it == w->children.end() ? -1 : static_cast<int32>(it - w->children.begin());
  }
  // Takes the root widget of a loose view and moves the view's ownership from the session's list
  // to this panel. Anything else is refused with nothing changed: a widget that already has a
  // parent, one that is not a root, or a view that is not in the loose list.
  bool16 AddWidget(IControlView* view, int32 at) override {
    Widget* w = W();
    Widget* child = WidgetOf(view);
    UIState* state = State();
    if (!w || !child || !state || child->parent) return kFalse;
    auto loose = std::find_if(state->looseViews.begin(), state->looseViews.end(),
                              [&](const std::unique_ptr<ViewInstance>& v) { return v->Root() == child; });
    if (loose == state->looseViews.end()) return kFalse;
    // Ownership is taken out before the slot is erased; erasing first would destroy the view
    // together with the child about to be inserted.
    std::unique_ptr<ViewInstance> instance = std::move(*loose);
    state->looseViews.erase(loose);
    child->parent = w;
    instance->owner = w;
    // A negative or too large position appends. With three children, 1 inserts before the second,
    // while 3, -1 and 7 all put the widget last.
    const size_t index = at < 0 || at > Length() ? w->children.size() : static_cast<size_t>(at);
    w->children.insert(w->children.begin() + static_cast<std::ptrdiff_t>(index), child);
    // A panel already on show attaches the new view's observers at once. Otherwise they wait until
    // ShowView reaches the panel, which also shows the views in its added list.
    if (w->view && w->view->shown) ShowView(instance.get());
    w->added.push_back(std::move(instance));
    ++w->invalidations;
    return kTrue;
  }
  // What happens to the child depends on who owns it. A view that came in through AddWidget is
  // destroyed, so pointers to its widgets are dead afterwards. A child from the panel's own
  // resource is only unlinked and lives on in its view.
  void RemoveWidget(int32 index) override {
    Widget* w = W();
    if (!w || index < 0 || index >= Length()) return;
    Widget* child = w->children[static_cast<size_t>(index)];
    // The child leaves the list before its view may be destroyed, so the panel never holds a
    // pointer to a dead widget.
    w->children.erase(w->children.begin() + index);
    child->parent = nullptr;
    auto owned = std::find_if(w->added.begin(), w->added.end(),
                              [&](const std::unique_ptr<ViewInstance>& v) { return v->Root() == child; });
    // Destroying the view also detaches its observers when it is shown, through ~ViewInstance.
    if (owned != w->added.end()) w->added.erase(owned);
    ++w->invalidations;
  }
  void ReleaseAll() override {
    Widget* w = W();
    if (!w) return;
    // Runs from the last index down, because RemoveWidget shifts the later children: going upwards
    // would skip the one after each removal. Children from the panel's own resource stay.
    for (int32 i = Length() - 1; i >= 0; --i) {
      Widget* child = w->children[static_cast<size_t>(i)];
      if (std::any_of(w->added.begin(), w->added.end(),
                      [&](const std::unique_ptr<ViewInstance>& v) { return v->Root() == child; }))
        RemoveWidget(i);
    }
  }
};

class WidgetParentImpl : public WidgetImpl<IWidgetParent> {
 public:
  using WidgetImpl::WidgetImpl;
  // Returns the parent without adding a reference. The outer parent counts only for a widget with
  // no parent, such as the root of a dialog's panel.
  IPMUnknown* GetParent() const override {
    Widget* w = W();
    if (!w) return nullptr;
    return w->parent ? static_cast<IPMUnknown*>(w->parent->boss) : w->outerParent;
  }
  // Starts at the parent, so the widget's own boss is never asked. For a button in a dialog's
  // panel it asks the panel, then the dialog, then stops. The interface found carries a reference
  // that the caller must release.
  IPMUnknown* QueryParentFor(const PMIID& interfaceID) const override {
    Widget* w = W();
    while (w) {
      IPMUnknown* parent = w->parent ? static_cast<IPMUnknown*>(w->parent->boss) : w->outerParent;
      if (!parent) return nullptr;
      if (IPMUnknown* found = parent->QueryInterface(interfaceID)) return found;
      w = w->parent;  // a dialog (the outer parent) has no parent of its own
    }
    return nullptr;
  }
};

class TextControlDataImpl : public WidgetImpl<ITextControlData> {
 public:
  using WidgetImpl::WidgetImpl;
  void SetString(const PMString& text, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* w = W();
    if (!w) return;
    // Setting a drop-down's text to one of its entries also selects that entry, so that GetString
    // and the selection agree.
    if (w->kind == "dropdown") {
      const int32 index = w->entries.Location(text);
      if (index >= 0) w->selected = index;
    }
    w->text = text;
    if (invalidate) ++w->invalidations;
    // Sent last, so an observer that reads the widget already gets the new text.
    if (notifyOfChange) Notify(w, kTextChangeStateMessage, kTextControlDataIID);
  }
  PMString GetString() const override {
    Widget* w = W();
    if (!w) return PMString();
    // A drop-down with a valid selection answers with the selected entry; the text set by
    // SetString serves only while nothing is selected.
    if (w->kind == "dropdown" && w->selected >= 0 && w->selected < w->entries.Length())
      return w->entries[static_cast<size_t>(w->selected)];
    return w->text;
  }
};

class PictureDataImpl : public WidgetImpl<IPictureData> {
 public:
  using WidgetImpl::WidgetImpl;
  void SetPictureFile(const IDFile& file) override {
    if (Widget* w = W()) w->pictureFile = file;
  }
  IDFile GetPictureFile() const override { return W() ? W()->pictureFile : IDFile(); }
};

class TriStateControlDataImpl : public WidgetImpl<ITriStateControlData> {
 public:
  using WidgetImpl::WidgetImpl;
  TriState GetState() const override { return W() ? static_cast<TriState>(W()->state) : kUnselected; }
  // Does not compare with the old state, so setting the same state again still notifies.
  void SetState(TriState state, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* w = W();
    if (!w) return;
    w->state = state;
    if (invalidate) ++w->invalidations;
    // There are two messages for the states: kSelected sends the true message and any other state
    // the false one.
    if (notifyOfChange)
      Notify(w, state == kSelected ? kTrueStateMessage : kFalseStateMessage, kTriStateControlDataIID);
  }
};

class TextValueImpl : public WidgetImpl<ITextValue> {
 public:
  using WidgetImpl::WidgetImpl;
  void SetTextFromValue(const PMReal& value, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* w = W();
    if (!w) return;
    w->text = PMString(stringnumeric::ToString(value, -1));
    // Marks the digits as literal text, so that a later Translate, as in Shown, does not treat
    // them as a key to look up.
    w->text.SetTranslatable(kFalse);
    if (invalidate) ++w->invalidations;
    if (notifyOfChange) Notify(w, kTextValueChangeMessage, kTextValueIID);
  }
  PMReal GetTextAsValue(bool16* error) const override {
    PMReal value = 0.0;
    const bool ok = W() && stringnumeric::FromString(WideString(W()->text), value) == kSuccess;
    // Makes sure a failed conversion gives exactly 0, whatever the parser left in the value. As 0
    // is also a valid number, only the error flag tells the two apart; it is written on success
    // too, and may be null.
    if (!ok) value = 0.0;
    if (error) *error = ok ? kFalse : kTrue;
    return value;
  }
};

class StringListControlDataImpl : public WidgetImpl<IStringListControlData> {
 public:
  using WidgetImpl::WidgetImpl;
  // The selection is dropped with the entries, since its index would mean nothing in a refilled
  // list. No change message is sent.
  void Clear(bool16 invalidate, bool16) override {
    if (Widget* w = W()) {
      w->entries.clear();
      w->selected = -1;
      if (invalidate) ++w->invalidations;
    }
  }
  void AddString(const PMString& entry, int32 index, bool16 invalidate, bool16) override {
    Widget* w = W();
    if (!w) return;
    // An index equal to the length appends, just as a negative or larger one does.
    if (index < 0 || index >= w->entries.Length()) {
      w->entries.push_back(entry);
    } else {
      w->entries.insert(w->entries.begin() + index, entry);
      // Keeps the same entry selected when one goes in at or before it: with entry 2 selected,
      // inserting at 1 makes the selection 3, while inserting at 3 leaves it at 2.
      if (w->selected >= index) ++w->selected;
    }
    if (invalidate) ++w->invalidations;
  }
  int32 Length() const override { return W() ? W()->entries.Length() : 0; }
  PMString GetString(int32 index) const override {
    Widget* w = W();
    if (!w || index < 0 || index >= w->entries.Length()) return PMString();
    return w->entries[static_cast<size_t>(index)];
  }
  int32 GetIndex(const PMString& entry) const override { return W() ? W()->entries.Location(entry) : -1; }
};

class DropDownListControllerImpl : public WidgetImpl<IDropDownListController> {
 public:
  using WidgetImpl::WidgetImpl;
  void Select(int32 index, bool16 invalidate, bool16 notifyOfChange) override {
    Widget* w = W();
    if (!w) return;
    // An index outside the list clears the selection to -1 instead of being refused, and the
    // message is still sent if asked for.
    w->selected = index >= 0 && index < w->entries.Length() ? index : -1;
    if (invalidate) ++w->invalidations;
    if (notifyOfChange) Notify(w, kPopupChangeStateMessage, kDropDownListControllerIID);
  }
  int32 GetSelected() const override { return W() ? W()->selected : -1; }
};

class StringListDataImpl : public WidgetImpl<IStringListData> {
 public:
  using WidgetImpl::WidgetImpl;
  void SetStringList(const K2Vector<PMString>& list) override {
    if (Widget* w = W()) w->stringList = list;
  }
  const K2Vector<PMString>& GetStringList() const override {
    // The method returns a reference, so the case without a widget needs a list that outlives the
    // call. Otherwise the reference leads to the widget's own list and is good only while the
    // widget lives.
    static const K2Vector<PMString> empty;
    return W() ? W()->stringList : empty;
  }
};

class TreeNodeIDDataImpl : public WidgetImpl<ITreeNodeIDData> {
 public:
  using WidgetImpl::WidgetImpl;
  NodeID_rv Get() const override { return W() ? W()->rowNode : kInvalidNodeID; }
  void Set(const NodeID& node) override {
    if (Widget* w = W()) w->rowNode = node;
  }
};

}  // namespace

void RegisterTreeViewImplementations(ObjectModel& model);   // TreeView.cpp
void RegisterDialogImplementations(ObjectModel& model);     // Dialogs.cpp

// ---- Views ----------------------------------------------------------------------------------

std::unique_ptr<ViewInstance> BuildView(const ViewResource& resource, Widget* owner, IPMUnknown* outerParent) {
  ObjectModel* model = CurrentObjectModel();
  // Without an object model no boss can be made, so there is no view either; this case is not
  // reported as a failure.
  if (!model) return nullptr;
  auto view = std::make_unique<ViewInstance>();
  view->resource = resource;
  view->owner = owner;
  const std::string what = "view " + std::to_string(resource.id.Get()) + " of plug-in " + Hex(resource.plugin.Get());

  // Makes one widget, gives it to the view and links it under its parent. On an unknown class it
  // reports, returns null and leaves the view as it was.
  auto make = [&](WidgetID id, const std::string& kind, ClassID classID, Widget* parent) -> Widget* {
    // A class given in the resource wins over the kind's own class, which lets a plug-in use its
    // own boss for, say, a button. The kind is kept beside it and still decides how the widget is
    // treated.
    const ClassID cls = classID != kInvalidClass ? classID : ClassOfKind(kind);
    if (cls == kInvalidClass || !model->HasClass(cls)) {
      ReportFailure(what + ": widget " + Hex(id.Get()) + " has no known class (kind \"" + kind + "\", class " +
                    Hex(cls.Get()) + ")");
      return nullptr;
    }
    auto widget = std::make_unique<Widget>();
    widget->boss = model->NewOwnedBoss(cls);
    widget->id = id;
    widget->kind = kind;
    widget->classID = cls;
    widget->parent = parent;
    widget->view = view.get();
    // From here on the boss's interfaces can find their widget. The raw pointers stored here and
    // in the parent's children stay good while the view's list grows, because only the owning
    // pointers move, not the widgets.
    Widgets()[widget->boss] = widget.get();
    if (parent) parent->children.push_back(widget.get());
    view->widgets.push_back(std::move(widget));
    return view->widgets.back().get();
  };

  // With an owner, the root also becomes one of the owner's children; this is how a tree view's
  // rows hang under it.
  Widget* root = make(resource.widgetID, resource.kind, resource.classID, owner);
  if (!root) return nullptr;
  root->outerParent = outerParent;
  root->frame = resource.frame;
  root->text = PMString(resource.title.c_str());
  for (const WidgetResource& entry : resource.widgets) {
    // An entry without a parent goes directly under the root.
    Widget* parent = entry.parent == kInvalidWidgetID ? root : nullptr;
    // Searches the widgets made so far and does not stop at a match, so of several with the same
    // id the last made becomes the parent. The root is left out, as it is reached by naming no
    // parent.
    if (!parent)
      for (auto& made : view->widgets)
        if (made.get() != root && made->id == entry.parent) parent = made.get();
    // Only this entry is dropped and the rest of the view is still built. Entries that name the
    // dropped widget as their parent find none in turn and are reported too.
    if (!parent) {
      ReportFailure(what + ": widget " + Hex(entry.id.Get()) + " names the parent " + Hex(entry.parent.Get()) +
                    ", which is not listed before it");
      continue;
    }
    // ReadWidget refuses an empty kind, so this default serves resources that were filled in some
    // other way.
    Widget* widget = make(entry.id, entry.kind.empty() ? "panel" : entry.kind, entry.classID, parent);
    if (!widget) continue;
    widget->text = PMString(entry.text.c_str());
    widget->enabled = entry.enabled;
    widget->visible = entry.visible;
    widget->state = entry.state;
    widget->secret = entry.secret;
    widget->frame = entry.frame;
    widget->frameBinding = entry.binding;
    for (const std::string& text : entry.entries) widget->entries.push_back(PMString(text.c_str()));
    // Goes by kind, not class, so a tree view with a plug-in's own class gets its rows and
    // selection too. Other code recognises a tree view by this pointer being set.
    if (widget->kind == "treeview") {
      widget->tree = std::make_unique<TreeState>();
      widget->tree->multiple = entry.multipleSelection;
      widget->tree->showRoot = entry.showRoot;
    }
  }
  return view;
}

namespace {
void ForEachObserver(ViewInstance* view, bool attach) {
  // Rows of the view's trees first when detaching, after their trees when attaching.
  std::vector<Widget*> widgets;
  for (auto& w : view->widgets) widgets.push_back(w.get());
  // Detaching runs in the opposite order to attaching, so children, which are listed after their
  // parents, let go first. Only the copied list is reversed; the view's own order stays.
  if (!attach) std::reverse(widgets.begin(), widgets.end());
  for (Widget* w : widgets) {
    if (!attach && w->tree)
      for (auto& row : w->tree->rows)
        if (row.view && row.view->shown) HideView(row.view.get());
    // The widget's observer, then the one that follows the active selection.
    for (PMIID iid : {kObserverIID, kActiveSelectionObserverIID}) {
      // Either observer may be absent, since a widget's class need not provide them.
      if (IObserver* observer = static_cast<IObserver*>(Peek(w, iid))) {
        if (attach) observer->AutoAttach();
        else observer->AutoDetach();
      }
    }
    // The rows are read after the tree's own observers are attached, so rows that come up during
    // the attaching are shown as well.
    if (attach && w->tree)
      for (auto& row : w->tree->rows)
        if (row.view && !row.view->shown) ShowView(row.view.get());
  }
}
}  // namespace

void ShowView(ViewInstance* view) {
  if (!view || view->shown) return;
  // Set before any observer runs, so a nested call for the same view returns at once and nothing
  // is attached twice.
  view->shown = true;
  ForEachObserver(view, true);
  // This second pass starts once all observers of the view are attached, so a widget told that its
  // window is shown can count on them. Counting by index, with the size read each time, copes with
  // a list that grows during a call.
  for (size_t i = 0; i < view->widgets.size(); ++i) {
    Widget* w = view->widgets[i].get();
    for (auto& added : w->added) ShowView(added.get());
    if (IControlView* control = ViewOf(w)) control->WindowShown();
  }
}

void HideView(ViewInstance* view) {
  if (!view || !view->shown) return;
  // Cleared first for the same reason as in ShowView: a nested call, or the view's destructor
  // later, does not detach a second time.
  view->shown = false;
  // Views added to the panels are hidden before this view's own observers go, the reverse of the
  // order in ShowView.
  for (auto& w : view->widgets)
    for (auto& added : w->added) HideView(added.get());
  ForEachObserver(view, false);
}

void LayoutTrees(ViewInstance* view) {
  if (!view) return;
  // Covers the trees of this view itself, not those in views added to its panels.
  for (size_t i = 0; i < view->widgets.size(); ++i)
    if (view->widgets[i]->tree) LayoutTree(view->widgets[i].get());
}

// These functions take any interface of a widget's boss, not just its control view, and do nothing
// or give a neutral answer when the boss is no widget.
bool IsWidgetBoss(const IPMUnknown* anyInterface) { return WidgetOf(anyInterface) != nullptr; }
WidgetID WidgetIDOf(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w ? w->id : kInvalidWidgetID;
}
void SetWidgetIDOf(const IPMUnknown* widget, WidgetID id) {
  if (Widget* w = WidgetOf(widget)) w->id = id;
}
bool16 IsWidgetEnabled(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w && w->enabled ? kTrue : kFalse;
}
void EnableWidget(const IPMUnknown* widget, bool16 enable, bool16 invalidate) {
  if (Widget* w = WidgetOf(widget)) {
    w->enabled = enable != kFalse;
    if (invalidate) ++w->invalidations;
  }
}
bool16 IsWidgetVisible(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w && w->visible ? kTrue : kFalse;
}
void ShowWidget(const IPMUnknown* widget, bool16 show) {
  if (Widget* w = WidgetOf(widget)) {
    w->visible = show != kFalse;
    ++w->invalidations;
  }
}
void InvalidateWidget(const IPMUnknown* widget) {
  if (Widget* w = WidgetOf(widget)) ++w->invalidations;
}
bool16 IsWidgetHilited(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w && w->hilited ? kTrue : kFalse;
}
namespace {
// Passes the highlight to every widget below, including views added later by AddWidget, since they
// are in the children too. Clearing it works the same way, so a child's own earlier highlight is
// not kept.
void Hilite(Widget* w, bool on) {
  w->hilited = on;
  for (Widget* child : w->children) Hilite(child, on);
}
}  // namespace
void HiliteWidget(const IPMUnknown* widget, bool16 hilite) {
  if (Widget* w = WidgetOf(widget)) Hilite(w, hilite != kFalse);
}
PMRect WidgetFrame(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w ? w->frame : PMRect();
}
namespace {
// One direction of a child's binding: stretched when bound to both sides, moved when bound to the
// far side only.
void Follow(int32 binding, int32 nearSide, int32 farSide, double delta, PMReal* start, PMReal* end) {
  // With a delta of 10, a child bound to both sides keeps its start and its end moves by 10, so it
  // grows. Bound to the far side only, both move by 10 and the size stays. Bound to the near side
  // or to none, it stays put.
  if (!(binding & farSide)) return;
  if (!(binding & nearSide)) *start = *start + delta;
  *end = *end + delta;
}

void SetFrame(Widget* w, const PMRect& frame) {
  // The differences have to be taken before the new frame is stored. Only the size counts, because
  // children's frames are relative to this widget: a mere move changes none of them.
  const double dw = double(frame.Width()) - double(w->frame.Width());
  const double dh = double(frame.Height()) - double(w->frame.Height());
  w->frame = frame;
  if (dw == 0 && dh == 0) return;
  for (Widget* child : w->children) {
    PMReal left = child->frame.Left(), top = child->frame.Top();
    PMReal right = child->frame.Right(), bottom = child->frame.Bottom();
    // A panel widened from 200 to 250 gives a delta of 50. A child from 10 to 190 then runs from
    // 10 to 240 with binding 3, and from 60 to 240 with binding 2.
    Follow(child->frameBinding, 1, 2, dw, &left, &right);
    Follow(child->frameBinding, 4, 8, dh, &top, &bottom);
    const PMRect moved(left, top, right, bottom);
    // The recursion hands on the child's own change in size, not the panel's. A child that only
    // moved ends it at once, and its own children stay as they are.
    if (moved != child->frame) SetFrame(child, moved);
  }
}
}  // namespace

void SetWidgetFrame(const IPMUnknown* widget, const PMRect& frame, bool16 invalidate) {
  if (Widget* w = WidgetOf(widget)) {
    // Children may get new frames here too, but only this widget's invalidation is counted.
    SetFrame(w, frame);
    if (invalidate) ++w->invalidations;
  }
}
int32 WidgetFrameBinding(const IPMUnknown* widget) {
  Widget* w = WidgetOf(widget);
  return w ? w->frameBinding : 0;
}
void SetWidgetFrameBinding(const IPMUnknown* widget, int32 binding) {
  // Moves nothing by itself; the binding takes effect the next time the parent changes size.
  if (Widget* w = WidgetOf(widget)) w->frameBinding = binding;
}

}  // namespace host::ui

namespace host {

void RegisterUserInterfaceImplementations(ObjectModel& model) {
  using namespace host::ui;
  // Each implementation is registered under the id that the class definitions below refer to. A
  // new interface needs both: its registration here and a binding in each class that offers it.
  RegisterHostImpl<ControlViewImpl>(model, kControlViewWidgetImpl);
  RegisterHostImpl<PanelControlDataImpl>(model, kPanelControlDataImpl);
  RegisterHostImpl<WidgetParentImpl>(model, kWidgetParentImpl);
  RegisterHostImpl<TextControlDataImpl>(model, kTextControlDataImpl);
  RegisterHostImpl<TriStateControlDataImpl>(model, kTriStateControlDataImpl);
  RegisterHostImpl<TextValueImpl>(model, kTextValueImpl);
  RegisterHostImpl<StringListControlDataImpl>(model, kStringListControlDataImpl);
  RegisterHostImpl<DropDownListControllerImpl>(model, kDropDownListControllerImpl);
  RegisterHostImpl<StringListDataImpl>(model, kStringListDataImpl);
  RegisterHostImpl<TreeNodeIDDataImpl>(model, kTreeNodeIDDataImpl);
  RegisterHostImpl<PictureDataImpl>(model, kPictureDataImpl);
  RegisterTreeViewImplementations(model);
  RegisterDialogImplementations(model);

  // Bindings shared by several of the classes below, so a change to one reaches each class that
  // lists it.
  const InterfaceBinding view{kControlViewIID, kControlViewWidgetImpl};
  const InterfaceBinding parent{kWidgetParentIID, kWidgetParentImpl};
  const InterfaceBinding subject{kSubjectIID, kSubjectImpl};
  const InterfaceBinding panel{kPanelControlDataIID, kPanelControlDataImpl};
  const InterfaceBinding text{kTextControlDataIID, kTextControlDataImpl};
  const InterfaceBinding triState{kTriStateControlDataIID, kTriStateControlDataImpl};
  // Panels carry the node data as well, so a tree row whose root is a panel can tell which node it
  // shows.
  model.DefineClass({kPanelWidgetBoss, kInvalidClass, {view, parent, subject, panel, {kTreeNodeIDDataIID, kTreeNodeIDDataImpl}}});
  // Built on the panel class, so it has the panel's interfaces and adds the dialog controller to
  // them.
  model.DefineClass({kDialogPanelBoss, kPanelWidgetBoss, {{kDialogControllerIID, kDialogControllerImpl}}});
  model.DefineClass({kPalettePanelBoss, kPanelWidgetBoss, {}});
  model.DefineClass({kButtonWidgetBoss, kInvalidClass, {view, parent, subject, triState, text}});
  model.DefineClass({kStaticTextWidgetBoss, kInvalidClass, {view, parent, subject, text}});
  model.DefineClass({kEditBoxWidgetBoss, kInvalidClass, {view, parent, subject, text}});
  model.DefineClass({kDropDownListWidgetBoss, kInvalidClass,
                     {view, parent, subject, text, {kStringListControlDataIID, kStringListControlDataImpl},
                      {kDropDownListControllerIID, kDropDownListControllerImpl}}});
  model.DefineClass({kCheckBoxWidgetBoss, kInvalidClass, {view, parent, subject, triState, text}});
  model.DefineClass({kNumberEditBoxWidgetBoss, kInvalidClass, {view, parent, subject, text, {kTextValueIID, kTextValueImpl}}});
  model.DefineClass({kPictureWidgetBoss, kInvalidClass, {view, parent, subject, {kPictureDataIID, kPictureDataImpl}}});
  // A tree view has the panel interface too, because its rows are its children and are reached by
  // index or id like those of a panel.
  model.DefineClass({kTreeViewWidgetBoss, kInvalidClass,
                     {view, parent, subject, panel, {kTreeViewControllerIID, kTreeViewControllerImpl},
                      {kTreeViewMgrIID, kTreeViewMgrImpl}, {kStringListDataIID, kStringListDataImpl}}});
  model.DefineClass({kDialogBoss, kInvalidClass, {{kDialogIID, kDialogImpl}, {kWindowIID, kWindowImpl}}});
  // Added to bosses defined elsewhere. The panel manager is offered by both the session and the
  // utils boss, through the same implementation.
  model.AddInterfaces(kSessionBoss, {{kDialogMgrIID, kDialogMgrImpl}, {kPanelMgrIID, kPanelMgrImpl}});
  model.AddInterfaces(kUtilsBoss, {{kPanelMgrIID, kPanelMgrImpl}});
}

void EndUserInterface() {
  // The pointer is cleared only after the delete, so a destructor that calls State() during a
  // running session gets this same object instead of making a second one. Deleting is harmless
  // when no state was ever made, and the next State() call in a session starts afresh.
  delete ui::gState;
  ui::gState = nullptr;
}

}  // namespace host
