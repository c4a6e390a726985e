// Replies no server of the service sends, from a raw-socket peer that answers with bytes given
// whole: a reply is used only when it is a whole, well-formed success. Every other shape fails the
// call, and the method gives its failure value; a log in keeps no cookie of a reply that did not
// succeed. Also the reply checks on their own: the XML check and the chunked framing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ClientTestSupport.h"
#include "PacedServer.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "service_client/ReplyChecks.h"

namespace {

namespace fs = std::filesystem;

PMString S(const std::string& utf8) { return PMString(utf8.c_str()); }
std::string T(const PMString& text) { return text.GetUTF8String(); }

// An operation as a method of the client calls it: the reply's result element and value, the
// method's answer to that reply and its failure value.
struct Operation {
  std::string name;
  std::string value;  // the result's text in the reply
  // The method's value, whether its call was done or not: the tables compare both the answer and
  // the failure value.
  std::function<std::string(ServiceClient&)> call;
  std::string success;  // the method's answer to a good reply
  std::string failure;
};

std::string Open(const Operation& op) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE
         "\"><SOAP-ENV:Body><ns1:" + op.name + "Response>";
}
std::string Result(const Operation& op, const std::string& attributes = "") {
  return "<ns1:" + op.name + "Result" + attributes + ">" + op.value + "</ns1:" + op.name + "Result>";
}
std::string Close(const Operation& op) {
  return "</ns1:" + op.name + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
std::string Envelope(const Operation& op) { return Open(op) + Result(op) + Close(op); }
// An envelope whose Body holds nothing, which the runtime reads as a success without a result.
std::string EmptyBody() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"><SOAP-ENV:Body></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// An HTTP answer around a body.
enum class Framing { kLength, kChunked, kClose, kShortBody, kNoLastChunk };
std::string Http(int status, const std::string& body, Framing framing = Framing::kLength,
                 const std::string& headers = "") {
  std::string answer = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Other") +
                       "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close\r\n" + headers;
  switch (framing) {
    case Framing::kLength:
      return answer + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    case Framing::kShortBody:  // the length promises more than the body the connection carries
      return answer + "Content-Length: " + std::to_string(body.size() + 20) + "\r\n\r\n" + body;
    case Framing::kClose:
      return answer + "\r\n" + body;
    case Framing::kChunked:
    case Framing::kNoLastChunk: {
      answer += "Transfer-Encoding: chunked\r\n\r\n";
      const std::size_t half = body.size() / 2;
      for (const std::string& piece : {body.substr(0, half), body.substr(half)}) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        answer += size + piece + "\r\n";
      }
      return framing == Framing::kChunked ? answer + "0\r\n\r\n" : answer;
    }
  }
  return answer;
}

