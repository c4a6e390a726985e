// Style export: the four style lists and the Style element of each kind of style.
#include "document_sync/StyleExport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "HostIds.h"
#include "IColor.h"
#include "IDocument.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITables.h"
#include "ITextStyles.h"
#include "InterfacePtr.h"
#include "document_builder/StyleAttributeTables.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"

using namespace style_tables;

namespace {

// Gives an empty reference when the document interface cannot be obtained, so code that asks the
// workspace for a manager has to test what it gets, as the callers below do.
UIDRef WorkspaceOf(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

// An attribute value: escaped, without the characters XML does not allow.
PMString Escaped(const PMString& text) { return EscapeXmlText(text); }

// The values of one merged attribute list, as the style vocabulary writes them; each is the empty
// text when the list holds no attribute of the class. Text styles and table styles keep their
// values under different interfaces.
class StyleValues {
 public:
  // The list is held by reference, not copied, so it must outlive this object. The table flag is
  // fixed here and decides in the getters below which interface family is asked for.
  StyleValues(const UIDRef& document, const AttributeBossList& list, bool table)
      : fDocument(document), fWorkspace(WorkspaceOf(document)), fList(list), fTable(table) {}

  // Tests for presence alone. Bullets uses it to leave an attribute out altogether where a value
  // getter would only return the empty text.
  bool Has(uint32 attributeClass) const { return Find(attributeClass) != nullptr; }

  template <class I>
  bool Get(uint32 attributeClass, PMIID valueInterface, I** value) const {
    const IAttrReport* attribute = Find(attributeClass);
    *value = attribute ? static_cast<I*>(attribute->QueryInterface(valueInterface)) : nullptr;
    return *value != nullptr;
  }
  // On failure the output keeps its old value. Callers therefore either test the result or preset
  // a value that their later range check rejects.
  bool Int16(uint32 attributeClass, PMIID valueInterface, int16* value) const {
    ITextAttrInt16* v = nullptr;
    if (!Get(attributeClass, valueInterface, &v)) return false;
    *value = v->Get();
    v->Release();
    return true;
  }
  bool Int32(uint32 attributeClass, PMIID valueInterface, int32* value) const {
    // Callers may pass the general int32 id for both kinds of list; for table lists it is
    // exchanged here for the table interface. A more specific id, such as the alignment one, is
    // used as given even on a table list.
    if (fTable && valueInterface == kAttrInt32ValueIID) {
      ITableAttrInt* v = nullptr;
      if (!Get(attributeClass, kTableAttrInt32IID, &v)) return false;
      *value = v->Get();
      v->Release();
      return true;
    }
    ITextAttrInt32* v = nullptr;
    if (!Get(attributeClass, valueInterface, &v)) return false;
    *value = v->Get();
    v->Release();
    return true;
  }
  // Takes no interface id, because the table flag alone decides between the two real-number
  // interfaces.
  bool Real(uint32 attributeClass, PMReal* value) const {
    if (fTable) {
      ITableAttrReal* v = nullptr;
      if (!Get(attributeClass, kTableAttrRealIID, &v)) return false;
      *value = v->Get();
      v->Release();
      return true;
    }
    ITextAttrReal* v = nullptr;
    if (!Get(attributeClass, kAttrRealValueIID, &v)) return false;
    *value = v->Get();
    v->Release();
    return true;
  }
  // Both kinds of list are read through the same C++ type; the interface id is what differs.
  bool Uid(uint32 attributeClass, UID* value) const {
    ITextAttrUID* v = nullptr;
    if (!Get(attributeClass, fTable ? kTableAttrUIDValueIID : kAttrUIDValueIID, &v)) return false;
    *value = v->Get();
    v->Release();
    return true;
  }
  // The text is copied before the release so that it does not depend on the attribute any more. It
  // comes back escaped, so callers append it as it is and must not escape it again.
  PMString String(uint32 attributeClass, PMIID valueInterface = kAttrStringValueIID) const {
    ITextAttrString* v = nullptr;
    if (!Get(attributeClass, valueInterface, &v)) return PMString();
    const PMString text = v->Get();
    v->Release();
    return Escaped(text);
  }
  // The empty text stands for three cases: no such attribute, no swatch list in the workspace, or
  // an invalid swatch UID.
  PMString SwatchName(uint32 attributeClass) const {
    UID swatch;
    InterfacePtr<ISwatchList> swatches(fWorkspace, kSwatchListIID);
    if (!Uid(attributeClass, &swatch) || !swatches || swatch == kInvalidUID) return PMString();
    return Escaped(swatches->GetSwatchName(swatch));
  }
  PMString CharacterStyleName(uint32 attributeClass) const {
    UID style;
    InterfacePtr<IStyleGroupManager> styles(fWorkspace, kCharStyleGroupManagerIID);
    if (!Uid(attributeClass, &style) || !styles) return PMString();
    return Escaped(styles->GetStyleName(style));
  }
  // The style UID is read out before the release; the name is then looked up in the workspace's
  // stroke style list.
  PMString StrokeTypeName(uint32 attributeClass) const {
    ITextAttrStrokeType* v = nullptr;
    if (!Get(attributeClass, fTable ? kTableAttrStrokeTypeValueIID : kAttrStrokeTypeValueIID, &v)) return PMString();
    const UID style = v->GetStyle();
    v->Release();
    InterfacePtr<IStrokeStyleList> styles(fWorkspace, kStrokeStyleListIID);
    return styles ? Escaped(styles->GetStrokeStyleName(style)) : PMString();
  }
  // A stored zero gives "0", while a missing attribute gives the empty text, so ElementIfAny can
  // tell the two apart.
  PMString Number(uint32 attributeClass, PMIID valueInterface) const {
    int32 value = 0;
    return Int32(attributeClass, valueInterface, &value) ? PMString(IntToWideString(value)) : PMString();
  }

  // The value of a kind of the shared tables.
  PMString Text(StyleValue kind, uint32 attributeClass) const {
    int16 small = 0;
    PMReal real = 0.0;
    // Turns a row of the shared tables into text: the row's kind picks the reader and, where
    // needed, the interface id. Colour, stroke type and character style become names rather than
    // UIDs, and their getters have already escaped them.
    switch (kind) {
      // Booleans are stored as int16. Zero gives "False", any other number "True", and a missing
      // attribute neither of them.
      case StyleValue::kBool:
        return Int16(attributeClass, fTable ? kTableAttrInt16ValueIID : kAttrBoolValueIID, &small)
                   ? PMString(small != 0 ? "True" : "False")
                   : PMString();
      case StyleValue::kInt16:
        return Int16(attributeClass, fTable ? kTableAttrInt16ValueIID : kAttrInt16ValueIID, &small)
                   ? PMString(IntToWideString(small))
                   : PMString();
      case StyleValue::kInt32: return Number(attributeClass, kAttrInt32ValueIID);
      case StyleValue::kReal: return Real(attributeClass, &real) ? RealText(real) : PMString();
      case StyleValue::kString: return String(attributeClass);
      case StyleValue::kColor: return SwatchName(attributeClass);
      case StyleValue::kStrokeType: return StrokeTypeName(attributeClass);
      case StyleValue::kCharStyle: return CharacterStyleName(attributeClass);
      case StyleValue::kAlignment: return Alignment(attributeClass);
      // The stored number is the index into the names, so their order matters: 2 gives
      // "Dictionary". The range test comes before the indexing, and -1 or 4 gives the empty text.
      case StyleValue::kHyphenationMode: {
        static const char* const modes[] = {"Off", "Manual", "Dictionary", "Algorithm"};
        return Int16(attributeClass, kAttrHyphenModeValueIID, &small) && small >= 0 && small < 4 ? PMString(modes[small])
                                                                                                  : PMString();
      }
      // Indexed in the same way: 3 gives "In Next Frame", and 6 or more gives the empty text.
      case StyleValue::kParagraphStart: {
        static const char* const starts[] = {"Anywhere",     "In Next Column",   "On Next Page",
                                             "In Next Frame", "On Next Odd Page", "On Next Even Page"};
        return Int16(attributeClass, kAttrParagraphStartValueIID, &small) && small >= 0 && small < 6
                   ? PMString(starts[small])
                   : PMString();
      }
    }
    return PMString();
  }
  // The stored value indexes the names, for example 3 gives "justify full". Values outside 0 to 6
  // count as missing, so no element is written for them through ElementIfAny.
  PMString Alignment(uint32 attributeClass) const {
    static const char* const names[] = {"left",         "center",         "right",        "justify full",
                                        "justify left", "justify center", "justify right"};
    int32 value = -1;
    return Int32(attributeClass, kAttrAlignmentValueIID, &value) && value >= 0 && value < 7 ? PMString(names[value])
                                                                                             : PMString();
  }

  // Lets the text style writer fetch the font manager and the language list from the same
  // workspace the getters use.
  const UIDRef& Workspace() const { return fWorkspace; }

 private:
  // A linear search in which the first attribute of the class wins. The pointer returned carries
  // no reference for the caller; Get obtains its own through QueryInterface.
  const IAttrReport* Find(uint32 attributeClass) const {
    for (int32 i = 0; i < fList.CountBosses(); ++i) {
      const IAttrReport* attribute = fList.GetBossN(i);
      if (attribute && attribute->GetAttributeClass().Get() == attributeClass) return attribute;
    }
    return nullptr;
  }

  UIDRef fDocument;
  UIDRef fWorkspace;
  // A reference to the caller's list; StyleList keeps the merged list alive for as long as the
  // writer runs.
  const AttributeBossList& fList;
  // True for table and cell styles, false for paragraph and character styles.
  bool fTable;
};

// Adds the value unchanged, so it must already be escaped. An empty value still writes the
// attribute, for example Width="".
void Attribute(PMString& xml, const char* name, const PMString& value) {
  xml.Append(" ");
  xml.Append(name);
  xml.Append("=\"");
  xml.Append(value);
  xml.Append("\"");
}
// The text goes in unchanged: callers pass escaped text, numbers or fixed words.
void Element(PMString& xml, const char* name, const PMString& text) {
  xml.Append("<");
  xml.Append(name);
  xml.Append(">");
  xml.Append(text);
  xml.Append("</");
  xml.Append(name);
  xml.Append(">");
}
// Leaves the element out when the style holds no value, in contrast to Attribute, which writes the
// empty value.
void ElementIfAny(PMString& xml, const char* name, const PMString& text) {
  if (!text.IsEmpty()) Element(xml, name, text);
}
// One empty element with an attribute per row, in the rows' order.
template <size_t N>
void RowsElement(PMString& xml, const char* name, const StyleValues& values, const AttributeRow (&rows)[N]) {
  // Each row gives an attribute even when the style has no value for it, so the element has the
  // same set of attributes for every style.
  xml.Append("<");
  xml.Append(name);
  for (const AttributeRow& row : rows) Attribute(xml, row.attribute, values.Text(row.kind, row.attributeClass));
  xml.Append(" />");
}

// The name must match the table's spelling exactly. A name that is not found yields the first row,
// so a typing error in a caller reads another attribute's class without any sign of failure.
const TextElementRow& TextRow(const char* element) {
  for (const TextElementRow& row : kTextElements)
    if (std::strcmp(row.element, element) == 0) return row;
  return kTextElements[0];
}
// The same lookup for cell styles, with the same fallback to the first row for an unknown name.
const AttributeRow& CellRow(const char* element) {
  for (const AttributeRow& row : kCellElements)
    if (std::strcmp(row.attribute, element) == 0) return row;
  return kCellElements[0];
}

// Rules: the rows with the width after the gap settings.
template <size_t N>
void Rule(PMString& xml, const char* name, const StyleValues& values, const AttributeRow (&rows)[N], uint32 widthClass) {
  xml.Append("<");
  xml.Append(name);
  for (size_t i = 0; i < N; ++i) {
    // Width has no row of its own, because its number must be turned into a name from kRuleWidths.
    // It is inserted just before the Offset row, so the table needs a row of that name for Width
    // to appear at all.
    if (std::strcmp(rows[i].attribute, "Offset") == 0) {
      int16 width = 0;
      const bool has = values.Int16(widthClass, kAttrRuleWidthValueIID, &width);
      // A missing width and a number without a name both end as an empty Width attribute;
      // NameOfValue can return null, which must not reach PMString.
      const char* text = has ? NameOfValue(kRuleWidths, std::size(kRuleWidths), width) : nullptr;
      Attribute(xml, "Width", PMString(text ? text : ""));
    }
    Attribute(xml, rows[i].attribute, values.Text(rows[i].kind, rows[i].attributeClass));
  }
  xml.Append(" />");
}

void Tabs(PMString& xml, const StyleValues& values) {
  ITextAttrTabStops* attribute = nullptr;
  if (!values.Get(kTabStopsClass, kAttrTabStopsValueIID, &attribute)) return;
  // Copied by value, so the table stays usable after the attribute is released on the next line.
  const TabStopTable table = attribute->Get();
  attribute->Release();
  // A style whose tab table is empty gets no Tabs element, just like one without the attribute.
  if (table.size() == 0) return;
  xml.Append("<Tabs>");
  for (int32 i = 0; i < table.size(); ++i) {
    const TabStop& stop = table[i];
    const std::u16string& leader = stop.GetLeader().GetUTF16();
    // At most eight UTF-16 units of the leader are written, and LeaderCount states the number
    // written, not the full length: a leader of ten units gives LeaderCount 8 and eight Leader
    // elements.
    const int32 used = static_cast<int32>(std::min<size_t>(leader.size(), 8));
    xml.Append("<Tab");
    Attribute(xml, "LeaderCount", PMString(IntToWideString(used)));
    Attribute(xml, "Position", RealText(stop.GetPosition()));
    Attribute(xml, "Alignment", PMString(IntToWideString(stop.GetAlignment())));
    Attribute(xml, "AlignToChar", PMString(IntToWideString(stop.GetAlignToChar())));
    xml.Append(">");
    for (int32 c = 0; c < used; ++c) {
      xml.Append("<Leader");
      // The decimal value of one UTF-16 unit: a full stop is written as 46. A character outside
      // the basic plane takes two Leader elements, one for each surrogate.
      Attribute(xml, "CharValue", PMString(IntToWideString(leader[static_cast<size_t>(c)])));
      xml.Append(" />");
    }
    xml.Append("</Tab>");
  }
  xml.Append("</Tabs>");
}

// Type 1 writes a bulleted list, type 2 a numbered one; for any other type, or without a list
// type, nothing is written.
void Bullets(PMString& xml, const StyleValues& values) {
  int16 type = 0;
  if (!values.Int16(kListTypeClass, kAttrListTypeValueIID, &type)) return;
  // The bullet character is required here: a style of type 1 without one writes no Bullets
  // element.
  if (type == 1 && values.Has(kBulletCharClass)) {
    xml.Append("<Bullets");
    Attribute(xml, "BulletChar", values.Number(kBulletCharClass, kAttrBulletCharValueIID));
    Attribute(xml, "TextAfter", values.String(kBulletTextAfterClass));
    Attribute(xml, "CharStyle", values.CharacterStyleName(kBulletCharStyleClass));
    xml.Append(">Bulleted</Bullets>");
  } else if (type == 2) {
    int32 format = 0;
    // The format number is turned into its name from kNumberFormats. It is written in the
    // BulletChar attribute, with "1" when the format is missing or has no name.
    const char* formatText = values.Int32(kNumberFormatClass, kAttrNumberFormatValueIID, &format)
                                 ? NameOfValue(kNumberFormats, std::size(kNumberFormats), format)
                                 : nullptr;
    // Each value is followed by its quotation mark and one blank, so the tag ends in a blank.
    const auto spaced = [&xml](const char* name, const PMString& value) {
      xml.Append(name);
      xml.Append("=\"");
      xml.Append(value);
      xml.Append("\" ");
    };
    xml.Append("<Bullets ");
    spaced("BulletChar", PMString(formatText ? formatText : "1"));
    spaced("Number", values.String(kNumberTextClass));
    spaced("CharStyle", values.CharacterStyleName(kNumberCharStyleClass));
    // These two attributes appear only when the style holds them, unlike the three above, which
    // are written even when empty.
    if (values.Has(kNumberContinuesClass)) spaced("ContinueFromPrevious", values.Text(StyleValue::kBool, kNumberContinuesClass));
    if (values.Has(kNumberStartAtClass)) spaced("StartAt", values.Number(kNumberStartAtClass, kAttrInt32ValueIID));
    xml.Append(">Numbered</Bullets>");
  }
}

// The caller works out the on state, since underline and strikethrough store it differently. When
// off, the whole element is left out, together with its colour, weight or other rows.
void LineOn(PMString& xml, const char* name, const StyleValues& values, bool on, const AttributeRow* rows, size_t count) {
  if (!on) return;
  xml.Append("<");
  xml.Append(name);
  for (size_t i = 0; i < count; ++i) Attribute(xml, rows[i].attribute, values.Text(rows[i].kind, rows[i].attributeClass));
  xml.Append(">On</");
  xml.Append(name);
  xml.Append(">");
}

// The style lists: every style of the kind's manager but its root, with its merged attributes.
PMString StyleList(const UIDRef& document, const char* listName, PMIID manager, bool table,
                   PMString (*writer)(const UIDRef&, const PMString&, const AttributeBossList&)) {
  PMString xml("<");
  xml.Append(listName);
  xml.Append(">");
  // Without a manager the list element is still written, but empty.
  InterfacePtr<IStyleGroupManager> styles(WorkspaceOf(document), manager);
  if (styles) {
    for (int32 i = 0; i < styles->GetStyleCount(); ++i) {
      const UID style = styles->GetNthStyleUID(i);
      // The root style gets no element of its own, but its attributes still reach the styles based
      // on it, because the chain is collected up to its end.
      if (style == styles->GetRootStyleUID()) continue;
      InterfacePtr<IStyleInfo> info(UIDRef(document.GetDataBase(), style), kStyleInfoIID);
      InterfacePtr<IStyleAttributeList> own(UIDRef(document.GetDataBase(), style),
                                            table ? kTableStyleAttributesIID : kTextStyleAttributesIID);
      if (!info) continue;
      // The inherited attributes go in first and the style's own ones after them, so that the own
      // value wins: with a size of 10 in the parent and 12 in the style, 12 is written. Reversing
      // the two steps would let the parent override the child.
      AttributeBossList merged;
      if (table) CollectTableStyleAttributes(document, info->GetBasedOn(), merged);
      else CollectTextStyleAttributes(document, info->GetBasedOn(), merged);
      if (own) {
        // CreateAttributeList hands over a new list that must be deleted here. It may be null,
        // which the loop condition tests for and delete accepts.
        AttributeBossList* attributes = own->CreateAttributeList();
        for (int32 a = 0; attributes && a < attributes->CountBosses(); ++a) merged.ApplyAttribute(attributes->GetBossN(a));
        delete attributes;
      }
      // The name is escaped here, and the writers add it without escaping it again.
      xml.Append(writer(document, Escaped(info->GetName()), merged));
    }
  }
  xml.Append("</");
  xml.Append(listName);
  xml.Append(">");
  return xml;
}

// Walks up the based-on links and applies attributes on the way back, so the topmost ancestor
// comes first and the given style last. The set ends a circular chain: if A is based on B and B on
// A, the second visit to A returns at once, leaving B's attributes overlaid by A's.
void CollectChain(const UIDRef& document, UID style, AttributeBossList& list, PMIID attributes, std::set<UID>& seen) {
  InterfacePtr<IStyleInfo> info(UIDRef(document.GetDataBase(), style), kStyleInfoIID);
  if (style == kInvalidUID || !info || !seen.insert(style).second) return;
  // Must stay ahead of the style's own attributes, or an ancestor's value would replace the one
  // set closer to the style.
  CollectChain(document, info->GetBasedOn(), list, attributes, seen);
  InterfacePtr<IStyleAttributeList> own(UIDRef(document.GetDataBase(), style), attributes);
  if (!own) return;
  AttributeBossList* made = own->CreateAttributeList();
  for (int32 a = 0; made && a < made->CountBosses(); ++a) list.ApplyAttribute(made->GetBossN(a));
  delete made;
}

}  // namespace

// Adds to whatever the list already holds, including the given style's own attributes. StyleList
// passes the parent instead and applies the style itself afterwards.
void CollectTextStyleAttributes(const UIDRef& document, UID style, AttributeBossList& list) {
  std::set<UID> seen;
  CollectChain(document, style, list, kTextStyleAttributesIID, seen);
}

void CollectTableStyleAttributes(const UIDRef& document, UID style, AttributeBossList& list) {
  std::set<UID> seen;
  CollectChain(document, style, list, kTableStyleAttributesIID, seen);
}

// The boolean must match the writer: it chooses the attribute interface and the collector, and the
// table and cell writers read their values through table interfaces.
WideString ExportStyles(const UIDRef& document) {
  PMString xml("<Styles>");
  xml.Append(StyleList(document, "ParagraphStyles", kParaStyleGroupManagerIID, false, ExportTextStyle));
  xml.Append(StyleList(document, "CharacterStyles", kCharStyleGroupManagerIID, false, ExportTextStyle));
  xml.Append(StyleList(document, "TableStyles", kTableStyleGroupManagerIID, true, ExportTableStyle));
  xml.Append(StyleList(document, "CellStyles", kCellStyleGroupManagerIID, true, ExportCellStyle));
  xml.Append("</Styles>");
  return WideString(xml);
}

// Serves paragraph and character styles alike. Hyphenation, Justification, CharacterColor, the two
// rules and Keep are written for both, with empty attributes where the style has no value; the
// other elements depend on what the merged list holds.
PMString ExportTextStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list) {
  const StyleValues values(document, list, false);
  PMString xml("<Style");
  Attribute(xml, "Stylename", escapedName);
  xml.Append(">");
  const auto row = [](const char* element) { return TextRow(element).attributeClass; };
  // Shared by the reads below. A failed read leaves the previous value in place, so each use has
  // to stand behind the success of its own read.
  PMReal real = 0.0;
  int16 small = 0;
  UID uid;
  InterfacePtr<IDocFontMgr> fonts(values.Workspace(), kDocFontMgrIID);
  // The attribute holds a UID, so the family is written by name, and only if the font manager
  // knows a name for it.
  if (values.Uid(row("FontFamily"), &uid) && fonts && !fonts->GetFamilyName(uid).IsEmpty())
    Element(xml, "FontFamily", Escaped(fonts->GetFamilyName(uid)));
  if (values.Real(row("FontSize"), &real)) Element(xml, "FontSize", RealText(real));
  ElementIfAny(xml, "FontStyle", values.String(row("FontStyle"), kAttrFontStyleValueIID));
  // A position without a name in kPositions is left out; compare Case below, which falls back to
  // "Normal".
  if (values.Int16(row("Position"), kAttrPositionValueIID, &small))
    if (const char* position = NameOfValue(kPositions, std::size(kPositions), small)) Element(xml, "Position", position);
  // Zero and negative values are left out for these four. The small threshold also keeps a
  // rounding remainder near zero from being written as a value.
  for (const char* positive : {"LetterSpacing", "LineHeight", "LeftIndent", "RightIndent"})
    if (values.Real(row(positive), &real) && real > 1e-8) Element(xml, positive, RealText(real));
  // These indents may be zero or negative, as in a hanging first line, so they are written
  // whenever the style holds them.
  for (const char* any : {"FirstLineIndent", "LastLineIndent"})
    if (values.Real(row(any), &real)) Element(xml, any, RealText(real));
  ElementIfAny(xml, "HorizontalAlignment", values.Alignment(row("HorizontalAlignment")));
  if (values.Int16(row("Case"), kAttrCaseValueIID, &small)) {
    const char* text = NameOfValue(kCases, std::size(kCases), small);
    Element(xml, "Case", text ? text : "Normal");
  }
  ElementIfAny(xml, "BulletAlignment", values.Alignment(row("BulletAlignment")));
  ElementIfAny(xml, "NumberAlignment", values.Alignment(row("NumberAlignment")));
  Tabs(xml, values);
  // Tracking, ligatures and no-break are written when a style holds them; the host keeps no
  // kerning attribute on styles, so Kerning is never written.
  if (values.Real(kTrackingClass, &real)) Element(xml, "Tracking", RealText(real));
  ElementIfAny(xml, "Ligatures", values.Text(StyleValue::kBool, kLigaturesClass));
  ElementIfAny(xml, "NoBreak", values.Text(StyleValue::kBool, kNoBreakClass));
  for (const char* any : {"HorizontalScale", "VerticalScale", "BaselineShift", "SkewAngle"})
    if (values.Real(row(any), &real)) Element(xml, any, RealText(real));
  InterfacePtr<ILanguageList> languages(values.Workspace(), kLanguageListIID);
  if (values.Uid(row("Language"), &uid) && languages && !languages->GetLanguageName(uid).IsEmpty()) {
    // CDataText returns only the content, so the opening and closing markers are added here.
    xml.Append("<Language><![CDATA[");
    xml.Append(PMString(CDataText(WideString(languages->GetLanguageName(uid)))));
    xml.Append("]]></Language>");
  }
  ElementIfAny(xml, "BalanceLines", values.Text(StyleValue::kBool, row("BalanceLines")));

  RowsElement(xml, "Hyphenation", values, kHyphenationRows);
  RowsElement(xml, "Justification", values, kJustificationRows);
  RowsElement(xml, "CharacterColor", values, kCharacterColorRows);
  // The fill colour closes the character colour: a FontColor element beside it.
  ElementIfAny(xml, "FontColor", values.SwatchName(row("FontColor")));
  Bullets(xml, values);
  // Only the stored value 1 counts as underlined. Strikethrough below is a boolean attribute,
  // where any number other than zero counts as on.
  LineOn(xml, "Underline", values, values.Int16(kUnderlineClass, kAttrUnderlineValueIID, &small) && small == 1, kUnderlineRows,
         std::size(kUnderlineRows));
  LineOn(xml, "Strikethrough", values, values.Text(StyleValue::kBool, kStrikethroughClass) == PMString("True"), kStrikethroughRows,
         std::size(kStrikethroughRows));
  Rule(xml, "RuleAbove", values, kRuleAboveRows, kRuleAboveClass);
  Rule(xml, "RuleBelow", values, kRuleBelowRows, kRuleBelowClass);
  RowsElement(xml, "Keep", values, kKeepRows);
  xml.Append("</Style>");
  return xml;
}

