// The stand-in's document file: one XML file that holds the whole document with its UIDs, so that
// a document written and read again has the same objects under the same UIDs. The format is
// described in host/README.md.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Application.h"
#include "DocImpl.h"
#include "DocumentImpls.h"
#include "IGeometry.h"
#include "StoryObjects.h"
#include "StyleObjects.h"
#include "HostIds.h"
#include "host/Documents.h"
#include "host/Unicode.h"
#include "../files/OutputFile.h"

namespace host::doc {

namespace {

// The largest UID a document file may hold. The database hands out UIDs in order, so reading an
// object with UID n makes (and deletes again) every gap below n: the bound keeps that work, and
// what a file of a few bytes can cost, to a million objects. A document that has grown past it
// is not written, so that no file is saved that would not open again.
constexpr int64_t kMaxFileUID = 1000000;
// How deep page items may nest in page items, and XML elements in XML elements. Reading and
// every later walk of the hierarchy recurse once per level; 256 levels stay far below the stack
// under AddressSanitizer, and far above what a layout needs.
constexpr int kMaxNesting = 256;
// The largest page width and height in points: pages are laid out side by side, so their sums
// (a million pages at most) stay finite, and what is written reads back. Other real numbers only
// need to be finite.
constexpr double kMaxPageSize = kMaxLayoutCoordinate;

std::u16string Unescape(const char* utf8) {
  const std::u16string in = PMString(std::string(utf8)).GetUTF16();
  std::u16string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'\\' && i + 5 < in.size() && in[i + 1] == u'u' &&
        std::all_of(in.begin() + static_cast<long>(i) + 2, in.begin() + static_cast<long>(i) + 6,
                    [](char16_t c) { return c < 0x80 && std::isxdigit(static_cast<unsigned char>(c)); })) {
      std::string hex;
      for (size_t k = 2; k < 6; ++k) hex.push_back(static_cast<char>(in[i + k]));
      out.push_back(static_cast<char16_t>(std::stoul(hex, nullptr, 16)));
      i += 5;
    } else {  // anything else, a malformed escape included, is taken as written
      out.push_back(in[i]);
    }
  }
  return out;
}

const char* ShapeName(ShapeKind s) {
  switch (s) {
    case ShapeKind::kEllipse: return "ellipse";
    case ShapeKind::kLine: return "line";
    case ShapeKind::kPolygon: return "polygon";
    case ShapeKind::kPath: return "path";
    default: return "rectangle";
  }
}
const char* FrameName(FrameKind f) {
  return f == FrameKind::kGraphic ? "graphic" : f == FrameKind::kText ? "text" : "none";
}

// ---- Writing ------------------------------------------------------------------------------------
//
// The document is written element by element into the file's bytes as it is walked, without a
// tree: the declaration, then each element indented by two blanks a level, its attributes in the
// order written, " />" for an element without children. Every attribute of an element is written
// before its first child. Values are formatted straight into the bytes, without a string of their
// own.
//
// A document is refused before it is written, so that the file it would have replaced keeps its
// bytes, when it cannot be written at all (a number that is not finite, an attribute given after
// its element's children). The writer formats into blocks it holds until the file is asked for:
// a document that fits them is walked once and refused, or written, whole. A larger one goes to the
// file a block at a time as it is walked, which holds no more than the blocks: when the file can be
// put back as it was (made by the save, or small enough for its bytes to be kept) a refusal found
// later in the walk puts it back; otherwise the document is first walked once without writing,
// a walk that formats nothing. Holding the whole file instead costs its size in fresh memory,
// whose pages cost more than either.

// Stored text as an attribute's value: UTF-8, with "\" and every character below U+0020 written
// as \uXXXX (which the reader takes back), then "&", "<" and the quotation mark as entities.
struct Text {
  std::u16string_view text;
};
Text Escape(std::u16string_view text) { return Text{text}; }

// Stored text already in its value form (what Escape's text is written as): written as it stands.
struct Encoded {
  std::string_view bytes;
};

// A real number, written by WriteReal. The reader takes finite numbers only, so a document that
// holds any other is not written.
struct Real {
  double value;
};
Real Num(double v) { return Real{v}; }

// The text of a real number as "%.17g" writes it (17 significant digits; no exponent from 10^-4
// to below 10^17; no trailing zeros after the point), at out, which has room for kMostRealBytes;
// gives the end.
constexpr size_t kMostRealBytes = 32;  // "-1.2345678901234567e-308" and less

char* WriteReal(char* out, double v) {
  const std::to_chars_result written = std::to_chars(out, out + kMostRealBytes, v, std::chars_format::general, 17);
  return written.ec == std::errc() ? written.ptr : out;
}

// An integer as its decimal digits at out, which has room for 20 digits and a sign; gives the end.
template <class Integer>
char* WriteInteger(char* out, Integer v) {
  static_assert(std::is_integral_v<Integer> && sizeof(Integer) <= 8, "an integer of at most 64 bits");
  return std::to_chars(out, out + 21, v).ptr;
}

// Numbers separated by blanks.
std::array<double, 4> Rect(const PMRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }
std::array<double, 6> Matrix(const PMMatrix& m) { return {m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()}; }

// The rectangle's numbers as the file holds them, as text (the reader's fallback for a page's
// margins).
std::string RectText(const PMRect& r) {
  std::string text;
  for (const double v : Rect(r)) {
    char number[kMostRealBytes];
    if (!text.empty()) text += ' ';
    text.append(number, WriteReal(number, v));
  }
  return text;
}

// What the writer's bytes go to: the file, asked for once, when the bytes no longer fit the blocks
// the writer holds or when the walk is done; null drops every byte (a document that cannot be
// written, a file that cannot be opened).
class FileSource {
 public:
  virtual std::FILE* Open() = 0;

 protected:
  ~FileSource() = default;
};

// The file's bytes as they are written, in blocks: until the file is asked for, each full block is
// held and a new one begun (up to kHeldBlocks), so that a document that fits is written whole into
// a file opened only after its walk; after that one block goes to the file whenever it is full and
// is then used again.
class Bytes {
 public:
  // Without a source nothing is written, and no block is made.
  explicit Bytes(FileSource* source) : fSource(source) {
    if (fSource) NewBlock();
  }
  ~Bytes() = default;
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;

  // The most bytes one call may ask room for, and the bytes one write of the file takes.
  static constexpr size_t kSize = 256 * 1024;
  // The blocks held before the file is asked for.
  static constexpr size_t kHeldBlocks = 4;
  // Room for at least size (up to kSize) bytes at the end; Commit(end) keeps what was written there
  // up to end.
  char* Room(size_t size) {
    if (static_cast<size_t>(fEnd - fCursor) < size) Next();
    return fCursor;
  }
  void Commit(char* end) { fCursor = end; }
  size_t Available() const { return static_cast<size_t>(fEnd - fCursor); }
  void Append(const char* bytes, size_t size) {
    while (size > Available()) {  // only a name longer than a block
      const size_t part = Available();
      std::memcpy(fCursor, bytes, part);
      fCursor += part;
      bytes += part;
      size -= part;
      Next();
    }
    std::memcpy(fCursor, bytes, size);
    fCursor += size;
  }
  void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
  // A string literal: its length is known where it is written.
  template <size_t N>
  void Append(const char (&literal)[N]) {
    static_assert(N - 1 <= kSize, "a short literal");
    char* at = Room(N - 1);
    std::memcpy(at, literal, N - 1);
    fCursor = at + N - 1;
  }
  void Append(char c) { *Room(1) = c; ++fCursor; }
  static constexpr char kBlanks[] = "                                                                ";
  static constexpr size_t kBlankRun = sizeof kBlanks - 1;
  void AppendBlanks(size_t count) {
    while (count > 0) {
      const size_t part = std::min(count, kBlankRun);
      char* at = Room(kBlankRun);
      std::memcpy(at, kBlanks, kBlankRun);  // a fixed length: no call
      fCursor = at + part;
      count -= part;
    }
  }
  // Gives the file every byte not yet given, asking for the file first when it was not; whether
  // the file took every byte given to it.
  bool Flush() {
    if (!fAsked) {
      fAsked = true;
      fFile = fSource ? fSource->Open() : nullptr;
      if (!fFile) fWritten = false;
    }
    for (size_t i = 0; i + 1 < fBlocks.size(); ++i) Give(fBlocks[i].get(), fHeld[i]);
    if (!fBlocks.empty()) {
      // The held blocks are given: the current one is the only one kept.
      if (fBlocks.size() > 1) {
        std::swap(fBlocks.front(), fBlocks.back());
        fBlocks.resize(1);
        fHeld.clear();
      }
      char* const start = fBlocks.front().get();
      Give(start, static_cast<size_t>(fCursor - start));
      fCursor = start;
    }
    return fWritten;
  }

 private:
  void NewBlock() {
    std::unique_ptr<char[]> block(new char[kSize]);  // left uninitialised
    fCursor = block.get();
    fEnd = fCursor + kSize;
    fBlocks.push_back(std::move(block));
  }
  // The current block is full: held while the file was not asked for and fewer than
  // kHeldBlocks are, given to the file otherwise.
  void Next() {
    if (!fAsked && fBlocks.size() < kHeldBlocks) {
      fHeld.push_back(static_cast<size_t>(fCursor - fBlocks.back().get()));
      NewBlock();
      return;
    }
    Flush();
  }
  void Give(const char* bytes, size_t size) {
    if (fFile && fWritten && size > 0 && std::fwrite(bytes, 1, size, fFile) != size) fWritten = false;
  }

  FileSource* fSource;
  std::FILE* fFile = nullptr;  // null: the bytes are dropped
  bool fAsked = false;
  bool fWritten = true;
  std::vector<std::unique_ptr<char[]>> fBlocks;  // the last is the current one
  std::vector<size_t> fHeld;                     // the bytes of each block before the current one
  char* fCursor = nullptr;
  char* fEnd = nullptr;
};

// The ASCII characters an attribute's value holds as they are.
constexpr std::array<bool, 128> kPlainASCII = [] {
  std::array<bool, 128> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '\\' && c != '&' && c != '<' && c != '"';
  return plain;
}();

// The most bytes one UTF-16 code unit of stored text takes ("&quot;", "\u001F").
constexpr size_t kMostBytesPerUnit = 6;

// Copies size bytes without a call when size is at most 64 (names, short values): two
// fixed-length copies that may overlap, each within the bytes given.
__attribute__((always_inline)) inline void CopyShort(char* to, const char* from, size_t size) {
  if (size <= 8) {
    if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  } else if (size <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size <= 64) {
    std::memcpy(to, from, 32);
    std::memcpy(to + size - 32, from + size - 32, 32);
  } else {
    std::memcpy(to, from, size);
  }
}

// A name the writing code gives (of an element or an attribute): a string literal, whose length is
// known where it is copied, or any other text (NameOf makes either).
template <size_t N>
struct LiteralName {
  const char* text;
  static constexpr size_t size() { return N - 1; }
  const char* data() const { return text; }
};
template <size_t N>
LiteralName<N> NameOf(const char (&text)[N]) {
  return {text};
}
inline std::string_view NameOf(std::string_view text) { return text; }
// Copies the name to at; gives the end.
template <size_t N>
char* CopyName(char* at, LiteralName<N> name) {
  std::memcpy(at, name.text, N - 1);  // a fixed length: no call
  return at + N - 1;
}
inline char* CopyName(char* at, std::string_view name) {
  CopyShort(at, name.data(), name.size());
  return at + name.size();
}

// Writes the code unit at text[i] that is not held as it is (or, with the unit after it, the
// surrogate pair that begins there) at out, and moves i past what it wrote; gives the end of what
// it wrote. Unpaired surrogates are written as U+FFFD, as every conversion to UTF-8 of the host
// does.
inline char* EncodeUnit(char* out, std::u16string_view text, size_t& i) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char32_t c = text[i++];
  if (c < 0x80) {
    const auto put = [&out](const auto& bytes) {
      std::memcpy(out, bytes, sizeof bytes - 1);
      out += sizeof bytes - 1;
    };
    if (kPlainASCII[c]) {
      *out++ = static_cast<char>(c);
    } else if (c == '&') {
      put("&amp;");
    } else if (c == '<') {
      put("&lt;");
    } else if (c == '"') {
      put("&quot;");
    } else {  // below U+0020, or "\"
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      std::memcpy(out, escape, sizeof escape);
      out += sizeof escape;
    }
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i++]) - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xEF);
      *out++ = static_cast<char>(0xBF);
      *out++ = static_cast<char>(0xBD);
    }
  } else {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Writes the text's value form at out, which has room for kMostBytesPerUnit bytes a code unit;
// the text does not end between the halves of a surrogate pair. Gives the end of what it wrote.
char* EncodeText(char* out, std::u16string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char16_t c = text[i];
    if (c < 0x80 && kPlainASCII[c]) {
      *out++ = static_cast<char>(c);
      ++i;
    } else {
      out = EncodeUnit(out, text, i);
    }
  }
  return out;
}

// Text is written in slices of at most kSlice code units, each in one piece of a block.
constexpr size_t kSlice = 256;

void AppendText(Bytes& out, std::u16string_view text) {
  // Long text goes in slices that fit the room left in a block; a new block is begun only when
  // less than a slice of kSlice code units fits.
  while (!text.empty()) {
    size_t count = std::min(text.size(), out.Available() / kMostBytesPerUnit);
    if (count < std::min(text.size(), kSlice)) {
      out.Room(kMostBytesPerUnit * std::min(text.size(), kSlice));
      count = std::min(text.size(), out.Available() / kMostBytesPerUnit);
    }
    // A surrogate pair stays in one slice (count is at least kSlice here).
    if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF && text[count] >= 0xDC00 &&
        text[count] <= 0xDFFF)
      --count;
    out.Commit(EncodeText(out.Room(0), text.substr(0, count)));
    text.remove_prefix(count);
  }
}

// Text given by the writing code (names, kinds, lists of numbers): "&", "<" and the quotation mark
// as entities, characters below U+0020 as two-digit character references; the other bytes as they
// are.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x100; ++c) plain[static_cast<size_t>(c)] = c != '&' && c != '<' && c != '"';
  return plain;
}();
// The most bytes one byte of such text takes ("&quot;").
constexpr size_t kMostBytesPerByte = 6;

