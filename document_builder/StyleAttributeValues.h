// The attribute list of a style and the value conventions of the style vocabulary: helpers that
// add one attribute of a class to a host AttributeBossList (a later one of a class replaces an
// earlier one), and the conversion of element texts and attribute values by kind.
//
// An attribute whose value the host could not resolve is never added: an empty real, an empty
// colour, a colour name the document has no swatch of (reported, see StyleValueReport), an unknown
// stroke type or language. A font family is kept by its name, also one this machine lacks (the
// document's font list marks it missing, for the missing-fonts report), and makes nothing else.
#pragma once

#include <cstddef>
#include <vector>

#include "IObjectModel.h"
#include "ITextAttributes.h"
#include "IXMLElement.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"
#include "page_builder/PublishNumbers.h"

// While one lives, a style value that cannot be resolved (a colour name the document has no swatch
// of, a character style it lacks, a CMYK or "#" text its reading changes, a number its kind does
// not take: PublishNumbers.h) is reported: a message naming the style and the element or
// attribute last set goes into the list (none: not reported). The report before is restored when
// it goes.
class StyleValueReport {
 public:
  explicit StyleValueReport(std::vector<PMString>* reports);
  ~StyleValueReport();
  StyleValueReport(const StyleValueReport&) = delete;
  StyleValueReport& operator=(const StyleValueReport&) = delete;
  static void SetStyle(const PMString& name);
  // The element or attribute whose value is read next (a name that lives as long as the reading).
  static void SetAttribute(const char* name);

 private:
  std::vector<PMString>* fReports;
  PMString fStyle;
};

// Reports `Style "<style>": <what>` for the style being read, when reports are kept.
void ReportStyleValue(const PMString& what);

// The text of the attribute (or element) as a number of the kind (PublishNumbers.h); a text that is
// refused is reported, naming the style, the attribute and the text, and false answered.
bool ReadStyleNumber(const WideString& text, NumberKind kind, const char* attribute, PMReal* value);

// Makes the attribute object of the class with the value interface I (under valueInterface), lets
// set give it its value and adds it to the list; nothing when the host cannot make it.
template <class I, class Set>
void AddAttribute(ClassID attributeClass, PMIID valueInterface, AttributeBossList& list, Set set) {
  IPMUnknown* made = CreateObject(attributeClass, valueInterface);
  if (!made) return;
  set(static_cast<I*>(made));
  list.ApplyAttribute(made);
  made->Release();
}

// ---- One attribute of a text style (paragraph or character) ----
void AddTextBoolAttribute(bool16 value, ClassID attributeClass, AttributeBossList& list);
void AddTextInt16Attribute(int16 value, ClassID attributeClass, AttributeBossList& list);
void AddTextInt32Attribute(int32 value, ClassID attributeClass, AttributeBossList& list);
void AddTextRealAttribute(PMReal value, ClassID attributeClass, AttributeBossList& list);
// Nothing for the empty text.
void AddTextStringAttribute(const PMString& value, ClassID attributeClass, AttributeBossList& list);
void AddTextUIDAttribute(UID value, ClassID attributeClass, AttributeBossList& list);
// "left" 0, "center" 1, "right" 2, "justify full" 3, "justify left" 4, "justify center" 5,
// "justify right" 6, "towards spine" 8, "away from spine" 9, exactly; another text adds nothing.
void AddTextAlignmentAttribute(const WideString& text, ClassID attributeClass, AttributeBossList& list);
// The swatch the colour text names (a CMYK text or "#" RGB text, made when missing, or the name of
// one of the document's swatches); nothing when no swatch results.
void AddTextColorAttribute(const WideString& text, const UIDRef& document, ClassID attributeClass,
                           AttributeBossList& list);
// The document's character style of that name, its root character style for an unknown name;
// nothing for the empty name.
void AddCharStyleAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                           AttributeBossList& list);
// The document's stroke style of that name (its type class and UID); nothing for an unknown name.
void AddTextStrokeTypeAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                                AttributeBossList& list);

// ---- One attribute of a table or cell style ----
void AddTableInt16Attribute(int16 value, ClassID attributeClass, AttributeBossList& list);
void AddTableInt32Attribute(int32 value, ClassID attributeClass, AttributeBossList& list);
void AddTableRealAttribute(PMReal value, ClassID attributeClass, AttributeBossList& list);
void AddTableUIDAttribute(UID value, ClassID attributeClass, AttributeBossList& list);
void AddTableColorAttribute(const WideString& text, const UIDRef& document, ClassID attributeClass,
                            AttributeBossList& list);
