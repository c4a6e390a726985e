/*
 * Checks a reply's raw bytes as they arrive, in pieces of any size, with two state machines that
 * read byte by byte and keep their place in members between calls. HttpHead::Read takes the status
 * line and headers and reports where the body starts. WellFormedXml::Read turns the body's UTF-8
 * into characters and hands them to Step, which tracks markup, open elements and bounds. Once
 * either machine has failed it stays failed, and later pieces are not examined. Good so far is not
 * the same as finished: only WellFormedXml::Complete tells that the document has ended.
 */
#include "service_client/ReplyChecks.h"

#include <string>

namespace reply {

namespace {

bool IsSpace(std::uint32_t c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }

// Char of XML 1.0; the UTF-8 reading has already refused surrogates and code points beyond
// U+10FFFF.
bool IsChar(std::uint32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  // The gap for surrogates matters for numeric references, whose values did not pass through the
  // UTF-8 reading: "&#xD800;" is refused here.
  return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStart(std::uint32_t c) {
  // The colon counts as an ordinary name character, so a prefixed name such as "a:b" is one name
  // and prefixes are not resolved anywhere in these checks.
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(std::uint32_t c) {
  if (IsNameStart(c)) return true;
  if (c < 0x80) return c == '-' || c == '.' || (c >= '0' && c <= '9');
  return c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

template <class Text>
bool EqualsIgnoringAsciiCase(const Text& text, const char* lower) {
  std::size_t i = 0;
  for (; lower[i]; ++i) {
    if (i >= text.size()) return false;
    auto c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<decltype(c)>(c - 'A' + 'a');
    if (c != static_cast<decltype(c)>(lower[i])) return false;
  }
  // The loop stops at the end of the expected word, so a longer text such as "utf-8x" is refused
  // here.
  return i == text.size();
}

// The pseudo-attributes of an XML declaration, the text between "<?xml" and "?>": version 1.x,
// then optionally the encoding, which must be UTF-8 (the bytes are read as UTF-8), then
// optionally standalone yes or no, each after white space.
bool IsXmlDeclaration(const std::string& text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  const char* const order[] = {"version", "encoding", "standalone"};
  std::size_t next = 0;
  bool version = false;
  for (;;) {
    const std::size_t before = i;
    while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == n) break;
    // No white space was skipped although text remains, as in version="1.0"encoding="utf-8", where
    // the second name touches the quote before it.
    if (i == before) return false;
    const std::size_t nameStart = i;
    while (i < n && text[i] >= 'a' && text[i] <= 'z') ++i;
    const std::string name = text.substr(nameStart, i - nameStart);
    while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == n || text[i] != '=') return false;
    ++i;
    while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == n || (text[i] != '"' && text[i] != '\'')) return false;
    const char quote = text[i++];
    const std::size_t valueStart = i;
    while (i < n && text[i] != quote) ++i;
    if (i == n) return false;
    const std::string value = text.substr(valueStart, i - valueStart);
    ++i;
    // Steps over optional entries that were left out: after the version, "standalone" moves next
    // from 1 to 2 and matches. A second "version" finds no match at 1 or 2, reaches 3 and is
    // refused below.
    while (next < 3 && name != order[next]) {
      if (next == 0) return false;  // the version comes first
      ++next;
    }
    if (next == 3) return false;  // unknown, repeated or out of order
    if (next == 0) {
      // At least one digit must follow "1.", so the shortest version taken has three characters.
      if (value.size() < 3 || value.compare(0, 2, "1.") != 0) return false;
      for (std::size_t k = 2; k < value.size(); ++k)
        if (value[k] < '0' || value[k] > '9') return false;
      version = true;
    } else if (next == 1) {
      if (!EqualsIgnoringAsciiCase(value, "utf-8")) return false;
    } else if (value != "yes" && value != "no") {
      return false;
    }
    ++next;
  }
  return version;
}

// Bytes of text that need no more than being counted: ASCII characters XML allows that start no
// markup or reference and take no part in "]]>" (in element content), or end no attribute value.
struct PlainBytes {
  bool text[256];
  // Both quotes are left out because the table does not know which one opened the value. Step then
  // ends the value at the matching quote and takes the other as an ordinary character.
  bool value[256];
  PlainBytes() {
    for (int b = 0; b < 256; ++b) {
      const bool ascii = b < 0x80 && (b >= 0x20 || b == 0x9 || b == 0xA || b == 0xD);
      text[b] = ascii && b != '<' && b != '&' && b != ']' && b != '>';
      value[b] = ascii && b != '<' && b != '&' && b != '"' && b != '\'';
    }
  }
};
const PlainBytes kPlain;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of a whole, legal reference at p (just after its "&"), ";" included; 0 for anything
// else, also for a reference the end of the bytes cuts.
std::size_t ReferenceLength(const unsigned char* p, const unsigned char* end) {
  const std::size_t left = static_cast<std::size_t>(end - p);
  static const char* const kEntities[] = {"lt;", "gt;", "amp;", "quot;", "apos;"};
  for (const char* entity : kEntities) {
    const std::size_t n = std::char_traits<char>::length(entity);
    if (left >= n && std::char_traits<char>::compare(reinterpret_cast<const char*>(p), entity, n) == 0) return n;
  }
  if (left < 3 || p[0] != '#') return 0;
  const bool hex = p[1] == 'x';
  std::size_t i = hex ? 2 : 1;
  std::uint32_t value = 0;
  const std::size_t first = i;
  // Stopping at index 10 allows nine decimal or eight hexadecimal digits, which fit 32 bits. A
  // longer reference, say one with many leading zeros, yields 0 here and is left to Step, which
  // has no such limit on digits.
  for (; i < left && i < 10; ++i) {
    const unsigned char c = p[i];
    std::uint32_t digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = value * (hex ? 16 : 10) + digit;
  }
  if (i == first || i >= left || p[i] != ';' || value > 0x10FFFF || !IsChar(value)) return 0;
  // For "#x41;" the digits end at index 4 with value 65, so the length is 5; the caller adds one
  // for the "&".
  return i + 1;
}

// The end of the run of plain text from p: plain ASCII bytes, whole legal references, and whole
// UTF-8 sequences of characters XML allows (none of them starts markup). Anything else, or a
// reference or sequence the end of the bytes cuts, ends the run and is read character by character.
const unsigned char* SkipPlainText(const unsigned char* p, const unsigned char* end, const bool* plain) {
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      if (plain[b]) {
        ++p;
      } else if (b == '&') {
        const std::size_t length = ReferenceLength(p + 1, end);
        if (length == 0) break;
        p += 1 + length;
      } else {
        break;
      }
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (end - p < 2 || !IsContinuation(p[1])) break;
      p += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (end - p < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2])) break;
      if (b == 0xE0 && p[1] < 0xA0) break;                                // overlong
      if (b == 0xED && p[1] >= 0xA0) break;                               // a surrogate
      if (b == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) break;  // U+FFFE, U+FFFF
      p += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (end - p < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3])) break;
      if (b == 0xF0 && p[1] < 0x90) break;   // overlong
      if (b == 0xF4 && p[1] >= 0x90) break;  // beyond U+10FFFF
      p += 4;
    } else {
      break;
    }
  }
  return p;
}

}  // namespace

