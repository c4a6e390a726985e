#include "service_client/InDesignFolionetServiceSoapProxy.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <poll.h>
#include <sys/socket.h>
#include <new>
#include <ostream>

#include "service_bindings/ServiceNamespace.h"
#include "service_client/CallWaiting.h"
#include "service_messages/SoapBinding.h"

// The namespace table of the service layer (prefixes SOAP-ENV, SOAP-ENC, xsi, xsd and ns1).
extern SOAP_NMAC struct Namespace namespaces[];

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
      fRuntimeReceive(other.fRuntimeReceive),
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
  // Every reply is checked as it arrives; its body starts after the HTTP head.
  if (fparse != &ParseHttp) {
    fParseHttpNext = fparse;
    fparse = &ParseHttp;
  }
  if (frecv != &ReceiveRaw) fRuntimeReceive = frecv;
}

int InDesignFolionetServiceSoapProxy::ParseHttp(struct soap *context) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  Reply &reply = proxy->fReply;
  // A head starts the reply: its headers arrive while the runtime reads it. Only the cookies of an
  // interim head before it stay held.
  std::vector<std::pair<std::string, std::string>> cookies = std::move(reply.cookies);
  reply = Reply();
  reply.cookies = std::move(cookies);
  const int status = proxy->fParseHttpNext ? proxy->fParseHttpNext(context) : SOAP_OK;
  if (proxy->fHead.Broken()) return reply.refusal = SOAP_HTTP_ERROR;
  if (status != SOAP_OK || context->status == 100) return status;
  // The head the runtime read is the one the check read whole, with the same status; the client
  // reads a body of one framing only, and the framing it reads must be the runtime's.
  const bool runtimeChunked = (context->imode & SOAP_IO) == SOAP_IO_CHUNK;
  if (!proxy->fHead.Ended() || proxy->fHead.Status() != context->status || reply.chunkedCoding != runtimeChunked)
    return reply.refusal = SOAP_HTTP_ERROR;
  reply.framing = reply.chunkedCoding ? Reply::Framing::kChunked
                  : reply.lengthSeen  ? Reply::Framing::kLength
                                      : Reply::Framing::kClose;
  reply.headRead = true;
  // What arrived with the head is the start of the body.
  if (context->buflen > context->bufidx) proxy->ReadBody(context->buf + context->bufidx, context->buflen - context->bufidx);
  return reply.refusal;
}

size_t InDesignFolionetServiceSoapProxy::ReceiveRaw(struct soap *context, char *bytes, size_t length) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  Reply &reply = proxy->fReply;
  if (reply.refusal || proxy->fHead.Broken() || reply.cancelled) return 0;
  if (!proxy->AwaitInput()) return 0;
  const size_t got = proxy->fReceiveNext(context, bytes, length);
  if (got == 0 && !reply.timedOut) reply.timedOut = proxy->InputWaitedOut();
  if (!reply.headRead) {
    // The bytes of the heads pass their check before the runtime sees any of them; a reply whose
    // first bytes are no status line is withheld whole, so that nothing reads it as a message.
    if (got > 0 && !proxy->fHead.Ended() && !proxy->fHead.Read(bytes, got)) return 0;
    return got;
  }
  if (got == 0) {
    if (!reply.inputEnded) reply.closedByPeer = proxy->InputClosedByPeer();
    reply.inputEnded = true;
    return 0;
  }
  proxy->ReadBody(bytes, got);
  // A refused body is withheld from the runtime: it reads the end of the input instead.
  return reply.refusal ? 0 : got;
}

void InDesignFolionetServiceSoapProxy::ReadBody(const char *bytes, size_t length) {
  Reply &reply = fReply;
  switch (reply.framing) {
    case Reply::Framing::kChunked:
      if (!reply.chunks.Read(bytes, length, [this](const char *data, size_t size) { ReadBodyXml(data, size); }) &&
          !reply.refusal)
        reply.refusal = SOAP_HTTP_ERROR;
      break;
    case Reply::Framing::kLength: {
      // Bytes after the announced length are no part of the body.
      const unsigned long long left = reply.bodyBytes < reply.length ? reply.length - reply.bodyBytes : 0;
      ReadBodyXml(bytes, left < length ? static_cast<size_t>(left) : length);
      break;
    }
    case Reply::Framing::kClose:
      ReadBodyXml(bytes, length);
      break;
  }
  reply.bodyBytes += length;
}

void InDesignFolionetServiceSoapProxy::ReadBodyXml(const char *bytes, size_t length) {
  if (fReply.refusal || length == 0) return;
  switch (fReply.xml.Read(bytes, length)) {
    case reply::Verdict::kGood: break;
    case reply::Verdict::kMalformed: fReply.refusal = SOAP_SYNTAX_ERROR; break;
    case reply::Verdict::kOverBound: fReply.refusal = SOAP_OCCURS; break;
  }
}

