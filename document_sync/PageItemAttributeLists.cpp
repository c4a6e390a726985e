/*
 * Turns a host page item into lists of name and value pairs, with one collector for each kind of
 * item. The collectors for rectangles, text frames, paths and image frames first check that the
 * item has a hierarchy and geometry, then write its scaled box and their own pairs, and append the
 * common pairs last. The image inside a frame has a separate list, built under its own name scope
 * from both the frame's tags and the image's geometry. An item that fails the check gives an empty
 * list, so a caller has to expect one.
 */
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
#include "page_builder/PageItemVocabulary.h"

using namespace vocabulary;

namespace {

// For the box, the text insets and the column gutter, which the host gives in points. The stroke
// weight does not pass through here and is written as the host gives it.
WideString Millimetres(PMReal points) { return RealToWideString(PointsToMillimetres(points)); }

// HorizontalScale, VerticalScale, X, Y, Width, Height. With lineSides, a side below 1e-8 points
// is written as 1.2 points: a straight line has no height (or width), and the builder takes such a
// side as 1.2 points.
void AppendScaledBox(AttrPairList& pairs, UID ownerPage, const UIDRef& item, bool lineSides = false) {
  PMReal horizontal = 1.0, vertical = 1.0, width = 0.0, height = 0.0;
  GetItemScale(item, &horizontal, &vertical);
  GetItemSize(item, &width, &height);
  if (lineSides && std::fabs(double(width)) < 1e-8) width = 1.2;
  if (lineSides && std::fabs(double(height)) < 1e-8) height = 1.2;
  // X and Y come from the item's centre relative to the owner page, not from a corner, so code
  // that reads them back has to take half the size into account.
  const PMPoint centre = GetCenterOffsetFromPage(item, ownerPage);
  AppendPair(pairs, WrittenName(kItemHorizontalScale), RealToWideString(horizontal));
  AppendPair(pairs, WrittenName(kItemVerticalScale), RealToWideString(vertical));
  AppendPair(pairs, WrittenName(kBoxX), Millimetres(centre.X()));
  AppendPair(pairs, WrittenName(kBoxY), Millimetres(centre.Y()));
  AppendPair(pairs, WrittenName(kBoxWidth), Millimetres(width));
  AppendPair(pairs, WrittenName(kBoxHeight), Millimetres(height));
}

}  // namespace

// The owner page is not used, since nothing here is measured against a page; position and size are
// added by the callers through AppendScaledBox. The opacity is the one pair this function tests
// for before adding it.
AttrPairList CollectCommonItemAttributes(UID /*ownerPage*/, const UIDRef& item) {
  AttrPairList pairs;
  AppendPair(pairs, WrittenName(kItemZIndex), IntToWideString(GetZIndex(item)));
  AppendPair(pairs, WrittenName(kItemBackground), GetFillColorText(item));
  AppendPair(pairs, WrittenName(kItemRotation), RealToWideString(GetRotationAngle(item)));
  AppendPair(pairs, WrittenName(kItemStrokeType), GetStrokeTypeName(item));
  AppendPair(pairs, WrittenName(kItemStrokeThickness), RealToWideString(GetStrokeWeight(item)));
  AppendPair(pairs, WrittenName(kItemStroke), GetStrokeColorText(item));
  // An opacity the host cannot give is left out: the builder would apply the fallback -1.
  PMReal opacity = 0.0;
  if (GetItemOpacity(item, &opacity)) AppendPair(pairs, WrittenName(kItemOpacity), RealToWideString(opacity));
  AppendPair(pairs, WrittenName(kItemTransparency), GetBlendModeName(item));
  AppendPair(pairs, WrittenName(kItemCornerType), GetCornerTypes(item));
  AppendPair(pairs, WrittenName(kItemCornerRadius), GetCornerRadii(item));
  AppendPair(pairs, WrittenName(kItemScriptLabel), GetScriptLabel(item));
  AppendPair(pairs, WrittenName(kItemLayerName), GetLayerName(item));
  AppendPair(pairs, WrittenName(kItemSkew), RealToWideString(GetSkewAngle(item)));
  AppendPair(pairs, WrittenName(kItemObjectStyle), GetObjectStyleName(item));
  AppendPair(pairs, WrittenName(kItemFillTint), GetFillTintText(item));
  AppendPair(pairs, WrittenName(kItemStrokeTint), GetStrokeTintText(item));
  // These four groups are collected as lists of their own and joined on behind the single pairs.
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

// An ellipse is described by the same box and common pairs as a rectangle; nothing in the list
// tells the two apart, so the shape has to come from the kind of the server item.
AttrPairList CollectEllipseAttributes(UID ownerPage, const UIDRef& item) {
  return CollectRectangleAttributes(ownerPage, item);
}

AttrPairList CollectTextFrameAttributes(UID ownerPage, const UIDRef& frame) {
  AttrPairList pairs;
  if (!HasHierarchyAndGeometry(frame)) return pairs;
  AppendScaledBox(pairs, ownerPage, frame);
  // The rectangle serves as a holder for four distances, one for each side; its width and height
  // mean nothing here.
  const PMRect insets = GetTextInsets(frame);
  AppendPair(pairs, WrittenName(kTextFrameMarginLeft), Millimetres(insets.Left()));
  AppendPair(pairs, WrittenName(kTextFrameMarginTop), Millimetres(insets.Top()));
  AppendPair(pairs, WrittenName(kTextFrameMarginRight), Millimetres(insets.Right()));
  AppendPair(pairs, WrittenName(kTextFrameMarginBottom), Millimetres(insets.Bottom()));
  AppendPair(pairs, WrittenName(kTextFrameNrOfColumns), IntToWideString(GetColumnCount(frame)));
  AppendPair(pairs, WrittenName(kTextFrameColumnGutter), Millimetres(GetColumnGutter(frame)));
  AppendPair(pairs, WrittenName(kTextFrameBalCols), WideString(GetBalanceColumns(frame) ? "True" : "False"));
  AppendPair(pairs, WrittenName(kTextFrameVerticalAlignment), GetVerticalJustificationName(frame));
  AppendPair(pairs, WrittenName(kTextFrameParagraphStyle), GetFirstParagraphStyleName(frame));
  // A frame that has not been saved yet carries no such tag, because new items are tagged after
  // their attributes were stored, so the value is empty on a first save.
  AppendPair(pairs, WrittenName(kItemQuorvaneID), GetTagAsWideString(frame, "QuorvaneID"));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, frame));
  return pairs;
}

