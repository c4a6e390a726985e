// The animation of a page item as attribute pairs, in the names and texts that the page-content
// builder's animation reader reads back, and the trigger texts of an animation.
#pragma once

#include "IGeometry.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDRef.h"
#include "document_sync/XmlExport.h"

// The fourteen pairs Animation, Duration, HideA, HideI, NPlays, OpKeyFr, Loop, RotKeyFr, XKeyFr,
// YKeyFr, Speed, Animate, Events, AniPath of an animated item; empty for an item without
// animation or when the host gives no motion-preset list.
AttrPairList CollectAnimationAttributes(const UIDRef& item);

// The key frames of one animated property as their values, two decimals each, joined by "|" in
// key-frame order (the frame numbers are not written); "" for an item without animation or key
// frames.
PMString GetOpacityKeyFrames(const UIDRef& item);
PMString GetRotationKeyFrames(const UIDRef& item);
PMString GetXKeyFrames(const UIDRef& item);
PMString GetYKeyFrames(const UIDRef& item);

// The motion path as "kCS;lx;ly;ax;ay;rx;ry|kCK;...|kL;x;y", millimetres from the left-top corner
// of the item's owner page; "" without an owner page.
PMString GetMotionPathText(const UIDRef& item, const K2Vector<PMPathPoint>& path);
// One point of it, without the separator; "" for an unknown point type.
PMString FormatMotionPathPoint(const PMPathPoint& point, const PMRect& reference);

// The item's own triggers, each followed by "|": "OnSelfClick|", "OnSelfRollover|", "OnClick|",
// "OnRelease|", "OnRollover|", "OnRolloff|" for codes 3 to 8, "None|" for any other; "" when the
// item has no animation.
PMString AnimationTriggerEvents(const UIDRef& item);
// Whether the page event (1 page load, 2 page click) of the item's own spread starts its
// animation. The item's document is asked, never the front document.
bool IsAnimatedOnPageEvent(const UIDRef& item, int32 pageEvent);
