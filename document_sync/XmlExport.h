// The text forms shared by the XML exporters of document synchronisation: integer and real
// numbers, escaping of texts taken from a document, attribute pairs and the "attr" element.
//
// Exporters build XML by appending fixed fragments to a string: no writer object, no declaration
// and no white space between tags.
#pragma once

#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "WideString.h"
#include "document_helpers/XmlHelpers.h"

// One name and value pair describing a page item; a list keeps the order of appending and may
// hold a name twice.
struct AttrPair {
  WideString name;
  WideString value;
};
using AttrPairList = K2Vector<AttrPair>;

void AppendPair(AttrPairList& list, const char* name, const WideString& value);
void AppendPair(AttrPairList& list, const char* name, const PMString& value);
// Appends every pair of more at the end of list, in order.
void AppendPairs(AttrPairList& list, const AttrPairList& more);

// The integer as decimal digits ("-12", "0").
WideString IntToWideString(int32 value);
// The real in its shortest decimal text that the publish-XML readers (WideStringToReal) read back
// to the same value as the host's 15-digit form; never an exponent.
WideString RealToWideString(PMReal value);
// The same text as a PMString, for values built by appending.
PMString RealText(PMReal value);

// The text without the characters XML 1.0 does not allow (C0 controls other than tab, line feed and
// carriage return, lone surrogates, U+FFFE, U+FFFF).
WideString DropCharactersXmlDisallows(const WideString& text);

// The one form of every text an exporter writes as an attribute value or element text: the
// characters XML 1.0 does not allow dropped, and "<", ">", "&", "'" and '"' replaced by their
// entities, tabs, line feeds and returns by their character references ("&#9;", "&#10;",
// "&#13;"), character by character (an entity already in the text is escaped again); every other
// character, characters beyond the basic plane included, is kept whole. Text inside CDATA sections
// goes through CDataText (StoryExport.h), which drops the same characters.
PMString EscapeXmlText(const PMString& text);

// Counts, while it lives, the characters that EscapeXmlText, DropCharactersXmlDisallows and
// CDataText leave out because XML cannot carry them (a control character in a script label, a name
// or a URL), so that a save can name what lost them. Scopes nest: an inner one's count is the
// outer one's too. One thread's exports only.
class CharactersLeftOut {
 public:
  CharactersLeftOut();
  ~CharactersLeftOut();
  CharactersLeftOut(const CharactersLeftOut&) = delete;
  CharactersLeftOut& operator=(const CharactersLeftOut&) = delete;
  int32 Count() const { return fCount; }
  // Counts one character left out in the innermost scope, when there is one.
  static void Note();

 private:
  CharactersLeftOut* fOuter;
  int32 fCount = 0;
};

// One empty "attr" element: <attr name="..." value="..." /> with name and value escaped.
PMString MakeAttrXml(const PMString& name, const PMString& value);
// One attr element per pair, in list order.
PMString MakeAttrsXml(const AttrPairList& pairs);
