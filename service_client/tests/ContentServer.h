// The loopback content server (tools/content-server) as a child process of a test: started on a
// free port of 127.0.0.1, driven through its control endpoints, stopped when the object goes.
//
// Test programs share their servers: SharedContentServer starts a server of a certificate kind the
// first time a test of the process asks for it and keeps it until the process ends; each test
// calls Reset() first, so that it sees the demo data, no scripts, no records and the default
// configuration whatever the tests before it did.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

#include "Json.h"

namespace qvtest {

class ContentServer {
 public:
  struct Options {
    std::string tls;      // "", "ca", "self-signed" or "wrong-host"
    std::string certDir;  // where the test certificates go (with tls)
    std::string dataDir;  // the data folder; "" for the demo data
    // Whether the server keeps only its most recent requests, as it does when the host shell's
    // demo starts it; a test's server keeps every one.
    bool boundedRequests = false;
  };

  ContentServer() : ContentServer(Options{}) {}
  explicit ContentServer(const Options& options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  int port() const { return fPort; }
  // "http://127.0.0.1:PORT/", the value of the option "URL".
  std::string Url() const;
  // "https://localhost:PORT/".
  std::string TlsUrl() const;
  // The folder of the test certificates (with tls): ca.pem is the CA that signed the server's.
  const std::string& CertDir() const { return fOptions.certDir; }

  // One control request; answers the parsed JSON body. Throws when the server answers an error.
  Json Control(const std::string& method, const std::string& name, const std::string& jsonBody = "");
  // Queues script entries (one JSON object or an array).
  void Script(const std::string& entries);
  // The recorded requests, oldest first; only those of op when given.
  Json Requests(const std::string& op = "");
  // Switches the session and user checks off, so that scripted answers and model answers need no log in.
  void Open();
  // Back to the state of a fresh server: the demo data reloaded (every session ended), no scripts,
  // no recorded requests, statistics at zero, session and user checks on.
  void Reset();

 private:
  Options fOptions;
  pid_t fPid = -1;
  int fStdin = -1;
  int fPort = 0;
};

// The server of this process with the given certificate kind ("" for plain HTTP; "ca",
// "self-signed" or "wrong-host" with their certificates in a temporary folder of their own):
// started on first use, then the same one for every test of the process, stopped with its folder
// when the process ends. `instance` tells apart two servers of one kind. Not reset here: a test
// calls Reset() before it uses it.
ContentServer& SharedContentServer(const std::string& tls = "", int instance = 0);

// Asks done() until it holds or timeout has passed (a short pause between asks); answers its
// last answer. For effects that reach a peer after the call that caused them has returned.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A plain HTTP/1.1 exchange with 127.0.0.1:port: answers the status and puts the body in body.
int HttpExchange(int port, const std::string& method, const std::string& target, const std::string& body,
                 std::string& responseBody);

// A port on 127.0.0.1 on which nothing listens (bound, then closed).
int UnusedPort();

}  // namespace qvtest
