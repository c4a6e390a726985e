// The proxy against the loopback content server: what goes on the wire, the outcomes of a call
// and the context methods.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"

using qvtest::ContentServer;
using qvtest::Json;

namespace {

// SetUp puts this path behind the server's address, and tests compare it with the path a request
// arrived on and with the end of the default endpoint.
const char kServicePath[] = "/quillworks/services/indesignfolionetservice.asmx";

// Looks through the recorded [name, value] pairs without regard to case, as HTTP header names have
// none, and gives the first match. A header that was not sent gives an empty string, so comparing
// with "" is how the tests check that one is absent.
std::string Header(const Json& record, const std::string& name) {
  for (const Json& pair : record["headers"].AsArray())
    if (strcasecmp(pair[0].AsString().c_str(), name.c_str()) == 0) return pair[1].AsString();
  return std::string();
}

// Keeps the names as spelled, in the order received and with repeats, so that comparing the whole
// list also catches an extra, missing or reordered header.
std::vector<std::string> HeaderNames(const Json& record) {
  std::vector<std::string> names;
  for (const Json& pair : record["headers"].AsArray()) names.push_back(pair[0].AsString());
  return names;
}

// Each test gets a proxy of its own but shares the server with the others. Tests either log in, so
// that their calls depend on the session cookie, or call server.Open(), after which calls succeed
// without a login.
class ProxyTest : public ::testing::Test {
 protected:
  // The reset comes first because scripts, sessions and recorded requests would otherwise carry
  // over from the test before.
  void SetUp() override {
    server.Reset();
    // kServicePath starts with a slash, so the last character of the server's URL is cut off to
    // avoid a double one.
    endpoint = server.Url().substr(0, server.Url().size() - 1) + kServicePath;
    proxy = std::make_unique<InDesignFolionetServiceSoapProxy>();
    // The proxy keeps this pointer and not the text, so endpoint must stay alive and unchanged
    // while calls are made.
    proxy->soap_endpoint = endpoint.c_str();
  }

  // Returns the status of the call; the service's own answer goes to lastLogInResult, because a
  // call can succeed on the wire and still carry a refusal. The credentials are widened character
  // by character, which suits plain ASCII only.
  int LogIn(const char* user = "demo", const char* password = "demo-password") {
    _ns1__LogIn request;
    request.username = std::wstring(user, user + std::strlen(user));
    request.password = std::wstring(password, password + std::strlen(password));
    _ns1__LogInResponse response;
    // Neither success nor the field's starting value, so a 0 afterwards shows that the call wrote
    // the result.
    response.LogInResult = 7;
    const int status = proxy->LogIn(&request, response);
    lastLogInResult = response.LogInResult;
    return status;
  }

  // Returns the status and, if asked, hands out the response field whatever the status was, so
  // tests can see what a failed call did to the response.
  int GetParentID(const std::wstring& itemID, std::wstring* result = nullptr) {
    _ns1__GetParentID request;
    request.username = L"demo";
    request.itemID = itemID;
    _ns1__GetParentIDResponse response;
    // Tells apart a response that was reset (empty afterwards) from one the call never touched
    // (this text is still there).
    response.GetParentIDResult = L"left by the caller";
    const int status = proxy->GetParentID(&request, response);
    if (result) *result = response.GetParentIDResult;
    return status;
  }

  // The latest recorded request of an operation; call it after the proxy call it is meant to look
  // at, since a further call to the same operation replaces what it finds.
  Json Last(const std::string& op) {
    Json records = server.Requests(op);
    EXPECT_GT(records.size(), 0u);
    return records[records.size() - 1];
  }

