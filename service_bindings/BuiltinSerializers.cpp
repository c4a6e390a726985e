// Serialisers of the built-in types that message fields use: xsd:string as a wide string,
// xsd:boolean, xsd:base64Binary and the pointer types of the payload and of an unsigned byte.

#include <cstdint>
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
  s = static_cast<std::wstring *>(soap_id_enter(soap, soap->id, s, SOAP_TYPE_std__wstring, sizeof(std::wstring),
                                                soap->type, soap->arrayType, soap_instantiate, soap_fbase));
  if (!s) return nullptr;
  if (soap->body && *soap->href != '#') {
    const wchar_t *text = soap_wstring_in(soap, 1, 0, -1, nullptr);
    if (!text) return nullptr;
    s->assign(text);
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
  b = static_cast<bool *>(soap_id_enter(soap, soap->id, b, SOAP_TYPE_bool, sizeof(bool), nullptr, nullptr, nullptr,
                                        nullptr));
  if (!b) return nullptr;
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
  a = static_cast<xsd__base64Binary *>(soap_id_enter(soap, soap->id, a, SOAP_TYPE_xsd__base64Binary,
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
