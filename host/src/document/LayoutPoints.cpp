// Points of the layout view: the hit test of the view, the spread under a point, the view's drag
// points and the command that makes a spread the view's current spread.
#include <algorithm>

#include "Application.h"
#include "Command.h"
#include "DocCommands.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayoutHitTest.h"
#include "InterfacePtr.h"

namespace host::doc {

namespace {

enum LayoutPointsImplId : uint32 {
  kLayoutHitTestImpl = 64600,
  kSpreadUtilsImpl,
  kLayoutViewUtilsImpl,
  kSetSpreadCmdImpl,
};

// The open document that a view shows through its layout control data; null when none.
OpenDocument* DocumentOfView(const IPMUnknown* view) {
  if (!view || !App()) return nullptr;
  InterfacePtr<ILayoutControlData> layout(view, kLayoutControlDataIID);
  IDocument* document = layout ? layout->GetDocument() : nullptr;
  return document ? App()->Find(::GetDataBase(document)) : nullptr;
}

// The ordinary spread whose place on the pasteboard holds the point (see ILayoutHitTest.h).
UID SpreadAt(const Model& m, const PMPoint& point) {
  for (UID spread : m.spreads) {
    const Node* s = m.Get(spread);
    if (!s || s->layout->pages.empty()) continue;
    PMRect pages = PagePasteboardBounds(m, s->layout->pages.front());
    for (UID page : s->layout->pages) pages = Union(pages, PagePasteboardBounds(m, page));
    const double width = pages.Width();
    const PMRect place(pages.Left() - width, pages.Top() - kSpreadGap / 2, pages.Right() + width,
                       pages.Bottom() + kSpreadGap / 2);
    if (Contains(place, point)) return spread;
  }
  return kInvalidUID;
}

// The innermost object of the item under the point, or kInvalidUID when the item is not under it.
UID InnermostAt(const Model& m, UID item, const PMPoint& point) {
  const Node* n = m.Get(item);
  if (!n || !Contains(PasteboardBounds(m, item), point)) return kInvalidUID;
  if (n->kind == NodeKind::kGroup) {
    for (auto child = n->children.rbegin(); child != n->children.rend(); ++child)
      if (const UID hit = InnermostAt(m, *child, point); hit != kInvalidUID) return hit;
  } else if (n->kind == NodeKind::kSpline) {
    // A frame's content: the image (which may reach beyond the frame; only the part inside
    // counts, the frame's bounds were tested above) or the text frame of a text frame item.
    for (auto child = n->children.rbegin(); child != n->children.rend(); ++child) {
      const Node* c = m.Get(*child);
      if (c && (c->kind == NodeKind::kImage || c->kind == NodeKind::kTextColumn) &&
          Contains(PasteboardBounds(m, *child), point))
        return *child;
    }
  }
  return item;
}

class LayoutHitTestImpl : public CPMUnknown<ILayoutHitTest> {
 public:
  using CPMUnknown::CPMUnknown;
  IPMUnknown* QueryHitObject(const PMPoint& point, int32 hitKind, PMIID interfaceID, int32) const override {
    if (hitKind != kInnermostObjectHit && hitKind != kTopLevelItemHit) return nullptr;
    OpenDocument* doc = DocumentOfView(this);
    if (!doc) return nullptr;
    const Model& m = *doc->model;
    const Node* spread = m.Get(SpreadAt(m, point));
    if (!spread) return nullptr;
    for (UID layerUID : spread->children) {  // top layer first
      const Node* layer = m.Get(layerUID);
      if (!layer || layer->kind != NodeKind::kSpreadLayer) continue;
      const Node* documentLayer = m.Get(layer->docLayer);
      if (documentLayer && !documentLayer->visible) continue;
      for (auto item = layer->children.rbegin(); item != layer->children.rend(); ++item) {
        UID hit = kInvalidUID;
        if (hitKind == kTopLevelItemHit)
          hit = Contains(PasteboardBounds(m, *item), point) ? *item : kInvalidUID;
        else
          hit = InnermostAt(m, *item, point);
        if (hit != kInvalidUID) return InstantiateUIDRef(UIDRef(doc->db.get(), hit), interfaceID);
      }
    }
    return nullptr;
  }
};

class SpreadUtilsImpl : public CPMUnknown<ISpreadUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  UIDRef GetSpreadAtPoint(const IControlView* view, const PMPoint& point) const override {
    OpenDocument* doc = DocumentOfView(view);
    if (!doc) return kInvalidUIDRef;
    const UID spread = SpreadAt(*doc->model, point);
    return spread != kInvalidUID ? UIDRef(doc->db.get(), spread) : kInvalidUIDRef;
  }
};

// The left-top corner of the view's current page on the pasteboard: the view's point (0, 0).
bool ViewOrigin(const IControlView* view, PMPoint* origin) {
  OpenDocument* doc = DocumentOfView(view);
  if (!doc) return false;
  InterfacePtr<ILayoutControlData> layout(view, kLayoutControlDataIID);
  const UID page = layout->GetPage();
  if (page == kInvalidUID) return false;
  *origin = PagePasteboardBounds(*doc->model, page).LeftTop();
  return true;
}

class LayoutViewUtilsImpl : public CPMUnknown<ILayoutViewUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  PMPoint ViewToPasteboard(const IControlView* view, const PMPoint& viewPoint) const override {
    PMPoint origin;
    return ViewOrigin(view, &origin) ? PMPoint(viewPoint.X() + origin.X(), viewPoint.Y() + origin.Y()) : viewPoint;
  }
  PMPoint PasteboardToView(const IControlView* view, const PMPoint& pasteboardPoint) const override {
    PMPoint origin;
    return ViewOrigin(view, &origin) ? PMPoint(pasteboardPoint.X() - origin.X(), pasteboardPoint.Y() - origin.Y())
                                     : pasteboardPoint;
  }
};

