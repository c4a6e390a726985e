// Serialisers of the built-in types that message fields use: xsd:string as a wide string,
// xsd:boolean, xsd:base64Binary and the pointer types of the payload and of an unsigned byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <new>

#include "service_messages/SoapBinding.h"

namespace {

const struct soap_code_map soap_codes_bool[] = {{0, "false"}, {1, "true"}, {0, nullptr}};

// An xsi:type other than the expected name (or one of the accepted local names) is refused.
bool ForeignType(struct soap *soap, const char *type, const char *local1, const char *local2) {
  if (!*soap->type) return false;
  if (type && !soap_match_tag(soap, soap->type, type)) return false;
  if (!soap_match_tag(soap, soap->type, local1)) return false;
  if (local2 && !soap_match_tag(soap, soap->type, local2)) return false;
  return true;
}

// A character that XML 1.0 can carry.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The text as code points that the runtime writes as well-formed UTF-8. A wide string normally
// holds one code point per wchar_t; one that came from UTF-16 may hold surrogate pairs, which are
// joined here so that characters beyond the basic plane arrive whole. Anything else that XML
// cannot carry (a lone surrogate, a value beyond U+10FFFF, a control character, a NUL) becomes
// U+FFFD instead of making the whole message unreadable to the server.
const wchar_t *WireText(const std::wstring &s, std::wstring &buffer) {
  auto unit = [&](size_t i) { return static_cast<std::uint32_t>(s[i]); };
  size_t i = 0;
  while (i < s.size() && IsXmlChar(unit(i))) ++i;
  if (i == s.size()) return s.c_str();
  buffer.assign(s, 0, i);
  for (; i < s.size(); ++i) {
    const std::uint32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      buffer += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      buffer += IsXmlChar(c) ? s[i] : L'\uFFFD';
    }
  }
  return buffer.c_str();
}

// Reading an element's text. The runtime's wide-string reader goes through a wide buffer one
// character at a time and stops a numeric reference after a few digits (so "&#x1F600;" came out as
// the character and a stray ";"). This reader takes the bytes straight from the context's
// receive buffer into one UTF-8 text, resolving references on the way, and decodes that text
// into the string in a single pass.

// The next byte of the message without taking it; EOF at the end of the input.
int PeekByte(struct soap *soap) {
  if (soap->bufidx >= soap->buflen && soap_recv(soap)) return EOF;
  return static_cast<unsigned char>(soap->buf[soap->bufidx]);
}

int TakeByte(struct soap *soap) {
  const int c = PeekByte(soap);
  if (c != EOF) ++soap->bufidx;
  return c;
}

