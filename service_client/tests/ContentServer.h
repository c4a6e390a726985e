// The loopback content server (tools/content-server) as a child process of a test: started on a
// free port of 127.0.0.1, driven through its control endpoints, stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

#include "Json.h"

namespace qvtest {

class ContentServer {
 public:
  struct Options {
    std::string tls;      // "", "ca", "self-signed" or "wrong-host"
    std::string certDir;  // where the test certificates go (with tls)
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

  // One control request; answers the parsed JSON body. Throws when the server answers an error.
  Json Control(const std::string& method, const std::string& name, const std::string& jsonBody = "");
  // Queues script entries (one JSON object or an array).
  void Script(const std::string& entries);
  // The recorded requests, oldest first; only those of op when given.
  Json Requests(const std::string& op = "");
  // Switches the session and user checks off, so that scripted answers and model answers need no log in.
  void Open();

 private:
  pid_t fPid = -1;
  int fStdin = -1;
  int fPort = 0;
};

// A plain HTTP/1.1 exchange with 127.0.0.1:port: answers the status and puts the body in body.
int HttpExchange(int port, const std::string& method, const std::string& target, const std::string& body,
                 std::string& responseBody);

// A port on 127.0.0.1 on which nothing listens (bound, then closed).
int UnusedPort();

}  // namespace qvtest
