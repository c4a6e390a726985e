// Motion presets and page-item animations, and form fields: buttons and multi-state objects.
#include <algorithm>
#include <cmath>
#include <utility>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "IInteractive.h"
#include "ISession.h"
#include "host/Journal.h"

namespace host::doc {

namespace {

// The application's motion presets, in list order. The first sits at position 0.
constexpr const char16_t* kPresetNames[] = {u"Appear",           u"Fade In",           u"Fade Out",
                                            u"Fly-in from Left", u"Fly-in from Right", u"Fly-in from Top",
                                            u"Fly-in from Bottom", u"Grow",            u"Shrink",
                                            u"Spin",             u"Zoom In"};
constexpr int32 kPresetCount = static_cast<int32>(sizeof kPresetNames / sizeof kPresetNames[0]);

// The presets list of the session's workspace: the preset objects are made in the session's
// database the first time the list is asked for them.
class MotionPresetListImpl : public CPMUnknown<IMotionPresetList> {
 public:
  using CPMUnknown::CPMUnknown;
  // The count comes from the name table, so it is known before any preset object has been made.
  int32 GetCount() const override { return kPresetCount; }
  // A position outside the table gives an empty name. The name is marked untranslatable, so it
  // stays the same text that FindByName compares with.
  PMString GetNthName(int32 position) const override {
    PMString name = position >= 0 && position < kPresetCount ? PMString(std::u16string(kPresetNames[position])) : PMString();
    name.SetTranslatable(kFalse);
    return name;
  }
  // The match is exact, including case: "Fade In" gives 1, "fade in" gives -1.
  int32 FindByName(const PMString& name) const override {
    for (int32 i = 0; i < kPresetCount; ++i)
      if (name.GetUTF16() == kPresetNames[i]) return i;
    return -1;
  }
  UID GetNthPresetUID(int32 position) const override {
    if (position < 0 || position >= kPresetCount) return kInvalidUID;
    // The objects are made only after the position has proved valid, so a bad position creates
    // nothing in the database.
    Make();
    return fPresets[static_cast<size_t>(position)];
  }
  IDataBase* GetDataBase() const override { return ::GetDataBase(this); }

 private:
  // Runs its loop once at most: a filled list or a missing database ends it early. UIDs are added
  // in table order, so index i of fPresets belongs to kPresetNames[i].
  void Make() const {
    if (!fPresets.empty() || !GetDataBase()) return;
    for (int32 i = 0; i < kPresetCount; ++i) fPresets.push_back(GetDataBase()->NewUID(kMotionPresetBoss));
  }
  // Mutable because the const lookup fills it on first use.
  mutable std::vector<UID> fPresets;
};

class MotionPresetUtilsImpl : public CPMUnknown<IMotionPresetUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Only a null database selects the workspace's list; a real one gets null. The pointer comes
  // from QueryInterface, so the caller owns a reference and should hold it in an InterfacePtr, as
  // ApplyMotionPreset does.
  IMotionPresetList* QueryMotionPresetList(IDataBase* db) const override {
    if (db) return nullptr;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return workspace ? static_cast<IMotionPresetList*>(workspace->QueryInterface(kMotionPresetListIID)) : nullptr;
  }
};

bool IsFinitePoint(const PMPoint& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); }

