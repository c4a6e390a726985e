#include "document_sync/PageItemAttributeLists.h"

#include <cmath>

#include "HostIds.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "document_sync/AnimationAttributes.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributes.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/UnitHelpers.h"

namespace {

WideString Millimetres(PMReal points) { return RealToWideString(PointsToMillimetres(points)); }

// HorizontalScale, VerticalScale, X, Y, Width, Height.
void AppendScaledBox(AttrPairList& pairs, UID ownerPage, const UIDRef& item) {
  PMReal horizontal = 1.0, vertical = 1.0, width = 0.0, height = 0.0;
  GetItemScale(item, &horizontal, &vertical);
  GetItemSize(item, &width, &height);
  const PMPoint centre = GetCenterOffsetFromPage(item, ownerPage);
  AppendPair(pairs, "HorizontalScale", RealToWideString(horizontal));
  AppendPair(pairs, "VerticalScale", RealToWideString(vertical));
  AppendPair(pairs, "X", Millimetres(centre.X()));
  AppendPair(pairs, "Y", Millimetres(centre.Y()));
  AppendPair(pairs, "Width", Millimetres(width));
  AppendPair(pairs, "Height", Millimetres(height));
}

}  // namespace

AttrPairList CollectCommonItemAttributes(UID /*ownerPage*/, const UIDRef& item) {
  AttrPairList pairs;
  AppendPair(pairs, "Z-Index", IntToWideString(GetZIndex(item)));
  AppendPair(pairs, "Background", GetFillColorText(item));
  AppendPair(pairs, "Rotation", RealToWideString(GetRotationAngle(item)));
  AppendPair(pairs, "StrokeType", GetStrokeTypeName(item));
  AppendPair(pairs, "StrokeThickness", RealToWideString(GetStrokeWeight(item)));
  AppendPair(pairs, "Stroke", GetStrokeColorText(item));
  // An opacity the host cannot give is left out: the builder would apply the fallback -1.
  PMReal opacity = 0.0;
  if (GetItemOpacity(item, &opacity)) AppendPair(pairs, "Opacity", RealToWideString(opacity));
  AppendPair(pairs, "Transparency", GetBlendModeName(item));
  AppendPair(pairs, "CornerType", GetCornerTypes(item));
  AppendPair(pairs, "CornerRadius", GetCornerRadii(item));
  AppendPair(pairs, "ScriptLabel", GetScriptLabel(item));
  AppendPair(pairs, "LayerName", GetLayerName(item));
  AppendPair(pairs, "Skew", RealToWideString(GetSkewAngle(item)));
  AppendPair(pairs, "ObjectStyle", GetObjectStyleName(item));
  AppendPair(pairs, "FillTint", GetFillTintText(item));
  AppendPair(pairs, "StrokeTint", GetStrokeTintText(item));
  AppendPairs(pairs, CollectTextWrapAttributes(item));
  AppendPairs(pairs, CollectStrokeEndAttributes(item));
  AppendPairs(pairs, CollectAnimationAttributes(item));
  AppendPairs(pairs, CollectHyperlinkAttributes(item));
  return pairs;
}

AttrPairList CollectRectangleAttributes(UID ownerPage, const UIDRef& item) {
  AttrPairList pairs;
  if (!HasHierarchyAndGeometry(item)) return pairs;
  AppendScaledBox(pairs, ownerPage, item);
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, item));
  return pairs;
}

AttrPairList CollectEllipseAttributes(UID ownerPage, const UIDRef& item) {
  return CollectRectangleAttributes(ownerPage, item);
}

AttrPairList CollectTextFrameAttributes(UID ownerPage, const UIDRef& frame) {
  AttrPairList pairs;
  if (!HasHierarchyAndGeometry(frame)) return pairs;
  AppendScaledBox(pairs, ownerPage, frame);
  const PMRect insets = GetTextInsets(frame);
  AppendPair(pairs, "margin-left", Millimetres(insets.Left()));
  AppendPair(pairs, "margin-top", Millimetres(insets.Top()));
  AppendPair(pairs, "margin-right", Millimetres(insets.Right()));
  AppendPair(pairs, "margin-bottom", Millimetres(insets.Bottom()));
  AppendPair(pairs, "NrOfColumns", IntToWideString(GetColumnCount(frame)));
  AppendPair(pairs, "ColumnGutter", Millimetres(GetColumnGutter(frame)));
  AppendPair(pairs, "BalCols", WideString(GetBalanceColumns(frame) ? "True" : "False"));
  AppendPair(pairs, "VerticalAlignment", GetVerticalJustificationName(frame));
  AppendPair(pairs, "ParagraphStyle", GetFirstParagraphStyleName(frame));
  AppendPair(pairs, "QuorvaneID", GetTagAsWideString(frame, "QuorvaneID"));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, frame));
  return pairs;
}

