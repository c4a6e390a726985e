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
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/PageItemVocabulary.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "document_helpers/PageItemOpacity.h"
#include "page_builder/StoryText.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

using namespace vocabulary;

namespace {

// The value of the name (exact case) in the table; fallback for any other text.
template <size_t N>
int32 CodeOf(const WideString& name, const NamedValue (&codes)[N], int32 fallback) {
  // The by-value parameter is also the output: FindNamedValue writes it on a match, and on a miss
  // the caller's fallback is still in it.
  FindNamedValue(codes, name, kTrue, &fallback);
  return fallback;
}

// ReadName gives the attribute's name for the element scope in force, so BuildInlineObject opens
// its inline Scope before anything is read through here.
WideString Read(const XMLReference& element, Name name, const char* fallback) {
  return GetXmlAttributeValue(element, WideString(ReadName(name)), WideString(fallback));
}

// The numbers go to the host unchanged and run from right to left: "Right" is 0 and "Left" is 2.
// kObjectHorizontal has no "TextAlignment", so that word is an unknown value for the object's own
// point.
const NamedValue kHorizontal[] = {{"Right", 0}, {"Center", 1}, {"Left", 2}, {"TextAlignment", 3}};
const NamedValue kObjectHorizontal[] = {{"Right", 0}, {"Center", 1}, {"Left", 2}};
const NamedValue kVertical[] = {{"Top", 0}, {"Center", 1}, {"Bottom", 2}};
const NamedValue kXRelativeTo[] = {{"ColumnEdge", 0}, {"TextFrame", 1}, {"PageMargin", 2}, {"PageEdge", 3}, {"AnchorMarker", 4}};
// The codes are not list positions: 5 and 7 have no name here. Nor are they shared between the
// axes, since 4 is "AnchorMarker" horizontally but "Baseline" vertically.
const NamedValue kYRelativeTo[] = {{"ColumnEdge", 0}, {"TextFrame", 1}, {"PageMargin", 2}, {"PageEdge", 3},
                             {"Baseline", 4},   {"LineCapHeight", 6}, {"LineTopLeading", 8}};
const NamedValue kPosition[] = {{"Inline", 0}, {"Custom", 1}, {"AboveLine", 2}};
// Only these two types have a content code of their own. The shape types fall to the caller's
// fallback and get their outline after creation.
const NamedValue kContentType[] = {{"Text", 0}, {"Graphic", 1}};

}  // namespace

// Changes the outline of an existing frame by one host command. The kind is passed on as it is:
// FillInlineFrame uses 3 for an ellipse, 0 for a rectangle and 6 for a path. The command's result
// is not passed back, so a caller cannot tell whether the shape changed.
void ConvertItemShape(const UIDRef& frame, int32 shapeKind) {
  InterfacePtr<ICommand> convert(CmdUtils::CreateCommand(kConvertShapeCmdBoss));
  InterfacePtr<IConvertShapeCmdData> shape(convert, kConvertShapeCmdDataIID);
  if (!convert || !shape) return;
  convert->SetItemList(UIDList(frame));
  shape->Set(shapeKind, kInvalidClass, 12.0, 6, 0);
  CmdUtils::ProcessCommand(convert);
}

// Reads the settings, makes the frame, fills it, then applies its attributes. The answer is the
// given position on every path, with or without a frame: the anchor character is already in the
// text, so the caller's index does not move.
int32 PageContentBuilder::BuildInlineObject(const UIDRef& story, const XMLReference& element, int32 position) {
  IDataBase* db = story.GetDataBase();
  const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // The tag is compared after the null check on the element, because the condition stops at the
  // first part that holds. An element with another tag is passed over without a publish error.
  if (!workspace.IsValid() || !xml || xml->GetTagString().GetUTF16() != ReadTag(kInlineElement)) return position;
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  // The model is not used further; it only proves that the reference is a story before anything is
  // read or built.
  if (!model) return position;
  // Every name below, also those the shared appliers read, is read for an inline.
  const Scope scope(ElementScope::kInline);

  // The frame's size places it: a refused one builds no frame.
  PMReal width = 0.0, height = 0.0;
  // Only a refusal stops here. An absent width or height is no refusal and keeps the 0 set above.
  // After a refused width the height is not read, so a single element reports one size at most.
  if (ReadGeometry(element, kBoxWidth, width, "the inline object is left out") ==
          GeometryRead::kRefused ||
      ReadGeometry(element, kBoxHeight, height, "the inline object is left out") ==
          GeometryRead::kRefused)
    return position;
  const WideString type = Read(element, kInlineType, "");
  AnchoredObjectSettings settings;
  // The anchoring goes into the creating command, so it must be complete before the frame exists.
  // Its publish errors therefore stay on record even when the host then makes no frame.
  ReadInlineAnchoring(element, xml.get(), type, &settings);
  // A frame the host did not make stops here: no attribute goes to the story or another object.
  const UIDRef frame = CreateInlineFrame(story, workspace, element, xml.get(), type, width, height, settings, position);
  if (!frame.IsValid()) return position;
  FillInlineFrame(document, frame, element, type);
  // Runs after the filling, so corners, stroke and wrap meet a frame that already has its final
  // shape and its content.
  ApplyInlineFrameAttributes(document, frame, element);
  return position;
}

