/*
 * Turns the attributes of one publish-XML page-item element into changes of one host page item. An
 * applier typically reads a text or number through the AttributeReader, which also collects what
 * is refused, resolves it to something the host knows (a swatch or style UID, a class, a code) and
 * then processes a command or calls a host utility. The stroke-end and text-wrap appliers first
 * compare with what the item holds, so that an unchanged value costs no command. The order of
 * reading matters there: reports come from the reading, and a missing wrap attribute ends the
 * chain. The script part first settles which file a name may stand for and then runs it with the
 * argument store filled.
 */
#include "page_builder/ItemAppliers.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDFile.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "IScriptArgs.h"
#include "ITextWrap.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "page_builder/ColorSwatches.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/AttributeReader.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/PageItemVocabulary.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/ScriptHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/TransformHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "plugin_frame/ConfigFile.h"

using namespace vocabulary;

namespace {

using Attribute = ElementAttribute;
Attribute Read(const XMLReference& element, const char* name) { return ReadElementAttribute(element, name); }

// Processes a command made by a creator of the utilities; false when none was made.
bool Process(ICommand* made) {
  // The smart pointer takes over the reference that the creator handed out, so the command is
  // released on return and a caller must not release it again.
  InterfacePtr<ICommand> command(made);
  // False lets a caller stop a series of commands. True means that there was a command to process;
  // the outcome of processing it is not part of the answer.
  if (!command) return false;
  CmdUtils::ProcessCommand(command);
  return true;
}

// The query hands out a counted reference, so a caller has to put the result into an InterfacePtr,
// as the appliers here do, or the reference leaks.
IGraphicAttributeUtils* QueryAttributeUtils() { return UtilsBoss::QueryUtils<IGraphicAttributeUtils>(); }

// The document's swatch of exactly that name; kInvalidUID when none (or no swatch list).
UID FindSwatchByName(const UIDRef& document, const WideString& name) {
  // A document that cannot be opened, a missing list and an unknown name give the same
  // kInvalidUID, so ApplyColor goes on to read the text as a colour in each of these cases.
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return kInvalidUID;
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  return swatches ? swatches->FindSwatch(PMString(name)) : kInvalidUID;
}

// Fill (fill set) or stroke colour and, for a swatch named by the text, its tint. A swatch name
// the document lacks is a publish error: the grey swatch of that name that the colour texts make
// for it is used.
void ApplyColor(AttributeReader& builder, const UIDRef& document, const UIDRef& item, const XMLReference& element,
                bool fill) {
  const char* const name = ReadName(fill ? kItemBackground : kItemStroke);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute color = ReadElementAttribute(xml.get(), name);
  if (!color.present || color.value.IsEmpty()) return;
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return;
  const UIDList items(item);
  const UID named = FindSwatchByName(document, color.value);
  // The swatch name wins: a text is resolved as a colour only when no swatch bears exactly that
  // name. The order also keeps both answers apart, because named decides below about the tint.
  const UID swatch = named != kInvalidUID ? named : ResolveColorSwatch(document, color.value);
  const PMString error = ColorTextError(xml->GetTagString(), name, color.value, named != kInvalidUID, swatch);
  // Reported before the test of the swatch, so that a text which gives no swatch at all can still
  // leave its message with the builder.
  if (!error.IsEmpty()) builder.AddSubstitution(PMString(name, kFalse), error);
  if (swatch == kInvalidUID) return;
  // Without a colour command the tint is not tried either, since it would then change the colour
  // the item had before.
  if (!Process(fill ? utils->CreateFillSwatchCommand(items, swatch) : utils->CreateStrokeSwatchCommand(items, swatch)))
    return;
  // The tint belongs to a swatch that was found by name. A colour text such as a "#" value ends
  // here, even when the element carries a tint attribute.
  if (named == kInvalidUID) return;
  PMReal tint = 0.0;
  if (builder.ReadNumber(xml.get(), fill ? kItemFillTint : kItemStrokeTint, tint,
                         "the tint is left as it is") != NumberRead::kRead)
    return;
  Process(fill ? utils->CreateFillTintCommand(items, tint) : utils->CreateStrokeTintCommand(items, tint));
}

// The four pieces of a corner list: one value four times, or four values joined by "|".
bool CornerPieces(const PMString& corners, K2Vector<PMString>& pieces) {
  // The vector must come in empty, because a single value is copied only into an empty one.
  // "Rounded" becomes four times "Rounded", "5|5|0|0" its four parts, and "1|2|3" gives three
  // parts and so false.
  if (corners.IsEmpty()) return false;
  if (corners.IndexOf(PMString("|")) >= 0) pieces = SplitString(corners, PMString("|"));
  if (pieces.empty()) pieces = K2Vector<PMString>(4, corners);
  return pieces.size() == 4;
}

// Applies four corner attributes made by make(utils, corner 1..4, piece, attribute) in one
// apply-attributes command; nothing when any of them cannot be made.
template <class Make>
void ApplyCorners(const UIDRef& item, const PMString& corners, Make make) {
  K2Vector<PMString> pieces;
  if (!CornerPieces(corners, pieces)) return;
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return;
  // One command carries the four corners, so they change together in one step rather than one by
  // one.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyGraphicAttrsCmdBoss));
  if (!command) return;
  InterfacePtr<IGraphicAttrListData> list(command, kGraphicAttrListDataIID);
  if (!list) return;
  for (int32 corner = 1; corner <= 4; ++corner) {
    GraphicAttribute attribute;
    // Returning here drops the command before it is processed. If corner 3 cannot be made, corners
    // 1 and 2 are in the list already but the item has not been touched.
    if (!make(utils.get(), corner, pieces[static_cast<size_t>(corner - 1)], &attribute)) return;
    list->Add(attribute);
  }
  // The command gets its target last, after the list is complete. Corners count from 1 for the
  // host and from 0 in the pieces, hence the shift by one in the loop.
  command->SetItemList(UIDList(item));
  CmdUtils::ProcessCommand(command);
}

// "0" .. "<last>" give their number, any other text the fallback.
int32 CodeOf(const WideString& value, int32 last, int32 fallback) {
  // The text is compared with each code instead of being parsed, so only the plain digits match:
  // with last 8, "8" gives 8, while "08" and "9" give the fallback. A fallback of -1 lets a caller
  // tell an unknown text from a real 0.
  for (int32 code = 0; code <= last; ++code)
    if (EqualWideStrings(value, WideString(std::to_string(code)), kFalse)) return code;
  return fallback;
}

// Whether a value an item holds is the very value a command would set: reals alike to the sign of
// a zero (a NaN is never held).
bool Same(int32 held, int32 value) { return held == value; }
bool Same(ClassID held, ClassID value) { return held == value; }
// An exact comparison is needed because a match makes the caller skip its command; a nearly equal
// value would otherwise never be set.
bool Same(PMReal held, double value) { return HoldsExactly(held, value); }

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------------

void ApplyRotation(AttributeReader& builder, const UIDRef& item, const XMLReference& element, int32 coordinateSpace,
                   const PMMatrix& /*transform*/) {
  PMReal angle = 0.0;
  // Any result but kRead ends here, so the starting angle of 0 is never applied as if it had been
  // read.
  if (builder.ReadGeometry(element, kItemRotation, angle, "the rotation is left out") !=
      AttributeReader::GeometryRead::kRead)
    return;
  PMPoint centre;
  // The centre is measured anew on each call, so whatever an earlier scaling, rotation or resize
  // did to the bounds is already in it.
  if (!ItemCentre(item, centre)) return;
  RotatePageItemAboutPoint(item, centre, angle, coordinateSpace);
}

void ApplyRotation(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  // The short form turns in the item's inner space. The matrix is only there to fill the
  // parameter, which the long form leaves unnamed and does not use.
  ApplyRotation(builder, item, element, kInnerSpace, PMMatrix());
}

bool16 ApplyScale(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  using ReadAs = AttributeReader::GeometryRead;
  const Attribute horizontal = Read(element, ReadName(kItemHorizontalScale));
  const Attribute vertical = Read(element, ReadName(kItemVerticalScale));
  // The two scales count only as a pair. With one of them missing or empty nothing is read as a
  // number, so nothing is reported about the other one.
  if (!horizontal.present || !vertical.present || horizontal.value.IsEmpty() || vertical.value.IsEmpty())
    return kFalse;
  PMReal x = 1.0, y = 1.0;
  // Both numbers are read before either result is tested, so that two bad scales give two reports
  // and not just the first.
  const bool xRead = builder.ReadGeometry(element, kItemHorizontalScale, x, "the scale is left out") == ReadAs::kRead;
  const bool yRead = builder.ReadGeometry(element, kItemVerticalScale, y, "the scale is left out") == ReadAs::kRead;
  PMPoint centre;
  if (!xRead || !yRead || !ItemCentre(item, centre)) return kFalse;
  ScalePageItem(item, centre, x, y);
  // True tells the caller that the scaling was carried out, so it comes only after both values
  // were read and the centre was found.
  return kTrue;
}

void ApplySkew(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  PMReal angle = 0.0;
  if (builder.ReadGeometry(element, kItemSkew, angle, "the skew is left out") !=
      AttributeReader::GeometryRead::kRead)
    return;
  PMPoint centre;
  // As with rotation, an object without geometry has no centre to skew about and is left alone
  // without a report.
  if (!ItemCentre(item, centre)) return;
  SkewPageItem(item, centre, angle);
}

void ResizeItemAboutCenter(const UIDRef& item, PMReal width, PMReal height) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!geometry) return;
  // The size is compared in pasteboard terms, the same ones the centre is taken from. An item with
  // no width or no height never takes the shortcut below, even when the wanted size is that very
  // size.
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  // An item of that very width and height already would be scaled by one about its centre: it is
  // left as it is, with no resize command.
  if (bounds.Width() > 0.0 && bounds.Height() > 0.0 && HoldsExactly(bounds.Width(), width) &&
      HoldsExactly(bounds.Height(), height))
    return;
  // The midpoint is the fixed point of the resize: with left 10 and right 50 it lies at 30, and a
  // new width of 20 is meant to run from 20 to 40.
  ResizePageItem(item, PMPoint((bounds.Left() + bounds.Right()) / 2.0, (bounds.Top() + bounds.Bottom()) / 2.0), width,
                 height);
}

