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

namespace {

PMString Flag(bool16 set) { return PMString(set ? "1" : "0", kFalse); }

}  // namespace

AttrPairList CollectStrokeEndAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  if (!style) return pairs;
  AppendPair(pairs, "LCap", IntToWideString(style->GetLineCap()));
  AppendPair(pairs, "JType", IntToWideString(style->GetLineJoin()));
  AppendPair(pairs, "MLim", RealToWideString(style->GetMiterLimit()));
  AppendPair(pairs, "SAlign", IntToWideString(style->GetStrokeAlignment()));
  AppendPair(pairs, "LEnd", ArrowheadName(style->GetLineEndEnd()));
  AppendPair(pairs, "LStart", ArrowheadName(style->GetLineEndStart()));
  return pairs;
}

AttrPairList CollectTextWrapAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<ITextWrapData> wrap(item, kTextWrapDataIID);
  if (!wrap) return pairs;
  AppendPair(pairs, "WMode", IntToWideString(wrap->GetMode()));
  AppendPair(pairs, "WInvert", Flag(wrap->GetInvert()));
  PMString offsets("", kFalse);
  for (int32 i = 0; i < 4; ++i) {
    offsets.Append(RealText(PointsToMillimetres(wrap->GetOffset(i))));
    offsets.Append(";");
  }
  // The fifth field is an integer the host's wrap query answers beside the offsets; the
  // stand-in's wrap record has none, so it is 0. The builders read the first four only.
  offsets.Append("0;");
  AppendPair(pairs, "WOffset", offsets);
  AppendPair(pairs, "WIgnore", Flag(wrap->GetIgnoreWrap()));
  AppendPair(pairs, "WSide", IntToWideString(wrap->GetSide()));
  return pairs;
}

AttrPairList CollectWrapContourAttribute(const UIDRef& image) {
  AttrPairList pairs;
  InterfacePtr<ITextWrapData> wrap(image, kTextWrapDataIID);
  if (!wrap) return pairs;
  const int32 contour = wrap->GetContour();
  AppendPair(pairs, "WCont", contour >= 0 && contour <= 5 ? IntToWideString(contour) : WideString());
  return pairs;
}

void ForEachHyperlink(const IHyperlinkTable& table,
                      const std::function<bool(const HyperlinkSourceInfo&, const HyperlinkInfo&,
                                               const HyperlinkDestinationInfo&)>& visit) {
  for (int32 h = 0; h < table.GetHyperlinkCount(); ++h) {
    const HyperlinkInfo link = table.GetNthHyperlink(h);
    for (int32 s = 0; s < table.GetSourceCount(); ++s) {
      const HyperlinkSourceInfo source = table.GetNthSource(s);
      if (source.uid != link.source) continue;
      for (int32 d = 0; d < table.GetDestinationCount(); ++d) {
        const HyperlinkDestinationInfo destination = table.GetNthDestination(d);
        if (destination.uid == link.destination && !visit(source, link, destination)) return;
      }
    }
  }
}

AttrPairList CollectHyperlinkAttributes(const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IHyperlinkTable> table(DocumentOf(item.GetDataBase()), kHyperlinkTableIID);
  if (!table || !item.IsValid()) return pairs;
  // The first hyperlink from a page-item source on the item, with its destination.
  ForEachHyperlink(*table, [&](const HyperlinkSourceInfo& source, const HyperlinkInfo&,
                               const HyperlinkDestinationInfo& destination) {
    if (source.isText || source.target != item.GetUID()) return true;
    AppendPair(pairs, "HLink", WideString("True"));
    AppendPair(pairs, "HLLinkTo", destination.url);
    AppendPair(pairs, "HLInfo", destination.name);
    return false;
  });
  return pairs;
}

AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return AttrPairList();
  return CollectPathPoints(item, index, reference, geometry->GetInnerToPasteboardMatrix());
}

AttrPairList CollectPathPoints(const UIDRef& item, int32 index, const PMRect& reference,
                               const PMMatrix& innerToPasteboard) {
  AttrPairList pairs;
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  if (!path || index < 0 || index >= path->GetNumPoints()) return pairs;
  const PMPathPoint point = path->GetNthPoint(index);
  auto appendPoint = [&](const char* xName, const char* yName, const PMPoint& inner) {
    const PMPoint p = innerToPasteboard.Transform(inner);
    AppendPair(pairs, xName, RealToWideString(PointsToMillimetres(p.X() - reference.Left())));
    AppendPair(pairs, yName, RealToWideString(PointsToMillimetres(p.Y() - reference.Top())));
  };
  switch (point.type) {
    case PMPathPoint::kCS:
    case PMPathPoint::kCK:
      AppendPair(pairs, "PointType", WideString(point.type == PMPathPoint::kCS ? "kCS" : "kCK"));
      appendPoint("LeftDirPointX", "LeftDirPointY", point.left);
      appendPoint("AnchorPointX", "AnchorPointY", point.anchor);
      appendPoint("RightDirPointX", "RightDirPointY", point.right);
      break;
    case PMPathPoint::kL:
      AppendPair(pairs, "PointType", WideString("kL"));
      appendPoint("LeftDirPointX", "LeftDirPointY", point.left);
      break;
    default:
      break;
  }
  return pairs;
}
