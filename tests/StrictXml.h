// A strict reading of XML the system writes: libxml2, which refuses what XML 1.0 does not allow
// (characters such as U+0001, a "<" or a stray "&" in a value, unbalanced tags), never fetches
// anything and expands no entity.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace qvtest {

// Whether the UTF-8 text is well-formed XML: one document, or with fragment set, any sequence of
// elements and text (read inside one surrounding element). On failure, error (when given) gets
// libxml2's message.
inline bool IsWellFormedXml(const std::string& text, bool fragment = false, std::string* error = nullptr) {
  const std::string document = fragment ? "<fragment>" + text + "</fragment>" : text;
  xmlResetLastError();
  xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed) {
    xmlFreeDoc(parsed);
    return true;
  }
  if (error) {
    const xmlError* last = xmlGetLastError();
    *error = last && last->message ? last->message : "not well-formed";
  }
  return false;
}

}  // namespace qvtest
