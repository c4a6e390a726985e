// Points of the layout view: what lies under a point (the hit test of the view), which spread a
// point of a view falls on (the spread utility) and how a drag point of a view becomes a
// pasteboard point (the layout view utility).
//
// The stand-in's layout view shows the pasteboard at 100 % and is scrolled so that the left-top
// corner of its current page is the view's point (0, 0): a view point is the pasteboard point
// less that corner. A spread's place on the pasteboard is its pages' bounds grown by half the gap
// between spreads above and below and by the pages' width on either side; a point that no
// spread's place holds is on no spread.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IControlView;

// The hit test of a layout view (on the layout view). It looks at the ordinary spread under the
// point, on visible layers, top layer first and, within a layer, the frontmost item first; an
// item is under the point when its pasteboard bounding box holds it.
class ILayoutHitTest : public IPMUnknown {
 public:
  enum { kDefaultIID = 118801 };  // kLayoutHitTestIID
  enum HitKind : int32 {
    // The innermost object under the point: groups are entered, and a frame's content (the image
    // of a graphic frame, the text frame of a text frame item) answers where it lies under the
    // point; an item whose members all miss the point answers itself.
    kInnermostObjectHit = 0x1D07C,
    // The top-level page item under the point (a group as a whole), not entered.
    kTopLevelItemHit = 0x1D076,
  };
  // The object under the point (pasteboard coordinates) for the hit kind, as its interface
  // interfaceID, with a reference; null when nothing is under the point, the object lacks that
  // interface or the hit kind is none of the above. The flags are accepted for the host's
  // signature.
  virtual IPMUnknown* QueryHitObject(const PMPoint& point, int32 hitKind, PMIID interfaceID, int32 flags) const = 0;
};

// The spread under a point of a view; on the utility boss.
class ISpreadUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11323 };  // kSpreadUtilsIID
  // The ordinary spread of the view's document whose place holds the point (pasteboard
  // coordinates); kInvalidUIDRef when none, or when the view shows no document.
  virtual UIDRef GetSpreadAtPoint(const IControlView* view, const PMPoint& point) const = 0;
};

// Drag points of a layout view; on the utility boss.
class ILayoutViewUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40612 };  // kLayoutViewUtilsIID
  // The pasteboard point of a point of the view (the drag-drop controller's drag point). A view
  // without layout data or current page keeps the point as it is.
  virtual PMPoint ViewToPasteboard(const IControlView* view, const PMPoint& viewPoint) const = 0;
  // The other way: the view point of a pasteboard point.
  virtual PMPoint PasteboardToView(const IControlView* view, const PMPoint& pasteboardPoint) const = 0;
};

#pragma GCC visibility pop