// Cannot fail: a value that is not understood is replaced by its default and the build goes on.
// The element gives the values, while xml serves only to attach the publish errors.
void PageContentBuilder::ReadInlineAnchoring(const XMLReference& element, IIDXMLElement* xml, const WideString& type,
                                             AnchoredObjectSettings* out) {
  // A length that is refused counts as absent (0), with a publish error.
  auto length = [&](Name name, const char* unused) {
    PMReal value = 0.0;
    ReadGeometry(element, name, value, unused);
    return value;
  };
  // A text that names none of its attribute's values gives the fallback, with a publish error; an
  // absent or empty attribute the fallback without one.
  const auto code = [&](Name name, const auto& codes, const char* values, int32 fallback, const char* used) {
    const WideString text = Read(element, name, "");
    int32 found = fallback;
    // The match is by exact case, so "left" is not "Left": it gives the fallback and an error that
    // lists the accepted words.
    if (!text.IsEmpty() && !FindNamedValue(codes, text, kTrue, &found))
      AddUnknownValueError(xml, TextOf(name), text, values, used);
    return found;
  };
  // These lists are only the wording of the errors; the tables decide what matches. A name added
  // to a table has to be added here too.
  const char* const horizontal = "Right, Center, Left and TextAlignment";
  const char* const vertical = "Top, Center and Bottom";
  const char* const references = "ColumnEdge, TextFrame, PageMargin, PageEdge and AnchorMarker";
  AnchoredObjectSettings& settings = *out;
  // With no anchoring attributes at all, the defaults give an inline object with its anchor point
  // at the top left (2, 0), placed from the text frame (1) and the baseline (4) and aligned left
  // (2).
  settings.anchorPointHorizontal = code(kInlineAnchPosPtHor, kHorizontal, horizontal, 2, "the anchor point is at the left");
  settings.anchorPointVertical = code(kInlineAnchPosPtVer, kVertical, vertical, 0, "the anchor point is at the top");
  settings.horizontalReference = code(kInlineXRelativeTo, kXRelativeTo, references, 1, "the object is placed from the text frame");
  settings.verticalReference =
      code(kInlineYRelativeTo, kYRelativeTo,
           "ColumnEdge, TextFrame, PageMargin, PageEdge, Baseline, LineCapHeight and LineTopLeading", 4,
           "the object is placed from the baseline");
  settings.further = 0;
  // The value read here is the fallback of the next read, so the order matters. With alignment
  // "Center" (1), an object point "Right" gives 0, an absent one keeps 1, and "TextAlignment"
  // keeps 1 with an error.
  settings.horizontalAlignment = code(kInlineAlignment, kHorizontal, horizontal, 2, "the object is aligned left");
  // The object's own reference point replaces the alignment when it names a side.
  settings.horizontalAlignment = code(kInlineAnchObjPtHor, kObjectHorizontal, "Right, Center and Left",
                                      settings.horizontalAlignment, "the alignment decides");
  settings.objectPointVertical = code(kInlineAnchObjPtVer, kVertical, vertical, 0, "the object's point is at its top");
  settings.keepWithinBoundaries =
      ReadFlag(element, kInlineBottomTopBoundries, false, "the object may leave the column's top and bottom",
               FlagWords::kYesNo)
          ? kTrue
          : kFalse;
  settings.position = code(kInlinePosition, kPosition, "Inline, Custom and AboveLine", 0, "the object is inline");
  // Only reports; the type itself is not changed. An empty type passes without an error, and later
  // matches no branch of FillInlineFrame, just as an unknown one does.
  if (!type.IsEmpty() && type != WideString("Graphic") && type != WideString("Text") && type != WideString("Ellipse") &&
      type != WideString("Rectangle") && type != WideString("Path"))
    AddUnknownValueError(xml, TextOf(kInlineType), type, "Graphic, Text, Ellipse, Rectangle and Path",
                         "an empty frame of no kind is made");
  settings.relativeToSpine =
      ReadFlag(element, kInlineRelativeToSpine, false, "the object is not placed relative to the spine", FlagWords::kYesNo)
          ? kTrue
          : kFalse;
  settings.xOffset = length(kInlineXOffset, "the offset is 0");
  settings.yOffset = length(kInlineYOffset, "the offset is 0");
  settings.spaceBefore = length(kInlineSpaceBefore, "the space is 0");
}