// Everything but the bounds goes back to its initial state, the verdict included, so the object
// can read another document.
void WellFormedXml::Reset() { *this = WellFormedXml(fBounds); }

bool WellFormedXml::Complete() const {
  // State kMisc also holds before the root element, so it proves nothing without fRootEnded. An
  // unfinished comment or instruction after the root leaves another state, and a cut UTF-8
  // sequence leaves fNeed above 0.
  return fVerdict == Verdict::kGood && fRootEnded && fState == State::kMisc && fNeed == 0;
}

bool WellFormedXml::Fail(Verdict verdict) {
  fVerdict = verdict;
  return false;
}

// May be called with the document cut anywhere, even inside a character: fNeed counts the
// continuation bytes still due, fCode gathers their bits and fLeast is the smallest code point
// that length may encode. A verdict other than kGood is final until Reset.
Verdict WellFormedXml::Read(const char* bytes, std::size_t length) {
  if (fVerdict != Verdict::kGood) return fVerdict;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const auto* const end = p + length;
  while (p < end) {
    // Skipping runs is allowed only between characters; with a sequence half read, the next byte
    // has to be its continuation.
    if (fNeed == 0) {
      // Runs of plain text, the bulk of a reply, are skipped at once.
      if (fState == State::kContent || fState == State::kAttrValue) {
        const bool* plain = fState == State::kContent ? kPlain.text : kPlain.value;
        const auto* q = SkipPlainText(p, end, plain);
        if (q != p) {
          fPosition += static_cast<std::uint64_t>(q - p);
          // A run in element content holds no bare "]", so whatever was skipped breaks up a
          // pending "]]": "]]a>" is legal text.
          fBrackets = 0;
          p = q;
          if (p == end) break;
        }
      }
      // This byte is one the run could not take, or any byte outside content and attribute values,
      // so it goes the slow way.
      const unsigned char b = *p++;
      ++fPosition;
      if (b < 0x80) {
        if (!Step(b)) return fVerdict;
      } else if (b >= 0xC2 && b <= 0xDF) {
        fNeed = 1;
        fCode = b & 0x1Fu;
        fLeast = 0x80;
      } else if (b >= 0xE0 && b <= 0xEF) {
        fNeed = 2;
        fCode = b & 0x0Fu;
        fLeast = 0x800;
      } else if (b >= 0xF0 && b <= 0xF4) {
        fNeed = 3;
        fCode = b & 0x07u;
        fLeast = 0x10000;
      } else {
        return fVerdict = Verdict::kMalformed;
      }
    } else {
      const unsigned char b = *p++;
      ++fPosition;
      if ((b & 0xC0) != 0x80) return fVerdict = Verdict::kMalformed;
      // For the bytes E2 82 AC, fCode goes from 0x2 to 0x82 to 0x20AC, which is above the least
      // value 0x800 for three bytes.
      fCode = (fCode << 6) | (b & 0x3Fu);
      if (--fNeed == 0) {
        // Catches what the lead byte alone can't show: E0 80 80 gives 0, below 0x800, and F4 90 80
        // 80 gives 0x110000.
        if (fCode < fLeast || (fCode >= 0xD800 && fCode <= 0xDFFF) || fCode > 0x10FFFF)
          return fVerdict = Verdict::kMalformed;
        if (!Step(fCode)) return fVerdict;
      }
    }
  }
  return fVerdict;
}

