// The attributes of paragraph and character styles: the simple elements of a Style element and
// its compound elements.
#include <iterator>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "ISession.h"
#include "IStyleAttributes.h"
#include "InterfacePtr.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_builder/XmlWalk.h"
#include "page_builder/ElementAttribute.h"
#include "plugin/StringHelpers.h"

namespace {

// ---- Simple elements ----------------------------------------------------------------------------

enum class TextHandling : uint8 { kValue, kFontFamily, kFontStyle, kCase, kPosition, kLanguage };

struct TextElementRow {
  const char* element;
  TextHandling handling;
  StyleValue kind;  // for kValue
  uint32 attributeClass;
};

// An empty element text adds nothing, except for FontStyle, Case and Position.
const TextElementRow kTextElements[] = {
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
const EnumText kCases[] = {{"Normal", 0}, {"SmallLowerCase", 1}, {"All", 2}, {"SmallEverything", 3}};
const EnumText kPositions[] = {{"Normal", 0},   {"Superscript", 1}, {"Subscript", 2},  {"Superior", 3},
                               {"Inferior", 4}, {"Numerator", 5},   {"Denominator", 6}};

// The compound elements and their readers.
struct CompoundRow {
  const char* element;
  void (*read)(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
};
const CompoundRow kCompoundElements[] = {
    {"Underline", ReadUnderline},
    {"Strikethrough", ReadStrikethrough},
    {"Tabs", [](const UIDRef&, const XMLReference& e, AttributeBossList& l) { ReadTabs(e, l); }},
    {"Hyphenate", [](const UIDRef&, const XMLReference& e, AttributeBossList& l) { ReadHyphenationMode(e, l); }},
    {"Hyphenation", [](const UIDRef&, const XMLReference& e, AttributeBossList& l) { ReadHyphenation(e, l); }},
    {"Justification", [](const UIDRef&, const XMLReference& e, AttributeBossList& l) { ReadJustification(e, l); }},
    {"CharacterColor", ReadCharacterColor},
    {"Bullets", ReadBullets},
    {"RuleAbove", ReadRuleAbove},
    {"RuleBelow", ReadRuleBelow},
    {"Keep", [](const UIDRef&, const XMLReference& e, AttributeBossList& l) { ReadKeepOptions(e, l); }},
};

UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

void AddEnumeration(const EnumText* table, size_t count, const WideString& text, PMIID valueInterface,
                    ClassID attributeClass, AttributeBossList& list) {
  int32 value = 0;
  FindEnumText(table, count, text, kTrue, &value);
  AddAttribute<ITextAttrInt16>(attributeClass, valueInterface, list,
                               [&](ITextAttrInt16* v) { v->Set(static_cast<int16>(value)); });
}

void AddFontFamily(const UIDRef& document, const WideString& name, ClassID attributeClass, AttributeBossList& list) {
  InterfacePtr<IDocFontMgr> fonts(WorkspaceOf(document), kDocFontMgrIID);
  if (!fonts) return;
  const UID family = fonts->GetFontFamilyUID(PMString(name), 1);
  if (family != kInvalidUID) AddTextUIDAttribute(family, attributeClass, list);
}

void AddFontStyle(const WideString& face, ClassID attributeClass, AttributeBossList& list) {
  AddAttribute<ITextAttrString>(attributeClass, kAttrFontStyleValueIID, list,
                                [&](ITextAttrString* v) { v->Set(PMString(face), kTrue); });
}

// The document's language of that name; an application language the document lacks is added to
// it first by the host's add-language command.
void AddLanguage(const UIDRef& document, const WideString& name, ClassID attributeClass, AttributeBossList& list) {
  if (name.empty()) return;
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IPMUnknown> sessionWorkspace(session ? reinterpret_cast<IPMUnknown*>(session->QueryWorkspace()) : nullptr);
  InterfacePtr<ILanguageList> application(sessionWorkspace, kLanguageListIID);
  const UIDRef workspace = WorkspaceOf(document);
  InterfacePtr<ILanguageList> languages(workspace, kLanguageListIID);
  if (!application || !languages) return;
  UID language = languages->FindLanguage(PMString(name));
  if (language == kInvalidUID) {
    const UID known = application->FindLanguage(PMString(name));
    if (known == kInvalidUID) return;
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
    InterfacePtr<ILanguageData> data(add, kLanguageDataIID);
    if (!add || !data) return;
    data->Set(UIDRef(::GetDataBase(application.get()), known));
    add->SetItemList(UIDList(workspace));
    CmdUtils::ProcessCommand(add);
    InterfacePtr<ILanguageList> again(workspace, kLanguageListIID);
    language = again ? again->FindLanguage(PMString(name)) : kInvalidUID;
  }
  if (language != kInvalidUID) AddTextUIDAttribute(language, attributeClass, list);
}

// ---- Compound elements --------------------------------------------------------------------------

const AttributeRow kCharacterColorRows[] = {
    {"FillTint", StyleValue::kReal, 0x1B42},        {"FillOverprint", StyleValue::kBool, 0x1B44},
    {"StrokeColor", StyleValue::kColor, 0x1B12},    {"StrokeTint", StyleValue::kReal, 0x1B41},
    {"StrokeOverprint", StyleValue::kBool, 0x1B43}, {"StrokeWeight", StyleValue::kReal, 0x1B0A},
};

const AttributeRow kHyphenationRows[] = {
    {"Capitalized", StyleValue::kBool, 0x1B22},  {"Ladder", StyleValue::kInt16, 0x1B14},
    {"LastWord", StyleValue::kBool, 0x1B68},     {"Limit", StyleValue::kInt16, 0x1B83},
    {"Zone", StyleValue::kReal, 0x1B25},         {"CrossColumn", StyleValue::kBool, 0x1B85},
    {"AfterFirst", StyleValue::kInt16, 0x1B21},  {"BeforeLast", StyleValue::kInt16, 0x1B20},
    {"ShortestWord", StyleValue::kInt16, 0x1B23}, {"Mode", StyleValue::kHyphenationMode, 0x1B1F},
};

const AttributeRow kJustificationRows[] = {
    {"WordspaceMin", StyleValue::kReal, 0x1B2F},   {"WordspaceMax", StyleValue::kReal, 0x1B2E},
    {"WordspaceDes", StyleValue::kReal, 0x1B2D},   {"GlyphscaleMin", StyleValue::kReal, 0x1B35},
    {"GlyphscaleMax", StyleValue::kReal, 0x1B34},  {"GlyphscaleDes", StyleValue::kReal, 0x1B33},
    {"LetterspaceMin", StyleValue::kReal, 0x1B32}, {"LetterspaceMax", StyleValue::kReal, 0x1B31},
    {"LetterspaceDes", StyleValue::kReal, 0x1B30}, {"AutoLeading", StyleValue::kReal, 0x1B1A},
    {"SingleWordJustification", StyleValue::kAlignment, 0x1B6B},
};

const AttributeRow kUnderlineRows[] = {
    {"Weight", StyleValue::kReal, 0x1B94},           {"Type", StyleValue::kStrokeType, 0x1B95},
    {"Offset", StyleValue::kReal, 0x1B91},           {"Color", StyleValue::kColor, 0x1B8D},
    {"Tint", StyleValue::kReal, 0x1B93},             {"StrokeOverprint", StyleValue::kBool, 0x1B92},
    {"GapColor", StyleValue::kColor, 0x1B8E},        {"GapTint", StyleValue::kReal, 0x1B90},
    {"GapOverprint", StyleValue::kBool, 0x1B8F},
};

const AttributeRow kStrikethroughRows[] = {
    {"Weight", StyleValue::kReal, 0x1B9E},           {"Type", StyleValue::kStrokeType, 0x1B9D},
    {"Offset", StyleValue::kReal, 0x1B9A},           {"Color", StyleValue::kColor, 0x1B96},
    {"Tint", StyleValue::kReal, 0x1B9C},             {"StrokeOverprint", StyleValue::kBool, 0x1B9B},
    {"GapColor", StyleValue::kColor, 0x1B97},        {"GapTint", StyleValue::kReal, 0x1B99},
    {"GapOverprint", StyleValue::kBool, 0x1B98},
};

const AttributeRow kKeepRows[] = {
    {"FirstLines", StyleValue::kInt16, 0x1B3A}, {"LastLines", StyleValue::kInt16, 0x1B3B},
    {"KeepAllLines", StyleValue::kBool, 0x1B40}, {"Together", StyleValue::kBool, 0x1B38},
    {"WithNext", StyleValue::kInt16, 0x1B39},   {"StartParagraph", StyleValue::kParagraphStart, 0x1B37},
};

// Rules: the width class first, then the other attributes.
const AttributeRow kRuleAboveRows[] = {
    {"RuleOn", StyleValue::kBool, 0x1B5C},          {"StrokeWeight", StyleValue::kReal, 0x1B4D},
    {"StrokeType", StyleValue::kStrokeType, 0x1B71}, {"StrokeColor", StyleValue::kColor, 0x1B4C},
    {"StrokeTint", StyleValue::kReal, 0x1B4E},      {"StrokeOverprint", StyleValue::kBool, 0x1B5A},
    {"GapColor", StyleValue::kColor, 0x1B77},       {"GapTint", StyleValue::kReal, 0x1B78},
    {"GapOverprint", StyleValue::kBool, 0x1B79},    {"Offset", StyleValue::kReal, 0x1B4F},
    {"LeftIndent", StyleValue::kReal, 0x1B50},      {"RightIndent", StyleValue::kReal, 0x1B51},
    {"KeepInFrame", StyleValue::kBool, 0x1B86},
};
const AttributeRow kRuleBelowRows[] = {
    {"RuleOn", StyleValue::kBool, 0x1B5D},          {"StrokeWeight", StyleValue::kReal, 0x1B54},
    {"StrokeType", StyleValue::kStrokeType, 0x1B72}, {"StrokeColor", StyleValue::kColor, 0x1B53},
    {"StrokeTint", StyleValue::kReal, 0x1B55},      {"StrokeOverprint", StyleValue::kBool, 0x1B5B},
    {"GapColor", StyleValue::kColor, 0x1B7B},       {"GapTint", StyleValue::kReal, 0x1B7C},
    {"GapOverprint", StyleValue::kBool, 0x1B7D},    {"Offset", StyleValue::kReal, 0x1B56},
    {"LeftIndent", StyleValue::kReal, 0x1B57},      {"RightIndent", StyleValue::kReal, 0x1B58},
};
const EnumText kRuleWidths[] = {{"Column", 1}, {"Text", 2}};

// Number formats of a numbered list by BulletChar, exactly; any other text the first.
const EnumText kNumberFormats[] = {{"1", 0x1A477}, {"01", 0x1A497}, {"I", 0x1A478},
                                   {"i", 0x1A479}, {"A", 0x1A47A},  {"a", 0x1A47B}};

WideString AttributeOr(const XMLReference& element, const char* name, const char* missing) {
  const ElementAttribute a = ReadElementAttribute(element, name);
  return a.present ? a.value : WideString(missing);
}

// Underline and strikethrough: only for the element text "On", the on-attribute and the rows.
template <size_t N>
void ReadLineOnText(const UIDRef& document, const XMLReference& element, AttributeBossList& list,
                    void (*addOn)(AttributeBossList&), const AttributeRow (&rows)[N]) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || ElementText(element) != WideString("On")) return;
  addOn(list);
  AddTextAttributeRows(element, rows, document, list);
}

template <size_t N>
void ReadRule(const UIDRef& document, const XMLReference& element, AttributeBossList& list, uint32 widthClass,
              const AttributeRow (&rows)[N]) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  int32 width = 0;
  const bool known = FindEnumText(kRuleWidths, ReadElementAttribute(element, "Width").value, kFalse, &width);
  AddAttribute<ITextAttrInt16>(ClassID(widthClass), kAttrRuleWidthValueIID, list, [&](ITextAttrInt16* v) {
    if (known) v->Set(static_cast<int16>(width));
  });
  AddTextAttributeRows(element, rows, document, list);
}

}  // namespace

