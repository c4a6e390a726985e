#include "document_sync/PageItemAttributeXml.h"

#include <algorithm>
#include <cmath>

#include "document_helpers/StringHelpers.h"
#include "document_sync/ItemListXml.h"

#include "HostIds.h"
#include "IDataBase.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "document_sync/AnimationAttributes.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributeLists.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"
#include "document_helpers/ItemKind.h"
#include "document_helpers/UnitHelpers.h"
#include "page_builder/PageItemVocabulary.h"

using namespace vocabulary;

namespace {

// <attrs>, the pairs of the kind's list, </attrs>; nothing inside for an unreachable item.
PMString AttrsOf(const UIDRef& item, AttrPairList (*collect)(UID, const UIDRef&)) {
  PMString xml = NonTranslatable("<attrs>");
  if (HasHierarchyAndGeometry(item)) xml.Append(MakeAttrsXml(collect(GetOwnerPage(item), item)));
  xml.Append("</attrs>");
  return xml;
}

// The start tag of an attr whose content follows (Data, Content).
PMString OpenAttr(const char* name) {
  PMString xml = NonTranslatable("<attr name=\"");
  xml.Append(name);
  xml.Append("\" value=\"\">");
  return xml;
}

// The matrix that takes the item's inner points to where the builders must put them: the path
// and line builders place the points and then turn the item by its Rotation about the centre of
// its bounds, and read no scale and no skew. So the points are written as they lie, turned back
// by the item's rotation (its groups' included) about a centre chosen such that turning them
// forward about the centre of their own bounds lays every point where it lies now. For an item
// that is only turned this is the item with its transformation cleared; a scaled or skewed one
// keeps its shape.
PMMatrix PointsForRebuild(const UIDRef& item, const IPathGeometry& path, const IGeometry& geometry) {
  const PMMatrix toPasteboard = geometry.GetInnerToPasteboardMatrix();
  const PMMatrix m = GetMatrixOutsideGroups(item);
  const double sy = std::hypot(double(m.B()), double(m.D()));
  const double phi = sy < 1e-12 ? 0.0 : std::atan2(double(m.B()), double(m.D()));
  const double cosine = std::cos(phi), sine = std::sin(phi);
  const PMMatrix turn(cosine, sine, -sine, cosine, 0.0, 0.0), back(cosine, -sine, sine, cosine, 0.0, 0.0);
  // The centre of the bounds of the points turned back, every direction point included.
  bool first = true;
  double left = 0, top = 0, right = 0, bottom = 0;
  for (int32 i = 0; i < path.GetNumPoints(); ++i) {
    const PMPathPoint point = path.GetNthPoint(i);
    for (const PMPoint& inner : {point.left, point.anchor, point.right}) {
      const PMPoint u = back.Transform(toPasteboard.Transform(inner));
      left = first ? double(u.X()) : std::min(left, double(u.X()));
      right = first ? double(u.X()) : std::max(right, double(u.X()));
      top = first ? double(u.Y()) : std::min(top, double(u.Y()));
      bottom = first ? double(u.Y()) : std::max(bottom, double(u.Y()));
      first = false;
    }
  }
  const PMPoint centre = turn.Transform(PMPoint((left + right) / 2, (top + bottom) / 2));
  return toPasteboard.Concat(PMMatrix(1, 0, 0, 1, -centre.X(), -centre.Y()))
      .Concat(back)
      .Concat(PMMatrix(1, 0, 0, 1, centre.X(), centre.Y()));
}

}  // namespace

PMString ExportAttrsForKind(const UIDRef& item, const PMString& kind, const PMString& imageItemId) {
  return ExportAttrsForKind(item, ParseItemKind(kind), imageItemId);
}

PMString ExportAttrsForKind(const UIDRef& item, ItemKind itemKind, const PMString& imageItemId) {
  const Scope scope(ScopeOfKind(itemKind));
  switch (itemKind) {
    case ItemKind::kTextFrame:
      return ExportTextFrameAttrs(item);
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      if (imageItemId.IsEmpty() || imageItemId == PMString("null")) return NonTranslatable();
      return ExportImageFrameXml(item, imageItemId);
    case ItemKind::kRectangle:
      return ExportRectangleAttrs(item);
    case ItemKind::kEllipse:
      return ExportEllipseAttrs(item);
    case ItemKind::kPath:
    case ItemKind::kLine:
    case ItemKind::kPolygon:
      return ExportPathAttrs(item);
    case ItemKind::kStickyNote:
      return ExportStickyNoteAttrs(item);
    default:
      return NonTranslatable();
  }
}

PMString ExportTextFrameAttrs(const UIDRef& item) { return AttrsOf(item, CollectTextFrameAttributes); }
PMString ExportRectangleAttrs(const UIDRef& item) { return AttrsOf(item, CollectRectangleAttributes); }
PMString ExportEllipseAttrs(const UIDRef& item) { return AttrsOf(item, CollectEllipseAttributes); }

