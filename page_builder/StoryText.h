// The text operations under the story readers: inserting a text (plain, in given styles, or as a
// paragraph in a named style) or the anchor character into a story, reading the text of a range,
// and making and reporting a missing paragraph or character style.
#pragma once

#include "ITextAttributes.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

class AttributeReader;
class IIDXMLElement;
class PageContentBuilder;

// Inserts the text at the position (not moved) through the text model's insert command: the
// host's error code; 1 without a text model, and without inserting at a position between the
// two halves of a surrogate pair. An empty text inserts nothing and succeeds.
ErrorCode InsertText(const UIDRef& story, const PMString& text, int32& position);
// Inserts the text with the styles (each unless kInvalidUID) in one command sequence; the position
// after it, or the position given when the story did not take the text.
int32 InsertStyledText(const UIDRef& story, const PMString& text, UID& paragraphStyle, UID& characterStyle,
                       int32 position);
// The text at position 0 in the paragraph style of that name (made when missing and the name
// is not empty) and the root character style; 0 when the style cannot be had.
int32 InsertParagraphText(const UIDRef& story, const WideString& styleName, const WideString& text);
// Inserts U+FFFC at the position of the story (the position is not moved): the host's error
// code, 1 without a text model.
ErrorCode InsertAnchorCharacter(const UIDRef& story, int32& position);
// Inserts a paragraph return at the position (not moved), ending the paragraph that stands there:
// the return takes that paragraph's style (inserted text takes the record of the character before
// it, which for an empty paragraph is the end of the one before) and no local attributes. The
// host's error code, 1 without a text model.
ErrorCode InsertParagraphEnd(const UIDRef& story, int32 position);
// The characters of the story from start to end, unchanged; empty for a range that is not one
// of the story. A range end that falls inside a surrogate pair takes the whole pair.
WideString GetTextRangeText(const UIDRef& story, int32 start, int32 end);
// Make the style through the host's create-style command (based on none, no next style); the
// result is not checked: the caller looks the style up again.
void EnsureParagraphStyle(const UIDRef& workspace, const WideString& name);
void EnsureCharacterStyle(const UIDRef& workspace, const WideString& name);
// A style that the element names by its Style attribute and the document lacked, made for it
// (style; kInvalidUID when none could be made): a publish error of the builder naming the element
// and the style, and what is used instead (the new style has no attributes of its own, so its text
// looks as the root style makes it). Nothing for an element without a Style of its own.
void ReportMissingStyle(AttributeReader& builder, const IIDXMLElement* element, bool paragraph, UID style);
// The same into the builder's reports, for a caller that reads paragraphs through it.
void ReportMissingStyle(PageContentBuilder& builder, const IIDXMLElement* element, bool paragraph, UID style);
// The workspace of the document that holds the story; kInvalidUIDRef when none.
UIDRef WorkspaceOfStory(const UIDRef& story);
// Whether a text's horizontal or vertical scale (a percentage) is one: above 0. The Format reader
// takes no other, and the story writer writes no other.
inline bool IsTextScale(PMReal percent) { return percent > 1e-8; }
// Whether a size a letter is set in is one: above 0 and at most kMaxPointSize points (a letter the
// host keeps below kMinPointSize it sets in that size). The Format reader takes no other, and the
// story writer writes no other: a user's letter of half a point comes back at half a point.
inline bool IsFontSize(PMReal points) { return points > 1e-8 && points <= kMaxPointSize; }