void BuildTextStyleAttributes(const XMLReference& styleElement, AttributeBossList& list) {
  const UIDRef document = DocumentOfElement(styleElement);
  ForEachChild(styleElement, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> xml(child.Instantiate());
    if (!xml) return;
    const WideString tag = xml->GetTagString();
    for (const CompoundRow& row : kCompoundElements)
      if (tag == WideString(row.element)) return row.read(document, child, list);
    for (const TextElementRow& row : kTextElements) {
      if (tag != WideString(row.element)) continue;
      const WideString text = ElementText(child);
      const ClassID cls(row.attributeClass);
      switch (row.handling) {
        case TextHandling::kFontFamily: return AddFontFamily(document, text, cls, list);
        case TextHandling::kFontStyle: return AddFontStyle(text, cls, list);
        case TextHandling::kCase: return AddEnumeration(kCases, std::size(kCases), text, kAttrCaseValueIID, cls, list);
        case TextHandling::kPosition:
          return AddEnumeration(kPositions, std::size(kPositions), text, kAttrPositionValueIID, cls, list);
        case TextHandling::kLanguage: return AddLanguage(document, text, cls, list);
        case TextHandling::kValue:
          if (!text.empty()) AddTextValue(row.kind, text, TextSource::kElementText, document, cls, list);
          return;
      }
    }
  });
}

