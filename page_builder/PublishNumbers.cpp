/*
 * Turns attribute texts of the publish XML into numbers, named values and flags, and words the
 * messages for the texts it does not take. ReadNumberText tests a number against the bounds RuleOf
 * gives for its kind, and NumberRule puts the same rule into words, with fixed phrases for a few
 * kinds. The readers report nothing themselves: they answer with a result code or a flag, and the
 * caller then passes the same kind or flag words to the message function, together with what it
 * uses instead. Nothing is kept between calls.
 */
#include "page_builder/PublishNumbers.h"

#include <cmath>

#include "IGeometry.h"
#include "IGraphicAttributeUtils.h"
#include "IInteractive.h"
#include "IXMLElement.h"
#include "IPageItem.h"
#include "ITextAttributes.h"
#include "ITextWrap.h"
#include "StringNumeric.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"

namespace {

// What a kind takes: its bounds (in points for a length), whether they bound its size (either
// sign), and how a refusal names it.
struct KindRule {
  double low;
  double high;
  // When set, the absolute value is tested against low and high, so low then bounds how small the
  // number may be in size.
  bool eitherSign;
  const char* noun;  // "length", "tint" ...
  const char* unit;  // " points", " percent" or ""
};

// One table for both the test and the message. The 0 to 0 of kAngle, kReal and kWholeNumber is no
// range: Unbounded names these kinds so that it is not tested. A new kind without bounds has to be
// added there too, or it would take nothing but 0.
KindRule RuleOf(NumberKind kind) {
  switch (kind) {
    case NumberKind::kLength: return {0, kMaxLayoutCoordinate, true, "length", " points"};
    case NumberKind::kAngle: return {0, 0, true, "angle", ""};
    // The one kind with either sign and a low bound above 0: -0.5 is taken for its size 0.5, while
    // 0 is refused.
    case NumberKind::kScale: return {kMinScaleFactor, kMaxScaleFactor, true, "scale factor", ""};
    case NumberKind::kPageLength: return {kMinPageLength, kMaxLayoutCoordinate, false, "page length", " points"};
    case NumberKind::kPageDistance: return {0, kMaxLayoutCoordinate, false, "distance", " points"};
    case NumberKind::kTint: return {0, kMaxTint, false, "tint", " percent"};
    case NumberKind::kStrokeWeight: return {0, kMaxStrokeWeight, false, "stroke weight", " points"};
    case NumberKind::kCornerRadius: return {0, kMaxCornerRadius, false, "corner radius", " points"};
    case NumberKind::kWrapOffset: return {0, kMaxWrapOffset, true, "wrap offset", " points"};
    case NumberKind::kCropAmount: return {0, kMaxCropAmount, true, "crop amount", " points"};
    case NumberKind::kMiterLimit: return {0, kMaxMiterLimit, false, "miter limit", ""};
    case NumberKind::kPointSize: return {kMinPointSize, kMaxPointSize, false, "font size", " points"};
    case NumberKind::kDuration: return {0, kMaxAnimationDuration, false, "duration", " seconds"};
    // The upper bound is the largest int32, so a count that was read can be cast to int32 without
    // overflow.
    case NumberKind::kCount: return {0, 2147483647.0, false, "count", ""};
    case NumberKind::kCountFromOne: return {1, 2147483647.0, false, "count", ""};
    case NumberKind::kRgbComponent: return {0, 255, false, "RGB component", ""};
    case NumberKind::kPercentage: return {0, 100, false, "percentage", ""};
    case NumberKind::kReal: return {0, 0, true, "number", ""};
    case NumberKind::kWholeNumber: return {0, 0, true, "whole number", ""};
    // The noun carries its own explanation, so the message reads "is no frame rate, a whole number
    // from 1 to 255 frames a second".
    case NumberKind::kFrameRate: return {1, kMaxFrameRate, false, "frame rate, a whole number", " frames a second"};
  }
  // The switch names every enumerator; this return serves only a value outside them.
  return {0, 0, true, "number", ""};
}

// Kinds bounded only by being finite (or whole).
bool Unbounded(NumberKind kind) {
  return kind == NumberKind::kAngle || kind == NumberKind::kReal || kind == NumberKind::kWholeNumber;
}

// The text cut to 40 characters.
PMString Shown(const WideString& text) {
  PMString shown(text);
  shown.SetTranslatable(kFalse);
  // A text of 41 characters becomes its first 40 and "...", one of exactly 40 stays whole.
  if (shown.CharCount() > 40) {
    shown = shown.Substring(0, 40);
    shown.Append(NonTranslatable("..."));
  }
  return shown;
}

}  // namespace