bool WellFormedXml::EndStartTag(bool empty) {
  // An empty element has no end tag to match, so it is not put on the stack and doesn't count
  // towards the depth bound. With nothing open it was the root itself.
  if (empty) {
    if (fStackLengths.empty()) {
      fRootEnded = true;
      fState = State::kMisc;
    } else {
      fState = State::kContent;
    }
    return true;
  }
  if (static_cast<int>(fStackLengths.size()) >= fBounds.depth) return Fail(Verdict::kOverBound);
  // Open names lie end to end in fStack with their lengths beside them: "a" holding "bc" gives the
  // text "abc" and the lengths 1 and 2. Both must grow and shrink together, or CloseElement
  // compares the wrong part.
  fStackLengths.push_back(static_cast<std::uint32_t>(fName.size()));
  fStack += fName;
  fState = State::kContent;
  fBrackets = 0;
  return true;
}

bool WellFormedXml::CloseElement() {
  if (fStackLengths.empty()) return Fail(Verdict::kMalformed);
  const std::size_t length = fStackLengths.back();
  const std::size_t start = fStack.size() - length;
  // The end tag must repeat the innermost open name exactly, so "<a><b></a>" fails here. Comparing
  // lengths first keeps a name from matching only part of another.
  if (fName.size() != length || fStack.compare(start, length, fName) != 0) return Fail(Verdict::kMalformed);
  fStack.resize(start);
  fStackLengths.pop_back();
  if (fStackLengths.empty()) {
    fRootEnded = true;
    fState = State::kMisc;
  } else {
    fState = State::kContent;
    fBrackets = 0;
  }
  return true;
}

