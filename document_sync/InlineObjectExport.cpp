// Inline objects: an anchored frame or shape of a story written as one Inline element with its
// anchoring settings, kind, size and appearance, and its image or its own story.
#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributeLists.h"
#include "document_sync/PageItemAttributes.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"
#include "document_helpers/UnitHelpers.h"
#include "page_builder/PageItemVocabulary.h"

using namespace vocabulary;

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

// name="value" after one blank, the name the vocabulary's; the value escaped.
void Attribute(WideString& xml, Name name, const WideString& value) {
  xml.Append(MakeXmlAttributeText(WrittenName(name), value));
}
void Attribute(WideString& xml, Name name, const PMString& value) { Attribute(xml, name, WideString(value)); }
void Attribute(WideString& xml, Name name, const char* value) { Attribute(xml, name, WideString(value)); }
WideString Millimetres(PMReal points) { return RealToWideString(PointsToMillimetres(points)); }
// The pairs as attributes, names as the writer of the pairs gave them.
void Attributes(WideString& xml, const AttrPairList& pairs) {
  for (const AttrPair& pair : pairs) xml.Append(MakeXmlAttributeText(PMString(pair.name).GetUTF8String().c_str(), pair.value));
}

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
  // The Image element is the inline's, its attributes the image's.
  WideString xml = OpenElement(kImageFrameImage);
  xml.Append(WideString(" "));
  const Scope scope(ElementScope::kImage);
  Attribute(xml, kBoxWidth, Millimetres(width));
  Attribute(xml, kBoxHeight, Millimetres(height));
  Attribute(xml, kBoxX, Millimetres(offset.X()));
  Attribute(xml, kBoxY, Millimetres(offset.Y()));
  // The image's script label under "Name", for the server: no reader reads it back so (a page
  // image's Name is its tag, the known loss "Tags"), and the use is not noted as a written Name.
  // Under "ScriptLabel" it comes back, as the image of a frame on a page does.
  xml.Append(MakeXmlAttributeText(TextOf(kItemName), WideString(GetScriptLabel(image))));
  Attribute(xml, kItemScriptLabel, GetScriptLabel(image));
  Attribute(xml, kImageLowResSrc, sources.low);
  Attribute(xml, kImageHighResSrc, sources.high);
  Attribute(xml, kItemRotation, RealToWideString(GetRotationAngle(image)));
  Attribute(xml, kItemSkew, RealToWideString(GetSkewAngle(image)));
  Attribute(xml, kItemHorizontalScale, RealToWideString(horizontal));
  Attribute(xml, kItemVerticalScale, RealToWideString(vertical));
  Attribute(xml, kItemObjectStyle, GetObjectStyleName(image));
  Attribute(xml, kImageFrameQuorvaneMediaID, GetPageItemTag(frame, PMString(TextOf(kImageFrameQuorvaneMediaID))));
  // The image's own wrap and contour, as the image of a frame on a page has them.
  AttrPairList wrap = CollectTextWrapAttributes(image);
  AppendPairs(wrap, CollectWrapContourAttribute(image));
  Attributes(xml, wrap);
  xml.Append(WideString(" />"));
  return xml;
}

