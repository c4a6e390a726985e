// The process-wide client and its session: re-pointing, the language index, the cookies of a log
// in, log out, the endpoint rule, HTTPS with server checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "PacedServer.h"
#include "service_bindings/ServiceNamespace.h"
#include "service_client/CallWaiting.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"
#include "tests/FailureConditions.h"

using qvtest::ClientTest;
using qvtest::ContentServer;
using qvtest::Json;

namespace {

PMString S(const char* utf8) { return PMString(utf8); }
PMString S(const std::string& utf8) { return PMString(utf8.c_str()); }
std::string T(const PMString& text) { return text.GetUTF8String(); }

const char kServicePath[] = "quillworks/services/indesignfolionetservice.asmx";

std::string LanguageIndexSent(const Json& record) {
  for (const Json& field : record["fields"].AsArray())
    if (field[0].AsString() == "languageIndex") return field[1].AsString();
  return "(none)";
}

class ClientSessionTest : public ClientTest {};

TEST_F(ClientSessionTest, OneClientIsRePointedByEveryGetServiceClient) {
  ContentServer& second = qvtest::SharedContentServer("", 1);
  second.Reset();
  second.Open();
  ServiceClient* first = GetServiceClient(S("demo"), 0, S(server.Url()), S("/p"), S("127.0.0.1"));
  ASSERT_EQ(first->LogIn(S("demo-password")).value(), kTrue);
  EXPECT_EQ(first->GetEndpoint(), server.Url() + kServicePath);

  ServiceClient* again = GetServiceClient(S("editor"), 1, S(second.Url()), S("/q"), S("localhost"));
  EXPECT_EQ(again, first);
  EXPECT_EQ(T(again->GetUserName()), "editor");
  EXPECT_EQ(again->GetLanguageIndex(), 1);
  EXPECT_EQ(T(again->GetProjectFolder()), "/q");
  EXPECT_EQ(T(again->GetServerHost()), "localhost");
  EXPECT_EQ(again->GetEndpoint(), second.Url() + kServicePath);
  EXPECT_STREQ(again->GetProxy().soap_endpoint, again->GetEndpoint().c_str());
  // The first server's session stays in the context.
  ASSERT_NE(again->GetProxy().cookies, nullptr);
  EXPECT_STREQ(again->GetProxy().cookies->name, "QvSession");

  EXPECT_EQ(T(again->GetLanguageAsString().value()), "English|Deutsch");
  EXPECT_EQ(server.Requests("GetLanguageAsString").size(), 0u);
  const Json record = second.Requests("GetLanguageAsString")[0];
  EXPECT_EQ(record["fields"][0][1].AsString(), "editor");
}

TEST_F(ClientSessionTest, TheLanguageIndexTravelsAsItsLow16BitsWithTheirSign) {
  server.Open();
  ServiceClient* client = Client(32768);
  EXPECT_EQ(client->GetLanguageIndex(), -32768);
  EXPECT_TRUE(client->GetParentID(S("page-2")).Done());
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "-32768");
  // GetLanguageByIndex sends its own argument whole.
  EXPECT_TRUE(client->GetLanguageByIndex(32768).Done());
  EXPECT_EQ(LanguageIndexSent(Last("GetLanguageByIndex")), "32768");

  EXPECT_TRUE(Client(-1)->GetParentID(S("page-2")).Done());
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "-1");
  EXPECT_TRUE(Client(65536 + 5)->GetParentID(S("page-2")).Done());
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "5");
}

TEST_F(ClientSessionTest, LogInPublishesEveryCookieOfTheContext) {
  server.Script(R"({"op": "LogIn", "headers": [["Set-Cookie", "B=2; Path=/quillworks"],
                                               ["Set-Cookie", "C=3; Path=/; Domain=127.0.0.1"],
                                               ["Set-Cookie", "D=4"]]})");
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  const std::string token = client->GetCookies().at("QvSession");
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(client->GetCookies().at("B"), "2");
  EXPECT_EQ(client->GetCookies().at("C"), "3");
  EXPECT_EQ(client->GetCookies().size(), 4u);

  // name|value|path|domain, each cookie followed by ",", in the order of the context's list; the
  // path as the server set it, a path or domain the server did not set as "".
  EXPECT_EQ(environment.options.at("CookiesCollection"),
            "B|2|/quillworks|,C|3|/|127.0.0.1,D|4||,QvSession|" + token + "|/|,");

  // A second log in without log out: the server's new session replaces the context's cookie; the
  // map keeps the value it had.
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  EXPECT_EQ(client->GetCookies().at("QvSession"), token);
  EXPECT_EQ(environment.options.at("CookiesCollection").find("QvSession|" + token), std::string::npos);
  // Later requests carry the session.
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
}

