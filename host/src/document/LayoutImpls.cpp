// Interfaces of spreads, pages, layers and page items.
#include <algorithm>
#include <cmath>

#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "host/Unicode.h"

namespace host::doc {

// Implements the interfaces through which spreads, pages, layers and page items are read and
// edited, as thin views over nodes of the document model. An implementation object looks up its
// node and model on each call, so a getter whose node is gone returns a neutral value such as an
// invalid UID, an empty string or a default number. The setters share one order: store the value
// in the node, call Touch on the model, then send a change through NotifySubject. Tree changes are
// announced by NotifyHierarchy at the document root instead. KindOf sorts nodes into public kinds,
// and RegisterLayoutImpls ties the classes to their implementation IDs.
std::string Utf8(const std::u16string& text) { return PMString(text).GetUTF8String(); }

// Takes over data: it goes on to the subject with the change, or is deleted here when the object
// has no subject interface. Callers must neither use nor delete it after the call. Passing null is
// fine, since deleting null does nothing.
void NotifySubject(const UIDRef& object, ClassID change, PMIID protocol, void* changedBy, LazyNotificationData* data) {
  InterfacePtr<ISubject> subject(object, kSubjectIID);
  if (subject)
    subject->ModelChange(change, protocol, changedBy, data);
  else
    delete data;
}

// Sends one notification from the model's root rather than one from each touched object, so an
// observer of the tree has to listen at the root. The command pointer travels as the changedBy
// argument.
void NotifyHierarchy(IDataBase* db, void* command, const std::vector<UID>& added, const std::vector<UID>& changed,
                     const std::vector<UID>& deleted) {
  Model* m = ModelOf(db);
  // Leaving before the allocation below means there is nothing to free when the database has no
  // model.
  if (!m) return;
  // Each list is copied with its room taken once rather than grown item by item.
  auto* data = new ListLazyNotificationData<UID>(added, changed, deleted);
  // Ownership of the list data passes to NotifySubject, which also covers a root without a
  // subject.
  NotifySubject(UIDRef(db, m->root), kHierarchyChange, kDocumentHierarchyProtocol, command, data);
}

namespace {

// ---- Hierarchy ----------------------------------------------------------------------------

class HierarchyImpl : public DocImpl<IHierarchy> {
 public:
  using DocImpl::DocImpl;
  UID GetParentUID() const override {
    const Node* n = N();
    return n ? n->parent : kInvalidUID;
  }
  int32 GetChildCount() const override {
    const Node* n = N();
    return n ? static_cast<int32>(n->children.size()) : 0;
  }
  UID GetChildUID(int32 index) const override {
    const Node* n = N();
    // QueryChild has no range check of its own and relies on this one: a negative or too large
    // index becomes kInvalidUID.
    if (!n || index < 0 || index >= static_cast<int32>(n->children.size())) return kInvalidUID;
    return n->children[static_cast<size_t>(index)];
  }
  // Searches the direct children only, so a deeper descendant gives -1, as does a missing node.
  // The index is the one GetChildUID accepts.
  int32 GetChildIndex(UID child) const override {
    const Node* n = N();
    if (!n) return -1;
    auto at = std::find(n->children.begin(), n->children.end(), child);
    return at == n->children.end() ? -1 : static_cast<int32>(at - n->children.begin());
  }
  // The reference obtained from Instantiate is handed to the caller, who has to release it, as
  // Walk does with its probe. The result is null for an index out of range.
  IHierarchy* QueryChild(int32 index) const override {
    const UID child = GetChildUID(index);
    return child == kInvalidUID ? nullptr : static_cast<IHierarchy*>(DB()->Instantiate(child, kHierarchyIID));
  }
  // Gives null when the node has no parent. Otherwise the caller owns the returned reference, as
  // with QueryChild.
  IHierarchy* QueryParent() const override {
    const UID parent = GetParentUID();
    return parent == kInvalidUID ? nullptr : static_cast<IHierarchy*>(DB()->Instantiate(parent, kHierarchyIID));
  }
  UID GetSpreadUID() const override {
    const Model* m = M();
    return m ? SpreadOf(*m, Self()) : kInvalidUID;
  }
  // The result is the layer node inside the spread, not the document layer it stands for;
  // ISpreadLayer leads from one to the other.
  UID GetLayerUID() const override {
    const Model* m = M();
    return m ? SpreadLayerOf(*m, Self()) : kInvalidUID;
  }
  // A nested item has no page of its own: it reports the page of the outermost item that contains
  // it, so all members of a group agree even when the group reaches over two pages.
  UID GetPageUID() const override {
    const Model* m = M();
    const Node* n = N();
    if (!m || !n) return kInvalidUID;
    if (n->kind == NodeKind::kPage) return Self();
    // The top-level item above (on a spread layer) decides.
    UID top = Self();
    // Climbs until the parent is a spread layer or can't be found. For an image in a frame in a
    // group on a layer, top goes from image to frame to group and stops there, because the group's
    // parent is the layer.
    for (const Node* t = n; t && m->Get(t->parent) && m->Get(t->parent)->kind != NodeKind::kSpreadLayer;
         t = m->Get(t->parent))
      top = t->parent;
    return PageOfItem(*m, top);
  }
  // Lists everything below this object in depth-first order, each parent before its children. The
  // object itself is left out.
  void GetDescendents(UIDList* list, PMIID interfaceID) const override {
    const Model* m = M();
    if (!m || !list) return;
    // A fresh list without a database is bound to this one before UIDs go in. A list that already
    // has a database or entries is kept and appended to.
    if (list->GetDataBase() == nullptr && list->IsEmpty()) *list = UIDList(DB());
    Walk(*m, Self(), list, interfaceID);
  }