class ClientReplyTest : public qvtest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    cache = fs::temp_directory_path() / ("qv-client-reply-" + std::to_string(::getpid()));
    fs::remove_all(cache);
    fs::create_directories(cache);
  }
  void TearDown() override {
    ClientTest::TearDown();
    fs::remove_all(cache);
  }

  // The operations the tables call: the tree's call, log in, the publish file's download (from a
  // peer that serves a small publish file) and the user's language.
  std::vector<Operation> Operations() {
    const std::string published = (cache / "127.0.0.1" / "demo" / "0" / "project-1" / "project-1.xml").string();
    return {
        {"CollectDataStringCaller", "page-1|Page 1|Page|0#",
         [](ServiceClient& c) { return T(c.CollectDataStringCaller(S("doc"), kFalse, kFalse, 1).ValueEvenIfFailed()); },
         "page-1|Page 1|Page|0#", ""},
        {"LogIn", "0", [](ServiceClient& c) { return c.LogIn(S("demo-password")).ValueEvenIfFailed() ? "true" : "false"; }, "true",
         "false"},
        {"BuildPublishXml", files.Url("publish.xml"),
         [](ServiceClient& c) { return T(c.BuildPublishXml(S("project-1"), kFalse, kFalse).ValueEvenIfFailed()); }, published, ""},
        {"GetUserDefaultLanguage", "2", [](ServiceClient& c) { return std::to_string(c.GetUserDefaultLanguage().ValueEvenIfFailed()); },
         "2", "-1"},
    };
  }

  // The method's answer to a peer that answers every request with the bytes shape makes for the
  // operation; the call's status in status.
  std::string Answer(const Operation& op, const std::function<std::string(const Operation&)>& shape, int* status,
                     std::vector<std::string>* requests = nullptr) {
    qvtest::PacedServer peer({shape(op), 0, "", true}, {1 << 20, std::chrono::milliseconds(0)});
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(peer.Url("")), S(cache.string()), S("127.0.0.1"));
    if (limits) client->SetCallLimits(*limits);
    const std::string answer = op.call(*client);
    *status = client->GetProxy().error;
    if (requests) *requests = peer.Requests();
    return answer;
  }

  struct Shape {
    std::string what;
    std::function<std::string(const Operation&)> make;
  };

  // Every shape fails every operation's call with its failure value and a status among statuses
  // (any status but SOAP_OK when none are given), and nothing reaches the cache.
  void ExpectEveryShapeFails(const std::vector<Shape>& shapes, const std::vector<int>& statuses = {}) {
    for (const Operation& op : Operations()) {
      SCOPED_TRACE(op.name);
      for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        int status = SOAP_OK;
        EXPECT_EQ(Answer(op, shape.make, &status), op.failure);
        EXPECT_NE(status, SOAP_OK);
        if (!statuses.empty()) {
          EXPECT_NE(std::find(statuses.begin(), statuses.end(), status), statuses.end()) << status;
        }
      }
    }
    EXPECT_TRUE(fs::is_empty(cache));
  }

  qvtest::PacedServer files{{"<Project Units=\"mm\"/>", 0, "application/xml"}, {1 << 20, std::chrono::milliseconds(0)}};
  fs::path cache;
  const ServiceCallLimits* limits = nullptr;
};

// A whole, well-formed success is used, however its transport delimits it.
TEST_F(ClientReplyTest, AWholeWellFormedSuccessIsUsedWhateverItsFraming) {
  const std::vector<Shape> good = {
      {"Content-Length", [](const Operation& op) { return Http(200, Envelope(op)); }},
      {"chunked", [](const Operation& op) { return Http(200, Envelope(op), Framing::kChunked); }},
      {"ended by closing the connection", [](const Operation& op) { return Http(200, Envelope(op), Framing::kClose); }},
      {"white space, a comment and a processing instruction after the envelope",
       [](const Operation& op) { return Http(200, Envelope(op) + "\r\n<!-- end --><?trace done?>\n"); }},
      {"unknown elements, references and CDATA around the result",
       [](const Operation& op) {
         return Http(200, Open(op) + "<ns1:note a=\"&lt;&#x1F600;\">x &amp; y<![CDATA[<]]></ns1:note>" + Result(op) +
                              Close(op));
       }},
  };
  for (const Shape& shape : good) {
    SCOPED_TRACE(shape.what);
    for (const Operation& op : Operations()) {
      SCOPED_TRACE(op.name);
      int status = -99;
      EXPECT_EQ(Answer(op, shape.make, &status), op.success);
      EXPECT_EQ(status, SOAP_OK);
    }
  }
}

