// What a reply of the service passes before the client uses it, read on its bytes as they arrive:
// its body is one whole, well-formed XML 1.0 document in UTF-8, within the bounds the SOAP
// runtime reads in reasonable time, and its transport delimited it properly (its Content-Length
// reached, its last chunk read, or the connection closed by the server).
//
// The runtime's own reader is lenient: it reads a result and ignores what follows it, takes an
// undefined entity or a control character as text and accepts a body cut short by its transport.
// These checks see every byte before the runtime parses it, so a reply that fails them is refused
// before the runtime spends any time on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reply {

enum class Verdict {
  kGood,       // everything read so far may start a good reply
  kMalformed,  // not well-formed XML, or a transport framing broken
  kOverBound,  // beyond a bound of the markup the runtime reads slowly
};

// The bounds on markup that the runtime reads in time growing with their square: it compares each
// attribute of an element with the ones before it and looks prefixes up through every namespace
// declaration in scope. The service's replies carry a handful of each. The depth is the runtime's
// own bound, so that the names of the open elements this check keeps stay bounded too.
struct MarkupBounds {
  int attributesPerElement = 64;
  int namespaceDeclarations = 64;  // in the whole reply: attributes whose name starts "xmlns"
  int depth = 10000;
};

// A streaming check that bytes, given in pieces of any size, are one well-formed XML 1.0 document
// encoded in UTF-8: characters XML allows, the XML declaration only at the start (version 1.x,
// encoding UTF-8 when named), no document type declaration (a SOAP message carries none, so no
// entity but the five predefined ones is defined), names by the XML 1.0 rules, every end tag
// matching its start tag, attributes unique in their element and separated by white space, legal
// character references, no "]]>" in text, comments without "--", one root element, and after it
// only white space, comments and processing instructions. Namespaces are not checked.
class WellFormedXml {
 public:
  explicit WellFormedXml(const MarkupBounds& bounds = MarkupBounds()) : fBounds(bounds) {}
  // Forgets everything read: the next byte starts a document.
  void Reset();
  // Reads the next bytes. Once a verdict other than kGood is given, it stays and nothing more is
  // read.
  Verdict Read(const char* bytes, std::size_t length);
  Verdict Result() const { return fVerdict; }
  // Whether what was read is one whole document: its root element ended, nothing cut after it.
  bool Complete() const;
  // The bytes read up to and including the one that gave the verdict (all bytes while kGood).
  std::uint64_t Position() const { return fPosition; }

 private:
  enum class State : std::uint8_t {
    kStart, kMisc, kContent, kLt, kStartName, kTag, kAttrName, kAttrEq, kAttrQuote, kAttrValue,
    kEmptyEnd, kEndName, kEndSpace, kBang, kCommentStart, kComment, kCommentEnd, kCdataStart, kCdata,
    kPiTarget, kPiEnd, kPi, kXmlDecl, kRef, kCharRef, kCharRefDigits, kEntityName,
  };

  bool Step(std::uint32_t c);
  bool Fail(Verdict verdict);
  bool EndStartTag(bool empty);
  bool CloseElement();
  bool EndReference(std::uint32_t c);

  MarkupBounds fBounds;
  Verdict fVerdict = Verdict::kGood;
  State fState = State::kStart;
  std::uint64_t fPosition = 0;
  // The UTF-8 sequence being read: continuation bytes still wanted, the bits so far, the least
  // code point of its length (a smaller one is an overlong form).
  int fNeed = 0;
  std::uint32_t fCode = 0;
  std::uint32_t fLeast = 0;
  bool fAtStart = true;      // nothing read yet but a byte order mark
  bool fDeclAllowed = false; // the "<?" read comes first in the document
  bool fRootEnded = false;
  bool fSpaced = false;      // white space since the last name or attribute value of a start tag
  int fBrackets = 0;         // "]" read in a row (text, CDATA)
  int fDashes = 0;           // "-" read in a row (comment)
  bool fQuestion = false;    // "?" read last (processing instruction)
  std::uint32_t fQuote = 0;
  State fRefReturn = State::kContent;
  bool fHex = false;
  int fDigits = 0;
  std::uint32_t fRefValue = 0;
  int fCdataMatched = 0;
  // Names as their code points: the element name or PI target being read, the entity name of a
  // reference, the names of the open elements one after the other.
  std::u32string fName;
  std::u32string fEntity;
  std::u32string fStack;
  std::string fDeclaration;    // the XML declaration being read (ASCII only)
  std::vector<std::uint32_t> fStackLengths;
  std::vector<std::u32string> fAttributes;  // the attribute names of the start tag being read
  int fDeclarations = 0;
};