// Edits the animation record of a spline or group directly, without a command. An item counts as
// animated once its preset name is non-empty, so ApplyMotionPreset must succeed before any of the
// setters will.
class AnimationUtilsImpl : public CPMUnknown<IAnimationUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  ErrorCode ApplyMotionPreset(const UIDRef& item, IDataBase* presetDataBase, UID preset) override {
    Node* n = Item(item);
    // Asks its own object for the preset utilities, which works because both interfaces are added
    // to kUtilsBoss below.
    InterfacePtr<IMotionPresetUtils> utils(this, kMotionPresetUtilsIID);
    InterfacePtr<IMotionPresetList> list(utils ? utils->QueryMotionPresetList(nullptr) : nullptr);
    // A UID means something only within its database, so a preset from any database but the list's
    // own is refused.
    if (!n || !list || list->GetDataBase() != presetDataBase) return kFailure;
    for (int32 i = 0; i < list->GetCount(); ++i)
      if (list->GetNthPresetUID(i) == preset) {
        *n->graphic->animation = Animation();
        // The record was reset to its defaults just before, so applying a preset, even the same
        // one again, drops the earlier duration, path and key frames. What is stored is the name,
        // not the UID.
        n->graphic->animation->preset = list->GetNthName(i).GetUTF16();
        return Changed(item);
      }
    return kFailure;
  }
  ErrorCode SetDuration(const UIDRef& item, PMReal seconds) override {
    // Zero and the maximum itself are accepted; a negative, infinite or NaN duration fails and
    // changes nothing.
    return Set(item, std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxAnimationDuration,
               [&](Animation& a) { a.duration = seconds; });
  }
  ErrorCode SetHideAfterAnimating(const UIDRef& item, bool16 hide) override {
    return Set(item, true, [&](Animation& a) { a.hideAfter = hide != 0; });
  }
  ErrorCode SetHideUntilAnimated(const UIDRef& item, bool16 hide) override {
    return Set(item, true, [&](Animation& a) { a.hideUntil = hide != 0; });
  }
  ErrorCode SetPlayCount(const UIDRef& item, int32 count) override {
    return Set(item, count >= 1, [&](Animation& a) { a.plays = count; });
  }
  ErrorCode SetLoop(const UIDRef& item, bool16 loop) override {
    return Set(item, true, [&](Animation& a) { a.loop = loop != 0; });
  }
  ErrorCode SetEaseType(const UIDRef& item, int32 ease) override {
    return Set(item, ease >= 0 && ease <= 3, [&](Animation& a) { a.ease = ease; });
  }
  ErrorCode SetAnimateMode(const UIDRef& item, int32 mode) override {
    return Set(item, mode >= 0 && mode <= 2, [&](Animation& a) { a.mode = mode; });
  }
  // Replaces the whole path. An empty list passes the check and clears it.
  ErrorCode SetMotionPath(const UIDRef& item, const K2Vector<PMPathPoint>& points) override {
    bool finite = true;
    // The three points of each entry must be finite, but only the anchor is held to the layout
    // limit. One bad point rejects the whole path, and the old one stays.
    for (const PMPathPoint& p : points)
      finite = finite && IsFinitePoint(p.left) && IsFinitePoint(p.anchor) && IsFinitePoint(p.right) &&
               std::fabs(p.anchor.X()) <= kMaxLayoutCoordinate && std::fabs(p.anchor.Y()) <= kMaxLayoutCoordinate;
    return Set(item, finite, [&](Animation& a) {
      a.path.clear();
      // Point types are translated between the two enums: kCS becomes smooth, kCK a corner and
      // anything else a line. GetAnimation translates them back.
      for (const PMPathPoint& p : points)
        a.path.push_back({p.left, p.anchor, p.right, static_cast<PathPoint::Type>(p.type == PMPathPoint::kCS   ? PathPoint::kSmooth
                                                                                  : p.type == PMPathPoint::kCK ? PathPoint::kCorner
                                                                                                               : PathPoint::kLine)});
    });
  }
  ErrorCode SetKeyFrames(const UIDRef& item, int32 property, const K2Vector<AnimationKeyFrame>& keyFrames) override {
    // The lambda below indexes an array with property, so this range check must come first; Set
    // doesn't run the lambda when valid is false.
    bool valid = property >= 0 && property < Animation::kKeyFrameProperties;
    for (const AnimationKeyFrame& k : keyFrames) valid = valid && k.frame >= 0 && std::isfinite(k.value);
    return Set(item, valid, [&](Animation& a) {
      // Only the chosen property's list is replaced; the other properties keep their key frames,
      // and an empty input clears just this one.
      a.keyFrames[property].clear();
      for (const AnimationKeyFrame& k : keyFrames) a.keyFrames[property].push_back({k.frame, k.value});
    });
  }
  bool16 GetAnimation(const UIDRef& item, AnimationRecord* record) const override {
    const Node* n = Item(item);
    if (!n || n->graphic->animation->preset.empty()) return kFalse;
    // A null record turns the call into a plain question whether the item is animated.
    if (!record) return kTrue;
    const Animation& a = *n->graphic->animation;
    record->preset = PMString(a.preset);
    record->preset.SetTranslatable(kFalse);
    record->duration = a.duration;
    record->hideAfterAnimating = a.hideAfter ? kTrue : kFalse;
    record->hideUntilAnimated = a.hideUntil ? kTrue : kFalse;
    record->playCount = a.plays;
    record->loop = a.loop ? kTrue : kFalse;
    record->ease = a.ease;
    record->mode = a.mode;
    // The caller's record may be reused, so its lists are emptied before they are filled;
    // otherwise old points would remain in front.
    record->motionPath.clear();
    for (const PathPoint& p : a.path) {
      PMPathPoint point;
      point.left = p.left;
      point.anchor = p.anchor;
      point.right = p.right;
      point.type = p.type == PathPoint::kSmooth ? PMPathPoint::kCS : p.type == PathPoint::kCorner ? PMPathPoint::kCK : PMPathPoint::kL;
      record->motionPath.push_back(point);
    }
    // The order fixes what the property index of SetKeyFrames means: 0 opacity, 1 rotation, 2 x, 3
    // y. The array needs an entry for each of the kKeyFrameProperties.
    K2Vector<AnimationKeyFrame>* lists[] = {&record->opacityKeyFrames, &record->rotationKeyFrames, &record->xKeyFrames,
                                            &record->yKeyFrames};
    for (int32 property = 0; property < Animation::kKeyFrameProperties; ++property) {
      lists[property]->clear();
      for (const auto& [frame, value] : a.keyFrames[property]) lists[property]->push_back({frame, value});
    }
    return kTrue;
  }

 private:
  // A page item that draws (a spline or a group); null for anything else.
  static Node* Item(const UIDRef& item) {
    Model* m = ModelOf(item);
    Node* n = m ? m->Get(item.GetUID()) : nullptr;
    return n && (n->kind == NodeKind::kSpline || n->kind == NodeKind::kGroup) ? n : nullptr;
  }
  // Common path of the setters: the item must draw, must already have a preset, and the caller's
  // check must have passed. Only then does change run, so a failure leaves the record as it was
  // and sends no notification.
  template <class Change>
  ErrorCode Set(const UIDRef& item, bool valid, Change change) {
    Node* n = Item(item);
    if (!n || std::as_const(*n).graphic->animation->preset.empty() || !valid) return kFailure;
    change(*n->graphic->animation);
    return Changed(item);
  }
  // Called after a successful change only, when Item has already found the model; that is why
  // ModelOf is used here without a null test.
  static ErrorCode Changed(const UIDRef& item) {
    ModelOf(item)->Touch();
    NotifySubject(item, kDirectChange, kAnimationUtilsIID);
    return kSuccess;
  }
};