// Garbage after the result, markup or characters XML does not allow, a second document, and a
// body its transport did not deliver whole: the runtime's lenient reader would take the result
// read before the fault; the call fails instead.
TEST_F(ClientReplyTest, AReplyIsUsedOnlyWhenItIsWholeAndWellFormed) {
  const auto note = [](const std::string& text) { return "<ns1:note>" + text + "</ns1:note>"; };
  const std::vector<Shape> shapes = {
      {"the result, then </wrong>", [](const Operation& op) { return Http(200, Open(op) + Result(op) + "</wrong>"); }},
      {"the result, then </x></y></z>",
       [](const Operation& op) { return Http(200, Open(op) + Result(op) + "</x></y></z>"); }},
      {"</a></b> in place of </Body></Envelope>",
       [](const Operation& op) { return Http(200, Open(op) + Result(op) + "</ns1:" + op.name + "Response></a></b>"); }},
      {"the envelope not closed", [](const Operation& op) { return Http(200, Open(op) + Result(op)); }},
      {"an undefined entity",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op) + note("&bogus;") + Close(op)); }},
      {"a NUL byte",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op) + note(std::string(1, '\0')) + Close(op)); }},
      {"a control byte", [&](const Operation& op) { return Http(200, Open(op) + Result(op) + note("\x01") + Close(op)); }},
      {"a byte that is no UTF-8",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op) + note("\xC3\x28") + Close(op)); }},
      {"a character reference XML cannot carry",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op) + note("&#0;") + Close(op)); }},
      {"a stray <?xml?> inside",
       [](const Operation& op) { return Http(200, Open(op) + "<?xml version=\"1.0\"?>" + Result(op) + Close(op)); }},
      {"a stray <?xml?> after the envelope",
       [](const Operation& op) { return Http(200, Envelope(op) + "<?xml version=\"1.0\"?>"); }},
      {"a second envelope", [](const Operation& op) { return Http(200, Envelope(op) + Envelope(op)); }},
      {"text after the envelope", [](const Operation& op) { return Http(200, Envelope(op) + "trailing"); }},
      {"a document type declaration",
       [](const Operation& op) {
         std::string body = Envelope(op);
         body.insert(body.find("?>") + 2, "<!DOCTYPE SOAP-ENV:Envelope [<!ENTITY e \"v\">]>");
         return Http(200, body);
       }},
      {"the result in a foreign namespace",
       [](const Operation& op) {
         return Http(200, Open(op) + "<x:" + op.name + "Result xmlns:x=\"urn:other\">" + op.value + "</x:" + op.name +
                              "Result>" + Close(op));
       }},
      {"two attributes of one name",
       [](const Operation& op) { return Http(200, Open(op) + Result(op, " a=\"1\" a=\"2\"") + Close(op)); }},
      {"a body shorter than its Content-Length",
       [](const Operation& op) { return Http(200, Envelope(op), Framing::kShortBody); }},
      {"a chunked body without its last chunk",
       [](const Operation& op) { return Http(200, Envelope(op), Framing::kNoLastChunk); }},
      {"a chunk whose data runs past its size",
       [](const Operation& op) {
         std::string answer = Http(200, Envelope(op), Framing::kChunked);
         answer.replace(answer.find("\r\n\r\n") + 4, 0, "1\r\n");  // a chunk of one byte before the first
         return answer;
       }},
      {"an empty Body, then </wrong>", [](const Operation&) { return Http(200, EmptyBody() + "</wrong>"); }},
      {"an empty Body shorter than its Content-Length",
       [](const Operation&) { return Http(200, EmptyBody(), Framing::kShortBody); }},
      {"a content coding the client never asks for",
       [](const Operation& op) { return Http(200, Envelope(op), Framing::kLength, "Content-Encoding: x-unknown\r\n"); }},
  };
  ExpectEveryShapeFails(shapes);
}

// Only HTTP 200 carries a result: the same envelope under any other status fails the call with the
// status's number. A fault keeps its own status whatever the HTTP status it comes with.
TEST_F(ClientReplyTest, OnlyAnHttp200ReplyCarriesAResult) {
  std::vector<Shape> shapes;
  for (int status : {201, 202, 203, 400, 404, 500})
    shapes.push_back({"HTTP " + std::to_string(status), [status](const Operation& op) { return Http(status, Envelope(op)); }});
  for (int status : {202, 204})
    shapes.push_back({"an empty Body under HTTP " + std::to_string(status),
                      [status](const Operation&) { return Http(status, EmptyBody()); }});
  ExpectEveryShapeFails(shapes, {201, 202, 203, 204, 400, 404, 500});
  const Operation language = Operations()[3];
  const std::string fault =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
      " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"><SOAP-ENV:Body><SOAP-ENV:Fault><SOAP-ENV:Code>"
      "<SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">"
      "no</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  for (int http : {200, 400, 500}) {
    int status = SOAP_OK;
    EXPECT_EQ(Answer(language, [&](const Operation&) { return Http(http, fault); }, &status), "-1");
    EXPECT_EQ(status, SOAP_CLI_FAULT) << http;
  }
}

