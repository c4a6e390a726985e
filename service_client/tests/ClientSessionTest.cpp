// The process-wide client and its session: re-pointing, the language index, the cookies of a log
// in, log out, the endpoint rule, HTTPS with server checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <string>
#include <unistd.h>

#include "ClientTestSupport.h"
#include "service_client/InDesignFolionetServiceSoapProxy.h"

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
  ContentServer second;
  second.Open();
  ServiceClient* first = GetServiceClient(S("demo"), 0, S(server.Url()), S("/p"), S("127.0.0.1"));
  ASSERT_EQ(first->LogIn(S("demo-password")), kTrue);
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

  EXPECT_EQ(T(again->GetLanguageAsString()), "English|Deutsch");
  EXPECT_EQ(server.Requests("GetLanguageAsString").size(), 0u);
  const Json record = second.Requests("GetLanguageAsString")[0];
  EXPECT_EQ(record["fields"][0][1].AsString(), "editor");
}

TEST_F(ClientSessionTest, TheLanguageIndexTravelsAsItsLow16BitsWithTheirSign) {
  server.Open();
  ServiceClient* client = Client(32768);
  EXPECT_EQ(client->GetLanguageIndex(), -32768);
  client->GetParentID(S("page-2"));
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "-32768");
  // GetLanguageByIndex sends its own argument whole.
  client->GetLanguageByIndex(32768);
  EXPECT_EQ(LanguageIndexSent(Last("GetLanguageByIndex")), "32768");

  Client(-1)->GetParentID(S("page-2"));
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "-1");
  Client(65536 + 5)->GetParentID(S("page-2"));
  EXPECT_EQ(LanguageIndexSent(Last("GetParentID")), "5");
}

TEST_F(ClientSessionTest, LogInPublishesEveryCookieOfTheContext) {
  server.Script(R"({"op": "LogIn", "headers": [["Set-Cookie", "B=2; Path=/quillworks"],
                                               ["Set-Cookie", "C=3; Path=/; Domain=127.0.0.1"]]})");
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("demo-password")), kTrue);
  const std::string token = client->GetCookies().at("QvSession");
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(client->GetCookies().at("B"), "2");
  EXPECT_EQ(client->GetCookies().at("C"), "3");
  EXPECT_EQ(client->GetCookies().size(), 3u);

  // name|value|path|domain, each cookie followed by ",", in the order of the context's list; the
  // path as the server set it, a domain the server did not set as "".
  EXPECT_EQ(environment.options.at("CookiesCollection"),
            "B|2|/quillworks|,C|3|/|127.0.0.1,QvSession|" + token + "|/|,");

  // A second log in without log out: the server's new session replaces the context's cookie; the
  // map keeps the value it had.
  ASSERT_EQ(client->LogIn(S("demo-password")), kTrue);
  EXPECT_EQ(client->GetCookies().at("QvSession"), token);
  EXPECT_EQ(environment.options.at("CookiesCollection").find("QvSession|" + token), std::string::npos);
  // Later requests carry the session.
  EXPECT_EQ(T(client->GetParentID(S("page-2"))), "doc-brochure-pages");
}

TEST_F(ClientSessionTest, TwoCookiesOfOneNameAreBothListedAndTheFirstValueIsKept) {
  server.Open();
  server.Script(R"({"op": "LogIn", "reply": {"LogInResult": 0},
                    "headers": [["Set-Cookie", "A=1; Path=/x"], ["Set-Cookie", "A=2; Path=/y"]]})");
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("pw")), kTrue);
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
  EXPECT_EQ(client->LogIn(S("demo-password")), kFalse);
  EXPECT_EQ(environment.options.at("CookiesCollection"), "");

  ServiceClient* same = Client();
  EXPECT_EQ(same, client);
  EXPECT_EQ(same->LogIn(S("wrong")), kFalse);
  EXPECT_EQ(environment.stores, 2);
  EXPECT_EQ(environment.options.at("CookiesCollection"), "");
}

