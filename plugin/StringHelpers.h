// Text and number helpers shared by the plug-in's subsystems. They keep no state; texts are
// taken by value unless a helper changes its argument in place. Positions and lengths count
// UTF-16 code units, as the host strings do.
#pragma once

#include <string>

#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "WideString.h"

// a equals b; without the case-sensitive flag both are lower-cased first ("True" equals "true").
bool16 EqualWideStrings(WideString a, WideString b, bool16 caseSensitive);

// True for the empty text and for "null" (case counts: "Null" is not null).
bool16 IsNullOrEmpty(PMString text);

// The text without its last character when that is the one-character separator and the text has
// at least two characters; otherwise the text unchanged.
PMString StripTrailingSeparator(PMString text, PMString separator);

// The part before the first (atFirst set) or the last occurrence of the separator; the whole
// text when it does not occur; "" when it occurs at position 0.
PMString CutAtSeparator(PMString text, PMString separator, bool16 atFirst);

// Replaces the searched text by the replacement, case-sensitive, in place, and always ends. An
// empty searched text, or a replacement equal to it, changes nothing. A shorter replacement is
// applied pass by pass to the first occurrence from the start, so text made by a replacement is
// searched again (with "ab" replaced by "b", "aab" ends as "b"). A replacement as long or longer
// (among them every one that contains the searched text) replaces each occurrence once, left to
// right: " " by "%20" in "a b c" gives "a%20b%20c".
void ReplaceAll(PMString& text, PMString searched, PMString replacement);

// The pieces of the text between one-character separators, in order, empty pieces kept; one
// separator at the very end (not at position 0) is dropped first. Every piece is marked not
// translatable. "a|b|" gives a, b; "a||b" gives a, "", b; "|a" gives "", a.
K2Vector<PMString> SplitString(PMString text, PMString separator);

// Lower-cases both texts (also when nothing is removed), then removes the affix from the start
// (fromStart set: when it stands at position 0) or from the end (fromStart clear: when its first
// occurrence ends the text).
void StripPrefixOrSuffix(PMString& text, PMString& affix, bool16 fromStart);

// The text as a standard-library wide string (code points), up to the first NUL.
std::wstring ToStdWString(PMString text);

// Numbers in text through the host's stringnumeric::FromString; text that is no number gives 0.
int32 WideStringToInt(WideString text);
// A 16-bit integer (the host's 16-bit boolean is the same type), for 16-bit numeric settings.
int16 WideStringToBool(WideString text);
PMReal WideStringToReal(WideString text);
