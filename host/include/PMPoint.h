// The host's geometry values: points, rectangles and 2-D affine matrices, in points (1/72 inch).
// The y axis points down, as on the host's pages.
#pragma once

#include "HostTypes.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

class PMPoint {
 public:
  constexpr PMPoint() = default;
  constexpr PMPoint(PMReal x, PMReal y) : fX(x), fY(y) {}

  constexpr PMReal X() const { return fX; }
  constexpr PMReal Y() const { return fY; }
  void X(PMReal x) { fX = x; }
  void Y(PMReal y) { fY = y; }

  PMPoint& operator+=(const PMPoint& p) { fX += p.fX; fY += p.fY; return *this; }
  PMPoint& operator-=(const PMPoint& p) { fX -= p.fX; fY -= p.fY; return *this; }
  friend PMPoint operator+(PMPoint a, const PMPoint& b) { return a += b; }
  friend PMPoint operator-(PMPoint a, const PMPoint& b) { return a -= b; }
  friend bool operator==(const PMPoint& a, const PMPoint& b) {
    return double(a.fX) == double(b.fX) && double(a.fY) == double(b.fY);
  }
  friend bool operator!=(const PMPoint& a, const PMPoint& b) { return !(a == b); }

 private:
  PMReal fX;
  PMReal fY;
};

class PMRect {
 public:
  // The points GetPoint names. The left-top corner is index 4, so that moving a rectangle by
  // (p - GetPoint(4)) puts its left-top corner at p.
  enum PointIndex : int32 {
    kCenter = 0,
    kTopCenter = 1,
    kRightCenter = 2,
    kBottomCenter = 3,
    kLeftTop = 4,
    kRightTop = 5,
    kRightBottom = 6,
    kLeftBottom = 7,
    kLeftCenter = 8,
  };

  constexpr PMRect() = default;
  constexpr PMRect(PMReal left, PMReal top, PMReal right, PMReal bottom)
      : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}
  PMRect(const PMPoint& leftTop, const PMPoint& rightBottom)
      : PMRect(leftTop.X(), leftTop.Y(), rightBottom.X(), rightBottom.Y()) {}

  constexpr PMReal Left() const { return fLeft; }
  constexpr PMReal Top() const { return fTop; }
  constexpr PMReal Right() const { return fRight; }
  constexpr PMReal Bottom() const { return fBottom; }
  void Left(PMReal v) { fLeft = v; }
  void Top(PMReal v) { fTop = v; }
  void Right(PMReal v) { fRight = v; }
  void Bottom(PMReal v) { fBottom = v; }

  PMReal Width() const { return fRight - fLeft; }
  PMReal Height() const { return fBottom - fTop; }
  PMPoint LeftTop() const { return PMPoint(fLeft, fTop); }
  PMPoint RightBottom() const { return PMPoint(fRight, fBottom); }
  bool16 IsEmpty() const { return (Width() <= 0 || Height() <= 0) ? kTrue : kFalse; }

  // Size changes keep the left-top corner.
  void SetWidth(PMReal width) { fRight = fLeft + width; }
  void SetHeight(PMReal height) { fBottom = fTop + height; }
  void SetDimensions(PMReal width, PMReal height) { SetWidth(width); SetHeight(height); }

  void MoveTo(const PMPoint& leftTop);
  void MoveRel(PMReal dx, PMReal dy);
  // One of the points of PointIndex; an unknown index gives the left-top corner.
  PMPoint GetPoint(int32 index) const;

  friend bool operator==(const PMRect& a, const PMRect& b) {
    return a.LeftTop() == b.LeftTop() && a.RightBottom() == b.RightBottom();
  }
  friend bool operator!=(const PMRect& a, const PMRect& b) { return !(a == b); }

 private:
  PMReal fLeft;
  PMReal fTop;
  PMReal fRight;
  PMReal fBottom;
};

// x' = a x + c y + tx,  y' = b x + d y + ty.  Operations that change a matrix apply their
// transformation after the one the matrix already holds.
class PMMatrix {
 public:
  constexpr PMMatrix() = default;  // identity
  constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
      : fA(a), fB(b), fC(c), fD(d), fTx(tx), fTy(ty) {}

  PMReal A() const { return fA; }
  PMReal B() const { return fB; }
  PMReal C() const { return fC; }
  PMReal D() const { return fD; }
  PMReal Tx() const { return fTx; }
  PMReal Ty() const { return fTy; }

  // Angles in degrees. Rotate turns by the angle (a point on the x axis moves to positive y for
  // a positive angle); SkewHorizontal moves x by tan(angle) times y.
  void Rotate(PMReal degrees);
  void SkewHorizontal(PMReal degrees);
  void Scale(PMReal sx, PMReal sy);
  void Translate(PMReal dx, PMReal dy);

  PMPoint Transform(const PMPoint& p) const;
  PMRect Transform(const PMRect& r) const;  // bounding box of the four transformed corners
  // this, then other.
  PMMatrix Concat(const PMMatrix& other) const;

  friend bool operator==(const PMMatrix& m, const PMMatrix& n) {
    return double(m.fA) == double(n.fA) && double(m.fB) == double(n.fB) &&
           double(m.fC) == double(n.fC) && double(m.fD) == double(n.fD) &&
           double(m.fTx) == double(n.fTx) && double(m.fTy) == double(n.fTy);
  }

 private:
  PMReal fA = 1.0;
  PMReal fB = 0.0;
  PMReal fC = 0.0;
  PMReal fD = 1.0;
  PMReal fTx = 0.0;
  PMReal fTy = 0.0;
};

#pragma GCC visibility pop
