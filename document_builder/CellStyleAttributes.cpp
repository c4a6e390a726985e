// The attributes of cell styles: insets, vertical justification, first baseline, clipping, text
// rotation, the strokes of the four edges, the fill and the diagonal lines.
#include <iterator>

#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_builder/XmlWalk.h"
#include "page_builder/ElementAttribute.h"

namespace {

// Elements whose text is one value. An empty text adds nothing, except for a boolean (false).
const AttributeRow kCellElements[] = {
    {"InsetLeft", StyleValue::kReal, 0xB62B},
    {"InsetTop", StyleValue::kReal, 0xB62C},
    {"InsetRight", StyleValue::kReal, 0xB62D},
    {"InsetBottom", StyleValue::kReal, 0xB62E},
    {"VJSpacingLimit", StyleValue::kReal, 0xB678},
    {"FirstBaselineMin", StyleValue::kReal, 0xB6D2},
    {"Clipping", StyleValue::kBool, 0xB6DE},
    {"TextRotation", StyleValue::kReal, 0xB675},
    {"FillColor", StyleValue::kColor, 0xB63D},
    {"FillTint", StyleValue::kReal, 0xB63E},
    {"FillOverprint", StyleValue::kBool, 0xB639},
    {"DiagnolWeight", StyleValue::kReal, 0xB6D8},
    {"DiagnolStrokeType", StyleValue::kStrokeType, 0xB6D9},
    {"DiagnolColor", StyleValue::kColor, 0xB6DA},
    {"DiagnolTint", StyleValue::kReal, 0xB6DB},
    {"DiagnolOverprint", StyleValue::kBool, 0xB6DC},
    {"DiagnolGapColor", StyleValue::kColor, 0x10424},
    {"DiagnolGapTint", StyleValue::kReal, 0x10413},
    {"DiagnolGapOverprint", StyleValue::kBool, 0x10435},
    {"DiagnolsOnTop", StyleValue::kBool, 0xB6D7},
};

// Enumerations in any case, added as int32; an unlisted text adds nothing.
const EnumText kVerticalJustifications[] = {{"Top", 0}, {"Center", 1}, {"Bottom", 2}, {"Justify", 3}};
const EnumText kFirstBaselineOffsets[] = {{"Leading", 0}, {"Ascent", 1}, {"CapHeight", 2}, {"XHeight", 4}, {"Fixed", 5}};
const struct {
  const char* element;
  const EnumText* texts;
  size_t count;
  uint32 attributeClass;
} kCellEnumerations[] = {
    {"VerticalJustification", kVerticalJustifications, std::size(kVerticalJustifications), 0xB677},
    {"FirstBaselineOffset", kFirstBaselineOffsets, std::size(kFirstBaselineOffsets), 0xB676},
};

// The edge strokes: classes of the left, top, right and bottom edge.
const FourSidesRow kEdgeStrokes[] = {
    {"StrokeWeight", StyleValue::kReal, {0xB645, 0xB647, 0xB646, 0xB648}},
    {"StrokeType", StyleValue::kStrokeType, {0xB64D, 0xB64F, 0xB64E, 0xB650}},
    {"StrokeColor", StyleValue::kColor, {0xB649, 0xB64A, 0xB64B, 0xB64C}},
    {"StrokeTint", StyleValue::kReal, {0xB6A8, 0xB6AA, 0xB6A9, 0xB6AB}},
    {"StrokeOverprint", StyleValue::kBool, {0xB6BA, 0xB6BC, 0xB6BB, 0xB6BD}},
    {"StrokeGapColor", StyleValue::kColor, {0x10420, 0x10422, 0x10421, 0x10423}},
    {"StrokeGapTint", StyleValue::kReal, {0x1040F, 0x10411, 0x10410, 0x10412}},
    {"StrokeGapOverprint", StyleValue::kBool, {0x10431, 0x10433, 0x10432, 0x10434}},
};
const char* const kEdgeAttributes[4] = {"Left", "Top", "Right", "Bottom"};

// "DiagnolLine" in any case: the three diagonal-line booleans; any other text turns all off.
const EnumText kDiagonalLines[] = {{"LeftTop", 1}, {"RightTop", 2}, {"Both", 3}};
const int16 kDiagonalValues[4][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
const uint32 kDiagonalClasses[3] = {0xB6D3, 0xB6D5, 0xB6D6};

// A stroke element: a non-empty text goes to all four edges; an empty one lets its attributes
// Left, Top, Right and Bottom give the edges one by one (an empty or missing one sets nothing).
void AddEdgeStroke(const FourSidesRow& row, const XMLReference& element, const UIDRef& document,
                   AttributeBossList& list) {
  const WideString text = ElementText(element);
  if (!text.empty()) return AddFourSides(row, text, document, list);
  for (int edge = 0; edge < 4; ++edge) {
    const WideString value = ReadElementAttribute(element, kEdgeAttributes[edge]).value;
    if (!value.empty())
      AddTableValue(row.kind, value, TextSource::kAttributeValue, document, ClassID(row.classes[edge]), list);
  }
}

}  // namespace

void BuildCellStyleAttributes(const XMLReference& styleElement, AttributeBossList& list) {
  const UIDRef document = DocumentOfElement(styleElement);
  ForEachChild(styleElement, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) return;
    const WideString tag = xml->GetTagString();
    for (const AttributeRow& row : kCellElements)
      if (tag == WideString(row.attribute))
        return AddTableValue(row.kind, ElementText(child), TextSource::kElementText, document,
                             ClassID(row.attributeClass), list);
    for (const auto& e : kCellEnumerations) {
      if (tag != WideString(e.element)) continue;
      int32 value = 0;
      if (FindEnumText(e.texts, e.count, ElementText(child), kFalse, &value))
        AddTableInt32Attribute(value, ClassID(e.attributeClass), list);
      return;
    }
    for (const FourSidesRow& row : kEdgeStrokes)
      if (tag == WideString(row.element)) return AddEdgeStroke(row, child, document, list);
    if (tag == WideString("DiagnolLine")) {
      int32 line = 0;
      FindEnumText(kDiagonalLines, ElementText(child), kFalse, &line);
      for (int i = 0; i < 3; ++i) AddTableInt16Attribute(kDiagonalValues[line][i], ClassID(kDiagonalClasses[i]), list);
    }
  });
}