TEST_F(ClientSessionTest, LogOutEndsTheSessionAndTheNextClientStartsWithoutCookies) {
  ServiceClient* client = Client();
  ASSERT_EQ(client->LogIn(S("demo-password")), kTrue);
  EXPECT_EQ(server.Control("GET", "sessions").size(), 1u);
  client->LogOut();
  EXPECT_EQ(server.Control("GET", "sessions").size(), 0u);
  const Json logOut = Last("LogOut");
  EXPECT_TRUE(logOut["cookies"].Has("QvSession"));
  EXPECT_EQ(logOut["fields"].size(), 1u);

  ServiceClient* fresh = Client();
  EXPECT_EQ(fresh->GetProxy().cookies, nullptr);
  EXPECT_TRUE(fresh->GetCookies().empty());
  EXPECT_EQ(T(fresh->GetParentID(S("page-2"))), "");  // the server wants a session again
  EXPECT_FALSE(Last("GetParentID")["cookies"].Has("QvSession"));

  // The one-step form logs out through a client it fetches itself.
  ASSERT_EQ(fresh->LogIn(S("demo-password")), kTrue);
  LogOutServiceClient(S("demo"), S(server.Url()));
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
    EXPECT_EQ(T(client->GetParentID(S("page-2"))), "");
    EXPECT_EQ(client->GetUserDefaultLanguage(), -1);
    EXPECT_EQ(client->LogIn(S("demo-password")), kFalse);
  }
  EXPECT_EQ(server.Requests().size(), 0u);
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(good), S(""), S(""));
  EXPECT_EQ(client->GetEndpoint(), good + kServicePath);
  EXPECT_EQ(T(client->GetParentID(S("page-2"))), "doc-brochure-pages");
  // An "https" URL is built the same way.
  EXPECT_EQ(GetServiceClient(S("demo"), 0, S("https://host.example:8443/"), S(""), S(""))->GetEndpoint(),
            std::string("https://host.example:8443/") + kServicePath);
}

TEST_F(ClientSessionTest, CallsAreBoundedInTime) {
  InDesignFolionetServiceSoapProxy& proxy = Client()->GetProxy();
  EXPECT_EQ(proxy.connect_timeout, 30);
  EXPECT_EQ(proxy.send_timeout, 120);
  EXPECT_EQ(proxy.recv_timeout, 120);
}

// HTTPS: the server's certificate must chain to a trusted CA and name the host.
class ClientTlsTest : public ::testing::Test {
 protected:
  std::string CertDir() {
    char dir[] = "/tmp/qv-certs-XXXXXX";
    if (!::mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
    certDirs.push_back(dir);
    return dir;
  }
  void SetUp() override {
    qvtest::DiscardServiceClient();
    previous = SetServiceClientEnvironment(&environment);
  }
  void TearDown() override {
    qvtest::DiscardServiceClient();
    SetServiceClientEnvironment(previous);
    for (const std::string& dir : certDirs) std::filesystem::remove_all(dir);
  }
  bool LogInOver(ContentServer& server) {
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), S(""), S("localhost"));
    return client->LogIn(S("demo-password")) == kTrue;
  }

  qvtest::RecordingEnvironment environment;
  ServiceClientEnvironment* previous = nullptr;
  std::vector<std::string> certDirs;
};

TEST_F(ClientTlsTest, AServerCertifiedByTheConfiguredCaIsTrusted) {
  const std::string dir = CertDir();
  ContentServer server({"ca", dir});
  environment.caFile = dir + "/ca.pem";
  ASSERT_TRUE(LogInOver(server));
  const Json record = server.Requests("LogIn")[0];
  EXPECT_TRUE(record["tls"].AsBool());
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), S(""), S("localhost"));
  EXPECT_EQ(T(client->GetParentID(S("page-2"))), "doc-brochure-pages");
}

TEST_F(ClientTlsTest, ASelfSignedCertificateIsRefusedWithoutACaFile) {
  const std::string dir = CertDir();
  ContentServer server({"self-signed", dir});
  environment.caFile = "";
  EXPECT_FALSE(LogInOver(server));
  EXPECT_EQ(server.Requests().size(), 0u);
  EXPECT_GE(server.Control("GET", "stats")["tls_handshake_failures"].AsNumber(), 1);
}

TEST_F(ClientTlsTest, ASelfSignedCertificateIsRefusedEvenWithTheCaFile) {
  const std::string dir = CertDir();
  ContentServer server({"self-signed", dir});
  environment.caFile = dir + "/ca.pem";
  EXPECT_FALSE(LogInOver(server));
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(ClientTlsTest, ACertificateForAnotherHostIsRefused) {
  const std::string dir = CertDir();
  ContentServer server({"wrong-host", dir});
  environment.caFile = dir + "/ca.pem";
  EXPECT_FALSE(LogInOver(server));
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(ClientTlsTest, AMissingCaFileTrustsNothingMore) {
  const std::string dir = CertDir();
  ContentServer server({"ca", dir});
  environment.caFile = dir + "/missing.pem";
  EXPECT_FALSE(LogInOver(server));
  EXPECT_EQ(server.Requests().size(), 0u);
}

}  // namespace