// A log in whose call failed, or whose answer the server refused, keeps none of the cookies its
// reply set: they are neither published in "CookiesCollection" nor sent with the next call.
TEST_F(ClientReplyTest, ALogInThatFailedKeepsNoCookieOfItsReply) {
  const Operation logIn = Operations()[1];
  const std::string cookie = "Set-Cookie: QvSession=stolen; Path=/\r\n";
  const std::vector<Shape> failed = {
      {"a refused log in",
       [&](const Operation& op) {
         Operation refused = op;
         refused.value = "1";
         return Http(200, Envelope(refused), Framing::kLength, cookie);
       }},
      {"a malformed reply", [&](const Operation& op) { return Http(200, Envelope(op) + "</wrong>", Framing::kLength, cookie); }},
      {"an HTTP error", [&](const Operation& op) { return Http(500, Envelope(op), Framing::kLength, cookie); }},
      {"a body cut short", [&](const Operation& op) { return Http(200, Envelope(op), Framing::kShortBody, cookie); }},
  };
  for (const Shape& shape : failed) {
    SCOPED_TRACE(shape.what);
    environment.options.erase("CookiesCollection");
    // The failed log in and the call after it go to the same peer, as to one server.
    qvtest::PacedServer peer({shape.make(logIn), 0, "", true}, {1 << 20, std::chrono::milliseconds(0)});
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(peer.Url("")), S(cache.string()), S("127.0.0.1"));
    // Failed, or answered with a refusal: false either way.
    EXPECT_EQ(client->LogIn(S("demo-password")).ValueEvenIfFailed(), kFalse);
    EXPECT_EQ(client->GetProxy().cookies, nullptr);
    EXPECT_TRUE(client->GetCookies().empty());
    EXPECT_EQ(environment.options.at("CookiesCollection"), "");
    // The peer answers it as a log in: only its request is read.
    EXPECT_TRUE(client->GetParentID(S("page-2")).Failed());
    const std::vector<std::string> requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].find("QvSession"), std::string::npos) << requests[1];
    qvtest::DiscardServiceClient();
  }
  // The same cookie with a log in that succeeded is kept and sent.
  qvtest::PacedServer peer({Http(200, Envelope(logIn), Framing::kLength, cookie), 0, "", true},
                           {1 << 20, std::chrono::milliseconds(0)});
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(peer.Url("")), S(cache.string()), S("127.0.0.1"));
  EXPECT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  EXPECT_EQ(environment.options.at("CookiesCollection"), "QvSession|stolen|/|,");
  EXPECT_TRUE(client->GetParentID(S("page-2")).Failed());  // answered as a log in, as above
  const std::vector<std::string> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].find("QvSession=stolen"), std::string::npos) << requests[1];
}

// A reply is read only after a head of HTTP's syntax: a reply that starts with anything but a
// status line (an XML document without a head, white space, a byte order mark), a status that is
// not three digits, lines not ended by CR LF or folded fail the call with SOAP_HTTP_ERROR, however
// good the envelope after them, and without the runtime reading any of it as a message.
TEST_F(ClientReplyTest, AReplyWithoutAValidHeadIsRefusedAtItsFirstByte) {
  const auto replace = [](std::string answer, const std::string& from, const std::string& to) {
    return answer.replace(answer.find(from), from.size(), to);
  };
  const std::vector<Shape> shapes = {
      {"an envelope without a head", [](const Operation& op) { return Envelope(op); }},
      {"an envelope without a head or declaration",
       [](const Operation& op) {
         const std::string body = Envelope(op);
         return body.substr(body.find("?>") + 2);
       }},
      {"a blank before the head", [](const Operation& op) { return " " + Http(200, Envelope(op)); }},
      {"a byte order mark before the head", [](const Operation& op) { return "\xEF\xBB\xBF" + Http(200, Envelope(op)); }},
      {"a status of ten digits that wraps to 200",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), " 200 ", " 4294967496 "); }},
      {"a status of four digits", [&](const Operation& op) { return replace(Http(200, Envelope(op)), " 200 ", " 0200 "); }},
      {"a status glued to its reason",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), " 200 OK", " 200OK"); }},
      {"HTTP/2", [&](const Operation& op) { return replace(Http(200, Envelope(op)), "HTTP/1.1", "HTTP/2"); }},
      {"lower-case http", [&](const Operation& op) { return replace(Http(200, Envelope(op)), "HTTP/1.1", "http/1.1"); }},
      {"the status line ended by LF alone",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "OK\r\n", "OK\n"); }},
      {"a header line ended by LF alone",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "close\r\n", "close\n"); }},
      {"the head ended by LF alone",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "\r\n\r\n", "\r\n\n"); }},
      {"a folded header line",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "Connection:", "X-Note: a\r\n b\r\nConnection:"); }},
      {"a header without a name",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "Connection:", ": x\r\nConnection:"); }},
      {"a blank before a header's colon",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "Connection:", "Connection :"); }},
      {"a control byte in a header",
       [&](const Operation& op) { return replace(Http(200, Envelope(op)), "close", std::string("cl\x01ose")); }},
  };
  ExpectEveryShapeFails(shapes, {SOAP_HTTP_ERROR});
}

