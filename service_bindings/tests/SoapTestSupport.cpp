/*
 * Wraps a gSOAP context for tests and feeds it XML from strings, or collects what it writes as a
 * string. A read goes through BeginRead, or through BeginEnvelope and EndEnvelope around the body
 * when the message has an envelope. Write runs a serializer between the start and end of a send
 * and returns the cleaned text. The free functions build input with the needed namespaces and pull
 * tag names out of output for comparison.
 */
#include "service_bindings/tests/SoapTestSupport.h"

#include <regex>

namespace qv::soap_test {

// Begins with a space so that it can be put straight after a tag name.
const char kXmlns[] =
    " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
    " xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\"";

Context::Context() : soap_(soap_new()) {
  soap_set_namespaces(soap_, namespaces);
  soap_->encodingStyle = nullptr;  // document/literal, as the proxy sets it before every call
}

Context::~Context() {
  // Managed objects go first and the context last, since the first two steps still need it.
  soap_destroy(soap_);
  soap_end(soap_);
  soap_free(soap_);
}

void Context::BeginRead(const std::string &xml) {
  // An earlier read may have left the end-of-file flag set, and str() alone doesn't reset it.
  in_.clear();
  in_.str(xml);
  soap_->is = &in_;
  soap_begin_recv(soap_);
}

bool Context::BeginEnvelope(const std::string &xml) {
  BeginRead(xml);
  // gSOAP calls return 0 on success, and && stops at the first failure. On success the reader
  // stands at the content of the body.
  return !soap_envelope_begin_in(soap_) && !soap_recv_header(soap_) && !soap_body_begin_in(soap_);
}

bool Context::EndEnvelope() {
  return !soap_body_end_in(soap_) && !soap_envelope_end_in(soap_) && !soap_end_recv(soap_);
}

std::string Envelope12(const std::string &body) {
  return std::string("<SOAP-ENV:Envelope") + kXmlns + "><SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Differs from Envelope12 in the envelope and encoding namespaces, which tell SOAP 1.1 from 1.2.
std::string Envelope11(const std::string &body) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
         " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
         " xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\"><SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string Context::Write(const std::function<int()> &write) {
  std::ostringstream out;
  soap_->os = &out;
  soap_begin_send(soap_);
  const int status = write();
  soap_end_send(soap_);
  // The stream is local, so the context must not keep its address.
  soap_->os = nullptr;
  std::string text = out.str();
  // Makes a failed write visible in text comparisons: status 4 adds <!--status 4-->.
  if (status) text += "<!--status " + std::to_string(status) + "-->";
  const auto end = text.find("?>");
  if (text.rfind("<?xml", 0) == 0 && end != std::string::npos) text = text.substr(end + 2);
  while (!text.empty() && (text[0] == '\n' || text[0] == '\r')) text.erase(0, 1);
  return text;
}

std::string Declare(const std::string &xml) {
  // Finds the end of the tag name, position 10 in <ns1:LogIn xsi:nil="true"/>. The input must
  // start with a tag, as substr throws if nothing is found.
  const auto pos = xml.find_first_of(" />", 1);
  return xml.substr(0, pos) + kXmlns + xml.substr(pos);
}

std::vector<std::string> StartTags(const std::string &xml) {
  // A letter or underscore must follow the bracket, so closing tags, comments and declarations
  // don't match.
  static const std::regex tag("<([A-Za-z_][-A-Za-z0-9_.:]*)");
  std::vector<std::string> tags;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator(); ++it)
    tags.push_back((*it)[1]);
  return tags;
}

std::vector<std::string> ChildTags(const std::string &xml) {
  // Walk the tags keeping the depth; children are the start tags at depth 1.
  static const std::regex tag("<(/?)([A-Za-z_][-A-Za-z0-9_.:]*)[^>]*?(/?)>");
  std::vector<std::string> children;
  int depth = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator(); ++it) {
    const bool closing = (*it)[1].length() > 0;
    const bool empty = (*it)[3].length() > 0;
    if (closing) {
      --depth;
      continue;
    }
    if (depth == 1) children.push_back((*it)[2]);
    // An empty element has no closing tag to lower the depth again. For <a><b><c/></b><d/></a> the
    // result is b and d.
    if (!empty) ++depth;
  }
  return children;
}

std::string Utf8(const std::wstring &s) {
  std::string out;
  for (wchar_t wc : s) {
    const auto c = static_cast<unsigned long>(wc);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC, for example, becomes E2 82 AC: the top four bits, then two groups of six.
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace qv::soap_test