 private:
  void Walk(const Model& m, UID uid, UIDList* list, PMIID interfaceID) const {
    const Node* n = m.Get(uid);
    if (!n) return;
    for (UID child : n->children) {
      bool take = true;
      if (interfaceID != kInvalidInterfaceID) {
        // Whether an object supports the interface is found out by instantiating it. The probe
        // holds a reference, so it must be released before moving on.
        IPMUnknown* probe = DB()->Instantiate(child, interfaceID);
        take = probe != nullptr;
        if (probe) probe->Release();
      }
      if (take) list->Append(child);
      // The descent doesn't depend on take: a child without the interface is left out, but its own
      // descendants are still tested.
      Walk(m, child, list, interfaceID);
    }
  }
};

// ---- Geometry -----------------------------------------------------------------------------

class GeometryImpl : public DocImpl<IGeometry> {
 public:
  using DocImpl::DocImpl;
  // Same box as the path, so the stroke weight does not widen it.
  PMRect GetStrokeBoundingBox() const override { return GetPathBoundingBox(); }
  PMRect GetPathBoundingBox() const override {
    const Model* m = M();
    const Node* n = N();
    if (!m || !n) return PMRect();
    // A page's inner space starts at 0,0; its place in the spread is carried by
    // GetInnerToParentMatrix. Bounds from 100,0 to 300,400 give an inner box of 0,0 to 200,400 and
    // a shift of 100,0, which together restore the original rectangle.
    if (n->kind == NodeKind::kPage) return PMRect(0, 0, n->item->bounds.Width(), n->item->bounds.Height());
    return InnerBounds(*m, Self());
  }
  PMMatrix GetInnerToParentMatrix() const override {
    const Node* n = N();
    if (!n) return PMMatrix();
    if (n->kind == NodeKind::kPage) return PMMatrix(1, 0, 0, 1, n->item->bounds.Left(), n->item->bounds.Top());
    // A text column shares its parent's coordinates, hence the identity matrix.
    if (n->kind == NodeKind::kTextColumn) return PMMatrix();
    return n->item->matrix;
  }
  PMMatrix GetInnerToPasteboardMatrix() const override {
    const Model* m = M();
    const Node* n = N();
    if (!m || !n) return PMMatrix();
    // Pages are handled here because their offset lies in their bounds: that offset is combined
    // with the spread's pasteboard matrix. Without a spread node the identity stands in for the
    // latter.
    if (n->kind == NodeKind::kPage) {
      const Node* s = m->Get(n->parent);
      return GetInnerToParentMatrix().Concat(s ? s->layout->pasteboard : PMMatrix());
    }
    return InnerToPasteboard(*m, Self());
  }
  PMRect GetBoundsInParent() const override { return GetInnerToParentMatrix().Transform(GetPathBoundingBox()); }
  PMRect GetBoundsInPasteboard() const override {
    return GetInnerToPasteboardMatrix().Transform(GetPathBoundingBox());
  }
  // Both setters resize a page and do the same thing; on any other kind of object they return
  // kFailure.
  ErrorCode SetPathBoundingBox(const PMRect& bounds) override { return SetPageSize(bounds); }
  ErrorCode SetStrokeBoundingBox(const PMRect& bounds) override { return SetPageSize(bounds); }

