// A service reply read by the proxy through the real SOAP runtime. The context's socket layer is
// replaced: opening gives a socket number that is never a real descriptor, the request is
// discarded, and the reply's bytes (HTTP status line, headers and envelope) are the input after
// its first byte, which chooses the operation. The runtime's HTTP parser, chunked and compressed
// bodies, the envelope, header and fault readers and the operation's response reader all run on
// the input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ProxyCalls.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "tests/MemoryReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const qvfuzz::ProxyCall call = qvfuzz::ChooseProxyCall(data[0]);
  qvtest::MemoryReply reply;
  reply.data = reinterpret_cast<const char *>(data + 1);
  reply.size = size - 1;

  auto proxy = std::make_unique<InDesignFolionetServiceSoapProxy>();
  reply.Install(proxy.get());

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
