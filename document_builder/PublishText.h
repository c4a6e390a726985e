// Text operations of the publishing run on the raw publish text: reading an attribute of one start
// tag, finding the Document elements to cut into temporary files, and making output paths that
// stay inside the folders a run may write to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PMString.h"

class PublishLog;

// The value of the attribute called name in the start tag that begins at start ("<Name ..."):
// only that start tag is read, attribute names are matched whole (the first of a repeated name
// counts), and a value may be quoted with " or '. "" when the tag lacks the attribute, the value
// is empty, start is no "<" in the text, or the tag is malformed or cut off (StartTagEnd -1).
PMString ReadRawAttribute(const PMString& text, PMString name, int32 start);

// The position just past the ">" that closes the start tag at start (a ">" inside a quoted value
// does not close it); -1 when the tag is malformed (a quote where a name belongs, "=" without a
// quoted value) or not closed.
int32 StartTagEnd(const PMString& text, int32 start);

// The markup of a publish file as an XML reader sees it, for the run's plain-text walk: the tags
// of the elements the run looks for (Project, Books, Book, Documents, Document) with where they
// lie, and the XML declaration. Comments, CDATA sections, processing instructions, the document
// type declaration and attribute values are passed over, so that markup written inside them
// ("<!-- <Document> -->", a "</Document>" in a CDATA text) is never taken for a tag. A tag or
// section cut off by the end of the text ends the markup there. Positions are code units of the
// text given, which for the publish text are the file's bytes.
class PublishMarkup {
 public:
  explicit PublishMarkup(const std::string& bytes);
  explicit PublishMarkup(const PMString& text);

  // The first processing instruction "<?xml ...?>" outside comments, [begin, end) up to and
  // including its "?>"; false when the text has none.
  bool HasDeclaration() const { return fDeclarationEnd > 0; }
  std::pair<size_t, size_t> Declaration() const { return {fDeclarationBegin, fDeclarationEnd}; }

  // The first start or empty-element tag whose name is exactly name ("Book" never finds
  // "<Books"), beginning at or after from; -1 when there is none.
  int32 StartTag(const char* name, int32 from) const;
  // The first end tag "</name>" with exactly that name beginning at or after from; -1 when none.
  int32 EndTag(const char* name, int32 from) const;
  // The end of the element whose start tag begins at begin: just past its own end tag (elements
  // of the same name inside it counted) or, for an empty-element tag, past that tag; -1 when the
  // element is not closed or no recorded tag begins there.
  int32 ElementEnd(int32 begin) const;
  // Where every start and empty-element tag begins, whatever its name, in text order.
  const std::vector<int32>& AllStartTags() const { return fAllStarts; }

  // The names whose tags are recorded.
  static constexpr size_t kNames = 5;

 private:
  struct Tag {
    int32 begin = 0;       // the "<"
    int32 end = 0;         // just past the ">"
    int32 elementEnd = -1;  // start and empty-element tags: the end of their element, -1 when open
  };
  template <class Text>
  void Scan(const Text& text);

  // Per recorded name: its start and empty-element tags and its end tags, each in text order.
  std::vector<Tag> fStarts[kNames];
  std::vector<Tag> fEnds[kNames];
  std::vector<int32> fAllStarts;
  size_t fDeclarationBegin = 0;
  size_t fDeclarationEnd = 0;
};

// Where the Document elements of a publish file's bytes lie. declaration: the bytes from "<?xml"
// to its "?>" inclusive (empty when the file has none); documents: [begin, end) of each Document
// element in file order, from its "<Document" to the end of its own "</Document>" (or of its
// empty-element tag).
struct PublishFileLayout {
  bool hasDeclaration = false;
  bool hasDocuments = false;  // a "<Documents" wrapper was found
  std::pair<size_t, size_t> declaration{0, 0};
  std::vector<std::pair<size_t, size_t>> documents;
};
// The declaration and the Document elements after the first Documents wrapper, found through
// PublishMarkup; an element name that only begins with "Document" ("<DocumentX") is not a
// Document; a Document without its end tag ends the list.
PublishFileLayout FindDocumentElements(const std::string& bytes);
PublishFileLayout FindDocumentElements(const PublishMarkup& markup);

// A name that can stand as one file name: characters outside letters, digits, blank and
// "-_.,+=@()[]{}" (separators, ":", control characters ...) become "_", no two dots stand
// together, and the name is cut to kMaxSafeNameLength code units. "" stays "".
constexpr int32 kMaxSafeNameLength = 120;
PMString SafeFileName(const PMString& name);

// The path an output or master attribute names, as a file the run may use. An empty path stays
// empty. A rooted path that lies inside the project folder is kept (normalised); any other path
// (relative, drive-letter, network, or rooted elsewhere) becomes folder + separator + its file name
// made safe. A path whose file name is empty, "." or ".." gives "".
PMString ResolveRelativePath(PMString path, PMString folder, PMString projectFolder = PMString());

// folder + separator + Name + "_" + QuorvaneID + extension, read from the start tag at start and
// decoded (ReadPublishAttribute), so that "Caf&#233;" and "Café" give one name. A missing Name
// gives "itemName", a missing QuorvaneID a new GUID in braces (empty when none can be made); both
// made safe. Traces "compiled filename: <path>" under "Publish" in the log when given.
PMString MakeOutputFileName(const PMString& text, PMString folder, int32 start, PMString extension,
                            PublishLog* log = nullptr);

// The path with "-<n>" before its extension (n from 2): where several documents would export to
// one file name, each after the first gets its own.
PMString NumberedOutputPath(const PMString& path, int32 n);

// The publish text: the file's bytes, one code unit per byte, so that a position in the text is
// the byte's position in the file (the cut Document elements and the Book loop agree on where
// each Document starts). Not translatable.
PMString PublishTextFromBytes(std::string_view bytes);
// The publish text of units widened already, one per byte of the file.
PMString PublishTextFromUnits(std::u16string units);
// An attribute value read from the publish text as the text an XML reader gives for it: its
// bytes decoded as UTF-8 (malformed sequences become U+FFFD; a text holding units beyond one
// byte is taken as decoded already), then its references replaced ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#233;", "&#xE9;") and tab, line feed and carriage return made blanks. A
// reference that names no character (unknown, unterminated, zero, a surrogate or beyond U+10FFFF)
// stays as written.
PMString DecodePublishValue(const PMString& raw);
// ReadRawAttribute on the publish text, decoded.
PMString ReadPublishAttribute(const PMString& text, const char* name, int32 start);

// The first place at or after from where part (not empty) lies in the text; npos when none.
size_t FindInText(const std::u16string& text, size_t from, std::u16string_view part);
// ReadPublishAttribute of each of the count names (ASCII) into values, the start tag scanned once.
void ReadPublishAttributes(const PMString& text, const char* const* names, size_t count, int32 start, PMString* values);