  ContentServer& server = qvtest::SharedContentServer();
  // Declared before proxy and so destroyed after it, because the proxy points into this string.
  std::string endpoint;
  std::unique_ptr<InDesignFolionetServiceSoapProxy> proxy;
  int lastLogInResult = -99;
};

TEST_F(ProxyTest, PostsTheEnvelopeWithExactlyTheServiceHeaders) {
  ASSERT_EQ(LogIn(), SOAP_OK);
  EXPECT_EQ(lastLogInResult, 0);

  const Json record = Last("LogIn");
  EXPECT_EQ(record["method"].AsString(), "POST");
  EXPECT_EQ(record["path"].AsString(), kServicePath);
  // The same action goes out twice: as a parameter of the content type, where SOAP 1.2 has it, and
  // in the SOAPAction header of SOAP 1.1.
  const std::string action = std::string(QV_SERVICE_NAMESPACE) + "LogIn";
  EXPECT_EQ(Header(record, "Content-Type"), "application/soap+xml; charset=utf-8; action=\"" + action + "\"");
  EXPECT_EQ(Header(record, "SOAPAction"), "\"" + action + "\"");
  EXPECT_EQ(Header(record, "Connection"), "close");
  EXPECT_EQ(Header(record, "User-Agent"), "gSOAP/2.8");
  EXPECT_EQ(Header(record, "Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(Header(record, "Content-Length"), std::to_string(record["body"].AsString().size()));
  // The full list pins the order as well, and leaves no room for a Cookie header before a session
  // exists.
  EXPECT_EQ(HeaderNames(record), (std::vector<std::string>{"Host", "User-Agent", "Content-Type", "Content-Length",
                                                            "Connection", "SOAPAction"}));
  EXPECT_EQ(Header(record, "Accept-Encoding"), "");
  EXPECT_TRUE(record["in_order"].AsBool());
  EXPECT_TRUE(record["problems"].AsArray().empty());
  EXPECT_EQ(record["soap_version"].AsString(), "1.2");
  // Null means the envelope had no header element at all; an empty header element is recorded as
  // an empty string instead.
  EXPECT_TRUE(record["soap_header"].IsNull());
  const std::string body = record["body"].AsString();
  EXPECT_NE(body.find("<ns1:LogIn><ns1:username>demo</ns1:username><ns1:password>demo-password</ns1:password>"
                      "</ns1:LogIn>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find(std::string("xmlns:ns1=\"") + QV_SERVICE_NAMESPACE + "\""), std::string::npos);
}

// The session here comes from a real login, not from server.Open(), so the second GetParentID
// succeeds only if the proxy kept the cookie of the login's reply and sent it along.
TEST_F(ProxyTest, SendsTheSessionCookieBackAfterLogIn) {
  EXPECT_NE(GetParentID(L"page-2"), SOAP_OK);  // no session yet: the server answers a fault
  EXPECT_FALSE(Last("GetParentID")["cookies"].Has("QvSession"));

  ASSERT_EQ(LogIn(), SOAP_OK);
  std::wstring parent;
  ASSERT_EQ(GetParentID(L"page-2", &parent), SOAP_OK);
  EXPECT_EQ(parent, L"doc-brochure-pages");
  const Json record = Last("GetParentID");
  EXPECT_TRUE(record["cookies"].Has("QvSession"));
  EXPECT_NE(Header(record, "Cookie").find("QvSession="), std::string::npos);
}

TEST_F(ProxyTest, UsesTheDefaultEndpointOnlyWhileNoneIsSetAndKeepsAGivenOne) {
  auto fresh = std::make_unique<InDesignFolionetServiceSoapProxy>();
  EXPECT_EQ(fresh->soap_endpoint, nullptr);
  // An endpoint given to the four-argument form stays for the calls that follow.
  _ns1__LogIn request;
  request.username = L"demo";
  request.password = L"demo-password";
  _ns1__LogInResponse response;
  // The null action stands for the operation's own; only the endpoint is given.
  ASSERT_EQ(fresh->LogIn(endpoint.c_str(), nullptr, &request, response), SOAP_OK);
  // Compares pointers, not text: the proxy holds on to the caller's string, which has to outlive
  // the calls that follow.
  EXPECT_EQ(fresh->soap_endpoint, endpoint.c_str());
  _ns1__GetLanguageAsString languages;
  languages.username = L"demo";
  _ns1__GetLanguageAsStringResponse languagesResponse;
  ASSERT_EQ(fresh->GetLanguageAsString(&languages, languagesResponse), SOAP_OK);
  EXPECT_EQ(languagesResponse.GetLanguageAsStringResult, L"English|Deutsch");
  // Both calls reached this server, so the second one, which named no endpoint, used the one given
  // to the first.
  EXPECT_EQ(server.Requests().size(), 2u);

  // A proxy nobody pointed anywhere goes to the default endpoint and keeps it.
  auto unset = std::make_unique<InDesignFolionetServiceSoapProxy>();
  _ns1__GetLanguageAsStringResponse unsetResponse;
  // Bounds the wait in seconds, since nothing is known about what answers at the default endpoint.
  // For the same reason the status of the call below is not looked at.
  unset->connect_timeout = 5;
  unset->GetLanguageAsString(&languages, unsetResponse);
  ASSERT_NE(unset->soap_endpoint, nullptr);
  EXPECT_STREQ(unset->soap_endpoint, InDesignFolionetServiceSoapProxy::kDefaultEndpoint);
  // Holds when the path is the very end of the default endpoint: the path has 49 characters, so if
  // it is found at offset 16, the whole endpoint must be 65 long.
  EXPECT_EQ(std::string(InDesignFolionetServiceSoapProxy::kDefaultEndpoint).find(kServicePath) + std::strlen(kServicePath),
            std::strlen(InDesignFolionetServiceSoapProxy::kDefaultEndpoint));
}

TEST_F(ProxyTest, AGivenActionGoesOnTheWireInsteadOfTheOperationsOwn) {
  _ns1__GetParentID request;
  _ns1__GetParentIDResponse response;
  const std::string other = std::string(QV_SERVICE_NAMESPACE) + "GetItemNameByID";
  // The server refuses an action that names another operation.
  EXPECT_NE(proxy->GetParentID(nullptr, other.c_str(), &request, response), SOAP_OK);
  // Looked up without an operation name, because the action and the body of this request name two
  // different operations.
  const Json record = Last("");
  EXPECT_EQ(Header(record, "SOAPAction"), "\"" + other + "\"");
}

TEST_F(ProxyTest, EchoesAReceivedHeaderAsAnEmptyHeaderUntilNoHeader) {
  server.Open();
  // A script shapes one reply; the call after it gets an ordinary one again.
  server.Script(R"({"op": "GetParentID", "soap_header": "<ns1:Ticket>7</ns1:Ticket>"})");
  ASSERT_EQ(GetParentID(L"page-2"), SOAP_OK);
  EXPECT_NE(proxy->soap_header(), nullptr);
  // The request was written before the header arrived, so only the next call can echo it.
  EXPECT_TRUE(Last("GetParentID")["soap_header"].IsNull());

  ASSERT_EQ(GetParentID(L"page-3"), SOAP_OK);
  const Json echoed = Last("GetParentID");
  ASSERT_FALSE(echoed["soap_header"].IsNull());
  // The Ticket element is not sent back: the echo is a header element with nothing in it.
  EXPECT_EQ(echoed["soap_header"].AsString(), "");
  EXPECT_NE(echoed["body"].AsString().find("<SOAP-ENV:Header></SOAP-ENV:Header>"), std::string::npos);

  // That reply carried no header; the one before is gone, and nothing is echoed any more.
  EXPECT_EQ(proxy->soap_header(), nullptr);
  ASSERT_EQ(GetParentID(L"page-3"), SOAP_OK);
  EXPECT_TRUE(Last("GetParentID")["soap_header"].IsNull());

  // An empty header in a reply is enough to set off the echo, so soap_noheader() has to drop it
  // before the next call.
  server.Script(R"({"op": "GetParentID", "soap_header": ""})");
  ASSERT_EQ(GetParentID(L"page-2"), SOAP_OK);
  proxy->soap_noheader();
  ASSERT_EQ(GetParentID(L"page-2"), SOAP_OK);
  EXPECT_TRUE(Last("GetParentID")["soap_header"].IsNull());
}

TEST_F(ProxyTest, ReadsASoap11ReplyAndKeepsWritingSoap12) {
  server.Open();
  server.Script(R"({"op": "GetParentID", "soap_version": "1.1", "reply": {"GetParentIDResult": "from 1.1"}})");
  std::wstring parent;
  ASSERT_EQ(GetParentID(L"page-2", &parent), SOAP_OK);
  EXPECT_EQ(parent, L"from 1.1");

  // The runtime starts every request from the installed namespace table again.
  ASSERT_EQ(GetParentID(L"page-2", &parent), SOAP_OK);
  EXPECT_EQ(parent, L"doc-brochure-pages");
  Json record = Last("GetParentID");
  EXPECT_EQ(record["soap_version"].AsString(), "1.2");
  // Searching backwards from position 0 can only match at the start, which makes this a test for a
  // prefix; the action that follows is left open.
  EXPECT_EQ(Header(record, "Content-Type").rfind("application/soap+xml; charset=utf-8; action=", 0), 0u);

  // Initialising again clears the endpoint, so it must be set once more before the next call.
  // Version 2 is the runtime's number for SOAP 1.2.
  proxy->InDesignFolionetServiceSoapProxy_init(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT);
  EXPECT_EQ(proxy->soap_endpoint, nullptr);
  EXPECT_EQ(proxy->version, 2);
  proxy->soap_endpoint = endpoint.c_str();
  ASSERT_EQ(GetParentID(L"page-2"), SOAP_OK);
  record = Last("GetParentID");
  EXPECT_EQ(record["soap_version"].AsString(), "1.2");
  EXPECT_EQ(Header(record, "Accept-Encoding"), "");
}

// All the failures run through one proxy in a row, so each step also shows that the error state of
// the one before does not leak into it.
TEST_F(ProxyTest, ReportsFaultsHttpErrorsAndBrokenRepliesAsStatusesAndResetsTheResponse) {
  server.Open();
  std::wstring result;

  server.Script(R"({"op": "GetParentID", "fault": {"code": "Receiver", "reason": "busy"}})");
  EXPECT_EQ(GetParentID(L"page-2", &result), SOAP_SVR_FAULT);
  EXPECT_EQ(result, L"");
  ASSERT_NE(proxy->soap_fault(), nullptr);
  ASSERT_NE(proxy->soap_fault_string(), nullptr);
  EXPECT_STREQ(proxy->soap_fault_string(), "busy");
  char text[1024] = {0};
  proxy->soap_sprint_fault(text, sizeof text);
  EXPECT_NE(std::strstr(text, "busy"), nullptr);

  // With a 404 the HTTP status wins over the fault in the body. With a 500 the fault's code
  // decides, as the prefixed faults further down show, and the bare 500 is returned only when
  // there is no fault to read.
  server.Script(R"({"op": "GetParentID", "fault": {"code": "Receiver", "reason": "busy"}, "http_status": 404})");
  EXPECT_EQ(GetParentID(L"page-2", &result), 404);
  EXPECT_EQ(result, L"");

  server.Script(R"({"op": "GetParentID", "http_status": 500})");
  EXPECT_EQ(GetParentID(L"page-2", &result), 500);
  EXPECT_EQ(result, L"");

  // At this level an empty Body is a success with an empty result. The service client above the
  // proxy reports the same reply as malformed.
  server.Script(R"({"op": "GetParentID", "body_xml": ""})");
  EXPECT_EQ(GetParentID(L"page-2", &result), SOAP_OK);
  EXPECT_EQ(result, L"");

  // A reply element of another operation makes the call return the HTTP status, so 200 here is a
  // failure: callers must compare with SOAP_OK and not take 200 for success.
  server.Script(R"({"op": "GetParentID", "body_xml": "<ns1:Other/>"})");
  EXPECT_EQ(GetParentID(L"page-2", &result), 200);

  server.Script(R"({"op": "GetParentID", "drop": true})");
  EXPECT_EQ(GetParentID(L"page-2", &result), SOAP_EOF);
  EXPECT_EQ(result, L"");

  // After all of that the proxy still makes ordinary calls.
  EXPECT_EQ(GetParentID(L"page-2", &result), SOAP_OK);
  EXPECT_EQ(result, L"doc-brochure-pages");
  // After a good call the fault string is null while soap_fault() still gives a pointer, so a
  // non-null soap_fault() does not mean that the last call failed.
  EXPECT_EQ(proxy->soap_fault_string(), nullptr);
  EXPECT_NE(proxy->soap_fault(), nullptr);
}

// Differs from a dropped connection, which empties the response: without a connection the caller's
// old value stays, so the status has to be checked before the result is used.
TEST_F(ProxyTest, ReportsAServerThatIsNotThereAsATransportError) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(qvtest::UnusedPort()) + kServicePath;
  proxy->soap_endpoint = closed.c_str();
  std::wstring result;
  EXPECT_EQ(GetParentID(L"page-2", &result), SOAP_TCP_ERROR);
  EXPECT_EQ(result, L"left by the caller");  // the reply was never read
}

TEST_F(ProxyTest, TheSecondBindingSendsTheSameRequestAndGivesTheSameResult) {
  server.Open();
  _ns1__GetItemNameByID request;
  request.username = L"demo";
  request.itemID = L"page-cover";
  // A negative index has to pass through both bindings unchanged; the server still answers it with
  // a name.
  request.languageIndex = -3;
  _ns1__GetItemNameByIDResponse first;
  _ns1__GetItemNameByIDResponse second;
  ASSERT_EQ(proxy->GetItemNameByID(&request, first), SOAP_OK);
  ASSERT_EQ(proxy->GetItemNameByID_(&request, second), SOAP_OK);
  EXPECT_EQ(first.GetItemNameByIDResult, second.GetItemNameByIDResult);
  EXPECT_FALSE(first.GetItemNameByIDResult.empty());
  const Json records = server.Requests("GetItemNameByID");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["body"].AsString(), records[1]["body"].AsString());
  EXPECT_EQ(Header(records[0], "Content-Type"), Header(records[1], "Content-Type"));
  EXPECT_EQ(Header(records[0], "SOAPAction"), Header(records[1], "SOAPAction"));
}

