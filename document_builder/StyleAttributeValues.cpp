/*
 * Turns the texts of style elements and attributes into host attribute objects and adds them to a
 * style's AttributeBossList. A text passes through one conversion chosen by its StyleValue kind,
 * then through AddAttribute under the interface ID that text styles or table styles use. Table
 * values pass through a TableValue in between, so one conversion can serve several classes.
 * Problems are collected through file-level state: the report list, the current style name and the
 * current attribute name. Callers therefore set the style and the attribute before a value is
 * converted, or the message names the previous one.
 */
#include "document_builder/StyleAttributeValues.h"

#include <string>

#include "HostIds.h"
#include "IDataBase.h"
#include "IColor.h"
#include "IDocument.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/ColorSwatches.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/PublishNumbers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_helpers/StringHelpers.h"

namespace {

// The values are not positions in the table: "towards spine" is the eighth entry but has the value
// 8, and no text gives 7. Entries are looked up by name, so their order shows only in the list of
// accepted texts in a report.
const EnumText kAlignments[] = {{"left", 0},          {"center", 1},         {"right", 2},
                                {"justify full", 3},  {"justify left", 4},   {"justify center", 5},
                                {"justify right", 6}, {"towards spine", 8},  {"away from spine", 9}};
const EnumText kHyphenationModes[] = {{"Off", 0}, {"Manual", 1}, {"Dictionary", 2}};
const EnumText kParagraphStarts[] = {{"Anywhere", 0},     {"In Next Column", 1},   {"On Next Page", 2},
                                     {"In Next Frame", 3}, {"On Next Odd Page", 4}, {"On Next Even Page", 5}};

// The stroke style of that name in the document: its type class and UID; false when none.
bool FindStrokeType(const WideString& name, const UIDRef& document, ClassID* type, UID* style) {
  // The document interface is queried only to check that the reference reaches a document; the
  // stroke style list itself is taken from the reference's database.
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IStrokeStyleUtils> utils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  if (name.empty() || !doc || !utils) return false;
  InterfacePtr<IStrokeStyleList> styles(utils->QueryStrokeStyleList(document.GetDataBase()));
  if (!styles) return false;
  *style = styles->FindStrokeStyle(PMString(name));
  if (*style == kInvalidUID) return false;
  *type = styles->GetStrokeTypeClass(*style);
  // A style without a type class counts as not found, although its UID has already been written to
  // *style. Callers may use the two outputs only after true.
  return *type != kInvalidClass;
}

void AddStrokeType(const WideString& name, const UIDRef& document, ClassID attributeClass, PMIID valueInterface,
                   AttributeBossList& list) {
  ClassID type;
  UID style;
  // The two variables above have no initial value; they are read only past this return, when the
  // lookup has filled both.
  if (!FindStrokeType(name, document, &type, &style)) return;
  AddAttribute<ITextAttrStrokeType>(attributeClass, valueInterface, list,
                                    [&](ITextAttrStrokeType* v) { v->Set(type, style); });
}

// The swatch of a colour text; kInvalidUID when the document cannot be reached or none results.
// Where unresolvable style values are reported (StyleValueReport), the style being read and the
// element or attribute whose value is being read.
std::vector<PMString>* gReports = nullptr;
// The style name is kept as a copy, the attribute name below only as a pointer. Both stay set
// until the next setter call, whether or not a report list is present.
PMString gReportStyle;
const char* gReportAttribute = "";


// The text as a number of the kind (PublishNumbers.h); a text that is refused is reported, naming
// the style, the element or attribute and the text, and false answered: the attribute is not set.
bool StyleNumber(const WideString& text, NumberKind kind, PMReal* value) {
  if (ReadNumberText(text, kind, kFalse, *value) == NumberRead::kRead) return true;
  // Without a report list the text is refused all the same, only silently: the result never
  // depends on whether anyone collects messages.
  if (gReports) {
    PMString message("Style \"", kFalse);
    message.Append(gReportStyle);
    message.Append(PMString("\":", kFalse));
    gReports->push_back(RefusedNumberMessage(WideString(message), gReportAttribute, text, kind, "it is not set."));
  }
  return false;
}

// A real of the class: a point size (the FontSize class) within the sizes text is set in, any
// other a finite number.
bool StyleReal(const WideString& text, ClassID attributeClass, PMReal* value) {
  // The kind decides which texts are accepted, so the class has to be known before the text is
  // read. Only text styles come this way; ConvertTableValue reads its reals as plain kReal.
  constexpr uint32 kPointSizeClass = 0x1B03;
  return StyleNumber(text, attributeClass.Get() == kPointSizeClass ? NumberKind::kPointSize : NumberKind::kReal, value);
}

// A whole number, of 16 bits when wide is false.
bool StyleWhole(const WideString& text, bool wide, int32* value) {
  PMReal number = 0.0;
  // A text that is no whole number has already been reported by StyleNumber, so nothing more is
  // reported here.
  if (!StyleNumber(text, NumberKind::kWholeNumber, &number)) return false;
  const double whole = number;
  // Both ends are accepted: "32767" passes, while "40000" reads as a whole number but is reported
  // and refused here. This is what lets callers narrow the result to int16 without changing it.
  // With wide true there is no range test here, so the cast below relies on what the kWholeNumber
  // reading accepts.
  if (!wide && (whole < -32768 || whole > 32767)) {
    PMString what(gReportAttribute, kFalse);
    what.Append(PMString("=\"", kFalse));
    what.Append(PMString(text));
    what.Append(PMString("\" is no whole number of 16 bits; it is not set.", kFalse));
    ReportStyleValue(what);
    return false;
  }
  *value = static_cast<int32>(whole);
  return true;
}

// The swatch of a colour text. A CMYK or "#" RGB text makes its colour when the document lacks
// it; a name must be one of the document's swatches: an unknown name resolves to nothing (and is
// reported), so that a style never gets a colour made up for it.
UID ColorSwatch(const WideString& text, const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc || text.empty()) return kInvalidUID;
  // Swatches belong to the document's workspace. Without a swatch list the lookup yields
  // kInvalidUID, the same as for a name that is not there.
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  const UID named = swatches ? swatches->FindSwatch(PMString(text)) : kInvalidUID;
  // Name texts end in this branch, found or not, so they never reach ResolveColorSwatch, which may
  // create a swatch.
  if (IsSwatchNameText(text)) {
    if (named == kInvalidUID) {
      PMString what("the document has no swatch named \"", kFalse);
      what.Append(PMString(text));
      what.Append(PMString("\"; the colour is not set.", kFalse));
      ReportStyleValue(what);
    }
    return named;
  }
  // The note is given only when no swatch already carries this exact text. It does not stop the
  // conversion: the colour is still resolved below.
  if (named == kInvalidUID) {
    // A CMYK or "#" text its reading changes.
    const PMString problem = ColorTextProblem(text);
    if (!problem.IsEmpty()) {
      PMString what(gReportAttribute, kFalse);
      what.Append(PMString("=\"", kFalse));
      what.Append(PMString(text));
      what.Append(PMString("\": ", kFalse));
      what.Append(problem);
      ReportStyleValue(what);
    }
  }
  return ResolveColorSwatch(document, text);
}

