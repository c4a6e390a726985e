// Story XML: the story of a text frame written in the publish-XML vocabulary the story reader
// reads back. One ParagraphStyle element per paragraph, inside it the character-style runs
// (CharacterStyle, with a HyperlinkTextSource where a hyperlink starts the run), and inside those
// the run text as CDATA sections interrupted by Format, SpecialCharacter, InsertVar, Inline and
// Table elements.
//
// CDATA text is kept well-formed: "]]>" in the text is written as "]]]]><![CDATA[>", and characters
// XML 1.0 does not allow (C0 controls other than tab, line feed and carriage return, lone
// surrogates, U+FFFE and U+FFFF) are dropped.
#pragma once

#include <map>

#include "IDocument.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"
#include "page_builder/PageItemVocabulary.h"

// What the story, text-range and inline-object exports pass along: a held document interface
// (left empty by its makers), the document and a flag only the inline-object export reads.
struct StoryExportContext {
  IDocument* document = nullptr;
  UIDRef documentRef;
  int16 flag = 0;
};

// Appends the story XML of the text frame item's story to out: nothing for an item that is no
// text frame, a story that holds only its end-of-story character, or a frame that is not the
// first of its thread (the story is written once, from its first frame).
void ExportStory(const StoryExportContext& context, const UIDRef& frameItem, WideString& out);
// One ParagraphStyle element per paragraph that begins in [start, end) of the story; the
// paragraph mark is never written.
void ExportParagraphs(const StoryExportContext& context, const UIDRef& story, WideString& out, int32 start, int32 end);
// The character-style runs of [start, end): a run in the root character style bare, any other in
// a CharacterStyle element.
void ExportCharacterRuns(const StoryExportContext& context, const UIDRef& story, WideString& out, int32 start,
                         int32 end);
// True, with "]]>", an empty SpecialCharacter element (Type: the decimal code point, which the
// story reader looks up) and "<![CDATA[" appended, for one of the eighteen characters the story
// XML writes as elements, and for the column break (U+001D, Type 1396927554, the code the story
// reader inserts it for); false and nothing appended otherwise.
bool ExportSpecialCharacter(const StoryExportContext& context, WideString& out, UTF32TextChar character);
// True when a text-variable instance stands at the position; then, when its name is not empty,
// "]]>", an empty InsertVar element with Name and Value, and "<![CDATA[" are appended.
bool ExportTextVariable(const StoryExportContext& context, WideString& out, const UIDRef& story, int32 position);
// The Table element of a table of the story: rows, cells with their spans, widths and styles, and
// each anchor cell's paragraphs.
PMString ExportTable(const StoryExportContext& context, const UIDRef& story, const UIDRef& table);

// The text of [start, end) of the story as CDATA sections with the elements above, tables and
// inline objects; local formatting as one Format element per run of equal local overrides.
WideString ExportTextRange(const StoryExportContext& context, const UIDRef& story, int32 start, int32 end);
// One Format start tag (left open) for the local overrides of one position, given as attribute
// class id and value text.
WideString ExportFormatOverrides(const StoryExportContext& context, const std::map<uint32, PMString>& overrides);
// One blank, the name, ="…" with the value escaped and the characters XML does not allow dropped.
WideString MakeXmlAttributeText(const char* name, const WideString& value);
// "<Element" and "</Element>" of an element of the page-item vocabulary (PageItemVocabulary.h),
// noting that it is written.
WideString OpenElement(vocabulary::Name element);
WideString CloseElement(vocabulary::Name element);

// The text as CDATA content: "]]>" split across two sections, characters XML does not allow
// dropped. The text between "<![CDATA[" and "]]>", not the markers.
WideString CDataText(const WideString& text);

// The Inline element of an anchored page item (frame, shape or text frame) of a story; the empty
// text for an item that is not anchored or has no geometry.
WideString ExportInlineObject(int16 flag, const UIDRef& item, const UIDRef& document);
// The Image element of the image in an inline graphic frame; the empty text without an image.
WideString ExportInlineImage(int16 flag, const UIDRef& frame);
