// One call per operation of the proxy's first binding, with a default request and response, for
// the fuzz targets that feed replies to the proxy (the reply's socket replaced: the endpoint is
// never resolved or connected to).
#pragma once

#include "service_client/InDesignFolionetServiceSoapProxy.h"

namespace qvfuzz {

constexpr char kProxyEndpoint[] = "http://127.0.0.1:1/quillworks/services/indesignfolionetservice.asmx";

using ProxyCall = int (*)(InDesignFolionetServiceSoapProxy &);

#define QV_FIELD(name, type)
#define QV_OPERATION(k, Op, sent, REQ, RSP)                       \
  [](InDesignFolionetServiceSoapProxy &proxy) {                   \
    _ns1__##Op request;                                           \
    _ns1__##Op##Response response;                                \
    return proxy.Op(kProxyEndpoint, nullptr, &request, response); \
  },
inline const ProxyCall kProxyCalls[] = {
#include "service_messages/OperationCatalogue.def"
};

// The call the byte chooses.
inline ProxyCall ChooseProxyCall(unsigned char byte) {
  return kProxyCalls[byte % (sizeof kProxyCalls / sizeof kProxyCalls[0])];
}

}  // namespace qvfuzz
