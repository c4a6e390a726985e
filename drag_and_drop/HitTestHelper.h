// What lies under a drop point on the layout: the page item (a frame, climbed to from whatever
// the hit test found, such as the image inside a frame) or the object exactly as the hit test
// finds it (the item drop's group). A drop makes one on its stack; it keeps nothing.
#pragma once

#include "IGeometry.h"
#include "ILayoutHitTest.h"
#include "IPageItem.h"
#include "PMPoint.h"

class HitTestHelper {
 public:
  virtual ~HitTestHelper() = default;

  // The frame interface of the page item under the point (pasteboard coordinates): the innermost
  // object under it, climbed to the nearest object with a frame interface. Null when there is no
  // hit-test interface, nothing is under the point or nothing on the way up is a frame.
  IGraphicFrameData* FindPageItemAtPoint(const ILayoutHitTest* hitTest, const PMPoint& point) const;
  // The top-level page item under the point as the hit test gives it, not climbed (a group is
  // answered as the group). Null when there is no hit-test interface or nothing is under it.
  IGeometry* FindHitItemAtPoint(const ILayoutHitTest* hitTest, const PMPoint& point) const;
  // The object's own frame interface, else that of the nearest ancestor that has one; null when
  // the object has no hierarchy or no ancestor has one.
  IGraphicFrameData* ClimbToPageItem(const IPMUnknown* object) const;

  // The hit-test interface of the front view (the active context's view); null when there is
  // no front view or it has none.
  static ILayoutHitTest* QueryFrontViewHitTest();
};