// ---- Form fields ---------------------------------------------------------------------------

std::u16string StateName(size_t position) {
  // Positions count from 0 and names from 1, so position 0 gives "State 1". The digits are ASCII
  // and can be widened one by one.
  const std::string number = std::to_string(position + 1);
  return u"State " + std::u16string(number.begin(), number.end());
}

// Page items that may go into a form field: splines and groups (form fields too) of the database.
bool FormItems(const Model& m, const UIDList& items) {
  // An empty list is refused, which lets the convert step read the first item without a further
  // check.
  if (items.IsEmpty()) return false;
  for (int32 i = 0; i < items.Length(); ++i) {
    const Node* n = m.Get(items.At(i));
    // The parent must exist too, because the item is going to be taken out of its parent's
    // children.
    if (!n || (n->kind != NodeKind::kSpline && n->kind != NodeKind::kGroup) || !m.Get(n->parent)) return false;
  }
  return true;
}

// Goes by the class, not the node kind, since buttons and ordinary groups are of kind kGroup as
// well.
Node* MultiStateObject(Model* m, const UIDRef& object) {
  Node* n = m ? m->Get(object.GetUID()) : nullptr;
  return n && n->cls == kMultiStateObjectItemBoss ? n : nullptr;
}

void Erase(std::vector<UID>& list, UID uid) { list.erase(std::remove(list.begin(), list.end(), uid), list.end()); }