// Stroke weights and font sizes are bounded in points but are not listed: under a millimetre
// setting a stroke weight of "2" stays 2 points.
bool IsLengthKind(NumberKind kind) {
  switch (kind) {
    case NumberKind::kLength:
    case NumberKind::kPageLength:
    case NumberKind::kPageDistance:
    case NumberKind::kCornerRadius:
    case NumberKind::kWrapOffset:
    case NumberKind::kCropAmount: return true;
    default: return false;
  }
}

// Works on local copies and assigns value only just before answering kRead, so a caller can put
// its default into value first and keep it on kAbsent and kRefused.
NumberRead ReadNumberText(const WideString& text, NumberKind kind, bool16 millimetres, PMReal& value,
                          const MillimetreUnit* unit) {
  if (text.IsEmpty()) return NumberRead::kAbsent;
  // Whole kinds go through the int32 conversion, so "12.0" is refused rather than rounded. They
  // return from this block and are not converted from millimetres.
  if (kind == NumberKind::kWholeNumber || kind == NumberKind::kCount || kind == NumberKind::kCountFromOne ||
      kind == NumberKind::kFrameRate) {
    int32 whole = 0;
    if (stringnumeric::FromString(text, whole) != kSuccess) return NumberRead::kRefused;
    // kWholeNumber is left out because its rule of 0 to 0 would refuse everything but 0. For
    // kCountFromOne "0" is refused, for kFrameRate "256".
    if (kind != NumberKind::kWholeNumber && (whole < RuleOf(kind).low || whole > RuleOf(kind).high)) return NumberRead::kRefused;
    value = whole;
    return NumberRead::kRead;
  }
  PMReal number = 0.0;
  if (stringnumeric::FromString(text, number, 15) != kSuccess) return NumberRead::kRefused;
  // Checked after the conversion: 1e307 millimetres is finite, its points are not.
  double checked = number;
  if (millimetres && IsLengthKind(kind)) checked = unit ? unit->ToPoints(number) : MillimetresToPoints(number);
  // Has to come before the range test: a NaN is neither below low nor above high and would pass
  // it.
  if (!std::isfinite(checked)) return NumberRead::kRefused;
  if (kind == NumberKind::kAngle) {
    // The remainder keeps the sign of the angle: 725 gives 5, -450 gives -90, 360 gives 0.
    checked = std::fmod(checked, 360.0);
  } else if (!Unbounded(kind)) {
    const KindRule rule = RuleOf(kind);
    // A wrap offset of -5 is measured as 5 and can pass; a tint of -5 is measured as it is and
    // falls below 0.
    const double measured = rule.eitherSign ? std::fabs(checked) : checked;
    if (measured < rule.low || measured > rule.high) return NumberRead::kRefused;
  }
  // Assigns the converted number with its sign, not the size that was measured.
  value = checked;
  return NumberRead::kRead;
}

