// The attributes of table styles: the border, the space before and after, and the alternating row
// strokes, column strokes and fills.
#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_builder/XmlWalk.h"
#include "page_builder/ElementAttribute.h"

namespace {

// The border: one value on the four sides, in the order of the classes.
const FourSidesRow kBorder[] = {
    {"BorderWeight", StyleValue::kReal, {0xB653, 0xB659, 0xB656, 0xB65C}},
    {"BorderColor", StyleValue::kColor, {0xB654, 0xB65A, 0xB657, 0xB65D}},
    {"BorderType", StyleValue::kStrokeType, {0xB655, 0xB65B, 0xB658, 0xB65E}},
    {"BorderTint", StyleValue::kReal, {0xB6AC, 0xB6AE, 0xB6AD, 0xB6AF}},
    {"BorderOverprint", StyleValue::kBool, {0xB6BE, 0xB6C0, 0xB6BF, 0xB6C1}},
    {"BorderGapColor", StyleValue::kColor, {0x10429, 0x1042B, 0x1042A, 0x1042C}},
    {"BorderGapTint", StyleValue::kReal, {0x10418, 0x1041A, 0x10419, 0x1041B}},
    {"BorderGapOverprint", StyleValue::kBool, {0x1043A, 0x1043C, 0x1043B, 0x1043D}},
};

// Whole numbers (PMString::GetAsNumber) stored as reals.
const struct {
  const char* element;
  uint32 attributeClass;
} kSpacing[] = {{"SpaceBefore", 0xB662}, {"SpaceAfter", 0xB663}};

const AttributeRow kRowStrokes[] = {
    {"FirstCount", StyleValue::kInt32, 0xB686},         {"FirstWeight", StyleValue::kReal, 0xB690},
    {"FirstType", StyleValue::kStrokeType, 0xB688},     {"FirstColor", StyleValue::kColor, 0xB684},
    {"FirstTint", StyleValue::kReal, 0xB6B4},           {"FirstOverprint", StyleValue::kBool, 0xB6C6},
    {"FirstGapColor", StyleValue::kColor, 0x1042D},     {"FirstGapTint", StyleValue::kReal, 0x1041C},
    {"FirstGapOverprint", StyleValue::kBool, 0x1043E},  {"NextCount", StyleValue::kInt32, 0xB687},
    {"NextWeight", StyleValue::kReal, 0xB691},          {"NextType", StyleValue::kStrokeType, 0xB689},
    {"NextColor", StyleValue::kColor, 0xB685},          {"NextTint", StyleValue::kReal, 0xB6B5},
    {"NextOverprint", StyleValue::kBool, 0xB6C7},       {"NextGapColor", StyleValue::kColor, 0x1042E},
    {"NextGapTint", StyleValue::kReal, 0x1041D},        {"NextGapOverprint", StyleValue::kBool, 0x1043F},
    {"SkipFirst", StyleValue::kInt32, 0xB6E2},          {"SkipLast", StyleValue::kInt32, 0xB6E3},
};

const AttributeRow kColumnStrokes[] = {
    {"FirstCount", StyleValue::kInt32, 0xB68C},         {"FirstWeight", StyleValue::kReal, 0xB692},
    {"FirstType", StyleValue::kStrokeType, 0xB68E},     {"FirstColor", StyleValue::kColor, 0xB68A},
    {"FirstTint", StyleValue::kReal, 0xB6B6},           {"FirstOverprint", StyleValue::kBool, 0xB6C8},
    {"FirstGapColor", StyleValue::kColor, 0x1042F},     {"FirstGapTint", StyleValue::kReal, 0x1041E},
    {"FirstGapOverprint", StyleValue::kBool, 0x10440},  {"NextCount", StyleValue::kInt32, 0xB68D},
    {"NextWeight", StyleValue::kReal, 0xB693},          {"NextType", StyleValue::kStrokeType, 0xB68F},
    {"NextColor", StyleValue::kColor, 0xB68B},          {"NextTint", StyleValue::kReal, 0xB6B7},
    {"NextOverprint", StyleValue::kBool, 0xB6C9},       {"NextGapColor", StyleValue::kColor, 0x10430},
    {"NextGapTint", StyleValue::kReal, 0x1041F},        {"NextGapOverprint", StyleValue::kBool, 0x10441},
    {"SkipFirst", StyleValue::kInt32, 0xB6E4},          {"SkipLast", StyleValue::kInt32, 0xB6E5},
};

// Fills: the pattern (class 0xB683) chooses the row or the column classes.
const EnumText kFillPatterns[] = {{"Row", 0}, {"Column", 1}};
const AttributeRow kRowFills[] = {
    {"FirstCount", StyleValue::kInt32, 0xB67D},     {"FirstColor", StyleValue::kColor, 0xB67B},
    {"FirstTint", StyleValue::kReal, 0xB6B0},       {"FirstOverprint", StyleValue::kBool, 0xB6C2},
    {"NextCount", StyleValue::kInt32, 0xB67E},      {"NextColor", StyleValue::kColor, 0xB67C},
    {"NextTint", StyleValue::kReal, 0xB6B1},        {"NextOverprint", StyleValue::kBool, 0xB6C3},
    {"SkipFirst", StyleValue::kInt32, 0xB695},      {"SkipLast", StyleValue::kInt32, 0xB696},
};
const AttributeRow kColumnFills[] = {
    {"FirstCount", StyleValue::kInt32, 0xB681},     {"FirstColor", StyleValue::kColor, 0xB67F},
    {"FirstTint", StyleValue::kReal, 0xB6B2},       {"FirstOverprint", StyleValue::kBool, 0xB6C4},
    {"NextCount", StyleValue::kInt32, 0xB682},      {"NextColor", StyleValue::kColor, 0xB680},
    {"NextTint", StyleValue::kReal, 0xB6B3},        {"NextOverprint", StyleValue::kBool, 0xB6C5},
    {"SkipFirst", StyleValue::kInt32, 0xB697},      {"SkipLast", StyleValue::kInt32, 0xB698},
};

const struct {
  const char* element;
  void (*read)(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
} kCompoundElements[] = {{"RowStrokes", ReadRowStrokes}, {"ColumnStrokes", ReadColumnStrokes}, {"Fills", ReadTableFills}};

}  // namespace

void BuildTableStyleAttributes(const XMLReference& styleElement, AttributeBossList& list) {
  const UIDRef document = DocumentOfElement(styleElement);
  ForEachChild(styleElement, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) return;
    const WideString tag = xml->GetTagString();
    for (const FourSidesRow& row : kBorder)
      if (tag == WideString(row.element)) return AddFourSides(row, ElementText(child), document, list);
    for (const auto& spacing : kSpacing)
      if (tag == WideString(spacing.element)) {
        const WideString text = ElementText(child);
        if (!text.empty()) AddTableRealAttribute(PMString(text).GetAsNumber(), ClassID(spacing.attributeClass), list);
        return;
      }
    for (const auto& compound : kCompoundElements)
      if (tag == WideString(compound.element)) return compound.read(document, child, list);
  });
}

void ReadRowStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTableAttributeRows(element, kRowStrokes, document, list);
}

void ReadColumnStrokes(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTableAttributeRows(element, kColumnStrokes, document, list);
}

void ReadTableFills(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  int32 pattern = 0;
  if (!FindEnumText(kFillPatterns, ReadElementAttribute(element, "Pattern").value, kFalse, &pattern)) return;
  AddTableInt32Attribute(pattern, ClassID(0xB683), list);
  if (pattern == 0)
    AddTableAttributeRows(element, kRowFills, document, list);
  else
    AddTableAttributeRows(element, kColumnFills, document, list);
}
