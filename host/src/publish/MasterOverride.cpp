// The master-item override: copies of a page's master items on the page (see IMasterItems.h).
#include <algorithm>

#include "../document/DocCommands.h"
#include "../document/DocImpl.h"
#include "../document/DocModel.h"
#include "CmdUtils.h"
#include "Command.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IMasterItems.h"
#include "InterfacePtr.h"
#include "host/ObjectModel.h"

namespace host {

namespace {

// Copies the items of a master page onto the document pages that use it, and tells which master
// item a copy came from. The utility interface builds the command for a list of pages; the command
// pairs each page with a page of its master, copies the items not yet present into the matching
// layers, and leaves the list of copies in its data interface. The master item's ID stored in each
// copy links the steps: it prevents a second copy on the same page and answers later queries.
constexpr ImplementationID kOverrideMasterItemDataImpl{64040};
constexpr ImplementationID kMasterItemUtilsImpl{64041};
constexpr ImplementationID kOverrideMasterItemsCmdImpl{64042};

// Carries the result out of the command: Do fills the list, and the caller can read it once the
// command has run.
class OverrideMasterItemDataImpl : public CPMUnknown<IOverrideMasterItemData> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDList GetOverriddenItems() const override { return fItems; }
  void SetOverriddenItems(const UIDList& items) override { fItems = items; }

 private:
  UIDList fItems;
};

// Whether the spread already holds, on the page, a copy of the master item: a copy made from it
// whose centre lies within the page (pasteboard bounds).
bool AlreadyOverridden(const doc::Model& m, UID spread, const PMRect& page, UID masterItem) {
  // Looks at the direct children of the spread's layers; items nested deeper are not visited.
  for (UID layer : m.Get(spread)->children)
    if (const doc::Node* l = m.Get(layer))
      for (UID item : l->children)
        if (const doc::Node* n = m.Get(item); n && n->graphic->masterItem == masterItem) {
          const PMRect r = doc::PasteboardBounds(m, item);
          // The centre decides, so a copy moved partly off the page still counts. On a page from 0
          // to 600, a copy from 500 to 680 has its centre at 590 and counts; one from 560 to 680
          // has it at 620 and does not.
          const double x = (r.Left() + r.Right()) / 2, y = (r.Top() + r.Bottom()) / 2;
          if (x >= page.Left() && x <= page.Right() && y >= page.Top() && y <= page.Bottom()) return true;
        }
  return false;
}

// The spread layer of the spread that belongs to the document layer; kInvalidUID when none.
UID SpreadLayerFor(const doc::Model& m, UID spread, UID docLayer) {
  const doc::Node* s = m.Get(spread);
  if (!s) return kInvalidUID;
  for (UID child : s->children) {
    const doc::Node* c = m.Get(child);
    // Layers are matched by the document layer they belong to, not by their place in the spread.
    if (c && c->kind == doc::NodeKind::kSpreadLayer && c->docLayer == docLayer) return child;
  }
  return kInvalidUID;
}

class OverrideMasterItemsCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    doc::Model* m = doc::ModelOf(GetItemList()->GetDataBase());
    IOverrideMasterItemData* data = doc::DataOf<IOverrideMasterItemData>(this, kOverrideMasterItemDataIID);
    if (!m || !data || GetItemList()->IsEmpty()) return doc::Fail();
    UIDList copies(m->DB());
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const UID page = GetItemList()->At(i);
      const doc::Node* p = m->Get(page);
      const doc::Node* spread = p && p->kind == doc::NodeKind::kPage ? m->Get(p->parent) : nullptr;
      const doc::Node* master = p ? m->Get(p->layout->master) : nullptr;
      if (!spread || spread->kind != doc::NodeKind::kSpread) return doc::Fail();
      // A page without a master, or whose master has no pages, is passed over and does not fail
      // the command.
      if (!master || master->layout->pages.empty()) continue;
      const auto at = std::find(spread->layout->pages.begin(), spread->layout->pages.end(), page) - spread->layout->pages.begin();
      // The page takes the master page at its own place in the spread, or the last one when the
      // master has fewer: the third page (index 2) with a two-page master gets min(2, 1) = 1, the
      // second master page. The check for an empty master above keeps size() - 1 from wrapping.
      const UID masterPage = master->layout->pages[std::min<size_t>(static_cast<size_t>(at), master->layout->pages.size() - 1)];
      const PMRect from = m->Get(masterPage)->item->bounds;  // in the master spread
      const PMRect to = p->item->bounds;                     // in the page's spread
      const UID pageSpread = p->parent;
      const PMRect pageBounds = doc::PagePasteboardBounds(*m, page);
      for (UID masterLayer : std::vector<UID>(master->children)) {
        const doc::Node* layer = m->Get(masterLayer);
        if (!layer || layer->kind != doc::NodeKind::kSpreadLayer) continue;
        const UID target = SpreadLayerFor(*m, pageSpread, layer->docLayer);
        // Items on a master layer with no counterpart in the page's spread are not copied.
        if (target == kInvalidUID) continue;
        // Loops over a copy of the child list, as nodes are added to the model inside the loop.
        for (UID item : std::vector<UID>(m->Get(masterLayer)->children)) {
          // Takes only page items that lie on the paired master page and have no copy on this page
          // yet, so running the command again does not double copies still on their page.
          if (!doc::IsPageItem(m->Get(item)) || doc::PageOfItem(*m, item) != masterPage ||
              AlreadyOverridden(*m, pageSpread, pageBounds, item))
            continue;
          const UID copy = doc::CopyItem(*m, item, target);
          if (copy == kInvalidUID) continue;
          // The copy is entered in the layer's child list here, at the end, after the children
          // already there.
          m->Get(target)->children.push_back(copy);
          doc::Node* n = m->Get(copy);
          // AlreadyOverridden and GetOverriddenMasterItem both depend on this link.
          n->graphic->masterItem = item;
          // Moves the copy by the distance between the two pages' top left corners: with the
          // master page at left 0, the page at left 600 and equal tops, the shift is (600, 0).
          n->item->matrix = n->item->matrix.Concat(PMMatrix(1, 0, 0, 1, to.Left() - from.Left(), to.Top() - from.Top()));
          copies.Append(copy);
        }
      }
    }
    data->SetOverriddenItems(copies);
    m->Touch();
    // Kept for DoNotify, which reports these copies and not the pages in the item list.
    fMade = copies;
  }
  void DoNotify() override {
    std::vector<UID> added;
    for (int32 i = 0; i < fMade.Length(); ++i) added.push_back(fMade.At(i));
    // When nothing was copied, no notification is sent.
    if (!added.empty()) doc::NotifyHierarchy(fMade.GetDataBase(), this, added, {}, {});
  }

 private:
  UIDList fMade;
};

