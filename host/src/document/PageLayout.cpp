// Page positions on a spread, a page's own margins and the command that sets them, ruler guides
// and the command that makes them, and the page transitions of spreads.
#include <algorithm>
#include <cmath>

#include "CmdUtils.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "IPageLayout.h"
#include "host/Journal.h"

// Answers layout questions about pages and changes their margins, ruler guides and spread
// transitions. Margins and guides go through commands: a data object carries the values, Do checks
// them before it writes to the model, and DoNotify tells the subjects concerned. Transitions take
// a direct call that checks, writes and notifies by itself. Guides sit in one list on the model,
// while margins and transitions sit in the layout part of their page or spread node. The bounds
// resolver here stands apart from these: it turns the default kind into path bounds and gives -1
// for a kind it does not know.
int32 Geometry::ResolvePreferredBounds(int32 boundsKind) {
  switch (boundsKind) {
    case kStrokeBounds: return kStrokeBounds;
    case kPathBounds:
    case kDefaultBounds: return kPathBounds;
    default: return -1;
  }
}

namespace host::doc {

namespace {

constexpr double kMaxLength = kMaxLayoutCoordinate;  // points: what a document file takes

// Zero and the limit itself are legal margins; a negative value, NaN or infinity is not.
bool IsMargin(double v) { return std::isfinite(v) && v >= 0 && v <= kMaxLength; }
// Unlike a margin, a position may be negative, down to -kMaxLength.
bool IsPosition(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxLength; }

class PageUtilsImpl : public CPMUnknown<IPageUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Works from the order of the spread's page list, not from coordinates. Gives -1 when the UID is
  // no page, its parent is gone or the parent does not list it. With pages A, B, C the answers are
  // left for A, inside for B and right for C; with A and B there is no inside page.
  int32 GetPagePosition(const UIDRef& page) const override {
    const Model* m = ModelOf(page);
    const Node* p = m ? m->Get(page.GetUID()) : nullptr;
    const Node* spread = p && p->kind == NodeKind::kPage ? m->Get(p->parent) : nullptr;
    if (!spread) return -1;
    const auto at = std::find(spread->layout->pages.begin(), spread->layout->pages.end(), page.GetUID());
    if (at == spread->layout->pages.end()) return -1;
    // A sole page is also the first one, so this test must come before the one for the left page.
    if (spread->layout->pages.size() == 1) return kSinglePage;
    if (at == spread->layout->pages.begin()) return kLeftPage;
    return at + 1 == spread->layout->pages.end() ? kRightPage : kInsidePage;
  }
  // Only page items have an owner page here; another kind of object, or a reference without a
  // model, gives kInvalidUID.
  UID GetOwnerPageUID(const UIDRef& item) const override {
    const Model* m = ModelOf(item);
    return m && IsPageItem(m->Get(item.GetUID())) ? PageOfItem(*m, item.GetUID()) : kInvalidUID;
  }
};

class MarginsImpl : public DocImpl<IMargins> {
 public:
  using DocImpl::DocImpl;
  // Each out pointer may be null when the caller does not need that side. Without a node the sides
  // come from a default rectangle, so the pointers passed are still written.
  void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const override {
    const Node* n = N();
    const PMRect margins = n ? n->layout->pageMargins : PMRect();
    if (left) *left = margins.Left();
    if (top) *top = margins.Top();
    if (right) *right = margins.Right();
    if (bottom) *bottom = margins.Bottom();
  }
};

// The rectangle is used as a holder for four separate distances from the page edges. Its sides are
// not corners, so its width or height has no meaning.
class MarginsCmdDataImpl : public CPMUnknown<IMarginsCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void SetMarginCmdData(PMReal left, PMReal top, PMReal right, PMReal bottom, int16 flag) override {
    fMargins = PMRect(left, top, right, bottom);
    fFlag = flag;
  }
  PMRect GetMargins() const override { return fMargins; }
  int16 GetFlag() const override { return fFlag; }

 private:
  PMRect fMargins;
  int16 fFlag = 0;
};

class MarginsCmd : public Command {
 public:
  using Command::Command;

 protected:
  // Applies one set of margins to all pages of the item list, or to none: every check comes before
  // the first write.
  void Do() override {
    const IMarginsCmdData* data = DataOf<IMarginsCmdData>(this, kMarginsCmdDataIID);
    Model* m = ModelOf(GetItemList()->GetDataBase());
    if (!data || !m || GetItemList()->IsEmpty()) return Fail();
    const PMRect margins = data->GetMargins();
    if (!IsMargin(margins.Left()) || !IsMargin(margins.Top()) || !IsMargin(margins.Right()) || !IsMargin(margins.Bottom()))
      return Fail();
    // A separate pass over the whole list, so that a wrong item at the end cannot leave the
    // earlier pages already changed.
    for (int32 i = 0; i < GetItemList()->Length(); ++i) {
      const Node* n = m->Get(GetItemList()->At(i));
      if (!n || n->kind != NodeKind::kPage) return Fail();
    }
    for (int32 i = 0; i < GetItemList()->Length(); ++i) m->Get(GetItemList()->At(i))->layout->pageMargins = margins;
    m->Touch();
  }
  // Each page is its own subject, so one notification goes out for each entry of the item list.
  void DoNotify() override {
    for (int32 i = 0; i < GetItemList()->Length(); ++i)
      NotifySubject(GetItemList()->GetRef(i), kSetPageMarginsCmdBoss, kMarginsIID, this);
  }
};