// The runtime's socket receive answers 0 at the end of the input, after a time-out and after an
// error alike; the socket tells them apart. A receive of a caller's own (a test or a fuzz target
// reading from memory) ends its input with 0.
bool InDesignFolionetServiceSoapProxy::InputClosedByPeer() {
  if (fReceiveNext != fRuntimeReceive) return true;
  if (!soap_valid_socket(socket)) return false;
  if (ssl && (SSL_get_shutdown(ssl) & SSL_RECEIVED_SHUTDOWN)) return true;
  char next;
  return ::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool InDesignFolionetServiceSoapProxy::InputWaitedOut() {
  if (fReceiveNext != fRuntimeReceive || !soap_valid_socket(socket)) return false;
  if (ssl && (SSL_get_shutdown(ssl) & SSL_RECEIVED_SHUTDOWN)) return false;
  char next;
  const ssize_t peeked = ::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT);
  return peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool InDesignFolionetServiceSoapProxy::AwaitInput() {
  CallWaiting *waiting = GetCallWaiting();
  if (!waiting || fReceiveNext != fRuntimeReceive || !soap_valid_socket(socket)) return true;
  if (ssl && SSL_pending(ssl) > 0) return true;
  // The runtime's time-out of a read: whole seconds, or microseconds when negative.
  const auto readBound = recv_timeout > 0   ? std::chrono::milliseconds(1000LL * recv_timeout)
                         : recv_timeout < 0 ? std::chrono::milliseconds(-static_cast<long long>(recv_timeout) / 1000)
                                            : std::chrono::milliseconds::max();
  const int boundSeconds = recv_timeout > 0 ? recv_timeout : 0;
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The call's bound counts from the start of the exchange, by the runtime's own clock.
    const bool pastCallBound = transfer_timeout > 0 &&
        std::difftime(std::time(nullptr), static_cast<std::time_t>(start)) >= transfer_timeout;
    if (waited >= readBound || pastCallBound) {
      fReply.timedOut = true;
      return false;
    }
    const auto step = std::min<long long>(1000, (readBound - waited).count());
    struct pollfd descriptor = {socket, POLLIN, 0};
    const int ready = ::poll(&descriptor, 1, static_cast<int>(std::max<long long>(step, 1)));
    if (ready != 0) return true;
    fWaitTold = true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    if (!waiting->Waited(static_cast<int>(seconds.count()), boundSeconds)) {
      fReply.cancelled = true;
      return false;
    }
  }
}

bool InDesignFolionetServiceSoapProxy::Reply::Ended() const {
  switch (framing) {
    case Framing::kChunked: return chunks.Ended();
    case Framing::kLength: return bodyBytes >= length;
    case Framing::kClose: return inputEnded;
  }
  return false;
}

bool InDesignFolionetServiceSoapProxy::Reply::EndedWell() const {
  return Ended() && (framing != Framing::kClose || closedByPeer);
}

int InDesignFolionetServiceSoapProxy::FinishReply() {
  if (fReply.refusal) return fReply.refusal;
  if (!fReply.headRead) return SOAP_HTTP_ERROR;
  // Only 200 carries a result; the runtime reads one under other statuses too.
  if (status != 200) return status > 0 ? status : SOAP_HTTP_ERROR;
  // The runtime stops reading at the end of the envelope: the rest of the body is read for the
  // checks, up to where the transport ends it.
  while (!fReply.Ended() && !fReply.refusal)
    if (soap_recv(this)) break;
  if (fReply.refusal) return fReply.refusal;
  if (!fReply.EndedWell()) return SOAP_EOF;
  if (!fReply.xml.Complete()) return SOAP_SYNTAX_ERROR;
  return SOAP_OK;
}

namespace {

// Whether the runtime takes a header's name for the given one: it compares them letter by letter
// in any case, and a "-" of the name it looks for stands for any byte ("Content%Length" is its
// Content-Length). The checks name headers by the same rule, so that no header escapes them
// under a name the runtime reads as one of theirs.
bool RuntimeReadsAs(const char *key, const char *name) {
  for (;; ++key, ++name) {
    if (!*name) return !*key;
    if (!*key) return false;
    if (*name == '-') continue;
    if (std::tolower(static_cast<unsigned char>(*key)) != std::tolower(static_cast<unsigned char>(*name))) return false;
  }
}

}  // namespace