AttrPairList CollectPathAttributes(UID ownerPage, const UIDRef& item) {
  AttrPairList pairs;
  InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
  // The page is queried just to prove that ownerPage is a real page. Unlike the other collectors,
  // this one gives an empty list when it is not, or when the item has no path geometry.
  InterfacePtr<IPage> page(item.GetDataBase(), ownerPage, kPageIID);
  if (!HasHierarchyAndGeometry(item) || !path || !page) return pairs;
  // The scale as for rectangles: a polygon is built again from its size, rotation, scale and
  // skew, and would come back unscaled without it (paths and lines carry theirs in their points).
  AppendScaledBox(pairs, ownerPage, item, true);
  AppendPair(pairs, WrittenName(kPathClosed), WideString(path->IsClosed() ? "True" : "False"));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, item));
  return pairs;
}

// Describes the frame alone, so it works for an empty frame too; the picture inside is covered by
// CollectImageAttributes, or by CollectEmptyImageAttributes when there is none.
AttrPairList CollectImageFrameAttributes(UID ownerPage, const UIDRef& frame) {
  AttrPairList pairs;
  if (!HasHierarchyAndGeometry(frame)) return pairs;
  AppendScaledBox(pairs, ownerPage, frame);
  AppendPair(pairs, WrittenName(kImageFrameMediaLibraryReferenceID), GetTagAsWideString(frame, "QuorvaneMediaID"));
  AppendPair(pairs, WrittenName(kImageFrameReferencePoint), GetReferencePointName(frame));
  AppendPair(pairs, WrittenName(kImageFrameCropAmount), GetCropAmounts(frame));
  AppendPair(pairs, WrittenName(kImageFrameScaling), GetFittingName(frame));
  AppendPairs(pairs, CollectCommonItemAttributes(ownerPage, frame));
  return pairs;
}

// Takes the frame, not the image: the image is the frame's first child, while the media and field
// tags are read from the frame. A frame without a child gives an empty list.
AttrPairList CollectImageAttributes(const UIDRef& frame) {
  // Has to be declared before the first WrittenName and live until the return, because names such
  // as kBoxX are also used for frames and the scope marks them as the image's.
  const Scope scope(ElementScope::kImage);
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
  AppendPair(pairs, WrittenName(kBoxX), Millimetres(offset.X()));
  AppendPair(pairs, WrittenName(kBoxY), Millimetres(offset.Y()));
  // The size goes out with the scale multiplied in: an image 200 points wide at a scaleX of 0.5 is
  // written as 100 points, in millimetres.
  AppendPair(pairs, WrittenName(kBoxWidth), Millimetres(width * transform.scaleX));
  AppendPair(pairs, WrittenName(kBoxHeight), Millimetres(height * transform.scaleY));
  AppendPair(pairs, WrittenName(kItemScriptLabel), GetScriptLabel(image));
  AppendPair(pairs, WrittenName(kItemObjectStyle), GetObjectStyleName(image));
  AppendPair(pairs, WrittenName(kImageLowResSrc), sources.low);
  AppendPair(pairs, WrittenName(kImageHighResSrc), sources.high);
  AppendPair(pairs, WrittenName(kItemRotation), RealToWideString(GetRotationAngle(image)));
  AppendPair(pairs, WrittenName(kItemSkew), RealToWideString(GetSkewAngle(image)));
  // Left empty on purpose, as the width and height above already contain the scale; writing the
  // factors too would let them count twice.
  AppendPair(pairs, WrittenName(kItemHorizontalScale), WideString());
  AppendPair(pairs, WrittenName(kItemVerticalScale), WideString());
  // The image's own pair names the media item as the frame's does: the frame's QuorvaneMediaID.
  AppendPair(pairs, WrittenName(kImageFrameMediaLibraryReferenceID), GetTagAsWideString(frame, "QuorvaneMediaID"));
  AppendPairs(pairs, CollectTextWrapAttributes(image));
  AppendPairs(pairs, CollectWrapContourAttribute(image));
  return pairs;
}

// The group ID is kept out of the attribute lists, so an item that is already on the server can
// have its group updated without sending its attributes again.
AttrPairList CollectItemDataFields(const UIDRef& item) {
  AttrPairList pairs;
  AppendPair(pairs, WrittenName(kItemGroupID), WideString(GetPageItemGroupId(item)));
  return pairs;
}

// Needs no item: it gives the two source pairs of CollectImageAttributes, under the same scope and
// with empty values, for a frame that holds no image.
AttrPairList CollectEmptyImageAttributes() {
  const Scope scope(ElementScope::kImage);
  AttrPairList pairs;
  AppendPair(pairs, WrittenName(kImageLowResSrc), WideString());
  AppendPair(pairs, WrittenName(kImageHighResSrc), WideString());
  return pairs;
}
