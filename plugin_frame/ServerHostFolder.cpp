#include "plugin_frame/ServerHostFolder.h"

#include <arpa/inet.h>

#include <string>

#include "IDocument.h"
#include "InterfacePtr.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/TagKeys.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "host/Unicode.h"

namespace {

// "%", "_" and ":" percent-encoded: "_" joins the port, ":" cannot stand in a folder name.
std::u16string Encoded(const std::u16string& text) {
  std::u16string out;
  for (char16_t unit : text) {
    if (unit == u'%') out += u"%25";
    else if (unit == u'_') out += u"%5F";
    else if (unit == u':') out += u"%3A";
    else out += unit;
  }
  return out;
}

// An IPv6 address in its canonical form ("0:0::1" and "::1" are one server); other text as it is.
std::u16string CanonicalIPv6(const std::u16string& text) {
  std::string narrow;
  for (char16_t unit : text) {
    if (unit >= 0x80) return text;
    narrow.push_back(static_cast<char>(unit));
  }
  unsigned char address[16];
  char canonical[INET6_ADDRSTRLEN];
  if (inet_pton(AF_INET6, narrow.c_str(), address) != 1 ||
      !inet_ntop(AF_INET6, address, canonical, sizeof canonical))
    return text;
  return std::u16string(canonical, canonical + std::char_traits<char>::length(canonical));
}

}  // namespace

PMString WithoutUserInformation(const PMString& server) {
  std::u16string text = server.GetUTF16();
  std::size_t start = 0;
  for (const char16_t* scheme : {u"http://", u"https://"}) {
    const std::u16string prefix(scheme);
    if (text.size() < prefix.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < prefix.size(); ++i) same = same && host::ToLowerUnit(text[i]) == prefix[i];
    if (same) start = prefix.size();
  }
  const std::size_t end = text.find_first_of(u"/?#", start);
  const std::size_t at = text.substr(0, end).rfind(u'@');
  if (at != std::u16string::npos && at >= start) text.erase(start, at + 1 - start);
  PMString result(text);
  result.SetTranslatable(kFalse);
  return result;
}

PMString ServerHostFolderName(const PMString& server) {
  PMString text = WithoutUserInformation(server);
  PMString http("http://");
  PMString https("https://");
  StripPrefixOrSuffix(text, http, kTrue);  // lower-cases the text
  StripPrefixOrSuffix(text, https, kTrue);
  std::u16string authority = text.GetUTF16();
  authority = authority.substr(0, authority.find_first_of(u"/?#"));

  std::u16string host;
  std::u16string port;
  bool hasPort = false;
  const std::size_t close = authority.find(u']');
  if (!authority.empty() && authority[0] == u'[' && close != std::u16string::npos) {
    host = u"[" + Encoded(CanonicalIPv6(authority.substr(1, close - 1))) + u"]";
    std::u16string rest = authority.substr(close + 1);
    if (!rest.empty() && rest[0] == u':') {
      hasPort = true;
      port = rest.substr(1);
    } else {
      host += Encoded(rest);
    }
  } else {
    const std::size_t colon = authority.find(u':');
    host = Encoded(authority.substr(0, colon));
    if (colon != std::u16string::npos) {
      hasPort = true;
      port = authority.substr(colon + 1);
    }
  }
  if (hasPort) host += u"_" + Encoded(port);
  PMString name(host);
  name.SetTranslatable(kFalse);
  return name;
}

void RecordSessionServer(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  const PMString session = OptionValue(kServerHostOptionKey);
  if (doc && !session.IsEmpty() && GetPageItemTag(document, PMString(kServerHostTagKey)) != session)
    SetPageItemTag(document, PMString(kServerHostTagKey), session);
}
