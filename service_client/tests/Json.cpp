/*
 * Parses JSON text into a tree of Json values by recursive descent, and gives checked access to
 * that tree. Document asks Value for one value; Value calls itself for nested members and
 * elements, and String, Hex4 and Utf8 for text. They all share the cursor fPos, which each leaves
 * just past what it consumed, and all report errors through Fail, which throws with that offset.
 * The accessors throw when the kind differs from the one asked for, and lookups go through them.
 * Quote goes the other way, from text to a JSON string.
 */
#include "Json.h"

#include <cstdio>
#include <cstdlib>

namespace qvtest {

class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : fText(text) {}

  // Trailing blanks are allowed, further text is not: "1 2" parses the 1, skips the blank and
  // fails at offset 2.
  Json Document() {
    Json value = Value();
    Blanks();
    if (fPos != fText.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(fPos));
  }
  void Blanks() {
    while (fPos < fText.size() && (fText[fPos] == ' ' || fText[fPos] == '\n' || fText[fPos] == '\r' ||
                                   fText[fPos] == '\t'))
      ++fPos;
  }
  // Moves fPos only on a full match, so callers can try one word after another. At the end of the
  // text the comparison simply fails. No word boundary is checked: "truex" matches "true", and the
  // x is left for the caller to reject.
  bool Take(const char* word) {
    std::size_t n = 0;
    while (word[n]) ++n;
    if (fText.compare(fPos, n, word) != 0) return false;
    fPos += n;
    return true;
  }
  Json Value() {
    Blanks();
    if (fPos >= fText.size()) Fail("end of text");
    Json v;
    const char c = fText[fPos];
    if (c == '{') {
      v.fKind = Json::Kind::Object;
      ++fPos;
      Blanks();
      // The empty object is handled before the loop because the loop insists on a name after the
      // brace and after each comma; so {"a":1,} fails with "member name expected".
      if (fPos < fText.size() && fText[fPos] == '}') {
        ++fPos;
        return v;
      }
      for (;;) {
        Blanks();
        if (fPos >= fText.size() || fText[fPos] != '"') Fail("member name expected");
        std::string key = String();
        Blanks();
        if (!Take(":")) Fail("':' expected");
        // Duplicate names are all kept in document order; lookup by name later finds the first.
        v.fObject.emplace_back(std::move(key), Value());
        Blanks();
        if (Take(",")) continue;
        if (Take("}")) return v;
        Fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      v.fKind = Json::Kind::Array;
      ++fPos;
      Blanks();
      if (fPos < fText.size() && fText[fPos] == ']') {
        ++fPos;
        return v;
      }
      for (;;) {
        // After a comma another value is required, so "[1,]" reaches the number branch with "]"
        // and fails there.
        v.fArray.push_back(Value());
        Blanks();
        if (Take(",")) continue;
        if (Take("]")) return v;
        Fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      v.fKind = Json::Kind::String;
      v.fString = String();
      return v;
    }
    if (Take("true")) {
      v.fKind = Json::Kind::Bool;
      v.fBool = true;
      return v;
    }
    if (Take("false")) {
      v.fKind = Json::Kind::Bool;
      return v;
    }
    // A fresh Json already has kind Null, so nothing needs setting.
    if (Take("null")) return v;
    // The number comes last, as the fallback for whatever matched nothing above. strtod sets end
    // to the first character it did not use: for "12," fPos moves by 2 and the comma stays for the
    // caller. If it used nothing, end equals start and the text is no value.
    const char* start = fText.c_str() + fPos;
    char* end = nullptr;
    v.fNumber = std::strtod(start, &end);
    if (end == start) Fail("value expected");
    v.fKind = Json::Kind::Number;
    fPos += static_cast<std::size_t>(end - start);
    return v;
  }
  // Expects fPos just after the "u". The length is checked once up front so the loop can index
  // freely; each digit shifts the earlier ones up four bits, so "00e9" gives 0xE9.
  unsigned Hex4() {
    if (fPos + 4 > fText.size()) Fail("short \\u escape");
    unsigned u = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = fText[fPos++];
      u <<= 4;
      if (h >= '0' && h <= '9') u |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') u |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') u |= static_cast<unsigned>(h - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return u;
  }
  // Appends one code point as one to four bytes, the lead byte carrying the top bits and each
  // later byte six more. For example 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
  static void Utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  // The caller must have seen the opening quote at fPos, since it is skipped unchecked. Bytes
  // other than quote and backslash are copied as they are, so UTF-8 in the input passes through.
  std::string String() {
    ++fPos;  // opening quote
    std::string out;
    for (;;) {
      if (fPos >= fText.size()) Fail("open string");
      const char c = fText[fPos++];
      if (c == '"') return out;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (fPos >= fText.size()) Fail("open escape");
      const char e = fText[fPos++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && fText.compare(fPos, 2, "\\u") == 0) {
            fPos += 2;
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired surrogate");
            // Each half of the pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          Utf8(out, cp);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }

  // A reference, so the text must outlive the parser; Parse uses the parser within a single
  // expression. The resulting Json holds its own strings.
  const std::string& fText;
  std::size_t fPos = 0;
};

Json Json::Parse(const std::string& text) { return JsonParser(text).Document(); }

bool Json::AsBool() const {
  if (fKind != Kind::Bool) throw std::runtime_error("JSON: not a boolean");
  return fBool;
}
double Json::AsNumber() const {
  if (fKind != Kind::Number) throw std::runtime_error("JSON: not a number");
  return fNumber;
}
const std::string& Json::AsString() const {
  if (fKind != Kind::String) throw std::runtime_error("JSON: not a string");
  return fString;
}
const std::vector<Json>& Json::AsArray() const {
  if (fKind != Kind::Array) throw std::runtime_error("JSON: not an array");
  return fArray;
}
const std::vector<std::pair<std::string, Json>>& Json::AsObject() const {
  if (fKind != Kind::Object) throw std::runtime_error("JSON: not an object");
  return fObject;
}
// Tells an absent member from one whose value is null, which operator[] cannot.
bool Json::Has(const std::string& key) const {
  for (const auto& m : AsObject())
    if (m.first == key) return true;
  return false;
}
const Json& Json::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid after the call. It is not an object, so a
  // further lookup by name on it throws.
  static const Json kNull;
  for (const auto& m : AsObject())
    if (m.first == key) return m.second;
  return kNull;
}
// A bad index throws std::out_of_range from at(), not the std::runtime_error of a wrong kind.
const Json& Json::operator[](std::size_t index) const { return AsArray().at(index); }
// Kinds other than array and object end in AsObject, which throws.
std::size_t Json::size() const { return fKind == Kind::Array ? fArray.size() : AsObject().size(); }

std::string Json::Quote(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because with a signed char the bytes of UTF-8 sequences would be negative and pass
  // the test for control characters below 0x20.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

}  // namespace qvtest
