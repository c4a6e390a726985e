// Text operations of the publishing run on the raw publish text: reading an attribute of one start
// tag, finding the Document elements to cut into temporary files, and making output paths that
// stay inside the folders a run may write to.
#pragma once

#include <cstddef>
#include <string>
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

// Where the Document elements of a publish file's bytes lie. declaration: the bytes from "<?xml"
// to its first "?>" inclusive (empty when the file has none); documents: [begin, end) of each
// Document element in file order, from its "<Document" to its "</Document>" inclusive.
struct PublishFileLayout {
  bool hasDeclaration = false;
  bool hasDocuments = false;  // a "<Documents" wrapper was found
  std::pair<size_t, size_t> declaration{0, 0};
  std::vector<std::pair<size_t, size_t>> documents;
};
// The declaration and the Document elements of the bytes. The "<Documents" wrappers of every Book
// are passed over; a "<Document" whose name goes on with other name characters ("<DocumentX") is
// not a Document element; a Document without "</Document>" ends the list.
PublishFileLayout FindDocumentElements(const std::string& bytes);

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

// folder + separator + Name + "_" + QuorvaneID + extension, read from the start tag at start. A
// missing Name gives "itemName", a missing QuorvaneID a new GUID in braces (empty when none can be
// made); both made safe. Traces "compiled filename: <path>" under "Publish" in the log when given.
PMString MakeOutputFileName(const PMString& text, PMString folder, int32 start, PMString extension,
                            PublishLog* log = nullptr);

// The path with "-<n>" before its extension (n from 2): where several documents would export to
// one file name, each after the first gets its own.
PMString NumberedOutputPath(const PMString& path, int32 n);

// The publish text: the file's bytes, one code unit per byte, so that a position in the text is
// the byte's position in the file (the cut Document elements and the Book loop agree on where
// each Document starts). Not translatable.
PMString PublishTextFromBytes(const std::string& bytes);
// A value read from the publish text as the text it means: its bytes decoded as UTF-8 (malformed
// sequences become U+FFFD). A text holding units beyond one byte is returned as it is.
PMString DecodePublishValue(const PMString& raw);
// ReadRawAttribute on the publish text, decoded.
PMString ReadPublishAttribute(const PMString& text, const char* name, int32 start);

// The first start tag "<name" at or after from whose name is exactly name (not "<nameX"); -1 when
// none.
int32 FindStartTag(const PMString& text, const char* name, int32 from);