bool ItemCentre(const UIDRef& item, PMPoint& centre) {
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  // On false the caller's point keeps its old value, so the result has to be tested before the
  // point is used.
  if (!geometry) return false;
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  // For bounds of left 10, top 20, right 50 and bottom 40 this is the point (30, 30). Rotation,
  // scale and skew take it as their fixed point.
  centre = PMPoint((bounds.Left() + bounds.Right()) / 2.0, (bounds.Top() + bounds.Bottom()) / 2.0);
  return true;
}

// ---- Fill and stroke ---------------------------------------------------------------------------

void ApplyBackground(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                     const XMLReference& element) {
  ApplyColor(builder, document, item, element, true);
}

void ApplyStroke(AttributeReader& builder, const UIDRef& document, const UIDRef& item, const XMLReference& element) {
  ApplyColor(builder, document, item, element, false);
}

void ApplyStrokeType(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                     const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute type = ReadElementAttribute(xml.get(), ReadName(kItemStrokeType));
  // The last condition does the work: the style is applied while the test runs, and only for a
  // text that is not empty. Only its false, meaning that the list lacks the name, leads on to the
  // error.
  if (!type.present || type.value.IsEmpty() || ApplyStrokeTypeByName(document, item, PMString(type.value))) return;
  builder.AddMissingNameError(xml.get(), TextOf(kItemStrokeType), type.value, "stroke style", "the stroke type is left as it is");
}