bool WellFormedXml::EndReference(std::uint32_t c) {
  if (c != ';') return Fail(Verdict::kMalformed);
  // Goes back to where the "&" stood, element content or an attribute value. Clearing the brackets
  // lets "]]&gt;" stand, since an escaped ">" does not form the forbidden "]]>".
  fState = fRefReturn;
  fBrackets = 0;
  return true;
}

// One character of the document.
bool WellFormedXml::Step(std::uint32_t c) {
  // Applies in every state, so a character XML forbids is refused inside comments, CDATA sections
  // and names too.
  if (!IsChar(c)) return Fail(Verdict::kMalformed);
  const bool space = IsSpace(c);
  // Some states end only at a character that belongs to the next one; they switch state and call
  // Step again with the same character.
  switch (fState) {
    case State::kStart:
      // The state stays kStart after the mark, so a declaration may still follow it. A second mark
      // finds fAtStart false and is malformed.
      if (c == 0xFEFF && fAtStart) {  // the byte order mark
        fAtStart = false;
        return true;
      }
      fAtStart = false;
      if (c == '<') {
        // Only a "<" reached from kStart may open the XML declaration. White space before it leads
        // through kMisc, which takes the permission away.
        fDeclAllowed = true;
        fState = State::kLt;
        return true;
      }
      if (space) {
        fState = State::kMisc;
        return true;
      }
      return Fail(Verdict::kMalformed);

    case State::kMisc:
      if (space) return true;
      if (c != '<') return Fail(Verdict::kMalformed);
      fDeclAllowed = false;
      fState = State::kLt;
      return true;

    case State::kContent:
      if (c == '<') {
        fDeclAllowed = false;
        fState = State::kLt;
      } else if (c == '&') {
        fRefReturn = State::kContent;
        fState = State::kRef;
      } else if (c == ']') {
        // The count stops at 2 so that "]]]>" is still caught, and the return keeps it from the
        // reset below.
        if (fBrackets < 2) ++fBrackets;
        return true;
      } else if (c == '>' && fBrackets == 2) {
        return Fail(Verdict::kMalformed);  // "]]>" in text
      }
      fBrackets = 0;
      return true;

    case State::kLt: {
      const bool inElement = !fStackLengths.empty();
      if (c == '?') {
        fName.clear();
        fState = State::kPiTarget;
      } else if (c == '!') {
        fState = State::kBang;
      } else if (c == '/') {
        if (!inElement) return Fail(Verdict::kMalformed);
        fName.clear();
        fState = State::kEndName;
      } else if (IsNameStart(c)) {
        // Inside the root fRootEnded is still false, so this refuses only an element that starts
        // after the root has closed.
        if (fRootEnded) return Fail(Verdict::kMalformed);  // a second root element
        fName.clear();
        fName.push_back(c);
        fAttributes.clear();
        fState = State::kStartName;
      } else {
        return Fail(Verdict::kMalformed);
      }
      return true;
    }

    case State::kStartName:
      if (IsNameChar(c)) {
        fName.push_back(c);
        return true;
      }
      fAttributes.clear();
      fState = State::kTag;
      // White space must be seen before an attribute name, after the element's name and again
      // after each value; b="1"c="2" is therefore malformed.
      fSpaced = false;
      return Step(c);

    case State::kTag:
      if (space) {
        fSpaced = true;
        return true;
      }
      if (c == '>') return EndStartTag(false);
      if (c == '/') {
        fState = State::kEmptyEnd;
        return true;
      }
      if (!IsNameStart(c) || !fSpaced) return Fail(Verdict::kMalformed);
      if (static_cast<int>(fAttributes.size()) >= fBounds.attributesPerElement) return Fail(Verdict::kOverBound);
      // The element's name moves to the stack only at the end of the tag; the attribute name is
      // read behind it.
      fAttributes.emplace_back();
      fAttributes.back().push_back(c);
      fState = State::kAttrName;
      return true;

    case State::kAttrName:
      if (IsNameChar(c)) {
        fAttributes.back().push_back(c);
        return true;
      }
      {
        // Taking the new name out of the list first keeps it from being compared with itself.
        // Names are compared as written, prefix included, and attributesPerElement bounds the
        // length of this search.
        const std::u32string name = std::move(fAttributes.back());
        fAttributes.pop_back();
        for (const std::u32string& earlier : fAttributes)
          if (earlier == name) return Fail(Verdict::kMalformed);
        // Counts every attribute whose name begins with "xmlns", over the whole document and not
        // per element. The count may equal the bound; the next one fails.
        if (name.compare(0, 5, U"xmlns") == 0 && ++fDeclarations > fBounds.namespaceDeclarations)
          return Fail(Verdict::kOverBound);
        fAttributes.push_back(name);
      }
      fState = State::kAttrEq;
      return Step(c);

    case State::kAttrEq:
      if (space) return true;
      if (c != '=') return Fail(Verdict::kMalformed);
      fState = State::kAttrQuote;
      return true;

    case State::kAttrQuote:
      if (space) return true;
      if (c != '"' && c != '\'') return Fail(Verdict::kMalformed);
      fQuote = c;
      fState = State::kAttrValue;
      return true;

    case State::kAttrValue:
      if (c == fQuote) {
        fState = State::kTag;
        fSpaced = false;
      } else if (c == '<') {
        return Fail(Verdict::kMalformed);
      } else if (c == '&') {
        fRefReturn = State::kAttrValue;
        fState = State::kRef;
      }
      return true;

    case State::kEmptyEnd:
      if (c != '>') return Fail(Verdict::kMalformed);
      return EndStartTag(true);

    case State::kEndName:
      // The first character must be able to start a name, so "</ a>" and "</>" fail at the
      // empty-name check below.
      if (fName.empty() ? IsNameStart(c) : IsNameChar(c)) {
        fName.push_back(c);
        return true;
      }
      if (fName.empty()) return Fail(Verdict::kMalformed);
      if (space) {
        fState = State::kEndSpace;
        return true;
      }
      if (c != '>') return Fail(Verdict::kMalformed);
      return CloseElement();

    case State::kEndSpace:
      if (space) return true;
      if (c != '>') return Fail(Verdict::kMalformed);
      return CloseElement();

    case State::kBang:
      if (c == '-') {
        fState = State::kCommentStart;
        return true;
      }
      if (c == '[' && !fStackLengths.empty()) {
        fCdataMatched = 0;
        fState = State::kCdataStart;
        return true;
      }
      return Fail(Verdict::kMalformed);  // a document type declaration, or a CDATA section outside the root

    case State::kCommentStart:
      if (c != '-') return Fail(Verdict::kMalformed);
      // The dashes of the opening don't count towards the end, so "<!-->" opens a comment and does
      // not close it.
      fDashes = 0;
      fState = State::kComment;
      return true;

    case State::kComment:
      if (c == '-') {
        // After two dashes in a row only ">" may follow, so a comment ending in "--->" is
        // malformed.
        if (++fDashes == 2) fState = State::kCommentEnd;
      } else {
        fDashes = 0;
      }
      return true;

    case State::kCommentEnd:
      if (c != '>') return Fail(Verdict::kMalformed);  // "--" inside a comment
      // An empty stack means the comment stood outside the root, before or after it, where text is
      // not allowed.
      fState = fStackLengths.empty() ? State::kMisc : State::kContent;
      fBrackets = 0;
      return true;

    case State::kCdataStart: {
      static const char kOpen[] = "CDATA[";
      // The "<![" has been read already; the six characters left must match in upper case.
      if (c != static_cast<unsigned char>(kOpen[fCdataMatched])) return Fail(Verdict::kMalformed);
      if (++fCdataMatched == 6) {
        fBrackets = 0;
        fState = State::kCdata;
      }
      return true;
    }

    case State::kCdata:
      if (c == ']') {
        // The bracket counter serves here for the section's end. Capped at 2, it lets "]]]>" close
        // the section with one "]" as data.
        if (fBrackets < 2) ++fBrackets;
      } else if (c == '>' && fBrackets == 2) {
        fBrackets = 0;
        fState = State::kContent;
      } else {
        fBrackets = 0;
      }
      return true;

    case State::kPiTarget:
      if (fName.empty() ? IsNameStart(c) : IsNameChar(c)) {
        fName.push_back(c);
        return true;
      }
      if (fName.empty()) return Fail(Verdict::kMalformed);
      // The whole target is compared, so "xml-stylesheet" is an ordinary instruction, while "XML"
      // or "Xml" is refused below.
      if (EqualsIgnoringAsciiCase(fName, "xml")) {
        // The declaration, only at the very start, and only in lower case.
        if (!fDeclAllowed || fName != U"xml" || (!space && c != '?')) return Fail(Verdict::kMalformed);
        // Keeps the character that ended the target, as it may be the "?" of "?>". For "<?xml?>"
        // the text becomes "?>", is cut to nothing, and fails for want of a version.
        fDeclaration.assign(1, static_cast<char>(c));
        fState = State::kXmlDecl;
        return true;
      }
      if (c == '?') {
        fState = State::kPiEnd;
        return true;
      }
      if (!space) return Fail(Verdict::kMalformed);
      fQuestion = false;
      fState = State::kPi;
      return true;

    case State::kPiEnd:
      if (c != '>') return Fail(Verdict::kMalformed);
      fState = fStackLengths.empty() ? State::kMisc : State::kContent;
      fBrackets = 0;
      return true;

    case State::kPi:
      if (c == '>' && fQuestion) {
        fState = fStackLengths.empty() ? State::kMisc : State::kContent;
        fBrackets = 0;
        return true;
      }
      fQuestion = c == '?';
      return true;

    case State::kXmlDecl:
      // Bounds the text a server can make this hold, and makes the cast to char below lossless.
      if (c >= 0x80 || fDeclaration.size() > 256) return Fail(Verdict::kMalformed);
      fDeclaration.push_back(static_cast<char>(c));
      if (fDeclaration.size() >= 2 && fDeclaration.compare(fDeclaration.size() - 2, 2, "?>") == 0) {
        fDeclaration.resize(fDeclaration.size() - 2);
        if (!IsXmlDeclaration(fDeclaration)) return Fail(Verdict::kMalformed);
        fState = State::kMisc;
      }
      return true;

    case State::kRef:
      if (c == '#') {
        fHex = false;
        fDigits = 0;
        fRefValue = 0;
        fState = State::kCharRef;
        return true;
      }
      if (!IsNameStart(c)) return Fail(Verdict::kMalformed);
      fEntity.clear();
      fEntity.push_back(c);
      fState = State::kEntityName;
      return true;

    case State::kCharRef:
      // Only a lower-case "x" marks hexadecimal; "&#X41;" reaches the digits state with no digit
      // and fails.
      if (c == 'x') {
        fHex = true;
        fState = State::kCharRefDigits;
        return true;
      }
      fState = State::kCharRefDigits;
      return Step(c);

    case State::kCharRefDigits: {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = static_cast<int>(c - '0');
      else if (fHex && c >= 'a' && c <= 'f') digit = static_cast<int>(c - 'a' + 10);
      else if (fHex && c >= 'A' && c <= 'F') digit = static_cast<int>(c - 'A' + 10);
      if (digit >= 0) {
        ++fDigits;
        // Once the value is past 0x10FFFF it stops growing, so it can't wrap round to a legal one:
        // the largest result, 0x10FFFF * 16 + 15, still fits 32 bits.
        if (fRefValue <= 0x10FFFF) fRefValue = fRefValue * (fHex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        return true;
      }
      if (fDigits == 0 || fRefValue > 0x10FFFF || (fRefValue >= 0xD800 && fRefValue <= 0xDFFF) || !IsChar(fRefValue))
        return Fail(Verdict::kMalformed);
      return EndReference(c);
    }

    case State::kEntityName:
      if (IsNameChar(c)) {
        // The longest predefined name has four letters, so giving up early loses nothing and keeps
        // fEntity small.
        if (fEntity.size() > 8) return Fail(Verdict::kMalformed);
        fEntity.push_back(c);
        return true;
      }
      // Without a document type declaration only the predefined entities exist.
      if (fEntity != U"lt" && fEntity != U"gt" && fEntity != U"amp" && fEntity != U"apos" && fEntity != U"quot")
        return Fail(Verdict::kMalformed);
      return EndReference(c);
  }
  return Fail(Verdict::kMalformed);
}

namespace {

// A byte of a token (a header's name) by HTTP's rules.
bool IsTokenByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '.':
    case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

// A byte of a reason phrase or a header's value: tab, blank, visible ASCII or any byte above it.
bool IsFieldByte(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7F); }

}  // namespace

