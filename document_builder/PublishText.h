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

// The publish text: the bytes of a publish file (UTF-8 once DecodePublishFile has read them), a
// position in it being the byte's offset in the file. The run reads the whole file while it looks
// for its Books and Documents and cuts each Document into a file of its own; after that it reads
// only the start tags of a few elements, and keeps those alone (KeepStartTags), so that a large
// file is not held for the whole run.
class PublishText {
 public:
  PublishText() = default;
  PublishText(std::string bytes) : fBytes(std::move(bytes)) {}
  PublishText(const char* bytes) : fBytes(bytes) {}
  // A text of units: one unit a byte (PublishTextFromBytes) when every unit is below 0x100, else a
  // text decoded already, taken as its UTF-8 (as DecodePublishValue takes them).
  PublishText(const PMString& units);

  // The bytes held: the whole file's until KeepStartTags.
  const std::string& Bytes() const { return fBytes; }
  // The bytes from the position on: to the end of the file; once only start tags are kept, to
  // the end of the kept tag that begins there ("" when none begins there).
  std::string_view From(int32 position) const;
  // Keeps only the start tags that begin at the positions (each up to its ">", StartTagEnd; a tag
  // that is malformed or not closed reads as one that is none), and lets the rest of the bytes go.
  void KeepStartTags(std::vector<int32> starts);

 private:
  std::string fBytes;
  bool fTagsOnly = false;
  // Once only start tags are kept: where each begins in the file and where its bytes begin in
  // fBytes (one after another), in file order.
  std::vector<std::pair<int32, size_t>> fTags;
};

// The value of the attribute called name in the start tag that begins at start ("<Name ..."):
// only that start tag is read, attribute names are matched whole (the first of a repeated name
// counts), and a value may be quoted with " or '. "" when the tag lacks the attribute, the value
// is empty, start is no "<" in the text, or the tag is malformed or cut off (StartTagEnd -1).
PMString ReadRawAttribute(const PublishText& text, PMString name, int32 start);

// The position just past the ">" that closes the start tag at start (a ">" inside a quoted value
// does not close it); -1 when the tag is malformed (a quote where a name belongs, "=" without a
// quoted value) or not closed.
int32 StartTagEnd(const PublishText& text, int32 start);

// The markup of a publish file as an XML reader sees it, for the run's plain-text walk: the tags
// of the elements the run looks for (Project, Books, Book, Documents, Document) with where they
// lie, and the XML declaration. Comments, CDATA sections, processing instructions, the document
// type declaration and attribute values are passed over, so that markup written inside them
// ("<!-- <Document> -->", a "</Document>" in a CDATA text) is never taken for a tag. A tag or
// section cut off by the end of the text ends the markup there. Positions are the bytes of the
// text given.
class PublishMarkup {
 public:
  explicit PublishMarkup(std::string_view bytes);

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
  // Where every start and empty-element tag begins, whatever its name, in text order; none once
  // ForgetAllStartTags was called.
  const std::vector<int32>& AllStartTags() const { return fAllStarts; }
  // Lets the list of every start tag go (a large file has very many), keeping the recorded names'
  // tags: once the run has found the inputs the file names, it reads only those.
  void ForgetAllStartTags() { std::vector<int32>().swap(fAllStarts); }
  // The elements of a recorded name in text order: where each start tag begins and where the
  // element ends (as ElementEnd; -1 when it is not closed).
  std::vector<std::pair<int32, int32>> Elements(const char* name) const;
  // The number (from 1) of the element of that name whose start tag begins at begin among the
  // text's elements of that name; 0 when none begins there.
  int32 ElementNumber(const char* name, int32 begin) const;

  // The first reference in the text's content or attribute values (not in comments, CDATA
  // sections, processing instructions or the document type declaration) to an entity other than
  // XML's own five: [begin, end) from its "&" to its ";". The run expands no entity a file
  // declares, so a file that refers to one is refused whole.
  bool HasEntityReference() const { return fEntityEnd > 0; }
  std::pair<size_t, size_t> EntityReference() const { return {fEntityBegin, fEntityEnd}; }

  // Where the text is no well-formed XML as far as it goes: an attribute given twice in one tag,
  // an end tag that closes another element than the one open, or none. Each fault says where it
  // lies (the "<" of its tag) and what is wrong there, in words; the first fault outside every
  // Document is given, and the first of each outermost Document (an end tag that closes an
  // element further out closes those inside it, one that closes none is passed over, so that one
  // fault does not make more). Elements still open where the text ends are no such fault here.
  struct MarkupFault {
    size_t at = 0;
    std::string what;
  };
  const std::vector<MarkupFault>& MarkupFaults() const { return fFaults; }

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
  size_t fEntityBegin = 0;
  size_t fEntityEnd = 0;
  std::vector<MarkupFault> fFaults;
};