// The do step of every form-field change (args.what): "button" and "multi-state object" convert
// the items; "add states" moves the items into args.target; "delete state" and "rename state"
// change the state at args.integer of args.target.
void DoFormField(ICommand* self, DocCmdArgs& a, const UIDList& items) {
  // A conversion has no target object yet, so its model comes from the items; the other operations
  // find theirs through the target.
  Model* m = ModelOf(a.what == "button" || a.what == "multi-state object" ? items.GetDataBase() : a.target.GetDataBase());
  if (!m) return Fail();
  if (a.what == "button" || a.what == "multi-state object") {
    if (!FormItems(*m, items)) return Fail();
    // The items must share one parent, as the new object takes a single place in that parent's
    // children.
    const UID parent = m->Get(items.At(0))->parent;
    for (int32 i = 0; i < items.Length(); ++i)
      if (m->Get(items.At(i))->parent != parent) return Fail();
    const bool states = a.what == "multi-state object";
    // Made with kind kGroup, so a form field can itself be animated or go into another form field.
    const UID form = m->New(states ? kMultiStateObjectItemBoss : kPushButtonItemBoss, NodeKind::kGroup);
    if (form == kInvalidUID) return Fail();
    Node* p = m->Get(parent);
    // The object takes the place of the lowest of its items; the items keep their order.
    size_t at = p->children.size();
    // Finds the smallest index among the items. With children A, B, C, D and items D and B, at
    // becomes 1, and the result is A, the new object, C.
    for (int32 i = 0; i < items.Length(); ++i) {
      const auto found = std::find(p->children.begin(), p->children.end(), items.At(i));
      if (found != p->children.end()) at = std::min(at, static_cast<size_t>(found - p->children.begin()));
    }
    // Walking the parent's children rather than the item list gives the stacking order: D and B
    // come out as B, D. The inner search keeps an item that was passed twice from being moved
    // twice.
    std::vector<UID> moved;
    for (UID child : p->children)
      for (int32 i = 0; i < items.Length(); ++i)
        if (child == items.At(i) && std::find(moved.begin(), moved.end(), child) == moved.end()) moved.push_back(child);
    for (UID item : moved) Erase(p->children, item);
    // Keeps the insert position inside the list, which has become shorter by the moved items.
    at = std::min(at, p->children.size());
    p->children.insert(p->children.begin() + static_cast<std::ptrdiff_t>(at), form);
    Node* f = m->Get(form);
    f->parent = parent;
    for (UID item : moved) {
      m->Get(item)->parent = form;
      f->children.push_back(item);
    }
    // A multi-state object made from a single item gets a copy of it as second state. If the copy
    // fails, the object is still made, with one state.
    if (states && moved.size() == 1) {
      const UID copy = CopyItem(*m, moved.front(), form);
      if (copy != kInvalidUID) m->Get(form)->children.push_back(copy);
    }
    // Looked up again after the copy, which may have added nodes to the model, instead of relying
    // on the earlier pointer.
    f = m->Get(form);
    // One name per child, in the same order: a state is addressed by one index into both children
    // and stateNames. A button gets no state names.
    if (states)
      for (size_t i = 0; i < f->children.size(); ++i) f->graphic->stateNames.push_back(StateName(i));
    a.result = UIDRef(m->DB(), form);
    a.added = {form};
    // Lists the items that were moved, not the copy made for the second state.
    a.changed = moved;
    self->SetItemList(UIDList(a.result));
  } else if (a.what == "add states") {
    Node* mso = MultiStateObject(m, a.target);
    if (!mso || items.GetDataBase() != a.target.GetDataBase() || !FormItems(*m, items)) return Fail();
    // Climbs from each item through its parents. Meeting the target means the item is the object
    // itself or already inside it. The loop finishes before the first item moves, so a refusal
    // changes nothing.
    for (int32 i = 0; i < items.Length(); ++i)
      for (UID up = items.At(i); up != kInvalidUID; up = m->Get(up) ? m->Get(up)->parent : kInvalidUID)
        if (up == a.target.GetUID()) return Fail();  // a state of this object, or the object itself
    for (int32 i = 0; i < items.Length(); ++i) {
      const UID item = items.At(i);
      // The item leaves its old parent's children before its parent field is overwritten, since
      // that field is the only way to find the old parent here.
      Erase(m->Get(m->Get(item)->parent)->children, item);
      m->Get(item)->parent = a.target.GetUID();
      mso = m->Get(a.target.GetUID());
      mso->children.push_back(item);
      // The child is already counted, so the name follows from its position: a third state is
      // called "State 3".
      mso->graphic->stateNames.push_back(StateName(mso->children.size() - 1));
      a.changed.push_back(item);
    }
  } else {
    Node* mso = MultiStateObject(m, a.target);
    // Renaming and deleting share this check, so the index is known to be valid before either one
    // uses it.
    if (!mso || a.integer < 0 || a.integer >= static_cast<int32>(mso->children.size())) return Fail();
    const size_t index = static_cast<size_t>(a.integer);
    if (a.what == "rename state") {
      mso->graphic->stateNames[index] = a.text;
      a.changed = {a.target.GetUID()};
    } else if (a.what == "delete state") {
      // The last state can't be deleted: the object keeps at least one.
      if (mso->children.size() < 2) return Fail();
      // The UID is read first because it is needed both for the deletion and for the report in
      // a.deleted. The name at the same index goes too, or later names would shift against their
      // states.
      const UID state = mso->children[index];
      mso->graphic->stateNames.erase(mso->graphic->stateNames.begin() + static_cast<std::ptrdiff_t>(index));
      DeleteItem(*m, state);
      a.deleted = {state};
    } else {
      return Fail();
    }
  }
  // Reached only on success; the failing branches return earlier, so they don't mark the document
  // as changed.
  m->Touch();
}