void AddTableStrokeTypeAttribute(const WideString& name, const UIDRef& document, ClassID attributeClass,
                                 AttributeBossList& list);

// ---- Values by kind ----
enum class StyleValue : uint8 {
  kBool,            // "True" in any case is true, every other text false
  kInt16,
  kInt32,
  kReal,
  kString,
  kColor,
  kStrokeType,
  kCharStyle,
  kAlignment,
  kHyphenationMode,  // "Off" 0, "Manual" 1, "Dictionary" 2 in any case; any other text 3
  kParagraphStart,   // "Anywhere" 0 .. "On Next Even Page" 5 in any case; any other text 0
};
// Where a text comes from: element texts convert reals with PMString::GetAsDouble, attribute
// values with WideStringToReal (and integers with WideStringToInt, WideStringToBool).
enum class TextSource : uint8 { kElementText, kAttributeValue };

// One value of a kind, class and text. The empty text adds nothing, except a boolean (false) and
// the two enumerations (their value for an unlisted text).
void AddTextValue(StyleValue kind, const WideString& text, TextSource source, const UIDRef& document,
                  ClassID attributeClass, AttributeBossList& list);
// The same for table and cell styles: booleans, integers, reals, colours and stroke types.
void AddTableValue(StyleValue kind, const WideString& text, TextSource source, const UIDRef& document,
                   ClassID attributeClass, AttributeBossList& list);

// A table or cell style value converted once, to be added under several classes (the sides of a
// border, the edges of a cell). Not valid: nothing is added (an empty text other than a boolean's,
// an unknown stroke type, a colour without swatch).
struct TableValue {
  StyleValue kind = StyleValue::kBool;
  bool valid = false;
  int32 integer = 0;
  PMReal real = 0.0;
  UID uid;
  ClassID type;
};
TableValue ConvertTableValue(StyleValue kind, const WideString& text, TextSource source, const UIDRef& document);
void AddTableValue(const TableValue& value, ClassID attributeClass, AttributeBossList& list);

// An element whose one value goes to four classes: the sides of a table border or the edges of a
// cell (left, top, right, bottom).
struct FourSidesRow {
  const char* element;
  StyleValue kind;
  uint32 classes[4];
};
// The element text converted once and added under the four classes in order.
void AddFourSides(const FourSidesRow& row, const WideString& text, const UIDRef& document, AttributeBossList& list);

// One attribute of an element and the kind and class it is added as.
struct AttributeRow {
  const char* attribute;
  StyleValue kind;
  uint32 attributeClass;
};
// Adds each row's attribute of the element whose value is not empty, in the rows' order, to a
// text style's list or (table) a table or cell style's.
void AddAttributeRows(const XMLReference& element, const AttributeRow* rows, size_t count, bool table,
                      const UIDRef& document, AttributeBossList& list);
template <size_t N>
void AddTextAttributeRows(const XMLReference& element, const AttributeRow (&rows)[N], const UIDRef& document,
                          AttributeBossList& list) {
  AddAttributeRows(element, rows, N, false, document, list);
}
template <size_t N>
void AddTableAttributeRows(const XMLReference& element, const AttributeRow (&rows)[N], const UIDRef& document,
                           AttributeBossList& list) {
  AddAttributeRows(element, rows, N, true, document, list);
}

// An enumeration text and its value; FindNamedValue finds one (PublishNumbers.h).
using EnumText = NamedValue;
// FindNamedValue, and a text that is not empty and names no entry is reported (StyleValueReport):
// `Style "<style>": <attribute>="<text>" is none of <the entries>; <used>`, the attribute the one
// last set when attribute is null.
bool FindStyleEnumText(const EnumText* table, size_t count, const WideString& text, bool16 caseSensitive,
                       const char* attribute, const char* used, int32* value);
template <size_t N>
bool FindStyleEnumText(const EnumText (&table)[N], const WideString& text, bool16 caseSensitive, const char* attribute,
                       const char* used, int32* value) {
  return FindStyleEnumText(table, N, text, caseSensitive, attribute, used, value);
}

// The text of an element of the style vocabulary, as a WideString (GetXmlElementText).
WideString ElementText(const XMLReference& element);
