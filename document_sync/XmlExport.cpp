#include "document_sync/XmlExport.h"

#include "StringNumeric.h"

void AppendPair(AttrPairList& list, const char* name, const WideString& value) {
  list.push_back(AttrPair{WideString(name), value});
}

void AppendPair(AttrPairList& list, const char* name, const PMString& value) {
  AppendPair(list, name, WideString(value));
}

void AppendPairs(AttrPairList& list, const AttrPairList& more) { list.insert(list.end(), more.begin(), more.end()); }

WideString IntToWideString(int32 value) { return stringnumeric::ToString(static_cast<double>(value), 0); }

// Number form of every real the exporters write (the host's precision-15 form and its default
// precision -1 alike): the readers convert text with stringnumeric::FromString at precision 15,
// so the shortest text that reads back to the value is taken when it reads back to the same
// value as the 15-digit text does; otherwise the 15-digit text itself. "25.4", never
// "25.399999999999999".
WideString RealToWideString(PMReal value) {
  const double number = value;
  const WideString shortest = stringnumeric::ToString(number, -1);
  const WideString fifteen = stringnumeric::ToString(number, 15);
  PMReal fromShortest = 0.0, fromFifteen = 0.0;
  if (stringnumeric::FromString(shortest, fromShortest) == kSuccess &&
      stringnumeric::FromString(fifteen, fromFifteen) == kSuccess && double(fromShortest) == double(fromFifteen))
    return shortest.CharCount() <= fifteen.CharCount() ? shortest : fifteen;
  return fifteen;
}

PMString RealText(PMReal value) {
  PMString text(RealToWideString(value));
  text.SetTranslatable(kFalse);
  return text;
}

namespace {
thread_local CharactersLeftOut* gLeftOut = nullptr;
}  // namespace

CharactersLeftOut::CharactersLeftOut() : fOuter(gLeftOut) { gLeftOut = this; }
CharactersLeftOut::~CharactersLeftOut() {
  gLeftOut = fOuter;
  if (fOuter) fOuter->fCount += fCount;
}
void CharactersLeftOut::Note() {
  if (gLeftOut) ++gLeftOut->fCount;
}

WideString DropCharactersXmlDisallows(const WideString& text) {
  std::u16string kept;
  const std::u16string& units = text.GetUTF16();
  kept.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      kept.push_back(unit);
      kept.push_back(units[++i]);
    } else if (AllowedInXml(unit)) {
      kept.push_back(unit);
    } else {
      CharactersLeftOut::Note();
    }
  }
  return WideString(kept);
}

PMString EscapeXmlText(const PMString& text) {
  // The table is consulted in this order for every character.
  static const struct {
    char16_t character;
    const char* replacement;
  } kEscapes[] = {{u'<', "&lt;"},  {u'>', "&gt;"},    {u'&', "&amp;"},   {u'\'', "&apos;"},
                  {u'"', "&quot;"}, {u'\t', "&#9;"}, {u'\n', "&#10;"}, {u'\r', "&#13;"}};
  // Tabs, line feeds and returns as character references: in an attribute value an XML reader
  // turns them, written raw, into blanks.
  std::u16string out;
  const std::u16string& in = text.GetUTF16();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t unit = in[i];
    // A surrogate pair is one character: both halves are copied together, never matched.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      out.push_back(unit);
      out.push_back(in[++i]);
      continue;
    }
    if (!AllowedInXml(unit)) {
      CharactersLeftOut::Note();
      continue;
    }
    bool replaced = false;
    for (const auto& escape : kEscapes) {
      if (unit != escape.character) continue;
      for (const char* p = escape.replacement; *p; ++p) out.push_back(static_cast<char16_t>(*p));
      replaced = true;
      break;
    }
    if (!replaced) out.push_back(unit);
  }
  PMString result(out);
  result.SetTranslatable(kFalse);
  return result;
}

PMString MakeAttrXml(const PMString& name, const PMString& value) {
  PMString xml("<attr name=\"", kFalse);
  xml.Append(EscapeXmlText(name));
  xml.Append("\" value=\"");
  xml.Append(EscapeXmlText(value));
  xml.Append("\" />");
  return xml;
}

PMString MakeAttrsXml(const AttrPairList& pairs) {
  PMString xml;
  xml.SetTranslatable(kFalse);
  for (const AttrPair& pair : pairs) xml.Append(MakeAttrXml(PMString(pair.name), PMString(pair.value)));
  return xml;
}