// The set-spread command: the spread of its item list becomes the current spread of the layout
// view named by its ILayoutCmdData (which must show the data's document). The view keeps its
// current page when that page is on the spread, else it shows the spread's first page.
class SetSpreadCmd : public Command {
 public:
  using Command::Command;

 protected:
  void Do() override {
    ILayoutCmdData* data = DataOf<ILayoutCmdData>(this, kLayoutCmdDataIID);
    Application* app = App();
    if (!data || !app || !data->GetLayoutControlData() || GetItemList()->Length() != 1) return Fail();
    InterfacePtr<ILayoutControlData> layout(data->GetLayoutControlData(), kLayoutControlDataIID);
    IDocument* shown = layout ? layout->GetDocument() : nullptr;
    const UIDRef document = data->GetDocument();
    if (!shown || ::GetDataBase(shown) != document.GetDataBase() || GetItemList()->GetDataBase() != document.GetDataBase())
      return Fail();
    OpenDocument* doc = app->Find(document.GetDataBase());
    const UID spreadUID = GetItemList()->At(0);
    const Node* spread = doc ? doc->model->Get(spreadUID) : nullptr;
    if (!spread || spread->kind != NodeKind::kSpread || spread->layout->pages.empty()) return Fail();
    const std::vector<UID>& pages = spread->layout->pages;
    if (std::find(pages.begin(), pages.end(), layout->GetPage()) == pages.end()) layout->SetPage(pages.front());
  }
};

}  // namespace

void RegisterLayoutPoints(Registrar& r) {
  r.Impl<LayoutHitTestImpl>(kLayoutHitTestImpl);
  r.Impl<SpreadUtilsImpl>(kSpreadUtilsImpl);
  r.Impl<LayoutViewUtilsImpl>(kLayoutViewUtilsImpl);
  RegisterHostImpl<SetSpreadCmd>(r.Model(), ImplementationID(kSetSpreadCmdImpl));
  r.Model().DefineClass({kSetSpreadCmdBoss, kInvalidClass,
                         {{kCommandIID, ImplementationID(kSetSpreadCmdImpl)},
                          {kLayoutCmdDataIID, ImplementationID(kLayoutCmdDataImpl)}}});
  r.Model().AddInterfaces(kLayoutViewBoss, {{kLayoutHitTestIID, ImplementationID(kLayoutHitTestImpl)}});
  r.Model().AddInterfaces(kUtilsBoss, {{kSpreadUtilsIID, ImplementationID(kSpreadUtilsImpl)},
                                       {kLayoutViewUtilsIID, ImplementationID(kLayoutViewUtilsImpl)}});
}

}  // namespace host::doc