void ReadBullets(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  const WideString kind = ElementText(element);
  const WideString bulletChar = AttributeOr(element, "BulletChar", "1");
  const WideString charStyle = ReadElementAttribute(element, "CharStyle").value;
  if (kind == WideString("Bulleted")) {
    AddAttribute<ITextAttrInt16>(ClassID(0x1A401), kAttrListTypeValueIID, list, [](ITextAttrInt16* v) { v->Set(1); });
    AddAttribute<ITextAttrInt32>(ClassID(0x1A406), kAttrBulletCharValueIID, list,
                            [&](ITextAttrInt32* v) { v->Set(WideStringToInt(bulletChar)); });
    AddTextStringAttribute(PMString(ReadElementAttribute(element, "TextAfter").value), ClassID(0x1A424), list);
    AddCharStyleAttribute(charStyle, document, ClassID(0x1A41F), list);
  } else if (kind == WideString("Numbered")) {
    const WideString number = ReadElementAttribute(element, "Number").value;
    const WideString continues = ReadElementAttribute(element, "ContinueFromPrevious").value;
    const WideString startAt = ReadElementAttribute(element, "StartAt").value;
    int32 format = 0x1A477;
    FindEnumText(kNumberFormats, bulletChar, kTrue, &format);
    AddAttribute<ITextAttrInt16>(ClassID(0x1A401), kAttrListTypeValueIID, list, [](ITextAttrInt16* v) { v->Set(2); });
    AddAttribute<ITextAttrInt32>(ClassID(0x1A40B), kAttrNumberFormatValueIID, list, [&](ITextAttrInt32* v) { v->Set(format); });
    AddTextStringAttribute(PMString(number), ClassID(0x1A423), list);
    AddCharStyleAttribute(charStyle, document, ClassID(0x1A420), list);
    if (!continues.empty()) AddTextValue(StyleValue::kBool, continues, TextSource::kAttributeValue, document, ClassID(0x1A419), list);
    if (!startAt.empty()) AddTextInt32Attribute(WideStringToInt(startAt), ClassID(0x1A407), list);
  }
}