// An interim head of status 100 before the final one is read as the runtime reads it.
TEST_F(ClientReplyTest, AnInterimHeadBeforeTheReplyIsRead) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    int status = -99;
    EXPECT_EQ(Answer(op, [](const Operation& o) { return "HTTP/1.1 100 Continue\r\n\r\n" + Http(200, Envelope(o)); },
                     &status),
              op.success);
    EXPECT_EQ(status, SOAP_OK);
  }
}

// A flood of attributes in an envelope without a head: refused at its first byte, so the client
// hangs up before the peer has sent the flood, and the runtime never parses it (it would compare
// 80,000 attributes for most of a minute).
TEST_F(ClientReplyTest, AFloodWithoutAHeadIsRefusedBeforeItIsRead) {
  const Operation op = Operations()[0];
  std::string attributes;
  for (int i = 0; i < 80000; ++i) attributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  const std::string answer = Open(op) + Result(op, attributes) + Close(op);
  // Pieces of 8 KB, paced, so that the peer is still sending when the client hangs up.
  qvtest::PacedServer peer({answer, 0, "", true}, {8192, std::chrono::milliseconds(20)}, std::chrono::seconds(60));
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(peer.Url("")), S(cache.string()), S("127.0.0.1"));
  EXPECT_EQ(op.call(*client), op.failure);
  EXPECT_EQ(client->GetProxy().error, SOAP_HTTP_ERROR);
  ASSERT_TRUE(peer.WaitUntilAnswered());
  EXPECT_LT(peer.BodyBytesSent(), answer.size() / 2);
}

// The framing of every reply is judged as its head arrives, whatever its status: the runtime
// itself reads the body of some statuses by the length it is handed, before the client sees the
// head's end. A length that is no number (negative, with a sign or a blank), above the reply's size
// bound or in two different values, "chunked" beside a length, any other transfer coding and any
// content coding fail the call with SOAP_HTTP_ERROR.
TEST_F(ClientReplyTest, EveryRepliesFramingIsCheckedWhateverItsStatus) {
  const auto framed = [](int status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Any\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close\r\n" + headers + "\r\n" + body;
  };
  const struct {
    const char* what;
    std::string headers;
  } framings[] = {
      {"a negative length", "Content-Length: -205\r\n"},
      {"a length with a sign", "Content-Length: +205\r\n"},
      {"a length with a blank inside", "Content-Length: 2 05\r\n"},
      {"a length of 18 digits", "Content-Length: 999999999999999999\r\n"},
      {"a length above the size bound", "Content-Length: " + std::to_string((32ull << 20) + 1) + "\r\n"},
      {"two different lengths", "Content-Length: 205\r\nContent-Length: 206\r\n"},
      {"chunked, then a length", "Transfer-Encoding: chunked\r\nContent-Length: 205\r\n"},
      {"a length, then chunked", "Content-Length: 205\r\nTransfer-Encoding: chunked\r\n"},
      {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"},
      {"gzip, then chunked", "Transfer-Encoding: gzip, chunked\r\n"},
      {"a content coding", "Content-Encoding: gzip\r\nContent-Length: 205\r\n"},
      // Names the runtime reads as the framing headers, a "-" of theirs being any byte.
      {"a negative length under another joining byte", "Content%Length: -205\r\n"},
      {"chunked under another joining byte, beside a length", "Transfer_Encoding: chunked\r\nContent-Length: 205\r\n"},
      {"a content coding under another joining byte", "content.encoding: gzip\r\nContent-Length: 205\r\n"},
  };
  std::vector<Shape> shapes;
  for (int status : {200, 202, 302, 400, 401, 404, 500, 503})
    for (const auto& framing : framings)
      shapes.push_back({std::to_string(status) + ", " + framing.what, [=](const Operation& op) {
                          return framed(status, framing.headers, Envelope(op));
                        }});
  ExpectEveryShapeFails(shapes, {SOAP_HTTP_ERROR});
}

// Attributes and namespace declarations flooding an element without white space between them, or
// separated by a byte the runtime takes for a blank, are refused as the reply arrives, before the
// runtime parses them (it would compare each with the ones before it for minutes): the call
// fails with the refusal's status, not at the end of its time.
TEST_F(ClientReplyTest, AttributeFloodsWithoutBlanksAreRefusedBeforeTheRuntimeParsesThem) {
  ServiceCallLimits shorter;
  shorter.callSeconds = 20;
  limits = &shorter;
  const auto flood = [](const char* name, const char* separator) {
    std::string text;
    for (int i = 0; i < 80000; ++i) text += separator + std::string(name) + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text;
  };
  const std::string attributes = flood("a", "");
  const std::string declarations = flood("xmlns:p", "");
  const std::string vertical = flood("a", "\x0b");
  const std::vector<Shape> shapes = {
      {"attributes without blanks",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op, " b=\"0\"" + attributes) + Close(op)); }},
      {"declarations without blanks",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op, " xmlns:q=\"u\"" + declarations) + Close(op)); }},
      {"attributes after vertical tabs",
       [&](const Operation& op) { return Http(200, Open(op) + Result(op, vertical) + Close(op)); }},
  };
  ExpectEveryShapeFails(shapes, {SOAP_SYNTAX_ERROR, SOAP_OCCURS});
}