bool16 ApplyStrokeTypeByName(const UIDRef& document, const UIDRef& item, const PMString& name) {
  if (name.IsEmpty()) return kTrue;
  InterfacePtr<IStrokeStyleUtils> styles(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  // A missing utility or list answers true, because the caller reads false as "no such style" and
  // would blame the name in the publish file for it.
  if (!styles) return kTrue;
  InterfacePtr<IStrokeStyleList> list(styles->QueryStrokeStyleList(document.GetDataBase()));
  if (!list) return kTrue;
  const UID style = list->FindStrokeStyle(name);
  if (style == kInvalidUID) return kFalse;
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return kTrue;
  // The command takes both the class of the stroke type and the style's UID, and the same list
  // that found the style supplies the class.
  Process(utils->CreateStrokeTypeCommand(UIDList(item), list->GetStrokeTypeClass(style), style));
  return kTrue;
}

void ApplyStrokeThickness(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  PMReal weight = 0.0;
  // Any result but kRead leaves the weight alone. The starting 0 must not reach the command, as it
  // would take the stroke away from the item.
  if (builder.ReadNumber(element, kItemStrokeThickness, weight,
                         "the stroke weight is left as it is") != NumberRead::kRead)
    return;
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return;
  Process(utils->CreateStrokeWeightCommand(UIDList(item), weight));
}

// Takes a text instead of an element and no builder, so a colour that cannot be resolved is
// dropped without a report. No tint is set either, and the text is not looked up as a swatch name
// here first.
void ApplyStrokeColorText(const UIDRef& document, const UIDRef& item, const WideString& colorText) {
  const UID color = ResolveColorSwatch(document, colorText);
  if (color == kInvalidUID) return;
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return;
  Process(utils->CreateStrokeSwatchCommand(UIDList(item), color));
}

// ---- Blend mode and corners --------------------------------------------------------------------

void ApplyBlendModeByName(const UIDRef& item, const PMString& blendModeName) {
  const int32 mode = BlendModeByName(blendModeName);
  // A negative mode is the mark of an unknown name. It must not reach the utility, and this
  // function has no builder to report it to.
  if (mode < 0) return;
  InterfacePtr<ITransparencyUtils> utils(UtilsBoss::QueryUtils<ITransparencyUtils>());
  if (!utils) return;
  utils->SetBlendMode(UIDList(item), mode);
}

void ApplyTransparency(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute mode = ReadElementAttribute(xml.get(), ReadName(kItemTransparency));
  if (!mode.present || mode.value.IsEmpty()) return;
  // The name is checked here only to report it. ApplyBlendModeByName looks it up again and would
  // pass over an unknown name silently.
  if (BlendModeByName(PMString(mode.value)) < 0)
    return builder.AddUnknownValueError(xml.get(), TextOf(kItemTransparency), mode.value,
                                        "the host's blend modes (\"Normal\", \"Multiply\" ... \"Luminosity\")",
                                        "the item keeps its blend mode");
  ApplyBlendModeByName(item, PMString(mode.value));
}

void ApplyCornerTypes(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute corners = ReadElementAttribute(xml.get(), ReadName(kItemCornerType));
  if (!corners.present) return;
  const PMString text(corners.value);
  K2Vector<PMString> pieces;
  // This pass only reports and changes nothing. A list with the wrong number of parts, such as
  // "Inset|Bevel", skips it and is then turned down by ApplyCornerType as well, so the corners
  // stay as they are.
  if (CornerPieces(text, pieces))
    for (const PMString& piece : pieces)
      if (CornerTypeByName(piece).Get() == 0 && piece != PMString("None")) {
        // Class 0 alone does not prove a bad name, since "None" is a proper value too, hence the
        // comparison with its text. The message quotes the whole list, so the loop stops at the
        // first bad part: "Foo|Bar|Inset|None" gives one report, not two.
        builder.AddUnknownValueError(xml.get(), TextOf(kItemCornerType), corners.value,
                                     "None, Rounded, Inverse Rounded, Inset, Bevel and Fancy (one, or four joined by \"|\")",
                                     "such a corner is plain");
        break;
      }
  // Applied after a report as well: the good parts of the list still take effect, and a part
  // without a shape goes in as class 0.
  ApplyCornerType(item, text);
}

void ApplyCornerType(const UIDRef& item, const PMString& corners) {
  ApplyCorners(item, corners, [](IGraphicAttributeUtils* utils, int32 corner, const PMString& piece,
                                 GraphicAttribute* attribute) {
    // This runs once for each corner, and a false makes ApplyCorners give up on the whole set, so
    // the shapes change together or not at all.
    return utils->CreateCornerShapeAttribute(corner, CornerTypeByName(piece), attribute) != kFalse;
  });
}

void ApplyCornerRadius(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute corners = ReadElementAttribute(xml.get(), ReadName(kItemCornerRadius));
  if (!corners.present) return;
  const PMString text(corners.value);
  // Every corner is read before any changes: one that is refused leaves all four as they are.
  K2Vector<PMString> corner;
  // A wrong number of parts ends here before any part is read as a number, so it leaves no report.
  if (!CornerPieces(text, corner)) return;
  PMReal radii[4] = {0.0, 0.0, 0.0, 0.0};
  bool usable = true;
  const char* const unused = "the corners are left as they are";
  // Without a separator the attribute is a single number. It is read once and copied to the other
  // three corners, so that a bad text is reported once and not four times.
  if (text.IndexOf(PMString("|")) < 0) {
    usable = builder.ReadNumber(xml.get(), TextOf(kItemCornerRadius), NumberOf(kItemCornerRadius),
                                builder.LengthsInMillimetres(), radii[0], unused) != NumberRead::kRefused;
    radii[1] = radii[2] = radii[3] = radii[0];
  } else {
    // The reading stands to the left of the && with usable, so every field is read and reported
    // even after an earlier one was refused. In the other order the first refusal would hide the
    // rest.
    for (size_t i = 0; i < 4; ++i)
      usable = builder.ReadListNumber(xml.get(), TextOf(kItemCornerRadius), corners.value, WideString(corner[i]),
                                       NumberOf(kItemCornerRadius), builder.LengthsInMillimetres(), radii[i],
                                       unused) != NumberRead::kRefused &&
               usable;
  }
  // Only a refusal stops the change. With "5|x|5|5" and x refused, the three good radii are not
  // applied either.
  if (!usable) return;
  // The text is passed again only because ApplyCorners checks its count. The pieces it cuts are
  // ignored here, and corner 1 takes radii[0], corner 4 radii[3].
  ApplyCorners(item, text, [&radii](IGraphicAttributeUtils* utils, int32 corner, const PMString&,
                                    GraphicAttribute* attribute) {
    return utils->CreateCornerRadiusAttribute(corner, radii[corner - 1], attribute) != kFalse;
  });
}

// ---- Stroke ends -------------------------------------------------------------------------------

namespace {
// Arrowheads from kArrowSimpleBoss on.
const char* const kArrowheadNames[] = {"Simple", "SimpleWide", "Triangle",    "TriangleWide", "Barbed", "Curved",
                                       "Circle", "CircleSolid", "Square",     "SquareSolid",  "Bar"};
}  // namespace

ClassID ArrowheadByName(const WideString& name) {
  // The names as the host's strings, made once.
  static const std::vector<WideString> names(std::begin(kArrowheadNames), std::end(kArrowheadNames));
  // The position in the table is the distance from kArrowSimpleBoss: "Triangle" is at index 2 and
  // gives that class plus 2. The table must therefore keep the order of the class numbers, and the
  // 11 here and in ArrowheadName must follow its length.
  for (uint32 i = 0; i < 11; ++i)
    if (EqualWideStrings(name, names[i], kFalse)) return ClassID(kArrowSimpleBoss.Get() + i);
  return kInvalidClass;
}

PMString ArrowheadName(ClassID arrowhead) {
  // For a class below the first arrowhead this unsigned difference wraps round to a large number.
  // It is used as an index only after both tests in the next line, so the class plus 10 gives
  // "Bar" and plus 11 gives "None".
  const uint32 index = arrowhead.Get() - kArrowSimpleBoss.Get();
  return PMString(arrowhead.Get() >= kArrowSimpleBoss.Get() && index < 11 ? kArrowheadNames[index] : "None", kFalse);
}

void ApplyStrokeEnds(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  InterfacePtr<IGraphicAttributeUtils> utils(QueryAttributeUtils());
  if (!utils) return;
  const UIDList items(item);
  // The six attributes of the one element.
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // An attribute that is absent or empty reads as its fallback (0, "None"). A cap, join or
  // alignment is one of the host's codes 0, 1 and 2, a miter limit a number the host takes: any
  // other text is a publish error, and the fallback is used.
  const auto code = [&](vocabulary::Name attribute, const char* what) {
    const char* const name = ReadName(attribute);
    PMReal value = 0.0;
    // The reader has already dealt with a text it did not take, so no second report is made. The
    // zero is spelled int32{0} because the returns of the lambda must agree on one type.
    if (builder.ReadNumber(xml.get(), attribute, value, what) != NumberRead::kRead)
      return int32{0};
    const int32 whole = static_cast<int32>(double(value));
    // The reader decides whether the text is a number, but the range of the codes is known only
    // here. A 3 that comes through as a number is therefore reported below and replaced by 0.
    if (whole >= 0 && whole <= 2) return whole;
    PMString message = AttributeText(xml->GetTagString(), name, ReadElementAttribute(xml.get(), name).value);
    message.Append(PMString(" is none of the codes 0, 1 and 2; ", kFalse));
    message.Append(PMString(what, kFalse));
    builder.AddPublishError(PMString(name, kFalse), message);
    return int32{0};
  };
  const auto arrowhead = [&](vocabulary::Name end) {
    const char* const name = ReadName(end);
    const ElementAttribute attribute = ReadElementAttribute(xml.get(), name);
    if (!attribute.present || attribute.value.IsEmpty()) return kInvalidClass;
    const ClassID named = ArrowheadByName(attribute.value);
    // kInvalidClass stands for "None" as well as for an unknown name, so the text has to be looked
    // at again to decide whether to report it.
    if (named == kInvalidClass && !EqualWideStrings(attribute.value, WideString("None"), kFalse))
      builder.AddUnknownValueError(xml.get(), name, attribute.value,
                                   "None, Simple, SimpleWide, Triangle, TriangleWide, Barbed, Curved, Circle, "
                                   "CircleSolid, Square, SquareSolid and Bar",
                                   "that end has no arrowhead");
    return named;
  };
  // The six values are read before the first command is made. If a command further down cannot be
  // made and ends the work, each bad attribute has been reported all the same.
  const int32 cap = code(kStrokeEndLCap, "the cap is 0");
  const int32 join = code(kStrokeEndJType, "the join is 0");
  PMReal miterLimit = 0.0;
  builder.ReadNumber(xml.get(), kStrokeEndMLim, miterLimit, "the miter limit is 0");
  // As a double the limit is compared through the HoldsExactly overload of Same.
  const double miter = miterLimit;
  const int32 alignment = code(kStrokeEndSAlign, "the alignment is 0");
  const ClassID end = arrowhead(kStrokeEndLEnd);
  const ClassID start = arrowhead(kStrokeEndLStart);
  // A value the item already holds is left as it is: its command would change nothing.
  InterfacePtr<IGraphicStyleAttributes> held(item, kGraphicStyleIID);
  // True means go on: either the item holds the value or a command for it was processed. With a
  // held cap of 1 and a wanted 1 no command is made; with a wanted 0 one is. When the item has no
  // style attributes to ask, a command is made for each value.
  const auto apply = [&held](auto get, auto value, auto make) {
    return (held && Same((held.get()->*get)(), value)) || Process(make(value));
  };
  using Style = IGraphicStyleAttributes;
  IGraphicAttributeUtils* const u = utils.get();
  // The calls form a chain: the first command that cannot be made ends it, and what was set before
  // stays set.
  if (!apply(&Style::GetLineCap, cap, [&](int32 v) { return u->CreateLineCapCommand(items, v); })) return;
  if (!apply(&Style::GetLineJoin, join, [&](int32 v) { return u->CreateLineJoinCommand(items, v); })) return;
  if (!apply(&Style::GetMiterLimit, miter, [&](double v) { return u->CreateMiterLimitCommand(items, v); })) return;
  if (!apply(&Style::GetStrokeAlignment, alignment, [&](int32 v) { return u->CreateStrokeAlignmentCommand(items, v); }))
    return;
  if (!apply(&Style::GetLineEndEnd, end, [&](ClassID v) { return u->CreateLineEndEndCommand(items, v); })) return;
  // The last link has nothing after it to hold back, so its answer is dropped.
  apply(&Style::GetLineEndStart, start, [&](ClassID v) { return u->CreateLineEndStartCommand(items, v); });
}

// ---- Text wrap ---------------------------------------------------------------------------------

namespace {
// Shared by the two appliers that read WIgnore, so that a bad text is reported in the same words
// whichever of them meets it.
constexpr const char* kWrapNotIgnored = "the frame's text wraps around other items";
}  // namespace

void ApplyTextWrap(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  // An element without a wrap mode leaves the wrap alone, and is told so before anything is asked.
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute mode = ReadElementAttribute(xml.get(), ReadName(kWrapWMode));
  if (!mode.present) return;
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  if (!wrap) return;
  const UIDList items(item);
  // Each part the item's wrap already has is left as it is.
  InterfacePtr<ITextWrapData> held(item, kTextWrapDataIID);
  // A mode or side that is none of its codes is 0, with a publish error.
  const auto code = [&](const Attribute& text, const char* name, int32 last, const char* values, const char* used) {
    // Asking for -1 keeps a real code 0 apart from a text that is no code. Both end up as 0, but
    // only the second is reported.
    const int32 found = CodeOf(text.value, last, -1);
    if (found >= 0) return found;
    builder.AddUnknownValueError(xml.get(), name, text.value, values, used);
    return int32{0};
  };
  const int32 modeCode = code(mode, TextOf(kWrapWMode), 8, "the codes 0 to 8", "the wrap mode is 0");
  // An item without wrap data has nothing to compare with, so the mode is set in any case. The
  // same test guards the other parts below.
  if (!held || held->GetMode() != modeCode) wrap->SetMode(items, modeCode, 0);
  const Attribute invert = ReadElementAttribute(xml.get(), ReadName(kWrapWInvert));
  // From here on each missing attribute ends the whole chain: without WInvert, a WOffset or WSide
  // on the same element is not looked at. What was set before stays.
  if (!invert.present) return;
  const bool inverted = builder.ReadFlag(element, kWrapWInvert, false, "the wrap is not inverted", FlagWords::kOneZero);
  // The host's flag is a bool16. Comparing it with kFalse first makes it a plain bool, so that two
  // ways of saying true cannot look different.
  if (!held || (held->GetInvert() != kFalse) != inverted) wrap->SetInvert(items, inverted ? kTrue : kFalse);
  const Attribute offsets = ReadElementAttribute(xml.get(), ReadName(kWrapWOffset));
  if (!offsets.present) return;
  // Fields that are missing (fewer than four) or empty count as 0; fields after the fourth are
  // ignored. A field that is no wrap offset counts as 0, with a publish error.
  PMReal values[4] = {0.0, 0.0, 0.0, 0.0};
  // An empty WOffset is still present: it skips the reading, and the four zeros are the offsets
  // that are wanted.
  if (!offsets.value.IsEmpty()) {
    const K2Vector<PMString> fields = SplitString(PMString(offsets.value), PMString(";"));
    // Both limits are needed: "2;1" has two fields and gives 2, 1, 0, 0, while in "1;2;3;4;5" the
    // 5 is never read.
    for (size_t i = 0; i < 4 && i < fields.size(); ++i)
      builder.ReadListNumber(xml.get(), TextOf(kWrapWOffset), offsets.value, WideString(fields[i]), NumberOf(kWrapWOffset),
                              kTrue, values[i], "that offset is 0");
  }
  bool offsetsHeld = held != nullptr;
  // The flag is tested first in the loop condition. It starts as false without wrap data, so held
  // is not touched then, and it ends the loop at the first offset that differs.
  for (int32 i = 0; offsetsHeld && i < 4; ++i) offsetsHeld = Same(held->GetOffset(i), values[i]);
  // The host takes the four offsets in one call, so a single different one sends them all again.
  if (!offsetsHeld) wrap->SetOffsets(items, values[0], values[1], values[2], values[3]);
  const Attribute ignore = ReadElementAttribute(xml.get(), ReadName(kWrapWIgnore));
  if (!ignore.present) return;
  const bool ignored = builder.ReadFlag(element, kWrapWIgnore, false, kWrapNotIgnored, FlagWords::kOneZero);
  if (!held || (held->GetIgnoreWrap() != kFalse) != ignored) wrap->SetIgnoreWrap(items, ignored ? kTrue : kFalse);
  const Attribute side = ReadElementAttribute(xml.get(), ReadName(kWrapWSide));
  if (!side.present) return;
  const int32 sideCode = code(side, TextOf(kWrapWSide), 5, "the codes 0 to 5", "the wrap side is 0");
  // Side codes run from 0 to 5. A "6" has been reported by now and stands as 0, which is then
  // compared and set like any other code.
  if (!held || held->GetSide() != sideCode) wrap->SetSide(items, sideCode);
}

void ApplyWrapIgnore(AttributeReader& builder, const UIDRef& frame, const XMLReference& element) {
  const Attribute ignore = Read(element, ReadName(kWrapWIgnore));
  if (!ignore.present) return;
  // ApplyTextWrap has read (and reported) WIgnore already when the element has the wrap parts
  // before it.
  const bool readByWrap = Read(element, ReadName(kWrapWMode)).present && Read(element, ReadName(kWrapWInvert)).present &&
                          Read(element, ReadName(kWrapWOffset)).present;
  // When the three parts before it are present, the text is read without the builder, so that one
  // bad WIgnore is not reported twice. The fallback and the accepted words are the same on both
  // ways.
  const bool ignored = readByWrap ? ReadFlagText(ignore.value, false, FlagWords::kOneZero)
                                  : builder.ReadFlag(element, kWrapWIgnore, false, kWrapNotIgnored, FlagWords::kOneZero);
  InterfacePtr<ITextWrapData> held(frame, kTextWrapDataIID);
  // The frame may have been given this flag by ApplyTextWrap a moment ago, in which case there is
  // nothing left to do.
  if (held && (held->GetIgnoreWrap() != kFalse) == ignored) return;
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  if (!wrap) return;
  wrap->SetIgnoreWrap(UIDList(frame), ignored ? kTrue : kFalse);
}

void ApplyWrapContour(const UIDRef& image, const XMLReference& element) {
  // The contour stands outside the chain of ApplyTextWrap: it depends on WCont alone, whatever
  // other wrap attributes the element has.
  const Attribute contour = Read(element, ReadName(kWrapWCont));
  if (!contour.present) return;
  const int32 code = CodeOf(contour.value, 5, -1);
  InterfacePtr<ITextWrapData> held(image, kTextWrapDataIID);
  if (held && held->GetContour() == code) return;
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  if (!wrap) return;
  wrap->SetContour(UIDList(image), code);
}

// ---- Object style and locks --------------------------------------------------------------------

void ApplyObjectStyle(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                      const XMLReference& element) {
  // An element that names no style is told before the document and the item are asked for.
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const Attribute style = ReadElementAttribute(xml.get(), ReadName(kItemObjectStyle));
  if (!style.present) return;
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  // The geometry is asked for only as a test: an object without it is not given a style, and no
  // error is reported for it.
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  if (!doc || !geometry) return;
  // An empty attribute asks for the basic frame style. The second half of the condition keeps that
  // case away from the error below, because the publish file did not name a style that could be
  // missing.
  if (ApplyObjectStyleByName(document, item, style.value.IsEmpty() ? WideString("[Basic Graphics Frame]") : style.value) ||
      style.value.IsEmpty())
    return;
  // A style the publish file names that the document lacks.
  builder.AddMissingNameError(xml.get(), TextOf(kItemObjectStyle), style.value, "object style", "the item keeps the style it has");
}

bool16 ApplyObjectStyleByName(const UIDRef& document, const UIDRef& item, const WideString& styleName) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  // As with stroke styles, true also covers the cases where the search could not be made, so that
  // false keeps the one meaning of a missing name.
  if (!doc) return kTrue;
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kObjectStyleGroupManagerIID);
  if (!styles) return kTrue;
  const UID style = styles->FindByName(PMString(styleName));
  if (style == kInvalidUID) return kFalse;
  InterfacePtr<IObjectStylesUtils> utils(UtilsBoss::QueryUtils<IObjectStylesUtils>());
  if (!utils) return kTrue;
  utils->ApplyObjectStyle(UIDList(item), style, K2Vector<ClassID>(), kFalse);
  return kTrue;
}

