// The text of one character-style run as CDATA sections, interrupted by the elements the story
// XML writes for tables, inline objects, text variables, special characters and local formatting.
#include <algorithm>

#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "ITables.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_sync/StoryExport.h"
#include "document_sync/XmlExport.h"
#include "page_builder/StoryText.h"
#include "document_helpers/StringHelpers.h"

using namespace vocabulary;

namespace {

constexpr UTF16TextChar kTableAnchor = 0x0016;

// The family name a font-family attribute names: its value is the family's UID as text (the
// document's family list gives the name) or the name itself.
PMString FamilyName(const UIDRef& story, const PMString& value) {
  const int32 uid = WideStringToInt(WideString(value));
  InterfacePtr<IFontFamilyList> families(WorkspaceOfStory(story), kFontFamilyListIID);
  if (uid > 0 && families) {
    const PMString name = families->GetFamilyName(UID(static_cast<uint32>(uid)));
    if (!name.IsEmpty()) return name;
  }
  return uid > 0 ? PMString() : value;
}

PMString LowerAscii(PMString text) {
  std::u16string units = text.GetUTF16();
  for (char16_t& unit : units)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  return PMString(units.c_str());
}

// The text run being written: characters gathered since the last seam.
class RangeWriter {
 public:
  explicit RangeWriter(WideString& out) : fOut(out) { fOut.Append(WideString("<![CDATA[")); }
  void Text(UTF32TextChar character) { fPending.Append(character); }
  // Ends the open CDATA section for an element; the element text must reopen it.
  void Flush() {
    fOut.Append(CDataText(fPending));
    fPending = WideString();
  }
  void Element(const WideString& element) {
    Flush();
    fOut.Append(WideString("]]>"));
    fOut.Append(element);
    fOut.Append(WideString("<![CDATA["));
  }
  WideString& Out() { return fOut; }

 private:
  WideString& fOut;
  WideString fPending;
};

}  // namespace

WideString CDataText(const WideString& text) {
  std::u16string result;
  const std::u16string& units = text.GetUTF16();
  result.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t unit = units[i];
    UTF32TextChar c = unit;
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    if (pair) {
      result.push_back(unit);
      result.push_back(units[++i]);
      continue;
    }
    if (!AllowedInXml(c)) {
      CharactersLeftOut::Note();
      continue;
    }
    // "]]>" would end the section: the section ends after "]]" and a new one begins with ">".
    if (unit == u'>' && result.size() >= 2 && result[result.size() - 1] == u']' && result[result.size() - 2] == u']')
      result.append(u"]]><![CDATA[");
    result.push_back(unit);
  }
  return WideString(result);
}

WideString ExportFormatOverrides(const StoryExportContext&, const std::map<uint32, PMString>& overrides) {
  // The story is not needed for the values, only for the family names: the caller resolves them.
  WideString xml = OpenElement(kFormatElement);
  const auto find = [&](ClassID attribute, PMString* value) {
    const auto found = overrides.find(attribute.Get());
    if (found == overrides.end()) return false;
    *value = found->second;
    return true;
  };
  const auto real = [](const PMString& value) { return WideStringToReal(WideString(value)); };
  PMString value;
  if (find(kTextAttrFontFamilyBoss, &value) && !value.IsEmpty()) xml.Append(MakeXmlAttributeText(WrittenName(kFormatFont), WideString(value)));
  if (find(kTextAttrPointSizeBoss, &value) && IsFontSize(real(value)))
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatFontSize), RealToWideString(real(value))));
  // A flag is written only where the text overrides its style, "False" included: written for
  // every Format, "False" could not tell text that takes back what its style sets (not bold in a
  // bold style) from text that leaves it.
  const auto trueOrFalse = [](bool on) { return WideString(on ? "True" : "False"); };
  if (find(kTextAttrFontStyleBoss, &value)) {
    // The faces the reader makes for the flags, and what it takes them for.
    const PMString face = LowerAscii(value);
    const auto holds = [&face](std::initializer_list<const char*> words) {
      for (const char* word : words)
        if (face.IndexOf(PMString(word)) >= 0) return true;
      return false;
    };
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatBold), trueOrFalse(holds({"bold", "black", "heavy"}))));
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatItalic), trueOrFalse(holds({"italic", "oblique"}))));
  }
  const auto code = [&](ClassID attribute, int32* number) {
    PMString text;
    if (!find(attribute, &text)) return false;
    *number = WideStringToInt(WideString(text));
    return true;
  };
  int32 number = 0;
  if (code(kTextAttrUnderlineBoss, &number)) xml.Append(MakeXmlAttributeText(WrittenName(kFormatUnderline), trueOrFalse(number == 1)));
  if (code(kTextAttrPositionBoss, &number)) {
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatSuperScript), trueOrFalse(number == 1)));
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatSubScript), trueOrFalse(number == 2)));
  }
  const struct {
    vocabulary::Name name;
    ClassID attribute;
  } measures[] = {{kFormatTrack, kTextAttrTrackingBoss},
                  {kFormatLSpacing, kTextAttrLetterSpacingBoss},
                  {kFormatSkew, kTextAttrSkewBoss},
                  {kFormatBLShift, kTextAttrBaselineShiftBoss},
                  {kFormatLeading, kTextAttrLeadingBoss}};
  for (const auto& measure : measures)
    if (find(measure.attribute, &value)) xml.Append(MakeXmlAttributeText(WrittenName(measure.name), RealToWideString(real(value))));
  if (find(kTextAttrHorizontalScaleBoss, &value) && IsTextScale(real(value)))
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatHScale), RealToWideString(real(value))));
  if (find(kTextAttrVerticalScaleBoss, &value) && IsTextScale(real(value)))
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatVScale), RealToWideString(real(value))));
  if (code(kTextAttrStrikethroughBoss, &number)) xml.Append(MakeXmlAttributeText(WrittenName(kFormatStrike), trueOrFalse(number == 1)));
  if (code(kTextAttrCapitalizationBoss, &number)) {
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatACaps), trueOrFalse(number == 2)));
    xml.Append(MakeXmlAttributeText(WrittenName(kFormatSCaps), trueOrFalse(number == 1)));
  }
  xml.Append(WideString(">"));
  return xml;
}