// Gathers the values of a guide before the command runs. The layer is kept as a full reference,
// because the command finds its model through the database in it.
class NewGuideCmdDataImpl : public CPMUnknown<INewGuideCmdData> {
 public:
  using CPMUnknown::CPMUnknown;
  void Set(const UIDRef& spreadLayer, bool16 horizontal, PMReal position, UID page, int16 value1, PMReal value2,
           int32 value3, int32 value4) override {
    fLayer = spreadLayer;
    fGuide.horizontal = horizontal != 0;
    fGuide.position = position;
    fGuide.page = page;
    fGuide.value1 = value1;
    fGuide.value2 = value2;
    fGuide.value3 = value3;
    fGuide.value4 = value4;
  }
  UIDRef GetSpreadLayer() const override { return fLayer; }
  bool16 IsHorizontal() const override { return fGuide.horizontal ? kTrue : kFalse; }
  PMReal GetPosition() const override { return fGuide.position; }
  UID GetPage() const override { return fGuide.page; }
  // Set leaves the layer out of fGuide, so the complete guide must be taken from here, where the
  // layer's UID is filled in.
  Guide Get() const {
    Guide guide = fGuide;
    guide.spreadLayer = fLayer.GetUID();
    return guide;
  }

 private:
  UIDRef fLayer;
  Guide fGuide;
};

class NewGuideCmd : public Command {
 public:
  using Command::Command;

 protected:
  // The target comes from the data's spread layer, not from the item list. Nothing is added unless
  // layer, page and numbers all pass.
  void Do() override {
    // The downcast relies on RegisterPageLayout binding this very class to the data interface of
    // the command's boss; another implementation there would make it invalid.
    auto* data = static_cast<NewGuideCmdDataImpl*>(DataOf<INewGuideCmdData>(this, kNewGuideCmdDataIID));
    if (!data) return Fail();
    Model* m = ModelOf(data->GetSpreadLayer());
    const Guide guide = data->Get();
    const Node* layer = m ? m->Get(guide.spreadLayer) : nullptr;
    const Node* page = m ? m->Get(guide.page) : nullptr;
    // Layer and page must have the same parent, which keeps a guide from naming a page of one
    // spread and a layer of another.
    if (!layer || layer->kind != NodeKind::kSpreadLayer || !page || page->kind != NodeKind::kPage ||
        page->parent != layer->parent || !IsPosition(guide.position) || !IsPosition(guide.value2))
      return Fail();
    // Appending keeps the indexes of the existing guides in GuideListImpl unchanged.
    m->guides.push_back(guide);
    fDocument = UIDRef(m->DB(), m->root);
    m->Touch();
  }
  void DoNotify() override { NotifySubject(fDocument, kNewGuideCmdBoss, kGuideListIID, this); }

 private:
  // Set by Do once the guide is in the list; DoNotify needs it because the guide list belongs to
  // the document, not to the layer.
  UIDRef fDocument;
};

class GuideListImpl : public DocImpl<IGuideList> {
 public:
  using DocImpl::DocImpl;
  int32 GetGuideCount() const override { return M() ? static_cast<int32>(M()->guides.size()) : 0; }
  GuideInfo GetNthGuide(int32 index) const override {
    GuideInfo info;
    // The count is 0 without a model, so this test also guards the M() access below. A refused
    // index gives a default GuideInfo.
    if (index < 0 || index >= GetGuideCount()) return info;
    const Guide& g = M()->guides[static_cast<size_t>(index)];
    info.spreadLayer = g.spreadLayer;
    info.page = g.page;
    info.horizontal = g.horizontal ? kTrue : kFalse;
    info.position = g.position;
    info.value1 = g.value1;
    info.value2 = g.value2;
    info.value3 = g.value3;
    info.value4 = g.value4;
    return info;
  }
};