// The answer continues a sentence begun with the attribute and its text, hence the leading "is
// no". Kinds whose bounds would read wrongly, such as an angle "from 0 to 0", have their own
// wording and return early.
PMString NumberRule(NumberKind kind) {
  const KindRule rule = RuleOf(kind);
  PMString text = NonTranslatable("is no ");
  switch (kind) {
    case NumberKind::kLength:
      text.Append(NonTranslatable("length within the page bounds ("));
      text.AppendNumber(rule.high);
      text.Append(NonTranslatable(" points either side)"));
      return text;
    case NumberKind::kAngle: text.Append(NonTranslatable("finite angle")); return text;
    case NumberKind::kReal: text.Append(NonTranslatable("finite number")); return text;
    case NumberKind::kWholeNumber: text.Append(NonTranslatable("whole number")); return text;
    case NumberKind::kCount: text.Append(NonTranslatable("count, a whole number from 0 up")); return text;
    case NumberKind::kCountFromOne: text.Append(NonTranslatable("count, a whole number from 1 up")); return text;
    default: break;
  }
  text.Append(NonTranslatable(rule.noun));
  // Of the kinds that get this far, wrap offsets and crop amounts take this form; a scale factor
  // has a low bound above 0 and goes on to the range below.
  if (rule.eitherSign && rule.low == 0) {
    text.Append(NonTranslatable(" within "));
    text.AppendNumber(rule.high);
    text.Append(NonTranslatable(rule.unit));
    text.Append(NonTranslatable(" either side"));
    return text;
  }
  text.Append(NonTranslatable(" from "));
  text.AppendNumber(rule.low);
  text.Append(NonTranslatable(" to "));
  text.AppendNumber(rule.high);
  text.Append(NonTranslatable(rule.unit));
  if (rule.eitherSign) text.Append(NonTranslatable(" in size"));
  return text;
}

// Builds the quotation in one pass over the UTF-16 units, then looks at the rest only to decide on
// the "...". A blank is not written when met but owed until a shown character follows, which folds
// runs and drops blanks at the start: two blanks, "ab", two tabs and "c" give "ab c".
PMString QuotedStart(const WideString& text) {
  constexpr size_t kShownCharacters = 40;
  const std::u16string& units = text.GetUTF16();
  std::u16string shown;
  size_t characters = 0;
  bool blank = false;  // a blank is owed before the next character shown
  size_t i = 0;
  for (; i < units.size() && characters < kShownCharacters; ++i) {
    const char16_t c = units[i];
    // U+FFFC stands for an anchored object. Skipping it leaves an owed blank owed, so blanks on
    // both sides of an anchor still become one.
    if (c == 0xFFFC) continue;
    if (c <= 0x20 || c == 0x85 || c == 0xA0 || c == 0x2028 || c == 0x2029) {
      blank = !shown.empty();
      continue;
    }
    if (blank) {
      shown.push_back(u' ');
      ++characters;
      blank = false;
      // The blank may be the 40th character. Leaving here keeps i on the character not shown, so
      // the loop below finds it and marks the cut; the blank itself is dropped from the end
      // afterwards.
      if (characters == kShownCharacters) break;
    }
    shown.push_back(c);
    // The low half of a surrogate pair is taken along and the pair counts as one character, so the
    // limit cannot split it. An unpaired half is copied as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      shown.push_back(units[++i]);
    ++characters;
  }
  // Cut when anything but blanks and anchors is left.
  bool cut = false;
  // Goes on from where the first loop stopped. The test must name the same characters as the
  // skipping tests above; otherwise "..." would follow a text of which only blanks are left.
  for (; i < units.size() && !cut; ++i) {
    const char16_t c = units[i];
    cut = !(c == 0xFFFC || c <= 0x20 || c == 0x85 || c == 0xA0 || c == 0x2028 || c == 0x2029);
  }
  while (!shown.empty() && shown.back() == u' ') shown.pop_back();
  PMString quoted(std::move(shown));
  quoted.SetTranslatable(kFalse);
  if (cut) quoted.Append(NonTranslatable("..."));
  return quoted;
}

// With an empty tag the result starts with the blank, which lets ElementNamed append it straight
// to its label.
PMString AttributeText(const WideString& tag, const char* name, const WideString& text) {
  PMString message(tag);
  message.SetTranslatable(kFalse);
  message.Append(NonTranslatable(" "));
  message.Append(NonTranslatable(name));
  message.Append(NonTranslatable("=\""));
  message.Append(Shown(text));
  message.Append(NonTranslatable("\""));
  return message;
}

// Only one attribute is named: an empty Name counts as missing and QuorvaneID is tried next. With
// a null element, or neither attribute filled, the label stands alone.
PMString ElementNamed(const PMString& label, const IIDXMLElement* xml) {
  PMString text(label);
  text.SetTranslatable(kFalse);
  WideString value;
  for (const char* name : {"Name", "QuorvaneID"})
    if (xml && xml->FindAttribute(name, &value) && !value.IsEmpty()) {
      text.Append(AttributeText(WideString(), name, value));
      break;
    }
  return text;
}

