// The timing of page-item animations: the events that start an item's animation. An item's own
// triggers (a click on the item, a roll-over ...) are kept with its animation; the page events
// (the page loads, the page is clicked) are kept by the timing owner, the spread that holds the
// item, which lists the items each page event starts.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// On the utility boss. Every setter needs an item (a spline or group) that has an animation,
// sets directly and tells the item's subject (kDirectChange, protocol kAnimationTimingUtilsIID);
// a refused call answers kFailure and changes nothing. Applying a motion preset starts an
// animation without triggers and without page events.
class IAnimationTimingUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1D03E };  // kAnimationTimingUtilsIID
  // The host's trigger codes: 3 self click, 4 self roll-over, 5 click, 6 release, 7 roll-over,
  // 8 roll-off; other codes from 0 to 255 are kept as given.
  enum Trigger : int32 { kOnSelfClick = 3, kOnSelfRollover, kOnClick, kOnRelease, kOnRollover, kOnRolloff };
  // Page events.
  enum PageEvent : int32 { kPageLoad = 1, kPageClick = 2 };

  // The item's triggers in order; false (list untouched) when the item has no animation.
  virtual bool16 GetTriggers(const UIDRef& item, K2Vector<int32>* triggers) const = 0;
  virtual ErrorCode SetTriggers(const UIDRef& item, const K2Vector<int32>& triggers) = 0;
  // Adds the item to (or takes it from) the items that the page event starts.
  virtual ErrorCode SetOnPageEvent(const UIDRef& item, int32 pageEvent, bool16 on) = 0;

  // The timing owner of an item: its spread; kInvalidUIDRef for an object on no spread.
  virtual UIDRef GetTimingOwner(const UIDRef& item) const = 0;
  // The position of the item among the animated items of the owner that the page event starts,
  // in the order of the owner's hierarchy; -1 when the event does not start it (or the item is
  // not the owner's).
  virtual int32 GetPageEventPosition(const UIDRef& owner, int32 pageEvent, const UIDRef& item) const = 0;
};

#pragma GCC visibility pop
