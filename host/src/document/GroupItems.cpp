// Groups that change after they were made: an item added to an existing group (the group
// utility and its command), and the groups a delete leaves with fewer than two members, which
// dissolve as the host's groups do (a group of one gives its member back to its parent; an empty
// group goes).
#include <algorithm>

#include "CPMUnknown.h"
#include "DocCommands.h"
#include "DocumentImpls.h"
#include "IGroupItemUtils.h"
#include "IGeometry.h"

namespace host::doc {

namespace {

enum GroupItemsImplId : uint32 {
  kGroupItemUtilsImpl = 60950,
  kAddToGroupCmdImpl,
};

// 0 when the item may go into the group (see IGroupItemUtils::CanAddToGroup), else 1.
int32 CheckAddToGroup(const Model* m, UID item, UID group) {
  const Node* g = m ? m->Get(group) : nullptr;
  const Node* n = m ? m->Get(item) : nullptr;
  if (!g || !n || g->kind != NodeKind::kGroup || !IsPageItem(n) || n->kind == NodeKind::kTextColumn || item == group)
    return 1;
  for (UID up = g->parent; up != kInvalidUID;) {
    if (up == item) return 1;
    const Node* p = m->Get(up);
    if (!p) break;
    up = p->parent;
  }
  const UID spread = SpreadOf(*m, item);
  return spread != kInvalidUID && spread == SpreadOf(*m, group) ? 0 : 1;
}

// args.target: the group; args.integer: the index among its children (-1 or beyond: last);
// the item list: the one item.
void DoAddToGroup(ICommand*, DocCmdArgs& a, const UIDList& items) {
  Model* m = ModelOf(a.target);
  if (!m || items.Length() != 1 || items.GetDataBase() != a.target.GetDataBase()) return Fail();
  const UID item = items[0];
  const UID group = a.target.GetUID();
  if (CheckAddToGroup(m, item, group) != 0) return Fail();
  Node* n = m->Get(item);
  const UID from = n->parent;
  // The item keeps its place on the pasteboard: its matrix goes through the old parent to the
  // pasteboard and back into the group's coordinates.
  n->item->matrix = n->item->matrix.Concat(InnerToPasteboard(*m, from)).Concat(TransformMatrices::Inverse(InnerToPasteboard(*m, group)));
  if (Node* old = m->Get(from)) old->children.erase(std::remove(old->children.begin(), old->children.end(), item), old->children.end());
  Node* g = m->Get(group);
  const int32 count = static_cast<int32>(g->children.size());
  const int32 at = a.integer < 0 || a.integer > count ? count : a.integer;
  g->children.insert(g->children.begin() + at, item);
  n = m->Get(item);
  n->parent = group;
  m->Touch();
  a.result = a.target;
  a.changed = {item, group};
}

class GroupItemUtilsImpl : public CPMUnknown<IGroupItemUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 CanAddToGroup(const UIDRef& item, const UIDRef& group) const override {
    if (item.GetDataBase() != group.GetDataBase()) return 1;
    return CheckAddToGroup(ModelOf(group), item.GetUID(), group.GetUID());
  }
  ErrorCode AddToGroup(const UIDRef& item, const UIDRef& group, int32 index) override {
    DocCmdArgs args;
    args.what = "add to group";
    args.target = group;
    args.integer = index;
    args.value = std::to_string(index);
    return ProcessDocCommand(kAddToGroupCmdBoss, args, UIDList(item));
  }
};

}  // namespace

void DissolveUndersizedGroups(Model& m, std::vector<UID> parents, DocCmdArgs& a) {
  while (!parents.empty()) {
    const UID uid = parents.back();
    parents.pop_back();
    Node* g = m.Get(uid);
    if (!g || g->kind != NodeKind::kGroup || g->children.size() >= 2) continue;
    const UID parent = g->parent;
    Node* p = m.Get(parent);
    if (!p) continue;
    const auto place = std::find(p->children.begin(), p->children.end(), uid);
    if (g->children.size() == 1) {
      // The member takes the group's place, and keeps its own on the pasteboard.
      const UID member = g->children.front();
      Node* n = m.Get(member);
      n->item->matrix = n->item->matrix.Concat(g->item->matrix);
      n->parent = parent;
      g->children.clear();
      if (place != p->children.end()) *place = member;
      a.changed.push_back(member);
    } else {
      if (place != p->children.end()) p->children.erase(place);
      // A parent group that loses its member may fall below two in turn.
      parents.push_back(parent);
    }
    m.Delete(uid);
    m.Touch();
    a.deleted.push_back(uid);
  }
}

void RegisterGroupItems(Registrar& r) {
  r.Impl<GroupItemUtilsImpl>(kGroupItemUtilsImpl);
  RegisterHostImpl<DocCommand<&DoAddToGroup>>(r.Model(), ImplementationID(kAddToGroupCmdImpl));
  const InterfaceBinding docData{kItemAttrCmdDataIID, ImplementationID(kItemCmdDataImpl)};
  r.Model().DefineClass({kAddToGroupCmdBoss, kInvalidClass, {{kCommandIID, ImplementationID(kAddToGroupCmdImpl)}, docData}});
  r.Model().AddInterfaces(kUtilsBoss, {InterfaceBinding{kGroupItemUtilsIID, ImplementationID(kGroupItemUtilsImpl)}});
}

}  // namespace host::doc