TEST_F(ClientSessionTest, ACookieShowsThePathOfItsLastSetting) {
  server.Open();
  // A comma in an expiry date belongs to the date.
  server.Script(R"({"op": "LogIn", "reply": {"LogInResult": 0}, "headers": [
      ["Set-Cookie", "E=5; Expires=Wed, 09 Jun 2100 10:18:14 GMT"], ["Set-Cookie", "F=6; path=/f"],
      ["Set-Cookie", "G=7; Path=/quillworks/services/indesignfolionetservice.asmx"]]})");
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("pw")).value(), kTrue);
  EXPECT_EQ(environment.options.at("CookiesCollection"),
            "E|5||,F|6|/f|,G|7|/quillworks/services/indesignfolionetservice.asmx|,");
  // The same cookie set again without a path shows none; set with one, shows it again.
  server.Script(R"({"op": "LogIn", "reply": {"LogInResult": 0}, "headers": [["Set-Cookie", "G=8"]]})");
  ASSERT_EQ(client->LogIn(S("pw")).value(), kTrue);
  EXPECT_NE(environment.options.at("CookiesCollection").find("G|8||,"), std::string::npos);
  server.Script(R"({"op": "LogIn", "reply": {"LogInResult": 0},
                    "headers": [["Set-Cookie", "E=9; Path=/quillworks/services/indesignfolionetservice.asmx"]]})");
  ASSERT_EQ(client->LogIn(S("pw")).value(), kTrue);
  EXPECT_NE(environment.options.at("CookiesCollection").find("E|9|/quillworks/services/indesignfolionetservice.asmx|,"),
            std::string::npos);
}

TEST_F(ClientSessionTest, TwoCookiesOfOneNameAreBothListedAndTheFirstValueIsKept) {
  server.Open();
  server.Script(R"({"op": "LogIn", "reply": {"LogInResult": 0},
                    "headers": [["Set-Cookie", "A=1; Path=/x"], ["Set-Cookie", "A=2; Path=/y"]]})");
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("pw")).value(), kTrue);
  // The walk goes from the head of the context's list; the first cookie of a name sets the map.
  const soap_cookie* head = client->GetProxy().cookies;
  ASSERT_NE(head, nullptr);
  ASSERT_NE(head->next, nullptr);
  EXPECT_EQ(client->GetCookies().size(), 1u);
  EXPECT_EQ(client->GetCookies().at("A"), head->value);
  const std::string text = environment.options.at("CookiesCollection");
  EXPECT_TRUE(text == "A|1|/x|,A|2|/y|," || text == "A|2|/y|,A|1|/x|,") << text;
  EXPECT_EQ(text.substr(0, 2 + std::string(head->value).size()), std::string("A|") + head->value);
}

TEST_F(ClientSessionTest, AFailedLogInStillRewritesTheCookieText) {
  environment.options["CookiesCollection"] = "stale,";
  const std::string closed = "http://127.0.0.1:" + std::to_string(qvtest::UnusedPort()) + "/";
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(closed), S(""), S(""));
  EXPECT_EQ(qvtest::FailureValueOf(client->LogIn(S("demo-password"))), kFalse);
  EXPECT_EQ(environment.options.at("CookiesCollection"), "");

  ServiceClient* same = Client();
  EXPECT_EQ(same, client);
  EXPECT_EQ(same->LogIn(S("wrong")).value(), kFalse);
  EXPECT_EQ(environment.stores, 2);
  EXPECT_EQ(environment.options.at("CookiesCollection"), "");
}

