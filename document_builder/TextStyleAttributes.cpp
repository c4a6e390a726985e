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
#include "document_builder/StyleAttributeTables.h"
#include "document_builder/StyleAttributeValues.h"
#include "document_helpers/XmlHelpers.h"
#include "document_helpers/StringHelpers.h"

using namespace style_tables;

namespace {

// ---- Simple elements ----------------------------------------------------------------------------

// The compound elements and their readers.
struct CompoundRow {
  const char* element;
  void (*read)(const UIDRef& document, const XMLReference& element, AttributeBossList& list);
};
// The readers share one signature so that a single loop can call them. Those that need no document
// are wrapped in a lambda that drops it.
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

// Gives a default UIDRef when the document has no IDocument; the font and language lookups then
// stop at their missing interface.
UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

// The attribute is added whether or not the text is found, because the result of the lookup is not
// tested. The value starts at 0 and is narrowed to 16 bits for the interface, so the table's
// values must fit in an int16.
void AddEnumeration(const EnumText* table, size_t count, const WideString& text, const char* element,
                    PMIID valueInterface, ClassID attributeClass, AttributeBossList& list) {
  int32 value = 0;
  FindStyleEnumText(table, count, text, kTrue, element, "the first is set.", &value);
  AddAttribute<ITextAttrInt16>(attributeClass, valueInterface, list,
                               [&](ITextAttrInt16* v) { v->Set(static_cast<int16>(value)); });
}

void AddFontFamily(const UIDRef& document, const WideString& name, ClassID attributeClass, AttributeBossList& list) {
  InterfacePtr<IDocFontMgr> fonts(WorkspaceOf(document), kDocFontMgrIID);
  if (!fonts) return;
  const UID family = fonts->GetFontFamilyUID(PMString(name), 1);
  // A family that is not found adds no attribute, so an edited style keeps its present font.
  if (family != kInvalidUID) AddTextUIDAttribute(family, attributeClass, list);
}

// The face is stored as text and not looked up, so it does not matter whether the font family
// element comes before or after it.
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
  // Both lists are required before either is searched.
  if (!application || !languages) return;
  UID language = languages->FindLanguage(PMString(name));
  if (language == kInvalidUID) {
    const UID known = application->FindLanguage(PMString(name));
    // A name the application does not know either cannot be added, and the style gets no language
    // attribute.
    if (known == kInvalidUID) return;
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
    InterfacePtr<ILanguageData> data(add, kLanguageDataIID);
    if (!add || !data) return;
    // A UID means something only within its own database, so the language is passed together with
    // the application's database, not the document's.
    data->Set(UIDRef(::GetDataBase(application.get()), known));
    add->SetItemList(UIDList(workspace));
    CmdUtils::ProcessCommand(add);
    // The list is queried and searched again, since the UID found above belongs to the
    // application. The attribute needs the one the language received in the document.
    InterfacePtr<ILanguageList> again(workspace, kLanguageListIID);
    language = again ? again->FindLanguage(PMString(name)) : kInvalidUID;
  }
  if (language != kInvalidUID) AddTextUIDAttribute(language, attributeClass, list);
}

// ---- Compound elements --------------------------------------------------------------------------

WideString AttributeOr(const XMLReference& element, const char* name, const char* missing) {
  const ElementAttribute a = ReadElementAttribute(element, name);
  return a.present ? a.value : WideString(missing);
}

// Underline and strikethrough: only for the element text "On", the on-attribute and the rows.
template <size_t N>
void ReadLineOnText(const UIDRef& document, const XMLReference& element, AttributeBossList& list,
                    void (*addOn)(AttributeBossList&), const AttributeRow (&rows)[N]) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // The text must be exactly "On". Any other text, "Off" included, adds nothing, so an edited
  // style keeps the line it has.
  if (!xml || ElementText(element) != WideString("On")) return;
  addOn(list);
  AddTextAttributeRows(element, rows, document, list);
}