// The head of an HTTP reply, read on its raw bytes from the reply's first byte, before the runtime
// parses them: a status line "HTTP/1.<digit> <three digits>" followed by a blank and a reason
// phrase or by nothing, then header lines "name:value", each line ending in CR LF, and an empty
// line. A reply that starts any other way (an XML document without a head, white space, a
// compressed stream) is broken at its first byte that cannot start a status line: the runtime would
// read such bytes as a message of its own, past every check of the head and the body. Stricter than
// the runtime's reading, which takes a status of any length modulo 65536, lines ended by CR or LF
// alone and folded lines, so that a head the two could read differently is refused rather than
// read. A head of status 100 is interim: another head follows it, as the runtime reads it.
class HttpHead {
 public:
  void Reset() { *this = HttpHead(); }
  // Reads the next raw bytes and answers how many of them belong to the heads; once the final head
  // has ended, the rest is body and no more is read. False (Broken) once a head is malformed.
  bool Read(const char* bytes, std::size_t length, std::size_t* used = nullptr);
  bool Ended() const { return fState == State::kEnded; }
  bool Broken() const { return fState == State::kBroken; }
  // The status number of the last status line read whole; 0 before one was.
  int Status() const { return fStatus; }

 private:
  enum class State : std::uint8_t {
    kVersion, kCode, kAfterCode, kReason, kStatusLf, kLineStart, kName, kValue, kValueLf, kEndLf, kEnded, kBroken
  };
  bool Step(unsigned char c);
  State fState = State::kVersion;
  int fMatched = 0;  // bytes of "HTTP/1.<digit> " read, digits of the status read
  int fCode = 0;
  int fStatus = 0;
};

// The framing of a chunked HTTP body, read on its raw bytes: each chunk's size line (hexadecimal
// digits, then optionally ";" or blanks and extensions, then CR LF), its data and CR LF, up to the
// chunk of size 0. Stricter than the runtime's own reading, so that a body the two could read
// differently is refused rather than read.
class ChunkedBody {
 public:
  void Reset() { *this = ChunkedBody(); }
  // Reads raw bytes and hands every piece of chunk data to sink(bytes, length). False once the
  // framing is broken.
  template <class Sink>
  bool Read(const char* bytes, std::size_t length, Sink&& sink);
  // The size line of the last chunk has been read: the body is whole.
  bool Ended() const { return fState == State::kEnd; }
  bool Broken() const { return fState == State::kBroken; }

 private:
  enum class State : std::uint8_t { kSize, kExtension, kSizeLf, kData, kDataCr, kDataLf, kEnd, kBroken };
  State fState = State::kSize;
  int fDigits = 0;
  std::uint64_t fSize = 0;
};

template <class Sink>
bool ChunkedBody::Read(const char* bytes, std::size_t length, Sink&& sink) {
  std::size_t i = 0;
  while (i < length) {
    if (fState == State::kData) {
      const std::size_t piece = fSize < length - i ? static_cast<std::size_t>(fSize) : length - i;
      sink(bytes + i, piece);
      i += piece;
      fSize -= piece;
      if (fSize == 0) fState = State::kDataCr;
      continue;
    }
    const char c = bytes[i++];
    switch (fState) {
      case State::kSize: {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit >= 0 && fDigits < 8) {
          fSize = fSize * 16 + static_cast<std::uint64_t>(digit);
          ++fDigits;
        } else if (fDigits > 0 && (c == ';' || c == ' ' || c == '\t')) {
          fState = State::kExtension;
        } else if (fDigits > 0 && c == '\r') {
          fState = State::kSizeLf;
        } else {
          fState = State::kBroken;
        }
        break;
      }
      case State::kExtension:
        if (c == '\r') fState = State::kSizeLf;
        else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) fState = State::kBroken;
        break;
      case State::kSizeLf:
        if (c != '\n') fState = State::kBroken;
        else if (fSize == 0) fState = State::kEnd;
        else fState = State::kData;
        break;
      case State::kDataCr:
        fState = c == '\r' ? State::kDataLf : State::kBroken;
        break;
      case State::kDataLf:
        if (c == '\n') {
          fState = State::kSize;
          fDigits = 0;
          fSize = 0;
        } else {
          fState = State::kBroken;
        }
        break;
      case State::kEnd:  // trailers and whatever follows are no part of the body
        return true;
      case State::kBroken:
        return false;
      case State::kData:
        break;
    }
  }
  return fState != State::kBroken;
}

}  // namespace reply