TEST_F(ClientSessionTest, LogOutEndsTheSessionAndTheNextClientStartsWithoutCookies) {
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  EXPECT_EQ(server.Control("GET", "sessions").size(), 1u);
  static_cast<void>(client->LogOut());
  EXPECT_EQ(server.Control("GET", "sessions").size(), 0u);
  const Json logOut = Last("LogOut");
  EXPECT_TRUE(logOut["cookies"].Has("QvSession"));
  EXPECT_EQ(logOut["fields"].size(), 1u);

  ServiceClient* fresh = Client();
  EXPECT_EQ(fresh->GetProxy().cookies, nullptr);
  EXPECT_TRUE(fresh->GetCookies().empty());
  EXPECT_EQ(T(qvtest::FailureValueOf(fresh->GetParentID(S("page-2")))), "");  // the server wants a session again
  EXPECT_FALSE(Last("GetParentID")["cookies"].Has("QvSession"));

  // The one-step form logs out through a client it fetches itself.
  ASSERT_EQ(fresh->LogIn(S("demo-password")).value(), kTrue);
  static_cast<void>(LogOutServiceClient(S("demo"), S(server.Url())));
  EXPECT_EQ(server.Control("GET", "sessions").size(), 0u);
  EXPECT_EQ(server.Requests("LogOut").size(), 2u);
}

TEST_F(ClientSessionTest, OnlyAPlainAsciiHttpUrlIsEverConnectedTo) {
  server.Open();
  const std::string good = server.Url();
  const std::string refused[] = {
      good + "caf\xC3\xA9/",                 // U+00E9 would narrow to the byte 0xE9
      good + "\xE4\xB8\xAD/",                // U+4E2D would narrow to "-"
      good + " " + good,                     // a blank makes a list of endpoints
      good.substr(0, good.size() - 1) + "\t/",
      "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
      "127.0.0.1:" + std::to_string(server.port()) + "/",
      "http://",
      "",
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(url), S(""), S(""));
    EXPECT_EQ(client->GetEndpoint(), "");
    EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
    EXPECT_EQ(qvtest::FailureValueOf(client->GetUserDefaultLanguage()), -1);
    EXPECT_EQ(qvtest::FailureValueOf(client->LogIn(S("demo-password"))), kFalse);
  }
  EXPECT_EQ(server.Requests().size(), 0u);
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(good), S(""), S(""));
  EXPECT_EQ(client->GetEndpoint(), good + kServicePath);
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
  // An "https" URL is built the same way.
  EXPECT_EQ(GetServiceClient(S("demo"), 0, S("https://host.example:8443/"), S(""), S(""))->GetEndpoint(),
            std::string("https://host.example:8443/") + kServicePath);
  // The scheme is read without regard to case and written in lower case.
  EXPECT_EQ(GetServiceClient(S("demo"), 0, S("HTTPS://host.example:8443/"), S(""), S(""))->GetEndpoint(),
            std::string("https://host.example:8443/") + kServicePath);
  client = GetServiceClient(S("demo"), 0, S("HtTp://" + good.substr(7)), S(""), S(""));
  EXPECT_EQ(client->GetEndpoint(), good + kServicePath);
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
}

// A user name and password written into the URL are no part of the endpoint: the client never
// sends them (the runtime would send them as Basic authorization, in clear text over http, and
// keep them for the next server the client is pointed at).
TEST_F(ClientSessionTest, AUrlsUserNameAndPasswordAreNeverSent) {
  qvtest::PacedServer first({"", 0}, {1 << 20, std::chrono::milliseconds(0)});
  qvtest::PacedServer second({"", 0}, {1 << 20, std::chrono::milliseconds(0)});
  const std::string withUser = "http://demo:secret@" + first.Url("").substr(7);
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(withUser), S(""), S(""));
  EXPECT_EQ(client->GetEndpoint(), first.Url("") + kServicePath);
  EXPECT_TRUE(client->GetParentID(S("page-2")).Failed());  // the peer answers nothing
  client = GetServiceClient(S("demo"), 0, S(second.Url("")), S(""), S(""));
  EXPECT_TRUE(client->GetParentID(S("page-2")).Failed());
  for (const qvtest::PacedServer* peer : {&first, &second}) {
    const std::vector<std::string> requests = peer->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos) << requests[0];
    EXPECT_EQ(requests[0].find("secret"), std::string::npos) << requests[0];
  }
}

TEST_F(ClientSessionTest, CallsAreBoundedInTimeAndSize) {
  InDesignFolionetServiceSoapProxy& proxy = Client()->GetProxy();
  EXPECT_EQ(proxy.connect_timeout, 30);
  EXPECT_EQ(proxy.send_timeout, 120);
  EXPECT_EQ(proxy.recv_timeout, 120);
  EXPECT_EQ(proxy.transfer_timeout, 300);
  EXPECT_EQ(proxy.recv_maxlength, 32ull * 1024 * 1024);
  // A new client after log out starts from the defaults again.
  ServiceCallLimits shorter;
  shorter.callSeconds = 1;
  Client()->SetCallLimits(shorter);
  EXPECT_EQ(proxy.transfer_timeout, 1);
  qvtest::DiscardServiceClient();
  EXPECT_EQ(Client()->GetProxy().transfer_timeout, 300);
  EXPECT_EQ(Client()->GetCallLimits().callSeconds, 300);
}

