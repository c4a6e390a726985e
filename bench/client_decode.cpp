// Service client benchmark.
//
// 1. Decode: a reply with one large result of mixed text (ASCII, references, two-, three- and
//    four-byte UTF-8) read by the SOAP runtime from memory into the response object and converted
//    to the host string, against pugixml parsing the same bytes (best of several runs each). A
//    second figure reads the same reply, after an HTTP head, through a call of the proxy whose
//    socket is replaced by the bytes in memory: the runtime's decoding with the proxy's reply
//    checks (a whole, well-formed 200), against the runtime's decoding alone; the checks alone
//    over the body are timed too.
// 2. Encode: a request with a wide string of the same size written by the runtime to memory,
//    against the same pugixml reference.
// 3. Calls: N calls of one operation through the service client against N raw HTTP posts of the
//    same request with libcurl (the envelope and the headers the client sends), both to a small
//    fast responder of this program's own (a thread that answers every request on 127.0.0.1 with
//    the same prepared reply at once), so that the server is not what is measured; after an
//    untimed warm-up, each call timed next to one post, the mean of several rounds. The loopback
//    content server answers one call first, to take the envelope and headers the client really
//    sends. The client's request says "Connection: close" and each call has a connection of its
//    own, so the raw post of the same request opens a new connection too: that is the reference.
//    A second, labelled figure times posts that keep one connection open (what the protocol of
//    the service does not do), to show what the connections cost.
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "PMString.h"
#include "bench/FastResponder.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "service_client/ReplyChecks.h"
#include "service_client/ServiceClient.h"
#include "service_messages/SoapBinding.h"
#include "tests/MemoryReply.h"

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

std::string Reply(const std::string& result) { return bench::SoapReply("GetParentID", result); }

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

// Reads the HTTP reply as a call of the client reads it, through a proxy operation with its reply
// checks, and converts the result to the host string; answers the host string's length.
std::size_t DecodeThroughProxy(const std::string& httpReply) {
  auto proxy = std::make_unique<InDesignFolionetServiceSoapProxy>();
  qvtest::MemoryReply reply;
  reply.data = httpReply.data();
  reply.size = httpReply.size();
  reply.Install(proxy.get());
  _ns1__GetParentID request;
  _ns1__GetParentIDResponse response;
  std::size_t length = 0;
  if (proxy->GetParentID("http://127.0.0.1:1/quillworks/services/indesignfolionetservice.asmx", nullptr, &request,
                         response) == SOAP_OK)
    length = static_cast<std::size_t>(PMString(response.GetParentIDResult).CharCount());
  proxy->destroy();
  return length;
}

// The proxy's reply checks alone over the body; answers whether it is a whole document.
bool CheckReply(const std::string& body) {
  reply::WellFormedXml xml;
  xml.Read(body.data(), body.size());
  return xml.Complete();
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
  const std::string httpReply = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                                "Content-Length: " + std::to_string(reply.size()) + "\r\n\r\n" + reply;
  std::size_t called = 0;
  bool whole = false;
  const double call = Seconds([&] { called = DecodeThroughProxy(httpReply); }, runs);
  const double check = Seconds([&] { whole = CheckReply(reply); }, runs);
  if (called != decoded || !whole) {
    std::fprintf(stderr, "client: the proxy's call did not read the reply\n");
    return 1;
  }
  std::printf("client decode %.2f MB reply through a proxy call from memory, with its reply checks: %.1f ms "
              "(%.2fx the runtime's decode %.1f ms; the checks alone %.1f ms)\n",
              reply.size() / 1048576.0, call * 1e3, call / decode, decode * 1e3, check * 1e3);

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

  // 3. Calls against raw posts, both to the fast responder. The content server answers one call
  // first, through the client, for the envelope and the headers the client sends.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::string envelope;
  std::vector<std::string> sentHeaders;
  {
    qvtest::ContentServer server;
    server.Open();
    ServiceClient* client = GetServiceClient(PMString("demo"), 0, PMString(server.Url().c_str()), PMString("/tmp"),
                                             PMString("127.0.0.1"));
    if (client->GetParentID(PMString("page-2")).value().IsEmpty()) std::fprintf(stderr, "client: a call failed\n");
    const qvtest::Json records = server.Requests("GetParentID");
    const qvtest::Json& record = records[records.size() - 1];
    envelope = record["body"].AsString();
    // Every header but the ones libcurl writes from the URL and the body (Host, Content-Length).
    const qvtest::Json& headers = record["headers"];
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const std::string name = headers[i][0].AsString();
      if (name == "Host" || name == "Content-Length") continue;
      sentHeaders.push_back(name + ": " + headers[i][1].AsString());
    }
  }
  const bool closes = std::find(sentHeaders.begin(), sentHeaders.end(), "Connection: close") != sentHeaders.end();
  if (!closes) {
    std::fprintf(stderr, "client: the client's request no longer says \"Connection: close\"\n");
    return 1;
  }
  bench::FastResponder responder(Reply("page-1"));
  if (!responder.Listening()) {
    std::fprintf(stderr, "client: the fast responder did not start\n");
    return 1;
  }
  ServiceClient* client = GetServiceClient(PMString("demo"), 0, PMString(responder.Url().c_str()), PMString("/tmp"),
                                           PMString("127.0.0.1"));
  const auto callThroughClient = [&] {
    if (client->GetParentID(PMString("page-2")).value() != PMString("page-1")) std::fprintf(stderr, "client: a call failed\n");
  };
  const std::string endpoint = client->GetEndpoint();

  // The same request as the client's, on a new connection each (the request asks the server to
  // close it); and the same envelope on one connection kept open (libcurl's default).
  curl_slist* sameHeaders = nullptr;
  for (const std::string& header : sentHeaders) sameHeaders = curl_slist_append(sameHeaders, header.c_str());
  curl_slist* keptHeaders = nullptr;
  for (const std::string& header : sentHeaders)
    if (header != "Connection: close") keptHeaders = curl_slist_append(keptHeaders, header.c_str());
  const auto makePoster = [&](curl_slist* headers, bool newConnection) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(envelope.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, newConnection ? 1L : 0L);
    return curl;
  };
  CURL* same = makePoster(sameHeaders, true);
  CURL* kept = makePoster(keptHeaders, false);
  const auto post = [](CURL* curl) {
    if (curl_easy_perform(curl) != CURLE_OK) std::fprintf(stderr, "client: a raw post failed\n");
  };
  for (int i = 0; i < calls; ++i) {
    callThroughClient();
    post(same);
    post(kept);
  }
  double ours = 0;
  double raw = 0;
  double keptOpen = 0;
  for (int i = 0; i < calls * runs; ++i) {
    ours += Seconds(callThroughClient, 1);
    raw += Seconds([&] { post(same); }, 1);
    keptOpen += Seconds([&] { post(kept); }, 1);
  }
  ours /= runs;
  raw /= runs;
  keptOpen /= runs;
  curl_easy_cleanup(same);
  curl_easy_cleanup(kept);
  curl_slist_free_all(sameHeaders);
  curl_slist_free_all(keptHeaders);
  curl_global_cleanup();
  std::printf("client calls against a raw post of the same request to a fast responder: %d calls %.1f ms "
              "(%.2fx the rate of %d raw posts %.1f ms)\n",
              calls, ours * 1e3, raw / ours, calls, raw * 1e3);
  std::printf("client calls against raw posts on one kept-open connection (second figure): %d calls %.1f ms "
              "(%.2fx the rate of %d posts %.1f ms)\n",
              calls, ours * 1e3, keptOpen / ours, calls, keptOpen * 1e3);
  return 0;
}
