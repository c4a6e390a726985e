// The client proxy of the content server's SOAP service: a SOAP context with one pair of operation
// methods per operation and binding.
//
// The four-argument form of an operation takes the endpoint (or null), the SOAP action (or null),
// the request and the response, and answers the SOAP status (0 for success, a runtime status or an
// HTTP status number otherwise). The two-argument form calls its own binding's four-argument form
// through the virtual table with a null endpoint and a null action. The second binding's methods
// end in "_" and send exactly what the first binding's send.
//
// The proxy owns neither the endpoint text nor the message objects. A proxy is large (the context
// holds its buffers): keep it on the heap.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>

#include "service_messages/MessageClasses.h"
#include "service_messages/SoapRuntime.h"

class InDesignFolionetServiceSoapProxy : public soap {
 public:
  // Endpoint of the next call; null until someone sets it or a call stores the default.
  const char *soap_endpoint;

  InDesignFolionetServiceSoapProxy();
  virtual ~InDesignFolionetServiceSoapProxy();

  // Replaces the input and output modes, clears the endpoint and installs the namespace table.
  virtual void InDesignFolionetServiceSoapProxy_init(soap_mode imode, soap_mode omode);
  // A new proxy whose context copies this one (modes, namespaces, cookies, TLS set-up) with a null
  // endpoint; null when memory runs out. The caller owns it.
  virtual InDesignFolionetServiceSoapProxy *copy();
  // Deletes everything the context allocated and closes an open connection.
  virtual void destroy();
  // destroy, then a freshly initialised context with modes 0 and the namespace table.
  virtual void reset();
  virtual void soap_noheader();
  virtual SOAP_ENV__Header *soap_header();
  virtual SOAP_ENV__Fault *soap_fault();
  virtual const char *soap_fault_string();
  virtual const char *soap_fault_detail();
  virtual int soap_close_socket();
  virtual int soap_force_close_socket();
  virtual void soap_print_fault(FILE *fd);
#ifndef WITH_LEAN
  virtual void soap_stream_fault(std::ostream &os);
  virtual char *soap_sprint_fault(char *buf, size_t len);
#endif

  // The first binding.
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                     \
  virtual int Op(const char *soap_endpoint_url, const char *soap_action, _ns1__##Op *ns1__##Op, \
                 _ns1__##Op##Response &ns1__##Op##Response);                                    \
  virtual int Op(_ns1__##Op *ns1__##Op, _ns1__##Op##Response &ns1__##Op##Response) {           \
    return this->Op(nullptr, nullptr, ns1__##Op, ns1__##Op##Response);                         \
  }
#include "service_messages/OperationCatalogue.def"

  // The second binding.
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                                        \
  virtual int Op##_(const char *soap_endpoint_url, const char *soap_action, _ns1__##Op *ns1__##Op, \
                    _ns1__##Op##Response &ns1__##Op##Response);                                    \
  virtual int Op##_(_ns1__##Op *ns1__##Op, _ns1__##Op##Response &ns1__##Op##Response) {           \
    return this->Op##_(nullptr, nullptr, ns1__##Op, ns1__##Op##Response);                         \
  }
#include "service_messages/OperationCatalogue.def"

  // Whether the server named the cookie's path. The runtime gives a cookie set without a path the
  // path of the request that set it; the proxy notes such cookies as their headers arrive.
  bool CookiePathWasSet(const soap_cookie &cookie) const;

  // Where a call goes while nobody has set soap_endpoint.
  static const char kDefaultEndpoint[];

  // The bounds on a reply's markup, checked on the bytes as they arrive (after the HTTP headers,
  // de-chunked and decompressed), before the runtime parses them: the runtime compares every
  // attribute of an element with those before it and looks namespace prefixes up through every
  // declaration in scope, so a flood of either would hold a call for minutes. A reply beyond a
  // bound fails with SOAP_OCCURS. The service's replies carry a handful of each.
  static constexpr int kMaxReplyAttributesPerElement = 64;
  static constexpr int kMaxReplyNamespaceDeclarations = 64;

  // The reading of a reply's markup that enforces those bounds: start tags, their attributes
  // (a name after white space, quoted values skipped) and the declarations among them (names
  // starting "xmlns"). Markup that is no start tag ("</", "<?", "<!") is skipped to its ">".
  class ReplyMarkupBound {
   public:
    void Reset() { *this = ReplyMarkupBound(); }
    // False once the bytes read so far pass a bound.
    bool Read(const char *bytes, size_t length);

   private:
    enum class State { kText, kOpen, kStartTag, kQuoted, kOther };
    State fState = State::kText;
    char fQuote = 0;
    bool fAfterBlank = false;
    bool fInName = false;
    std::string fName;  // the first characters of the attribute name being read
    int fAttributes = 0;
    int fDeclarations = 0;
  };

 private:
  InDesignFolionetServiceSoapProxy(const InDesignFolionetServiceSoapProxy &other);
  InDesignFolionetServiceSoapProxy &operator=(const InDesignFolionetServiceSoapProxy &) = delete;

  void Init(soap_mode imode, soap_mode omode);
  static int PostHeader(struct soap *context, const char *key, const char *value);
  static int ParseHeader(struct soap *context, const char *key, const char *value);
  static int ParseHttp(struct soap *context);
  static int PrepareReceive(struct soap *context, const char *bytes, size_t length);
  void NoteSetCookie(const char *value);

  // One exchange: write the request, post it, read the reply into the response.
  template <class Wrapper, class Response>
  int Exchange(const char *endpoint, const char *action, const char *defaultAction, const Wrapper &wrapper,
               const char *wrapperTag, void (*serialize)(struct soap *, const Wrapper *),
               int (*put)(struct soap *, const Wrapper *, const char *, const char *), Response &response,
               const char *responseTag);

  // The runtime's own header writer, which PostHeader hands every header but Accept-Encoding.
  int (*fPostHeaderNext)(struct soap *, const char *, const char *) = nullptr;
  // The runtime's own header reader, which ParseHeader hands every header after noting cookies.
  int (*fParseHeaderNext)(struct soap *, const char *, const char *) = nullptr;
  // The runtime's own reader of an HTTP head, after which the reply's body starts.
  int (*fParseHttpNext)(struct soap *) = nullptr;
  // The reply's markup read so far.
  ReplyMarkupBound fMarkup;
  // Name and path (as the runtime keeps it) of every cookie whose last setting named no path.
  std::set<std::pair<std::string, std::string>> fCookiesWithoutPath;
};