const char kSoapContentType[] = "application/soap+xml; charset=utf-8";

std::string GetParentIDReply(const std::string& result) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\">"
         "<SOAP-ENV:Body><ns1:GetParentIDResponse><ns1:GetParentIDResult>" +
         result + "</ns1:GetParentIDResult></ns1:GetParentIDResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A server that took the connection and sent nothing within the call's time-outs is told apart
// from one that answered, closed the connection without a word, or could not be reached: only the
// first did not answer in time. A reply trickled past the call's bound did not come in time either.
TEST_F(ClientSessionTest, AServerThatDoesNotAnswerInTimeIsToldApartFromOneThatAnsweredOrWasNotReached) {
  qvtest::SilentLoopbackServer silent;
  ASSERT_FALSE(silent.Url().empty());
  qvtest::PacedServer trickle({GetParentIDReply(std::string(60, 'p')), 0, kSoapContentType},
                              {1, std::chrono::milliseconds(50)});
  const std::string closed = qvtest::ClosedLoopbackUrl();
  ASSERT_FALSE(closed.empty());
  ServiceCallLimits limits;
  limits.receiveSeconds = 1;
  limits.callSeconds = 2;
  const struct {
    const char* what;
    std::string url;
    const char* script;  // of the loopback content server, before the call
    bool timedOut;
    bool noServer;
  } cases[] = {
      {"silent", silent.Url(), nullptr, true, false},
      {"trickled past the call bound", trickle.Url(""), nullptr, true, false},
      {"closed without a word", server.Url(), R"({"op": "GetParentID", "drop": true})", false, false},
      {"reset", server.Url(), R"({"op": "GetParentID", "drop": "reset"})", false, false},
      {"answered with a fault", server.Url(), R"({"op": "GetParentID", "fault": {"code": "Receiver", "reason": "busy"}})", false, false},
      {"answered", server.Url(), nullptr, false, false},
      {"nobody listening", closed, nullptr, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Reset();
    if (c.script) server.Script(c.script);
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(c.url), S(""), S(""));
    client->SetCallLimits(limits);
    const auto start = std::chrono::steady_clock::now();
    const ServiceResult<PMString> parent = client->GetParentID(S("page-2"));
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(parent.Status() == CallStatus::kTimedOut, c.timedOut)
        << client->GetProxy().error << " " << std::chrono::duration<double>(spent).count();
    EXPECT_EQ(parent.Status() == CallStatus::kNoServer, c.noServer);
    EXPECT_NE(parent.Status(), CallStatus::kPastActionBound);
    if (c.timedOut) {
      EXPECT_TRUE(parent.Failed());
      EXPECT_GE(spent, std::chrono::seconds(1));
    }
  }
  // The silent server saw the client give up and close the connection.
  EXPECT_TRUE(qvtest::WaitUntil([&] { return silent.ClosedByClient() == silent.Accepted(); }));
  EXPECT_EQ(silent.Accepted(), 1);
}