 private:
  ErrorCode SetPageSize(const PMRect& bounds) {
    Model* m = M();
    Node* n = N();
    // Both limits are inclusive. The finite test rejects NaN and infinity before they can reach
    // the layout.
    const auto isSide = [](double v) { return std::isfinite(v) && v >= kMinPageLength && v <= kMaxLayoutCoordinate; };
    // All checks come before the first write, so a failed call leaves the model unchanged and
    // sends no notification.
    if (!m || !n || n->kind != NodeKind::kPage || !isSide(bounds.Width()) || !isSide(bounds.Height())) return kFailure;
    // Must run before the bounds change: it records where items stand under the old layout, and
    // the relayout below uses that record.
    const ItemPlaces places = RecordItemPlaces(*m, n->parent);
    // Only the size of the request counts. A rectangle from 50,60 to 250,360 makes the page 200 by
    // 300, and the 50,60 is dropped.
    n->item->bounds = PMRect(0, 0, bounds.Width(), bounds.Height());
    RelayoutKeepingItems(*m, places, n->parent);  // its spread and those after it move
    m->Touch();
    NotifySubject(Ref(), kDirectChange, kGeometryIID);
    return kSuccess;
  }
};

class PathGeometryImpl : public DocImpl<IPathGeometry> {
 public:
  using DocImpl::DocImpl;
  int32 GetNumPoints() const override {
    const Node* n = N();
    return n ? static_cast<int32>(n->item->path.size()) : 0;
  }
  // An index out of range yields a default-constructed point, not an error, so callers should stay
  // below GetNumPoints.
  PMPathPoint GetNthPoint(int32 index) const override {
    PMPathPoint result;
    const Node* n = N();
    if (!n || index < 0 || index >= static_cast<int32>(n->item->path.size())) return result;
    const PathPoint& p = n->item->path[static_cast<size_t>(index)];
    result.left = p.left;
    result.anchor = p.anchor;
    result.right = p.right;
    // The cast carries the number over unchanged, so the stored point types and
    // PMPathPoint::PointType must keep matching values.
    result.type = static_cast<PMPathPoint::PointType>(p.type);
    return result;
  }
  bool16 IsClosed() const override {
    const Node* n = N();
    return n && n->item->closed ? kTrue : kFalse;
  }
};

// ---- Kinds and frame data -------------------------------------------------------------------

class PageItemKindImpl : public DocImpl<IPageItemKind> {
 public:
  using DocImpl::DocImpl;
  // A missing node reports kRectangle, so that answer alone doesn't prove the object exists.
  Kind GetKind() const override {
    const Node* n = N();
    return n ? KindOf(*n) : kRectangle;
  }
};

class GraphicFrameDataImpl : public DocImpl<IGraphicFrameData> {
 public:
  using DocImpl::DocImpl;
  bool16 IsGraphicFrame() const override {
    const Node* n = N();
    return n && n->item->frame != FrameKind::kNone ? kTrue : kFalse;
  }
  // Needs both a frame and at least one child. A plain shape gives false even if it has children.
  bool16 HasContent() const override {
    const Node* n = N();
    return n && n->item->frame != FrameKind::kNone && !n->children.empty() ? kTrue : kFalse;
  }
  bool16 IsTextFrame() const override {
    const Node* n = N();
    return n && n->item->frame == FrameKind::kText ? kTrue : kFalse;
  }
  UID GetTextContentUID() const override {
    const Node* n = N();
    const Model* m = M();
    if (!n || !m || n->item->frame != FrameKind::kText) return kInvalidUID;
    // The text content of a frame is its first child of kind text column. Other children and UIDs
    // without a node are passed over.
    for (UID child : n->children)
      if (const Node* c = m->Get(child))
        if (c->kind == NodeKind::kTextColumn) return child;
    return kInvalidUID;
  }
};

// With no node, the getters fall back to fixed defaults: opacity and tints 100, miter limit 4,
// other numbers 0, and invalid IDs for colours, styles and classes.
class GraphicStyleImpl : public DocImpl<IGraphicStyleAttributes> {
 public:
  using DocImpl::DocImpl;
  PMString GetFillSwatch() const override { return N() ? ToPM(N()->item->fill) : PMString(); }
  PMString GetStrokeSwatch() const override { return N() ? ToPM(N()->item->stroke) : PMString(); }
  PMReal GetStrokeWeight() const override { return N() ? N()->item->strokeWeight : 0.0; }
  PMReal GetOpacity() const override { return N() ? N()->item->opacity : 100.0; }
  // The swatch name decides: the unnamed colour stored in the graphic data counts only while the
  // name is empty.
  UID GetFillColor() const override { return N() ? ColorOf(N()->item->fill, N()->graphic->fillColor) : kInvalidUID; }
  UID GetStrokeColor() const override { return N() ? ColorOf(N()->item->stroke, N()->graphic->strokeColor) : kInvalidUID; }
  PMReal GetFillTint() const override { return N() ? N()->graphic->fillTint : 100.0; }
  PMReal GetStrokeTint() const override { return N() ? N()->graphic->strokeTint : 100.0; }
  UID GetStrokeStyle() const override { return N() ? N()->graphic->strokeStyle : kInvalidUID; }
  ClassID GetStrokeType() const override { return N() ? N()->graphic->strokeType : kInvalidClass; }
  int32 GetLineCap() const override { return N() ? N()->graphic->lineCap : 0; }
  int32 GetLineJoin() const override { return N() ? N()->graphic->lineJoin : 0; }
  PMReal GetMiterLimit() const override { return N() ? N()->graphic->miterLimit : 4.0; }
  int32 GetStrokeAlignment() const override { return N() ? N()->graphic->strokeAlignment : 0; }
  ClassID GetLineEndStart() const override { return N() ? N()->graphic->lineEndStart : kInvalidClass; }
  ClassID GetLineEndEnd() const override { return N() ? N()->graphic->lineEndEnd : kInvalidClass; }
  int32 GetBlendMode() const override { return N() ? N()->graphic->blendMode : 0; }
  // Corners are numbered from 1 to 4 while the array starts at 0, so corner 1 reads shape[0] and
  // corner 4 reads shape[3]. Corners 0 and 5 give kInvalidClass.
  ClassID GetCornerShape(int32 corner) const override {
    return N() && corner >= 1 && corner <= 4 ? N()->graphic->corners->shape[corner - 1] : kInvalidClass;
  }
  PMReal GetCornerRadius(int32 corner) const override {
    return N() && corner >= 1 && corner <= 4 ? N()->graphic->corners->radius[corner - 1] : 0.0;
  }