// Shared by the rules above and below. The row table is taken by array reference, so its length is
// deduced and cannot disagree with the table.
template <size_t N>
void ReadRule(const UIDRef& document, const XMLReference& element, AttributeBossList& list, uint32 widthClass,
              const AttributeRow (&rows)[N]) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  int32 width = 0;
  const bool known =
      FindStyleEnumText(kRuleWidths, ReadElementAttribute(element, "Width").value, kFalse, "Width", "it is not set.", &width);
  // The attribute is added in either case. With an unknown width its value is not set and stays as
  // the new attribute holds it.
  AddAttribute<ITextAttrInt16>(ClassID(widthClass), kAttrRuleWidthValueIID, list, [&](ITextAttrInt16* v) {
    if (known) v->Set(static_cast<int16>(width));
  });
  AddTextAttributeRows(element, rows, document, list);
}

}  // namespace

// Serves both text kinds. Each child is tried as a compound element first, then as a simple one;
// the first match ends that child, so a tag listed in both tables would go to its compound reader.
// Unknown tags are skipped.
void BuildTextStyleAttributes(const UIDRef& document, const XMLReference& styleElement, AttributeBossList& list) {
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
      // Every case returns, so at most one row handles a child. A new TextHandling value needs a
      // case that returns too, or the search would run on through the remaining rows.
      switch (row.handling) {
        case TextHandling::kFontFamily: return AddFontFamily(document, text, cls, list);
        case TextHandling::kFontStyle: return AddFontStyle(text, cls, list);
        case TextHandling::kCase:
          return AddEnumeration(kCases, std::size(kCases), text, row.element, kAttrCaseValueIID, cls, list);
        case TextHandling::kPosition:
          return AddEnumeration(kPositions, std::size(kPositions), text, row.element, kAttrPositionValueIID, cls, list);
        case TextHandling::kLanguage: return AddLanguage(document, text, cls, list);
        case TextHandling::kValue:
          StyleValueReport::SetAttribute(row.element);
          // An empty element adds no attribute, so it leaves the style's present value alone
          // instead of resetting it.
          if (!text.empty()) AddTextValue(row.kind, text, TextSource::kElementText, document, cls, list);
          return;
      }
    }
  });
}

// The element's text selects the list type, and a text other than "Bulleted" or "Numbered" adds
// nothing. BulletChar means different things in the two: a character code for bullets, the name of
// a number format for numbering.
void ReadBullets(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  const WideString kind = ElementText(element);
  const WideString bulletChar = AttributeOr(element, "BulletChar", "1");
  const WideString charStyle = ReadElementAttribute(element, "CharStyle").value;
  if (kind == WideString("Bulleted")) {
    // A character code that is refused leaves the bullet character as the list sets it.
    PMReal code = 0.0;
    // The code is a decimal number: "8226" is stored as 8226, the bullet U+2022. Without a
    // BulletChar attribute the code is 1.
    const bool coded = ReadStyleNumber(bulletChar, NumberKind::kWholeNumber, "BulletChar", &code);
    AddAttribute<ITextAttrInt16>(ClassID(kListTypeClass), kAttrListTypeValueIID, list, [](ITextAttrInt16* v) { v->Set(1); });
    if (coded)
      AddAttribute<ITextAttrInt32>(ClassID(kBulletCharClass), kAttrBulletCharValueIID, list,
                                   [&](ITextAttrInt32* v) { v->Set(static_cast<int32>(double(code))); });
    AddTextStringAttribute(PMString(ReadElementAttribute(element, "TextAfter").value), ClassID(kBulletTextAfterClass), list);
    AddCharStyleAttribute(charStyle, document, ClassID(kBulletCharStyleClass), list);
  } else if (kind == WideString("Numbered")) {
    const WideString number = ReadElementAttribute(element, "Number").value;
    const WideString continues = ReadElementAttribute(element, "ContinueFromPrevious").value;
    const WideString startAt = ReadElementAttribute(element, "StartAt").value;
    // The lookup's result is not tested, so the format attribute is added in any case. This start
    // value covers a text for which the lookup sets nothing.
    int32 format = kFirstNumberFormat;
    FindStyleEnumText(kNumberFormats, bulletChar, kTrue, "BulletChar", "the list's first number format is set.", &format);
    // List type 2 is numbered; the branch above stores 1 for bulleted.
    AddAttribute<ITextAttrInt16>(ClassID(kListTypeClass), kAttrListTypeValueIID, list, [](ITextAttrInt16* v) { v->Set(2); });
    AddAttribute<ITextAttrInt32>(ClassID(kNumberFormatClass), kAttrNumberFormatValueIID, list, [&](ITextAttrInt32* v) { v->Set(format); });
    AddTextStringAttribute(PMString(number), ClassID(kNumberTextClass), list);
    AddCharStyleAttribute(charStyle, document, ClassID(kNumberCharStyleClass), list);
    StyleValueReport::SetAttribute("ContinueFromPrevious");
    // Absent or empty text adds no attribute, so an edited style keeps what it has. StartAt is
    // treated the same way below.
    if (!continues.empty()) AddTextValue(StyleValue::kBool, continues, TextSource::kAttributeValue, document, ClassID(kNumberContinuesClass), list);
    PMReal start = 0.0;
    // The test for empty comes first, so a missing StartAt is not parsed and not reported as a bad
    // number.
    if (!startAt.empty() && ReadStyleNumber(startAt, NumberKind::kWholeNumber, "StartAt", &start))
      AddTextInt32Attribute(static_cast<int32>(double(start)), ClassID(kNumberStartAtClass), list);
  }
}