// Writes the text escaped at out, which has room for kMostBytesPerByte bytes a byte; gives the end.
char* EscapeBytes(char* out, std::string_view text) {
  for (const char byte : text) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (kPlainByte[c]) {
      *out++ = byte;
      continue;
    }
    const auto put = [&out](const auto& bytes) {
      std::memcpy(out, bytes, sizeof bytes - 1);
      out += sizeof bytes - 1;
    };
    switch (c) {
      case '&': put("&amp;"); break;
      case '<': put("&lt;"); break;
      case '"': put("&quot;"); break;
      default: {  // below U+0020
        const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
        std::memcpy(out, reference, sizeof reference);
        out += sizeof reference;
      }
    }
  }
  return out;
}

void AppendEscaped(Bytes& out, std::string_view text) {
  while (!text.empty()) {
    const std::string_view slice = text.substr(0, kSlice);
    out.Commit(EscapeBytes(out.Room(kMostBytesPerByte * slice.size()), slice));
    text.remove_prefix(slice.size());
  }
}

class ElementWriter;

// Writes the document into its file; without a file it only checks the document, and formats
// nothing.
class DocumentWriter {
 public:
  // Writes to what source gives; without a source it only checks.
  explicit DocumentWriter(FileSource* source) : fOut(source), fWriting(source != nullptr), fNames(64) {
    if (fWriting) fOut.Append("<?xml version=\"1.0\"?>\n");
  }
  template <size_t N>
  ElementWriter Root(const char (&name)[N]);
  // Closes every open element; false when an attribute was given to an element after its children
  // (a fault of the writing code, never of the document).
  bool Finish() {
    CloseTo(0);
    return !fMisordered;
  }
  // Whether a number that is not finite was given.
  bool NonFinite() const { return fNonFinite; }
  // Whether an attribute was given to an element after its children.
  bool Misordered() const { return fMisordered; }
  // Gives the file the bytes not yet given (asking for it when it was not); whether the file took
  // every byte.
  bool Flush() { return fOut.Flush(); }

 private:
  friend class ElementWriter;
  // Closes the open elements deeper than level. Only the innermost element can still have its
  // start tag open: an element's start tag ends with its first child.
  void CloseTo(size_t level) {
    while (fDepth > level) {
      if (!fWriting) {
      } else if (fTagLevel == fDepth) {
        fOut.Append(" />\n");
      } else {
        EndTag(2 * (fDepth - 1), fNames[fDepth - 1]);
      }
      --fDepth;
      fTagLevel = kNoTag;  // the element now innermost had children
    }
  }
  // The blanks, "</", the name and ">\n", in one piece when the blanks and the name are short.
  void EndTag(size_t indent, std::string_view name) {
    if (indent <= Bytes::kBlankRun && name.size() <= kShortName) {
      char* at = fOut.Room(Bytes::kBlankRun + kShortName + 4);
      std::memcpy(at, Bytes::kBlanks, Bytes::kBlankRun);  // a fixed length: no call
      at += indent;
      at[0] = '<';
      at[1] = '/';
      CopyShort(at + 2, name.data(), name.size());
      at += 2 + name.size();
      at[0] = '>';
      at[1] = '\n';
      fOut.Commit(at + 2);
      return;
    }
    fOut.AppendBlanks(indent);
    fOut.Append("</");
    fOut.Append(name);
    fOut.Append(">\n");
  }
  // A new child of the element at level (0: the root itself, which has no parent).
  template <class Name>
  size_t StartChild(size_t level, Name name) {
    if (fDepth > level) CloseTo(level);
    if (fDepth != level) {
      fMisordered = true;  // the parent was closed already
      return kClosed;
    }
    const bool endParentTag = fTagLevel != kNoTag;  // then the parent's, at level
    if (fDepth == fNames.size()) fNames.resize(2 * fDepth);
    fNames[fDepth++] = std::string_view(name.data(), name.size());
    fTagLevel = fDepth;
    if (!fWriting) return fDepth;
    const size_t indent = 2 * level;
    if (indent <= Bytes::kBlankRun && name.size() <= kShortName) {
      // The parent's ">\n", the blanks and "<name" in one piece.
      char* at = fOut.Room(2 + Bytes::kBlankRun + 1 + kShortName);
      if (endParentTag) {
        at[0] = '>';
        at[1] = '\n';
        at += 2;
      }
      std::memcpy(at, Bytes::kBlanks, Bytes::kBlankRun);  // a fixed length: no call
      at += indent;
      *at++ = '<';
      fOut.Commit(CopyName(at, name));
      return fDepth;
    }
    if (endParentTag) fOut.Append(">\n");
    fOut.AppendBlanks(indent);
    fOut.Append('<');
    fOut.Append(std::string_view(name.data(), name.size()));
    return fDepth;
  }
  // ' name="' at at, which has room for it; gives its end.
  template <class Name>
  __attribute__((always_inline)) static char* NameAt(char* at, Name name) {
    at[0] = ' ';
    at = CopyName(at + 1, name);
    at[0] = '=';
    at[1] = '"';
    return at + 2;
  }
  // Whether an attribute given at level is written: not on an element whose start tag is closed
  // already (which is noted), nor in a walk that checks, which calls check instead.
  template <class Check>
  bool Writes(size_t level, Check& check) {
    if (level != fTagLevel) {
      fMisordered = true;
      return false;
    }
    if (!fWriting) {
      check();
      return false;
    }
    return true;
  }
  // Writes ' name="', then the value by put, then the closing quotation mark; only on an element
  // whose start tag is still open. A walk that checks calls check instead. Names are the writing
  // code's, and short.
  template <class Name, class Put, class Check>
  void Attribute(size_t level, Name name, Put put, Check check) {
    if (!Writes(level, check)) return;
    fOut.Commit(NameAt(fOut.Room(name.size() + 3), name));
    put();
    fOut.Append('"');
  }
  // The same for a value of at most most bytes (up to kMostPiece), which format writes at the
  // place it is given and gives the end of: the attribute goes in one piece.
  static constexpr size_t kMostPiece = kMostBytesPerUnit * kSlice;
  template <class Name, class Format, class Check>
  void Value(size_t level, Name name, size_t most, Format format, Check check) {
    if (!Writes(level, check)) return;
    char* at = format(NameAt(fOut.Room(name.size() + 4 + most), name));
    *at = '"';
    fOut.Commit(at + 1);
  }

  void CheckReal(double v) {
    if (!std::isfinite(v)) fNonFinite = true;
  }
  // An integer as its decimal digits, anything else (double, PMReal) as a real number, at at,
  // which has room for kMostRealBytes; gives the end.
  template <class Number>
  char* FormatNumber(char* at, Number v) {
    static_assert(!std::is_same_v<Number, bool>, "a number");
    if constexpr (std::is_integral_v<Number>) {
      return WriteInteger(at, v);
    } else {
      CheckReal(static_cast<double>(v));
      return WriteReal(at, static_cast<double>(v));
    }
  }
  // Numbers separated by blanks, at at, which has room for kMostRealBytes + 1 bytes a number.
  template <class... Numbers>
  char* FormatNumbers(char* at, Numbers... values) {
    bool first = true;
    const auto put = [&](auto v) {
      if (!first) *at++ = ' ';
      first = false;
      at = FormatNumber(at, v);
    };
    (put(values), ...);
    return at;
  }
  template <class Number>
  void AppendNumber(Number v) {
    fOut.Commit(FormatNumber(fOut.Room(kMostRealBytes), v));
  }
  template <class Range>
  void AppendNumbers(const Range& values) {
    bool first = true;
    for (const auto& v : values) {
      if (!first) fOut.Append(' ');
      first = false;
      AppendNumber(v);
    }
  }
  template <class Number>
  void CheckNumber(Number v) {
    if constexpr (!std::is_integral_v<Number>) CheckReal(static_cast<double>(v));
  }
  template <class Range>
  void CheckNumbers(const Range& values) {
    for (const auto& v : values) CheckNumber(v);
  }

  static constexpr size_t kClosed = static_cast<size_t>(-1);
  static constexpr size_t kNoTag = 0;  // no element's start tag is open
  // The longest element name written in one piece with its line's blanks (the writing code's
  // names are far shorter).
  static constexpr size_t kShortName = 64;
  Bytes fOut;
  bool fWriting;
  bool fMisordered = false;
  bool fNonFinite = false;
  // The open elements' names (string literals) from the root: the first fDepth of fNames.
  std::vector<std::string_view> fNames;
  size_t fDepth = 0;
  size_t fTagLevel = kNoTag;  // the level of the element whose start tag is open (the innermost)
};

// One element being written: attributes first, then children.
class ElementWriter {
 public:
  // Names are string literals (whose length is known where they are copied), or string_views.
  template <class Name>
  ElementWriter Child(const Name& name) {
    return ElementWriter(fWriter, fWriter->StartChild(fLevel, NameOf(name)));
  }
  template <class Name>
  void Attribute(const Name& name, const char* text) {
    AttributeText(NameOf(name), text);
  }
  template <class Name>
  void Attribute(const Name& name, bool value) {
    fWriter->Value(
        fLevel, NameOf(name), 5,
        [value](char* at) {
          if (value) {
            std::memcpy(at, "true", 4);
            return at + 4;
          }
          std::memcpy(at, "false", 5);
          return at + 5;
        },
        [] {});
  }
  template <class Name>
  void Attribute(const Name& name, int value) {
    AttributeNumber(NameOf(name), value);
  }
  template <class Name>
  void Attribute(const Name& name, unsigned value) {
    AttributeNumber(NameOf(name), value);
  }
  template <class Name>
  void Attribute(const Name& name, Real value) {
    AttributeNumber(NameOf(name), value.value);
  }
  template <class Name>
  void Attribute(const Name& name, Text value) {
    const std::u16string_view text = value.text;
    if (text.size() <= kSlice) {
      fWriter->Value(
          fLevel, NameOf(name), kMostBytesPerUnit * text.size(), [text](char* at) { return EncodeText(at, text); },
          [] {});
    } else {
      fWriter->Attribute(fLevel, NameOf(name), [&] { AppendText(fWriter->fOut, text); }, [] {});
    }
  }
  // Text whose value form is made only when it is written (a walk that checks makes none).
  template <class Name, class Encode>
  void EncodedAttribute(const Name& name, Encode encode) {
    if (!fWriter->fWriting) {
      fWriter->Attribute(fLevel, NameOf(name), [] {}, [] {});
      return;
    }
    const std::string_view bytes = encode().bytes;
    if (bytes.size() <= DocumentWriter::kMostPiece) {
      fWriter->Value(
          fLevel, NameOf(name), bytes.size(),
          [bytes](char* at) {
            CopyShort(at, bytes.data(), bytes.size());
            return at + bytes.size();
          },
          [] {});
    } else {
      fWriter->Attribute(fLevel, NameOf(name), [&] { fWriter->fOut.Append(bytes); }, [] {});
    }
  }
  // Numbers, real or integer, separated by blanks: a rectangle, a matrix, a list.
  template <class Name, size_t N>
  void Attribute(const Name& name, const std::array<double, N>& values) {
    static_assert(N * (kMostRealBytes + 1) <= DocumentWriter::kMostPiece, "a short list");
    fWriter->Value(
        fLevel, NameOf(name), N * (kMostRealBytes + 1),
        [&](char* at) {
          for (size_t i = 0; i < N; ++i) {
            if (i > 0) *at++ = ' ';
            at = fWriter->FormatNumber(at, values[i]);
          }
          return at;
        },
        [&] { fWriter->CheckNumbers(values); });
  }
  template <class Name, class Value>
  void Attribute(const Name& name, const std::vector<Value>& values) {
    fWriter->Attribute(
        fLevel, NameOf(name), [&] { fWriter->AppendNumbers(values); }, [&] { fWriter->CheckNumbers(values); });
  }
  // UIDs separated by blanks.
  template <class Name>
  void Attribute(const Name& name, const std::vector<UID>& uids) {
    fWriter->Attribute(
        fLevel, NameOf(name),
        [&] {
          bool first = true;
          for (const UID uid : uids) {
            if (!first) fWriter->fOut.Append(' ');
            first = false;
            fWriter->AppendNumber(uid.Get());
          }
        },
        [] {});
  }
  template <class Name, class... Values>
  void Numbers(const Name& name, Values... values) {
    static_assert(sizeof...(Values) * (kMostRealBytes + 1) <= DocumentWriter::kMostPiece, "a short list");
    fWriter->Value(
        fLevel, NameOf(name), sizeof...(Values) * (kMostRealBytes + 1),
        [&](char* at) { return fWriter->FormatNumbers(at, values...); },
        [&] { (fWriter->CheckNumber(values), ...); });
  }

 private:
  friend class DocumentWriter;
  ElementWriter(DocumentWriter* writer, size_t level) : fWriter(writer), fLevel(level) {}
  template <class Name>
  void AttributeText(Name name, std::string_view text) {
    if (text.size() <= kSlice) {
      fWriter->Value(
          fLevel, name, kMostBytesPerByte * text.size(), [text](char* at) { return EscapeBytes(at, text); }, [] {});
    } else {
      fWriter->Attribute(fLevel, name, [&] { AppendEscaped(fWriter->fOut, text); }, [] {});
    }
  }
  template <class Name, class Value>
  void AttributeNumber(Name name, Value value) {
    fWriter->Value(
        fLevel, name, kMostRealBytes, [&](char* at) { return fWriter->FormatNumber(at, value); },
        [&] { fWriter->CheckNumber(value); });
  }
  DocumentWriter* fWriter;
  size_t fLevel;  // the number of open elements while this one is the innermost
};

template <size_t N>
ElementWriter DocumentWriter::Root(const char (&name)[N]) {
  return ElementWriter(this, StartChild(0, NameOf(name)));
}