class PageTransitionUtilsImpl : public CPMUnknown<IPageTransitionUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  // Sets the same transition on all the spreads or, on failure, on none. The limits are inclusive:
  // direction 0 to 16 and speed 0 to 1000, so a speed of 1000 passes and 1001 fails.
  ErrorCode SetPageTransition(const UIDList& spreads, ClassID type, int32 direction, int32 speed) override {
    Model* m = ModelOf(spreads.GetDataBase());
    if (!m || spreads.IsEmpty() || !IsTransitionType(type) || direction < 0 || direction > 16 || speed < 0 ||
        speed > 1000)
      return kFailure;
    for (int32 i = 0; i < spreads.Length(); ++i) {
      const Node* n = m->Get(spreads.At(i));
      if (!n || n->kind != NodeKind::kSpread) return kFailure;
    }
    for (int32 i = 0; i < spreads.Length(); ++i) {
      Node* n = m->Get(spreads.At(i));
      // Set even when the type is kInvalidClass, so GetPageTransition can tell a spread that was
      // given no transition class from one that was never set.
      n->layout->hasTransition = true;
      n->layout->transitionType = type;
      n->layout->transitionDirection = direction;
      n->layout->transitionSpeed = speed;
    }
    m->Touch();
    // Notifying in a loop of its own means that an observer of the first spread already finds the
    // new values on the last.
    for (int32 i = 0; i < spreads.Length(); ++i)
      NotifySubject(spreads.GetRef(i), kDirectChange, kPageTransitionUtilsIID);
    return kSuccess;
  }
  // On kFalse the out values are left untouched, so callers must test the result before they use
  // them. Each pointer may be null.
  bool16 GetPageTransition(const UIDRef& spread, ClassID* type, int32* direction, int32* speed) const override {
    const Model* m = ModelOf(spread);
    const Node* n = m ? m->Get(spread.GetUID()) : nullptr;
    if (!n || n->kind != NodeKind::kSpread || !n->layout->hasTransition) return kFalse;
    if (type) *type = n->layout->transitionType;
    if (direction) *direction = n->layout->transitionDirection;
    if (speed) *speed = n->layout->transitionSpeed;
    return kTrue;
  }
};

}  // namespace

// Accepts kInvalidClass and the closed range of IDs between the two named classes. This depends on
// the numbering: a new transition class outside that range would be refused.
bool IsTransitionType(ClassID type) {
  return type == kInvalidClass ||
         (type.Get() >= kBlindsPageTransitionBoss.Get() && type.Get() <= kZoomOutPageTransitionBoss.Get());
}

void RegisterPageLayout(Registrar& r) {
  r.Impl<PageUtilsImpl>(kPageUtilsImpl);
  r.Impl<MarginsImpl>(kMarginsImpl);
  r.Impl<MarginsCmdDataImpl>(kMarginsCmdDataImpl);
  r.Impl<MarginsCmd>(kMarginsCmdImpl);
  r.Impl<NewGuideCmdDataImpl>(kNewGuideCmdDataImpl);
  r.Impl<NewGuideCmd>(kNewGuideCmdImpl);
  r.Impl<GuideListImpl>(kGuideListImpl);
  r.Impl<PageTransitionUtilsImpl>(kPageTransitionUtilsImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.DefineClass({kSetPageMarginsCmdBoss, kInvalidClass,
                     {b(kCommandIID, kMarginsCmdImpl), b(kMarginsCmdDataIID, kMarginsCmdDataImpl)}});
  model.DefineClass({kNewGuideCmdBoss, kInvalidClass,
                     {b(kCommandIID, kNewGuideCmdImpl), b(kNewGuideCmdDataIID, kNewGuideCmdDataImpl)}});
  // Margins are answered by the page object and guides by the document object, matching the
  // subjects that the two commands notify.
  model.AddInterfaces(kPageBoss, {b(kMarginsIID, kMarginsImpl)});
  model.AddInterfaces(kDocBoss, {b(kGuideListIID, kGuideListImpl)});
  model.AddInterfaces(kUtilsBoss, {b(kPageUtilsIID, kPageUtilsImpl), b(kPageTransitionUtilsIID, kPageTransitionUtilsImpl)});

  SetDataDescriber(kMarginsCmdDataIID, [](IPMUnknown* data) {
    const auto* margins = static_cast<IMarginsCmdData*>(data);
    const PMRect r = margins->GetMargins();
    return "margins left=" + StreamNumber(r.Left()) + " top=" + StreamNumber(r.Top()) + " right=" + StreamNumber(r.Right()) +
           " bottom=" + StreamNumber(r.Bottom()) + " flag=" + std::to_string(margins->GetFlag());
  });
  SetDataDescriber(kNewGuideCmdDataIID, [](IPMUnknown* data) {
    // Casts in two steps, first to the interface and then to the class, because Get is not part of
    // the interface.
    const Guide g = static_cast<NewGuideCmdDataImpl*>(static_cast<INewGuideCmdData*>(data))->Get();
    return std::string("guide ") + (g.horizontal ? "horizontal" : "vertical") + " at " + StreamNumber(g.position) +
           " layer " + std::to_string(g.spreadLayer.Get()) + " page " + std::to_string(g.page.Get()) + " values " +
           std::to_string(g.value1) + " " + StreamNumber(g.value2) + " " + std::to_string(g.value3) + " " +
           std::to_string(g.value4);
  });
}

}  // namespace host::doc
