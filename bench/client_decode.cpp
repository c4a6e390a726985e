// Service client benchmark.
//
// 1. Decode: a reply with one large result of mixed text (ASCII, references, two-, three- and
//    four-byte UTF-8) read by the SOAP runtime from memory into the response object and converted
//    to the host string, against pugixml parsing the same bytes (best of several runs each).
// 2. Encode: a request with a wide string of the same size written by the runtime to memory,
//    against the same pugixml reference.
// 3. Calls: N calls of one operation through the service client against the loopback content
//    server, against N raw HTTP posts of the same envelope with libcurl; after an untimed warm-up
//    of both, each call timed next to one post, the mean of several rounds.
//
// Usage: bench_client [--reply-mb X] [--runs N] [--calls N] [--decode-only]
#include <curl/curl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "PMString.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/ServiceClient.h"
#include "service_messages/SoapBinding.h"

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

double Seconds(const std::function<void()>& work, int runs) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// About bytes of mixed text as it travels: mostly ASCII with markup-escaped characters,
// accented letters, CJK and characters beyond the basic plane.
std::string MixedText(std::size_t bytes) {
  static const char* const pieces[] = {
      "Item id {3F2504E0-4F89-11D3-9A0C-0305E82C3301}; name Spring brochure; ",
      "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e ",
      "&lt;Item name=&quot;a &amp; b&quot;/&gt; ",
      "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE9\xA2\x98 ",
      "\xF0\x9F\x98\x80 &#x1F600; &#233; ",
      "page|cover|photo;1;2;3;4;5;6;7;8;9;0|",
  };
  std::string text;
  text.reserve(bytes + 128);
  for (std::size_t i = 0; text.size() < bytes; ++i) text += pieces[i % (sizeof pieces / sizeof *pieces)];
  return text;
}

