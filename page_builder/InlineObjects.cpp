// Inline anchored objects: an Inline element of a paragraph becomes a frame hanging on the anchor
// character that the story reader inserted before it, with the element's anchoring settings,
// size, styles, content and page-item attributes.
#include "page_builder/InlineObjects.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "base/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "base/PageItemOpacity.h"
#include "page_builder/StoryText.h"
#include "page_builder/TextFrameOptions.h"
#include "base/StringHelpers.h"
#include "base/UnitHelpers.h"

namespace {

struct Code {
  const char* name;
  int32 value;
};

// The value of the name (exact case) in the table; fallback for any other text.
template <size_t N>
int32 CodeOf(const WideString& name, const Code (&codes)[N], int32 fallback) {
  for (const Code& code : codes)
    if (name == WideString(code.name)) return code.value;
  return fallback;
}

WideString Read(const XMLReference& element, const char* name, const char* fallback) {
  return GetXmlAttributeValue(element, WideString(name), WideString(fallback));
}

bool Yes(const XMLReference& element, const char* name) {
  return EqualWideStrings(Read(element, name, "No"), WideString("Yes"), kFalse) != kFalse;
}

const Code kHorizontal[] = {{"Right", 0}, {"Center", 1}, {"Left", 2}, {"TextAlignment", 3}};
const Code kObjectHorizontal[] = {{"Right", 0}, {"Center", 1}, {"Left", 2}};
const Code kVertical[] = {{"Top", 0}, {"Center", 1}, {"Bottom", 2}};
const Code kXRelativeTo[] = {{"ColumnEdge", 0}, {"TextFrame", 1}, {"PageMargin", 2}, {"PageEdge", 3}, {"AnchorMarker", 4}};
const Code kYRelativeTo[] = {{"ColumnEdge", 0}, {"TextFrame", 1}, {"PageMargin", 2}, {"PageEdge", 3},
                             {"Baseline", 4},   {"LineCapHeight", 6}, {"LineTopLeading", 8}};
const Code kPosition[] = {{"Inline", 0}, {"Custom", 1}, {"AboveLine", 2}};
const Code kContentType[] = {{"Text", 0}, {"Graphic", 1}};

}  // namespace

void ConvertItemShape(const UIDRef& frame, int32 shapeKind) {
  InterfacePtr<ICommand> convert(CmdUtils::CreateCommand(kConvertShapeCmdBoss));
  InterfacePtr<IConvertShapeCmdData> shape(convert, kConvertShapeCmdDataIID);
  if (!convert || !shape) return;
  convert->SetItemList(UIDList(frame));
  shape->Set(shapeKind, kInvalidClass, 12.0, 6, 0);
  CmdUtils::ProcessCommand(convert);
}