 private:
  // A named swatch by its name in the swatch list, else the unnamed colour.
  UID ColorOf(const std::u16string& name, UID unnamed) const {
    const Model* m = M();
    if (!m || name.empty()) return unnamed;
    // With a name set, the lookup result is returned as it is; the unnamed colour is no fallback
    // for a name that isn't in the list.
    return m->FirstNamedIn(m->swatches, name);
  }
};

// Item locks: the lock flag and the second flag; on stories the story's flags.
class ItemLockDataImpl : public DocImpl<IItemLockData> {
 public:
  using DocImpl::DocImpl;
  bool16 GetInsertLock() const override {
    const Node* n = N();
    // Stories keep their flags in content and other nodes in item, so the kind must be tested
    // before either is read.
    return n && (n->kind == NodeKind::kStory ? n->content->storyLock1 : n->item->lock1) ? kTrue : kFalse;
  }
  void SetInsertLock(bool16 locked) override { Set(true, locked != 0); }
  bool16 GetAttributeLock() const override {
    const Node* n = N();
    return n && (n->kind == NodeKind::kStory ? n->content->storyLock2 : n->item->lock2) ? kTrue : kFalse;
  }
  void SetAttributeLock(bool16 locked) override { Set(false, locked != 0); }

 private:
  // Shared by both lock setters: first picks the insert lock, otherwise the attribute lock is
  // meant.
  void Set(bool first, bool value) {
    Node* n = N();
    if (!n) return;
    // Bound as a reference so that the assignment below writes into the node itself. A copy would
    // lose the change.
    bool& flag = n->kind == NodeKind::kStory ? (first ? n->content->storyLock1 : n->content->storyLock2) : (first ? n->item->lock1 : n->item->lock2);
    // Setting the value already held does not touch the model or notify anyone.
    if (flag == value) return;
    flag = value;
    M()->Touch();
    NotifySubject(Ref(), kSetItemLockChange, kItemLockDataIID);
  }
};

class PositionLockImpl : public DocImpl<IPositionLock> {
 public:
  using DocImpl::DocImpl;
  bool16 IsLocked() const override { return N() && N()->item->positionLock ? kTrue : kFalse; }
  // Comes from a separate field in the graphic data that SetLocked doesn't alter, so an item can
  // be unlocked and still report this as true.
  bool16 IsManualPositioningPrevented() const override {
    return N() && N()->graphic->manualPositioningPrevented ? kTrue : kFalse;
  }
  void SetLocked(bool16 locked) override {
    Node* n = N();
    // Comparing with 0 first turns any nonzero bool16 into true, so a repeated lock request is
    // recognised and ignored.
    if (!n || n->item->positionLock == (locked != 0)) return;
    n->item->positionLock = locked != 0;
    M()->Touch();
    NotifySubject(Ref(), kSetItemLockChange, kPositionLockIID);
  }
};

class TagStoreImpl : public DocImpl<ITagStore> {
 public:
  using DocImpl::DocImpl;
  void SetTag(const PMString& key, const PMString& value) override {
    Node* n = N();
    if (!n) return;
    // The doc:: prefix is required: inside the class the plain name finds the member SetTag, which
    // hides the free function.
    doc::SetTag(*n, FromPM(key), FromPM(value));
    M()->Touch();
    NotifySubject(Ref(), kSetTagChange, kTagStoreProtocol);
  }
  PMString GetTag(const PMString& key) const override {
    const Node* n = N();
    PMString value = n ? ToPM(doc::GetTag(*n, key.GetUTF16())) : PMString();
    // Tag values are data, so the string is marked as not translatable to keep it from being
    // looked up as interface text.
    value.SetTranslatable(kFalse);
    return value;
  }
  int32 GetTagCount() const override { return N() ? static_cast<int32>(N()->script->tags.size()) : 0; }
  PMString GetNthTagKey(int32 index) const override {
    const Node* n = N();
    if (!n || index < 0 || index >= static_cast<int32>(n->script->tags.size())) return PMString();
    return ToPM(n->script->tags[static_cast<size_t>(index)].first);
  }
  // The label is stored apart from the tags but announced with the same change and protocol, so an
  // observer can't tell from those two which was edited.
  void SetLabel(const PMString& label) override {
    Node* n = N();
    if (!n) return;
    n->script->label = FromPM(label);
    M()->Touch();
    NotifySubject(Ref(), kSetTagChange, kTagStoreProtocol);
  }
  PMString GetLabel() const override { return N() ? ToPM(N()->script->label) : PMString(); }
};

// ---- Spreads, pages, layers ------------------------------------------------------------------

class SpreadImpl : public DocImpl<ISpread> {
 public:
  using DocImpl::DocImpl;
  int32 GetNumPages() const override { return N() ? static_cast<int32>(N()->layout->pages.size()) : 0; }
  UID GetNthPageUID(int32 index) const override {
    const Node* n = N();
    if (!n || index < 0 || index >= static_cast<int32>(n->layout->pages.size())) return kInvalidUID;
    return n->layout->pages[static_cast<size_t>(index)];
  }
  // Gives the page's position within this spread, counted from 0, or -1 if the page isn't in it.
  int32 GetPageIndex(UID page) const override {
    const Node* n = N();
    if (!n) return -1;
    auto at = std::find(n->layout->pages.begin(), n->layout->pages.end(), page);
    return at == n->layout->pages.end() ? -1 : static_cast<int32>(at - n->layout->pages.begin());
  }
  // Finds this spread's own layer node for a document layer by comparing docLayer. The two unnamed
  // integers have no effect.
  UID QueryLayer(UID documentLayer, int32, int32) const override {
    const Model* m = M();
    const Node* n = N();
    if (!m || !n) return kInvalidUID;
    for (UID sl : n->children)
      if (const Node* layer = m->Get(sl))
        if (layer->kind == NodeKind::kSpreadLayer && layer->docLayer == documentLayer) return sl;
    return kInvalidUID;
  }
  // Only items directly on the spread's layers are listed, so a group appears as one entry without
  // its members. Results follow layer order, then the order within the layer.
  void GetItemsOnPage(int32 pageIndex, UIDList* items, int32 includePasteboard, int32, int32) const override {
    const Model* m = M();
    const Node* n = N();
    if (!m || !n || !items) return;
    if (items->GetDataBase() == nullptr && items->IsEmpty()) *items = UIDList(DB());
    const UID page = GetNthPageUID(pageIndex);
    // A bad page index ends the call here, so pasteboard items aren't listed either, even when
    // asked for.
    if (page == kInvalidUID) return;
    for (UID sl : n->children)
      if (const Node* layer = m->Get(sl))
        for (UID item : layer->children) {
          const UID owner = PageOfItem(*m, item);
          // An item belonging to no page counts as a pasteboard item. With A on page 0 and B on
          // the pasteboard, including the pasteboard gives A and B for page 0 but also B for page
          // 1, so callers joining the pages' lists will meet B repeatedly.
          if (owner == page || (includePasteboard && owner == kInvalidUID)) items->Append(item);
        }
  }
  PMMatrix GetInnerToPasteboardMatrix() const override { return N() ? N()->layout->pasteboard : PMMatrix(); }
  bool16 IsMaster() const override { return N() && N()->kind == NodeKind::kMasterSpread ? kTrue : kFalse; }
};

class MasterSpreadImpl : public DocImpl<IMasterSpread> {
 public:
  using DocImpl::DocImpl;
  PMString GetPrefix() const override { return N() ? ToPM(N()->layout->prefix) : PMString(); }
  PMString GetBaseName() const override { return N() ? ToPM(N()->name) : PMString(); }
  // The prefix is written straight to the node, while the base name goes through the model's
  // SetName. One notification covers both, sent after both are in place.
  void SetName(const PMString& prefix, const PMString& baseName) override {
    Node* n = N();
    if (!n) return;
    n->layout->prefix = FromPM(prefix);
    M()->SetName(Self(), FromPM(baseName));
    M()->Touch();
    NotifySubject(Ref(), kDirectChange, kMasterSpreadIID);
  }
};

class PageImpl : public DocImpl<IPage> {
 public:
  using DocImpl::DocImpl;
  UID GetMasterSpreadUID() const override { return N() ? N()->layout->master : kInvalidUID; }
  // These bounds carry the page's offset in the spread, unlike the path box from IGeometry, which
  // starts at 0,0.
  PMRect GetBoundsInSpread() const override { return N() ? N()->item->bounds : PMRect(); }
  PMRect GetBoundsInPasteboard() const override { return M() ? PagePasteboardBounds(*M(), Self()) : PMRect(); }
};

class DocumentLayerImpl : public DocImpl<IDocumentLayer> {
 public:
  using DocImpl::DocImpl;
  PMString GetName() const override { return N() ? ToPM(N()->name) : PMString(); }
  // Unlike the lock and print setters below, this doesn't compare with the old value, so setting
  // the same name still notifies.
  void SetName(const PMString& name) override {
    if (N()) {
      M()->SetName(Self(), FromPM(name));
      M()->Touch();
      NotifySubject(Ref(), kSetLayerChange, kDocumentLayerIID);
    }
  }
  bool16 IsVisible() const override { return N() && N()->visible ? kTrue : kFalse; }
  bool16 IsLocked() const override { return N() && N()->locked ? kTrue : kFalse; }
  void SetLocked(bool16 locked) override {
    Node* n = N();
    // An unchanged state returns early, which spares observers a notification with nothing behind
    // it.
    if (!n || n->locked == (locked != 0)) return;
    n->locked = locked != 0;
    M()->Touch();
    NotifySubject(Ref(), kSetLayerChange, kDocumentLayerIID);
  }
  bool16 IsPrintable() const override { return N() && N()->printable ? kTrue : kFalse; }
  void SetPrintable(bool16 printable) override {
    Node* n = N();
    if (!n || n->printable == (printable != 0)) return;
    n->printable = printable != 0;
    M()->Touch();
    NotifySubject(Ref(), kSetLayerChange, kDocumentLayerIID);
  }
};

class SpreadLayerImpl : public DocImpl<ISpreadLayer> {
 public:
  using DocImpl::DocImpl;
  UID GetDocLayerUID() const override { return N() ? N()->docLayer : kInvalidUID; }
  // The caller must release the returned interface. It is null when the spread layer names no
  // document layer.
  IDocumentLayer* QueryDocLayer() const override {
    const UID layer = GetDocLayerUID();
    return layer == kInvalidUID ? nullptr : static_cast<IDocumentLayer*>(DB()->Instantiate(layer, kDocumentLayerIID));
  }
};

}  // namespace

// Tests run from the most specific to the most general: node kind, then frame content, then shape.
// Apart from the three kinds handled first, a node must have its item data, because it is read
// without a check.
IPageItemKind::Kind KindOf(const Node& n) {
  switch (n.kind) {
    case NodeKind::kGroup:
      return IPageItemKind::kGroup;
    case NodeKind::kTextColumn:
      return IPageItemKind::kTextColumn;
    case NodeKind::kImage:
      return IPageItemKind::kImage;
    default:
      break;
  }
  // Frame content outranks shape, so an ellipse holding text is reported as kTextFrame, not
  // kEllipse.
  if (n.item->frame == FrameKind::kText) return IPageItemKind::kTextFrame;
  if (n.item->frame == FrameKind::kGraphic) return IPageItemKind::kGraphicFrame;
  switch (n.item->shape) {
    case ShapeKind::kEllipse:
      return IPageItemKind::kEllipse;
    case ShapeKind::kLine:
      return IPageItemKind::kLine;
    case ShapeKind::kPolygon:
      return IPageItemKind::kPolygon;
    case ShapeKind::kPath:
      return IPageItemKind::kPath;
    // Any shape not named above is reported as a rectangle, so a newly added ShapeKind needs its
    // own case to be told apart.
    default:
      return IPageItemKind::kRectangle;
  }
}

// Links each implementation ID to its class. Which objects carry an interface isn't decided here;
// a class added to this group needs its own line.
void RegisterLayoutImpls(Registrar& r) {
  r.Impl<HierarchyImpl>(kHierarchyImpl);
  r.Impl<GeometryImpl>(kGeometryImpl);
  r.Impl<PathGeometryImpl>(kPathGeometryImpl);
  r.Impl<PageItemKindImpl>(kPageItemKindImpl);
  r.Impl<GraphicFrameDataImpl>(kGraphicFrameDataImpl);
  r.Impl<GraphicStyleImpl>(kGraphicStyleImpl);
  r.Impl<ItemLockDataImpl>(kItemLockDataImpl);
  r.Impl<PositionLockImpl>(kPositionLockImpl);
  r.Impl<TagStoreImpl>(kTagStoreImpl);
  r.Impl<SpreadImpl>(kSpreadImpl);
  r.Impl<MasterSpreadImpl>(kMasterSpreadImpl);
  r.Impl<PageImpl>(kPageImpl);
  r.Impl<DocumentLayerImpl>(kDocumentLayerImpl);
  r.Impl<SpreadLayerImpl>(kSpreadLayerImpl);
}

}  // namespace host::doc