void AppendUtf8(std::string &out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character of a reference's name (the text between "&" and ";"), or -1 when it names none.
// A numeric reference names exactly one character; one that XML cannot carry gives U+FFFD.
long ReferencedCharacter(const char *name, std::size_t length) {
  const auto is = [&](const char *word) { return std::strlen(word) == length && !std::memcmp(name, word, length); };
  if (length >= 2 && name[0] != '#') {
    if (is("lt")) return '<';
    if (is("gt")) return '>';
    if (is("amp")) return '&';
    if (is("quot")) return '"';
    if (is("apos")) return '\'';
    return -1;
  }
  if (length < 2 || name[0] != '#') return -1;
  const bool hex = name[1] == 'x';
  std::size_t i = hex ? 2 : 1;
  if (i == length) return -1;
  std::uint32_t c = 0;
  for (; i < length; ++i) {
    const char d = name[i];
    int digit;
    if (d >= '0' && d <= '9') digit = d - '0';
    else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    else return -1;
    c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (c > 0x10FFFF) return 0xFFFD;
  }
  return IsXmlChar(c) ? static_cast<long>(c) : 0xFFFD;
}

// After "&": reads the reference up to ";" and appends its character. Text that is no
// reference stays as it was written.
bool ReadReference(struct soap *soap, std::string &out) {
  constexpr std::size_t kLongestName = 10;  // "#x" and the six digits of U+10FFFF, with room
  char name[kLongestName];
  std::size_t length = 0;
  for (;;) {
    const int c = PeekByte(soap);
    if (c == EOF) return false;
    if (c == ';') {
      ++soap->bufidx;
      const long character = ReferencedCharacter(name, length);
      if (character < 0) {
        out += '&';
        out.append(name, length);
        out += ';';
      } else {
        AppendUtf8(out, static_cast<std::uint32_t>(character));
      }
      return true;
    }
    if (c == '<' || c == '&' || length == kLongestName) {
      out += '&';
      out.append(name, length);
      return true;
    }
    name[length++] = static_cast<char>(c);
    ++soap->bufidx;
  }
}

// Takes bytes up to and including terminator, appending them to out when out is given.
bool SkipPast(struct soap *soap, const char *terminator, std::string *out) {
  const std::size_t length = std::strlen(terminator);
  std::string tail;
  for (;;) {
    const int c = TakeByte(soap);
    if (c == EOF) return false;
    tail += static_cast<char>(c);
    if (tail.size() > length) tail.erase(0, 1);
    if (out) *out += static_cast<char>(c);
    if (tail == terminator) {
      if (out) out->resize(out->size() - length);
      return true;
    }
  }
}

// The element's content up to its end tag, as UTF-8 with references resolved: CDATA sections
// give their text as written, comments nothing, nested elements their markup (as the runtime's
// own string reader did).
bool ReadRawText(struct soap *soap, std::string &out) {
  int depth = 0;
  bool inTag = false;
  for (;;) {
    if (soap->bufidx >= soap->buflen && soap_recv(soap)) return false;
    const char *begin = soap->buf + soap->bufidx;
    const char *end = soap->buf + soap->buflen;
    const char *p = begin;
    if (inTag) {
      while (p < end && *p != '<' && *p != '&' && *p != '>') ++p;
    } else {
      // Eight bytes at a time while none of them is "<" or "&".
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      constexpr std::uint64_t kHighs = 0x8080808080808080ull;
      while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t lt = word ^ (kOnes * '<');
        const std::uint64_t amp = word ^ (kOnes * '&');
        if (((lt - kOnes) & ~lt & kHighs) | ((amp - kOnes) & ~amp & kHighs)) break;
        p += 8;
      }
      while (p < end && *p != '<' && *p != '&') ++p;
    }
    out.append(begin, p);
    soap->bufidx += static_cast<std::size_t>(p - begin);
    if (p == end) continue;
    ++soap->bufidx;
    if (*p == '&') {
      if (!ReadReference(soap, out)) return false;
      continue;
    }
    if (*p == '>') {  // the end of a nested tag
      if (!out.empty() && out.back() == '/') --depth;
      out += '>';
      inTag = false;
      continue;
    }
    const int next = PeekByte(soap);
    if (next == EOF) return false;
    if (next == '/') {
      if (depth == 0) {
        soap_unget(soap, '<');  // the end tag is the runtime's to read
        return true;
      }
      --depth;
      out += '<';
      continue;
    }
    if (next == '!') {
      ++soap->bufidx;
      std::string opening;
      while (opening.size() < 7) {
        const int c = PeekByte(soap);
        if (c == EOF) return false;
        if (opening.empty() && c == '-') {
          ++soap->bufidx;
          if (TakeByte(soap) != '-') return false;
          if (!SkipPast(soap, "-->", nullptr)) return false;
          break;
        }
        opening += static_cast<char>(c);
        ++soap->bufidx;
        if (std::strncmp(opening.c_str(), "[CDATA[", opening.size()) != 0) {
          out += "<!" + opening;
          break;
        }
        if (opening == "[CDATA[" && !SkipPast(soap, "]]>", &out)) return false;
      }
      continue;
    }
    ++depth;
    inTag = true;
    out += '<';
  }
}

// Decodes UTF-8 into one code point per wide character; each byte that starts no valid sequence
// gives U+FFFD.
void DecodeUtf8(const std::string &in, std::wstring &out) {
  out.resize(in.size());
  const auto *p = reinterpret_cast<const unsigned char *>(in.data());
  const unsigned char *const end = p + in.size();
  wchar_t *w = out.empty() ? nullptr : &out[0];
  wchar_t *const first = w;
  while (p < end) {
    // Runs of ASCII eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) w[k] = static_cast<wchar_t>(p[k]);
      w += 8;
      p += 8;
    }
    if (p == end) break;
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
      *w++ = static_cast<wchar_t>(b0);
      ++p;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    bool valid = length != 0 && static_cast<std::size_t>(end - p) >= length;
    for (std::size_t k = 1; valid && k < length; ++k) {
      if ((p[k] & 0xC0) != 0x80) valid = false;
      else c = (c << 6) | (p[k] & 0x3F);
    }
    if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      *w++ = L'\uFFFD';
      ++p;
      continue;
    }
    *w++ = static_cast<wchar_t>(c);
    p += length;
  }
  out.resize(static_cast<std::size_t>(w - first));
}

bool ReadElementText(struct soap *soap, std::wstring &s) {
  std::string text;
  if (soap->ahead) {
    // A character the runtime looked at already: read the rest through the runtime.
    const wchar_t *rest = soap_wstring_in(soap, 1, 0, -1, nullptr);
    if (!rest) return false;
    s.assign(rest);
    return true;
  }
  if (!ReadRawText(soap, text)) {
    if (!soap->error) soap->error = SOAP_EOF;
    return false;
  }
  DecodeUtf8(text, s);
  return true;
}

}  // namespace