// Gathers everything on one command. The document is not changed before ProcessCommand, so the
// early returns have nothing to undo and simply answer the null reference.
UIDRef PageContentBuilder::CreateInlineFrame(const UIDRef& story, const UIDRef& workspace, const XMLReference& element,
                                             IIDXMLElement* xml, const WideString& type, PMReal width, PMReal height,
                                             const AnchoredObjectSettings& settings, int32 position) {
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateAnchoredObjectCmdBoss));
  InterfacePtr<IAnchoredObjectData> anchoring(create, kAnchoredObjectDataIID);
  InterfacePtr<IAnchoredFrameData> frameData(create, kAnchoredFrameDataIID);
  if (!create || !anchoring || !frameData) return kInvalidUIDRef;
  create->SetItemList(UIDList(story));
  anchoring->Set(settings);

  // Stays invalid when the workspace gives no object style manager, and the frame is still made.
  // The paragraph style manager, in contrast, is required.
  UID objectStyle = kInvalidUID;
  if (InterfacePtr<IStyleGroupManager> objectStyles{static_cast<IStyleGroupManager*>(
          InstantiateUIDRef(workspace, kObjectStyleGroupManagerIID))}) {
    objectStyle = objectStyles->FindByName(PMString(Read(element, kItemObjectStyle, "")));
    // A name that is not found becomes the root style without an error here. ApplyObjectStyle
    // handles the object style once more when the frame is filled.
    if (objectStyle == kInvalidUID) objectStyle = objectStyles->GetRootStyleUID();
  }
  InterfacePtr<IStyleGroupManager> paragraphStyles(
      static_cast<IStyleGroupManager*>(InstantiateUIDRef(workspace, kParaStyleGroupManagerIID)));
  if (!paragraphStyles) return kInvalidUIDRef;
  const WideString paragraphName = Read(element, kTextFrameParagraphStyle, "");
  // An empty name asks for the root style and is no mistake. Only a name that the lookup does not
  // find leads to the publish error below.
  UID paragraphStyle = paragraphName.IsEmpty() ? paragraphStyles->GetRootStyleUID()
                                               : paragraphStyles->FindByName(PMString(paragraphName));
  if (paragraphStyle == kInvalidUID) {
    AddMissingNameError(xml, TextOf(kTextFrameParagraphStyle), paragraphName, "paragraph style",
                        "the frame is made with the root paragraph style");
    paragraphStyle = paragraphStyles->GetRootStyleUID();
  }
  // "Text" gives 0 and "Graphic" 1. "Ellipse", "Rectangle", "Path", an empty and an unknown type
  // give 2.
  frameData->Set(CodeOf(type, kContentType, 2), width, height, objectStyle, paragraphStyle);
  InterfacePtr<IRangeData> range(create, kRangeDataIID);
  if (!range) return kInvalidUIDRef;
  // Covers exactly the anchor character, which stands just before position: with position 12 the
  // range is 11 to 12. The position must therefore be at least 1.
  range->Set(position - 1, position);
  // The item list held the story before processing, and its first item is taken as the frame
  // afterwards. It must not be read after a failure, or the story itself would be returned as the
  // frame.
  if (CmdUtils::ProcessCommand(create) != kSuccess || create->GetItemList()->IsEmpty()) return kInvalidUIDRef;
  return create->GetItemList()->GetRef(0);
}