void ReadCharacterColor(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kCharacterColorRows, document, list);
}

// No document is passed, so the rows of this table may only hold values that can be read without
// one; a colour or style name could not be looked up. The same goes for justification and keep
// options.
void ReadHyphenation(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kHyphenationRows, UIDRef(), list);
}

void ReadHyphenationMode(const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return;
  // The mode is the element's own text, unlike the Hyphenation element, whose settings are
  // attributes. An empty text is passed on as well.
  AddTextValue(StyleValue::kHyphenationMode, ElementText(element), TextSource::kElementText, UIDRef(), ClassID(kHyphenationModeClass),
               list);
}

void ReadJustification(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kJustificationRows, UIDRef(), list);
}

void ReadUnderline(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadLineOnText(
      document, element, list,
      [](AttributeBossList& l) {
        // Underline is a 16-bit value, with 1 for on, while strikethrough is a plain boolean. That
        // is why each hands ReadLineOnText its own function for the on-attribute.
        AddAttribute<ITextAttrInt16>(ClassID(kUnderlineClass), kAttrUnderlineValueIID, l, [](ITextAttrInt16* v) { v->Set(1); });
      },
      kUnderlineRows);
}

void ReadStrikethrough(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadLineOnText(
      document, element, list, [](AttributeBossList& l) { AddTextBoolAttribute(kTrue, ClassID(kStrikethroughClass), l); },
      kStrikethroughRows);
}

// The character a tab stop aligns on when its Tab names none: the full stop, a new stop's own.
constexpr char16_t kDefaultAlignToChar = u'.';