// The label is an attribute of the object's element, its tags are children: WriteLabel goes with
// the attributes, WriteTags with the children.
void WriteLabel(ElementWriter out, const Node& n) {
  if (!n.script->label.empty()) out.Attribute("label", Escape(n.script->label));
}

void WriteTags(ElementWriter out, const Node& n) {
  for (const auto& tag : n.script->tags) {
    ElementWriter t = out.Child("Tag");
    t.Attribute("key", Escape(tag.first));
    t.Attribute("value", Escape(tag.second));
  }
}

// What a page item holds beyond fill, stroke, weight and opacity; only values other than those
// of a new item are written: the attributes here, the wrap and fitting elements by
// WriteGraphicElements.
void WriteGraphicAttributes(ElementWriter out, const Node& n) {
  if (n.graphic->fillColor != kInvalidUID) out.Attribute("fillColor", n.graphic->fillColor.Get());
  if (n.graphic->strokeColor != kInvalidUID) out.Attribute("strokeColor", n.graphic->strokeColor.Get());
  if (n.graphic->fillTint != 100.0) out.Attribute("fillTint", Num(n.graphic->fillTint));
  if (n.graphic->strokeTint != 100.0) out.Attribute("strokeTint", Num(n.graphic->strokeTint));
  if (n.graphic->strokeStyle != kInvalidUID) out.Attribute("strokeStyle", n.graphic->strokeStyle.Get());
  if (n.graphic->lineCap != 0) out.Attribute("lineCap", n.graphic->lineCap);
  if (n.graphic->lineJoin != 0) out.Attribute("lineJoin", n.graphic->lineJoin);
  if (n.graphic->miterLimit != 4.0) out.Attribute("miterLimit", Num(n.graphic->miterLimit));
  if (n.graphic->strokeAlignment != 0) out.Attribute("strokeAlignment", n.graphic->strokeAlignment);
  if (n.graphic->lineEndStart != kInvalidClass) out.Attribute("lineStart", n.graphic->lineEndStart.Get());
  if (n.graphic->lineEndEnd != kInvalidClass) out.Attribute("lineEnd", n.graphic->lineEndEnd.Get());
  if (n.graphic->blendMode != 0) out.Attribute("blendMode", n.graphic->blendMode);
  bool shaped = false, rounded = false;
  for (int i = 0; i < 4; ++i) {
    shaped = shaped || n.graphic->corners->shape[i] != kInvalidClass;
    rounded = rounded || n.graphic->corners->radius[i] != 0.0;
  }
  const ClassID* shapes = n.graphic->corners->shape;
  if (shaped) out.Numbers("corners", shapes[0].Get(), shapes[1].Get(), shapes[2].Get(), shapes[3].Get());
  const double* radii = n.graphic->corners->radius;
  if (rounded) out.Numbers("cornerRadii", radii[0], radii[1], radii[2], radii[3]);
  if (n.graphic->objectStyle != kInvalidUID) out.Attribute("objectStyle", n.graphic->objectStyle.Get());
  if (n.graphic->manualPositioningPrevented) out.Attribute("noManualPositioning", true);
  if (n.graphic->anchored) {
    // The anchoring settings in the order the create-anchored-object command takes them.
    const AnchoredObjectSettings& a = *n.graphic->anchoring;
    out.Numbers("anchoring", a.anchorPointHorizontal, a.anchorPointVertical, a.horizontalReference, a.verticalReference,
                a.further, a.horizontalAlignment, a.objectPointVertical, a.keepWithinBoundaries ? 1 : 0, a.position,
                a.relativeToSpine ? 1 : 0, a.xOffset, a.yOffset, a.spaceBefore);
  }
}

void WriteGraphicElements(ElementWriter out, const Node& n) {
  if (!n.graphic->wrap->IsDefault()) {
    ElementWriter w = out.Child("Wrap");
    w.Attribute("mode", n.graphic->wrap->mode);
    w.Attribute("invert", n.graphic->wrap->invert);
    const auto& offsets = n.graphic->wrap->offsets;
    w.Numbers("offsets", offsets[0], offsets[1], offsets[2], offsets[3]);
    w.Attribute("ignore", n.graphic->wrap->ignore);
    w.Attribute("side", n.graphic->wrap->side);
    w.Attribute("contour", n.graphic->wrap->contour);
  }
  if (n.graphic->fitting->set) {
    ElementWriter f = out.Child("Fitting");
    f.Attribute("reference", n.graphic->fitting->reference);
    f.Attribute("crop", Rect(n.graphic->fitting->crop));
    f.Attribute("fit", n.graphic->fitting->code);
    f.Attribute("flag", n.graphic->fitting->flag);
  }
}

void WritePoint(ElementWriter parent, const PathPoint& p) {
  ElementWriter pt = parent.Child("Point");
  pt.Attribute("type", static_cast<int>(p.type));
  pt.Numbers("left", p.left.X(), p.left.Y());
  pt.Numbers("anchor", p.anchor.X(), p.anchor.Y());
  pt.Numbers("right", p.right.X(), p.right.Y());
}

void WriteItem(const Model& m, ElementWriter parent, UID uid) {
  const Node* n = m.Get(uid);
  if (!n) return;
  ElementWriter out = parent.Child("Item");
  out.Attribute("uid", uid.Get());
  out.Attribute("matrix", Matrix(n->item->matrix));
  if (n->graphic->masterItem != kInvalidUID) out.Attribute("masterItem", n->graphic->masterItem.Get());
  switch (n->kind) {
    case NodeKind::kGroup:
      out.Attribute("kind", "group");
      if (n->cls == kPushButtonItemBoss) out.Attribute("form", "button");
      if (n->cls == kMultiStateObjectItemBoss) out.Attribute("form", "states");
      break;
    case NodeKind::kTextColumn:
      out.Attribute("kind", "textframe");
      out.Attribute("story", n->column->story.Get());
      out.Attribute("columns", n->column->columns);
      out.Attribute("gutter", Num(n->column->gutter));
      out.Attribute("insets", Rect(n->column->insets));
      if (n->column->capacityOverride >= 0) out.Attribute("capacity", n->column->capacityOverride);
      if (n->column->balanceColumns) out.Attribute("balance", "true");
      if (n->column->verticalJustification != 0) out.Attribute("vjust", n->column->verticalJustification);
      break;
    case NodeKind::kImage:
      out.Attribute("kind", "image");
      out.Attribute("bounds", Rect(n->item->bounds));
      out.Attribute("file", Escape(n->linked->file));
      if (n->linked->link != kInvalidUID) out.Attribute("link", n->linked->link.Get());
      break;
    default:
      out.Attribute("kind", "spline");
      out.Attribute("shape", ShapeName(n->item->shape));
      out.Attribute("frame", FrameName(n->item->frame));
      out.Attribute("closed", n->item->closed);
      // A shape without points keeps the bounds it was read with: they are all of its geometry.
      if (n->item->path.empty()) out.Attribute("bounds", Rect(n->item->bounds));
      break;
  }
  if (n->kind != NodeKind::kTextColumn) {
    if (!n->item->fill.empty()) out.Attribute("fill", Escape(n->item->fill));
    if (!n->item->stroke.empty()) out.Attribute("stroke", Escape(n->item->stroke));
    out.Attribute("strokeWeight", Num(n->item->strokeWeight));
    out.Attribute("opacity", Num(n->item->opacity));
    if (n->item->lock1) out.Attribute("lock", true);
    if (n->item->lock2) out.Attribute("lock2", true);
    if (n->item->positionLock) out.Attribute("positionLock", true);
    WriteGraphicAttributes(out, *n);
  }
  WriteLabel(out, *n);
  // The children: a multi-state object's state names, wrap and fitting, the animation, the path,
  // the tags and the page items within.
  for (const std::u16string& name : n->graphic->stateNames) out.Child("State").Attribute("name", Escape(name));
  if (n->kind != NodeKind::kTextColumn) WriteGraphicElements(out, *n);
  if (!n->graphic->animation->preset.empty()) {
    const Animation& a = *n->graphic->animation;
    ElementWriter an = out.Child("Animation");
    an.Attribute("preset", Escape(a.preset));
    an.Attribute("duration", Num(a.duration));
    an.Attribute("hideAfter", a.hideAfter);
    an.Attribute("hideUntil", a.hideUntil);
    an.Attribute("plays", a.plays);
    an.Attribute("loop", a.loop);
    an.Attribute("ease", a.ease);
    an.Attribute("mode", a.mode);
    if (!a.triggers.empty()) an.Attribute("triggers", a.triggers);
    if (a.onPageLoad) an.Attribute("onPageLoad", true);
    if (a.onPageClick) an.Attribute("onPageClick", true);
    for (const PathPoint& p : a.path) WritePoint(an, p);
    for (int32 property = 0; property < Animation::kKeyFrameProperties; ++property)
      for (const auto& [frame, value] : a.keyFrames[property]) {
        ElementWriter k = an.Child("KeyFrame");
        k.Attribute("property", property);
        k.Attribute("frame", frame);
        k.Attribute("value", Num(value));
      }
  }
  for (const PathPoint& p : n->item->path) WritePoint(out, p);
  WriteTags(out, *n);
  for (UID child : n->children) WriteItem(m, out, child);
}

void WriteStory(const Model& m, ElementWriter parent, UID uid);

// A text variable's instance or a table on an anchor character; false for a page item.
bool WriteStoryObject(const Model& m, ElementWriter anchor, UID uid) {
  const Node* n = m.Get(uid);
  if (n->kind == NodeKind::kVariableInstance) {
    ElementWriter out = anchor.Child("VariableInstance");
    out.Attribute("uid", uid.Get());
    out.Attribute("variable", n->hyperlink->linkTarget.Get());
    return true;
  }
  if (n->kind == NodeKind::kTable && n->resource->table) {
    const TableData& t = *n->resource->table;
    ElementWriter out = anchor.Child("Table");
    out.Attribute("uid", uid.Get());
    out.Attribute("rows", t.rows);
    out.Attribute("columns", t.columns);
    out.Attribute("header", t.headerRows);
    out.Attribute("footer", t.footerRows);
    if (t.style != kInvalidUID) out.Attribute("style", t.style.Get());
    out.Attribute("widths", t.columnWidths);
    auto attributes = [](ElementWriter to, const std::map<uint32, std::u16string>& list) {
      for (const auto& attr : list) {
        ElementWriter a = to.Child("Attr");
        a.Attribute("id", attr.first);
        a.Attribute("value", Escape(attr.second));
      }
    };
    attributes(out, t.tableAttributes);
    for (size_t r = 0; r < t.rowAttributes.size(); ++r)
      if (!t.rowAttributes[r].empty()) {
        ElementWriter row = out.Child("Row");
        row.Attribute("index", static_cast<int>(r));
        attributes(row, t.rowAttributes[r]);
      }
    for (const TableCell& cell : t.cells) {
      ElementWriter c = out.Child("Cell");
      if (cell.style != kInvalidUID) c.Attribute("style", cell.style.Get());
      if (cell.rowSpan != 1) c.Attribute("rowSpan", cell.rowSpan);
      if (cell.columnSpan != 1) c.Attribute("columnSpan", cell.columnSpan);
      WriteStory(m, c, cell.story);
    }
    return true;
  }
  return false;
}

// The text resources, kind by kind, each list in its order.
const struct ResourceList {
  const char* kind;
  std::vector<UID> Model::*list;
  ClassID cls;
} kResourceLists[] = {{"ParagraphStyle", &Model::paragraphStyles, kParagraphStyleBoss},
                      {"CharacterStyle", &Model::characterStyles, kCharacterStyleBoss},
                      {"TableStyle", &Model::tableStyles, kTableStyleBoss},
                      {"CellStyle", &Model::cellStyles, kCellStyleBoss},
                      {"FontFamily", &Model::fontFamilies, kFontFamilyBoss},
                      {"TextVariable", &Model::textVariables, kTextVariableBoss},
                      {"Language", &Model::languages, kLanguageBoss}};

// A style's attributes: one Attribute element each, in order, with the class and the value in the
// attribute its kind names (tab stops as Tab children).
void WriteStyleAttributes(const StyleAttributes& attributes, ElementWriter out) {
  for (const auto& [cls, value] : attributes) {
    ElementWriter a = out.Child("Attribute");
    a.Attribute("class", cls);
    switch (value.kind) {
      case AttrKind::kInt16: a.Attribute("int16", value.integer); break;
      case AttrKind::kInt32: a.Attribute("int32", value.integer); break;
      case AttrKind::kReal: a.Attribute("real", Num(value.real)); break;
      case AttrKind::kString: a.Attribute("text", Escape(value.text)); break;
      case AttrKind::kUID: a.Attribute("uid", value.uid.Get()); break;
      case AttrKind::kStrokeType:
        a.Attribute("type", value.type.Get());
        a.Attribute("uid", value.uid.Get());
        break;
      case AttrKind::kTabStops:
        a.Attribute("tabs", true);
        for (const TabStopValue& t : value.tabs) {
          ElementWriter tab = a.Child("Tab");
          tab.Attribute("position", Num(t.position));
          tab.Attribute("alignment", t.alignment);
          tab.Attribute("alignTo", static_cast<unsigned>(t.alignTo));
          tab.Attribute("leader", Escape(t.leader));
        }
        break;
    }
  }
}

void WriteTextResources(const Model& m, ElementWriter root) {
  for (const ResourceList& kind : kResourceLists)
    for (UID uid : m.*(kind.list)) {
      const Node* n = m.Get(uid);
      ElementWriter out = root.Child("TextResource");
      out.Attribute("uid", uid.Get());
      out.Attribute("kind", kind.kind);
      out.Attribute("name", Escape(n->name));
      if (n->resource->basedOn != kInvalidUID) out.Attribute("basedOn", n->resource->basedOn.Get());
      if (n->resource->nextStyle != kInvalidUID) out.Attribute("next", n->resource->nextStyle.Get());
      if (kind.cls == kTextVariableBoss) {
        out.Attribute("contents", Escape(n->resource->contents));
        out.Attribute("type", n->resource->resourceType.Get());
      }
      if (n->resource->missing) out.Attribute("missing", true);
      WriteStyleAttributes(n->resource->styleAttributes, out);
    }
}