// The XML check on its own: documents it takes whole, and documents it refuses, each at the byte
// that breaks it, whatever pieces the bytes arrive in.
TEST(ReplyChecksTest, TheXmlCheckTakesWellFormedDocumentsAndRefusesTheRest) {
  const char* const good[] = {
      "<a/>",
      "<?xml version=\"1.0\"?><a/>",
      "\xEF\xBB\xBF<?xml version='1.1' encoding='utf-8' standalone='no' ?>\n<a/>\n",
      "<!-- c --><?pi x?><a b='1' c = \"&quot;&#65;&#x1F600;\">t<![CDATA[ <]] ]]><b/>\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80</a><!---->",
      "<p:a xmlns:p='u'><p:b/></p:a >",
      "<\xC3\xA9l\xC2\xB7-.5/>",
      "<a>]]</a>",
      "<a>]>]] ></a>",
      "<a b='&lt;&gt;&amp;&quot;&apos;&#9;&#x10FFFF;&#xE000;'>&#65;&#x41;&#0000000065;&#x0000000000041;&apos;x</a>",
      "<a b='\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD\xC2\x85'>\xF4\x8F\xBF\xBF\xEE\x80\x80</a>",
  };
  const char* const malformed[] = {
      "", "x<a/>", " <?xml version=\"1.0\"?><a/>", "<?xml?><a/>", "<?xml version=\"2.0\"?><a/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>",
      "<?XML version=\"1.0\"?><a/>", "<a/><?xml version=\"1.0\"?>", "<!DOCTYPE a><a/>", "<a></b>", "<a><b></a></b>",
      "<a/><b/>", "<a/>t", "<a>&bogus;</a>", "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#;</a>", "<a>&#X41;</a>",
      "<a>]]></a>", "<a b='<'/>", "<a b='1'c='2'/>", "<a b='1' b='2'/>", "<a b/>", "<a b=1/>", "<1a/>", "<a><!-- -- --></a>",
      "<a><!-- ---></a>", "<![CDATA[x]]><a/>", "<a>\x01</a>", "<a>\xC3\x28</a>",
      "<a>\xC0\xAF</a>", "<a>\xED\xA0\x80</a>", "<a>\xF4\x90\x80\x80</a>", "<a>\xEF\xBF\xBE</a>", "<a", "<a>", "<a/><!-- x",
      "<a b='x\xED\xBF\xBF'/>", "<a>xy\xEF\xBF\xBF</a>", "<a>x\xE0\x80\x80</a>", "<a>x\xF0\x80\x80\x80</a>",
      "<a>x\xC3</a>", "<a b='\xF8\x88\x80\x80\x80'/>", "<a>\xC3\xA9\x80</a>", "<a>x&#xFFFE;</a>",
      "<a b='&#1114112;'/>", "<a>&#x110000;</a>", "<a>&#xFFFFFFFFF;</a>", "<a>x&ltx;</a>",
      "<a b='&quot'/>", "<a>&#x41</a>",
      "<a\x0b b='1'/>", "</a>",
  };
  const auto read = [](const std::string& text, std::size_t piece) {
    reply::WellFormedXml xml;
    for (std::size_t i = 0; i < text.size(); i += piece) xml.Read(text.data() + i, std::min(piece, text.size() - i));
    return xml;
  };
  for (const char* text : good) {
    SCOPED_TRACE(text);
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(1000)}) {
      const reply::WellFormedXml xml = read(text, piece);
      EXPECT_EQ(xml.Result(), reply::Verdict::kGood) << piece << " at " << xml.Position();
      EXPECT_TRUE(xml.Complete()) << piece;
    }
  }
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    for (std::size_t piece : {std::size_t(1), std::size_t(1000)}) {
      const reply::WellFormedXml xml = read(text, piece);
      EXPECT_FALSE(xml.Complete()) << piece;
    }
  }
  // The NUL byte, written out, as the table above cannot hold it.
  EXPECT_EQ(read(std::string("<a>\0</a>", 8), 1).Result(), reply::Verdict::kMalformed);
}

