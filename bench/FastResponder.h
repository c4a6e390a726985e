// A fast responder of the benchmarks' own, so that a benchmark of the plug-in's calls does not
// measure the loopback content server: on a free port of 127.0.0.1 it answers every HTTP request
// (headers, then a body of its Content-Length) with a 200 SOAP response whose body the benchmark
// gives for the request, at once, on connections kept open for as long as the client keeps them,
// from one thread that polls them all. It stops when it is destroyed, or after ten quiet seconds;
// once stopped it refuses connections, so that a client late to call fails at once.
//
//   bench::FastResponder responder([](const std::string& request) { return SoapReply(...); });
//   responder.Url()  // "http://127.0.0.1:PORT/"
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "service_bindings/ServiceNamespace.h"

namespace bench {

// A SOAP 1.2 response of the service: the operation's response element holding the XML given (its
// fields, already escaped), as the content server writes it.
inline std::string SoapResponse(const std::string& operation, const std::string& fields) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope"
         " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"" QV_SERVICE_NAMESPACE
         "\"><SOAP-ENV:Body><ns1:" +
         operation + "Response>" + fields + "</ns1:" + operation + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The same with one result field holding the text given (already escaped).
inline std::string SoapReply(const std::string& operation, const std::string& result) {
  return SoapResponse(operation, "<ns1:" + operation + "Result>" + result + "</ns1:" + operation + "Result>");
}

// The operation a SOAP request of the service calls: the name of the body's first element in the
// service's namespace prefix ns1 ("" when there is none).
inline std::string SoapOperation(const std::string& request) {
  const size_t body = request.find("Body");
  const size_t at = request.find("<ns1:", body == std::string::npos ? 0 : body);
  if (at == std::string::npos) return std::string();
  size_t end = at + 5;
  while (end < request.size() && (std::isalnum(static_cast<unsigned char>(request[end])) || request[end] == '_')) ++end;
  return request.substr(at + 5, end - at - 5);
}

class FastResponder {
 public:
  // The body of the response to a whole request (headers and body as received).
  using Answer = std::function<std::string(const std::string& request)>;

  explicit FastResponder(Answer answer) : fAnswer(std::move(answer)) {
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fListener < 0 || bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fListener, 16) != 0 || getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    fPort = ntohs(address.sin_port);
    if (pipe(fWake) != 0) return;
    fThread = std::thread([this] { Serve(); });
  }
  // The same response to every request.
  explicit FastResponder(const std::string& body) : FastResponder([body](const std::string&) { return body; }) {}
  ~FastResponder() {
    if (fThread.joinable()) {
      const char stop = 0;
      if (write(fWake[1], &stop, 1) != 1) std::fprintf(stderr, "responder: it cannot be stopped\n");
      fThread.join();
    }
    for (int fd : {fListener, fWake[0], fWake[1]})
      if (fd >= 0) close(fd);
  }
  FastResponder(const FastResponder&) = delete;
  FastResponder& operator=(const FastResponder&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fPort) + "/"; }
  bool Listening() const { return fThread.joinable(); }

 private:
  struct Connection {
    int fd;
    std::string in;
  };
  void Serve() {
    std::vector<Connection> connections;
    for (;;) {
      std::vector<pollfd> fds{{fWake[0], POLLIN, 0}, {fListener, POLLIN, 0}};
      for (const Connection& c : connections) fds.push_back({c.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 10000) <= 0) break;  // quiet for ten seconds: stop
      if (fds[0].revents) break;
      if (fds[1].revents & POLLIN) {
        const int fd = accept(fListener, nullptr, nullptr);
        const int on = 1;
        if (fd >= 0) {
          setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          connections.push_back({fd, std::string()});
        }
      }
      for (size_t i = 2; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        Connection& c = connections[i - 2];
        char buffer[65536];
        const ssize_t got = read(c.fd, buffer, sizeof buffer);
        if (got <= 0) {
          close(c.fd);
          c.fd = -1;
          continue;
        }
        c.in.append(buffer, static_cast<size_t>(got));
        // Every whole request gets its response.
        for (;;) {
          const size_t end = c.in.find("\r\n\r\n");
          if (end == std::string::npos) break;
          size_t body = 0;
          const size_t at = FindHeader(c.in, end, "content-length:");
          if (at != std::string::npos) body = std::strtoul(c.in.c_str() + at, nullptr, 10);
          if (c.in.size() < end + 4 + body) break;
          const std::string answer = fAnswer(c.in.substr(0, end + 4 + body));
          c.in.erase(0, end + 4 + body);
          const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                                       "Content-Length: " + std::to_string(answer.size()) + "\r\n\r\n" + answer;
          size_t sent = 0;
          while (sent < response.size()) {
            const ssize_t n = write(c.fd, response.data() + sent, response.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
          }
        }
      }
      for (size_t i = connections.size(); i-- > 0;)
        if (connections[i].fd < 0) connections.erase(connections.begin() + static_cast<long>(i));
    }
    for (const Connection& c : connections) close(c.fd);
    // The listener stays open until the responder is destroyed; it takes no connection after this.
    shutdown(fListener, SHUT_RDWR);
  }
  // The position of the value of a header (name in lower case) within the first `end` bytes.
  static size_t FindHeader(const std::string& text, size_t end, const char* name) {
    std::string lower = text.substr(0, end);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t at = lower.find(name);
    return at == std::string::npos ? at : at + std::strlen(name);
  }

  Answer fAnswer;
  int fListener = -1;
  int fWake[2] = {-1, -1};
  int fPort = 0;
  std::thread fThread;
};

}  // namespace bench
