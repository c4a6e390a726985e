/*
 * Single-item changes check the reference, fetch a utility interface from the host and pass it a
 * list of one item. Rotating, scaling and skewing differ in their matrix and coordinate space and
 * share one path, while resizing goes to the geometry utilities. Moving several items first
 * measures their joint bounds and then shifts them all by one offset.
 */
#include "document_helpers/TransformHelpers.h"

#include "HostIds.h"
#include "IGeometry.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"

namespace {

void Transform(const UIDRef& item, int32 coordinateSpace, const PMPoint& referencePoint, const PMMatrix& matrix) {
  if (!item.IsValid()) return;
  InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!utils) return;
  utils->TransformItems(UIDList(item), coordinateSpace, referencePoint, matrix);
}

}  // namespace

void ResizePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal width, PMReal height) {
  if (!item.IsValid()) return;
  InterfacePtr<IGeometryUtils> utils(UtilsBoss::QueryUtils<IGeometryUtils>());
  if (!utils) return;
  utils->ResizeItems(UIDList(item), kPasteboardSpace, referencePoint, width, height);
}

void RotatePageItemAboutPoint(const UIDRef& item, const PMPoint& referencePoint, PMReal angle, int32 coordinateSpace) {
  PMMatrix rotation;
  // An angle of 30 enters the matrix as -30.
  rotation.Rotate(-angle);
  Transform(item, coordinateSpace, referencePoint, rotation);
}

void RotatePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle) {
  // Rotation without a given space uses the inner space, whereas scaling and skewing use the
  // pasteboard's.
  RotatePageItemAboutPoint(item, referencePoint, angle, kInnerSpace);
}

void ScalePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal horizontal, PMReal vertical) {
  // The factors stand on the diagonal with no shift: 1.0 keeps a direction as it is, 2.0 doubles
  // it.
  Transform(item, kPasteboardSpace, referencePoint, PMMatrix(horizontal, 0.0, 0.0, vertical, 0.0, 0.0));
}

void SkewPageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle) {
  PMMatrix skew;
  skew.SkewHorizontal(-angle);
  Transform(item, kPasteboardSpace, referencePoint, skew);
}

bool16 MovePageItemsTo(const UIDList& items, const PMPoint& leftTop, ErrorCode* moveResult) {
  if (items.IsEmpty()) return kFalse;
  PMReal left = 0, top = 0;
  for (int32 i = 0; i < items.Length(); ++i) {
    InterfacePtr<IGeometry> geometry(items.GetRef(i), kGeometryIID);
    if (!geometry) return kFalse;
    const PMRect bounds = geometry->GetBoundsInPasteboard();
    // The first item sets both edges; compared with the initial 0, items lying wholly at positive
    // coordinates would never lower it.
    if (i == 0 || bounds.Left() < left) left = bounds.Left();
    if (i == 0 || bounds.Top() < top) top = bounds.Top();
  }
  InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!utils) return kFalse;
  // The host gets an offset, not a target: a joint corner at (10, 20) and a target of (50, 25)
  // move each item by (40, 5), which keeps their distances.
  const ErrorCode result = utils->MoveItems(items, PMPoint(leftTop.X() - left, leftTop.Y() - top));
  if (moveResult) *moveResult = result;
  return kTrue;
}