int32 PageContentBuilder::BuildInlineObject(const UIDRef& story, const XMLReference& element, int32 position) {
  IDataBase* db = story.GetDataBase();
  const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!workspace.IsValid() || !xml || xml->GetTagString() != WideString("Inline")) return position;
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return position;

  // A length that is refused counts as absent (0), with a publish error.
  auto length = [&](const char* name, const char* unused) {
    PMReal value = 0.0;
    ReadGeometry(element, name, GeometryKind::kLength, value, unused);
    return value;
  };
  // The frame's size places it: a refused one builds no frame.
  PMReal width = 0.0, height = 0.0;
  if (ReadGeometry(element, "Width", GeometryKind::kLength, width, "the inline object is left out") ==
          GeometryRead::kRefused ||
      ReadGeometry(element, "Height", GeometryKind::kLength, height, "the inline object is left out") ==
          GeometryRead::kRefused)
    return position;
  const WideString type = Read(element, "Type", "");
  AnchoredObjectSettings settings;
  settings.anchorPointHorizontal = CodeOf(Read(element, "AnchPosPtHor", "Left"), kHorizontal, 2);
  settings.anchorPointVertical = CodeOf(Read(element, "AnchPosPtVer", "Top"), kVertical, 0);
  settings.horizontalReference = CodeOf(Read(element, "XRelativeTo", "TextFrame"), kXRelativeTo, 1);
  settings.verticalReference = CodeOf(Read(element, "YRelativeTo", "Baseline"), kYRelativeTo, 4);
  settings.further = 0;
  const WideString alignment = Read(element, "Alignment", "");
  settings.horizontalAlignment = alignment.IsEmpty() ? 2 : CodeOf(alignment, kHorizontal, 2);
  // The object's own reference point replaces the alignment when it names a side.
  settings.horizontalAlignment = CodeOf(Read(element, "AnchObjPtHor", ""), kObjectHorizontal, settings.horizontalAlignment);
  settings.objectPointVertical = CodeOf(Read(element, "AnchObjPtVer", "Top"), kVertical, 0);
  settings.keepWithinBoundaries = Yes(element, "BottomTopBoundries") ? kTrue : kFalse;
  settings.position = CodeOf(Read(element, "Position", "Inline"), kPosition, 0);
  settings.relativeToSpine = Yes(element, "RelativeToSpine") ? kTrue : kFalse;
  settings.xOffset = length("XOffset", "the offset is 0");
  settings.yOffset = length("YOffset", "the offset is 0");
  settings.spaceBefore = length("SpaceBefore", "the space is 0");

  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateAnchoredObjectCmdBoss));
  InterfacePtr<IAnchoredObjectData> anchoring(create, kAnchoredObjectDataIID);
  InterfacePtr<IAnchoredFrameData> frameData(create, kAnchoredFrameDataIID);
  if (!create || !anchoring || !frameData) return position;
  create->SetItemList(UIDList(story));
  anchoring->Set(settings);

  UID objectStyle = kInvalidUID;
  if (InterfacePtr<IStyleGroupManager> objectStyles{static_cast<IStyleGroupManager*>(
          InstantiateUIDRef(workspace, kObjectStyleGroupManagerIID))}) {
    objectStyle = objectStyles->FindByName(PMString(Read(element, "ObjectStyle", "")));
    if (objectStyle == kInvalidUID) objectStyle = objectStyles->GetRootStyleUID();
  }
  InterfacePtr<IStyleGroupManager> paragraphStyles(
      static_cast<IStyleGroupManager*>(InstantiateUIDRef(workspace, kParaStyleGroupManagerIID)));
  if (!paragraphStyles) return position;
  const WideString paragraphName = Read(element, "ParagraphStyle", "");
  const UID paragraphStyle = paragraphName.IsEmpty() ? paragraphStyles->GetRootStyleUID()
                                                     : paragraphStyles->FindByName(PMString(paragraphName));
  frameData->Set(CodeOf(type, kContentType, 2), width, height, objectStyle, paragraphStyle);
  InterfacePtr<IRangeData> range(create, kRangeDataIID);
  if (!range) return position;
  range->Set(position - 1, position);
  // A frame the host did not make stops here: no attribute goes to the story or another object.
  if (CmdUtils::ProcessCommand(create) != kSuccess || create->GetItemList()->IsEmpty()) return position;
  const UIDRef frame = create->GetItemList()->GetRef(0);

  PageContentBuilder appliers(fLengthsInMillimetres, fHighResolution, fPublishFolder);
  ApplyRotation(*this, frame, element);
  ApplyScale(*this, frame, element);
  ApplySkew(*this, frame, element);
  ApplyObjectStyle(document, frame, element);
  if (type == WideString("Graphic")) {
    ReadImageElement(frame, element);
  } else if (type == WideString("Text")) {
    const int32 columns = std::max<int32>(1, WideStringToInt(Read(element, "NrOfColumns", "1")));
    // The gutter is a length like the others: millimetres under the builder's flag, as the
    // attribute writer writes it (0.5 points when the element has none).
    PMReal gutter = 0.5;
    ReadGeometry(element, "ColumnGutter", GeometryKind::kLength, gutter, "the gutter is 0.5 points");
    ApplyFrameInsets(frame, element, fLengthsInMillimetres ? &fMillimetreUnit : nullptr);
    ApplyVerticalAlignment(frame, element);
    appliers.FillStory(frame, element);
    for (const PMString& error : appliers.PublishErrors()) fPublishErrors.push_back(error);
    SetFrameColumns(frame, columns, gutter);
    ApplyBalanceColumns(document, frame, element);
    if (columns == 1) ApplyFitFrame(frame, element);
  } else if (type == WideString("Ellipse")) {
    ConvertItemShape(frame, 3);
  } else if (type == WideString("Rectangle")) {
    ConvertItemShape(frame, 0);
  } else if (type == WideString("Path")) {
    ConvertItemShape(frame, 6);
  }
  const ElementAttribute cornerType = ReadElementAttribute(element, "CornerType");
  if (cornerType.present) ApplyCornerType(frame, PMString(cornerType.value));
  const ElementAttribute cornerRadius = ReadElementAttribute(element, "CornerRadius");
  if (cornerRadius.present) ApplyCornerRadius(frame, PMString(cornerRadius.value), fLengthsInMillimetres);
  // The stroke type as on every other page item (the inline writer writes it): without it a
  // dashed inline frame would come back solid.
  ApplyStrokeType(document, frame, element);
  ApplyStrokeThickness(frame, element);
  ApplyStroke(document, frame, element);
  ApplyTextWrap(frame, element);
  ApplyWrapIgnore(frame, element);
  ApplyStrokeEnds(frame, element);
  ApplyBackground(document, frame, element);
  const ElementAttribute opacity = ReadElementAttribute(element, "Opacity");
  if (opacity.present) SetItemOpacity(frame, WideStringToReal(opacity.value));
  const ElementAttribute transparency = ReadElementAttribute(element, "Transparency");
  if (transparency.present) ApplyBlendModeByName(frame, PMString(transparency.value));
  const ElementAttribute name = ReadElementAttribute(element, "Name");
  if (name.present) SetItemTag(frame, PMString(name.value), PMString("Name"));
  if (Yes(element, "PreventManualPositioning")) {
    InterfacePtr<ICommand> prevent(CmdUtils::CreateCommand(kPreventManualPositioningCmdBoss));
    InterfacePtr<IBoolData> flag(prevent, kBoolDataIID);
    if (prevent && flag) {
      prevent->SetItemList(UIDList(frame));
      flag->Set(kTrue);
      CmdUtils::ProcessCommand(prevent);
    }
  }
  return position;
}
