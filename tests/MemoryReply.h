// A SOAP context that reads its reply from memory: its socket functions are replaced, so that a
// call connects to nothing, drops its request and reads the given bytes (status line, headers and
// body) as the server's reply, up to their end. For fuzz targets and benchmarks of the reply's
// reading without a network.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "service_messages/SoapRuntime.h"

namespace qvtest {

struct MemoryReply {
  const char *data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  // Reads of changing sizes (1 to 4096 bytes), as a socket hands a reply over, rather than as
  // much as the runtime asks for.
  bool varied = false;

  // Replaces the context's socket functions; the reply must outlive the calls.
  void Install(struct soap *context) {
    context->user = this;
    context->fopen = &Open;
    context->fsend = &Send;
    context->frecv = &Receive;
    context->fclose = &Close;
    context->fclosesocket = &CloseSocket;
    context->fshutdownsocket = &ShutdownSocket;
  }

 private:
  // Never a descriptor of this process: a stray close or shutdown on it fails harmlessly.
  static constexpr SOAP_SOCKET kFakeSocket = 0x3FFFFFF0;

  static SOAP_SOCKET Open(struct soap *, const char *, const char *, int) { return kFakeSocket; }
  static int Send(struct soap *, const char *, std::size_t) { return SOAP_OK; }
  static std::size_t Receive(struct soap *context, char *buffer, std::size_t length) {
    auto *reply = static_cast<MemoryReply *>(context->user);
    std::size_t n = std::min(length, reply->size - reply->position);
    if (reply->varied) n = std::min(n, 1 + (reply->position * 7919) % 4096);
    std::memcpy(buffer, reply->data + reply->position, n);
    reply->position += n;
    return n;
  }
  static int Close(struct soap *) { return SOAP_OK; }
  static int CloseSocket(struct soap *, SOAP_SOCKET) { return SOAP_OK; }
  static int ShutdownSocket(struct soap *, SOAP_SOCKET, int) { return SOAP_OK; }
};

}  // namespace qvtest