// A style's True/False value by the one rule for flags (ReadFlagText): "True" or "False" in any
// case; an empty text is False, and so is any other text, which is reported naming the style, the
// element or attribute and the text.
bool StyleFlag(const WideString& text) {
  bool other = false;
  const bool on = ReadFlagText(text, false, FlagWords::kAnyCase, &other);
  // The flag has a usable value in either case, so the report only tells the user that False was
  // chosen; the caller adds the attribute regardless.
  if (other && gReports) {
    PMString style("Style \"", kFalse);
    style.Append(gReportStyle);
    style.Append(PMString("\":", kFalse));
    gReports->push_back(FlagErrorMessage(WideString(style), gReportAttribute, text, PMString("it is set to False.", kFalse)));
  }
  return on;
}

}  // namespace

void ReportStyleValue(const PMString& what) {
  // Callers build their text without checking for a report list; it is dropped here when there is
  // none. With style Body the entry begins with Style "Body": and a space, then the text.
  if (!gReports) return;
  PMString message("Style \"", kFalse);
  message.Append(gReportStyle);
  message.Append(PMString("\": ", kFalse));
  message.Append(what);
  gReports->push_back(message);
}

// The initialisers save the outer list and style name before the body replaces the list. Reports
// can therefore be nested, provided they end in the reverse order of their creation. The style
// name carries over until SetStyle is called, and passing null silences reports for the lifetime
// of the object.
StyleValueReport::StyleValueReport(std::vector<PMString>* reports) : fReports(gReports), fStyle(gReportStyle) {
  gReports = reports;
}
StyleValueReport::~StyleValueReport() {
  // The style name is restored with the list, so an outer style that continues after an inner one
  // is still named correctly. The attribute name is not restored; it has to be set again before
  // the next value is read.
  gReports = fReports;
  gReportStyle = fStyle;
}
void StyleValueReport::SetStyle(const PMString& name) { gReportStyle = name; }
// Null becomes the empty string because the pointer is used directly to build messages.
void StyleValueReport::SetAttribute(const char* name) { gReportAttribute = name ? name : ""; }