std::string Reply(const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE
         "\"><SOAP-ENV:Body><ns1:GetParentIDResponse><ns1:GetParentIDResult>" +
         result + "</ns1:GetParentIDResult></ns1:GetParentIDResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Reads the reply with the runtime from memory and converts the result to the host string, as a
// call of the client does; answers the host string's length.
std::size_t DecodeThroughRuntime(const std::string& reply) {
  struct soap* soap = soap_new();
  soap_set_namespaces(soap, namespaces);
  std::istringstream in(reply);
  soap->is = &in;
  _ns1__GetParentIDResponse response;
  std::size_t length = 0;
  if (!soap_begin_recv(soap) && !soap_envelope_begin_in(soap) && !soap_recv_header(soap) &&
      !soap_body_begin_in(soap)) {
    response.soap_default(soap);
    if (response.soap_get(soap, "ns1:GetParentIDResponse", nullptr) && !soap_body_end_in(soap) &&
        !soap_envelope_end_in(soap) && !soap_end_recv(soap)) {
      const PMString text(response.GetParentIDResult);
      length = static_cast<std::size_t>(text.CharCount());
    }
  }
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
  return length;
}

// Writes a request whose one large field came from the host string, as a call of the client
// does; answers the bytes written.
std::size_t EncodeThroughRuntime(const PMString& value) {
  struct soap* soap = soap_new();
  soap_set_namespaces(soap, namespaces);
  soap->encodingStyle = nullptr;
  soap_set_omode(soap, SOAP_IO_BUFFER);  // as on a socket, where the runtime sends in packets
  std::ostringstream out;
  soap->os = &out;
  _ns1__SetItemsByXml request;
  request.username = L"demo";
  request.itemsXml = value.GetWString();
  __ns1__SetItemsByXml wrapper{&request};
  soap_begin_send(soap);
  soap_serialize___ns1__SetItemsByXml(soap, &wrapper);
  if (!soap_envelope_begin_out(soap) && !soap_body_begin_out(soap) &&
      !soap_put___ns1__SetItemsByXml(soap, &wrapper, "-ns1:SetItemsByXml", "") && !soap_body_end_out(soap) &&
      !soap_envelope_end_out(soap))
    soap_end_send(soap);
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
  return out.str().size();
}

std::size_t ParseWithPugixml(const std::string& reply) {
  pugi::xml_document document;
  if (!document.load_buffer(reply.data(), reply.size())) return 0;
  return std::strlen(document.first_child().first_child().first_child().first_child().child_value());
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

int main(int argc, char** argv) {
  double replyMb = 5;
  int runs = 7;
  int calls = 500;
  bool decodeOnly = false;  // for profiling the decode
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--decode-only")) decodeOnly = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--reply-mb")) replyMb = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--calls")) calls = std::atoi(argv[i + 1]);
  }

  // 1. Decode.
  const std::string result = MixedText(static_cast<std::size_t>(replyMb * 1024 * 1024));
  const std::string reply = Reply(result);
  std::size_t decoded = 0;
  std::size_t parsed = 0;
  const double reference = Seconds([&] { parsed = ParseWithPugixml(reply); }, runs);
  const double decode = Seconds([&] { decoded = DecodeThroughRuntime(reply); }, runs);
  if (decoded == 0 || parsed == 0) {
    std::fprintf(stderr, "client: the reply was not read\n");
    return 1;
  }
  std::printf("client decode %.2f MB reply to host string: %.1f ms (%.1fx pugixml parse %.1f ms)\n",
              reply.size() / 1048576.0, decode * 1e3, decode / reference, reference * 1e3);

  if (decodeOnly) return 0;

  // 2. Encode.
  const PMString value(result);
  std::size_t written = 0;
  const double encode = Seconds([&] { written = EncodeThroughRuntime(value); }, runs);
  if (written < result.size() / 2) {
    std::fprintf(stderr, "client: the request was not written\n");
    return 1;
  }
  std::printf("client encode %.2f MB request from host string: %.1f ms (%.1fx pugixml parse)\n",
              written / 1048576.0, encode * 1e3, encode / reference);

  // 3. Calls against raw posts. A freshly started server answers its first requests more slowly,
  // whichever side makes them, and the load of the machine comes and goes: both sides warm the
  // server up untimed first, then each call through the client is timed next to one raw post, so
  // that both see the same conditions; the figures are the mean time of the calls per round.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  qvtest::ContentServer server;
  server.Open();
  ServiceClient* client = GetServiceClient(PMString("demo"), 0, PMString(server.Url().c_str()), PMString("/tmp"),
                                           PMString("127.0.0.1"));
  const auto callThroughClient = [&] {
    if (client->GetParentID(PMString("page-2")).IsEmpty()) std::fprintf(stderr, "client: a call failed\n");
  };
  for (int i = 0; i < calls; ++i) callThroughClient();
  const qvtest::Json records = server.Requests("GetParentID");
  const std::string envelope = records[records.size() - 1]["body"].AsString();
  const std::string endpoint = client->GetEndpoint();

  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/soap+xml; charset=utf-8; action=\"" QV_SERVICE_NAMESPACE
                                       "GetParentID\"");
  curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(envelope.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  const auto postRaw = [&] {
    if (curl_easy_perform(curl) != CURLE_OK) std::fprintf(stderr, "client: a raw post failed\n");
  };
  for (int i = 0; i < calls; ++i) postRaw();
  double ours = 0;
  double raw = 0;
  for (int i = 0; i < calls * runs; ++i) {
    ours += Seconds(callThroughClient, 1);
    raw += Seconds(postRaw, 1);
  }
  ours /= runs;
  raw /= runs;
  LogOutServiceClient(PMString("demo"), PMString(server.Url().c_str()));
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  curl_global_cleanup();
  std::printf("client calls against a raw post: %d calls %.1f ms (%.2fx %d raw posts %.1f ms)\n", calls, ours * 1e3,
              ours / raw, calls, raw * 1e3);
  return 0;
}