void ApplyLock(AttributeReader& builder, const UIDRef& item, const XMLReference& element) {
  // The fallback is false, so a text that cannot be read as a flag leaves the item as it was. A
  // clear "False" ends here too and does not lift an existing lock.
  if (!builder.ReadFlag(element, kItemLock, false, "the item is not locked", FlagWords::kContained)) return;
  InterfacePtr<IPositionLock> position(item, kPositionLockIID);
  if (position) position->SetLocked(kTrue);
}

void ApplyInsLckAttribute(AttributeReader& builder, const UIDRef& story, const XMLReference& element) {
  if (!builder.ReadFlag(element, kTextFrameInsLck, false, "the story is not locked against inserts", FlagWords::kContained))
    return;
  // This lock sits on the story and not on the frame, so the caller has to pass the story's
  // reference. It concerns inserts, whereas ApplyLock holds the position of an item.
  InterfacePtr<IItemLockData> locks(story, kItemLockDataIID);
  if (locks) locks->SetInsertLock(kTrue);
}

// ---- Item script -------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

using named_files::Inside;
using named_files::Resolved;

std::string Slashes(PMString text) {
  // Replacing single bytes is enough in UTF-8: the bytes of a longer character all have their top
  // bit set, so none of them can equal a backslash.
  std::string path = text.GetUTF8String();
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A name that is one file name and nothing more: not "." or "..", no separator, no drive colon,
// no control character.
bool IsPlainFileName(const std::u16string& name) {
  // The two dot names need a test of their own, since they contain none of the characters refused
  // below yet mean a folder. A name like "..a" passes.
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t unit : name)
    if (unit == u'/' || unit == u'\\' || unit == u':' || unit < 0x20 || unit == 0x7F) return false;
  return true;
}

