#include "service_client/InDesignFolionetServiceSoapProxy.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <new>
#include <ostream>

#include "service_bindings/ServiceNamespace.h"
#include "service_messages/SoapBinding.h"

// The namespace table of the service layer (prefixes SOAP-ENV, SOAP-ENC, xsi, xsd and ns1).
extern SOAP_NMAC struct Namespace namespaces[];

const char InDesignFolionetServiceSoapProxy::kDefaultEndpoint[] =
    "http://localhost/quillworks/services/indesignfolionetservice.asmx";

InDesignFolionetServiceSoapProxy::InDesignFolionetServiceSoapProxy()
    : soap(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT), soap_endpoint(nullptr) {
  Init(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT);
}

InDesignFolionetServiceSoapProxy::InDesignFolionetServiceSoapProxy(const InDesignFolionetServiceSoapProxy &other)
    : soap(other),
      soap_endpoint(nullptr),
      fPostHeaderNext(other.fPostHeaderNext),
      fParseHeaderNext(other.fParseHeaderNext),
      fParseHttpNext(other.fParseHttpNext),
      fCookiesWithoutPath(other.fCookiesWithoutPath) {}

InDesignFolionetServiceSoapProxy::~InDesignFolionetServiceSoapProxy() {
  soap_destroy(this);
  soap_end(this);
  // The base destructor runs soap_done.
}

void InDesignFolionetServiceSoapProxy::Init(soap_mode imode, soap_mode omode) {
  soap_imode(this, imode);  // replaces the modes, adds no bits
  soap_omode(this, omode);
  soap_endpoint = nullptr;
  soap_set_namespaces(this, namespaces);
  // The runtime is built with compression and announces "Accept-Encoding" on every request; this
  // system neither asks for nor reads compressed replies, so that header is left out.
  if (fposthdr != &PostHeader) {
    fPostHeaderNext = fposthdr;
    fposthdr = &PostHeader;
  }
  if (fparsehdr != &ParseHeader) {
    fParseHeaderNext = fparsehdr;
    fparsehdr = &ParseHeader;
  }
  // Every reply's markup is bounded as it arrives; its body starts after the HTTP head.
  if (fparse != &ParseHttp) {
    fParseHttpNext = fparse;
    fparse = &ParseHttp;
  }
  fpreparerecv = &PrepareReceive;
}

int InDesignFolionetServiceSoapProxy::ParseHttp(struct soap *context) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  const int status = proxy->fParseHttpNext ? proxy->fParseHttpNext(context) : SOAP_OK;
  // What arrived with the head was read as it came; the body is read again from its start.
  proxy->fMarkup.Reset();
  return status;
}

int InDesignFolionetServiceSoapProxy::PrepareReceive(struct soap *context, const char *bytes, size_t length) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  return proxy->fMarkup.Read(bytes, length) ? SOAP_OK : SOAP_OCCURS;
}

bool InDesignFolionetServiceSoapProxy::ReplyMarkupBound::Read(const char *bytes, size_t length) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    switch (fState) {
      case State::kText:
        if (c == '<') fState = State::kOpen;
        break;
      case State::kOpen:
        if (c == '/' || c == '?' || c == '!') {
          fState = State::kOther;
        } else {
          fState = c == '>' ? State::kText : State::kStartTag;
          fAttributes = 0;
          fAfterBlank = false;
          fInName = false;
        }
        break;
      case State::kOther:
        if (c == '>') fState = State::kText;
        break;
      case State::kQuoted:
        if (c == fQuote) fState = State::kStartTag;
        break;
      case State::kStartTag:
        if (c == '>') {
          fState = State::kText;
        } else if (c == '"' || c == '\'') {
          fState = State::kQuoted;
          fQuote = c;
          fAfterBlank = fInName = false;
        } else if (blank(c)) {
          fAfterBlank = true;
          fInName = false;
        } else if (c == '=' || c == '/') {
          fAfterBlank = fInName = false;
        } else if (fAfterBlank) {
          // The first character of an attribute's name.
          if (++fAttributes > kMaxReplyAttributesPerElement) return false;
          fAfterBlank = false;
          fInName = true;
          fName.assign(1, c);
        } else if (fInName && fName.size() < 5) {
          fName.push_back(c);
          if (fName == "xmlns" && ++fDeclarations > kMaxReplyNamespaceDeclarations) return false;
        }
        break;
    }
  }
  return true;
}