void PageContentBuilder::FillInlineFrame(const UIDRef& document, const UIDRef& frame, const XMLReference& element,
                                         const WideString& type) {
  // A separate builder with the same three settings reads the nested story, so its state does not
  // mix with that of the story being read now. Only the text branch uses it.
  PageContentBuilder appliers(fLengthsInMillimetres, fHighResolution, fPublishFolder);
  ApplyRotation(*this, frame, element);
  ApplyScale(*this, frame, element);
  ApplySkew(*this, frame, element);
  // The style comes before the content, insets and attributes, so that the element's own settings
  // are laid over it.
  ApplyObjectStyle(*this, document, frame, element);
  if (type == WideString("Graphic")) {
    ReadImageElement(frame, element);
  } else if (type == WideString("Text")) {
    PMReal count = 1.0;
    ReadNumber(element, kTextFrameNrOfColumns, count, "the frame has one column");
    // The fraction is cut off and the result held to at least 1: 2.9 gives 2 columns, while 0 and
    // -3 give 1.
    const int32 columns = std::max<int32>(1, static_cast<int32>(double(count)));
    // The gutter is a length like the others: millimetres under the builder's flag, as the
    // attribute writer writes it (0.5 points when the element has none).
    PMReal gutter = 0.5;
    ReadGeometry(element, kTextFrameColumnGutter, gutter, "the gutter is 0.5 points");
    ApplyFrameInsets(*this, frame, element);
    ApplyVerticalAlignment(*this, frame, element);
    {
      // The frame's text starts at no depth of tables, wherever the frame is anchored.
      const PublishDocumentBuilderBase::TextDepthScope inFrameText(false);
      appliers.FillStory(frame, element);
    }
    // Brings what the nested builder reported into this one; otherwise those reports would be lost
    // with the local object.
    TakeReports(appliers);
    SetFrameColumns(frame, columns, gutter);
    ApplyBalanceColumns(*this, frame, element);
    // Fitting follows the story and the frame options, since it depends on them. A frame with
    // several columns skips it.
    if (columns == 1) ApplyFitFrame(*this, frame, element);
  } else if (type == WideString("Ellipse")) {
    ConvertItemShape(frame, 3);
  } else if (type == WideString("Rectangle")) {
    ConvertItemShape(frame, 0);
  } else if (type == WideString("Path")) {
    ConvertItemShape(frame, 6);
  }
}

// Runs for every type, also for a frame that matched no branch while it was filled.
void PageContentBuilder::ApplyInlineFrameAttributes(const UIDRef& document, const UIDRef& frame,
                                                    const XMLReference& element) {
  ApplyCornerTypes(*this, frame, element);
  ApplyCornerRadius(*this, frame, element);
  // The stroke type as on every other page item (the inline writer writes it): without it a
  // dashed inline frame would come back solid.
  ApplyStrokeType(*this, document, frame, element);
  ApplyStrokeThickness(*this, frame, element);
  ApplyStroke(*this, document, frame, element);
  ApplyTextWrap(*this, frame, element);
  ApplyWrapIgnore(*this, frame, element);
  ApplyStrokeEnds(*this, frame, element);
  ApplyBackground(*this, document, frame, element);
  ApplyOpacity(frame, element);
  ApplyTransparency(*this, frame, element);
  const ElementAttribute name = ReadElementAttribute(element, ReadName(kItemName));
  // An absent name leaves the frame's tag alone, while a present but empty one is still passed on.
  if (name.present) SetItemTag(frame, PMString(name.value), PMString(TextOf(kItemName)));
  // Its label, as a page item's: the inline writer writes it.
  ApplySteps(document, kInvalidUID, frame, element, {kScriptLabel});
  // The command is sent only for a yes; otherwise the new frame stays as the host made it. It is
  // the last step, after the rotation, scale and skew have been applied.
  if (ReadFlag(element, kInlinePreventManualPositioning, false, "the object may be moved by hand", FlagWords::kYesNo)) {
    InterfacePtr<ICommand> prevent(CmdUtils::CreateCommand(kPreventManualPositioningCmdBoss));
    InterfacePtr<IBoolData> flag(prevent, kBoolDataIID);
    if (prevent && flag) {
      prevent->SetItemList(UIDList(frame));
      flag->Set(kTrue);
      CmdUtils::ProcessCommand(prevent);
    }
  }
}
