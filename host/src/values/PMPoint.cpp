/*
 * Rectangle and affine matrix arithmetic for points treated as row vectors: x' = a*x + c*y + tx
 * and y' = b*x + d*y + ty. Rotate, SkewHorizontal, Scale and Translate each build a simple matrix
 * and append it through Concat, so the order of calls matters. The Transform overloads then apply
 * the accumulated result, the rectangle one by way of the point one.
 */
#include "PMPoint.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double Radians(PMReal degrees) { return double(degrees) * kPi / 180.0; }
}  // namespace

void PMRect::MoveTo(const PMPoint& leftTop) {
  MoveRel(leftTop.X() - fLeft, leftTop.Y() - fTop);
}

void PMRect::MoveRel(PMReal dx, PMReal dy) {
  fLeft += dx;
  fRight += dx;
  fTop += dy;
  fBottom += dy;
}

// An index with no case of its own falls to the default and gives the left top corner.
PMPoint PMRect::GetPoint(int32 index) const {
  const PMReal midX = (double(fLeft) + double(fRight)) / 2.0;
  const PMReal midY = (double(fTop) + double(fBottom)) / 2.0;
  switch (index) {
    case kCenter: return PMPoint(midX, midY);
    case kTopCenter: return PMPoint(midX, fTop);
    case kRightCenter: return PMPoint(fRight, midY);
    case kBottomCenter: return PMPoint(midX, fBottom);
    case kRightTop: return PMPoint(fRight, fTop);
    case kRightBottom: return PMPoint(fRight, fBottom);
    case kLeftBottom: return PMPoint(fLeft, fBottom);
    case kLeftCenter: return PMPoint(fLeft, midY);
    default: return PMPoint(fLeft, fTop);
  }
}

// The result applies this matrix first, then n. Scale(2, 2) followed by Translate(10, 0) takes x =
// 1 to 12; the other order takes it to 22.
PMMatrix PMMatrix::Concat(const PMMatrix& n) const {
  return PMMatrix(fA * n.fA + fB * n.fC, fA * n.fB + fB * n.fD, fC * n.fA + fD * n.fC,
                  fC * n.fB + fD * n.fD, fTx * n.fA + fTy * n.fC + n.fTx,
                  fTx * n.fB + fTy * n.fD + n.fTy);
}

void PMMatrix::Rotate(PMReal degrees) {
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  *this = Concat(PMMatrix(c, s, -s, c, 0, 0));
}

void PMMatrix::SkewHorizontal(PMReal degrees) {
  *this = Concat(PMMatrix(1, 0, std::tan(Radians(degrees)), 1, 0, 0));
}

void PMMatrix::Scale(PMReal sx, PMReal sy) { *this = Concat(PMMatrix(sx, 0, 0, sy, 0, 0)); }

void PMMatrix::Translate(PMReal dx, PMReal dy) { *this = Concat(PMMatrix(1, 0, 0, 1, dx, dy)); }

PMPoint PMMatrix::Transform(const PMPoint& p) const {
  return PMPoint(fA * p.X() + fC * p.Y() + fTx, fB * p.X() + fD * p.Y() + fTy);
}

// Gives the upright box around the four moved corners, as a turned rectangle can't be held
// exactly. Rotating (0, 0, 2, 1) by 90 degrees gives (-1, 0, 0, 2), up to rounding.
PMRect PMMatrix::Transform(const PMRect& r) const {
  const PMPoint corners[] = {Transform(r.LeftTop()), Transform(r.GetPoint(PMRect::kRightTop)),
                             Transform(r.RightBottom()), Transform(r.GetPoint(PMRect::kLeftBottom))};
  double left = corners[0].X(), right = left, top = corners[0].Y(), bottom = top;
  for (const PMPoint& p : corners) {
    left = std::min(left, double(p.X()));
    right = std::max(right, double(p.X()));
    top = std::min(top, double(p.Y()));
    bottom = std::max(bottom, double(p.Y()));
  }
  return PMRect(left, top, right, bottom);
}
