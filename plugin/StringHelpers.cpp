#include "plugin/StringHelpers.h"

#include "StringNumeric.h"

bool16 EqualWideStrings(WideString a, WideString b, bool16 caseSensitive) {
  if (!caseSensitive) {
    a.ToLower();
    b.ToLower();
  }
  return a == b ? kTrue : kFalse;
}

bool16 IsNullOrEmpty(PMString text) {
  if (text.CharCount() <= 0 || text.IsEmpty()) return kTrue;
  // Equality looks at the text only, so the literal's translation flags do not matter here.
  const PMString nullText("null", kFalse);
  return text == nullText ? kTrue : kFalse;
}

PMString StripTrailingSeparator(PMString text, PMString separator) {
  if (separator.CharCount() != 1 || text.CharCount() < 2) return text;
  if (text[text.CharCount() - 1] == separator[0]) text.Remove(text.CharCount() - 1, 1);
  return text;
}

PMString CutAtSeparator(PMString text, PMString separator, bool16 atFirst) {
  if (separator.IsEmpty()) return text;
  const int32 at = atFirst ? text.IndexOf(separator) : text.LastIndexOf(separator);
  if (at < 0) return text;
  PMString part = text.Substring(0, at);
  part.SetTranslatable(kFalse);
  return part;
}

void ReplaceAll(PMString& text, PMString searched, PMString replacement) {
  if (searched.IsEmpty() || searched == replacement) return;
  if (replacement.CharCount() < searched.CharCount()) {
    // Each pass takes the first occurrence from the start again, so an occurrence that a
    // replacement forms with its neighbours is replaced too; the text gets shorter on every
    // pass, so this ends.
    for (int32 at = text.IndexOf(searched); at >= 0; at = text.IndexOf(searched)) {
      text.Remove(at, searched.CharCount());
      text.Insert(replacement, at);
    }
    return;
  }
  // A replacement as long as the searched text or longer could make new occurrences without end
  // (always when it contains the searched text): each occurrence is replaced once, left to
  // right, and the search goes on after the inserted text.
  int32 at = text.IndexOf(searched);
  while (at >= 0) {
    text.Remove(at, searched.CharCount());
    text.Insert(replacement, at);
    at = text.IndexOf(searched, at + replacement.CharCount());
  }
}

K2Vector<PMString> SplitString(PMString text, PMString separator) {
  K2Vector<PMString> pieces;
  if (separator.IsEmpty()) {
    text.SetTranslatable(kFalse);
    pieces.push_back(text);
    return pieces;
  }
  const UTF16TextChar sep = separator[0];
  const int32 last = text.CharCount() - 1;
  if (last > 0 && text[last] == sep) text.Remove(last, 1);

  int32 start = 0;
  for (int32 at = text.IndexOf(sep, start); at >= 0; at = text.IndexOf(sep, start)) {
    pieces.push_back(text.Substring(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.Substring(start));
  for (PMString& piece : pieces) piece.SetTranslatable(kFalse);
  return pieces;
}

void StripPrefixOrSuffix(PMString& text, PMString& affix, bool16 fromStart) {
  text.ToLower();
  affix.ToLower();
  if (affix.IsEmpty()) return;
  if (fromStart) {
    if (text.IndexOf(affix) == 0) text.Remove(0, affix.CharCount());
    return;
  }
  const int32 at = text.IndexOf(affix);
  if (at >= 0 && at + affix.CharCount() == text.CharCount()) text.Remove(at, affix.CharCount());
}

std::wstring ToStdWString(PMString text) {
  std::wstring wide = text.GetWString();
  const std::wstring::size_type nul = wide.find(L'\0');
  if (nul != std::wstring::npos) wide.resize(nul);
  return wide;
}

int32 WideStringToInt(WideString text) {
  int32 value = 0;
  stringnumeric::FromString(text, value);
  return value;
}

int16 WideStringToBool(WideString text) {
  int16 value = 0;
  stringnumeric::FromString(text, value);
  return value;
}

PMReal WideStringToReal(WideString text) {
  PMReal value = 0.0;
  stringnumeric::FromString(text, value, 15);
  return value;
}