TEST_F(ProxyTest, CopyKeepsCookiesWithoutTheEndpointAndResetForgetsEverything) {
  ASSERT_EQ(LogIn(), SOAP_OK);
  ASSERT_NE(proxy->cookies, nullptr);

  // The caller owns the copy, hence the unique_ptr.
  std::unique_ptr<InDesignFolionetServiceSoapProxy> copy(proxy->copy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->soap_endpoint, nullptr);
  ASSERT_NE(copy->cookies, nullptr);
  EXPECT_STREQ(copy->cookies->name, "QvSession");
  // Compares the text of the values: the copy has to carry the same session, and the call below
  // proves that the server accepts it.
  EXPECT_STREQ(copy->cookies->value, proxy->cookies->value);
  // The copy makes calls of its own, in the same session and without Accept-Encoding.
  copy->soap_endpoint = endpoint.c_str();
  _ns1__GetParentID request;
  request.username = L"demo";
  request.itemID = L"page-2";
  _ns1__GetParentIDResponse response;
  ASSERT_EQ(copy->GetParentID(&request, response), SOAP_OK);
  EXPECT_EQ(response.GetParentIDResult, L"doc-brochure-pages");
  EXPECT_EQ(Header(Last("GetParentID"), "Accept-Encoding"), "");

  // Endpoint and cookies both go, so the proxy needs an endpoint again and the server sees a
  // client without a session.
  proxy->reset();
  EXPECT_EQ(proxy->soap_endpoint, nullptr);
  EXPECT_EQ(proxy->cookies, nullptr);
  EXPECT_EQ(proxy->version, 2);
  proxy->soap_endpoint = endpoint.c_str();
  EXPECT_NE(GetParentID(L"page-2"), SOAP_OK);  // no session any more
  const Json record = Last("GetParentID");
  EXPECT_FALSE(record["cookies"].Has("QvSession"));
  EXPECT_EQ(Header(record, "Accept-Encoding"), "");
  EXPECT_EQ(record["soap_version"].AsString(), "1.2");
}

