// Inline objects: an anchored frame or shape of a story written as one Inline element with its
// anchoring settings, kind, size and appearance, and its image or its own story.
#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributes.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"
#include "document_helpers/UnitHelpers.h"

namespace {

const char* PositionName(int32 code) {
  static const char* const names[] = {"Inline", "Custom", "AboveLine"};
  return code >= 0 && code < 3 ? names[code] : "";
}
const char* HorizontalName(int32 code) {
  static const char* const names[] = {"Right", "Center", "Left", "TextAlignment"};
  return code >= 0 && code < 4 ? names[code] : "";
}
const char* VerticalName(int32 code) {
  static const char* const names[] = {"Top", "Center", "Bottom"};
  return code >= 0 && code < 3 ? names[code] : "";
}
const char* XRelativeName(int32 code) {
  static const char* const names[] = {"ColumnEdge", "TextFrame", "PageMargin", "PageEdge", "AnchorMarker"};
  return code >= 0 && code < 5 ? names[code] : "";
}
const char* YRelativeName(int32 code) {
  switch (code) {
    case 0: return "ColumnEdge";
    case 1: return "TextFrame";
    case 2: return "PageMargin";
    case 3: return "PageEdge";
    case 4: return "Baseline";
    case 6: return "LineCapHeight";
    case 8: return "LineTopLeading";
    default: return "";
  }
}
const char* YesNo(bool value) { return value ? "Yes" : "No"; }

// The paragraph style at the start of the frame's story, also of a story that holds only its end.
PMString StoryParagraphStyleName(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  InterfacePtr<ITextFrameColumn> column(hierarchy && hierarchy->GetChildCount() > 0
                                            ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                            : kInvalidUIDRef,
                                        kTextFrameColumnIID);
  InterfacePtr<ITextModel> story(column ? UIDRef(frame.GetDataBase(), column->GetTextModelUID()) : kInvalidUIDRef,
                                 kTextModelIID);
  return story ? story->GetParagraphStyleAt(0) : PMString();
}

// name="value" after one blank; the value escaped.
void Attribute(WideString& xml, const char* name, const WideString& value) { xml.Append(MakeXmlAttributeText(name, value)); }
void Attribute(WideString& xml, const char* name, const PMString& value) { Attribute(xml, name, WideString(value)); }
void Attribute(WideString& xml, const char* name, const char* value) { Attribute(xml, name, WideString(value)); }
WideString Millimetres(PMReal points) { return RealToWideString(PointsToMillimetres(points)); }

}  // namespace

WideString ExportInlineImage(int16, const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return WideString();
  const UIDRef image(frame.GetDataBase(), hierarchy->GetChildUID(0));
  if (!HasHierarchyAndGeometry(image)) return WideString();
  PMReal width = 0.0, height = 0.0, horizontal = 100.0, vertical = 100.0;
  GetItemSize(image, &width, &height);
  GetItemScale(image, &horizontal, &vertical);
  const PMPoint offset = GetImageOffsetInFrame(frame, image);
  const ImageSourceTexts sources = WrittenImageSources(image);
  WideString xml("<Image ");
  Attribute(xml, "Width", Millimetres(width));
  Attribute(xml, "Height", Millimetres(height));
  Attribute(xml, "X", Millimetres(offset.X()));
  Attribute(xml, "Y", Millimetres(offset.Y()));
  Attribute(xml, "Name", GetScriptLabel(image));
  Attribute(xml, "LowResSrc", sources.low);
  Attribute(xml, "HighResSrc", sources.high);
  Attribute(xml, "Rotation", RealToWideString(GetRotationAngle(image)));
  Attribute(xml, "Skew", RealToWideString(GetSkewAngle(image)));
  Attribute(xml, "HorizontalScale", RealToWideString(horizontal));
  Attribute(xml, "VerticalScale", RealToWideString(vertical));
  Attribute(xml, "ObjectStyle", GetObjectStyleName(image));
  Attribute(xml, "QuorvaneMediaID", GetPageItemTag(frame, PMString("QuorvaneMediaID")));
  // The image's own wrap and contour, as the image of a frame on a page has them.
  AttrPairList wrap = CollectTextWrapAttributes(image);
  AppendPairs(wrap, CollectWrapContourAttribute(image));
  for (const AttrPair& pair : wrap) xml.Append(MakeXmlAttributeText(PMString(pair.name).GetUTF8String().c_str(), pair.value));
  xml.Append(WideString(" />"));
  return xml;
}

