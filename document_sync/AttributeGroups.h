// Small groups of attribute pairs that the attribute lists append to a page item's pairs: stroke
// ends, text wrap, an image's wrap contour, the item's hyperlink and the pairs of one path point.
// An empty list leaves the group out.
#pragma once

#include <functional>

#include "IHyperlinks.h"
#include "PMPoint.h"
#include "UIDRef.h"
#include "document_sync/XmlExport.h"

// LCap, JType, MLim, SAlign, LEnd, LStart; empty without graphic attributes.
AttrPairList CollectStrokeEndAttributes(const UIDRef& item);
// WMode, WInvert ("1"/"0"), WOffset (four millimetre fields and a fifth integer field, each ended
// by ";"), WIgnore ("1"/"0"), WSide; empty without a wrap record.
AttrPairList CollectTextWrapAttributes(const UIDRef& item);
// WCont: the contour code "0" to "5", "" for any other; empty without a wrap record.
AttrPairList CollectWrapContourAttribute(const UIDRef& image);
// Calls visit with every hyperlink of the table whose source and destination are in the table,
// each with its source and destination, in the order of the hyperlinks; visit answers false to
// stop.
void ForEachHyperlink(const IHyperlinkTable& table,
                      const std::function<bool(const HyperlinkSourceInfo&, const HyperlinkInfo&,
                                               const HyperlinkDestinationInfo&)>& visit);
// HLink "True", HLLinkTo (the destination's URL), HLInfo (the destination's name), when the item
// is the source of a hyperlink that has a URL destination; empty otherwise.
AttrPairList CollectHyperlinkAttributes(const UIDRef& item);
// PointType and the coordinates of the point at the index of the item's path, in millimetres
// from the left-top corner of the reference rectangle (pasteboard coordinates): seven pairs for a
// smooth ("kCS") or corner ("kCK") point, three for a straight one ("kL"); empty without path
// geometry or outside the path. The point is taken to the pasteboard by the item's matrix, or by
// the matrix given.
AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference);
AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference,
                               const PMMatrix& innerToPasteboard);
