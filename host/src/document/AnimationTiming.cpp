// The triggers and page events of page-item animations (IAnimationTiming.h). Both are kept with
// the item's animation; the timing owner (the item's spread) answers for its page events by
// walking its items in hierarchy order.
#include <functional>

#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IAnimationTiming.h"

namespace host::doc {

namespace {

// Triggers and page event flags are read and edited through one gate: Animated resolves a
// reference to a spline or group whose animation preset is set, a setter checks its codes before
// it writes, and Changed then marks the model and notifies the item's subject. The place of an
// item among its spread's page events is not stored but counted from the tree on request, so a
// moved item or a changed flag needs no upkeep. GetTimingOwner finds the spread that
// GetPageEventPosition expects as owner.
class AnimationTimingUtilsImpl : public CPMUnknown<IAnimationTimingUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 GetTriggers(const UIDRef& item, K2Vector<int32>* triggers) const override {
    const Node* n = Animated(item);
    if (!n) return kFalse;
    // With triggers null the answer still tells whether the item is animated.
    if (triggers) triggers->assign(n->graphic->animation->triggers.begin(), n->graphic->animation->triggers.end());
    return kTrue;
  }
  ErrorCode SetTriggers(const UIDRef& item, const K2Vector<int32>& triggers) override {
    Node* n = Animated(item);
    if (!n) return kFailure;
    // The whole list is checked before the old one is replaced, so a bad code leaves the triggers
    // as they were; an empty list passes and clears them.
    for (int32 code : triggers)
      if (code < 0 || code > kMaxTriggerCode) return kFailure;
    n->graphic->animation->triggers.assign(triggers.begin(), triggers.end());
    return Changed(item);
  }
  ErrorCode SetOnPageEvent(const UIDRef& item, int32 pageEvent, bool16 on) override {
    Node* n = Animated(item);
    if (!n || (pageEvent != kPageLoad && pageEvent != kPageClick)) return kFailure;
    (pageEvent == kPageLoad ? n->graphic->animation->onPageLoad : n->graphic->animation->onPageClick) = on != 0;
    return Changed(item);
  }
  UIDRef GetTimingOwner(const UIDRef& item) const override {
    const Model* m = ModelOf(item);
    UID uid = item.GetUID();
    // Up the hierarchy to the spread (or master spread).
    for (int depth = 0; m && depth < 1024; ++depth) {
      // The item itself is tested first, so a spread is its own owner; the depth bound ends the
      // walk should the parents form a ring.
      const Node* n = m->Get(uid);
      if (!n) break;
      if (n->kind == NodeKind::kSpread || n->kind == NodeKind::kMasterSpread) return UIDRef(item.GetDataBase(), uid);
      uid = n->parent;
    }
    return kInvalidUIDRef;
  }
  int32 GetPageEventPosition(const UIDRef& owner, int32 pageEvent, const UIDRef& item) const override {
    const Model* m = ModelOf(owner);
    const Node* spread = m ? m->Get(owner.GetUID()) : nullptr;
    if (!spread || (spread->kind != NodeKind::kSpread && spread->kind != NodeKind::kMasterSpread) ||
        owner.GetDataBase() != item.GetDataBase() || (pageEvent != kPageLoad && pageEvent != kPageClick))
      return -1;
    int32 position = 0, found = -1;
    std::function<void(UID, int)> walk = [&](UID uid, int depth) {
      const Node* n = m->Get(uid);
      if (!n || found >= 0 || depth > 1024) return;
      // An item counts before its children. With A and C set for page load and B between them not,
      // C is at 1 and B gets -1.
      if (!n->graphic->animation->preset.empty() && (pageEvent == kPageLoad ? n->graphic->animation->onPageLoad : n->graphic->animation->onPageClick)) {
        if (uid == item.GetUID()) found = position;
        ++position;
      }
      for (UID child : n->children) walk(child, depth + 1);
    };
    for (UID layer : spread->children) walk(layer, 0);
    return found;
  }

 private:
  // A spline or group that has an animation; null for anything else.
  static Node* Animated(const UIDRef& item) {
    Model* m = ModelOf(item);
    Node* n = m ? m->Get(item.GetUID()) : nullptr;
    const Node* read = n;  // a read makes no part
    return read && (read->kind == NodeKind::kSpline || read->kind == NodeKind::kGroup) &&
                   !read->graphic->animation->preset.empty()
               ? n
               : nullptr;
  }
  static ErrorCode Changed(const UIDRef& item) {
    // ModelOf is not tested here: the callers have resolved the item through Animated just before.
    ModelOf(item)->Touch();
    NotifySubject(item, kDirectChange, kAnimationTimingUtilsIID);
    return kSuccess;
  }
};

}  // namespace

void RegisterAnimationTiming(Registrar& r) {
  r.Impl<AnimationTimingUtilsImpl>(kAnimationTimingUtilsImpl);
  r.Model().AddInterfaces(kUtilsBoss, {InterfaceBinding{kAnimationTimingUtilsIID, ImplementationID(kAnimationTimingUtilsImpl)}});
}

}  // namespace host::doc