bool ReadStyleNumber(const WideString& text, NumberKind kind, const char* attribute, PMReal* value) {
  // This must come before StyleNumber, which takes the attribute name for its message from the
  // shared state. The name stays set after the call.
  StyleValueReport::SetAttribute(attribute);
  return StyleNumber(text, kind, value);
}

void AddTextBoolAttribute(bool16 value, ClassID attributeClass, AttributeBossList& list) {
  // A boolean travels in a 16 bit value interface but under its own interface ID; any value other
  // than kFalse is stored as exactly 1.
  AddAttribute<ITextAttrInt16>(attributeClass, kAttrBoolValueIID, list,
                               [&](ITextAttrInt16* v) { v->Set(value != kFalse ? 1 : 0); });
}

void AddTextInt16Attribute(int16 value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrInt16>(attributeClass, kAttrInt16ValueIID, list, [&](ITextAttrInt16* v) { v->Set(value); });
}

void AddTextInt32Attribute(int32 value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrInt32>(attributeClass, kAttrInt32ValueIID, list, [&](ITextAttrInt32* v) { v->Set(value); });
}

void AddTextRealAttribute(PMReal value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrReal>(attributeClass, kAttrRealValueIID, list, [&](ITextAttrReal* v) { v->Set(value); });
}

void AddTextStringAttribute(const PMString& value, ClassID attributeClass, AttributeBossList& list) {
  if (value.IsEmpty()) return;
  AddAttribute<ITextAttrString>(attributeClass, kAttrStringValueIID, list,
                                [&](ITextAttrString* v) { v->Set(value, kTrue); });
}

void AddTextUIDAttribute(UID value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrUID>(attributeClass, kAttrUIDValueIID, list, [&](ITextAttrUID* v) { v->Set(value); });
}

void AddTextAlignmentAttribute(const WideString& text, ClassID attributeClass, AttributeBossList& list) {
  int32 alignment = 0;
  // The match is case sensitive, so "Left" is reported and adds nothing. The null attribute makes
  // the message name the attribute last set.
  if (!FindStyleEnumText(kAlignments, text, kTrue, nullptr, "it is not set.", &alignment)) return;
  AddAttribute<ITextAttrInt32>(attributeClass, kAttrAlignmentValueIID, list,
                               [&](ITextAttrInt32* v) { v->Set(alignment); });
}

void AddTextColorAttribute(const WideString& text, const UIDRef& document, ClassID attributeClass,
                           AttributeBossList& list) {
  const UID swatch = ColorSwatch(text, document);
  // A colour that could not be resolved leaves the list as it was, so an attribute of this class
  // added earlier stays in force.
  if (swatch != kInvalidUID) AddTextUIDAttribute(swatch, attributeClass, list);
}

void AddCharStyleAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                           AttributeBossList& list) {
  if (name.empty()) return;
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  // Without a document an empty reference is passed, which gives no style manager, and the
  // function ends at the next check.
  InterfacePtr<IStyleGroupManager> styles(doc ? doc->GetDocWorkSpace() : UIDRef(), kCharStyleGroupManagerIID);
  if (!styles) return;
  UID style = styles->FindByName(PMString(name));
  if (style == kInvalidUID) {
    // Unlike an unknown colour, an unknown character style still adds an attribute: the root style
    // takes its place and the report says so.
    style = styles->GetRootStyleUID();
    PMString what("the document has no character style \"", kFalse);
    what.Append(PMString(name));
    what.Append(PMString("\"; its root character style is used.", kFalse));
    ReportStyleValue(what);
  }
  AddTextUIDAttribute(style, attributeClass, list);
}

void AddTextStrokeTypeAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                                AttributeBossList& list) {
  AddStrokeType(name, document, attributeClass, kAttrStrokeTypeValueIID, list);
}

void AddTableInt16Attribute(int16 value, ClassID attributeClass, AttributeBossList& list) {
  // The interface type and the interface ID have to belong together, because AddAttribute casts
  // the created object to the type without a check. Table attributes mix both families: this one
  // uses the text interface type under a table ID, while the 32 bit and real ones use table types.
  AddAttribute<ITextAttrInt16>(attributeClass, kTableAttrInt16ValueIID, list, [&](ITextAttrInt16* v) { v->Set(value); });
}