// A call that waits for a silent server tells the waiting about once a second; the user stopping
// the wait ends the call at once as cancelled, and the end is told once. A wait never stopped ends
// at the read's time-out as before; a call answered at once tells nothing.
TEST_F(ClientSessionTest, AWaitTheUserStopsEndsTheCallAsCancelled) {
  struct Recorder : CallWaiting {
    explicit Recorder(size_t stop) : stopAfter(stop) {}
    bool Waited(int seconds, int boundSeconds) override {
      told.push_back(seconds);
      bound = boundSeconds;
      return told.size() < stopAfter;
    }
    void Ended() override { ++ended; }
    size_t stopAfter;
    std::vector<int> told;
    int bound = -1;
    int ended = 0;
  };
  struct Unset {
    ~Unset() { SetCallWaiting(nullptr); }
  } unset;
  qvtest::SilentLoopbackServer silent;
  ASSERT_FALSE(silent.Url().empty());
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(silent.Url()), S(""), S(""));
  ServiceCallLimits limits;
  limits.receiveSeconds = 30;
  limits.callSeconds = 60;
  client->SetCallLimits(limits);

  Recorder stopping(3);
  SetCallWaiting(&stopping);
  auto start = std::chrono::steady_clock::now();
  const ServiceResult<PMString> cancelled = client->GetParentID(S("page-2"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(cancelled.Status(), CallStatus::kCancelled);
  ASSERT_EQ(stopping.told.size(), 3u);
  EXPECT_TRUE(std::is_sorted(stopping.told.begin(), stopping.told.end()));
  EXPECT_GE(stopping.told.back(), 2);
  EXPECT_EQ(stopping.bound, 30);
  EXPECT_EQ(stopping.ended, 1);
  EXPECT_TRUE(qvtest::WaitUntil([&] { return silent.ClosedByClient() == silent.Accepted(); }));

  limits.receiveSeconds = 2;
  client->SetCallLimits(limits);
  Recorder patient(1000);
  SetCallWaiting(&patient);
  start = std::chrono::steady_clock::now();
  const ServiceResult<PMString> late = client->GetParentID(S("page-2"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(late.Status(), CallStatus::kTimedOut);
  EXPECT_FALSE(patient.told.empty());
  EXPECT_EQ(patient.ended, 1);

  Recorder idle(1);
  SetCallWaiting(&idle);
  client = GetServiceClient(S("demo"), 0, S(server.Url()), S(""), S(""));
  const ServiceResult<bool16> answered = client->LogIn(S("demo-password"));
  EXPECT_TRUE(answered.Done());
  EXPECT_EQ(answered.value(), kTrue);
  EXPECT_TRUE(idle.told.empty());
  EXPECT_EQ(idle.ended, 0);
}

TEST_F(ClientSessionTest, AReplyTrickledSlowerThanTheCallBoundEndsTheCall) {
  // Each byte comes well within the per-read time-out; the whole reply would take about 20 s.
  qvtest::PacedServer trickle({GetParentIDReply(std::string(60, 'p')), 0, kSoapContentType},
                              {1, std::chrono::milliseconds(50)});
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(trickle.Url("")), S(""), S(""));
  ServiceCallLimits limits;
  limits.receiveSeconds = 10;
  limits.callSeconds = 1;
  client->SetCallLimits(limits);
  EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
  EXPECT_NE(client->GetProxy().error, SOAP_OK);
  ASSERT_TRUE(trickle.WaitUntilAnswered());
  EXPECT_LT(trickle.BodyBytesSent(), trickle.BodySize());

  // The result read in time, the rest of the reply not: the call failed, and gives nothing of what
  // it read.
  const std::string result = GetParentIDReply("read");
  const std::string cut = result.substr(0, result.find("</ns1:GetParentIDResponse>"));
  // The rest, a piece every 100 ms, would take about two seconds.
  qvtest::PacedServer rest({cut + std::string(20 * cut.size(), ' ') + result.substr(cut.size()), 0, kSoapContentType},
                           {cut.size(), std::chrono::milliseconds(100)});
  client = GetServiceClient(S("demo"), 0, S(rest.Url("")), S(""), S(""));
  client->SetCallLimits(limits);
  EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
  EXPECT_NE(client->GetProxy().error, SOAP_OK);
  ASSERT_TRUE(rest.WaitUntilAnswered());
  EXPECT_LT(rest.BodyBytesSent(), rest.BodySize());

  // The same pace within the bound reads the whole reply.
  qvtest::PacedServer brief({GetParentIDReply("p"), 0, kSoapContentType}, {1, std::chrono::milliseconds(1)});
  client = GetServiceClient(S("demo"), 0, S(brief.Url("")), S(""), S(""));
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "p");
  ASSERT_TRUE(brief.WaitUntilAnswered());
  EXPECT_EQ(brief.BodyBytesSent(), brief.BodySize());
}

// The calls of one user action share one time bound (config.ini's "MaxActionSeconds"): each gets
// what is left of it, and once nothing is left every later call fails at once without a
// connection. The action names what it did not do; an action made inside it joins it; calls after
// it are made again.
TEST_F(ClientSessionTest, TheCallsOfOneUserActionAreBoundedTogether) {
  server.Open();
  server.Script(R"({"op": "GetParentID", "times": -1, "delay": 0.8})");
  environment.maxActionSeconds = "2";
  ServiceClient* client = Client();
  {
    ServiceAction action;
    EXPECT_TRUE(action.Started());
    EXPECT_EQ(action.Seconds(), 2);
    for (int i = 0; i < 10; ++i) static_cast<void>(client->GetParentID(S("page-2")).Status());  // done or cut
    const ServiceResult<PMString> past = client->GetParentID(S("page-2"));
    EXPECT_EQ(past.Status(), CallStatus::kPastActionBound);
    EXPECT_EQ(T(past.value()), "");
    EXPECT_TRUE(action.BoundPassed());
    ASSERT_EQ(action.NotDone().size(), 1u);
    EXPECT_EQ(action.NotDone()[0].first, "GetParentID");
    EXPECT_GE(action.NotDone()[0].second, 7);
    ServiceAction inner;
    EXPECT_FALSE(inner.Started());
    EXPECT_TRUE(inner.BoundPassed());
  }
  EXPECT_LE(server.Requests("GetParentID").size(), 4u);
  const ServiceResult<PMString> after = client->GetParentID(S("page-2"));
  EXPECT_EQ(T(after.value()), "doc-brochure-pages");
  EXPECT_EQ(after.Status(), CallStatus::kDone);
  {
    ServiceAction next;
    EXPECT_TRUE(next.Started());
    EXPECT_FALSE(next.BoundPassed());
    EXPECT_TRUE(next.NotDone().empty());
  }
  // Without the setting, or with one that is no whole number of seconds, the bound is five minutes.
  for (const char* setting : {"", "0", "-5", "1.5", "ten"}) {
    environment.maxActionSeconds = setting;
    EXPECT_EQ(ServiceAction().Seconds(), kDefaultActionSeconds) << setting;
  }
}

TEST_F(ClientSessionTest, AReplyLongerThanTheSizeBoundFailsTheCallCleanly) {
  server.Open();
  ServiceClient* client = Client();
  ServiceCallLimits limits;
  limits.maxReplyBytes = 64 * 1024;
  client->SetCallLimits(limits);
  const auto script = [&](std::size_t size) {
    server.Script(std::string(R"({"op": "GetParentID", "reply": {"GetParentIDResult": ")") + std::string(size, 'x') +
                  R"("}})");
  };
  // Just under the bound with the envelope and the HTTP headers, then just over it.
  script(limits.maxReplyBytes - 1024);
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()).size(), limits.maxReplyBytes - 1024) << client->GetProxy().error;
  script(limits.maxReplyBytes);
  EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
  EXPECT_NE(client->GetProxy().error, SOAP_OK) << client->GetProxy().error;
  server.Script(std::string(R"({"op": "GetUserDefaultLanguage", "reply_xml": "<ns1:GetUserDefaultLanguageResult>3)") +
                R"(</ns1:GetUserDefaultLanguageResult><ns1:padding>)" + std::string(limits.maxReplyBytes, 'x') +
                R"(</ns1:padding>"})");
  EXPECT_EQ(qvtest::FailureValueOf(client->GetUserDefaultLanguage()), -1);
  // The client goes on with ordinary calls.
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
}