// Builds a complete table of stops and adds it as one attribute. In an edit it therefore replaces
// the style's tab stops as a whole and is not merged with them.
void ReadTabs(const XMLReference& element, AttributeBossList& list) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  // Without children no attribute is added, and an edited style keeps its stops. This differs from
  // a Tabs element whose stops are all refused: that one still sets an empty table.
  if (!xml || xml->GetTagString() != WideString("Tabs") || xml->GetChildCount() == 0) return;
  TabStopTable table;
  // Every child is taken as a tab stop, whatever its tag. A return inside the lambda drops just
  // that stop.
  ForEachChild(element, [&](const XMLReference& child) {
    InterfacePtr<IIDXMLElement> stopElement(child.Instantiate());
    if (!stopElement) return;
    // A stop needs its position and alignment: one without either is left out and reported. The
    // leader count is not used (the Leader children count), and a stop that names no align-to
    // character aligns on the full stop, as a new stop of the host does.
    for (const char* required : {"Position", "Alignment"})
      if (!stopElement->HasAttribute(WideString(required))) {
        // Position is looked for first and the return ends the search, so a Tab that lacks both
        // gives one message, about Position.
        PMString what("a Tab without ", kFalse);
        what.Append(PMString(required, kFalse));
        what.Append(PMString(" is left out.", kFalse));
        ReportStyleValue(what);
        return;
      }
    // A number that is refused (reported) leaves the stop, or the leader character, out.
    PMReal position = 0.0, alignment = 0.0, alignTo = PMReal(double(kDefaultAlignToChar));
    // An empty text counts as read and leaves the start value: an empty Alignment gives 0, an
    // empty AlignToChar the full stop. Only a text that is no number of its kind returns false.
    const auto number = [&](const char* name, NumberKind kind, PMReal* value) {
      const WideString text = stopElement->GetAttributeValue(WideString(name));
      return text.IsEmpty() || ReadStyleNumber(text, kind, name, value);
    };
    // Each is read, and so reported, whether or not one before it was refused.
    const bool positioned = number("Position", NumberKind::kReal, &position);
    const bool aligned = number("Alignment", NumberKind::kWholeNumber, &alignment);
    const bool alignedTo = !stopElement->HasAttribute(WideString("AlignToChar")) ||
                           number("AlignToChar", NumberKind::kWholeNumber, &alignTo);
    // Tested only after all three have been read, so one stop can give several reports and is
    // still left out once.
    if (!positioned || !aligned || !alignedTo) return;
    TabStop stop;
    stop.SetPosition(position);
    stop.SetAlignment(static_cast<int32>(double(alignment)));
    // The attribute holds a character code, so "44" aligns on a comma. The value is narrowed to
    // one UTF-16 unit.
    stop.SetAlignToChar(static_cast<char16_t>(static_cast<int32>(double(alignTo))));
    // The leader grows by one unit for each Leader child, in their order: codes 46 and 32 give a
    // full stop followed by a space.
    std::u16string leader;
    ForEachChild(child, [&](const XMLReference& leaderElement) {
      InterfacePtr<IIDXMLElement> l(leaderElement.Instantiate());
      // Other children, and a Leader without CharValue, add no character.
      if (!l || l->GetTagString() != WideString("Leader") || !l->HasAttribute(WideString("CharValue"))) return;
      const WideString text = l->GetAttributeValue(WideString("CharValue"));
      PMReal code = 0.0;
      // A refused code drops just this character, and the stop stays. An empty CharValue is not
      // refused and adds the unit 0.
      if (!text.IsEmpty() && !ReadStyleNumber(text, NumberKind::kWholeNumber, "CharValue", &code)) return;
      // The low 16 bits of the code, as one UTF-16 unit.
      leader.push_back(static_cast<char16_t>(static_cast<uint32>(static_cast<int32>(double(code))) & 0xFFFFu));
    });
    // A stop without Leader children gets an empty leader.
    stop.SetLeader(WideString(leader));
    table.Insert(stop);
  });
  // Set even when no stop was accepted, so that the table always reflects the element.
  AddAttribute<ITextAttrTabStops>(ClassID(kTabStopsClass), kAttrTabStopsValueIID, list,
                                  [&](ITextAttrTabStops* v) { v->Set(table); });
}

void ReadKeepOptions(const XMLReference& element, AttributeBossList& list) {
  AddTextAttributeRows(element, kKeepRows, UIDRef(), list);
}

// The rules above and below differ only in the class of the width attribute and the row table, and
// both must belong to the same rule.
void ReadRuleAbove(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadRule(document, element, list, kRuleAboveClass, kRuleAboveRows);
}

void ReadRuleBelow(const UIDRef& document, const XMLReference& element, AttributeBossList& list) {
  ReadRule(document, element, list, kRuleBelowClass, kRuleBelowRows);
}