WideString ExportTextRange(const StoryExportContext& context, const UIDRef& story, int32 start, int32 end) {
  WideString out;
  RangeWriter writer(out);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (model && start >= 0 && start < end) {
    end = std::min(end, model->TotalLength());
    const std::u16string text = model->GetText(start, end - start).GetUTF16();
    InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
    // The local overrides of the open Format element; none open while empty.
    std::map<uint32, PMString> format;
    const auto closeFormat = [&]() {
      if (format.empty()) return;
      writer.Element(CloseElement(kFormatElement));
      format.clear();
    };
    // The Format of the character at the position: the open one kept while the overrides are
    // the same, for text and for the elements of special characters, variables, inline objects
    // and tables alike (the story reader formats what a Format holds, elements included).
    const auto enterFormat = [&](int32 at) {
      std::map<uint32, PMString> overrides = model->GetAttributesAt(at);
      const auto family = overrides.find(kTextAttrFontFamilyBoss.Get());
      if (family != overrides.end()) family->second = FamilyName(story, family->second);
      if (overrides == format) return;
      closeFormat();
      if (overrides.empty()) return;
      writer.Element(ExportFormatOverrides(context, overrides));
      format = overrides;
    };
    for (size_t i = 0; i < text.size();) {
      const int32 position = start + static_cast<int32>(i);
      UTF32TextChar c = text[i];
      size_t width = 1;
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        width = 2;
      }
      // Every step moves on by at least one unit.
      i += width;
      if (c == kTableAnchor) {
        const UIDRef table = tables ? tables->GetTableAt(story, position) : UIDRef();
        if (table.GetUID() == kInvalidUID) continue;
        enterFormat(position);
        writer.Element(WideString(ExportTable(context, story, table)));
        continue;
      }
      if (c == kTextChar_ObjectReplacementCharacter) {
        const UIDRef item(story.GetDataBase(), model->GetAnchoredItem(position));
        InterfacePtr<IAnchoredObjectSettings> anchored(item, kAnchoredObjectSettingsIID);
        if (anchored) {
          const WideString inlineXml = ExportInlineObject(context.flag, item, context.documentRef);
          enterFormat(position);
          writer.Element(inlineXml);
          continue;
        }
        // Text-variable instances stand on anchor characters too.
        WideString variable;
        if (ExportTextVariable(context, variable, story, position)) {
          enterFormat(position);
          writer.Flush();
          out.Append(variable);
        }
        continue;
      }
      WideString special;
      if (ExportSpecialCharacter(context, special, c)) {
        enterFormat(position);
        writer.Flush();
        out.Append(special);
        continue;
      }
      if (!AllowedInXml(c)) continue;
      // One Format element per run of equal local overrides.
      enterFormat(position);
      writer.Text(c);
    }
    writer.Flush();
    out.Append(WideString("]]>"));
    if (!format.empty()) out.Append(CloseElement(kFormatElement));
    return out;
  }
  writer.Flush();
  out.Append(WideString("]]>"));
  return out;
}