// A reply that floods an element with namespace declarations or attributes is refused as it
// arrives, before the runtime parses it (whose search of an element's attributes takes time that
// grows with their square: 80,000 of them hold a call for minutes): the call fails with
// SOAP_OCCURS, the refusal's own status, within a call bound that parsing the reply would pass.
// A reply with as many declarations as a server sends, and one with many attributes spread over
// many elements, are read whole.
TEST_F(ClientSessionTest, AReplyFloodedWithDeclarationsOrAttributesIsRefusedBeforeItIsParsed) {
  server.Open();
  ServiceClient* client = Client();
  ServiceCallLimits limits;
  limits.callSeconds = 20;
  client->SetCallLimits(limits);
  const auto script = [&](const std::string& reply) {
    server.Script(std::string(R"({"op": "GetParentID", "raw": )") + qvtest::Json::Quote(reply) +
                  R"(, "content_type": ")" + kSoapContentType + R"("})");
  };
  const auto reply = [](const std::string& responseAttributes, const std::string& resultAttributes,
                        const std::string& before = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"
           " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE "\">"
           "<SOAP-ENV:Body><ns1:GetParentIDResponse" + responseAttributes + ">" + before +
           "<ns1:GetParentIDResult" + resultAttributes + ">flooded</ns1:GetParentIDResult>"
           "</ns1:GetParentIDResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  };
  std::string declarations, attributes, spread;
  for (int i = 0; i < 80000; ++i) declarations += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
  for (int i = 0; i < 80000; ++i) attributes += " a" + std::to_string(i) + "=\"x\"";
  // 80,000 declarations again, a few to each of many elements the reader skips.
  for (int i = 0; i < 20000; ++i) {
    std::string element = "<ns1:skip";
    for (int j = 0; j < 4; ++j) element += " xmlns:q" + std::to_string(j) + "=\"urn:" + std::to_string(i) + "\"";
    spread += element + "/>";
  }
  for (const std::string& flood : {reply(declarations, ""), reply("", attributes), reply("", "", spread),
                                   reply("", "\n\t a='1'\n b = \"2\"" + attributes)}) {
    script(flood);
    EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
    EXPECT_EQ(client->GetProxy().error, SOAP_OCCURS);
  }
  // Within the bounds: the declarations of an ordinary envelope, a few attributes on each of many
  // elements, and a value holding markup as text.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "<ns1:skip a=\"1\" b=\"2\" c=\"3\"/>";
  for (const std::string& ordinary :
       {reply(" xmlns=\"" QV_SERVICE_NAMESPACE "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", ""),
        reply("", " a=\"1\" b='2'", many)}) {
    script(ordinary);
    EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "flooded");
    EXPECT_EQ(client->GetProxy().error, SOAP_OK);
  }
  // The client goes on with ordinary calls.
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
}