void ReadCharacterColor(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kCharacterColorRows, document, list);
}

void ReadHyphenation(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kHyphenationRows, UIDRef(), list);
}

void ReadHyphenationMode(const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  AddTextValue(StyleValue::kHyphenationMode, ElementText(element), TextSource::kElementText, UIDRef(), ClassID(0x1B1F),
               list);
}

void ReadJustification(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kJustificationRows, UIDRef(), list);
}

void ReadUnderline(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadLineOnText(
      document, element, list,
      [](AttributeBossList& l) {
        AddAttribute<ITextAttrInt16>(ClassID(0x1B2A), kAttrUnderlineValueIID, l, [](ITextAttrInt16* v) { v->Set(1); });
      },
      kUnderlineRows);
}

void ReadStrikethrough(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadLineOnText(
      document, element, list, [](AttributeBossList& l) { AddTextBoolAttribute(kTrue, ClassID(0x1B3D), l); },
      kStrikethroughRows);
}

void ReadTabs(const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || xml->GetTagString() != WideString("Tabs") || xml->GetChildCount() == 0) return;
  TabStopTable table;
  ForEachChild(element, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> stopElement(child.Instantiate());
    if (!stopElement) return;
    for (const char* required : {"LeaderCount", "Position", "Alignment", "AlignToChar"})
      if (!stopElement->HasAttribute(WideString(required))) return;
    TabStop stop;
    stop.SetPosition(WideStringToReal(stopElement->GetAttributeValue(WideString("Position"))));
    stop.SetAlignment(WideStringToInt(stopElement->GetAttributeValue(WideString("Alignment"))));
    stop.SetAlignToChar(static_cast<char16_t>(WideStringToInt(stopElement->GetAttributeValue(WideString("AlignToChar")))));
    std::u16string leader;
    ForEachChild(child, [&](const XMLReference& leaderElement) {
      InterfacePtr<IIDXMLElement> l(leaderElement.Instantiate());
      if (!l || l->GetTagString() != WideString("Leader") || !l->HasAttribute(WideString("CharValue"))) return;
      // The low 16 bits of the code, as one UTF-16 unit.
      leader.push_back(static_cast<char16_t>(static_cast<uint32>(WideStringToInt(l->GetAttributeValue(WideString("CharValue")))) & 0xFFFFu));
    });
    stop.SetLeader(WideString(leader));
    table.Insert(stop);
  });
  AddAttribute<ITextAttrTabStops>(ClassID(0x1B29), kAttrTabStopsValueIID, list,
                                  [&](ITextAttrTabStops* v) { v->Set(table); });
}

void ReadKeepOptions(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kKeepRows, UIDRef(), list);
}

void ReadRuleAbove(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadRule(document, element, list, 0x1B52, kRuleAboveRows);
}

void ReadRuleBelow(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadRule(document, element, list, 0x1B59, kRuleBelowRows);
}
