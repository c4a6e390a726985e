// Whole replies read by the proxy's reply reader, with the checks it makes before a result is
// used: the input is an HTTP body, framed by the target in one of the ways a server can frame it
// (or fail to), under one of several HTTP statuses and with a session cookie, and read by a proxy
// operation through the real SOAP runtime with the socket layer replaced.
//
// Input: byte 0 chooses the operation; byte 1 the framing (low three bits: Content-Length exact,
// shorter than the body, longer than the body; chunked with or without its last chunk; ended by
// the connection; no HTTP head at all, the body alone; a negative Content-Length) and the HTTP
// status (the next three bits); the rest is the body.
//
// Invariants: a call that succeeded read a reply whose status is 200, whose transport delimited its
// body properly, and whose body is one well-formed XML document, as libxml2 (no network, no
// entities, no DTD) reads it: a success on any other reply is a finding. A call that failed keeps
// none of the cookies its reply set.
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "ProxyCalls.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "tests/MemoryReply.h"

namespace {

enum class Framing { kLength, kShortBody, kLongBody, kChunked, kNoLastChunk, kClose, kNoHead, kNegativeLength };
const Framing kFramings[] = {Framing::kLength,  Framing::kShortBody,   Framing::kLongBody,
                             Framing::kChunked, Framing::kNoLastChunk, Framing::kClose,
                             Framing::kNoHead,  Framing::kNegativeLength};
const int kStatuses[] = {200, 200, 200, 202, 400, 500, 404, 201};

// The HTTP answer around the body; delivered is the body as its framing delimits it, and proper
// whether the transport delimits it properly.
std::string Answer(int status, Framing framing, const std::string &body, std::string *delivered, bool *proper) {
  std::string answer = "HTTP/1.1 " + std::to_string(status) +
                       " X\r\nContent-Type: application/soap+xml; charset=utf-8\r\nSet-Cookie: QvSession=fuzz; "
                       "Path=/\r\nConnection: close\r\n";
  *delivered = body;
  *proper = true;
  switch (framing) {
    case Framing::kLength:
      return answer + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    case Framing::kShortBody:
      *proper = false;
      return answer + "Content-Length: " + std::to_string(body.size() + 1) + "\r\n\r\n" + body;
    case Framing::kLongBody: {
      // The announced length ends the body; what follows it is no part of it.
      const size_t length = body.size() / 2;
      *delivered = body.substr(0, length);
      return answer + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + body;
    }
    case Framing::kChunked:
    case Framing::kNoLastChunk: {
      answer += "Transfer-Encoding: chunked\r\n\r\n";
      for (size_t at = 0; at < body.size(); at += 1000) {
        const std::string piece = body.substr(at, 1000);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        answer += size + piece + "\r\n";
      }
      if (framing == Framing::kChunked) return answer + "0\r\n\r\n";
      *proper = false;
      return answer;
    }
    case Framing::kClose:
      return answer + "\r\n" + body;
    case Framing::kNoHead:  // the runtime would read the body as a message of its own
      *proper = false;
      return body;
    case Framing::kNegativeLength:
      *proper = false;
      return answer + "Content-Length: -" + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  return answer;
}

bool IsWellFormed(const std::string &body) {
  xmlDocPtr document = xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!document) return false;
  xmlFreeDoc(document);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const qvfuzz::ProxyCall call = qvfuzz::ChooseProxyCall(data[0]);
  const Framing framing = kFramings[data[1] & 7];
  const int httpStatus = kStatuses[(data[1] >> 3) & 7];
  const std::string body(reinterpret_cast<const char *>(data + 2), size - 2);
  std::string delivered;
  bool proper = false;
  const std::string answer = Answer(httpStatus, framing, body, &delivered, &proper);
  qvtest::MemoryReply reply;
  reply.data = answer.data();
  reply.size = answer.size();
  reply.varied = true;  // as a socket hands a reply over

  auto proxy = std::make_unique<InDesignFolionetServiceSoapProxy>();
  reply.Install(proxy.get());

  const int status = call(*proxy);
  if (status == SOAP_OK) {
    QV_FUZZ_CHECK(httpStatus == 200);
    QV_FUZZ_CHECK(proper);
    QV_FUZZ_CHECK(IsWellFormed(delivered));
  } else {
    QV_FUZZ_CHECK(proxy->cookies == nullptr);
  }
  proxy->destroy();
  return 0;
}