class MasterItemUtilsImpl : public CPMUnknown<IMasterItemUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Only builds the command; the caller has to run it. An empty list gives null, since Do would
  // fail on it, and the two integers are ignored.
  ICommand* CreateOverrideMasterItemsCmd(const UIDList& pages, int32, int32) override {
    if (pages.IsEmpty()) return nullptr;
    ICommand* command = CmdUtils::CreateCommand(kOverrideMasterItemsCmdBoss);
    if (command) command->SetItemList(pages);
    return command;
  }
  // Gives kInvalidUID when the reference leads to no model or no node.
  UID GetOverriddenMasterItem(const UIDRef& pageItem) const override {
    const doc::Model* m = doc::ModelOf(pageItem);
    const doc::Node* n = m ? m->Get(pageItem.GetUID()) : nullptr;
    return n ? n->graphic->masterItem : kInvalidUID;
  }
};

}  // namespace

void RegisterMasterOverride(ObjectModel& model) {
  RegisterHostImpl<OverrideMasterItemDataImpl>(model, kOverrideMasterItemDataImpl);
  RegisterHostImpl<MasterItemUtilsImpl>(model, kMasterItemUtilsImpl);
  RegisterHostImpl<OverrideMasterItemsCmd>(model, kOverrideMasterItemsCmdImpl);
  // The data interface is part of the command's class, so that Do can find it on the command.
  model.DefineClass({kOverrideMasterItemsCmdBoss, kInvalidClass,
                     {{kCommandIID, kOverrideMasterItemsCmdImpl},
                      {kOverrideMasterItemDataIID, kOverrideMasterItemDataImpl}}});
  model.AddInterfaces(kUtilsBoss, {{kMasterItemUtilsIID, kMasterItemUtilsImpl}});
}

}  // namespace host
