#include "document_helpers/StringHelpers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "StringNumeric.h"

bool16 EqualWideStrings(const WideString& a, const WideString& b, bool16 caseSensitive) {
  if (caseSensitive) return a == b ? kTrue : kFalse;
  // Lower-casing keeps every code unit in its place, so texts of different lengths never match;
  // the comparison without case folds unit by unit, as ToLower does, without copies.
  return a.CharCount() == b.CharCount() && a.Compare(kFalse, b) == 0 ? kTrue : kFalse;
}

PMString NonTranslatable(const char* text) { return PMString(text, kFalse); }

PMString NonTranslatable(PMString text) {
  text.SetTranslatable(kFalse);
  return text;
}

PMString ConcatStrings(PMString first, PMString second) {
  first.Append(second);
  first.SetTranslatable(kFalse);
  return first;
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

namespace {

// The rule of ReplaceAll on a copy of the text: replace the first occurrence, search again from
// the start, until none is left. Before the replaced occurrence there was none, so the next
// search starts where a new occurrence could first overlap the inserted text; the result is that
// of searching from the start. A replacement shorter than the searched text shortens the text on
// every pass, so the rule ends. Otherwise a pass can form new occurrences with its neighbours and
// the rule may go on for ever ("ab" by "bbaa" in "aab" does, although the replacement does not
// hold "ab"): false, and the text is left as it was, when the passes or the text's growth go
// beyond bounds that every replacement forming no new occurrences stays far below.
bool ReplaceFirstOccurrenceUntilNone(std::u16string& text, const std::u16string& searched,
                                     const std::u16string& replacement) {
  const size_t n = text.size();
  const size_t s = searched.size();
  const size_t r = replacement.size();
  const bool shrinks = r < s;
  // Passes of a replacement as long as the searched text: the length stays, so only the count
  // bounds them; (n + 1)^2 covers texts whose occurrences move one place per pass ("ab" by "ba").
  const size_t maxPasses = std::min<size_t>(std::max<size_t>((n + 1) * (n + 1), 4096), size_t{1} << 24);
  // Growth of a longer replacement: sixteen times what replacing every occurrence once adds.
  const size_t maxLength = shrinks ? n : n + (r - s) * (16 * (n / s + 1) + 1024);
  std::u16string work = text;
  size_t passes = 0;
  for (size_t at = work.find(searched); at != std::u16string::npos;
       at = work.find(searched, at >= s - 1 ? at - (s - 1) : 0)) {
    if (!shrinks && (++passes > maxPasses || work.size() > maxLength)) return false;
    work.replace(at, s, replacement);
  }
  text = std::move(work);
  return true;
}

}  // namespace

void ReplaceAll(PMString& text, PMString searched, PMString replacement) {
  if (searched.IsEmpty() || searched == replacement) return;
  if (text.IndexOf(searched) < 0) return;
  // A replacement that holds the searched text leaves an occurrence after every pass: the rule
  // never ends. Only then, or when the rule goes beyond its bounds, is each occurrence replaced
  // once, left to right, the search going on after the inserted text.
  if (replacement.IndexOf(searched) < 0) {
    std::u16string result = text.GetUTF16();
    if (ReplaceFirstOccurrenceUntilNone(result, searched.GetUTF16(), replacement.GetUTF16())) {
      // Through Remove and Insert, so that the text keeps its translation flags.
      text.Remove(0, text.CharCount());
      text.Insert(PMString(std::move(result)), 0);
      return;
    }
  }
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

K2Vector<PMString> SplitReplyValues(PMString reply, PMString separator) {
  if (reply.IsEmpty()) return K2Vector<PMString>();
  // SplitString drops one separator at the very end; the one appended here stands for it.
  reply.Append(separator);
  return SplitString(reply, separator);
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

int32 WideStringToInt(const WideString& text) {
  int32 value = 0;
  stringnumeric::FromString(text, value);
  return value;
}

int16 WideStringToBool(const WideString& text) {
  int16 value = 0;
  stringnumeric::FromString(text, value);
  return value;
}

PMReal WideStringToReal(const WideString& text) {
  PMReal value = 0.0;
  stringnumeric::FromString(text, value, 15);
  return value;
}

PMString ShownName(const PMString& displayName, const std::function<PMString()>& name, const PMString& id) {
  PMString shown = displayName;
  if (shown.IsEmpty()) shown = name();
  if (shown.IsEmpty()) shown = id;
  shown.SetTranslatable(kFalse);
  return shown;
}

PMString Translated(const char* key) {
  PMString text(key);
  text.Translate();
  return text;
}

PMString KeyTextWithNames(const char* key, const std::vector<PMString>& names) {
  PMString message(key);
  message.Translate();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) message.Append(PMString(", ", kFalse));
    message.Append(names[i]);
  }
  message.SetTranslatable(kFalse);
  return message;
}

PMString KeyTextWithParameters(const char* key, const std::vector<PMString>& parameters,
                               const std::vector<PMString>& names) {
  PMString text(key);
  text.Translate();
  const std::u16string& format = text.GetUTF16();
  const auto parameter = [&parameters](size_t number) {
    return number >= 1 && number <= parameters.size() ? parameters[number - 1].GetUTF16() : std::u16string();
  };
  std::u16string filled;
  for (size_t at = 0; at < format.size();) {
    if (format[at] == u'^' && at + 1 < format.size() && format[at + 1] >= u'1' && format[at + 1] <= u'9') {
      filled += parameter(static_cast<size_t>(format[at + 1] - u'0'));
      at += 2;
      continue;
    }
    if (format[at] == u'%') {
      size_t end = at + 1;
      size_t number = 0;
      // A number past every parameter stays past them, however long it is written.
      for (; end < format.size() && format[end] >= u'0' && format[end] <= u'9'; ++end)
        number = std::min(number * 10 + static_cast<size_t>(format[end] - u'0'), parameters.size() + 1);
      if (end > at + 1 && end < format.size() && format[end] == u'%' && number >= 1) {
        filled += parameter(number);
        at = end + 1;
        continue;
      }
    }
    filled.push_back(format[at++]);
  }
  PMString message(std::move(filled));
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) message.Append(PMString(", ", kFalse));
    message.Append(names[i]);
  }
  message.SetTranslatable(kFalse);
  return message;
}