int InDesignFolionetServiceSoapProxy::ParseHeader(struct soap *context, const char *key, const char *value) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  if (key && value && (strcasecmp(key, "Set-Cookie") == 0 || strcasecmp(key, "Set-Cookie2") == 0))
    proxy->NoteSetCookie(value);
  return proxy->fParseHeaderNext ? proxy->fParseHeaderNext(context, key, value) : SOAP_OK;
}

namespace {

std::string Trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool StartsWithNoCase(const std::string &text, const char *prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// One header may set several cookies separated by ","; a "," inside an Expires date belongs to
// the date, which runs to the next ";". Each cookie is "name=value" followed by attributes after ";".
void InDesignFolionetServiceSoapProxy::NoteSetCookie(const char *value) {
  // The runtime keeps the path of a cookie set without one as the request's path without "/".
  std::string requestPath = path;
  if (!requestPath.empty() && requestPath[0] == '/') requestPath.erase(0, 1);
  const std::string text = value;
  std::size_t start = 0;
  while (start < text.size()) {
    std::string name;
    bool named = false;
    bool hasPath = false;
    std::size_t i = start;
    std::size_t attribute = start;
    for (; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : ';';
      if (c != ';' && c != ',') continue;
      const std::string part = Trimmed(text.substr(attribute, i - attribute));
      if (c == ',' && StartsWithNoCase(part, "expires=")) continue;  // the date goes on to ";"
      if (!named) {
        name = Trimmed(part.substr(0, part.find('=')));
        named = true;
      } else if (StartsWithNoCase(part, "path=") || StartsWithNoCase(part, "path ")) {
        hasPath = true;
      }
      attribute = i + 1;
      if (c == ',' || i == text.size()) break;
    }
    if (!name.empty()) {
      if (hasPath) fCookiesWithoutPath.erase({name, requestPath});
      else fCookiesWithoutPath.insert({name, requestPath});
    }
    start = i + 1;
  }
}

bool InDesignFolionetServiceSoapProxy::CookiePathWasSet(const soap_cookie &cookie) const {
  return fCookiesWithoutPath.count({cookie.name ? cookie.name : "", cookie.path ? cookie.path : ""}) == 0;
}

int InDesignFolionetServiceSoapProxy::PostHeader(struct soap *context, const char *key, const char *value) {
  if (key && std::strcmp(key, "Accept-Encoding") == 0) return SOAP_OK;
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  return proxy->fPostHeaderNext ? proxy->fPostHeaderNext(context, key, value) : SOAP_OK;
}

void InDesignFolionetServiceSoapProxy::InDesignFolionetServiceSoapProxy_init(soap_mode imode, soap_mode omode) {
  Init(imode, omode);
}

InDesignFolionetServiceSoapProxy *InDesignFolionetServiceSoapProxy::copy() {
  return new (std::nothrow) InDesignFolionetServiceSoapProxy(*this);
}

void InDesignFolionetServiceSoapProxy::destroy() {
  soap_destroy(this);
  soap_end(this);
}

void InDesignFolionetServiceSoapProxy::reset() {
  this->destroy();
  soap_done(this);
  soap_initialize(this);
  // soap_initialize restores the runtime's own header writer and readers.
  fPostHeaderNext = nullptr;
  fParseHeaderNext = nullptr;
  fParseHttpNext = nullptr;
  fMarkup.Reset();
  fCookiesWithoutPath.clear();
  this->InDesignFolionetServiceSoapProxy_init(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT);
}

void InDesignFolionetServiceSoapProxy::soap_noheader() { this->header = nullptr; }

SOAP_ENV__Header *InDesignFolionetServiceSoapProxy::soap_header() { return this->header; }

SOAP_ENV__Fault *InDesignFolionetServiceSoapProxy::soap_fault() { return this->fault; }

const char *InDesignFolionetServiceSoapProxy::soap_fault_string() { return *::soap_faultstring(this); }

const char *InDesignFolionetServiceSoapProxy::soap_fault_detail() { return *::soap_faultdetail(this); }

int InDesignFolionetServiceSoapProxy::soap_close_socket() { return soap_closesock(this); }

int InDesignFolionetServiceSoapProxy::soap_force_close_socket() { return soap_force_closesock(this); }

void InDesignFolionetServiceSoapProxy::soap_print_fault(FILE *fd) { ::soap_print_fault(this, fd); }

#ifndef WITH_LEAN
void InDesignFolionetServiceSoapProxy::soap_stream_fault(std::ostream &os) { ::soap_stream_fault(this, os); }

char *InDesignFolionetServiceSoapProxy::soap_sprint_fault(char *buf, size_t len) {
  return ::soap_sprint_fault(this, buf, len);
}
#endif

template <class Wrapper, class Response>
int InDesignFolionetServiceSoapProxy::Exchange(const char *endpoint, const char *action, const char *defaultAction,
                                                const Wrapper &wrapper, const char *wrapperTag,
                                                void (*serialize)(struct soap *, const Wrapper *),
                                                int (*put)(struct soap *, const Wrapper *, const char *, const char *),
                                                Response &response, const char *responseTag) {
  struct soap *const context = this;
  if (endpoint) soap_endpoint = endpoint;
  if (!soap_endpoint) soap_endpoint = kDefaultEndpoint;
  if (!action) action = defaultAction;

  soap_begin(context);
  context->encodingStyle = nullptr;  // document/literal: no encodingStyle attribute
  soap_serializeheader(context);
  serialize(context, &wrapper);

  if (soap_begin_count(context)) return context->error;
  if (context->mode & SOAP_IO_LENGTH) {
    if (soap_envelope_begin_out(context) || soap_putheader(context) || soap_body_begin_out(context) ||
        put(context, &wrapper, wrapperTag, "") || soap_body_end_out(context) || soap_envelope_end_out(context))
      return context->error;
  }
  if (soap_end_count(context)) return context->error;

  // The runtime's transfer time-out bounds the send and the receive each; the exchange keeps one
  // bound for both by giving the receive only what the send left of it.
  const int transferSeconds = context->transfer_timeout;
  struct Restore {
    struct soap *context;
    int seconds;
    ~Restore() { context->transfer_timeout = seconds; }
  } restore{context, transferSeconds};
  const auto sendStart = std::chrono::steady_clock::now();
  if (soap_connect(context, soap_endpoint, action) || soap_envelope_begin_out(context) ||
      soap_putheader(context) || soap_body_begin_out(context) || put(context, &wrapper, wrapperTag, "") ||
      soap_body_end_out(context) || soap_envelope_end_out(context) || soap_end_send(context))
    return soap_closesock(context);
  if (transferSeconds > 0) {
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sendStart);
    context->transfer_timeout = std::max(1, transferSeconds - static_cast<int>(spent.count()));
  }

  response.soap_default(context);
  fMarkup.Reset();
  if (soap_begin_recv(context) || soap_envelope_begin_in(context) || soap_recv_header(context) ||
      soap_body_begin_in(context))
    return soap_closesock(context);

  response.soap_get(context, responseTag, nullptr);
  if (context->error) return soap_recv_fault(context, 0);

  if (soap_body_end_in(context) || soap_envelope_end_in(context) || soap_end_recv(context))
    return soap_closesock(context);
  return soap_closesock(context);
}

// Both bindings send the same envelope with the same default action; each has its own wrapper record.
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                                  \
  int InDesignFolionetServiceSoapProxy::Op(const char *soap_endpoint_url, const char *soap_action,          \
                                           _ns1__##Op *ns1__##Op, _ns1__##Op##Response &ns1__##Op##Response) { \
    const struct __ns1__##Op wrapper{ns1__##Op};                                                             \
    return Exchange(soap_endpoint_url, soap_action, QV_SOAP_ACTION(Op), wrapper, "-ns1:" #Op,              \
                    &soap_serialize___ns1__##Op, &soap_put___ns1__##Op, ns1__##Op##Response,               \
                    "ns1:" #Op "Response");                                                                 \
  }                                                                                                          \
  int InDesignFolionetServiceSoapProxy::Op##_(const char *soap_endpoint_url, const char *soap_action,       \
                                              _ns1__##Op *ns1__##Op, _ns1__##Op##Response &ns1__##Op##Response) { \
    const struct __ns1__##Op##_ wrapper{ns1__##Op};                                                          \
    return Exchange(soap_endpoint_url, soap_action, QV_SOAP_ACTION(Op), wrapper, "-ns1:" #Op,              \
                    &soap_serialize___ns1__##Op##_, &soap_put___ns1__##Op##_, ns1__##Op##Response,         \
                    "ns1:" #Op "Response");                                                                 \
  }
#include "service_messages/OperationCatalogue.def"