PMString ExportTableStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list) {
  // The true flag makes the getters use the table interfaces; with false they would ask table
  // attributes for the text ones.
  const StyleValues values(document, list, true);
  PMString xml("<Style");
  Attribute(xml, "Stylename", escapedName);
  xml.Append(">");
  // The border is read onto four sides; its first side's class gives the value written.
  for (const FourSidesRow& border : kBorder) ElementIfAny(xml, border.element, values.Text(border.kind, border.classes[0]));
  for (const SpacingRow& spacing : kSpacing) ElementIfAny(xml, spacing.element, values.Text(StyleValue::kReal, spacing.attributeClass));
  RowsElement(xml, "ColumnStrokes", values, kColumnStrokes);
  RowsElement(xml, "RowStrokes", values, kRowStrokes);
  int32 pattern = -1;
  // The preset -1 and the range test leave Fills out when the pattern is missing or is neither 0
  // nor 1. The name is not tested for null below, so kFillPatterns must contain both values.
  if (values.Int32(kFillPatternClass, kAttrInt32ValueIID, &pattern) && (pattern == 0 || pattern == 1)) {
    xml.Append("<Fills");
    Attribute(xml, "Pattern", PMString(NameOfValue(kFillPatterns, std::size(kFillPatterns), pattern)));
    // Pattern 0 takes the row fills, 1 the column fills. Both tables must have the same type,
    // which for plain arrays includes the length, or the conditional could not be looped over.
    for (const AttributeRow& row : pattern == 0 ? kRowFills : kColumnFills)
      Attribute(xml, row.attribute, values.Text(row.kind, row.attributeClass));
    xml.Append(" />");
  }
  xml.Append("</Style>");
  return xml;
}