WideString ExportInlineObject(int16 flag, const UIDRef& item, const UIDRef& document) {
  InterfacePtr<IAnchoredObjectSettings> anchoring(item, kAnchoredObjectSettingsIID);
  if (!anchoring || !anchoring->IsAnchored() || !HasHierarchyAndGeometry(item)) return WideString();
  const AnchoredObjectSettings settings = anchoring->Get();
  InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
  const PMString kind = GetFrameKindName(item);

  WideString xml("<Inline");
  Attribute(xml, "Position", PositionName(settings.position));
  Attribute(xml, "YOffset", Millimetres(settings.yOffset));
  Attribute(xml, "XOffset", Millimetres(settings.xOffset));
  Attribute(xml, "SpaceBefore", Millimetres(settings.spaceBefore));
  Attribute(xml, "PreventManualPositioning", YesNo(lock && lock->IsManualPositioningPrevented()));
  Attribute(xml, "RelativeToSpine", YesNo(settings.relativeToSpine != kFalse));
  Attribute(xml, "Alignment", HorizontalName(settings.horizontalAlignment));
  // The object's own point names a side only: with the text's alignment the Alignment decides.
  if (settings.horizontalAlignment != 3) Attribute(xml, "AnchObjPtHor", HorizontalName(settings.horizontalAlignment));
  Attribute(xml, "AnchObjPtVer", VerticalName(settings.objectPointVertical));
  Attribute(xml, "AnchPosPtHor", HorizontalName(settings.anchorPointHorizontal));
  Attribute(xml, "AnchPosPtVer", VerticalName(settings.anchorPointVertical));
  Attribute(xml, "XRelativeTo", XRelativeName(settings.horizontalReference));
  Attribute(xml, "YRelativeTo", YRelativeName(settings.verticalReference));
  Attribute(xml, "BottomTopBoundries", YesNo(settings.keepWithinBoundaries != kFalse));

  if (kind == PMString("ImageFrame") || kind == PMString("EmptyImageFrame")) {
    Attribute(xml, "Type", "Graphic");
    // The frame's fitting, as that of a graphic frame on a page.
    Attribute(xml, "Scaling", GetFittingName(item));
    Attribute(xml, "ReferencePoint", GetReferencePointName(item));
    Attribute(xml, "CropAmount", GetCropAmounts(item));
  } else if (kind == PMString("TextFrame")) {
    Attribute(xml, "Type", "Text");
    // The style the frame is made with: an empty story keeps no paragraph to carry it.
    Attribute(xml, "ParagraphStyle", StoryParagraphStyleName(item));
    const PMRect insets = GetTextInsets(item);
    Attribute(xml, "margin-left", Millimetres(insets.Left()));
    Attribute(xml, "margin-top", Millimetres(insets.Top()));
    Attribute(xml, "margin-right", Millimetres(insets.Right()));
    Attribute(xml, "margin-bottom", Millimetres(insets.Bottom()));
    Attribute(xml, "NrOfColumns", IntToWideString(GetColumnCount(item)));
    Attribute(xml, "ColumnGutter", Millimetres(GetColumnGutter(item)));
    Attribute(xml, "VerticalAlignment", GetVerticalJustificationName(item));
  } else if (kind == PMString("Ellipse") || kind == PMString("Rectangle") || kind == PMString("Path")) {
    Attribute(xml, "Type", kind);
  } else {
    Attribute(xml, "Type", "");
  }

  PMReal width = 0.0, height = 0.0, opacity = 100.0, horizontal = 100.0, vertical = 100.0;
  GetItemSize(item, &width, &height);
  GetItemOpacity(item, &opacity);
  GetItemScale(item, &horizontal, &vertical);
  Attribute(xml, "Width", Millimetres(width));
  Attribute(xml, "Height", Millimetres(height));
  Attribute(xml, "Opacity", RealToWideString(opacity));
  Attribute(xml, "Transparency", GetBlendModeName(item));
  // The builder reads an inline's Name into the item's "Name" tag: written from there, it comes
  // back where it was.
  Attribute(xml, "Name", GetPageItemTag(item, PMString("Name")));
  Attribute(xml, "CornerRadius", GetCornerRadii(item));
  Attribute(xml, "CornerType", GetCornerTypes(item));
  Attribute(xml, "StrokeType", GetStrokeTypeName(item));
  Attribute(xml, "Stroke", GetStrokeColorText(item));
  Attribute(xml, "StrokeThickness", RealToWideString(GetStrokeWeight(item)));
  Attribute(xml, "Rotation", RealToWideString(GetRotationAngle(item)));
  Attribute(xml, "Background", GetFillColorText(item));
  Attribute(xml, "Skew", RealToWideString(GetSkewAngle(item)));
  Attribute(xml, "HorizontalScale", RealToWideString(horizontal));
  Attribute(xml, "VerticalScale", RealToWideString(vertical));
  Attribute(xml, "ObjectStyle", GetObjectStyleName(item));
  xml.Append(WideString(" >"));

  if (kind == PMString("ImageFrame")) {
    xml.Append(ExportInlineImage(flag, item));
  } else if (kind == PMString("TextFrame")) {
    StoryExportContext context;
    context.documentRef = document;
    context.flag = flag;
    ExportStory(context, item, xml);
  }
  xml.Append(WideString("</Inline>"));
  return xml;
}