WideString ExportInlineObject(int16 flag, const UIDRef& item, const UIDRef& document) {
  InterfacePtr<IAnchoredObjectSettings> anchoring(item, kAnchoredObjectSettingsIID);
  if (!anchoring || !anchoring->IsAnchored() || !HasHierarchyAndGeometry(item)) return WideString();
  const AnchoredObjectSettings settings = anchoring->Get();
  InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
  const PMString kind = GetFrameKindName(item);

  // The element's tag in the scope of the story that holds it; every name after it, also those
  // the shared writers write, is written for an inline.
  WideString xml = OpenElement(kInlineElement);
  const Scope scope(ElementScope::kInline);
  Attribute(xml, kInlinePosition, PositionName(settings.position));
  Attribute(xml, kInlineYOffset, Millimetres(settings.yOffset));
  Attribute(xml, kInlineXOffset, Millimetres(settings.xOffset));
  Attribute(xml, kInlineSpaceBefore, Millimetres(settings.spaceBefore));
  Attribute(xml, kInlinePreventManualPositioning, YesNo(lock && lock->IsManualPositioningPrevented()));
  Attribute(xml, kInlineRelativeToSpine, YesNo(settings.relativeToSpine != kFalse));
  Attribute(xml, kInlineAlignment, HorizontalName(settings.horizontalAlignment));
  // The object's own point names a side only: with the text's alignment the Alignment decides.
  if (settings.horizontalAlignment != 3) Attribute(xml, kInlineAnchObjPtHor, HorizontalName(settings.horizontalAlignment));
  Attribute(xml, kInlineAnchObjPtVer, VerticalName(settings.objectPointVertical));
  Attribute(xml, kInlineAnchPosPtHor, HorizontalName(settings.anchorPointHorizontal));
  Attribute(xml, kInlineAnchPosPtVer, VerticalName(settings.anchorPointVertical));
  Attribute(xml, kInlineXRelativeTo, XRelativeName(settings.horizontalReference));
  Attribute(xml, kInlineYRelativeTo, YRelativeName(settings.verticalReference));
  Attribute(xml, kInlineBottomTopBoundries, YesNo(settings.keepWithinBoundaries != kFalse));

  if (kind == PMString("ImageFrame") || kind == PMString("EmptyImageFrame")) {
    Attribute(xml, kInlineType, "Graphic");
    // The frame's fitting, as that of a graphic frame on a page.
    Attribute(xml, kImageFrameScaling, GetFittingName(item));
    Attribute(xml, kImageFrameReferencePoint, GetReferencePointName(item));
    Attribute(xml, kImageFrameCropAmount, GetCropAmounts(item));
  } else if (kind == PMString("TextFrame")) {
    Attribute(xml, kInlineType, "Text");
    // The style the frame is made with: an empty story keeps no paragraph to carry it.
    Attribute(xml, kTextFrameParagraphStyle, StoryParagraphStyleName(item));
    const PMRect insets = GetTextInsets(item);
    Attribute(xml, kTextFrameMarginLeft, Millimetres(insets.Left()));
    Attribute(xml, kTextFrameMarginTop, Millimetres(insets.Top()));
    Attribute(xml, kTextFrameMarginRight, Millimetres(insets.Right()));
    Attribute(xml, kTextFrameMarginBottom, Millimetres(insets.Bottom()));
    Attribute(xml, kTextFrameNrOfColumns, IntToWideString(GetColumnCount(item)));
    Attribute(xml, kTextFrameColumnGutter, Millimetres(GetColumnGutter(item)));
    Attribute(xml, kTextFrameVerticalAlignment, GetVerticalJustificationName(item));
  } else if (kind == PMString("Ellipse") || kind == PMString("Rectangle") || kind == PMString("Path")) {
    Attribute(xml, kInlineType, kind);
  } else {
    Attribute(xml, kInlineType, "");
  }

  PMReal width = 0.0, height = 0.0, opacity = 100.0, horizontal = 100.0, vertical = 100.0;
  GetItemSize(item, &width, &height);
  GetItemOpacity(item, &opacity);
  GetItemScale(item, &horizontal, &vertical);
  Attribute(xml, kBoxWidth, Millimetres(width));
  Attribute(xml, kBoxHeight, Millimetres(height));
  Attribute(xml, kItemOpacity, RealToWideString(opacity));
  Attribute(xml, kItemTransparency, GetBlendModeName(item));
  // The builder reads an inline's Name into the item's "Name" tag: written from there, it comes
  // back where it was.
  Attribute(xml, kItemName, GetPageItemTag(item, PMString(TextOf(kItemName))));
  Attribute(xml, kItemScriptLabel, GetScriptLabel(item));
  Attribute(xml, kItemCornerRadius, GetCornerRadii(item));
  Attribute(xml, kItemCornerType, GetCornerTypes(item));
  Attribute(xml, kItemStrokeType, GetStrokeTypeName(item));
  Attribute(xml, kItemStroke, GetStrokeColorText(item));
  Attribute(xml, kItemStrokeThickness, RealToWideString(GetStrokeWeight(item)));
  Attribute(xml, kItemRotation, RealToWideString(GetRotationAngle(item)));
  Attribute(xml, kItemBackground, GetFillColorText(item));
  Attribute(xml, kItemSkew, RealToWideString(GetSkewAngle(item)));
  Attribute(xml, kItemHorizontalScale, RealToWideString(horizontal));
  Attribute(xml, kItemVerticalScale, RealToWideString(vertical));
  Attribute(xml, kItemObjectStyle, GetObjectStyleName(item));
  xml.Append(WideString(" >"));

  if (kind == PMString("ImageFrame")) {
    xml.Append(ExportInlineImage(flag, item));
  } else if (kind == PMString("EmptyImageFrame")) {
    // An Image of no source, as an empty frame on a page is written: the reader builds a graphic
    // inline from its Image element, and refuses one without it.
    xml.Append(OpenElement(kImageFrameImage));
    Attributes(xml, CollectEmptyImageAttributes());
    xml.Append(WideString(" />"));
  } else if (kind == PMString("TextFrame")) {
    StoryExportContext context;
    context.documentRef = document;
    context.flag = flag;
    ExportStory(context, item, xml);
  }
  xml.Append(CloseElement(kInlineElement));
  return xml;
}