PMString ExportCellStyle(const UIDRef& document, const PMString& escapedName, const AttributeBossList& list) {
  const StyleValues values(document, list, true);
  PMString xml("<Style");
  Attribute(xml, "Stylename", escapedName);
  xml.Append(">");
  // The same name serves as the key into kCellElements and as the element written, so the two
  // cannot drift apart.
  const auto simple = [&](const char* element) {
    const AttributeRow& row = CellRow(element);
    ElementIfAny(xml, element, values.Text(row.kind, row.attributeClass));
  };
  // Writes the name of a stored number; a missing value or one without a name in the row's texts
  // gives no element.
  const auto enumeration = [&](const CellEnumerationRow& row) {
    int32 value = -1;
    if (!values.Int32(row.attributeClass, kAttrInt32ValueIID, &value)) return;
    if (const char* text = NameOfValue(row.texts, row.count, value)) Element(xml, row.element, text);
  };
  for (const char* element : {"InsetLeft", "InsetTop", "InsetRight", "InsetBottom"}) simple(element);
  // The entries are taken by position so that VJSpacingLimit can stand between them. Reordering
  // kCellEnumerations would change which element is written where.
  enumeration(kCellEnumerations[0]);
  simple("VJSpacingLimit");
  enumeration(kCellEnumerations[1]);
  for (const char* element : {"FirstBaselineMin", "Clipping", "TextRotation"}) simple(element);
  for (const FourSidesRow& edge : kEdgeStrokes) {
    xml.Append("<");
    xml.Append(edge.element);
    // Unlike the table border, each side has its own class. The classes and kEdgeAttributes must
    // list the sides in the same order, since one index serves both.
    for (int side = 0; side < 4; ++side) Attribute(xml, kEdgeAttributes[side], values.Text(edge.kind, edge.classes[side]));
    xml.Append(" />");
  }
  for (const char* element : {"FillColor", "FillTint", "FillOverprint"}) simple(element);
  // The first class is the switch, the other two are the separate lines. With the switch on, first
  // and second give "Both", the first alone "LeftTop", the second alone "RightTop"; with neither
  // line nothing is written.
  if (values.Text(StyleValue::kBool, kDiagonalClasses[0]) == PMString("True")) {
    const bool first = values.Text(StyleValue::kBool, kDiagonalClasses[1]) == PMString("True");
    const bool second = values.Text(StyleValue::kBool, kDiagonalClasses[2]) == PMString("True");
    if (first || second) Element(xml, "DiagnolLine", first && second ? "Both" : first ? "LeftTop" : "RightTop");
  }
  // These follow whatever the style holds, whether or not a diagonal line was written above. Their
  // spelling is the key into kCellElements, so correcting it here alone would make the lookup fall
  // back to the first row.
  for (const char* element : {"DiagnolWeight", "DiagnolStrokeType", "DiagnolColor", "DiagnolTint", "DiagnolOverprint",
                              "DiagnolGapColor", "DiagnolGapTint", "DiagnolGapOverprint", "DiagnolsOnTop"})
    simple(element);
  xml.Append("</Style>");
  return xml;
}