void WriteStory(const Model& m, ElementWriter parent, UID uid) {
  const Node* s = m.Get(uid);
  if (!s) return;
  ElementWriter out = parent.Child("Story");
  out.Attribute("uid", uid.Get());
  if (s->content->xmlStory) out.Attribute("xml", true);
  if (s->content->storyLock1) out.Attribute("lock", true);
  if (s->content->storyLock2) out.Attribute("lock2", true);
  if (s->content->tocStyle != kInvalidUID) out.Attribute("toc", s->content->tocStyle.Get());
  // The end-of-story character is not written.
  out.Attribute("text", Escape(std::u16string_view(s->content->text).substr(0, s->content->text.size() - 1)));
  out.Attribute("frames", s->content->frames);
  // A run of the file for each stretch of the text as written (not its end-of-story character) of
  // one paragraph style, character style or attribute set other than none: the runs of the records
  // with the same value of that field are one run of the file.
  const CharRecords& records = s->content->records;
  // The last paragraph's style, which its end holds also when the paragraph has no character
  // before it.
  if (!records.Empty() && records.At(records.Size() - 1).paraStyle != 0)
    out.Attribute("endStyle", Escape(s->content->styles[static_cast<size_t>(records.At(records.Size() - 1).paraStyle)]));
  auto runs = [&](std::string_view name, auto get) {
    const bool attributes = name == "AttrRun";
    bool open = false;
    int32 start = 0, end = 0, value = 0;
    auto write = [&] {
      if (!open || value == 0) return;
      ElementWriter run = out.Child(name);
      run.Attribute("start", static_cast<int>(start));
      run.Attribute("length", static_cast<int>(end - start));
      if (attributes) {
        for (const auto& attr : s->content->attrSets[static_cast<size_t>(value)]) {
          ElementWriter a = run.Child("Attr");
          a.Attribute("id", attr.first);
          a.Attribute("value", Escape(attr.second));
        }
      } else {
        run.Attribute("style", Escape(s->content->styles[static_cast<size_t>(value)]));
      }
    };
    records.ForEachRun(0, records.Size() - 1, [&](int32 from, int32 to, const CharInfo& c) {
      if (open && get(c) == value) {
        end = to;
        return;
      }
      write();
      open = true;
      start = from;
      end = to;
      value = get(c);
    });
    write();
  };
  runs("ParagraphRun", [](const CharInfo& c) { return c.paraStyle; });
  runs("CharacterRun", [](const CharInfo& c) { return c.charStyle; });
  runs("AttrRun", [](const CharInfo& c) { return c.attrs; });
  records.ForEachRun([&](int32 from, int32 to, const CharInfo& c) {
    if (!c.anchor) return;
    for (int32 i = from; i < to; ++i) {
      ElementWriter anchor = out.Child("Anchor");
      anchor.Attribute("position", static_cast<int>(i));
      const UID anchored(c.anchor);
      if (!WriteStoryObject(m, anchor, anchored)) WriteItem(m, anchor, anchored);
    }
  });
}

// The value forms of the XML structure's names (tags and attribute names), each made once per
// writing walk when first written: a document's elements repeat a few names. The forms are kept
// one after the other in one string.
class XMLNameTexts {
 public:
  explicit XMLNameTexts(const XMLNames& names) : fNames(names) {}
  // The value form of the name at index, until the next call.
  Encoded operator()(uint32 index) {
    if (index >= fPlaces.size()) fPlaces.resize(std::max<size_t>(index + 1, 2 * fPlaces.size()));
    Place& place = fPlaces[index];
    if (!place.made) {
      const std::u16string_view name = fNames[index];
      const size_t start = fBytes.size();
      fBytes.resize(start + kMostBytesPerUnit * name.size());
      char* const at = fBytes.data() + start;
      fBytes.resize(static_cast<size_t>(EncodeText(at, name) - fBytes.data()));
      place = Place{start, fBytes.size() - start, true};
    }
    return Encoded{std::string_view(fBytes.data() + place.start, place.size)};
  }

 private:
  struct Place {
    size_t start = 0, size = 0;
    bool made = false;
  };
  const XMLNames& fNames;
  std::vector<Place> fPlaces;
  std::string fBytes;
};

void WriteXML(const Model& m, ElementWriter parent, UID uid, XMLNameTexts& names) {
  const XMLElement* e = m.Element(uid);
  if (!e) return;
  const XMLElement& x = *e;
  ElementWriter out = parent.Child("Element");
  out.Attribute("uid", uid.Get());
  out.EncodedAttribute("tag", [&] { return names(x.tag); });
  out.Attribute("start", x.textStart);
  out.Attribute("end", x.textEnd);
  const XMLAttributes& attrs = x.attrs;
  for (size_t i = 0; i < attrs.size(); ++i) {
    ElementWriter a = out.Child("Attr");
    a.EncodedAttribute("name", [&] { return names(attrs.NameAt(i)); });
    a.Attribute("value", Escape(attrs.ValueAt(i)));
  }
  for (UID child : e->children) WriteXML(m, out, child, names);
}

// Sources, destinations and hyperlinks, each list in the order of making.
void WriteHyperlinks(const Model& m, ElementWriter root) {
  auto options = [](ElementWriter out, const Node& n) {
    if (!n.hyperlink->linkOptions.empty()) out.Attribute("options", n.hyperlink->linkOptions);
  };
  for (UID uid : m.hyperlinkSources) {
    const Node* n = m.Get(uid);
    ElementWriter out = root.Child("HyperlinkSource");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(n->name));
    const bool text = n->cls == kHyperlinkTextSourceBoss;
    out.Attribute(text ? "story" : "item", n->hyperlink->linkTarget.Get());
    if (text) {
      out.Attribute("start", n->hyperlink->rangeStart);
      out.Attribute("length", n->hyperlink->rangeLength);
      if (n->hyperlink->characterStyle != kInvalidUID) out.Attribute("characterStyle", n->hyperlink->characterStyle.Get());
    }
    options(out, *n);
  }
  for (UID uid : m.hyperlinkDestinations) {
    const Node* n = m.Get(uid);
    ElementWriter out = root.Child("HyperlinkDestination");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(n->name));
    out.Attribute("url", Escape(n->linked->uri));
    options(out, *n);
  }
  for (UID uid : m.hyperlinks) {
    const Node* n = m.Get(uid);
    ElementWriter out = root.Child("Hyperlink");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(n->name));
    out.Attribute("source", n->hyperlink->linkTarget.Get());
    out.Attribute("destination", n->hyperlink->linkDestination.Get());
    options(out, *n);
  }
}

// The whole document, element by element.
void WriteDocument(const Model& m, DocumentWriter& xml) {
  ElementWriter root = xml.Root("HostDocument");
  root.Attribute("version", 1);
  root.Attribute("document", m.root.Get());
  root.Attribute("workspace", m.workspace.Get());
  root.Attribute("pageWidth", Num(m.pageWidth));
  root.Attribute("pageHeight", Num(m.pageHeight));
  root.Attribute("margins", Rect(m.margins));
  root.Attribute("pagesPerSpread", m.pagesPerSpread);
  if (m.facingPages) root.Attribute("facingPages", true);
  if (m.binding != 0) root.Attribute("binding", m.binding);
  if (m.bookStartNumber != 1) root.Attribute("bookStart", m.bookStartNumber);
  if (m.bleed != PMRect(0, 0, 0, 0)) root.Attribute("bleed", Rect(m.bleed));
  if (m.activeLayer != kInvalidUID) root.Attribute("activeLayer", m.activeLayer.Get());
  if (const Node* d = m.Get(m.root)) {
    WriteLabel(root, *d);
    WriteTags(root, *d);
  }
  for (UID uid : m.layers) {
    const Node* l = m.Get(uid);
    ElementWriter out = root.Child("Layer");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(l->name));
    out.Attribute("visible", l->visible);
    out.Attribute("locked", l->locked);
    out.Attribute("printable", l->printable);
  }
  for (const std::vector<UID>* list : {&m.masters, &m.spreads})
    for (UID uid : *list) {
      const Node* s = m.Get(uid);
      ElementWriter out = root.Child(s->kind == NodeKind::kMasterSpread ? "MasterSpread" : "Spread");
      out.Attribute("uid", uid.Get());
      if (s->kind == NodeKind::kMasterSpread) {
        out.Attribute("prefix", Escape(s->layout->prefix));
        out.Attribute("name", Escape(s->name));
      }
      if (s->layout->hasTransition) {
        out.Attribute("transition", s->layout->transitionType.Get());
        out.Attribute("transitionDirection", s->layout->transitionDirection);
        out.Attribute("transitionSpeed", s->layout->transitionSpeed);
      }
      for (UID page : s->layout->pages) {
        const Node* p = m.Get(page);
        ElementWriter po = out.Child("Page");
        po.Attribute("uid", page.Get());
        po.Attribute("bounds", Rect(p->item->bounds));
        if (p->layout->master != kInvalidUID) po.Attribute("master", p->layout->master.Get());
        if (p->layout->pageMargins != m.margins) po.Attribute("margins", Rect(p->layout->pageMargins));
        WriteLabel(po, *p);
        WriteTags(po, *p);
      }
      for (UID sl : s->children) {
        const Node* l = m.Get(sl);
        ElementWriter lo = out.Child("SpreadLayer");
        lo.Attribute("uid", sl.Get());
        lo.Attribute("layer", l->docLayer.Get());
        for (UID item : l->children) WriteItem(m, lo, item);
      }
    }
  for (const Section& section : m.sections) {
    ElementWriter out = root.Child("Section");
    out.Attribute("page", section.firstPage.Get());
    out.Attribute("start", section.start);
    out.Attribute("prefix", Escape(section.prefix));
    if (section.continues) out.Attribute("continues", true);
  }
  for (const Guide& guide : m.guides) {
    ElementWriter out = root.Child("Guide");
    out.Attribute("layer", guide.spreadLayer.Get());
    out.Attribute("page", guide.page.Get());
    out.Attribute("horizontal", guide.horizontal);
    out.Attribute("position", Num(guide.position));
    out.Numbers("values", guide.value1, guide.value2, guide.value3, guide.value4);
  }
  for (UID uid : m.stories) WriteStory(m, root, uid);
  for (UID uid : m.links) {
    const Node* l = m.Get(uid);
    // An imported image placed nowhere is not part of the document.
    const Node* image = m.Get(l->linked->image);
    if (!image || image->parent == kInvalidUID) continue;
    ElementWriter out = root.Child("Link");
    out.Attribute("uid", uid.Get());
    out.Attribute("image", l->linked->image.Get());
    out.Attribute("file", Escape(l->linked->file));
    out.Attribute("uri", Escape(l->linked->uri));
    out.Attribute("state", l->linked->state);
  }
  for (UID uid : m.swatches) {
    const Node* s = m.Get(uid);
    ElementWriter out = root.Child("Swatch");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(s->name));
    out.Attribute("space", s->resource->space);
    out.Attribute("components", s->resource->components);
  }
  for (UID uid : m.colors) {
    const Node* s = m.Get(uid);
    ElementWriter out = root.Child("Color");
    out.Attribute("uid", uid.Get());
    out.Attribute("space", s->resource->space);
    out.Attribute("components", s->resource->components);
  }
  for (UID uid : m.strokeStyles) {
    const Node* s = m.Get(uid);
    ElementWriter out = root.Child("StrokeStyle");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(s->name));
    out.Attribute("type", s->graphic->strokeType.Get());
  }
  for (UID uid : m.objectStyles) {
    ElementWriter out = root.Child("ObjectStyle");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(m.Get(uid)->name));
  }
  WriteTextResources(m, root);
  for (UID uid : m.tocStyles) {
    const Node* t = m.Get(uid);
    ElementWriter out = root.Child("TOCStyle");
    out.Attribute("uid", uid.Get());
    out.Attribute("name", Escape(t->name));
    if (t->resource->tocBookDocuments) out.Attribute("bookDocuments", true);
    for (const std::u16string& style : t->resource->tocEntryStyles)
      out.Child("Entry").Attribute("style", Escape(style));
  }
  WriteHyperlinks(m, root);
  if (m.xmlRoot != kInvalidUID) {
    ElementWriter out = root.Child("XMLStructure");
    out.Attribute("story", m.xmlStory.Get());
    XMLNameTexts names(m.xmlNames);
    WriteXML(m, out, m.xmlRoot, names);
  }
}

}  // namespace

bool WriteDocumentFile(const OpenDocument& doc, const std::string& path, std::string* error) {
  const Model& m = *doc.model;
  if (m.LargestUID().Get() > kMaxFileUID) {
    if (error)
      *error = "UID " + std::to_string(m.LargestUID().Get()) +
               " is beyond the largest a document file holds (" + std::to_string(kMaxFileUID) + ")";
    return false;
  }
  // The file (files::OutputFile: written whole under a temporary name, then put under its own) is
  // asked for only when the document's bytes no longer fit the blocks the writer holds, or when the
  // walk is done, and the document is written as it is walked. What the walk finds may refuse the
  // document: nothing is opened once it has, and what was written already is dropped, so the file
  // of that name keeps what it held. The writer hands over blocks of 256 KB, so the stream keeps no
  // buffer of its own.
  struct Source final : FileSource {
    explicit Source(const std::string& name) : path(name) {}
    const std::string& path;
    const DocumentWriter* writer = nullptr;
    std::optional<files::OutputFile> file;
    std::FILE* Open() override {
      if (writer->Misordered() || writer->NonFinite()) return nullptr;
      file.emplace(path, 0);
      return file->File();
    }
  } source(path);
  DocumentWriter xml(&source);
  source.writer = &xml;
  WriteDocument(m, xml);
  const bool finished = xml.Finish();
  const char* refusal = !finished          ? "an attribute came after the children of its element"
                        : xml.NonFinite()  ? "the document holds a number that is not finite"
                                           : nullptr;
  if (refusal) {
    if (source.file) source.file->Discard();
    if (error) *error = refusal;
    return false;
  }
  const bool flushed = xml.Flush();
  if (!source.file) {
    if (error) *error = "cannot write the file";
    return false;
  }
  // A file that did not take every byte fails its commit, which says why.
  if (!source.file->Commit() || !flushed) {
    if (error) *error = source.file->Reason().empty() ? "cannot write the file" : source.file->Reason();
    return false;
  }
  return true;
}

