// Page-item names (the page-item utility) and the transform data of page items.
#include <cmath>

#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IPageItemData.h"
#include "host/PageItemNames.h"

namespace host::doc {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

class PageItemNameUtilsImpl : public CPMUnknown<IPageItemNameUtils> {
 public:
  using CPMUnknown::CPMUnknown;
  PMString GetPageItemName(const UIDRef& item) const override {
    Model* m = ModelOf(item);
    const Node* n = m ? m->Get(item.GetUID()) : nullptr;
    return IsPageItem(n) ? ToPM(n->name) : PMString();
  }
};

// The matrix's linear part L read as Rotate(r), then SkewHorizontal(k), then Scale(sx, sy):
// L = [sx(c + s t), sy s; sx(c t - s), sy c] with c, s of r and t = tan k. A matrix without a
// vertical extent (sy 0) reads as no rotation and no skew.
struct Decomposed {
  double rotation = 0;
  double skew = 0;
  double scaleX = 1;
  double scaleY = 1;
};

Decomposed Decompose(const PMMatrix& l) {
  Decomposed d;
  d.scaleY = std::hypot(double(l.B()), double(l.D()));
  if (d.scaleY == 0) {
    d.scaleX = l.A();
    return d;
  }
  const double s = l.B() / d.scaleY;
  const double c = l.D() / d.scaleY;
  d.rotation = std::atan2(s, c) * kDegreesPerRadian;
  d.scaleX = c * l.A() - s * l.C();
  if (d.scaleX != 0) d.skew = std::atan((s * l.A() + c * l.C()) / d.scaleX) * kDegreesPerRadian;
  return d;
}

class TransformDataImpl : public DocImpl<ITransformData> {
 public:
  using DocImpl::DocImpl;
  PMReal GetItemRotationAngle() const override { return Read().rotation; }
  PMReal GetItemSkewAngle() const override { return Read().skew; }
  PMReal GetItemScaleX() const override { return Read().scaleX; }
  PMReal GetItemScaleY() const override { return Read().scaleY; }

 private:
  Decomposed Read() const {
    const Node* n = N();
    return n ? Decompose(n->item->matrix) : Decomposed();
  }
};

}  // namespace

void RegisterPageItemData(Registrar& r) {
  r.Impl<PageItemNameUtilsImpl>(kPageItemNameUtilsImpl);
  r.Impl<TransformDataImpl>(kTransformDataImpl);
  ObjectModel& model = r.Model();
  auto b = [](PMIID iid, uint32 impl) { return InterfaceBinding{iid, ImplementationID(impl)}; };
  model.AddInterfaces(kUtilsBoss, {b(kPageItemNameUtilsIID, kPageItemNameUtilsImpl)});
  model.AddInterfaces(kSplineItemBoss, {b(kTransformDataIID, kTransformDataImpl)});
}

}  // namespace host::doc

namespace host {

bool SetPageItemName(const UIDRef& item, const PMString& name) {
  doc::Model* m = doc::ModelOf(item);
  doc::Node* n = m ? m->Get(item.GetUID()) : nullptr;
  if (!doc::IsPageItem(n)) return false;
  m->SetName(item.GetUID(), doc::FromPM(name));
  m->Touch();
  return true;
}

}  // namespace host
