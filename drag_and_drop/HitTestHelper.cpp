/*
 * Finds page items under a point in two ways: the innermost object climbed to its frame, or the
 * top-level item as it is. The climb is a method of its own, so it also serves an object found by
 * other means. Interfaces are answered with the reference their query added, which the caller has
 * to release.
 */
#include "drag_and_drop/HitTestHelper.h"

#include <utility>

#include "HostIds.h"
#include "IControlView.h"
#include "IHierarchy.h"
#include "ISession.h"
#include "InterfacePtr.h"

namespace {
// The hit test's flags for both finders.
constexpr int32 kHitFlags = 2;
}  // namespace

IGraphicFrameData* HitTestHelper::FindPageItemAtPoint(const ILayoutHitTest* hitTest, const PMPoint& point) const {
  if (!hitTest) return nullptr;
  InterfacePtr<IGeometry> hit(static_cast<IGeometry*>(
      hitTest->QueryHitObject(point, ILayoutHitTest::kInnermostObjectHit, kGeometryIID, kHitFlags)));
  return hit ? ClimbToPageItem(hit) : nullptr;
}

IGeometry* HitTestHelper::FindHitItemAtPoint(const ILayoutHitTest* hitTest, const PMPoint& point) const {
  if (!hitTest) return nullptr;
  return static_cast<IGeometry*>(
      hitTest->QueryHitObject(point, ILayoutHitTest::kTopLevelItemHit, kGeometryIID, kHitFlags));
}

IGraphicFrameData* HitTestHelper::ClimbToPageItem(const IPMUnknown* object) const {
  if (!object) return nullptr;
  // The object itself comes first. For an image inside a frame this query fails, and the first
  // parent in the loop below gives the frame.
  if (auto* frame = static_cast<IGraphicFrameData*>(object->QueryInterface(kGraphicFrameDataIID))) return frame;
  InterfacePtr<IHierarchy> level(object, kHierarchyIID);
  while (level) {
    InterfacePtr<IHierarchy> parent(level->QueryParent());
    if (!parent) return nullptr;
    if (auto* frame = static_cast<IGraphicFrameData*>(parent->QueryInterface(kGraphicFrameDataIID))) return frame;
    // Moving the parent up releases the level just left, so one level is held at a time.
    level = std::move(parent);
  }
  return nullptr;
}

ILayoutHitTest* HitTestHelper::QueryFrontViewHitTest() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  IControlView* view = context ? context->GetContextView() : nullptr;
  return view ? static_cast<ILayoutHitTest*>(view->QueryInterface(kLayoutHitTestIID)) : nullptr;
}
