// A service reply read by the proxy through the real SOAP runtime. The context's socket layer is
// replaced: opening gives a socket number that is never a real descriptor, the request is
// discarded, and the reply's bytes (HTTP status line, headers and envelope) are the input after
// its first byte, which chooses the operation. The runtime's HTTP parser, chunked and compressed
// bodies, the envelope, header and fault readers and the operation's response reader all run on
// the input.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

#include "service_client/InDesignFolionetServiceSoapProxy.h"

namespace {

// Never a descriptor of this process: a stray close or shutdown on it fails harmlessly.
constexpr SOAP_SOCKET kFakeSocket = 0x3FFFFFF0;

struct Reply {
  const uint8_t *data;
  size_t size;
  size_t position;
};

SOAP_SOCKET Open(struct soap *, const char *, const char *, int) { return kFakeSocket; }
int Send(struct soap *, const char *, size_t) { return SOAP_OK; }
size_t Receive(struct soap *context, char *buffer, size_t length) {
  auto *reply = static_cast<Reply *>(context->user);
  const size_t n = std::min(length, reply->size - reply->position);
  std::memcpy(buffer, reply->data + reply->position, n);
  reply->position += n;
  return n;
}
int Close(struct soap *) { return SOAP_OK; }
int CloseSocket(struct soap *, SOAP_SOCKET) { return SOAP_OK; }
int ShutdownSocket(struct soap *, SOAP_SOCKET, int) { return SOAP_OK; }

// The address is never resolved or connected to: opening is replaced.
const char kEndpoint[] = "http://127.0.0.1:1/quillworks/services/indesignfolionetservice.asmx";

using Call = int (*)(InDesignFolionetServiceSoapProxy &);

// One call per operation of the first binding, with a default request.
#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                          \
  [](InDesignFolionetServiceSoapProxy &proxy) {                      \
    _ns1__##Op request;                                              \
    _ns1__##Op##Response response;                                   \
    return proxy.Op(kEndpoint, nullptr, &request, response);         \
  },
const Call kCalls[] = {
#include "service_messages/OperationCatalogue.def"
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const Call call = kCalls[data[0] % (sizeof kCalls / sizeof kCalls[0])];
  Reply reply{data + 1, size - 1, 0};

  auto proxy = std::make_unique<InDesignFolionetServiceSoapProxy>();
  proxy->user = &reply;
  proxy->fopen = &Open;
  proxy->fsend = &Send;
  proxy->frecv = &Receive;
  proxy->fclose = &Close;
  proxy->fclosesocket = &CloseSocket;
  proxy->fshutdownsocket = &ShutdownSocket;

  const int status = call(*proxy);
  if (status != SOAP_OK) {
    // What a caller shows of a failed call: the fault's code, reason and detail.
    char text[1024];
    proxy->soap_sprint_fault(text, sizeof text);
    (void)proxy->soap_fault_string();
    (void)proxy->soap_fault_detail();
  }
  proxy->destroy();
  return 0;
}
