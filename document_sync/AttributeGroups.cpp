/*
 * Reads single host interfaces of a page item and writes their values as named text pairs. Each
 * collector starts with an empty list and returns it when its interface is missing, so a caller
 * can append the result without a test. Lengths are changed from points to millimetres on the way,
 * and path points are first moved to the pasteboard and measured from a reference corner.
 * ForEachHyperlink matches links with their sources and destinations, and
 * CollectHyperlinkAttributes stops it at the first link that fits the item.
 */
#include "document_sync/AttributeGroups.h"

#include "HostIds.h"
#include "IGeometry.h"
#include "IHyperlinks.h"
#include "IPageItem.h"
#include "ITextWrap.h"
#include "InterfacePtr.h"
#include "page_builder/ItemAppliers.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "page_builder/PageItemVocabulary.h"

using namespace vocabulary;

namespace {

// Flags are digits in these groups, whereas the animation pairs write "True" and "False", so the
// two helpers of this name cannot replace each other.
PMString Flag(bool16 set) { return PMString(set ? "1" : "0", kFalse); }

}  // namespace

AttrPairList CollectStrokeEndAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return pairs;
  AppendPair(pairs, WrittenName(kStrokeEndLCap), IntToWideString(style->GetLineCap()));
  AppendPair(pairs, WrittenName(kStrokeEndJType), IntToWideString(style->GetLineJoin()));
  // The miter limit is a ratio, not a length, so it is written without conversion to millimetres.
  AppendPair(pairs, WrittenName(kStrokeEndMLim), RealToWideString(style->GetMiterLimit()));
  AppendPair(pairs, WrittenName(kStrokeEndSAlign), IntToWideString(style->GetStrokeAlignment()));
  AppendPair(pairs, WrittenName(kStrokeEndLEnd), ArrowheadName(style->GetLineEndEnd()));
  AppendPair(pairs, WrittenName(kStrokeEndLStart), ArrowheadName(style->GetLineEndStart()));
  return pairs;
}

AttrPairList CollectTextWrapAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<ITextWrapData> wrap(item, kTextWrapDataIID);
  if (!wrap) return pairs;
  AppendPair(pairs, WrittenName(kWrapWMode), IntToWideString(wrap->GetMode()));
  AppendPair(pairs, WrittenName(kWrapWInvert), Flag(wrap->GetInvert()));
  PMString offsets("", kFalse);
  // The fields follow the index order of GetOffset, and every ";" is kept, the last one too.
  // Offsets of 72, 0, 0 and 0 points become 25.4 and three zeros in millimetres.
  for (int32 i = 0; i < 4; ++i) {
    offsets.Append(RealText(PointsToMillimetres(wrap->GetOffset(i))));
    offsets.Append(";");
  }
  // The fifth field is an integer the host's wrap query answers beside the offsets; the
  // stand-in's wrap record has none, so it is 0. The builders read the first four only.
  offsets.Append("0;");
  AppendPair(pairs, WrittenName(kWrapWOffset), offsets);
  AppendPair(pairs, WrittenName(kWrapWIgnore), Flag(wrap->GetIgnoreWrap()));
  AppendPair(pairs, WrittenName(kWrapWSide), IntToWideString(wrap->GetSide()));
  return pairs;
}

AttrPairList CollectWrapContourAttribute(const UIDRef& image) {
  AttrPairList pairs;
  InterfacePtr<ITextWrapData> wrap(image, kTextWrapDataIID);
  if (!wrap) return pairs;
  const int32 contour = wrap->GetContour();
  // A contour outside 0 to 5, such as 7, still gives the pair, with an empty value; only a missing
  // wrap record leaves the pair out.
  AppendPair(pairs, WrittenName(kWrapWCont), contour >= 0 && contour <= 5 ? IntToWideString(contour) : WideString());
  return pairs;
}

