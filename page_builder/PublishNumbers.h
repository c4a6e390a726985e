// Numbers of the publish XML, read by what they stand for: the one rule for every number the
// builders read. A text is a number only when the whole of it is one decimal number (white space
// around it allowed), so "0x10", "2,5e2", "10mm", "nan" and "inf" are none. The number must be
// finite and, once a length in millimetres is converted to points, lie within what the host takes
// for its kind. Anything else is refused: the caller goes on without the value (it says what it
// does instead) and reports the refusal, naming the element, the attribute and the text.
#pragma once

#include <cstddef>

#include "HostTypes.h"
#include "PMReal.h"
#include "PMString.h"
#include "WideString.h"

class IIDXMLElement;
class MillimetreUnit;

enum class NumberKind : uint8 {
  kLength,        // a position, size, offset or point coordinate: within the page bounds,
                  // kMaxLayoutCoordinate points either side
  kAngle,         // degrees: any finite number, taken modulo 360 (a huge angle would overflow on
                  // its way to radians)
  kScale,         // a scale factor from kMinScaleFactor to kMaxScaleFactor in size, either sign (a
                  // smaller one leaves an item that cannot be inverted)
  kPageLength,    // a page's width or height: kMinPageLength to kMaxLayoutCoordinate points
  kPageDistance,  // a margin, bleed, row height or column width: 0 to kMaxLayoutCoordinate points
  kTint,          // a tint or an opacity: 0 to kMaxTint percent
  kStrokeWeight,  // 0 to kMaxStrokeWeight points
  kCornerRadius,  // 0 to kMaxCornerRadius points
  kWrapOffset,    // kMaxWrapOffset points either side
  kCropAmount,    // kMaxCropAmount points either side
  kMiterLimit,    // 0 to kMaxMiterLimit
  kPointSize,     // a font size: kMinPointSize to kMaxPointSize points
  kDuration,      // an animation's duration: 0 to kMaxAnimationDuration seconds
  kCount,         // how many rows a table repeats or a cell spans: a whole number from 0 up
  kCountFromOne,  // how often an animation plays, how many rows or columns a table has: a whole
                  // number from 1 up
  kRgbComponent,  // a swatch's red, green or blue: 0 to 255
  kPercentage,    // a swatch's cyan, magenta, yellow or black: 0 to 100
  kReal,          // any finite number
  kWholeNumber,   // a whole number of 32 bits (no point, no exponent)
  kFrameRate,     // a SWF's frames a second: a whole number from 1 to kMaxFrameRate
};
enum class NumberRead : uint8 { kAbsent, kRead, kRefused };

// A SWF keeps its frame rate in one byte of whole frames a second.
constexpr double kMaxFrameRate = 255;
constexpr double kMinScaleFactor = 0.001;
constexpr double kMaxScaleFactor = 1000.0;

// Whether numbers of the kind are lengths, which a millimetre text gives in millimetres.
bool IsLengthKind(NumberKind kind);

// The text as a number of the kind: kAbsent (value unchanged) for the empty text; kRefused (value
// unchanged) for text that is no number or a number the kind does not take; else kRead with the
// value (a length converted from millimetres when millimetres is set, through the unit when one
// is given, else through MillimetresToPoints; an angle taken modulo 360).
NumberRead ReadNumberText(const WideString& text, NumberKind kind, bool16 millimetres, PMReal& value,
                          const MillimetreUnit* unit = nullptr);

// What the kind takes, as a refusal says it: "is no length within the page bounds (1000000000
// points either side)", "is no tint from 0 to 100 percent" ...
PMString NumberRule(NumberKind kind);

// How the refusals name an attribute: `<tag> <name>="<text>"`, the text cut to 40 characters.
PMString AttributeText(const WideString& tag, const char* name, const WideString& text);
// How they name an element: the label, then the element's ` Name="..."`, else its
// ` QuorvaneID="..."` where it has one.
PMString ElementNamed(const PMString& label, const IIDXMLElement* xml);

// The start of a text as a message quotes what it leaves out or cannot show: each run of blanks,
// paragraph and line ends, tabs and other control characters one blank, anchored objects left
// out, blanks at either end dropped; at most 40 characters (a surrogate pair kept whole), "..."
// after a text cut there.
PMString QuotedStart(const WideString& text);

// The refusal of a text: `<tag> <name>="<text>" <rule>; <unused>`, or, for one field of a list
// the attribute holds, `<tag> <name>="<text>": "<field>" <rule>; <unused>`. Texts are cut to 40
// characters.
PMString RefusedNumberMessage(const WideString& tag, const char* name, const WideString& text, NumberKind kind,
                              const char* unused, const WideString* field = nullptr);

// A word of an enumeration of the publish XML and its value.
struct NamedValue {
  const char* name;
  int32 value;
};
// The value of the first entry whose name equals the text (exactly, or in any case); false, with
// the value left as it is, when none does.
bool FindNamedValue(const NamedValue* table, size_t count, const WideString& text, bool16 caseSensitive, int32* value);
template <size_t N>
bool FindNamedValue(const NamedValue (&table)[N], const WideString& text, bool16 caseSensitive, int32* value) {
  return FindNamedValue(table, N, text, caseSensitive, value);
}
// The name of the first entry of the value, the way back; null when none has it.
const char* NameOfValue(const NamedValue* table, size_t count, int32 value);

// Named values of the publish XML (an enumeration's words) are compared as each reader compares
// them; a text that names none of them is refused the same way: `<tag> <name>="<text>" is none
// of <values>; <used>` (the text cut to 40 characters), and the reader goes on with what it uses
// without it.
PMString UnknownValueMessage(const WideString& tag, const char* name, const WideString& text, const char* values,
                             const PMString& used);

// True/False attributes of the publish XML read by one rule: the two words of the attribute
// ("True" and "False"; "Yes" and "No" for the anchoring flags of inline objects, "1" and "0" for
// the text-wrap flags) as its reader compares them: in any case (most of them), exactly, or
// contained in the text, exact case (switches whose text may carry more). An empty text (an absent
// attribute) gives otherwise, and so does any other text, which sets *other: the reader reports it
// (FlagErrorMessage) and goes on with otherwise.
enum class FlagWords { kAnyCase, kExactCase, kContained, kYesNo, kOneZero };
bool ReadFlagText(const WideString& value, bool otherwise, FlagWords words = FlagWords::kAnyCase,
                  bool* other = nullptr);
// `<tag> <name>="<text>" is neither True nor False; <used>` (the text as AttributeText shows it;
// the words are the attribute's).
PMString FlagErrorMessage(const WideString& tag, const char* name, const WideString& text, const PMString& used,
                          FlagWords words = FlagWords::kAnyCase);
inline PMString UnknownValueMessage(const WideString& tag, const char* name, const WideString& text, const char* values,
                                    const char* used) {
  return UnknownValueMessage(tag, name, text, values, PMString(used, kFalse));
}