void AddTableInt32Attribute(int32 value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITableAttrInt>(attributeClass, kTableAttrInt32IID, list, [&](ITableAttrInt* v) { v->Set(value); });
}

void AddTableRealAttribute(PMReal value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITableAttrReal>(attributeClass, kTableAttrRealIID, list, [&](ITableAttrReal* v) { v->Set(value); });
}

void AddTableUIDAttribute(UID value, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrUID>(attributeClass, kTableAttrUIDValueIID, list, [&](ITextAttrUID* v) { v->Set(value); });
}

void AddTableColorAttribute(const WideString& text, const UIDRef& document, ClassID attributeClass,
                            AttributeBossList& list) {
  // Goes through the TableValue conversion, so an empty text or a colour without a swatch adds
  // nothing.
  AddTableValue(StyleValue::kColor, text, TextSource::kAttributeValue, document, attributeClass, list);
}

void AddTableStrokeTypeAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                                 AttributeBossList& list) {
  AddTableValue(StyleValue::kStrokeType, name, TextSource::kAttributeValue, document, attributeClass, list);
}

void AddTextValue(StyleValue kind, const WideString& text, TextSource, const UIDRef& document,
                  ClassID attributeClass, AttributeBossList& list) {
  int32 number = 0;
  PMReal real = 0.0;
  // The kinds are split over two switches around the empty text check. Those in this first one set
  // a value even for an empty text; a kind moved below the check would add nothing for it.
  switch (kind) {
    case StyleValue::kBool: return AddTextBoolAttribute(StyleFlag(text) ? kTrue : kFalse, attributeClass, list);
    case StyleValue::kHyphenationMode:
      // An unlisted text is reported and an empty one is not, but both set 3, which has no entry
      // in the table.
      if (!FindStyleEnumText(kHyphenationModes, text, kFalse, nullptr, "the host's mode 3 is set.", &number)) number = 3;
      return AddAttribute<ITextAttrInt16>(attributeClass, kAttrHyphenModeValueIID, list,
                                          [&](ITextAttrInt16* v) { v->Set(static_cast<int16>(number)); });
    case StyleValue::kParagraphStart:
      // The result is ignored on purpose: number starts at 0, the value of "Anywhere", and that is
      // what an unlisted or empty text leaves in place.
      FindStyleEnumText(kParagraphStarts, text, kFalse, nullptr, "the paragraph starts anywhere.", &number);
      return AddAttribute<ITextAttrInt16>(attributeClass, kAttrParagraphStartValueIID, list,
                                          [&](ITextAttrInt16* v) { v->Set(static_cast<int16>(number)); });
    default: break;
  }
  if (text.empty()) return;
  switch (kind) {
    case StyleValue::kInt16:
      // The false argument limits the number to 16 bits, so the narrowing cast keeps its value.
      if (StyleWhole(text, false, &number)) AddTextInt16Attribute(static_cast<int16>(number), attributeClass, list);
      return;
    case StyleValue::kInt32:
      if (StyleWhole(text, true, &number)) AddTextInt32Attribute(number, attributeClass, list);
      return;
    case StyleValue::kReal:
      if (StyleReal(text, attributeClass, &real)) AddTextRealAttribute(real, attributeClass, list);
      return;
    case StyleValue::kString: return AddTextStringAttribute(PMString(text), attributeClass, list);
    case StyleValue::kColor: return AddTextColorAttribute(text, document, attributeClass, list);
    case StyleValue::kStrokeType: return AddTextStrokeTypeAttribute(text, document, attributeClass, list);
    case StyleValue::kCharStyle: return AddCharStyleAttribute(text, document, attributeClass, list);
    case StyleValue::kAlignment: return AddTextAlignmentAttribute(text, attributeClass, list);
    default: return;
  }
}

TableValue ConvertTableValue(StyleValue kind, const WideString& text, TextSource, const UIDRef& document) {
  TableValue value;
  value.kind = kind;
  // Handled before the empty text check because an empty flag is a real value here: it gives a
  // valid 0, not an invalid result.
  if (kind == StyleValue::kBool) {
    value.integer = StyleFlag(text) ? 1 : 0;
    value.valid = true;
    return value;
  }
  if (text.empty()) return value;
  switch (kind) {
    case StyleValue::kInt16: value.valid = StyleWhole(text, false, &value.integer); break;
    case StyleValue::kInt32: value.valid = StyleWhole(text, true, &value.integer); break;
    // Read as a plain real whatever class it is meant for, since the class is not known at
    // conversion; one result may go to several classes.
    case StyleValue::kReal: value.valid = StyleNumber(text, NumberKind::kReal, &value.real); break;
    case StyleValue::kColor:
      value.uid = ColorSwatch(text, document);
      value.valid = value.uid != kInvalidUID;
      break;
    case StyleValue::kStrokeType: value.valid = FindStrokeType(text, document, &value.type, &value.uid); break;
    // Kinds without a table form, such as kString or kAlignment, keep valid at false, so adding
    // them does nothing.
    default: break;
  }
  return value;
}