void ForEachHyperlink(const IHyperlinkTable& table,
                      const std::function<bool(const HyperlinkSourceInfo&, const HyperlinkInfo&,
                                               const HyperlinkDestinationInfo&)>& visit) {
  // The loops go by index and read the counts again each round, so visit must not add or remove
  // entries of the table.
  for (int32 h = 0; h < table.GetHyperlinkCount(); ++h) {
    const HyperlinkInfo link = table.GetNthHyperlink(h);
    for (int32 s = 0; s < table.GetSourceCount(); ++s) {
      const HyperlinkSourceInfo source = table.GetNthSource(s);
      // A link whose source is not in the table matches nothing here and is passed over without a
      // call; a missing destination has the same effect in the inner loop.
      if (source.uid != link.source) continue;
      for (int32 d = 0; d < table.GetDestinationCount(); ++d) {
        const HyperlinkDestinationInfo destination = table.GetNthDestination(d);
        // visit runs only when the destination matches, and its false answer leaves all three
        // loops at once.
        if (destination.uid == link.destination && !visit(source, link, destination)) return;
      }
    }
  }
}

AttrPairList CollectHyperlinkAttributes(const UIDRef& item) {
  AttrPairList pairs;
  // Hyperlinks are kept in a table of the document, so it is reached through the item's database
  // and not through the item.
  InterfacePtr<IHyperlinkTable> table(DocumentOf(item.GetDataBase()), kHyperlinkTableIID);
  if (!table || !item.IsValid()) return pairs;
  // The first hyperlink from a page-item source on the item, with its destination.
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo&,
                               const HyperlinkDestinationInfo& destination) {
    // Here true means keep looking. Text sources are ruled out before their target is compared
    // with the item.
    if (source.isText || source.target != item.GetUID()) return true;
    AppendPair(pairs, WrittenName(kHyperlinkHLink), WideString("True"));
    AppendPair(pairs, WrittenName(kHyperlinkHLLinkTo), destination.url);
    AppendPair(pairs, WrittenName(kHyperlinkHLInfo), destination.name);
    // Stopping here keeps the three pairs from being written twice when several hyperlinks start
    // from the item.
    return false;
  });
  return pairs;
}

// This form needs the item's geometry as well as its path, because it takes the matrix from there.
AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return AttrPairList();
  return CollectPathPoints(item, index, reference, geometry->GetInnerToPasteboardMatrix());
}

// With the matrix given, the item's own geometry is not asked, so points can be placed by a matrix
// other than the item's.
AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference,
                               const PMMatrix& innerToPasteboard) {
  AttrPairList pairs;
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  if (!path || index < 0 || index >= path->GetNumPoints()) return pairs;
  const PMPathPoint point = path->GetNthPoint(index);
  auto appendPoint = [&](vocabulary::Name x, vocabulary::Name y, const PMPoint& inner) {
    const char* const xName = WrittenName(x);
    const char* const yName = WrittenName(y);
    // The point is transformed before the corner is subtracted, because the reference is in
    // pasteboard coordinates. With a matrix that only moves by (100, 50) and a corner at (28, 50),
    // the inner point (0, 0) lands 72 points to the right, giving 25.4 and 0 millimetres.
    const PMPoint p = innerToPasteboard.Transform(inner);
    AppendPair(pairs, xName, RealToWideString(PointsToMillimetres(p.X() - reference.Left())));
    AppendPair(pairs, yName, RealToWideString(PointsToMillimetres(p.Y() - reference.Top())));
  };
  switch (point.type) {
    case PMPathPoint::kCS:
    case PMPathPoint::kCK:
      AppendPair(pairs, WrittenName(kPathPointType), WideString(point.type == PMPathPoint::kCS ? "kCS" : "kCK"));
      appendPoint(kPathLeftDirPointX, kPathLeftDirPointY, point.left);
      appendPoint(kPathAnchorPointX, kPathAnchorPointY, point.anchor);
      appendPoint(kPathRightDirPointX, kPathRightDirPointY, point.right);
      break;
    case PMPathPoint::kL:
      AppendPair(pairs, WrittenName(kPathPointType), WideString("kL"));
      // A straight point has its position in the left member, so it is written under the left
      // direction names and no anchor pair appears.
      appendPoint(kPathLeftDirPointX, kPathLeftDirPointY, point.left);
      break;
    // An unknown type adds no pair at all, so a valid index can still give an empty list.
    default:
      break;
  }
  return pairs;
}