// A fault's status follows its code: the server's own faults, and faults whose envelope is bound
// to another prefix than the one the client writes.
TEST_F(ProxyTest, AFaultGivesTheStatusOfItsCodeWhateverTheEnvelopePrefix) {
  server.Open();
  // The two tables below use the first two fields differently: scripted holds a fault code and a
  // SOAP version, prefixed holds an envelope prefix and a fault code.
  struct Case {
    const char* code;
    const char* version;
    int status;
  };
  // The code "ns1:Other" is none of the standard ones and falls back to the general SOAP_FAULT.
  const Case scripted[] = {
      {"Sender", "1.2", SOAP_CLI_FAULT},         {"Receiver", "1.2", SOAP_SVR_FAULT},
      {"MustUnderstand", "1.2", SOAP_MUSTUNDERSTAND}, {"VersionMismatch", "1.2", SOAP_VERSIONMISMATCH},
      {"Sender", "1.1", SOAP_CLI_FAULT},         {"Receiver", "1.1", SOAP_SVR_FAULT},
      {"ns1:Other", "1.2", SOAP_FAULT},
  };
  for (const Case& c : scripted) {
    SCOPED_TRACE(std::string(c.code) + " " + c.version);
    // For the first row the pieces join to {"op": "GetParentID", "fault": {"code": "Sender",
    // "version": "1.2", "reason": "no"}}.
    server.Script(std::string(R"({"op": "GetParentID", "fault": {"code": ")") + c.code + R"(", "version": ")" +
                  c.version + R"(", "reason": "no"}})");
    std::wstring result = L"stale";
    EXPECT_EQ(GetParentID(L"page-2", &result), c.status);
    EXPECT_EQ(result, L"");
    ASSERT_NE(proxy->soap_fault_string(), nullptr);
    EXPECT_STREQ(proxy->soap_fault_string(), "no");
  }
  const Case prefixed[] = {
      {"soap", "Sender", SOAP_CLI_FAULT},
      {"env", "Receiver", SOAP_SVR_FAULT},
      {"e", "MustUnderstand", SOAP_MUSTUNDERSTAND},
  };
  for (const Case& c : prefixed) {
    const std::string p = c.code;
    SCOPED_TRACE(p + ":" + c.version);
    // The quotes around the namespace carry a backslash because this text is placed inside a JSON
    // string. For the row with "env" the fault code reads env:Receiver, so the client has to
    // recognise it by the namespace and not by a fixed prefix.
    const std::string body = "<" + p + ":Envelope xmlns:" + p + "=\\\"http://www.w3.org/2003/05/soap-envelope\\\"><" + p +
                             ":Body><" + p + ":Fault><" + p + ":Code><" + p + ":Value>" + p + ":" + c.version +
                             "</" + p + ":Value></" + p + ":Code><" + p + ":Reason><" + p + ":Text>no</" + p +
                             ":Text></" + p + ":Reason></" + p + ":Fault></" + p + ":Body></" + p + ":Envelope>";
    server.Script(R"({"op": "GetParentID", "http_status": 500, "content_type": "application/soap+xml; charset=utf-8",)"
                  R"( "raw": ")" + body + R"("})");
    std::wstring result = L"stale";
    EXPECT_EQ(GetParentID(L"page-2", &result), c.status);
    EXPECT_EQ(result, L"");
    ASSERT_NE(proxy->soap_fault_string(), nullptr);
    EXPECT_STREQ(proxy->soap_fault_string(), "no");
  }
}