AttrPairList CollectPathAttributes(UID ownerPage, const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  InterfacePtr<IPage> page(item.GetDataBase(), ownerPage, kPageIID);
  if (!HasHierarchyAndGeometry(item) || !path || !page) return pairs;
  PMReal width = 0.0, height = 0.0;
  GetItemSize(item, &width, &height);
  // A straight line has no height (or width); the builder takes such a side as 1.2 points.
  if (std::fabs(double(width)) < 1e-8) width = 1.2;
  if (std::fabs(double(height)) < 1e-8) height = 1.2;
  const PMPoint centre = GetCenterOffsetFromPage(item, ownerPage);
  // The scale as for rectangles: a polygon is built again from its size, rotation, scale and
  // skew, and would come back unscaled without it (paths and lines carry theirs in their points).
  PMReal horizontal = 1.0, vertical = 1.0;
  GetItemScale(item, &horizontal, &vertical);
  AppendPair(pairs, "HorizontalScale", RealToWideString(horizontal));
  AppendPair(pairs, "VerticalScale", RealToWideString(vertical));
  AppendPair(pairs, "X", Millimetres(centre.X()));
  AppendPair(pairs, "Y", Millimetres(centre.Y()));
  AppendPair(pairs, "Width", Millimetres(width));
  AppendPair(pairs, "Height", Millimetres(height));
  AppendPair(pairs, "Closed", WideString(path->IsClosed() ? "True" : "False"));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, item));
  return pairs;
}

AttrPairList CollectImageFrameAttributes(UID ownerPage, const UIDRef& frame) {
  AttrPairList pairs;
  if (!HasHierarchyAndGeometry(frame)) return pairs;
  AppendScaledBox(pairs, ownerPage, frame);
  AppendPair(pairs, "MediaLibraryReferenceID", GetTagAsWideString(frame, "QuorvaneMediaID"));
  AppendPair(pairs, "ReferencePoint", GetReferencePointName(frame));
  AppendPair(pairs, "CropAmount", GetCropAmounts(frame));
  AppendPair(pairs, "Scaling", GetFittingName(frame));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, frame));
  return pairs;
}

AttrPairList CollectImageAttributes(const UIDRef& frame) {
  AttrPairList pairs;
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return pairs;
  const UIDRef image(frame.GetDataBase(), hierarchy->GetChildUID(0));
  if (!HasHierarchyAndGeometry(frame) || !HasHierarchyAndGeometry(image)) return pairs;
  const PMPoint offset = GetImageOffsetInFrame(frame, image);
  PMReal width = 0.0, height = 0.0;
  GetItemSize(image, &width, &height);
  ItemTransform transform;
  GetItemTransform(image, &transform);  // identity factors without geometry
  // An image placed from a file of its own carries the file; one from the server's media
  // library (or a field) carries no path: the server knows it by the frame's tags.
  const bool fromServer = !GetPageItemTag(frame, "QuorvaneMediaID").IsEmpty() ||
                          !GetPageItemTag(frame, "QuorvaneFieldname").IsEmpty();
  const ImageSourceTexts sources = fromServer ? ImageSourceTexts() : WrittenImageSources(image);
  AppendPair(pairs, "X", Millimetres(offset.X()));
  AppendPair(pairs, "Y", Millimetres(offset.Y()));
  AppendPair(pairs, "Width", Millimetres(width * transform.scaleX));
  AppendPair(pairs, "Height", Millimetres(height * transform.scaleY));
  AppendPair(pairs, "ScriptLabel", GetScriptLabel(image));
  AppendPair(pairs, "ObjectStyle", GetObjectStyleName(image));
  AppendPair(pairs, "LowResSrc", sources.low);
  AppendPair(pairs, "HighResSrc", sources.high);
  AppendPair(pairs, "Rotation", RealToWideString(GetRotationAngle(image)));
  AppendPair(pairs, "Skew", RealToWideString(GetSkewAngle(image)));
  AppendPair(pairs, "HorizontalScale", WideString());
  AppendPair(pairs, "VerticalScale", WideString());
  // The image's own pair names the media item as the frame's does: the frame's QuorvaneMediaID.
  AppendPair(pairs, "MediaLibraryReferenceID", GetTagAsWideString(frame, "QuorvaneMediaID"));
  AppendPairs(pairs, CollectTextWrapAttributes(image));
  AppendPairs(pairs, CollectWrapContourAttribute(image));
  return pairs;
}

AttrPairList CollectEmptyImageAttributes() {
  AttrPairList pairs;
  AppendPair(pairs, "LowResSrc", WideString());
  AppendPair(pairs, "HighResSrc", WideString());
  return pairs;
}