// ---- Reading ----------------------------------------------------------------------------------
//
// The reader takes any file: hand-written and damaged ones included. Whatever it cannot take as
// written (a number that is no number or lies outside its range, a UID beyond the largest, nesting
// deeper than the stack allows, a run outside its story, references that do not fit) refuses the
// whole file with the first reason found; the caller then closes the half-built document.

namespace {

constexpr int64_t kInt32Max = 2147483647;
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr int64_t kInt32Min = -kInt32Max - 1;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The numbers of a text separated by white space, each within lo .. hi; false when a word is no
// number (in the C locale's decimal form), is not finite or lies outside the range.
template <class T>
bool ParseNumbers(const char* text, T lo, T hi, std::vector<T>* out) {
  const char* p = text;
  const char* const end = text + std::strlen(text);
  for (;;) {
    while (p < end && IsSpace(*p)) ++p;
    if (p == end) return true;
    const char* const word = p;
    while (p < end && !IsSpace(*p)) ++p;
    T value{};
    const std::from_chars_result parsed = std::from_chars(word, p, value);
    if (parsed.ec != std::errc() || parsed.ptr != p) return false;
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) return false;
    }
    if (value < lo || value > hi) return false;
    out->push_back(value);
  }
}

// An attribute's text as a reason quotes it: at most 40 bytes.
std::string Quote(const pugi::xml_attribute& a) {
  std::string text = a.value();
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return std::string(a.name()) + "=\"" + text + "\"";
}

std::string RealText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

struct Reader {
  std::map<UID, std::pair<ClassID, std::unique_ptr<Node>>> made;
  std::map<UID, std::unique_ptr<XMLElement>> elements;  // the XML structure's, apart from the nodes
  std::string problem;  // the first reason to refuse the file; empty while it is accepted

  bool ok() const { return problem.empty(); }
  void Refuse(const std::string& why) {
    if (problem.empty()) problem = why;
  }

  // The element as a reason names it: its name and, when it has one, its uid.
  static std::string Where(const pugi::xml_node& xml) {
    std::string where = std::string("<") + xml.name();
    if (pugi::xml_attribute uid = xml.attribute("uid")) where += " " + Quote(uid);
    return where + ">";
  }

