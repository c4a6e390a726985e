// Geometry of page items: the path in inner coordinates, the matrix that places it in its parent,
// and the utilities that move, resize, rotate, scale and skew items about a point.
//
// Coordinates are points with y down. Inner coordinates are the item's own; the item's matrix
// takes them to its parent's (a group's inner coordinates, or the spread's for items on a spread
// layer); the spread's matrix takes spread coordinates to the pasteboard.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class IGeometry : public IPMUnknown {
 public:
  enum { kDefaultIID = 40004 };  // kGeometryIID
  virtual PMRect GetStrokeBoundingBox() const = 0;  // inner bounds (the stand-in has no stroke width in it)
  virtual PMRect GetPathBoundingBox() const = 0;    // inner bounds of the path
  virtual PMMatrix GetInnerToParentMatrix() const = 0;
  virtual PMMatrix GetInnerToPasteboardMatrix() const = 0;
  virtual PMRect GetBoundsInParent() const = 0;      // bounding box of the transformed inner bounds
  virtual PMRect GetBoundsInPasteboard() const = 0;
  // Set directly. Only a page takes new bounds here: it takes their width and height (each a
  // finite number from 0.001 to 1e9 points) and the pages of its spread are laid out again;
  // anything else, or another size, answers kFailure and changes nothing (page items are resized
  // through IGeometryUtils).
  virtual ErrorCode SetPathBoundingBox(const PMRect& bounds) = 0;
  virtual ErrorCode SetStrokeBoundingBox(const PMRect& bounds) = 0;
};

// Which of the two bounds setters serves a kind of bounds: kStrokeBounds 0 (SetStrokeBoundingBox)
// and kPathBounds 1 (SetPathBoundingBox) serve themselves, kDefaultBounds the path bounds; any
// other kind -1.
namespace Geometry {
enum BoundsKind : int32 { kStrokeBounds = 0, kPathBounds = 1, kDefaultBounds = 2 };
int32 ResolvePreferredBounds(int32 boundsKind = kDefaultBounds);
}  // namespace Geometry

// A point of a path: anchor with its left and right direction points.
struct PMPathPoint {
  enum PointType : int32 { kL = 0, kCS = 1, kCK = 2 };  // line, smooth curve, corner curve
  PMPoint left;
  PMPoint anchor;
  PMPoint right;
  PointType type = kL;
};

// The path of a spline item, in inner coordinates.
class IPathGeometry : public IPMUnknown {
 public:
  enum { kDefaultIID = 40005 };  // kPathGeometryIID
  virtual int32 GetNumPoints() const = 0;
  virtual PMPathPoint GetNthPoint(int32 index) const = 0;
  virtual bool16 IsClosed() const = 0;
};

// The coordinate spaces that the transform utilities name: inner (0), parent (1) and pasteboard
// (2). The stand-in takes every reference point in pasteboard coordinates whatever the space
// named; the space is recorded with the command.
enum TransformCoordinateSpace : int32 { kInnerSpace = 0, kParentSpace = 1, kPasteboardSpace = 2 };

// Moving, rotating, scaling and skewing page items; on the utility boss. Each call processes one
// transform command over the list. The matrix is applied about the reference point, after the
// items' own transformation: a point p of an item goes to ref + M (p - ref).
class ITransformUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11353 };  // kTransformUtilsIID
  virtual ErrorCode TransformItems(const UIDList& items, int32 coordinateSpace, const PMPoint& referencePoint,
                                   const PMMatrix& transform) = 0;
  virtual ErrorCode MoveItems(const UIDList& items, const PMPoint& delta) = 0;
};

// Resizing page items; on the utility boss. The items are scaled so that their pasteboard bounds
// take the new width and height, the reference point staying where it is.
class IGeometryUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11354 };  // kGeometryUtilsIID
  virtual ErrorCode ResizeItems(const UIDList& items, int32 coordinateSpace, const PMPoint& referencePoint,
                                PMReal width, PMReal height) = 0;
};

// The host's page bounds: the largest page side, margin and guide position, and the largest
// distance of a motion-path point from the origin, in points. The document file holds no larger
// page or layout length, so a page item built from outside data keeps its positions, sizes and
// points within it.
constexpr double kMaxLayoutCoordinate = 1e9;
// The smallest page side the page setup and a page's geometry take, in points.
constexpr double kMinPageLength = 1e-3;

// Rotate, scale and skew matrices the way the utilities take them.
namespace TransformMatrices {
PMMatrix Rotation(PMReal degrees);
PMMatrix Scaling(PMReal sx, PMReal sy);
PMMatrix SkewHorizontal(PMReal degrees);
PMMatrix Inverse(const PMMatrix& m);  // identity for a matrix that cannot be inverted
}  // namespace TransformMatrices

#pragma GCC visibility pop