void AddTableValue(const TableValue& value, ClassID attributeClass, AttributeBossList& list) {
  // The other fields are meaningful only when valid is set; a failed stroke type lookup, for
  // instance, may have left a UID behind.
  if (!value.valid) return;
  switch (value.kind) {
    // Booleans were stored as 0 or 1 in integer, so they share the 16 bit path.
    case StyleValue::kBool:
    case StyleValue::kInt16: return AddTableInt16Attribute(static_cast<int16>(value.integer), attributeClass, list);
    case StyleValue::kInt32: return AddTableInt32Attribute(value.integer, attributeClass, list);
    case StyleValue::kReal: return AddTableRealAttribute(value.real, attributeClass, list);
    case StyleValue::kColor: return AddTableUIDAttribute(value.uid, attributeClass, list);
    case StyleValue::kStrokeType:
      return AddAttribute<ITextAttrStrokeType>(attributeClass, kTableAttrStrokeTypeValueIID, list,
                                               [&](ITextAttrStrokeType* v) { v->Set(value.type, value.uid); });
    default: return;
  }
}

void AddTableValue(StyleValue kind, const WideString& text, TextSource source, const UIDRef& document,
                   ClassID attributeClass, AttributeBossList& list) {
  AddTableValue(ConvertTableValue(kind, text, source, document), attributeClass, list);
}

void AddFourSides(const FourSidesRow& row, const WideString& text, const UIDRef& document, AttributeBossList& list) {
  // Set before the conversion so that a refused text is reported under this element's name. As the
  // conversion runs once, the message appears once and not once for each of the four sides.
  StyleValueReport::SetAttribute(row.element);
  const TableValue value = ConvertTableValue(row.kind, text, TextSource::kElementText, document);
  for (uint32 cls : row.classes) AddTableValue(value, ClassID(cls), list);
}

void AddAttributeRows(const XMLReference& element, const AttributeRow* rows, size_t count, bool table,
                      const UIDRef& document, AttributeBossList& list) {
  for (size_t i = 0; i < count; ++i) {
    const ElementAttribute value = ReadElementAttribute(element, rows[i].attribute);
    // Skipping here also covers booleans and the two enumerations, which AddTextValue would
    // otherwise set to a default. An empty attribute therefore leaves an inherited or earlier
    // value alone, while an empty text passed directly to AddTextValue does not.
    if (value.value.empty()) continue;
    StyleValueReport::SetAttribute(rows[i].attribute);
    if (table)
      AddTableValue(rows[i].kind, value.value, TextSource::kAttributeValue, document, ClassID(rows[i].attributeClass), list);
    else
      AddTextValue(rows[i].kind, value.value, TextSource::kAttributeValue, document, ClassID(rows[i].attributeClass), list);
  }
}


bool FindStyleEnumText(const EnumText* table, size_t count, const WideString& text, bool16 caseSensitive,
                       const char* attribute, const char* used, int32* value) {
  if (FindNamedValue(table, count, text, caseSensitive, value)) return true;
  // False means only that no entry matched. An empty text is not reported, and the caller decides
  // whether to skip the attribute or use a default.
  if (!gReports || text.empty()) return false;
  std::string values;
  for (size_t i = 0; i < count; ++i) {
    // Joins the accepted names for the message. For the three hyphenation modes, i = 1 adds a
    // comma and i = 2, the last, adds the word: "Off, Manual and Dictionary".
    if (i > 0) values += i + 1 == count ? " and " : ", ";
    values += table[i].name;
  }
  PMString style("Style \"", kFalse);
  style.Append(gReportStyle);
  style.Append(PMString("\":", kFalse));
  // The used text is the caller's statement of what happens instead, so it has to be changed
  // together with the caller's fallback.
  gReports->push_back(
      UnknownValueMessage(WideString(style), attribute ? attribute : gReportAttribute, text, values.c_str(), used));
  return false;
}

WideString ElementText(const XMLReference& element) { return WideString(GetXmlElementText(element)); }
