// Text and number helpers shared by the plug-in's subsystems. They keep no state; texts are
// taken by value unless a helper changes its argument in place. Positions and lengths count
// UTF-16 code units, as the host strings do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "WideString.h"

// a equals b; without the case-sensitive flag both are lower-cased first ("True" equals "true").
bool16 EqualWideStrings(const WideString& a, const WideString& b, bool16 caseSensitive);

// A text the host shows as it is, never looked up in the string tables: file names, ids, values
// of the publish XML and messages made of them.
PMString NonTranslatable(const char* text = "");
PMString NonTranslatable(PMString text);

// True for the empty text and for "null" (case counts: "Null" is not null).
bool16 IsNullOrEmpty(PMString text);

// A new text: the first followed by the second, marked not translatable (ids are joined with it).
PMString ConcatStrings(PMString first, PMString second);

// The text without its last character when that is the one-character separator and the text has
// at least two characters; otherwise the text unchanged.
PMString StripTrailingSeparator(PMString text, PMString separator);

// The part before the first (atFirst set) or the last occurrence of the separator; the whole
// text when it does not occur; "" when it occurs at position 0.
PMString CutAtSeparator(PMString text, PMString separator, bool16 atFirst);

// Replaces the searched text by the replacement, case-sensitive, in place, and always ends. An
// empty searched text, or a replacement equal to it, changes nothing. The first occurrence from
// the start is replaced, pass by pass, until none is left, so text made by a replacement is
// searched again: with "ab" replaced by "b", "aab" ends as "b"; by "ba", "aab" ends as "baa".
// Where that rule would not end (the replacement holds the searched text, or the passes or the
// growth of the text go beyond generous bounds, as "ab" by "bbaa" in "aab" does), each
// occurrence is replaced once, left to right: "." by ".." in "a.b" gives "a..b".
void ReplaceAll(PMString& text, PMString searched, PMString replacement);

// The pieces of the text between one-character separators, in order, empty pieces kept; one
// separator at the very end (not at position 0) is dropped first. Every piece is marked not
// translatable. "a|b|" gives a, b; "a||b" gives a, "", b; "|a" gives "", a.
K2Vector<PMString> SplitString(PMString text, PMString separator);
// The values of a reply joined by the one-character separator, by position: one more than the
// separators it holds, an empty last value kept ("a|" gives a, ""); none for an empty reply. Every
// value is marked not translatable.
K2Vector<PMString> SplitReplyValues(PMString reply, PMString separator);

// Lower-cases both texts (also when nothing is removed), then removes the affix from the start
// (fromStart set: when it stands at position 0) or from the end (fromStart clear: when its first
// occurrence ends the text).
void StripPrefixOrSuffix(PMString& text, PMString& affix, bool16 fromStart);

// The text as a standard-library wide string (code points), up to the first NUL.
std::wstring ToStdWString(PMString text);

// Numbers in text through the host's stringnumeric::FromString; text that is no number gives 0.
int32 WideStringToInt(const WideString& text);
// A 16-bit integer (the host's 16-bit boolean is the same type), for 16-bit numeric settings.
int16 WideStringToBool(const WideString& text);
PMReal WideStringToReal(const WideString& text);

// The name an item is shown by: its display name, else its name, else its id, as a text that is not
// translated again. The name is asked for only when the display name is empty (for some callers
// that is a question to the server).
PMString ShownName(const PMString& displayName, const std::function<PMString()>& name, const PMString& id);

// The text of the key in the session's language (the key itself when the string tables lack it).
PMString Translated(const char* key);
// The text of the key in the session's language followed by the names joined by ", ", as one
// text that is not translated again: a message that lists items by name.
PMString KeyTextWithNames(const char* key, const std::vector<PMString>& names);
// The text of the key in the session's language with its places filled by the parameters,
// followed by the names joined by ", ", as one text that is not translated again. The string
// tables write a place either way: "^n" (n one digit, 1 to 9) or "%n%" (n any number from 1)
// takes the n-th parameter, however many there are; a place whose parameter is not given is left
// empty and a parameter without a place is not shown. One pass: what a parameter puts in is not
// searched again.
PMString KeyTextWithParameters(const char* key, const std::vector<PMString>& parameters,
                               const std::vector<PMString>& names = {});