// The records the runtime keeps in a context: its allocations and the objects it made.
std::size_t ContextRecords(const soap& context) {
  std::size_t count = 0;
  for (void* block = context.alist; block; block = *static_cast<void**>(block)) ++count;
  for (const soap_clist* object = context.clist; object; object = object->next) ++count;
  return count;
}

TEST_F(ClientSessionTest, ALongSessionKeepsNoMemoryPerCallAndStillEchoesAHeader) {
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  const soap& context = client->GetProxy();
  EXPECT_EQ(ContextRecords(context), 0u);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(T(client->GetItemNameByID(S("page-2")).value()), "Page 2");
  const std::size_t settled = ContextRecords(context);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(T(client->GetItemNameByID(S("page-2")).value()), "Page 2");
    ASSERT_EQ(client->GetUserDefaultLanguage().value(), 0);
  }
  EXPECT_EQ(ContextRecords(context), settled);
  EXPECT_EQ(settled, 0u);

  // A reply with a header: the next request carries the empty header, the one after that not.
  server.Script(R"({"op": "GetParentID", "soap_header": "<ns1:Ticket>7</ns1:Ticket>"})");
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
  EXPECT_TRUE(Last("GetParentID")["soap_header"].IsNull());
  EXPECT_EQ(ContextRecords(context), 1u);  // the header record of the next request
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
  ASSERT_FALSE(Last("GetParentID")["soap_header"].IsNull());
  EXPECT_EQ(Last("GetParentID")["soap_header"].AsString(), "");
  EXPECT_EQ(T(client->GetParentID(S("page-2")).value()), "doc-brochure-pages");
  EXPECT_TRUE(Last("GetParentID")["soap_header"].IsNull());
  EXPECT_EQ(ContextRecords(context), 0u);
}

TEST_F(ClientSessionTest, AFaultEndsTheCallWithTheStatusOfItsCode) {
  server.Open();
  ServiceClient* client = Client();
  server.Script(R"({"op": "GetParentID", "fault": {"code": "Sender", "reason": "no"}})");
  EXPECT_EQ(T(qvtest::FailureValueOf(client->GetParentID(S("page-2")))), "");
  EXPECT_EQ(client->GetProxy().error, SOAP_CLI_FAULT);
  server.Script(
      R"({"op": "GetUserDefaultLanguage", "http_status": 500, "content_type": "application/soap+xml; charset=utf-8",)"
      R"( "raw": "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>)"
      R"(<soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text>no</soap:Text>)"
      R"(</soap:Reason></soap:Fault></soap:Body></soap:Envelope>"})");
  EXPECT_EQ(qvtest::FailureValueOf(client->GetUserDefaultLanguage()), -1);
  EXPECT_EQ(client->GetProxy().error, SOAP_SVR_FAULT);
  // Nothing of the fault stays in the context after the call.
  EXPECT_EQ(client->GetProxy().fault, nullptr);
  EXPECT_EQ(ContextRecords(client->GetProxy()), 0u);
}