PMString ExportPathAttrs(const UIDRef& item) {
  PMString xml = NonTranslatable("<attrs>");
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  if (HasHierarchyAndGeometry(item) && path) {
    const UID ownerPage = GetOwnerPage(item);
    xml.Append(MakeAttrsXml(CollectPathAttributes(ownerPage, item)));
    xml.Append(ExportPathPoints(item, ownerPage));
  }
  xml.Append("</attrs>");
  return xml;
}

PMString ExportPathPoints(const UIDRef& item, UID ownerPage) {
  PMString xml = OpenAttr("Data");
  InterfacePtr<IPage> page(item.GetDataBase(), ownerPage, kPageIID);
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (page && path && geometry) {
    const PMRect reference = page->GetBoundsInPasteboard();
    const PMMatrix untransformed = PointsForRebuild(item, *path, *geometry);
    for (int32 i = 0; i < path->GetNumPoints(); ++i) {
      xml.Append("<");
      xml.Append(WrittenName(kPathLinePoint));
      for (const AttrPair& pair : CollectPathPoints(item, i, reference, untransformed)) {
        xml.Append(" ");
        xml.Append(PMString(pair.name));
        xml.Append("=\"");
        xml.Append(PMString(pair.value));  // numbers and fixed names: nothing to escape
        xml.Append("\"");
      }
      xml.Append("/>");
    }
  }
  xml.Append("</attr>");
  return xml;
}

PMString ExportStickyNoteAttrs(const UIDRef& item) {
  PMString xml = NonTranslatable("<attrs>");
  if (HasHierarchyAndGeometry(item)) {
    const UID ownerPage = GetOwnerPage(item);
    const PMPoint centre = GetCenterOffsetFromPage(item, ownerPage);
    PMReal width = 0.0, height = 0.0;
    GetItemSize(item, &width, &height);
    AttrPairList pairs;
    AppendPair(pairs, WrittenName(kItemZIndex), IntToWideString(GetZIndex(item)));
    AppendPair(pairs, WrittenName(kItemBackground), GetFillColorText(item));
    AppendPair(pairs, WrittenName(kItemRotation), RealToWideString(GetRotationAngle(item)));
    AppendPair(pairs, WrittenName(kItemScriptLabel), GetScriptLabel(item));
    AppendPair(pairs, WrittenName(kItemLayerName), GetLayerName(item));
    AppendPair(pairs, WrittenName(kItemObjectStyle), GetObjectStyleName(item));
    AppendPair(pairs, WrittenName(kBoxX), RealToWideString(PointsToMillimetres(centre.X())));
    AppendPair(pairs, WrittenName(kBoxY), RealToWideString(PointsToMillimetres(centre.Y())));
    AppendPair(pairs, WrittenName(kBoxWidth), RealToWideString(PointsToMillimetres(width)));
    AppendPair(pairs, WrittenName(kBoxHeight), RealToWideString(PointsToMillimetres(height)));
    xml.Append(MakeAttrsXml(pairs));
    xml.Append(ExportAnimationAttrs(item));
    xml.Append(ExportHyperlinkAttrs(item));
    // The note's own story XML is the content of its Content attribute, read in the note's own
    // document, which need not be the front one.
    xml.Append(OpenAttr("Content"));
    StoryExportContext context;
    context.documentRef = UIDRef(item.GetDataBase(), item.GetDataBase()->GetRootUID());
    context.flag = 1;
    WideString story;
    ExportStory(context, item, story);
    xml.Append(PMString(story));
    xml.Append("</attr>");
  }
  xml.Append("</attrs>");
  return xml;
}

PMString ExportAnimationAttrs(const UIDRef& item) { return MakeAttrsXml(CollectAnimationAttributes(item)); }
PMString ExportHyperlinkAttrs(const UIDRef& item) { return MakeAttrsXml(CollectHyperlinkAttributes(item)); }

PMString ExportImageFrameXml(const UIDRef& frame, const PMString& imageItemId) {
  // The frame's pairs and its image's, in the element the server makes the frame's Image child of.
  const PMString image = NonTranslatable(WrittenName(kImageFrameImage));
  PMString xml = NonTranslatable("<");
  xml.Append(image);
  xml.Append(">");
  if (HasHierarchyAndGeometry(frame)) {
    xml.Append(AttrsOf(frame, CollectImageFrameAttributes));
    xml.Append(ExportImageItemAttrs(frame, imageItemId));
  }
  xml.Append("</");
  xml.Append(image);
  xml.Append(">");
  return xml;
}

PMString ExportImageItemAttrs(const UIDRef& frame, const PMString& imageItemId) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy) return NonTranslatable();
  const Scope scope(ElementScope::kImage);
  PMString xml = NonTranslatable("<attrs itemId=\"");
  xml.Append(EscapeXmlText(imageItemId));
  xml.Append("\">");
  xml.Append(MakeAttrsXml(hierarchy->GetChildCount() > 0 ? CollectImageAttributes(frame) : CollectEmptyImageAttributes()));
  xml.Append("</attrs>");
  return xml;
}
