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
#include <vector>

#include "service_client/ReplyChecks.h"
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

  // A reply is used only when it is a whole, well-formed success: a head of HTTP's syntax
  // (reply::HttpHead) with status 200, a body its transport delimited properly (Content-Length
  // reached, last chunk read, or the connection closed by the server; no transfer coding but
  // chunked, no content coding), and that body one well-formed XML document within the markup
  // bounds of reply::WellFormedXml. The checks read the reply's raw bytes as they arrive, before
  // the runtime parses them, whatever the status: a reply without a head, a head the client does not
  // read or a framing it does not take (a Content-Length that is no number, above the reply's size
  // bound or beside "chunked"; two different lengths; another transfer or content coding) is
  // refused at the byte or header that shows it, before the runtime reads any body by it. A body
  // that breaks them is
  // withheld from the runtime at once, and the call fails with SOAP_SYNTAX_ERROR (not well-formed),
  // SOAP_OCCURS (beyond a bound), SOAP_HTTP_ERROR (a head or framing the client does not read),
  // SOAP_EOF (the transport ended before the body did) or the HTTP status number. A SOAP fault
  // keeps its own status.
  //
  // The Set-Cookie headers of a reply are held while it is read and given to the context only
  // when the call succeeded. While holdReplyCookies is set, not even then: the caller gives them
  // with KeepReplyCookies once it has judged the answer, or leaves them to be dropped by the next
  // call (a log-in the server refused keeps no cookie of its reply).
  bool holdReplyCookies = false;
  void KeepReplyCookies();

  // Whether the last exchange ended because the server, once connected, did not answer in time: a
  // read waited its whole time-out with nothing to read and the connection still open, or the
  // reply was not whole when the call's bound came. A server that closed the connection or sent
  // something wrong did answer.
  bool ReplyTimedOut() const { return fReply.timedOut; }
  // Whether the last exchange ended because the user stopped waiting for the server's answer
  // (CallWaiting).
  bool ReplyCancelled() const { return fReply.cancelled; }
  // Whether the last exchange's reply, read as a success, held no element of the operation's
  // response: an empty Body, which the runtime reads as a reply whose fields are all absent. The
  // server answered nothing of the operation.
  bool ReplyHeldNoResponse() const { return fReply.noResponse; }
  // Whether the last exchange sent its request whole before it ended: a server that got it may
  // have done what it asks, whatever became of its answer.
  bool RequestSent() const { return fRequestSent; }

 private:
  InDesignFolionetServiceSoapProxy(const InDesignFolionetServiceSoapProxy &other);
  InDesignFolionetServiceSoapProxy &operator=(const InDesignFolionetServiceSoapProxy &) = delete;

  void Init(soap_mode imode, soap_mode omode);
  static int PostHeader(struct soap *context, const char *key, const char *value);
  static int ParseHeader(struct soap *context, const char *key, const char *value);
  static int ParseHttp(struct soap *context);
  static size_t ReceiveRaw(struct soap *context, char *bytes, size_t length);
  void NoteSetCookie(const char *value);
  // The reply's body: raw bytes after the HTTP head, de-framed and read by the XML check.
  void ReadBody(const char *bytes, size_t length);
  void ReadBodyXml(const char *bytes, size_t length);
  // Whether the connection was closed by the server, after the receive answered no more bytes.
  bool InputClosedByPeer();
  // Whether the receive answered no bytes because it waited its time-out: the connection is open
  // and holds nothing to read.
  bool InputWaitedOut();
  // Before a read of the runtime's socket: waits for the next bytes in steps of a second, telling
  // the call's CallWaiting of each. True once there is something to read (bytes, the end, an error:
  // the read tells which) or when nobody is told; false when the read's time-out or the call's bound
  // passed with nothing (timedOut) or the user stopped waiting (cancelled).
  bool AwaitInput();
  // Whether CallWaiting was told of the exchange under way, so that it is told of its end.
  bool fWaitTold = false;
  bool fRequestSent = false;
  // After the runtime read a result: the checks that only the whole reply can pass; SOAP_OK or the
  // status the call fails with.
  int FinishReply();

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
  // The receive of the context when it was set up (the runtime's socket receive), and the one in
  // force while a reply is read, which ReceiveRaw hands each read to.
  size_t (*fRuntimeReceive)(struct soap *, char *, size_t) = nullptr;
  size_t (*fReceiveNext)(struct soap *, char *, size_t) = nullptr;

  // The reply being read.
  struct Reply {
    enum class Framing { kLength, kChunked, kClose };
    // The head, as its headers arrive.
    bool lengthSeen = false;
    unsigned long long length = 0;
    bool chunkedCoding = false;  // a Transfer-Encoding header, which names exactly "chunked"
    std::vector<std::pair<std::string, std::string>> cookies;  // Set-Cookie headers held back
    // The body, once the head is read.
    bool headRead = false;
    Framing framing = Framing::kClose;
    unsigned long long bodyBytes = 0;  // raw bytes after the head
    reply::ChunkedBody chunks;
    reply::WellFormedXml xml;
    bool inputEnded = false;  // the receive answered no more bytes
    bool closedByPeer = false;
    bool timedOut = false;  // a read waited out its time-out, or the call's bound came first
    bool cancelled = false;  // the user stopped waiting for the answer
    int refusal = 0;  // the status the reply is refused with, 0 while it is not
    bool noResponse = false;  // the Body held no response element, and no fault either

    // The transport delimited the body: its length reached, its last chunk read or the input ended.
    bool Ended() const;
    // ... properly: for a body delimited by the connection, closed by the server.
    bool EndedWell() const;
  };
  Reply fReply;
  // The heads of the reply (an interim one and the final one), checked on their raw bytes from
  // the reply's first byte on.
  reply::HttpHead fHead;
  // Name and path (as the runtime keeps it) of every cookie whose last setting named no path.
  std::set<std::pair<std::string, std::string>> fCookiesWithoutPath;
};
