// Rectangles and matrices: the points and transformations page-item code relies on.
#include <gtest/gtest.h>

#include "K2Vector.h"
#include "PMPoint.h"
#include "PMString.h"

namespace {

void ExpectNear(const PMPoint& p, double x, double y) {
  EXPECT_NEAR(double(p.X()), x, 1e-9);
  EXPECT_NEAR(double(p.Y()), y, 1e-9);
}

TEST(PMRect, ResizeKeepsLeftTopAndPointFourIsLeftTop) {
  PMRect r(10, 20, 110, 70);
  ExpectNear(r.GetPoint(4), 10, 20);
  ExpectNear(r.GetPoint(PMRect::kCenter), 60, 45);
  ExpectNear(r.GetPoint(PMRect::kRightBottom), 110, 70);
  r.SetWidth(112);
  r.SetHeight(112);
  EXPECT_EQ(r, PMRect(10, 20, 122, 132));
  // Moving by a drop point minus point 4 puts the left-top corner at the drop point.
  const PMPoint drop(300, 400);
  const PMPoint offset = drop - r.GetPoint(4);
  r.MoveRel(offset.X(), offset.Y());
  EXPECT_EQ(r, PMRect(300, 400, 412, 512));
}

TEST(PMMatrix, RotateSkewScaleTranslate) {
  PMMatrix rotate;
  rotate.Rotate(90);
  ExpectNear(rotate.Transform(PMPoint(1, 0)), 0, 1);
  ExpectNear(rotate.Transform(PMPoint(0, 1)), -1, 0);

  PMMatrix skew;
  skew.SkewHorizontal(45);
  ExpectNear(skew.Transform(PMPoint(0, 2)), 2, 2);

  // Operations apply after what the matrix holds: scale, then translate.
  PMMatrix m;
  m.Scale(2, 3);
  m.Translate(10, 20);
  ExpectNear(m.Transform(PMPoint(1, 1)), 12, 23);
  const PMRect box = rotate.Transform(PMRect(0, 0, 10, 20));
  EXPECT_NEAR(double(box.Left()), -20, 1e-9);
  EXPECT_NEAR(double(box.Right()), 0, 1e-9);
  EXPECT_NEAR(double(box.Bottom()), 10, 1e-9);
}

TEST(K2Vector, LocationIsTheFirstMatch) {
  K2Vector<PMString> ids{"a", "b", "a"};
  EXPECT_EQ(ids.Length(), 3);
  EXPECT_EQ(ids.Location("a"), 0);
  EXPECT_EQ(ids.Location("b"), 1);
  EXPECT_EQ(ids.Location("c"), -1);
}

}  // namespace