int InDesignFolionetServiceSoapProxy::ParseHeader(struct soap *context, const char *key, const char *value) {
  auto *proxy = static_cast<InDesignFolionetServiceSoapProxy *>(context);
  Reply &reply = proxy->fReply;
  if (key && value) {
    if (RuntimeReadsAs(key, "Set-Cookie") || RuntimeReadsAs(key, "Set-Cookie2")) {
      reply.cookies.emplace_back(key, value);
      return SOAP_OK;
    }
    // The framing is judged as its headers arrive, whatever the status: the runtime reads the
    // body of some statuses itself, by the length it was handed, before the head is done.
    if (RuntimeReadsAs(key, "Content-Length")) {
      const std::string text = Trimmed(value);
      unsigned long long length = 0;
      bool number = !text.empty() && text.size() <= 18;
      for (char c : text) {
        if (c < '0' || c > '9') number = false;
        else length = length * 10 + static_cast<unsigned long long>(c - '0');
      }
      const unsigned long long bound = context->recv_maxlength;
      if (!number || (bound > 0 && length > bound) || (reply.lengthSeen && length != reply.length) ||
          reply.chunkedCoding)
        return reply.refusal = SOAP_HTTP_ERROR;
      reply.lengthSeen = true;
      reply.length = length;
    } else if (RuntimeReadsAs(key, "Transfer-Encoding")) {
      // Only "chunked", once, and never beside a length that would frame the body another way.
      if (reply.chunkedCoding || reply.lengthSeen || strcasecmp(Trimmed(value).c_str(), "chunked") != 0)
        return reply.refusal = SOAP_HTTP_ERROR;
      reply.chunkedCoding = true;
    } else if (RuntimeReadsAs(key, "Content-Encoding")) {
      if (strcasecmp(Trimmed(value).c_str(), "identity") != 0) return reply.refusal = SOAP_HTTP_ERROR;
    }
  }
  return proxy->fParseHeaderNext ? proxy->fParseHeaderNext(context, key, value) : SOAP_OK;
}

void InDesignFolionetServiceSoapProxy::KeepReplyCookies() {
  std::vector<std::pair<std::string, std::string>> held;
  held.swap(fReply.cookies);
  for (const auto &header : held) {
    NoteSetCookie(header.second.c_str());
    if (fParseHeaderNext) fParseHeaderNext(this, header.first.c_str(), header.second.c_str());
  }
}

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
  fReply = Reply();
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
  fReply = Reply();  // also drops cookies a caller held back and did not keep
  fHead.Reset();
  fRequestSent = false;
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
  fRequestSent = true;
  if (transferSeconds > 0) {
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sendStart);
    context->transfer_timeout = std::max(1, transferSeconds - static_cast<int>(spent.count()));
  }

  response.soap_default(context);
  // The reply's raw bytes pass the reply checks on their way to the runtime.
  struct Receiving {
    InDesignFolionetServiceSoapProxy *proxy;
    ~Receiving() { proxy->frecv = proxy->fReceiveNext; }
  } receiving{this};
  fReceiveNext = frecv;
  frecv = &ReceiveRaw;
  // The waiting told of is told of the exchange's end, whichever way it ends.
  struct WaitTold {
    InDesignFolionetServiceSoapProxy *proxy;
    ~WaitTold() {
      if (!proxy->fWaitTold) return;
      proxy->fWaitTold = false;
      if (CallWaiting *waiting = GetCallWaiting()) waiting->Ended();
    }
  } waitTold{this};
  int status;
  if (soap_begin_recv(context) || soap_envelope_begin_in(context) || soap_recv_header(context) ||
      soap_body_begin_in(context)) {
    status = soap_closesock(context);
  } else {
    response.soap_get(context, responseTag, nullptr);
    if (context->error) {
      // A fault, or a Body without the result, which the runtime takes for an empty Body.
      status = soap_recv_fault(context, 0);
      fReply.noResponse = status == SOAP_OK;
    } else if (soap_body_end_in(context) || soap_envelope_end_in(context) || soap_end_recv(context)) {
      status = context->error;
    } else {
      status = SOAP_OK;
    }
    // Whatever the runtime read, a success is one only when the whole reply passes the checks.
    if (status == SOAP_OK) {
      const int checked = FinishReply();
      if (checked != SOAP_OK)
        soap_set_receiver_error(context, "The reply is not a whole, well-formed success", nullptr, checked);
    }
    status = soap_closesock(context);
  }
  // A reply refused on its way in failed the runtime's reading with an end of input: the call
  // fails with the refusal instead, or under an HTTP status other than 200 with that status, as
  // an HTTP error whose body is no SOAP envelope does.
  const int refusal = fHead.Broken() ? SOAP_HTTP_ERROR : fReply.refusal;
  if (status != SOAP_OK && refusal != SOAP_OK)
    status = context->error = fReply.headRead && this->status > 0 && this->status != 200 ? this->status : refusal;
  // The runtime ends a reply that outlasts the call's bound as an end of input, without reading
  // again, by its own clock: the bound came before the server's whole answer did.
  if (status != SOAP_OK && refusal == SOAP_OK && context->transfer_timeout > 0 &&
      std::difftime(std::time(nullptr), static_cast<std::time_t>(context->start)) > context->transfer_timeout)
    fReply.timedOut = true;
  if (status == SOAP_OK) fReply.timedOut = false;
  if (status == SOAP_OK && !holdReplyCookies) KeepReplyCookies();
  return status;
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