class FormFieldUtilsImpl : public CPMUnknown<IFormFieldUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Accepts the two form classes only and turns the class into the operation name that DoFormField
  // tests. converted is written only when the command succeeds.
  ErrorCode ConvertToFormField(const UIDList& items, ClassID formClass, UIDList* converted) override {
    if (formClass != kPushButtonItemBoss && formClass != kMultiStateObjectItemBoss) return kFailure;
    DocCmdArgs args;
    args.what = formClass == kPushButtonItemBoss ? "button" : "multi-state object";
    DocCmdArgs after;
    const ErrorCode result = ProcessDocCommand(kFormFieldCmdBoss, args, items, &after);
    if (result == kSuccess && converted) *converted = UIDList(after.result);
    return result;
  }
  ErrorCode AddItemsAsStates(const UIDRef& multiStateObject, const UIDList& items) override {
    DocCmdArgs args;
    args.what = "add states";
    args.target = multiStateObject;
    return ProcessDocCommand(kFormFieldCmdBoss, args, items);
  }
  // Gives 0 for anything that isn't a multi-state object, so a caller can't tell the two cases
  // apart by the count.
  int32 GetStateCount(const UIDRef& multiStateObject) const override {
    const Node* mso = MultiStateObject(ModelOf(multiStateObject), multiStateObject);
    return mso ? static_cast<int32>(mso->children.size()) : 0;
  }
  UIDRef GetNthState(const UIDRef& multiStateObject, int32 index) const override {
    const Node* mso = MultiStateObject(ModelOf(multiStateObject), multiStateObject);
    if (!mso || index < 0 || index >= static_cast<int32>(mso->children.size())) return kInvalidUIDRef;
    return UIDRef(multiStateObject.GetDataBase(), mso->children[static_cast<size_t>(index)]);
  }
  // A bad object or index gives an empty name rather than an error. The name is document content
  // and so is marked untranslatable.
  PMString GetStateName(const UIDRef& multiStateObject, int32 index) const override {
    const Node* mso = MultiStateObject(ModelOf(multiStateObject), multiStateObject);
    PMString name;
    if (mso && index >= 0 && index < static_cast<int32>(mso->graphic->stateNames.size()))
      name = PMString(mso->graphic->stateNames[static_cast<size_t>(index)]);
    name.SetTranslatable(kFalse);
    return name;
  }
  ErrorCode DeleteState(const UIDRef& multiStateObject, int32 index) override {
    DocCmdArgs args;
    args.what = "delete state";
    args.target = multiStateObject;
    args.integer = index;
    // The item list is empty and only carries the database; the object and index travel in args,
    // and DoFormField does the checking.
    return ProcessDocCommand(kFormFieldCmdBoss, args, UIDList(multiStateObject.GetDataBase()));
  }
  ErrorCode RenameState(const UIDRef& multiStateObject, int32 index, const PMString& name) override {
    DocCmdArgs args;
    args.what = "rename state";
    args.target = multiStateObject;
    args.integer = index;
    // DoFormField takes the new name from text; value holds the same name in UTF-8.
    args.text = name.GetUTF16();
    args.value = name.GetUTF8String();
    return ProcessDocCommand(kFormFieldCmdBoss, args, UIDList(multiStateObject.GetDataBase()));
  }
};

}  // namespace

void RegisterInteractive(Registrar& r) {
  r.Impl<MotionPresetListImpl>(kMotionPresetListImpl);
  r.Impl<MotionPresetUtilsImpl>(kMotionPresetUtilsImpl);
  r.Impl<AnimationUtilsImpl>(kAnimationUtilsImpl);
  r.Impl<FormFieldUtilsImpl>(kFormFieldUtilsImpl);
  r.Impl<DocCommand<&DoFormField>>(kFormFieldCmdImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kMotionPresetBoss, kInvalidClass, {}});
  // Both form classes derive from the group item, which matches the kGroup kind their nodes are
  // made with.
  model.DefineClass({kPushButtonItemBoss, kGroupItemBoss, {}});
  model.DefineClass({kMultiStateObjectItemBoss, kGroupItemBoss, {}});
  model.DefineClass({kFormFieldCmdBoss, kInvalidClass,
                     {b(kCommandIID, kFormFieldCmdImpl), b(kItemAttrCmdDataIID, kItemCmdDataImpl)}});
  // The list belongs to the workspace, which is where QueryMotionPresetList looks for it.
  model.AddInterfaces(kWorkspaceBoss, {b(kMotionPresetListIID, kMotionPresetListImpl)});
  model.AddInterfaces(kUtilsBoss, {b(kMotionPresetUtilsIID, kMotionPresetUtilsImpl),
                                   b(kAnimationUtilsIID, kAnimationUtilsImpl), b(kFormFieldUtilsIID, kFormFieldUtilsImpl)});
}

}  // namespace host::doc