// Every operation of both bindings posts its own element with its own action and reads its own
// reply element, the eight that nobody sends included.
TEST_F(ProxyTest, EveryOperationOfBothBindingsExchangesItsOwnElements) {
  server.Open();
  std::vector<std::string> names;
  int failures = 0;
// The catalogue also lists fields; they expand to nothing here, so the requests go out with their
// fields as constructed.
#define QV_FIELD(name, type)
// Expands once for each operation in the catalogue. For GetParentID it declares _ns1__GetParentID
// and two _ns1__GetParentIDResponse, then calls GetParentID and GetParentID_, in that order.
// Failures are counted rather than asserted, so the run goes through the whole catalogue.
#define QV_OPERATION(k, Op, sent, REQ, RSP)                                           \
  {                                                                                   \
    _ns1__##Op request;                                                               \
    _ns1__##Op##Response first;                                                       \
    _ns1__##Op##Response second;                                                      \
    if (proxy->Op(&request, first) != SOAP_OK) ++failures;                           \
    if (proxy->Op##_(&request, second) != SOAP_OK) ++failures;                       \
    names.push_back(#Op);                                                             \
  }
#include "service_messages/OperationCatalogue.def"
  EXPECT_EQ(failures, 0);
  // Has to change along with the catalogue when an operation is added or removed.
  ASSERT_EQ(names.size(), 81u);
  const Json records = server.Requests();
  // Stops the test on a mismatch, because the loop below relies on exactly two records for each
  // name.
  ASSERT_EQ(records.size(), 2 * names.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Json& record = records[i];
    // The two calls of an operation follow each other, so records 0 and 1 belong to names[0], and
    // records 160 and 161 to names[80].
    const std::string& op = names[i / 2];
    EXPECT_EQ(record["op"].AsString(), op);
    EXPECT_EQ(Header(record, "SOAPAction"), "\"" + std::string(QV_SERVICE_NAMESPACE) + op + "\"");
    EXPECT_TRUE(record["in_order"].AsBool()) << op;
    EXPECT_EQ(record["status"].AsNumber(), 200) << op;
    // The closing bracket is part of the search, so an element whose name merely begins with this
    // operation's name does not match.
    EXPECT_NE(record["body"].AsString().find("<ns1:" + op + ">"), std::string::npos) << op;
  }
}

}  // namespace