// Stops right after the line feed that ends the head and puts the bytes taken in used; the rest is
// body. For a 19-byte head "HTTP/1.1 200 OK", CR LF, CR LF, followed by "<a/>", used is 19. True
// means not broken, which is also the answer for a head still incomplete. After the end, further
// calls take 0 bytes.
bool HttpHead::Read(const char* bytes, std::size_t length, std::size_t* used) {
  std::size_t i = 0;
  while (i < length && fState != State::kEnded && fState != State::kBroken) {
    if (!Step(static_cast<unsigned char>(bytes[i]))) fState = State::kBroken;
    ++i;
  }
  if (used) *used = i;
  return fState != State::kBroken;
}

bool HttpHead::Step(unsigned char c) {
  static const char kVersion[] = "HTTP/1.";  // then one digit and a blank
  switch (fState) {
    case State::kVersion:
      // fMatched is the position in the version: 0 to 6 the fixed text, 7 the minor digit, 8 the
      // blank. It then starts again from 0 to count the digits of the status code.
      if (fMatched < 7) {
        if (c != static_cast<unsigned char>(kVersion[fMatched])) return false;
      } else if (fMatched == 7) {
        if (c < '0' || c > '9') return false;
      } else if (c != ' ') {
        return false;
      }
      if (++fMatched == 9) {
        fMatched = 0;
        fCode = 0;
        fState = State::kCode;
      }
      return true;
    case State::kCode:
      // Exactly three digits, the first 1 to 5.
      if (c < (fMatched == 0 ? '1' : '0') || c > (fMatched == 0 ? '5' : '9')) return false;
      fCode = fCode * 10 + (c - '0');
      if (++fMatched == 3) fState = State::kAfterCode;
      return true;
    case State::kAfterCode:
      // The reason phrase may be missing together with its blank, so a line ending right after
      // "200" is accepted.
      if (c == ' ') fState = State::kReason;
      else if (c == '\r') fState = State::kStatusLf;
      else return false;
      return true;
    case State::kReason:
      if (c == '\r') fState = State::kStatusLf;
      else if (!IsFieldByte(c)) return false;
      return true;
    case State::kStatusLf:
      if (c != '\n') return false;
      // The status is stored only when its line is whole, so a head cut within the first status
      // line doesn't show a half-read code.
      fStatus = fCode;
      fState = State::kLineStart;
      return true;
    case State::kLineStart:
      // A carriage return where a header's name would start is the empty line that ends the head.
      if (c == '\r') fState = State::kEndLf;
      else if (IsTokenByte(c)) fState = State::kName;
      else return false;  // a folded line, or no name
      return true;
    case State::kName:
      if (c == ':') fState = State::kValue;
      else if (!IsTokenByte(c)) return false;
      return true;
    case State::kValue:
      if (c == '\r') fState = State::kValueLf;
      else if (!IsFieldByte(c)) return false;
      return true;
    case State::kValueLf:
      if (c != '\n') return false;
      fState = State::kLineStart;
      return true;
    case State::kEndLf:
      if (c != '\n') return false;
      // The runtime reads another head after an interim one of status 100.
      if (fStatus == 100) {
        // The count still stands at 3 from the status code; without this the next version would be
        // matched from its fourth character. Any status other than 100, 103 for instance, ends the
        // reading at this head.
        fMatched = 0;
        fState = State::kVersion;
      } else {
        fState = State::kEnded;
      }
      return true;
    case State::kEnded:
    case State::kBroken:
      return false;
  }
  return false;
}

}  // namespace reply