// The Books and Documents of a publish file as the run builds them. Every Book element inside a
// Books element is a Book of its own, also one inside another Book (whose Documents are then its
// own, not the outer Book's). A Document is built as a document of the innermost Book around it
// when a Documents element of that Book holds it and it is closed. What the run does not build is
// listed with why: a Document or Book inside a Document (the outer Document's content), a Book in
// no Books element, a Document in no Book that is built or outside its Book's Documents element,
// a Document without its end tag. Elements are found through PublishMarkup, so markup in
// comments, CDATA sections and attribute values is none.
struct PublishBookElement {
  int32 begin = -1;              // its "<Book"
  int32 end = -1;                // past its end tag (or empty-element tag); the text's end when open
  std::vector<size_t> documents;  // its Documents, as indexes of PublishStructure::documents
};
struct PublishDocumentElement {
  int32 begin = -1;  // its "<Document"
  int32 end = -1;    // past its "</Document>" or empty-element tag
  size_t book = 0;   // index of its Book in PublishStructure::books
  // Where and how its XML is no well-formed XML (the first of PublishMarkup::MarkupFaults in it);
  // "" when it is.
  std::string markupFault;
};
struct UnbuiltElement {
  enum class Why { kInsideDocument, kNoBooks, kNoBook, kNoDocuments, kNotClosed };
  const char* name = "";  // "Book" or "Document"
  int32 begin = -1;
  Why why = Why::kNoBook;
  int32 within = -1;  // kInsideDocument: where the Document it lies in begins
};
struct PublishStructure {
  std::vector<PublishBookElement> books;          // in file order
  std::vector<PublishDocumentElement> documents;  // the Documents built, in file order
  std::vector<UnbuiltElement> unbuilt;            // in file order
  bool anyDocument = false;                        // the file has a Document element at all
};
// The structure of the elements that begin at or after from (the end of the declaration).
PublishStructure FindPublishStructure(const PublishMarkup& markup, int32 from, int32 textLength);

// The element whose start tag begins at begin as the log names it: its name with its file name
// attribute (DocFilename of a Document, BookFilename of a Book), else its Name, as written
// ('Document DocFilename="a.indd"'); with neither, its number among the file's elements of that
// name ("Document 3").
PMString PublishElementLabel(const PublishText& text, const PublishMarkup& markup, const char* name, int32 begin);
// Why the run does not build an element, as the log says it.
PMString UnbuiltElementMessage(const PublishText& text, const PublishMarkup& markup, const UnbuiltElement& element);

// Where the Document elements a run builds lie in a publish file's bytes. declaration: the bytes
// from "<?xml" to its "?>" inclusive (empty when the file has none); documents: [begin, end) of
// each Document the run builds (FindPublishStructure), in file order, from its "<Document" to the
// end of its own "</Document>" (or of its empty-element tag).
struct PublishFileLayout {
  bool hasDeclaration = false;
  bool hasDocuments = false;  // a Document is built
  std::pair<size_t, size_t> declaration{0, 0};
  std::vector<std::pair<size_t, size_t>> documents;
};
PublishFileLayout FindDocumentElements(const std::string& bytes);
PublishFileLayout FindDocumentElements(const PublishMarkup& markup, int32 textLength);

// A name that can stand as one file name: characters outside letters, digits, blank and
// "-_.,+=@()[]{}" (separators, ":", control characters ...) become "_", no two dots stand
// together, and the name is cut to kMaxSafeNameLength code units. "" stays "".
constexpr int32 kMaxSafeNameLength = 120;
PMString SafeFileName(const PMString& name);
// The same cut to maxLength code units (a surrogate pair never cut); 0: not cut.
PMString SafeFileName(const PMString& name, int32 maxLength);

// The path an output attribute names, as a file the run may write. An empty path stays empty. A
// rooted path that lies inside projectFolder (the run gives the session server's cache folder,
// so that no output lands among another server's files) is kept (normalised); any other path
// (relative, drive-letter, network, or rooted elsewhere) becomes folder + separator + its file name
// made safe (not cut: FitOutputName fits an output's name to the file system, keeping its
// extension). A path whose file name is empty, "." or ".." gives "".
PMString ResolveRelativePath(PMString path, PMString folder, PMString projectFolder = PMString());

