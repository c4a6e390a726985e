/*
 * Resizes, rotates, scales and skews one page item through the host's utilities. Rotation, scaling
 * and skewing each build a matrix and hand it to Transform; resizing goes to the geometry
 * utilities directly. An invalid item or an unavailable utility ends the call silently, so callers
 * get no sign that nothing happened.
 */
#include "plugin/TransformHelpers.h"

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
  // The sign is flipped for the matrix: an angle of 30 is passed as -30. SkewPageItem does the
  // same.
  rotation.Rotate(-angle);
  Transform(item, coordinateSpace, referencePoint, rotation);
}

void RotatePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle) {
  RotatePageItemAboutPoint(item, referencePoint, angle, kInnerSpace);
}

void ScalePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal horizontal, PMReal vertical) {
  // Factors, not percentages: 1.0 and 1.0 form the identity matrix.
  Transform(item, kPasteboardSpace, referencePoint, PMMatrix(horizontal, 0.0, 0.0, vertical, 0.0, 0.0));
}

void SkewPageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle) {
  PMMatrix skew;
  skew.SkewHorizontal(-angle);
  Transform(item, kPasteboardSpace, referencePoint, skew);
}