PMString Message(const char* text, const WideString& name) {
  PMString message(text, kFalse);
  message.Append(PMString(name));
  // The finished text contains a name from the publish file, so it is marked as not for
  // translation once it is complete.
  message.SetTranslatable(kFalse);
  return message;
}

}  // namespace

PMString ResolveInstalledScript(const WideString& name, const PMString& publishFolder, PMString* error) {
  if (error) error->clear();
  // Every refusal leaves through this helper, so an empty result always comes with a reason when
  // the caller gave a place for it.
  const auto fail = [error](const PMString& message) {
    if (error) *error = message;
    return PMString();
  };
  // This test comes first because the name is joined to a folder further down, where a separator
  // or ".." could lead out of it.
  if (!IsPlainFileName(PMString(name).GetUTF16()))
    return fail(Message("Script name is not a plain file name, not run: ", name));

  // The folders the client writes downloads into: the project folder with its cache, and the
  // folder of the publish file or rendition being built.
  std::vector<fs::path> downloads;
  // A folder that does not resolve is left out of the list, so the comparisons below never work
  // with an empty path.
  if (const fs::path publish = Resolved(Slashes(publishFolder)); !publish.empty()) downloads.push_back(publish);
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) {
    const fs::path project = Resolved(Slashes(facade->GetValue(PMString(kProjectFolderOptionKey))));
    if (!project.empty()) downloads.push_back(project);
  }
  // The list is captured by reference and is complete at this point. A path counts as downloaded
  // when it lies in any one of the folders.
  const auto downloaded = [&downloads](const fs::path& path) {
    for (const fs::path& folder : downloads)
      if (Inside(path, folder)) return true;
    return false;
  };

  const std::string configured = Slashes(ConfigFile::GetScriptsFolderPath());
  // The emptiness test must come before the look at the first character. A relative setting such
  // as "scripts" is turned into an empty path, because it would otherwise depend on the current
  // directory of the process.
  const fs::path folder = configured.empty() || configured[0] != '/' ? fs::path() : Resolved(configured);
  // With an error code passed in, the file queries below answer false for a missing or unreadable
  // path instead of throwing.
  std::error_code status;
  if (folder.empty() || !fs::is_directory(folder, status))
    return fail(Message("Script not in the scripts folder, not run: ", name));
  // The folder itself is tested before any file in it: if it lies among the downloads, everything
  // in it does too, and the message can name that cause.
  if (downloaded(folder)) return fail(Message("Scripts folder lies in a download folder, script not run: ", name));

  // The file with its links resolved must still lie in the scripts folder and outside every
  // download folder.
  const fs::path file = Resolved((folder / PMString(name).GetUTF8String()).string());
  // The tests use the resolved path, so a link in the scripts folder that points into a download
  // folder is refused by where it leads. A subfolder bearing the name fails the last test.
  if (file.empty() || !Inside(file, folder) || downloaded(file) || !fs::is_regular_file(file, status))
    return fail(Message("Script not in the scripts folder, not run: ", name));
  PMString resolved(file.string());
  resolved.SetTranslatable(kFalse);
  return resolved;
}