// folder + separator + Name + "_" + QuorvaneID + extension, read from the start tag at start and
// decoded (ReadPublishAttribute), so that "Caf&#233;" and "Café" give one name. A missing Name
// gives "itemName", a missing QuorvaneID a new GUID in braces (empty when none can be made); both
// made safe. Traces "compiled filename: <path>" under "Publish" in the log when given.
PMString MakeOutputFileName(const PublishText& text, PMString folder, int32 start, PMString extension,
                            PublishLog* log = nullptr);

// The path with "-<n>" before its extension (n from 2): where several documents would export to
// one file name, each after the first gets its own.
PMString NumberedOutputPath(const PMString& path, int32 n);

// The room a file name keeps for the "-<n>" NumberedOutputPath may put into it.
constexpr size_t kOutputNumberRoom = 11;
// What FitOutputName changed: flags.
enum : int { kNameKeptAsIs = 0, kNameGotExtension = 1, kNameShortened = 2 };
// The path of an output of a kind, as the run writes it: its file name ends in the kind's extension
// (compared without regard to case; "alternative" is a second spelling the kind takes, such as
// ".jpeg" for ".jpg"), appended when it does not; and the name takes at most maxNameBytes bytes in
// UTF-8 less kOutputNumberRoom, a longer one cut on a character boundary before its extension
// (blanks and dots the cut leaves at its end go too). maxNameBytes 0: what the file system of the
// path's folder takes (255 when it cannot tell). *changes gets the flags of what was done.
PMString FitOutputName(const PMString& path, const char* extension, int* changes, const char* alternative = nullptr,
                       size_t maxNameBytes = 0);

// The bytes of a publish file made the UTF-8 text the run reads, by the byte-order mark or the
// encoding its XML declaration names: UTF-8 stays as it is; UTF-16 (either byte order, with or
// without a byte-order mark), ISO-8859-1 and US-ASCII are converted, and the declaration's
// encoding then says "UTF-8" (so that a Document cut from the text reads as what it now is).
// False, with *problem saying why, for an encoding the run does not read or bytes that are not
// what their encoding allows; the bytes are then as they were.
bool DecodePublishFile(std::string* bytes, std::string* problem);

// Bytes of the publish text as units, one per byte, the byte's value (what ReadRawAttribute
// gives, for DecodePublishValue). Not translatable.
PMString PublishTextFromBytes(std::string_view bytes);
// An attribute value read from the publish text as the text an XML reader gives for it: its
// bytes decoded as UTF-8 (malformed sequences become U+FFFD; a text holding units beyond one
// byte is taken as decoded already), then its references replaced ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#233;", "&#xE9;") and tab, line feed and carriage return made blanks. A
// reference that names no character (unknown, unterminated, zero, a surrogate or beyond U+10FFFF)
// stays as written.
PMString DecodePublishValue(const PMString& raw);
// The character references of the text's range [begin, end) that name no character an XML file
// may hold ("&#0;", a control character other than tab, line feed and carriage return, a lone
// surrogate such as "&#xD800;", U+FFFE, U+FFFF, or beyond U+10FFFF): [begin, end) of each, from its
// "&" to its ";", in text order. References in comments, CDATA sections and processing
// instructions are none; malformed ones ("&#;", "&#x1G;", one without its ";") are left to the
// XML reader.
std::vector<std::pair<size_t, size_t>> FindForbiddenReferences(std::string_view text, size_t begin, size_t end);
// A run of bytes of a UTF-8 publish text that are no UTF-8 ([begin, end), each a byte that begins
// no character of its own), and why, from the first of them: "the byte 0xFF begins no UTF-8
// character", "an encoded surrogate (U+D800)" ... The XML reader puts U+FFFD in the place of each.
struct MalformedUtf8 {
  size_t begin = 0;
  size_t end = 0;
  std::string why;
};
// The malformed runs of the bytes' range [begin, end), in text order: the first limit of them, and
// the number of further ones in *further (when given).
std::vector<MalformedUtf8> FindMalformedUtf8(std::string_view text, size_t begin, size_t end, size_t limit,
                                             size_t* further = nullptr);
// The text a forbidden reference is written as in the Document the run imports: the reference of
// U+FFFD, the character that stands for one that cannot be had.
constexpr const char* kReplacementReference = "&#xFFFD;";
// ReadRawAttribute on the publish text, decoded.
PMString ReadPublishAttribute(const PublishText& text, const char* name, int32 start);

// ReadPublishAttribute of each of the count names (ASCII) into values, the start tag scanned once.
void ReadPublishAttributes(const PublishText& text, const char* const* names, size_t count, int32 start, PMString* values);
