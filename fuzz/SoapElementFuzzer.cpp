// XML read through the binding's type dispatch (soap_getelement and the registry behind it) on an
// in-memory input; when the message was read to its end, what was read is written back out
// through soap_putelement.
//
// The first byte chooses how: bit 0 reads a whole SOAP envelope (header, every body element,
// references resolved at the end), otherwise elements are read bare one after another; bit 1
// sets strict XML mode. The rest is the XML.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "service_messages/SoapBinding.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

struct Read {
  void *object;
  int type;
};

// Reads elements until the input has no more, keeping what was read. False when a reader
// failed: then, as in the proxy, the message is not ended (references stay unresolved).
bool ReadElements(struct soap *soap, std::vector<Read> &read) {
  // Bounded by the input: every round reads or skips an element or ends the loop.
  for (int round = 0; round < 4096; ++round) {
    int type = 0;
    void *p = soap_getelement(soap, nullptr, &type);
    if (p) {
      read.push_back({p, type});
      continue;
    }
    if (soap->error == SOAP_NO_TAG || soap->error == SOAP_EOF) break;
    if (soap->error != SOAP_TAG_MISMATCH || soap_ignore_element(soap)) return false;
  }
  soap->error = SOAP_OK;
  return true;
}

// Writes what was read, as the layer writes a request: marked first, then put. The buffer the
// runtime shares between reading and writing is free again once reading has ended.
void WriteBack(struct soap *soap, const std::vector<Read> &read) {
  std::ostringstream out;
  soap->os = &out;
  for (const Read &r : read) soap_markelement(soap, r.object, r.type);
  if (soap_begin_send(soap) == SOAP_OK) {
    for (const Read &r : read)
      if (soap_putelement(soap, r.object, "ns1:Copy", 0, r.type)) break;
    soap_end_send(soap);
  }
  soap->os = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const uint8_t how = data[0];
  std::istringstream in(std::string(reinterpret_cast<const char *>(data + 1), size - 1));

  struct soap *soap = soap_new();
  soap_set_namespaces(soap, namespaces);
  soap->encodingStyle = nullptr;  // document/literal, as the proxy reads
  if (how & 2) soap_set_imode(soap, SOAP_XML_STRICT);
  soap->is = &in;
  std::vector<Read> read;

  bool whole = false;
  if (soap_begin_recv(soap) == SOAP_OK) {
    if (how & 1) {
      whole = !soap_envelope_begin_in(soap) && !soap_recv_header(soap) && !soap_body_begin_in(soap) &&
              ReadElements(soap, read) && !soap_body_end_in(soap) && !soap_envelope_end_in(soap) &&
              !soap_end_recv(soap);
    } else {
      whole = ReadElements(soap, read) && !soap_end_recv(soap);
    }
  }
  soap->is = nullptr;
  // Only a message read to its end is used: before that, an element named by a reference may
  // still be the runtime's placeholder, whose value is filled in when the message ends.
  if (whole) {
    soap->error = SOAP_OK;
    WriteBack(soap, read);
  }
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
  return 0;
}
