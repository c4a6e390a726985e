// The tables of the style vocabulary shared by the styles reader and the style export: element and
// attribute names with the value kind and host attribute class each is read into and written from,
// and the enumeration texts.
#pragma once

#include <cstdint>
#include <iterator>

#include "document_builder/StyleAttributeValues.h"

namespace style_tables {

// ---- Paragraph and character styles ----

enum class TextHandling : uint8 { kValue, kFontFamily, kFontStyle, kCase, kPosition, kLanguage };

struct TextElementRow {
  const char* element;
  TextHandling handling;
  StyleValue kind;  // for kValue
  uint32 attributeClass;
};

// An empty element text adds nothing, except for FontStyle, Case and Position.
inline const TextElementRow kTextElements[] = {
    {"FontFamily", TextHandling::kFontFamily, StyleValue::kString, 0x1B2B},
    {"FontStyle", TextHandling::kFontStyle, StyleValue::kString, 0x1B02},
    {"FontSize", TextHandling::kValue, StyleValue::kReal, 0x1B03},
    {"FontColor", TextHandling::kValue, StyleValue::kColor, 0x1B01},
    {"LetterSpacing", TextHandling::kValue, StyleValue::kReal, 0x1B30},
    {"LineHeight", TextHandling::kValue, StyleValue::kReal, 0x1B1B},
    {"LeftIndent", TextHandling::kValue, StyleValue::kReal, 0x1B16},
    {"RightIndent", TextHandling::kValue, StyleValue::kReal, 0x1B17},
    {"FirstLineIndent", TextHandling::kValue, StyleValue::kReal, 0x1B18},
    {"LastLineIndent", TextHandling::kValue, StyleValue::kReal, 0x1B65},
    {"HorizontalAlignment", TextHandling::kValue, StyleValue::kAlignment, 0x1B7E},
    {"Case", TextHandling::kCase, StyleValue::kInt16, 0x1B11},
    {"Position", TextHandling::kPosition, StyleValue::kInt16, 0x1B3C},
    {"BulletAlignment", TextHandling::kValue, StyleValue::kAlignment, 0x1A421},
    {"NumberAlignment", TextHandling::kValue, StyleValue::kAlignment, 0x1A422},
    {"HorizontalScale", TextHandling::kValue, StyleValue::kReal, 0x1B06},
    {"VerticalScale", TextHandling::kValue, StyleValue::kReal, 0x1B15},
    {"BaselineShift", TextHandling::kValue, StyleValue::kReal, 0x1B10},
    {"SkewAngle", TextHandling::kValue, StyleValue::kReal, 0x1B4B},
    {"Language", TextHandling::kLanguage, StyleValue::kString, 0x1B1D},
    {"BalanceLines", TextHandling::kValue, StyleValue::kBool, 0x1B73},
};

// Exact texts; any other text gives 0.
inline const EnumText kCases[] = {{"Normal", 0}, {"SmallLowerCase", 1}, {"All", 2}, {"SmallEverything", 3}};

inline const EnumText kPositions[] = {{"Normal", 0},   {"Superscript", 1}, {"Subscript", 2},  {"Superior", 3},
                               {"Inferior", 4}, {"Numerator", 5},   {"Denominator", 6}};

inline const AttributeRow kCharacterColorRows[] = {
    {"FillTint", StyleValue::kReal, 0x1B42},        {"FillOverprint", StyleValue::kBool, 0x1B44},
    {"StrokeColor", StyleValue::kColor, 0x1B12},    {"StrokeTint", StyleValue::kReal, 0x1B41},
    {"StrokeOverprint", StyleValue::kBool, 0x1B43}, {"StrokeWeight", StyleValue::kReal, 0x1B0A},
};

inline const AttributeRow kHyphenationRows[] = {
    {"Capitalized", StyleValue::kBool, 0x1B22},  {"Ladder", StyleValue::kInt16, 0x1B14},
    {"LastWord", StyleValue::kBool, 0x1B68},     {"Limit", StyleValue::kInt16, 0x1B83},
    {"Zone", StyleValue::kReal, 0x1B25},         {"CrossColumn", StyleValue::kBool, 0x1B85},
    {"AfterFirst", StyleValue::kInt16, 0x1B21},  {"BeforeLast", StyleValue::kInt16, 0x1B20},
    {"ShortestWord", StyleValue::kInt16, 0x1B23}, {"Mode", StyleValue::kHyphenationMode, 0x1B1F},
};

inline const AttributeRow kJustificationRows[] = {
    {"WordspaceMin", StyleValue::kReal, 0x1B2F},   {"WordspaceMax", StyleValue::kReal, 0x1B2E},
    {"WordspaceDes", StyleValue::kReal, 0x1B2D},   {"GlyphscaleMin", StyleValue::kReal, 0x1B35},
    {"GlyphscaleMax", StyleValue::kReal, 0x1B34},  {"GlyphscaleDes", StyleValue::kReal, 0x1B33},
    {"LetterspaceMin", StyleValue::kReal, 0x1B32}, {"LetterspaceMax", StyleValue::kReal, 0x1B31},
    {"LetterspaceDes", StyleValue::kReal, 0x1B30}, {"AutoLeading", StyleValue::kReal, 0x1B1A},
    {"SingleWordJustification", StyleValue::kAlignment, 0x1B6B},
};

inline const AttributeRow kUnderlineRows[] = {
    {"Weight", StyleValue::kReal, 0x1B94},           {"Type", StyleValue::kStrokeType, 0x1B95},
    {"Offset", StyleValue::kReal, 0x1B91},           {"Color", StyleValue::kColor, 0x1B8D},
    {"Tint", StyleValue::kReal, 0x1B93},             {"StrokeOverprint", StyleValue::kBool, 0x1B92},
    {"GapColor", StyleValue::kColor, 0x1B8E},        {"GapTint", StyleValue::kReal, 0x1B90},
    {"GapOverprint", StyleValue::kBool, 0x1B8F},
};

inline const AttributeRow kStrikethroughRows[] = {
    {"Weight", StyleValue::kReal, 0x1B9E},           {"Type", StyleValue::kStrokeType, 0x1B9D},
    {"Offset", StyleValue::kReal, 0x1B9A},           {"Color", StyleValue::kColor, 0x1B96},
    {"Tint", StyleValue::kReal, 0x1B9C},             {"StrokeOverprint", StyleValue::kBool, 0x1B9B},
    {"GapColor", StyleValue::kColor, 0x1B97},        {"GapTint", StyleValue::kReal, 0x1B99},
    {"GapOverprint", StyleValue::kBool, 0x1B98},
};

inline const AttributeRow kKeepRows[] = {
    {"FirstLines", StyleValue::kInt16, 0x1B3A}, {"LastLines", StyleValue::kInt16, 0x1B3B},
    {"KeepAllLines", StyleValue::kBool, 0x1B40}, {"Together", StyleValue::kBool, 0x1B38},
    {"WithNext", StyleValue::kInt16, 0x1B39},   {"StartParagraph", StyleValue::kParagraphStart, 0x1B37},
};

// Rules: the width class first, then the other attributes.
inline const AttributeRow kRuleAboveRows[] = {
    {"RuleOn", StyleValue::kBool, 0x1B5C},          {"StrokeWeight", StyleValue::kReal, 0x1B4D},
    {"StrokeType", StyleValue::kStrokeType, 0x1B71}, {"StrokeColor", StyleValue::kColor, 0x1B4C},
    {"StrokeTint", StyleValue::kReal, 0x1B4E},      {"StrokeOverprint", StyleValue::kBool, 0x1B5A},
    {"GapColor", StyleValue::kColor, 0x1B77},       {"GapTint", StyleValue::kReal, 0x1B78},
    {"GapOverprint", StyleValue::kBool, 0x1B79},    {"Offset", StyleValue::kReal, 0x1B4F},
    {"LeftIndent", StyleValue::kReal, 0x1B50},      {"RightIndent", StyleValue::kReal, 0x1B51},
    {"KeepInFrame", StyleValue::kBool, 0x1B86},
};

inline const AttributeRow kRuleBelowRows[] = {
    {"RuleOn", StyleValue::kBool, 0x1B5D},          {"StrokeWeight", StyleValue::kReal, 0x1B54},
    {"StrokeType", StyleValue::kStrokeType, 0x1B72}, {"StrokeColor", StyleValue::kColor, 0x1B53},
    {"StrokeTint", StyleValue::kReal, 0x1B55},      {"StrokeOverprint", StyleValue::kBool, 0x1B5B},
    {"GapColor", StyleValue::kColor, 0x1B7B},       {"GapTint", StyleValue::kReal, 0x1B7C},
    {"GapOverprint", StyleValue::kBool, 0x1B7D},    {"Offset", StyleValue::kReal, 0x1B56},
    {"LeftIndent", StyleValue::kReal, 0x1B57},      {"RightIndent", StyleValue::kReal, 0x1B58},
};

inline const EnumText kRuleWidths[] = {{"Column", 1}, {"Text", 2}};

// The attribute classes the styles reader and the style export name one by one, outside the
// rows of the tables.
// Lists: the list type (1 bullets, 2 numbers), then a bulleted list's character, the text after
// it and its character style, a numbered list's format, number text, character style,
// continuation and start.
constexpr uint32 kListTypeClass = 0x1A401;
constexpr uint32 kBulletCharClass = 0x1A406;
constexpr uint32 kBulletTextAfterClass = 0x1A424;
constexpr uint32 kBulletCharStyleClass = 0x1A41F;
constexpr uint32 kNumberFormatClass = 0x1A40B;
constexpr uint32 kNumberTextClass = 0x1A423;
constexpr uint32 kNumberCharStyleClass = 0x1A420;
constexpr uint32 kNumberContinuesClass = 0x1A419;
constexpr uint32 kNumberStartAtClass = 0x1A407;
// Character attributes: tracking, ligatures, no break, underline and strikethrough (each on or
// off; the lines' rows follow), and the hyphenation mode.
constexpr uint32 kTrackingClass = 0x1B0B;
constexpr uint32 kLigaturesClass = 0x1B08;
constexpr uint32 kNoBreakClass = 0x1B24;
constexpr uint32 kUnderlineClass = 0x1B2A;
constexpr uint32 kStrikethroughClass = 0x1B3D;
constexpr uint32 kHyphenationModeClass = 0x1B1F;
// Paragraph attributes: the tab stops, and the rules above and below (each on or off; the rules'
// rows follow).
constexpr uint32 kTabStopsClass = 0x1B29;
constexpr uint32 kRuleAboveClass = 0x1B52;
constexpr uint32 kRuleBelowClass = 0x1B59;
// Table and cell styles: the fill pattern (kFillPatterns).
constexpr uint32 kFillPatternClass = 0xB683;

// Number formats of a numbered list by BulletChar, exactly; any other text the first.
constexpr uint32 kFirstNumberFormat = 0x1A477;
inline const EnumText kNumberFormats[] = {{"1", kFirstNumberFormat}, {"01", 0x1A497}, {"I", 0x1A478},
                                   {"i", 0x1A479}, {"A", 0x1A47A},  {"a", 0x1A47B}};

// ---- Cell styles ----

// Elements whose text is one value. An empty text adds nothing, except for a boolean (false).
inline const AttributeRow kCellElements[] = {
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
inline const EnumText kVerticalJustifications[] = {{"Top", 0}, {"Center", 1}, {"Bottom", 2}, {"Justify", 3}};

inline const EnumText kFirstBaselineOffsets[] = {{"Leading", 0}, {"Ascent", 1}, {"CapHeight", 2}, {"XHeight", 4}, {"Fixed", 5}};

// The edge strokes: classes of the left, top, right and bottom edge.
inline const FourSidesRow kEdgeStrokes[] = {
    {"StrokeWeight", StyleValue::kReal, {0xB645, 0xB647, 0xB646, 0xB648}},
    {"StrokeType", StyleValue::kStrokeType, {0xB64D, 0xB64F, 0xB64E, 0xB650}},
    {"StrokeColor", StyleValue::kColor, {0xB649, 0xB64A, 0xB64B, 0xB64C}},
    {"StrokeTint", StyleValue::kReal, {0xB6A8, 0xB6AA, 0xB6A9, 0xB6AB}},
    {"StrokeOverprint", StyleValue::kBool, {0xB6BA, 0xB6BC, 0xB6BB, 0xB6BD}},
    {"StrokeGapColor", StyleValue::kColor, {0x10420, 0x10422, 0x10421, 0x10423}},
    {"StrokeGapTint", StyleValue::kReal, {0x1040F, 0x10411, 0x10410, 0x10412}},
    {"StrokeGapOverprint", StyleValue::kBool, {0x10431, 0x10433, 0x10432, 0x10434}},
};

inline const char* const kEdgeAttributes[4] = {"Left", "Top", "Right", "Bottom"};

inline const uint32 kDiagonalClasses[3] = {0xB6D3, 0xB6D5, 0xB6D6};

// An enumeration element of a cell style and the int32 class it is read into.
struct CellEnumerationRow {
  const char* element;
  const EnumText* texts;
  size_t count;
  uint32 attributeClass;
};
inline const CellEnumerationRow kCellEnumerations[] = {
    {"VerticalJustification", kVerticalJustifications, std::size(kVerticalJustifications), 0xB677},
    {"FirstBaselineOffset", kFirstBaselineOffsets, std::size(kFirstBaselineOffsets), 0xB676},
};

// ---- Table styles ----

// The border: one value on the four sides, in the order of the classes.
inline const FourSidesRow kBorder[] = {
    {"BorderWeight", StyleValue::kReal, {0xB653, 0xB659, 0xB656, 0xB65C}},
    {"BorderColor", StyleValue::kColor, {0xB654, 0xB65A, 0xB657, 0xB65D}},
    {"BorderType", StyleValue::kStrokeType, {0xB655, 0xB65B, 0xB658, 0xB65E}},
    {"BorderTint", StyleValue::kReal, {0xB6AC, 0xB6AE, 0xB6AD, 0xB6AF}},
    {"BorderOverprint", StyleValue::kBool, {0xB6BE, 0xB6C0, 0xB6BF, 0xB6C1}},
    {"BorderGapColor", StyleValue::kColor, {0x10429, 0x1042B, 0x1042A, 0x1042C}},
    {"BorderGapTint", StyleValue::kReal, {0x10418, 0x1041A, 0x10419, 0x1041B}},
    {"BorderGapOverprint", StyleValue::kBool, {0x1043A, 0x1043C, 0x1043B, 0x1043D}},
};

// Reals (a fraction is kept, never cut to a whole number).
struct SpacingRow {
  const char* element;
  uint32 attributeClass;
};
inline const SpacingRow kSpacing[] = {{"SpaceBefore", 0xB662}, {"SpaceAfter", 0xB663}};

inline const AttributeRow kRowStrokes[] = {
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

inline const AttributeRow kColumnStrokes[] = {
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

// Fills: the pattern (kFillPatternClass) chooses the row or the column classes.
inline const EnumText kFillPatterns[] = {{"Row", 0}, {"Column", 1}};

inline const AttributeRow kRowFills[] = {
    {"FirstCount", StyleValue::kInt32, 0xB67D},     {"FirstColor", StyleValue::kColor, 0xB67B},
    {"FirstTint", StyleValue::kReal, 0xB6B0},       {"FirstOverprint", StyleValue::kBool, 0xB6C2},
    {"NextCount", StyleValue::kInt32, 0xB67E},      {"NextColor", StyleValue::kColor, 0xB67C},
    {"NextTint", StyleValue::kReal, 0xB6B1},        {"NextOverprint", StyleValue::kBool, 0xB6C3},
    {"SkipFirst", StyleValue::kInt32, 0xB695},      {"SkipLast", StyleValue::kInt32, 0xB696},
};

inline const AttributeRow kColumnFills[] = {
    {"FirstCount", StyleValue::kInt32, 0xB681},     {"FirstColor", StyleValue::kColor, 0xB67F},
    {"FirstTint", StyleValue::kReal, 0xB6B2},       {"FirstOverprint", StyleValue::kBool, 0xB6C4},
    {"NextCount", StyleValue::kInt32, 0xB682},      {"NextColor", StyleValue::kColor, 0xB680},
    {"NextTint", StyleValue::kReal, 0xB6B3},        {"NextOverprint", StyleValue::kBool, 0xB6C5},
    {"SkipFirst", StyleValue::kInt32, 0xB697},      {"SkipLast", StyleValue::kInt32, 0xB698},
};

}  // namespace style_tables