// xsd:string. The runtime writes the wide characters as UTF-8 (every code point of a 32-bit
// wchar_t, so characters outside the basic plane are written whole) and decodes UTF-8 back.

int soap_out_std__wstring(struct soap *soap, const char *tag, int id, const std::wstring *s, const char *type) {
  if ((soap->mode & SOAP_C_NILSTRING) && s->empty()) return soap_element_null(soap, tag, id, type);
  std::wstring buffer;
  if (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, s, SOAP_TYPE_std__wstring), type) ||
      soap_wstring_out(soap, WireText(*s, buffer), 0) || soap_element_end_out(soap, tag))
    return soap->error;
  return SOAP_OK;
}

std::wstring *soap_in_std__wstring(struct soap *soap, const char *tag, std::wstring *s, const char *) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (!s) {
    s = soap_instantiate_std__wstring(soap, -1, nullptr, nullptr, nullptr);
    if (!s) return nullptr;
  }
  if (soap->null) s->clear();
  s = static_cast<std::wstring *>(soap_id_enter(soap, ElementIdCopy(soap), s, SOAP_TYPE_std__wstring, sizeof(std::wstring),
                                                soap->type, soap->arrayType, soap_instantiate, soap_fbase));
  if (!s) return nullptr;
  if (soap->body && *soap->href != '#') {
    if (!ReadElementText(soap, *s)) return nullptr;
  } else {
    s = static_cast<std::wstring *>(soap_id_forward(soap, soap->href, s, 0, SOAP_TYPE_std__wstring,
                                                    SOAP_TYPE_std__wstring, sizeof(std::wstring), 0, soap_finsert,
                                                    nullptr));
    if (!s) return nullptr;
  }
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return s;
}

// xsd:boolean.

const char *soap_bool2s(struct soap *, bool b) { return soap_code_str(soap_codes_bool, b ? 1 : 0); }

int soap_s2bool(struct soap *soap, const char *s, bool *b) {
  if (!s) return soap->error;
  if (const struct soap_code_map *map = soap_code(soap_codes_bool, s)) {
    *b = map->code != 0;
    return SOAP_OK;
  }
  if (!*s) return soap->error = SOAP_EMPTY;
  // The runtime's conversion answers the context's error, so it starts from a clear one.
  const int before = soap->error;
  soap->error = SOAP_OK;
  long n;
  if (soap_s2long(soap, s, &n) || (n != 0 && n != 1)) return soap->error = SOAP_TYPE;
  soap->error = before;
  *b = n != 0;
  return SOAP_OK;
}

int soap_out_bool(struct soap *soap, const char *tag, int id, const bool *b, const char *type) {
  if (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, b, SOAP_TYPE_bool), type) ||
      soap_send(soap, soap_bool2s(soap, *b)))
    return soap->error;
  return soap_element_end_out(soap, tag);
}

bool *soap_in_bool(struct soap *soap, const char *tag, bool *b, const char *type) {
  if (soap_element_begin_in(soap, tag, 0, nullptr)) return nullptr;
  if (ForeignType(soap, type, ":boolean", nullptr)) {
    soap->error = SOAP_TYPE;
    return nullptr;
  }
  const bool made = b == nullptr;
  b = static_cast<bool *>(soap_id_enter(soap, ElementIdCopy(soap), b, SOAP_TYPE_bool, sizeof(bool), nullptr, nullptr, nullptr,
                                        nullptr));
  if (!b) return nullptr;
  // A value the runtime made here starts false: the runtime's memory is not cleared, and a value
  // that then fails to convert may still be copied to a reference when the message ends.
  if (made) *b = false;
  if (*soap->href == '#') {
    b = static_cast<bool *>(soap_id_forward(soap, soap->href, b, 0, SOAP_TYPE_bool, SOAP_TYPE_bool, sizeof(bool), 0,
                                            nullptr, nullptr));
    if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
    return b;
  }
  const int converted = soap_s2bool(soap, soap_value(soap), b);
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  if (converted) {
    soap->error = converted;  // the end tag was read, the value is still refused
    return nullptr;
  }
  return b;
}

// xsd:base64Binary.

int soap_out_xsd__base64Binary(struct soap *soap, const char *tag, int id, const xsd__base64Binary *a,
                               const char *type) {
  id = soap_attachment(soap, tag, id, a, a->__ptr, a->__size, a->id, a->type, a->options, type,
                       SOAP_TYPE_xsd__base64Binary);
  if (id < 0) return soap->error;
  if (soap_element_begin_out(soap, tag, id, type) || soap_putbase64(soap, a->__ptr, a->__size) ||
      soap_element_end_out(soap, tag))
    return soap->error;
  return SOAP_OK;
}