PMString RefusedNumberMessage(const WideString& tag, const char* name, const WideString& text, NumberKind kind,
                              const char* unused, const WideString* field) {
  PMString message = AttributeText(tag, name, text);
  message.Append(NonTranslatable(" "));
  // A field that is the whole attribute text is not quoted a second time.
  if (field && !(*field == text)) {
    // Takes off the blank just added, so that the colon follows the closing quote: P="1 x": "x" is
    // no ...
    message.Remove(message.CharCount() - 1);
    message.Append(NonTranslatable(": \""));
    message.Append(Shown(*field));
    message.Append(NonTranslatable("\" "));
  }
  message.Append(NumberRule(kind));
  message.Append(NonTranslatable("; "));
  message.Append(NonTranslatable(unused));
  return message;
}

bool FindNamedValue(const NamedValue* table, size_t count, const WideString& text, bool16 caseSensitive, int32* value) {
  for (size_t i = 0; i < count; ++i)
    if (EqualWideStrings(text, WideString(table[i].name), caseSensitive)) {
      *value = table[i].value;
      return true;
    }
  return false;
}

// Where several names share a value, the order of the table decides which one comes back. The null
// for an unknown value has to be checked before the name is used as text.
const char* NameOfValue(const NamedValue* table, size_t count, int32 value) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].value == value) return table[i].name;
  return nullptr;
}

PMString UnknownValueMessage(const WideString& tag, const char* name, const WideString& text, const char* values,
                             const PMString& used) {
  PMString message = AttributeText(tag, name, text);
  message.Append(NonTranslatable(" is none of "));
  message.Append(NonTranslatable(values));
  message.Append(NonTranslatable("; "));
  message.Append(used);
  return message;
}

namespace {
// The two words of a kind of flag, "yes" first.
struct FlagWordPair {
  const char* yes;
  const char* no;
};
FlagWordPair WordsOf(FlagWords words) {
  switch (words) {
    case FlagWords::kYesNo: return {"Yes", "No"};
    case FlagWords::kOneZero: return {"1", "0"};
    default: return {"True", "False"};
  }
}
}  // namespace

// other is optional and is cleared first, so a caller may reuse one variable for several flags. An
// empty text returns before it can be set, which keeps an absent attribute from being reported.
bool ReadFlagText(const WideString& value, bool otherwise, FlagWords words, bool* other) {
  if (other) *other = false;
  if (value.IsEmpty()) return otherwise;
  const FlagWordPair pair = WordsOf(words);
  const WideString yes(pair.yes), no(pair.no);
  switch (words) {
    case FlagWords::kAnyCase:
    case FlagWords::kYesNo:
      if (EqualWideStrings(value, yes, kFalse)) return true;
      if (EqualWideStrings(value, no, kFalse)) return false;
      break;
    case FlagWords::kExactCase:
    case FlagWords::kOneZero:
      if (value == yes) return true;
      if (value == no) return false;
      break;
    // The case counts here: "FALSE" contains neither word and ends as an unknown text, with
    // otherwise as the answer.
    case FlagWords::kContained:
      // "False" decides where both are contained: such switches are on unless it is there.
      if (value.IndexOf(no) >= 0) return false;
      if (value.IndexOf(yes) >= 0) return true;
      break;
  }
  // Reached only by a text that matched neither word.
  if (other) *other = true;
  return otherwise;
}

// Pass the same words as to ReadFlagText; with the default, a "1" or "0" flag would be reported as
// neither True nor False.
PMString FlagErrorMessage(const WideString& tag, const char* name, const WideString& text, const PMString& used,
                          FlagWords words) {
  const FlagWordPair pair = WordsOf(words);
  PMString message = AttributeText(tag, name, text);
  message.Append(NonTranslatable(" is neither "));
  message.Append(NonTranslatable(pair.yes));
  message.Append(NonTranslatable(" nor "));
  message.Append(NonTranslatable(pair.no));
  message.Append(NonTranslatable("; "));
  message.Append(used);
  return message;
}