// HTTPS: the server's certificate must chain to a trusted CA and name the host.
class ClientTlsTest : public ::testing::Test {
 protected:
  void SetUp() override { previous = SetServiceClientEnvironment(&environment); }
  void TearDown() override {
    qvtest::DiscardServiceClient();
    SetServiceClientEnvironment(previous);
  }
  // The log in's result: done with true when the server let the user in.
  ServiceResult<bool16> LogInOver(ContentServer& server) {
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), S(""), S("localhost"));
    return client->LogIn(S("demo-password"));
  }

  qvtest::RecordingEnvironment environment;
  ServiceClientEnvironment* previous = nullptr;
};

TEST_F(ClientTlsTest, OnlyACertificateThatChainsToATrustedCaAndNamesTheHostIsAccepted) {
  enum class CaFile { kNone, kServersCa, kMissing };
  const struct {
    const char* what;
    const char* certificates;  // the server's kind of certificate
    CaFile caFile;             // what config.ini names
    bool trusted;
  } cases[] = {
      {"a server certified by the configured CA", "ca", CaFile::kServersCa, true},
      {"a self-signed certificate without a CA file", "self-signed", CaFile::kNone, false},
      {"a self-signed certificate even with the CA file", "self-signed", CaFile::kServersCa, false},
      {"a certificate for another host", "wrong-host", CaFile::kServersCa, false},
      {"a missing CA file trusts nothing more", "ca", CaFile::kMissing, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    ContentServer& server = qvtest::SharedContentServer(row.certificates);
    server.Reset();
    qvtest::DiscardServiceClient();
    environment.caFile = row.caFile == CaFile::kNone        ? ""
                         : row.caFile == CaFile::kServersCa ? server.CertDir() + "/ca.pem"
                                                            : server.CertDir() + "/missing.pem";
    if (row.trusted) {
      const ServiceResult<bool16> logIn = LogInOver(server);
      const bool loggedIn = logIn.Done() && *logIn == kTrue;
      EXPECT_TRUE(loggedIn);
      if (!loggedIn) continue;  // the rows after this one still run
      const Json record = server.Requests("LogIn")[0];
      EXPECT_TRUE(record["tls"].AsBool());
      ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), S(""), S("localhost"));
      const ServiceResult<PMString> parent = client->GetParentID(S("page-2"));
      EXPECT_EQ(T(parent.value()), "doc-brochure-pages");
      EXPECT_EQ(parent.Status(), CallStatus::kDone);
      continue;
    }
    const ServiceResult<bool16> refused = LogInOver(server);
    // Told as a certificate refused, not as a log in refused or a server not found.
    EXPECT_EQ(CallStatusName(refused.Status()), std::string(CallStatusName(CallStatus::kCertificateRefused)));
    EXPECT_EQ(refused.value(), kFalse);
    EXPECT_EQ(server.Requests().size(), 0u);
    if (row.caFile == CaFile::kNone) {
      // The server counts the refused handshake when it sees the client hang up, which may be
      // after the call has returned: wait for it, within a deadline.
      double failures = 0;
      qvtest::WaitUntil(
          [&] { return (failures = server.Control("GET", "stats")["tls_handshake_failures"].AsNumber()) >= 1; });
      EXPECT_GE(failures, 1);
    }
  }
}

// A secure connection that fails for another reason than a certificate (the server speaks no TLS
// on its port) is no certificate refused; a refused log in is none either.
TEST_F(ClientTlsTest, OnlyACertificateFailureIsToldAsOne) {
  ContentServer& plain = qvtest::SharedContentServer("");
  plain.Reset();
  std::string url = plain.Url();
  url.replace(0, 4, "https");
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(url), S(""), S("127.0.0.1"));
  const ServiceResult<bool16> notTls = client->LogIn(S("demo-password"));
  EXPECT_TRUE(notTls.Failed());
  EXPECT_EQ(notTls.value(), kFalse);
  EXPECT_EQ(client->GetProxy().error, SOAP_SSL_ERROR);
  EXPECT_TRUE(notTls.Failed());
  EXPECT_NE(notTls.Status(), CallStatus::kCertificateRefused);
  client = GetServiceClient(S("demo"), 0, S(plain.Url()), S(""), S("127.0.0.1"));
  const ServiceResult<bool16> wrong = client->LogIn(S("wrong"));
  EXPECT_EQ(wrong.value(), kFalse);
  EXPECT_NE(wrong.Status(), CallStatus::kCertificateRefused);
}

}  // namespace