// A flood is refused where it starts: at the second attribute without a blank before it, at the
// first vertical tab, at the 65th attribute of an element or the 65th declaration of a reply.
TEST(ReplyChecksTest, FloodsAreRefusedWhereTheyStart) {
  const auto refusal = [](const std::string& text) {
    reply::WellFormedXml xml;
    xml.Read(text.data(), text.size());
    return std::make_pair(xml.Result(), xml.Position());
  };
  std::string glued = "<a";
  std::string spaced = "<a";
  std::string declared = "<a";
  for (int i = 0; i < 80000; ++i) {
    glued += (i == 0 ? " a" : "a") + std::to_string(i) + "=\"0\"";
    spaced += " a" + std::to_string(i) + "='0'";
    declared += " xmlns:p" + std::to_string(i) + "='u'";
  }
  EXPECT_EQ(refusal(glued), std::make_pair(reply::Verdict::kMalformed, std::uint64_t{10}));
  EXPECT_EQ(refusal("<a\x0b" "a0='0'/>"), std::make_pair(reply::Verdict::kMalformed, std::uint64_t{3}));
  const auto [spacedVerdict, spacedAt] = refusal(spaced);
  EXPECT_EQ(spacedVerdict, reply::Verdict::kOverBound);
  EXPECT_LT(spacedAt, 1000u);
  const auto [declaredVerdict, declaredAt] = refusal(declared);
  EXPECT_EQ(declaredVerdict, reply::Verdict::kOverBound);
  EXPECT_LT(declaredAt, 2000u);
  // Declarations count over the whole reply, four to an element.
  std::string spread = "<r>";
  for (int i = 0; i < 20; ++i) spread += "<s xmlns:a='1' xmlns:b='2' xmlns:c='3' xmlns:d='4'/>";
  EXPECT_EQ(refusal(spread).first, reply::Verdict::kOverBound);
}