xsd__base64Binary *soap_in_xsd__base64Binary(struct soap *soap, const char *tag, xsd__base64Binary *a,
                                             const char *type) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (ForeignType(soap, type, ":base64Binary", ":base64")) {
    soap->error = SOAP_TYPE;
    return nullptr;
  }
  a = static_cast<xsd__base64Binary *>(soap_id_enter(soap, ElementIdCopy(soap), a, SOAP_TYPE_xsd__base64Binary,
                                                     sizeof(xsd__base64Binary), soap->type, soap->arrayType,
                                                     soap_instantiate, soap_fbase));
  if (!a) return nullptr;
  a->soap_default(soap);
  if (soap->body && !*soap->href) {
    a->__ptr = soap_getbase64(soap, &a->__size, 0);
    if (soap_xop_forward(soap, &a->__ptr, &a->__size, &a->id, &a->type, &a->options)) return nullptr;
    if ((!a->__ptr && soap->error) || soap_element_end_in(soap, tag)) return nullptr;
    return a;
  }
  if (*soap->href != '#') {
    // An attachment id: its bytes and texts are filled in when the attachments are read.
    if (soap_attachment_forward(soap, &a->__ptr, &a->__size, &a->id, &a->type, &a->options)) return nullptr;
  } else {
    a = static_cast<xsd__base64Binary *>(soap_id_forward(soap, soap->href, a, 0, SOAP_TYPE_xsd__base64Binary,
                                                         SOAP_TYPE_xsd__base64Binary, sizeof(xsd__base64Binary), 0,
                                                         soap_finsert, soap_fbase));
    if (!a) return nullptr;
  }
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

// Pointer to xsd:base64Binary: the optional payload field. Absent or nil leaves the pointer null.

int soap_out_PointerToxsd__base64Binary(struct soap *soap, const char *tag, int id, xsd__base64Binary *const *a,
                                        const char *type) {
  const xsd__base64Binary *p = *a;
  id = soap_element_id(soap, tag, id, p, p ? p->__ptr : nullptr, p ? p->__size : 0, type,
                       SOAP_TYPE_xsd__base64Binary, nullptr);
  if (!p || id < 0) return soap->error;
  return p->soap_out(soap, tag, id, p->soap_type() == SOAP_TYPE_xsd__base64Binary ? type : nullptr);
}

xsd__base64Binary **soap_in_PointerToxsd__base64Binary(struct soap *soap, const char *tag, xsd__base64Binary **a,
                                                       const char *) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (!a) {
    a = static_cast<xsd__base64Binary **>(soap_malloc(soap, sizeof(xsd__base64Binary *)));
    if (!a) return nullptr;
  }
  *a = nullptr;
  if (!soap->null && *soap->href != '#') {
    soap_revert(soap);
    xsd__base64Binary *p = soap_instantiate_xsd__base64Binary(soap, -1, soap->type, soap->arrayType, nullptr);
    if (!p) return nullptr;
    *a = p;
    p->soap_default(soap);
    if (!p->soap_in(soap, tag, nullptr)) {
      *a = nullptr;
      return nullptr;
    }
    return a;
  }
  a = static_cast<xsd__base64Binary **>(soap_id_lookup(soap, soap->href, reinterpret_cast<void **>(a),
                                                       SOAP_TYPE_xsd__base64Binary, sizeof(xsd__base64Binary), 0,
                                                       soap_fbase));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}

// Pointer to an unsigned byte: in the binding's tables, never reached by a message of the service.

int soap_out_PointerTounsignedByte(struct soap *soap, const char *tag, int id, unsigned char *const *a,
                                   const char *type) {
  id = soap_element_id(soap, tag, id, *a, nullptr, 0, type, SOAP_TYPE_unsignedByte, nullptr);
  if (id < 0) return soap->error;
  return soap_outunsignedByte(soap, tag, id, *a, type, SOAP_TYPE_unsignedByte);
}

unsigned char **soap_in_PointerTounsignedByte(struct soap *soap, const char *tag, unsigned char **a,
                                              const char *type) {
  if (soap_element_begin_in(soap, tag, 1, nullptr)) return nullptr;
  if (!a) {
    a = static_cast<unsigned char **>(soap_malloc(soap, sizeof(unsigned char *)));
    if (!a) return nullptr;
  }
  *a = nullptr;
  if (!soap->null && *soap->href != '#') {
    soap_revert(soap);
    if (!(*a = soap_inunsignedByte(soap, tag, *a, type, SOAP_TYPE_unsignedByte))) return nullptr;
    return a;
  }
  a = static_cast<unsigned char **>(soap_id_lookup(soap, soap->href, reinterpret_cast<void **>(a),
                                                   SOAP_TYPE_unsignedByte, sizeof(unsigned char), 0, nullptr));
  if (!a) return nullptr;
  if (soap->body && soap_element_end_in(soap, tag)) return nullptr;
  return a;
}