PMString ResolveItemScript(AttributeReader& builder, const WideString& name, const PMString& attribute) {
  PMString error;
  const PMString resolved = ResolveInstalledScript(name, builder.PublishFolder(), &error);
  // The empty path is the only sign of failure for the caller, which can simply stop, since the
  // reason is already with the builder.
  if (resolved.IsEmpty()) builder.AddPublishError(attribute, error);
  return resolved;
}

bool16 RunScriptForItem(const UIDRef& document, const UIDRef& item, const XMLReference& element,
                        const PMString& file) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return kFalse;
  InterfacePtr<IScriptArgs> arguments(UtilsBoss::QueryUtils<IScriptArgs>());
  if (!arguments) return kFalse;
  PMString elementNumber;
  // The script receives both numbers as decimal text: an element with UID 512 arrives as "512".
  elementNumber.AppendNumber(static_cast<int32>(element.GetUID().Get()));
  PMString itemNumber;
  itemNumber.AppendNumber(static_cast<int32>(item.GetUID().Get()));
  // Save has to come before the first Set, as Restore is meant to bring back the arguments that
  // stood there before this run. The script finds its three values in the same store, so they must
  // be set before it starts.
  arguments->Save();
  arguments->Set(PMString("arg1", kFalse), doc->GetName());
  arguments->Set(PMString("arg2", kFalse), elementNumber);
  arguments->Set(PMString("arg3", kFalse), itemNumber);
  PMString result;
  if (!RunScriptFile(IDFile(file), result)) return kFalse;
  arguments->Restore();
  return kTrue;
}

void RunItemScript(AttributeReader& builder, const UIDRef& document, const UIDRef& item,
                   const XMLReference& element) {
  const Attribute script = Read(element, ReadName(kItemRunScript));
  // An element without a script, or with an empty one, is an ordinary case and ends without a
  // report.
  if (!script.present || script.value.IsEmpty()) return;
  const PMString file = ResolveItemScript(builder, script.value, PMString(TextOf(kItemRunScript), kFalse));
  // ResolveItemScript has reported the reason by now, so nothing is added here.
  if (file.IsEmpty()) return;
  RunScriptForItem(document, item, element, file);
}