  // A whole-number attribute within lo .. hi; the fallback when the attribute is absent or refused.
  int64_t Int(const pugi::xml_node& xml, const char* name, int64_t lo, int64_t hi, int64_t fallback,
              const char* what = "a whole number") {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    std::vector<int64_t> v;
    if (!ParseNumbers<int64_t>(a.value(), lo, hi, &v) || v.size() != 1) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not " + what + " from " + std::to_string(lo) + " to " +
             std::to_string(hi));
      return fallback;
    }
    return v[0];
  }
  int32 Int32(const pugi::xml_node& xml, const char* name, int64_t lo, int32 fallback) {
    return static_cast<int32>(Int(xml, name, lo, kInt32Max, fallback));
  }
  // A reference to another object: a UID, or 0 (and absent) for none.
  UID Ref(const pugi::xml_node& xml, const char* name, int64_t fallback = 0) {
    return UID(static_cast<uint32>(Int(xml, name, 0, kMaxFileUID, fallback, "a UID")));
  }
  // The object's own UID; kInvalidUID (refused) when it is absent.
  UID Id(const pugi::xml_node& xml) {
    if (!xml.attribute("uid")) {
      Refuse(Where(xml) + ": no uid");
      return kInvalidUID;
    }
    return UID(static_cast<uint32>(Int(xml, "uid", 1, kMaxFileUID, 0, "a UID")));
  }
  std::vector<UID> UIDs(const pugi::xml_node& xml, const char* name) {
    const pugi::xml_attribute a = xml.attribute(name);
    std::vector<int64_t> v;
    if (!ParseNumbers<int64_t>(a.value(), 1, kMaxFileUID, &v)) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not a list of UIDs from 1 to " + std::to_string(kMaxFileUID));
      return {};
    }
    std::vector<UID> result;
    for (int64_t uid : v) result.push_back(UID(static_cast<uint32>(uid)));
    return result;
  }

  // An animation's trigger codes, each from 0 to kMaxTriggerCode; none when absent or refused.
  std::vector<int32> Triggers(const pugi::xml_node& xml) {
    const pugi::xml_attribute a = xml.attribute("triggers");
    std::vector<int64_t> v;
    if (a && !ParseNumbers<int64_t>(a.value(), 0, kMaxTriggerCode, &v)) {
      Refuse(Where(xml) + ": " + Quote(a) + " is not a list of trigger codes from 0 to " +
             std::to_string(kMaxTriggerCode));
      return {};
    }
    return std::vector<int32>(v.begin(), v.end());
  }

  // count finite real numbers (any number of them when count is 0), within lo .. hi when given;
  // the fallback's numbers when the attribute is absent or refused.
  std::vector<double> Reals(const pugi::xml_node& xml, const char* name, size_t count, const char* fallback,
                            double lo = -kMaxDouble, double hi = kMaxDouble) {
    const pugi::xml_attribute a = xml.attribute(name);
    std::vector<double> v;
    if (a && ParseNumbers<double>(a.value(), lo, hi, &v) && (count == 0 || v.size() == count)) return v;
    if (a)
      Refuse(Where(xml) + ": " + Quote(a) + " is not " +
             (count == 0   ? std::string("a list of finite numbers")
              : count == 1 ? std::string("a finite number")
                           : std::to_string(count) + " finite numbers") +
             (lo == -kMaxDouble && hi == kMaxDouble ? "" : " from " + RealText(lo) + " to " + RealText(hi)));
    v.clear();
    ParseNumbers<double>(fallback, -kMaxDouble, kMaxDouble, &v);
    if (count != 0 && v.size() != count) v.assign(count, 0.0);  // a fallback taken from a refused attribute
    return v;
  }
  double Real(const pugi::xml_node& xml, const char* name, const char* fallback, double lo = -kMaxDouble,
              double hi = kMaxDouble) {
    return Reals(xml, name, 1, fallback, lo, hi)[0];
  }
  PMRect Rect(const pugi::xml_node& xml, const char* name, const char* fallback = "0 0 0 0") {
    const std::vector<double> v = Reals(xml, name, 4, fallback);
    return PMRect(v[0], v[1], v[2], v[3]);
  }
  PMMatrix Matrix(const pugi::xml_node& xml, const char* name) {
    const std::vector<double> v = Reals(xml, name, 6, "1 0 0 1 0 0");
    return PMMatrix(v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  PMPoint Point(const pugi::xml_node& xml, const char* name, const char* fallback = "0 0") {
    const std::vector<double> v = Reals(xml, name, 2, fallback);
    return PMPoint(v[0], v[1]);
  }

  Node* Make(UID uid, ClassID cls, NodeKind kind) {
    if (!Unused(uid)) return nullptr;
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->cls = cls;
    Node* result = node.get();
    made[uid] = {cls, std::move(node)};
    return result;
  }

  // Whether uid is a UID that no object read so far has; a UID used twice refuses the file.
  bool Unused(UID uid) {
    if (uid == kInvalidUID) return false;  // refused already
    if (made.count(uid) || elements.count(uid)) {
      Refuse("UID " + std::to_string(uid.Get()) + " is used twice");
      return false;
    }
    return true;
  }
  // The largest UID of the objects read; kInvalidUID for none.
  UID LargestUID() const {
    UID largest = made.empty() ? kInvalidUID : made.rbegin()->first;
    if (!elements.empty() && largest < elements.rbegin()->first) largest = elements.rbegin()->first;
    return largest;
  }

  void Tags(const pugi::xml_node& xml, Node* n) {
    n->script->label = Unescape(xml.attribute("label").as_string());
    for (pugi::xml_node t : xml.children("Tag"))
      SetTag(*n, Unescape(t.attribute("key").as_string()), Unescape(t.attribute("value").as_string()));
  }

  // A page item and its children, at depth levels below its spread layer or story (1: directly).
  UID Item(const pugi::xml_node& xml, UID parent, int depth) {
    if (depth > kMaxNesting) {
      Refuse("page items nested deeper than " + std::to_string(kMaxNesting) + " levels");
      return kInvalidUID;
    }
    const std::string kind = xml.attribute("kind").as_string();
    NodeKind nk = NodeKind::kSpline;
    ClassID cls = kSplineItemBoss;
    if (kind == "group") {
      nk = NodeKind::kGroup;
      cls = kGroupItemBoss;
    } else if (kind == "textframe") {
      nk = NodeKind::kTextColumn;
      cls = kMultiColumnItemBoss;
    } else if (kind == "image") {
      nk = NodeKind::kImage;
      cls = kImageItemBoss;
    } else if (kind != "spline") {
      Refuse(Where(xml) + ": unknown kind \"" + kind + "\"");
      return kInvalidUID;
    }
    const UID uid = Id(xml);
    Node* n = Make(uid, cls, nk);
    if (!n) return kInvalidUID;
    n->parent = parent;
    n->item->matrix = Matrix(xml, "matrix");
    n->graphic->masterItem = Ref(xml, "masterItem");
    const std::string shape = xml.attribute("shape").as_string("rectangle");
    n->item->shape = shape == "ellipse" ? ShapeKind::kEllipse
               : shape == "line" ? ShapeKind::kLine
               : shape == "polygon" ? ShapeKind::kPolygon
               : shape == "path" ? ShapeKind::kPath
                                 : ShapeKind::kRectangle;
    const std::string frame = xml.attribute("frame").as_string("none");
    n->item->frame = frame == "graphic" ? FrameKind::kGraphic : frame == "text" ? FrameKind::kText : FrameKind::kNone;
    n->item->closed = xml.attribute("closed").as_bool(true);
    n->column->story = Ref(xml, "story");
    n->column->columns = Int32(xml, "columns", 1, 1);
    n->column->gutter = Real(xml, "gutter", "12");
    n->column->insets = Rect(xml, "insets");
    n->column->capacityOverride = Int32(xml, "capacity", 0, -1);
    n->column->balanceColumns = xml.attribute("balance").as_bool();
    n->column->verticalJustification = Int32(xml, "vjust", kInt32Min, 0);
    n->item->bounds = Rect(xml, "bounds");
    n->linked->file = Unescape(xml.attribute("file").as_string());
    n->linked->link = Ref(xml, "link");
    n->item->fill = Unescape(xml.attribute("fill").as_string());
    n->item->stroke = Unescape(xml.attribute("stroke").as_string());
    n->item->strokeWeight = Real(xml, "strokeWeight", "1");
    n->item->opacity = Real(xml, "opacity", "100");
    n->item->lock1 = xml.attribute("lock").as_bool();
    n->item->lock2 = xml.attribute("lock2").as_bool();
    n->item->positionLock = xml.attribute("positionLock").as_bool();
    GraphicAttributes(xml, n);
    for (pugi::xml_node p : xml.children("Point")) n->item->path.push_back(PathPointOf(p));
    if (pugi::xml_node an = xml.child("Animation")) {
      Animation& a = *n->graphic->animation;
      a.preset = Unescape(an.attribute("preset").as_string());
      if (a.preset.empty()) Refuse(Where(an) + ": no preset");
      a.duration = Real(an, "duration", "1", 0, kMaxAnimationDuration);
      a.hideAfter = an.attribute("hideAfter").as_bool();
      a.hideUntil = an.attribute("hideUntil").as_bool();
      a.plays = Int32(an, "plays", 1, 1);
      a.loop = an.attribute("loop").as_bool();
      a.ease = static_cast<int32>(Int(an, "ease", 0, 3, 0));
      a.mode = static_cast<int32>(Int(an, "mode", 0, 2, 0));
      a.triggers = Triggers(an);
      a.onPageLoad = an.attribute("onPageLoad").as_bool();
      a.onPageClick = an.attribute("onPageClick").as_bool();
      for (pugi::xml_node p : an.children("Point")) a.path.push_back(PathPointOf(p));
      for (pugi::xml_node k : an.children("KeyFrame")) {
        const int64_t property = Int(k, "property", 0, Animation::kKeyFrameProperties - 1, -1);
        if (property < 0) {
          if (!k.attribute("property")) Refuse(Where(k) + ": no property");
          continue;
        }
        a.keyFrames[property].push_back({Int32(k, "frame", 0, 0), Real(k, "value", "0")});
      }
    }
    const std::string form = xml.attribute("form").as_string();
    if (!form.empty()) {
      if (nk != NodeKind::kGroup || (form != "button" && form != "states")) Refuse(Where(xml) + ": form=\"" + form + "\" on no group");
      n->cls = form == "button" ? kPushButtonItemBoss : kMultiStateObjectItemBoss;
      made[uid].first = n->cls;
    }
    for (pugi::xml_node st : xml.children("State")) n->graphic->stateNames.push_back(Unescape(st.attribute("name").as_string()));
    Tags(xml, n);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Item")) {
      children.push_back(Item(c, uid, depth + 1));
      if (!ok()) return kInvalidUID;  // no deeper once refused: a refused file may nest without end
    }
    made[uid].second->children = children;
    const auto& stateNames = std::as_const(*made[uid].second).graphic->stateNames;
    if (made[uid].first == kMultiStateObjectItemBoss ? children.size() != stateNames.size() : !stateNames.empty())
      Refuse(Where(xml) + ": a name for each state of a multi-state object, and for nothing else");
    return uid;
  }

  PathPoint PathPointOf(const pugi::xml_node& p) {
    PathPoint pt;
    pt.type = static_cast<PathPoint::Type>(Int(p, "type", PathPoint::kLine, PathPoint::kCorner, PathPoint::kLine));
    pt.anchor = Point(p, "anchor");
    pt.left = Point(p, "left", p.attribute("anchor").as_string("0 0"));
    pt.right = Point(p, "right", p.attribute("anchor").as_string("0 0"));
    return pt;
  }

  // A class id attribute that the check accepts; kInvalidClass when absent or refused.
  template <class Check>
  ClassID ClassOf(const pugi::xml_node& xml, const char* name, Check accepts, const char* what) {
    if (!xml.attribute(name)) return kInvalidClass;
    const ClassID cls(static_cast<uint32>(Int(xml, name, 0, 4294967295LL, 0)));
    if (!ok()) return kInvalidClass;
    if (!accepts(cls)) {
      Refuse(Where(xml) + ": " + Quote(xml.attribute(name)) + " is not " + what);
      return kInvalidClass;
    }
    return cls;
  }

  // The graphic attributes and the wrap record of a page item, each within the range its
  // command takes.
  void GraphicAttributes(const pugi::xml_node& xml, Node* n) {
    n->graphic->fillColor = Ref(xml, "fillColor");
    n->graphic->strokeColor = Ref(xml, "strokeColor");
    if ((n->graphic->fillColor != kInvalidUID && !n->item->fill.empty()) || (n->graphic->strokeColor != kInvalidUID && !n->item->stroke.empty()))
      Refuse(Where(xml) + ": a swatch name and an unnamed colour for one colour");
    n->graphic->fillTint = Real(xml, "fillTint", "100", 0, 100);
    n->graphic->strokeTint = Real(xml, "strokeTint", "100", 0, 100);
    n->graphic->strokeStyle = Ref(xml, "strokeStyle");
    n->graphic->lineCap = static_cast<int32>(Int(xml, "lineCap", 0, 2, 0));
    n->graphic->lineJoin = static_cast<int32>(Int(xml, "lineJoin", 0, 2, 0));
    n->graphic->miterLimit = Real(xml, "miterLimit", "4", 0, kMaxMiterLimit);
    n->graphic->strokeAlignment = static_cast<int32>(Int(xml, "strokeAlignment", 0, 2, 0));
    n->graphic->lineEndStart = ClassOf(xml, "lineStart", IsArrowheadClass, "an arrowhead class");
    n->graphic->lineEndEnd = ClassOf(xml, "lineEnd", IsArrowheadClass, "an arrowhead class");
    n->graphic->blendMode = static_cast<int32>(Int(xml, "blendMode", 0, kMaxBlendMode, 0));
    if (const pugi::xml_attribute a = xml.attribute("corners")) {
      std::vector<int64_t> v;
      if (!ParseNumbers<int64_t>(a.value(), 0, 4294967295LL, &v) || v.size() != 4 ||
          !std::all_of(v.begin(), v.end(), [](int64_t c) { return IsCornerClass(ClassID(static_cast<uint32>(c))); }))
        Refuse(Where(xml) + ": " + Quote(a) + " is not 4 corner classes");
      else
        for (size_t i = 0; i < 4; ++i) n->graphic->corners->shape[i] = ClassID(static_cast<uint32>(v[i]));
    }
    const std::vector<double> radii = Reals(xml, "cornerRadii", 4, "0 0 0 0", 0, kMaxCornerRadius);
    if (std::any_of(radii.begin(), radii.end(), [](double r) { return r != 0.0; }))
      for (size_t i = 0; i < 4; ++i) n->graphic->corners->radius[i] = radii[i];
    n->graphic->objectStyle = Ref(xml, "objectStyle");
    n->graphic->manualPositioningPrevented = xml.attribute("noManualPositioning").as_bool();
    if (xml.attribute("anchoring")) {
      const std::vector<double> v = Reals(xml, "anchoring", 13, "2 0 1 4 0 2 0 0 0 0 0 0 0", -1e9, 1e9);
      for (size_t i = 0; i < 10; ++i)
        if (v[i] != std::floor(v[i])) Refuse(Where(xml) + ": the anchoring's first ten settings are whole numbers");
      AnchoredObjectSettings& a = *n->graphic->anchoring;
      n->graphic->anchored = true;
      a.anchorPointHorizontal = static_cast<int32>(v[0]);
      a.anchorPointVertical = static_cast<int32>(v[1]);
      a.horizontalReference = static_cast<int32>(v[2]);
      a.verticalReference = static_cast<int32>(v[3]);
      a.further = static_cast<int32>(v[4]);
      a.horizontalAlignment = static_cast<int32>(v[5]);
      a.objectPointVertical = static_cast<int32>(v[6]);
      a.keepWithinBoundaries = v[7] != 0 ? kTrue : kFalse;
      a.position = static_cast<int32>(v[8]);
      a.relativeToSpine = v[9] != 0 ? kTrue : kFalse;
      a.xOffset = v[10];
      a.yOffset = v[11];
      a.spaceBefore = v[12];
    }
    if (pugi::xml_node w = xml.child("Wrap")) {
      n->graphic->wrap->mode = static_cast<int32>(Int(w, "mode", 0, kMaxWrapMode, 0));
      n->graphic->wrap->invert = w.attribute("invert").as_bool();
      const std::vector<double> offsets = Reals(w, "offsets", 4, "0 0 0 0", -kMaxWrapOffset, kMaxWrapOffset);
      for (size_t i = 0; i < 4; ++i) n->graphic->wrap->offsets[i] = offsets[i];
      n->graphic->wrap->ignore = w.attribute("ignore").as_bool();
      n->graphic->wrap->side = static_cast<int32>(Int(w, "side", 0, kMaxWrapSide, 0));
      n->graphic->wrap->contour = static_cast<int32>(Int(w, "contour", -1, kMaxWrapContour, -1));
    }
    if (pugi::xml_node f = xml.child("Fitting")) {
      n->graphic->fitting->set = true;
      n->graphic->fitting->reference = static_cast<int32>(Int(f, "reference", 0, 8, 0));
      const std::vector<double> crop = Reals(f, "crop", 4, "0 0 0 0", -kMaxCropAmount, kMaxCropAmount);
      n->graphic->fitting->crop = PMRect(crop[0], crop[1], crop[2], crop[3]);
      n->graphic->fitting->code = static_cast<int32>(Int(f, "fit", 0, 3, 0));
      n->graphic->fitting->flag = f.attribute("flag").as_bool();
    }
  }

  // An XML element and its children, at depth levels below the structure (1: the root element).
  UID XML(const pugi::xml_node& xml, UID parent, int depth, XMLNames& names) {
    if (depth > kMaxNesting) {
      Refuse("XML elements nested deeper than " + std::to_string(kMaxNesting) + " levels");
      return kInvalidUID;
    }
    const UID uid = Id(xml);
    if (!Unused(uid)) return kInvalidUID;
    XMLElement* e = (elements[uid] = std::make_unique<XMLElement>()).get();
    e->parent = parent;
    e->tag = names.Intern(Unescape(xml.attribute("tag").as_string()));
    e->textStart = Int32(xml, "start", 0, 0);  // checked against the backing story by SegmentXML
    e->textEnd = Int32(xml, "end", 0, 0);
    // The attributes made at once from their names, the ends of their values and the values.
    std::vector<uint32> attrNames, attrEnds;
    std::u16string values;
    for (pugi::xml_node a : xml.children("Attr")) {
      attrNames.push_back(names.Intern(Unescape(a.attribute("name").as_string())));
      values += Unescape(a.attribute("value").as_string());
      attrEnds.push_back(static_cast<uint32>(values.size()));
    }
    e->attrs.Assign(attrNames.data(), attrEnds.data(), attrNames.size(), values, names);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Element")) {
      children.push_back(XML(c, uid, depth + 1, names));
      if (!ok()) return kInvalidUID;
    }
    e->children.reserve(children.size());
    for (UID child : children) e->children.push_back(child);
    return uid;
  }

  // Tables in table cells at most this deep: reading recurses once per level.
  static constexpr int kMaxTableDepth = 16;
  int tableDepth = 0;

  // A table on an anchor character of the story: its grid, attributes and cells, each cell's
  // text a story of its own.
  UID Table(const pugi::xml_node& xml, UID story, Model& m) {
    const UID uid = Id(xml);
    if (++tableDepth > kMaxTableDepth) {
      Refuse(Where(xml) + ": tables nested more than " + std::to_string(kMaxTableDepth) + " deep in cells");
      return kInvalidUID;
    }
    Node* n = Make(uid, kTableBoss, NodeKind::kTable);
    if (!n) return kInvalidUID;
    n->parent = story;
    auto t = std::make_shared<TableData>();
    t->rows = Int32(xml, "rows", 1, 1);
    t->columns = Int32(xml, "columns", 1, 1);
    t->headerRows = Int32(xml, "header", 0, 0);
    t->footerRows = Int32(xml, "footer", 0, 0);
    t->style = Ref(xml, "style");
    const int64_t cells = static_cast<int64_t>(t->rows) * t->columns;
    if (t->rows > 10000 || t->columns > 10000 || t->headerRows + static_cast<int64_t>(t->footerRows) >= t->rows)
      Refuse(Where(xml) + ": a table has 1 to 10000 rows and columns and a body row");
    if (!ok()) return kInvalidUID;
    t->columnWidths = Reals(xml, "widths", static_cast<size_t>(t->columns), "", 0, 1e6);
    auto attributes = [&](const pugi::xml_node& from, std::map<uint32, std::u16string>& into) {
      for (pugi::xml_node a : from.children("Attr"))
        into[static_cast<uint32>(Int(a, "id", 0, 4294967295LL, 0))] = Unescape(a.attribute("value").as_string());
    };
    attributes(xml, t->tableAttributes);
    t->rowAttributes.assign(static_cast<size_t>(t->rows), {});
    for (pugi::xml_node row : xml.children("Row"))
      attributes(row, t->rowAttributes[static_cast<size_t>(Int(row, "index", 0, t->rows - 1, 0))]);
    std::vector<UID> children;
    for (pugi::xml_node c : xml.children("Cell")) {
      TableCell cell;
      cell.style = Ref(c, "style");
      cell.rowSpan = Int32(c, "rowSpan", 0, 1);
      cell.columnSpan = Int32(c, "columnSpan", 0, 1);
      pugi::xml_node st = c.child("Story");
      cell.story = st ? Story(st, m, false) : kInvalidUID;
      if (!ok()) return kInvalidUID;
      if (cell.story == kInvalidUID) {
        Refuse(Where(c) + ": a <Cell> holds its <Story>");
        return kInvalidUID;
      }
      made[cell.story].second->parent = uid;
      children.push_back(cell.story);
      t->cells.push_back(cell);
    }
    // The cells fill the grid row by row; each position is covered by exactly one cell.
    bool fits = static_cast<int64_t>(t->cells.size()) == cells;
    std::vector<int> covered(fits ? static_cast<size_t>(cells) : 0, 0);
    for (int64_t i = 0; fits && i < cells; ++i) {
      const TableCell& cell = t->cells[static_cast<size_t>(i)];
      const int64_t r = i / t->columns, c = i % t->columns;
      if ((cell.rowSpan == 0) != (cell.columnSpan == 0) || r + cell.rowSpan > t->rows || c + cell.columnSpan > t->columns)
        fits = false;
      for (int64_t dr = 0; fits && dr < cell.rowSpan; ++dr)
        for (int64_t dc = 0; dc < cell.columnSpan; ++dc) ++covered[static_cast<size_t>((r + dr) * t->columns + c + dc)];
    }
    if (!fits || std::any_of(covered.begin(), covered.end(), [](int count) { return count != 1; }))
      Refuse(Where(xml) + ": its cells do not cover the " + std::to_string(t->rows) + " x " + std::to_string(t->columns) +
             " grid once each");
    made[uid].second->children = children;
    made[uid].second->resource->table = t;
    --tableDepth;
    return uid;
  }

  UID Story(const pugi::xml_node& st, Model& m, bool listed = true) {
    const UID story = Id(st);
    Node* s = Make(story, kTextStoryBoss, NodeKind::kStory);
    if (!s) return kInvalidUID;
    s->parent = m.root;
    s->content->xmlStory = st.attribute("xml").as_bool();
    s->content->storyLock1 = st.attribute("lock").as_bool();
    s->content->storyLock2 = st.attribute("lock2").as_bool();
    s->content->tocStyle = Ref(st, "toc");
    s->content->text = Unescape(st.attribute("text").as_string());
    // Positions in a story are int32 everywhere, its end-of-story character included.
    const int64_t length = static_cast<int64_t>(s->content->text.size());
    if (length >= kInt32Max) {
      Refuse(Where(st) + ": text of " + std::to_string(length) + " characters is longer than a story holds");
      return kInvalidUID;
    }
    s->content->text.push_back(kEndOfStory);
    s->content->styles = {u""};
    s->content->attrSets = {{}};
    // Each field of the records as the runs of the file paint it, a later run over an earlier one:
    // from each key on, up to the next key, the field holds the key's value (0 before any run).
    using Painted = std::map<int64_t, int32>;
    Painted paragraphStyles{{0, 0}}, characterStyles{{0, 0}}, attributeSets{{0, 0}};
    // A run lies within the text as written: the end-of-story character is not written, nor
    // covered by a run.
    auto range = [&](const pugi::xml_node& run, Painted& field, int32 value) {
      const int64_t start = Int(run, "start", 0, kInt32Max, 0), count = Int(run, "length", 0, kInt32Max, 0);
      if (start + count > length) {
        Refuse(Where(st) + ": <" + run.name() + " start=\"" + std::to_string(start) + "\" length=\"" +
               std::to_string(count) + "\"> lies beyond the story's " + std::to_string(length) + " characters");
        return;
      }
      if (count == 0) return;
      const int32 after = std::prev(field.upper_bound(start + count))->second;
      field.erase(field.lower_bound(start), field.upper_bound(start + count));
      field[start] = value;
      field[start + count] = after;
    };
    auto styleIndex = [&](const std::u16string& name) {
      auto at = std::find(s->content->styles.begin(), s->content->styles.end(), name);
      if (at != s->content->styles.end()) return static_cast<int32>(at - s->content->styles.begin());
      s->content->styles.push_back(name);
      return static_cast<int32>(s->content->styles.size() - 1);
    };
    for (pugi::xml_node run : st.children("ParagraphRun"))
      range(run, paragraphStyles, styleIndex(Unescape(run.attribute("style").as_string())));
    if (const pugi::xml_attribute end = st.attribute("endStyle"))
      paragraphStyles[length] = styleIndex(Unescape(end.as_string()));
    for (pugi::xml_node run : st.children("CharacterRun"))
      range(run, characterStyles, styleIndex(Unescape(run.attribute("style").as_string())));
    for (pugi::xml_node run : st.children("AttrRun")) {
      std::map<uint32, std::u16string> set;
      for (pugi::xml_node a : run.children("Attr"))
        set[static_cast<uint32>(Int(a, "id", 0, 4294967295LL, 0))] = Unescape(a.attribute("value").as_string());
      s->content->attrSets.push_back(set);
      range(run, attributeSets, static_cast<int32>(s->content->attrSets.size() - 1));
    }
    std::map<int64_t, uint32> anchors;  // position: the object (a later anchor of a position wins)
    for (pugi::xml_node anchor : st.children("Anchor")) {
      const int64_t position = Int(anchor, "position", 0, kInt32Max, -1);
      pugi::xml_node item = anchor.child("Item");
      UID uid = item ? Item(item, story, 1) : kInvalidUID;
      if (pugi::xml_node table = anchor.child("Table"); table && !item) uid = Table(table, story, m);
      if (pugi::xml_node instance = anchor.child("VariableInstance"); instance && !item) {
        uid = Id(instance);
        if (Node* n = Make(uid, kTextVariableInstanceBoss, NodeKind::kVariableInstance)) {
          n->parent = story;
          n->hyperlink->linkTarget = Ref(instance, "variable");
        }
      }
      if (!ok()) return kInvalidUID;
      if (uid == kInvalidUID || position < 0 || position > length) {
        Refuse(Where(st) + ": an <Anchor> needs an <Item> and a position within the story's " +
               std::to_string(length) + " characters");
        return kInvalidUID;
      }
      anchors[position] = uid.Get();
    }
    // The records, stretch by stretch between the places where any field changes.
    std::vector<int64_t> edges{0, length + 1};
    for (const Painted* field : {&paragraphStyles, &characterStyles, &attributeSets})
      for (const auto& key : *field) edges.push_back(key.first);
    for (const auto& anchor : anchors) {
      edges.push_back(anchor.first);
      edges.push_back(anchor.first + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    CharRecords records;
    Painted::const_iterator at[3] = {paragraphStyles.begin(), characterStyles.begin(), attributeSets.begin()};
    const Painted* fields[3] = {&paragraphStyles, &characterStyles, &attributeSets};
    auto anchor = anchors.begin();
    for (size_t e = 0; e + 1 < edges.size() && edges[e] <= length; ++e) {
      int32 values[3];
      for (int f = 0; f < 3; ++f) {
        while (std::next(at[f]) != fields[f]->end() && std::next(at[f])->first <= edges[e]) ++at[f];
        values[f] = at[f]->second;
      }
      CharInfo info;
      info.paraStyle = values[0];
      info.charStyle = values[1];
      info.attrs = values[2];
      if (anchor != anchors.end() && anchor->first == edges[e]) info.anchor = (anchor++)->second;
      records.Append(static_cast<int32>(edges[e + 1] - edges[e]), info);
    }
    made[story].second->content->records = std::move(records);
    made[story].second->content->frames = UIDs(st, "frames");
    if (listed) m.stories.push_back(story);
    return story;
  }
};

// Reads the parsed file into the empty document; name is how reasons name the file.
bool ReadDocument(OpenDocument& doc, const pugi::xml_document& xml, const std::string& name, std::string* error) {
  pugi::xml_node root = xml.child("HostDocument");
  if (!root || root.attribute("version").as_int() != 1) {
    if (error) *error = "not a document file: " + name;
    return false;
  }
  Model& m = *doc.model;
  Reader r;
  auto refused = [&]() {
    if (error) *error = "refused document file " + name + ": " + r.problem;
    return false;
  };
  m.pageWidth = r.Real(root, "pageWidth", "612", 1e-3, kMaxPageSize);
  m.pageHeight = r.Real(root, "pageHeight", "792", 1e-3, kMaxPageSize);
  m.margins = r.Rect(root, "margins", "36 36 36 36");
  m.pagesPerSpread = r.Int32(root, "pagesPerSpread", 1, 1);
  m.bookStartNumber = r.Int32(root, "bookStart", kInt32Min, 1);
  m.facingPages = root.attribute("facingPages").as_bool(false);
  m.binding = static_cast<int32>(r.Int(root, "binding", 0, 1, 0));
  const std::vector<double> bleed = r.Reals(root, "bleed", 4, "0 0 0 0", 0, kMaxPageSize);
  m.bleed = PMRect(bleed[0], bleed[1], bleed[2], bleed[3]);
  m.activeLayer = r.Ref(root, "activeLayer");
  m.root = r.Ref(root, "document", 1);
  if (m.root == kInvalidUID) r.Refuse("<HostDocument>: document=\"0\" is not a UID");
  m.DB()->SetRootUID(m.root);
  if (Node* d = r.Make(m.root, kDocBoss, NodeKind::kDocument)) r.Tags(root, d);
  m.workspace = r.Ref(root, "workspace", 2);
  if (m.workspace == kInvalidUID) r.Refuse("<HostDocument>: workspace=\"0\" is not a UID");
  r.Make(m.workspace, kDocWorkspaceBoss, NodeKind::kWorkspace);
  for (pugi::xml_node l : root.children("Layer")) {
    const UID uid = r.Id(l);
    Node* n = r.Make(uid, kDocumentLayerBoss, NodeKind::kDocLayer);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(l.attribute("name").as_string());
    n->visible = l.attribute("visible").as_bool(true);
    n->locked = l.attribute("locked").as_bool(false);
    n->printable = l.attribute("printable").as_bool(true);
    m.layers.push_back(uid);
  }
  for (pugi::xml_node s : root.children()) {
    if (!r.ok()) break;
    const std::string name = s.name();
    if (name != "Spread" && name != "MasterSpread") continue;
    const bool master = name == "MasterSpread";
    const UID spread = r.Id(s);
    Node* n = r.Make(spread, master ? kMasterSpreadBoss : kSpreadBoss, master ? NodeKind::kMasterSpread : NodeKind::kSpread);
    if (!n) break;
    n->parent = m.root;
    n->layout->prefix = Unescape(s.attribute("prefix").as_string());
    n->name = Unescape(s.attribute("name").as_string());
    if (s.attribute("transition") && !master) {
      n->layout->hasTransition = true;
      n->layout->transitionType = ClassID(static_cast<uint32>(r.Int(s, "transition", 0, 0xFFFFFFFFLL, 0)));
      if (!IsTransitionType(n->layout->transitionType)) r.Refuse(Reader::Where(s) + ": no page transition type");
      n->layout->transitionDirection = static_cast<int32>(r.Int(s, "transitionDirection", 0, 16, 0));
      n->layout->transitionSpeed = static_cast<int32>(r.Int(s, "transitionSpeed", 0, 1000, 0));
    }
    (master ? m.masters : m.spreads).push_back(spread);
    std::vector<UID> pages, layers;
    for (pugi::xml_node p : s.children("Page")) {
      const UID uid = r.Id(p);
      Node* page = r.Make(uid, master ? kMasterPageBoss : kPageBoss, NodeKind::kPage);
      if (!page) break;
      page->parent = spread;
      page->item->bounds = r.Rect(p, "bounds");
      // Only the size counts: the pages of a spread are laid out again.
      if (!(page->item->bounds.Width() <= kMaxPageSize && page->item->bounds.Height() <= kMaxPageSize))
        r.Refuse(Reader::Where(p) + ": a page larger than " + RealText(kMaxPageSize) + " points");
      if (page->item->bounds.Width() <= 0 || page->item->bounds.Height() <= 0) page->item->bounds = PMRect(0, 0, m.pageWidth, m.pageHeight);
      page->layout->master = r.Ref(p, "master");
      const std::vector<double> margins = r.Reals(p, "margins", 4, RectText(m.margins).c_str(), 0, kMaxPageSize);
      page->layout->pageMargins = PMRect(margins[0], margins[1], margins[2], margins[3]);
      r.Tags(p, page);
      pages.push_back(uid);
    }
    for (pugi::xml_node sl : s.children("SpreadLayer")) {
      const UID sluid = r.Id(sl);
      Node* layer = r.Make(sluid, kSpreadLayerBoss, NodeKind::kSpreadLayer);
      if (!layer) break;
      layer->parent = spread;
      layer->docLayer = r.Ref(sl, "layer");
      std::vector<UID> items;
      for (pugi::xml_node item : sl.children("Item")) {
        items.push_back(r.Item(item, sluid, 1));
        if (!r.ok()) break;
      }
      r.made[sluid].second->children = items;
      layers.push_back(sluid);
    }
    r.made[spread].second->layout->pages = pages;
    ++m.pagesVersion;
    r.made[spread].second->children = layers;
  }
  for (pugi::xml_node sec : root.children("Section"))
    m.sections.push_back({r.Ref(sec, "page"), r.Int32(sec, "start", kInt32Min, 1),
                          Unescape(sec.attribute("prefix").as_string()), sec.attribute("continues").as_bool(false)});
  for (pugi::xml_node g : root.children("Guide")) {
    Guide guide;
    guide.spreadLayer = r.Ref(g, "layer");
    guide.page = r.Ref(g, "page");
    guide.horizontal = g.attribute("horizontal").as_bool(true);
    guide.position = r.Real(g, "position", "0", -kMaxPageSize, kMaxPageSize);
    const std::vector<double> values = r.Reals(g, "values", 4, "0 0 0 0", -kMaxPageSize, kMaxPageSize);
    if (values[0] != std::floor(values[0]) || std::fabs(values[0]) > 32767 || values[2] != std::floor(values[2]) ||
        values[3] != std::floor(values[3]) || std::fabs(values[2]) > 2147483647 || std::fabs(values[3]) > 2147483647) {
      r.Refuse(Reader::Where(g) + ": values are not a 16-bit whole number, a number and two 32-bit whole numbers");
      continue;  // the file is refused: nothing converts what is out of range
    }
    guide.value1 = static_cast<int16>(values[0]);
    guide.value2 = values[1];
    guide.value3 = static_cast<int32>(values[2]);
    guide.value4 = static_cast<int32>(values[3]);
    m.guides.push_back(guide);
  }
  for (pugi::xml_node st : root.children("Story")) {
    if (!r.ok()) break;
    r.Story(st, m);
  }
  for (pugi::xml_node l : root.children("Link")) {
    const UID uid = r.Id(l);
    Node* n = r.Make(uid, kLinkBoss, NodeKind::kLink);
    if (!n) break;
    n->parent = m.root;
    n->linked->image = r.Ref(l, "image");
    n->linked->file = Unescape(l.attribute("file").as_string());
    n->linked->uri = Unescape(l.attribute("uri").as_string());
    n->linked->state = r.Int32(l, "state", kInt32Min, 1);
    m.links.push_back(uid);
  }
  for (pugi::xml_node sw : root.children()) {
    const std::string name = sw.name();
    if (name != "Swatch" && name != "Color") continue;
    const UID uid = r.Id(sw);
    Node* n = r.Make(uid, kSwatchBoss, NodeKind::kSwatch);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(sw.attribute("name").as_string());
    n->resource->space = r.Int32(sw, "space", kInt32Min, 0);
    n->resource->components = r.Reals(sw, "components", 0, "");
    (name == "Swatch" ? m.swatches : m.colors).push_back(uid);
  }
  // The names read so far in each list of named resources, so that a second of a name is found in
  // one pass.
  std::map<const std::vector<UID>*, std::unordered_set<std::u16string>> namesRead;
  const auto nameTaken = [&namesRead](const std::vector<UID>& list, const std::u16string& name) {
    return !namesRead[&list].insert(name).second;
  };
  // Stroke styles and object styles: names are unique in each list, as finding by name needs.
  for (pugi::xml_node st : root.children()) {
    const std::string name = st.name();
    if (name != "StrokeStyle" && name != "ObjectStyle") continue;
    const bool stroke = name == "StrokeStyle";
    const UID uid = r.Id(st);
    Node* n = r.Make(uid, stroke ? kStrokeStyleBoss : kObjectStyleBoss,
                     stroke ? NodeKind::kStrokeStyle : NodeKind::kObjectStyle);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(st.attribute("name").as_string());
    std::vector<UID>& list = stroke ? m.strokeStyles : m.objectStyles;
    if (nameTaken(list, n->name))
      r.Refuse(Reader::Where(st) + ": a second " + name + " named \"" + PMString(n->name).GetUTF8String() + "\"");
    if (stroke) {
      if (!st.attribute("type")) r.Refuse(Reader::Where(st) + ": no type");
      n->graphic->strokeType = r.ClassOf(st, "type", IsStrokeTypeClass, "a stroke type class");
    }
    list.push_back(uid);
  }
  for (pugi::xml_node t : root.children("TextResource")) {
    const std::string kind = t.attribute("kind").as_string();
    const ResourceList* list = nullptr;
    for (const ResourceList& l : kResourceLists)
      if (kind == l.kind) list = &l;
    if (!list) {
      r.Refuse(Reader::Where(t) + ": " + Quote(t.attribute("kind")) + " is no kind of text resource");
      break;
    }
    const UID uid = r.Id(t);
    Node* n = r.Make(uid, list->cls, NodeKind::kTextResource);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(t.attribute("name").as_string());
    n->resource->basedOn = r.Ref(t, "basedOn");
    n->resource->nextStyle = r.Ref(t, "next");
    n->resource->contents = Unescape(t.attribute("contents").as_string());
    n->resource->resourceType = ClassID(static_cast<uint32>(r.Int(t, "type", 0, 4294967295LL, 0)));
    n->resource->missing = list->cls == kFontFamilyBoss && t.attribute("missing").as_bool();
    const bool style = list->cls == kParagraphStyleBoss || list->cls == kCharacterStyleBoss ||
                       list->cls == kTableStyleBoss || list->cls == kCellStyleBoss;
    for (pugi::xml_node a : t.children("Attribute")) {
      if (!style) {
        r.Refuse(Reader::Where(t) + ": a " + kind + " has no attributes");
        break;
      }
      const uint32 cls = static_cast<uint32>(r.Int(a, "class", 0, 4294967295LL, 0, "an attribute class"));
      AttrValue value;
      if (!StyleAttributeKind(cls, &value.kind)) {
        r.Refuse(Reader::Where(a) + ": " + std::to_string(cls) + " is no attribute class of styles");
        break;
      }
      switch (value.kind) {
        case AttrKind::kInt16: value.integer = static_cast<int32>(r.Int(a, "int16", -32768, 32767, 0)); break;
        case AttrKind::kInt32: value.integer = static_cast<int32>(r.Int(a, "int32", -2147483648LL, 2147483647LL, 0)); break;
        case AttrKind::kReal: value.real = r.Real(a, "real", "0"); break;
        case AttrKind::kString: value.text = Unescape(a.attribute("text").as_string()); break;
        case AttrKind::kUID: value.uid = r.Ref(a, "uid"); break;
        case AttrKind::kStrokeType:
          value.type = ClassID(static_cast<uint32>(r.Int(a, "type", 0, 4294967295LL, 0)));
          value.uid = r.Ref(a, "uid");
          break;
        case AttrKind::kTabStops:
          for (pugi::xml_node tab : a.children("Tab"))
            value.tabs.push_back({r.Real(tab, "position", "0"), static_cast<int32>(r.Int(tab, "alignment", -2147483648LL, 2147483647LL, 0)),
                                  static_cast<char16_t>(r.Int(tab, "alignTo", 0, 0xFFFF, u'.')),
                                  Unescape(tab.attribute("leader").as_string())});
          break;
      }
      auto held = std::find_if(n->resource->styleAttributes.begin(), n->resource->styleAttributes.end(),
                               [&](const auto& entry) { return entry.first == cls; });
      if (held != n->resource->styleAttributes.end()) {
        r.Refuse(Reader::Where(a) + ": attribute class " + std::to_string(cls) + " is given twice");
        break;
      }
      n->resource->styleAttributes.emplace_back(cls, value);
    }
    if (nameTaken(m.*(list->list), n->name))
      r.Refuse(Reader::Where(t) + ": a second " + kind + " named \"" + PMString(n->name).GetUTF8String() + "\"");
    (m.*(list->list)).push_back(uid);
  }
  // TOC styles: names are unique, as finding by name needs.
  for (pugi::xml_node t : root.children("TOCStyle")) {
    const UID uid = r.Id(t);
    Node* n = r.Make(uid, kTOCStyleBoss, NodeKind::kTOCStyle);
    if (!n) break;
    n->parent = m.workspace;
    n->name = Unescape(t.attribute("name").as_string());
    n->resource->tocBookDocuments = t.attribute("bookDocuments").as_bool();
    for (pugi::xml_node e : t.children("Entry")) n->resource->tocEntryStyles.push_back(Unescape(e.attribute("style").as_string()));
    if (nameTaken(m.tocStyles, n->name))
      r.Refuse(Reader::Where(t) + ": a second TOCStyle named \"" + PMString(n->name).GetUTF8String() + "\"");
    m.tocStyles.push_back(uid);
  }
  for (pugi::xml_node h : root.children()) {
    const std::string name = h.name();
    const bool source = name == "HyperlinkSource", destination = name == "HyperlinkDestination";
    if (!source && !destination && name != "Hyperlink") continue;
    const bool text = source && h.attribute("story");
    const UID uid = r.Id(h);
    Node* n = r.Make(uid, source ? (text ? kHyperlinkTextSourceBoss : kHyperlinkPageItemSourceBoss)
                                 : destination ? kHyperlinkURLDestinationBoss : kHyperlinkBoss,
                     source ? NodeKind::kHyperlinkSource
                            : destination ? NodeKind::kHyperlinkDestination : NodeKind::kHyperlink);
    if (!n) break;
    n->parent = m.root;
    n->name = Unescape(h.attribute("name").as_string());
    n->linked->uri = Unescape(h.attribute("url").as_string());
    n->hyperlink->linkTarget = r.Ref(h, source ? (text ? "story" : "item") : "source");
    n->hyperlink->linkDestination = r.Ref(h, "destination");
    n->hyperlink->rangeStart = r.Int32(h, "start", 0, 0);
    n->hyperlink->rangeLength = r.Int32(h, "length", 0, 0);
    n->hyperlink->characterStyle = r.Ref(h, "characterStyle");
    std::vector<int64_t> options;
    if (!ParseNumbers<int64_t>(h.attribute("options").value(), kInt32Min, kInt32Max, &options))
      r.Refuse(Reader::Where(h) + ": " + Quote(h.attribute("options")) + " is not a list of whole numbers");
    for (int64_t option : options) n->hyperlink->linkOptions.push_back(static_cast<int32>(option));
    (source ? m.hyperlinkSources : destination ? m.hyperlinkDestinations : m.hyperlinks).push_back(uid);
  }
  if (pugi::xml_node structure = root.child("XMLStructure")) {
    m.xmlStory = r.Ref(structure, "story");
    if (pugi::xml_node e = structure.child("Element"); e && r.ok()) m.xmlRoot = r.XML(e, kInvalidUID, 1, m.xmlNames);
  }
  // The reader gives a file without an XML structure its story and root element, after the
  // file's objects: they too must stay within the largest UID, or the document could not be
  // saved as it opened.
  const int64_t adds = (m.xmlStory == kInvalidUID ? 1 : 0) + (m.xmlRoot == kInvalidUID ? 1 : 0);
  if (r.ok() && r.LargestUID().Get() + adds > kMaxFileUID)
    r.Refuse("no UID up to " + std::to_string(kMaxFileUID) + " is left for the XML structure the file lacks");
  if (!r.ok()) return refused();
  // The objects are made in UID order, so that each gets the UID it was saved with: the nodes and
  // the XML elements, taken in turn by their UIDs.
  auto element = r.elements.begin();
  for (auto node = r.made.begin(); node != r.made.end() || element != r.elements.end();) {
    bool made;
    UID uid;
    if (element == r.elements.end() || (node != r.made.end() && node->first < element->first)) {
      uid = node->first;
      made = m.NewAt(uid, node->second.first, node->second.second->kind);
      if (made) m.Adopt(uid, std::move(node->second.second));
      ++node;
    } else {
      uid = element->first;
      made = m.NewElementAt(uid, std::move(element->second));
      ++element;
    }
    if (!made) {
      if (error) *error = "refused document file " + name + ": cannot make object " + std::to_string(uid.Get());
      return false;
    }
  }
  // Every reference must name an object of the right kind.
  auto is = [&](UID uid, NodeKind kind) { return m.Get(uid) && m.Get(uid)->kind == kind; };
  for (auto& entry : m.nodes) {
    const Node& n = *entry.second;
    const std::string uid = std::to_string(entry.first.Get());
    if (n.kind == NodeKind::kSpreadLayer && !is(n.docLayer, NodeKind::kDocLayer))
      r.Refuse("spread layer " + uid + " names no layer");
    if (n.kind == NodeKind::kTextColumn) {
      const Node* story = is(n.column->story, NodeKind::kStory) ? m.Get(n.column->story) : nullptr;
      if (!story || std::count(story->content->frames.begin(), story->content->frames.end(), entry.first) != 1)
        r.Refuse("text frame " + uid + " is not listed once by its story");
    }
    if (n.graphic->fillColor != kInvalidUID && !(is(n.graphic->fillColor, NodeKind::kSwatch) && std::count(m.colors.begin(), m.colors.end(), n.graphic->fillColor)))
      r.Refuse("page item " + uid + " is filled with " + std::to_string(n.graphic->fillColor.Get()) + ", which is no unnamed colour");
    if (n.graphic->strokeColor != kInvalidUID &&
        !(is(n.graphic->strokeColor, NodeKind::kSwatch) && std::count(m.colors.begin(), m.colors.end(), n.graphic->strokeColor)))
      r.Refuse("page item " + uid + " is stroked with " + std::to_string(n.graphic->strokeColor.Get()) + ", which is no unnamed colour");
    if (n.graphic->strokeStyle != kInvalidUID && !is(n.graphic->strokeStyle, NodeKind::kStrokeStyle))
      r.Refuse("page item " + uid + " names stroke style " + std::to_string(n.graphic->strokeStyle.Get()) + ", which is none");
    if (n.graphic->objectStyle != kInvalidUID && !is(n.graphic->objectStyle, NodeKind::kObjectStyle))
      r.Refuse("page item " + uid + " names object style " + std::to_string(n.graphic->objectStyle.Get()) + ", which is none");
    if (n.kind == NodeKind::kTextResource) {
      // A style is based on, and followed by, a style of its own kind.
      for (const ResourceList& list : kResourceLists)
        if (list.cls == n.cls)
          for (UID ref : {n.resource->basedOn, n.resource->nextStyle})
            if (ref != kInvalidUID && (!m.Get(ref) || m.Get(ref)->cls != n.cls || (ref == entry.first && ref == n.resource->basedOn)))
              r.Refuse(std::string(list.kind) + " " + uid + " names " + std::to_string(ref.Get()) +
                       ", which is no " + list.kind + " it may name (a style is never based on itself)");
    }
    if (n.kind == NodeKind::kTable) {
      auto listed = [&](const std::vector<UID>& list, UID style) {
        return style == kInvalidUID || std::find(list.begin(), list.end(), style) != list.end();
      };
      bool styled = listed(m.tableStyles, n.resource->table->style);
      for (const TableCell& cell : n.resource->table->cells) styled = styled && listed(m.cellStyles, cell.style);
      if (!styled) r.Refuse("table " + uid + " names a table or cell style the document does not have");
    }
    if (n.kind == NodeKind::kStory && n.content->tocStyle != kInvalidUID && !is(n.content->tocStyle, NodeKind::kTOCStyle))
      r.Refuse("story " + uid + " names TOC style " + std::to_string(n.content->tocStyle.Get()) + ", which is none");
    if (n.kind == NodeKind::kVariableInstance &&
        !(m.Get(n.hyperlink->linkTarget) && m.Get(n.hyperlink->linkTarget)->cls == kTextVariableBoss))
      r.Refuse("variable instance " + uid + " names no text variable");
    if (n.kind == NodeKind::kHyperlinkSource) {
      const Node* target = m.Get(n.hyperlink->linkTarget);
      if (n.cls == kHyperlinkTextSourceBoss
              ? !is(n.hyperlink->linkTarget, NodeKind::kStory) ||
                    n.hyperlink->rangeStart + static_cast<int64_t>(n.hyperlink->rangeLength) > static_cast<int64_t>(target->content->text.size()) - 1
              : !IsPageItem(target) || target->kind == NodeKind::kTextColumn)
        r.Refuse("hyperlink source " + uid + " names no range of a story or page item");
    }
    if (n.kind == NodeKind::kHyperlink &&
        (!is(n.hyperlink->linkTarget, NodeKind::kHyperlinkSource) || !is(n.hyperlink->linkDestination, NodeKind::kHyperlinkDestination)))
      r.Refuse("hyperlink " + uid + " does not join a source to a destination");
    if (n.kind == NodeKind::kStory)
      for (UID f : n.content->frames)
        if (!is(f, NodeKind::kTextColumn) || m.Get(f)->column->story != entry.first)
          r.Refuse("story " + uid + " lists " + std::to_string(f.Get()) + ", which is no text frame of it");
  }
  for (const Guide& g : m.guides) {
    const Node* layer = m.Get(g.spreadLayer);
    const Node* page = m.Get(g.page);
    if (!layer || layer->kind != NodeKind::kSpreadLayer || !page || page->kind != NodeKind::kPage ||
        page->parent != layer->parent)
      r.Refuse("a guide names no spread layer and page of one spread");
  }
  if (!r.ok()) return refused();
  // A stroke takes its type from its stroke style.
  // Read through a const node: a node without graphic settings gets none made here.
  for (auto& entry : m.nodes) {
    const UID style = std::as_const(*entry.second).graphic->strokeStyle;
    if (style != kInvalidUID) entry.second->graphic->strokeType = m.Get(style)->graphic->strokeType;
  }
  if (m.xmlRoot != kInvalidUID && !SegmentXML(m)) {
    if (error) *error = "refused document file " + name + ": the XML elements' ranges do not fit their story";
    return false;
  }
  if (m.xmlStory == kInvalidUID) {
    m.xmlStory = NewStory(m);
    m.Get(m.xmlStory)->content->xmlStory = true;
  }
  if (m.xmlRoot == kInvalidUID) {
    m.xmlRoot = m.NewElement();
    m.Element(m.xmlRoot)->tag = m.xmlNames.Intern(u"Root");
    LayoutXML(m);
  }
  if (m.activeLayer == kInvalidUID && !m.layers.empty()) m.activeLayer = m.layers.front();
  EnsureRootStyles(m);
  // The standard swatches, as a new document has them, also when the file lists none.
  AddDefaultSwatches(m);
  LayoutSpreads(m);
  return true;
}

}  // namespace

bool ReadDocumentFile(OpenDocument& doc, const std::string& path, std::string* error) {
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_file(path.c_str());
  if (!parsed) {
    if (error) *error = "cannot read " + path + ": " + parsed.description();
    return false;
  }
  return ReadDocument(doc, xml, path, error);
}

}  // namespace host::doc

namespace host {

bool ReadAndCloseDocumentFile(const std::string& bytes, std::string* error) {
  doc::Application* app = doc::App();
  if (!app) {
    if (error) *error = "no session";
    return false;
  }
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    if (error) *error = std::string("cannot read the bytes: ") + parsed.description();
    return false;
  }
  doc::OpenDocument* doc = app->MakeEmpty(u"bytes");
  const bool read = doc::ReadDocument(*doc, xml, "of bytes", error);
  // An accepted document is walked whole once, as a user's first look at it would.
  if (read) (void)DescribeDocument(UIDRef(doc->db.get(), doc->model->root));
  app->Close(doc);
  return read;
}

}  // namespace host