// The head check on its own: heads it reads to their end (the body's first byte not taken), and
// heads it refuses, whatever pieces the bytes arrive in.
TEST(ReplyChecksTest, TheHeadCheckReadsHttpHeadsAndRefusesTheRest) {
  const struct {
    const char* head;
    int status;
  } good[] = {
      {"HTTP/1.1 200 OK\r\n\r\n", 200},
      {"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 3\r\n\r\n", 500},
      {"HTTP/1.1 200\r\nX-Odd: \t\xC3\xA9 v\r\nA!#$%&'*+-.^_`|~9:x\r\n\r\n", 200},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nA: b\r\n\r\n", 404},
      {"HTTP/1.1 199 Early\r\n\r\n", 199},
  };
  const char* const broken[] = {
      "<?xml version=\"1.0\"?>", "<a/>", " HTTP/1.1 200 OK\r\n\r\n", "\xEF\xBB\xBFHTTP/1.1 200 OK\r\n\r\n",
      "\x1F\x8B", "HTTP/2 200 OK\r\n\r\n", "HTTP/1.x 200 OK\r\n\r\n", "HTTP/1.1 4294967496 OK\r\n\r\n",
      "HTTP/1.1 20 OK\r\n\r\n", "HTTP/1.1 2000 OK\r\n\r\n", "HTTP/1.1 600 OK\r\n\r\n", "HTTP/1.1 099 OK\r\n\r\n",
      "HTTP/1.1 200OK\r\n\r\n", "HTTP/1.1  200 OK\r\n\r\n", "HTTP/1.1 200 OK\n\r\n", "HTTP/1.1 200 OK\r\r\n",
      "HTTP/1.1 200 O\x01K\r\n\r\n", "HTTP/1.1 200 OK\r\nA: b\n\r\n", "HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n",
      "HTTP/1.1 200 OK\r\n: b\r\n\r\n", "HTTP/1.1 200 OK\r\nA b: c\r\n\r\n", "HTTP/1.1 200 OK\r\nA : c\r\n\r\n",
      "HTTP/1.1 200 OK\r\nA: \x7F\r\n\r\n", "HTTP/1.1 200 OK\r\n\n", "HTTP/1.1 100 Continue\r\n\r\n<a/>",
  };
  const auto read = [](const std::string& text, std::size_t piece, std::size_t* used) {
    reply::HttpHead head;
    *used = 0;
    for (std::size_t i = 0; i < text.size() && !head.Ended() && !head.Broken(); i += piece) {
      std::size_t n = 0;
      head.Read(text.data() + i, std::min(piece, text.size() - i), &n);
      *used += n;
    }
    return head;
  };
  for (const auto& row : good) {
    SCOPED_TRACE(row.head);
    const std::string text = std::string(row.head) + "<body/>";
    for (std::size_t piece : {std::size_t(1), std::size_t(5), std::size_t(1000)}) {
      std::size_t used = 0;
      const reply::HttpHead head = read(text, piece, &used);
      EXPECT_TRUE(head.Ended()) << piece;
      EXPECT_EQ(head.Status(), row.status) << piece;
      EXPECT_EQ(used, std::strlen(row.head)) << piece;
    }
  }
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    for (std::size_t piece : {std::size_t(1), std::size_t(1000)}) {
      std::size_t used = 0;
      const reply::HttpHead head = read(text, piece, &used);
      EXPECT_TRUE(head.Broken()) << piece;
      EXPECT_FALSE(head.Ended()) << piece;
    }
  }
}

// The chunked framing: data handed over piece by piece, the end only at the chunk of size 0, and
// framings the runtime might read another way refused.
TEST(ReplyChecksTest, TheChunkedFramingEndsOnlyAtItsLastChunk) {
  const auto read = [](const std::string& raw, std::size_t piece, std::string* data) {
    reply::ChunkedBody chunks;
    for (std::size_t i = 0; i < raw.size(); i += piece)
      chunks.Read(raw.data() + i, std::min(piece, raw.size() - i),
                  [data](const char* bytes, std::size_t n) { data->append(bytes, n); });
    return chunks;
  };
  for (std::size_t piece : {std::size_t(1), std::size_t(100)}) {
    std::string data;
    reply::ChunkedBody whole = read("3\r\nabc\r\nA;ext=1\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n", piece, &data);
    EXPECT_TRUE(whole.Ended());
    EXPECT_EQ(data, "abc0123456789");
    data.clear();
    EXPECT_FALSE(read("3\r\nabc\r\n", piece, &data).Ended());
    for (const char* broken : {"x\r\n", "3\r\nabcd\r\n0\r\n\r\n", "3\nabc\r\n0\r\n\r\n", "123456789\r\n", "\r\n"}) {
      data.clear();
      const reply::ChunkedBody chunks = read(broken, piece, &data);
      EXPECT_TRUE(chunks.Broken()) << broken;
      EXPECT_FALSE(chunks.Ended()) << broken;
    }
  }
}

}  // namespace
