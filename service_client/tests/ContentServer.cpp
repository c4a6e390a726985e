/*
 * Runs a Python content server as a child process and talks to it over loopback HTTP, so that
 * tests can script its answers and read back the requests it got. The constructor starts the
 * child, learns its port from the first line of its output and keeps the write end of its standard
 * input, whose closing is the signal to stop. Control calls each open a new connection to that
 * port. SharedContentServer keeps one running server for each pair of TLS kind and instance, and
 * Reset readies it for the next test.
 */
#include "ContentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace qvtest {

namespace {

// The environment variable wins over the path compiled in, even when it is set to an empty string.
std::string SourceDir() {
  const char* dir = std::getenv("QV_SOURCE_DIR");
  return dir ? dir : QV_SOURCE_DIR;
}

// The caller owns the returned descriptor and must close it; failure throws instead of returning a
// negative value.
int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot connect to the content server");
  }
  return fd;
}

}  // namespace

// Returns the status code and puts the body in responseBody. The request asks for "Connection:
// close" because the end of the reply is found by reading until the server closes, not by a length
// header.
int HttpExchange(int port, const std::string& method, const std::string& target, const std::string& body,
                 std::string& responseBody) {
  const int fd = Connect(port);
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
  std::size_t sent = 0;
  // One send may take only part of the request, so the loop goes on from the bytes already sent.
  // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a SIGPIPE
  // that would end the test program.
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot send a control request");
    }
    sent += static_cast<std::size_t>(n);
  }
  std::string reply;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::size_t end = reply.find("\r\n\r\n");
  // The prefix "HTTP/1.1 " is 9 characters long, so for "HTTP/1.1 200 OK" atoi starts at the "2"
  // and stops at the space, giving 200.
  if (reply.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos)
    throw std::runtime_error("bad control reply");
  responseBody = reply.substr(end + 4);
  return std::atoi(reply.c_str() + 9);
}

// Checks at least once, even with a zero timeout, and once more after the deadline, so a condition
// that became true late still counts.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Binding to port 0 lets the kernel choose a port, which getsockname then reads. Nothing reserves
// it after the return.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot find a free port");
  ::close(fd);
  return ntohs(address.sin_port);
}

ContentServer::ContentServer(const Options& options) : fOptions(options) {
  int in[2];
  int out[2];
  // Close-on-exec keeps the child from inheriting the parent's end of its own input pipe, which
  // would stop it from ever seeing that input close. The copies made by dup2 below don't carry the
  // flag.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string source = SourceDir();
  // A shared server lives as long as its test program; the server also stops when its standard
  // input closes, which happens when this process ends however it ends, so the lifetime only
  // bounds a server whose parent hangs.
  const std::string data = options.dataDir.empty() ? source + "/tools/content-server/demo-data" : options.dataDir;
  // Tests read the requests their server was sent, however many: it keeps all of them unless
  // the program asks for the server's own bound (a benchmark of a long session).
  std::vector<std::string> args = {QV_PYTHON, source + "/tools/content-server/content_server.py", "--data", data,
                                   "--quiet", "--lifetime", "1800"};
  if (!options.boundedRequests) args.insert(args.end(), {"--keep-requests", "all"});
  if (!options.tls.empty()) {
    args.insert(args.end(), {"--tls", options.tls, "--cert-dir", options.certDir});
  }
  // These pointers refer into the strings of args, so args must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int spawned = posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent then closes its copies of the child's ends. With out[1] still open here, the read
  // loop below would hang if the child died before printing its port.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    throw std::runtime_error("cannot start the content server");
  }
  fStdin = in[1];
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  ::close(out[0]);
  fPort = std::atoi(line.c_str());
  // Empty or non-numeric output gives 0 and counts as a failed start. The child is reaped here
  // because the destructor doesn't run when a constructor throws.
  if (fPort <= 0) {
    ::close(fStdin);
    ::waitpid(fPid, nullptr, 0);
    throw std::runtime_error("the content server did not start");
  }
}

ContentServer::~ContentServer() {
  // Closing its standard input stops the server.
  if (fStdin >= 0) ::close(fStdin);
  // Polls for up to five seconds and falls back to SIGTERM with a blocking wait, so no zombie
  // remains.
  if (fPid > 0) {
    int status = 0;
    if (WaitUntil([&] { return ::waitpid(fPid, &status, WNOHANG) == fPid; }, std::chrono::seconds(5))) return;
    ::kill(fPid, SIGTERM);
    ::waitpid(fPid, &status, 0);
  }
}

std::string ContentServer::Url() const { return "http://127.0.0.1:" + std::to_string(fPort) + "/"; }

std::string ContentServer::TlsUrl() const { return "https://localhost:" + std::to_string(fPort) + "/"; }

// Speaks plain HTTP even to a server started with TLS, on the same port that TlsUrl names. A
// status other than 200 throws, and the reply must parse as JSON even where the caller ignores it.
Json ContentServer::Control(const std::string& method, const std::string& name, const std::string& jsonBody) {
  std::string body;
  const int status = HttpExchange(fPort, method, "/_control/" + name, jsonBody, body);
  if (status != 200) throw std::runtime_error("control " + name + " answered " + std::to_string(status) + ": " + body);
  return Json::Parse(body);
}

void ContentServer::Script(const std::string& entries) { Control("POST", "script", entries); }

Json ContentServer::Requests(const std::string& op) {
  return Control("GET", op.empty() ? std::string("requests") : "requests?op=" + op);
}

void ContentServer::Open() { Control("POST", "config", R"({"require_session": false, "check_user": false})"); }

// One open connection is accepted because the stats request itself uses one.
void ContentServer::Reset() {
  // A connection of the test before (a refused handshake, a call the client gave up on) may still
  // be served: let it end first, so that it counts or records nothing after the reset.
  if (!WaitUntil([this] { return Control("GET", "stats")["open_connections"].AsNumber() <= 1; }))
    throw std::runtime_error("the content server still serves a connection of an earlier test");
  Control("POST", "reset");
}

namespace {

// A shared server with the folder of its certificates, removed after the server has stopped.
struct SharedServer {
  std::string certDir;
  std::unique_ptr<ContentServer> server;

  SharedServer() = default;
  SharedServer(const SharedServer&) = delete;
  SharedServer& operator=(const SharedServer&) = delete;
  ~SharedServer() {
    // The server has to stop before its certificate folder is removed, so the order is explicit
    // here.
    server.reset();
    if (!certDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(certDir, ignored);
    }
  }
};

}  // namespace

ContentServer& SharedContentServer(const std::string& tls, int instance) {
  // Destroyed when the process exits, after the tests: each server stops with it.
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, SharedServer> servers;
  std::lock_guard<std::mutex> lock(mutex);
  // The first use of a pair creates an empty entry. References to map entries stay valid as others
  // are added, and the lock is held through the start so that two threads can't start the same
  // server twice.
  SharedServer& shared = servers[{tls, instance}];
  if (!shared.server) {
    // If an earlier start threw, the entry remains with its folder, which the next call reuses.
    // mkdtemp writes the final name into pattern, hence the writable array.
    if (!tls.empty() && shared.certDir.empty()) {
      char pattern[] = "/tmp/qv-certs-XXXXXX";
      if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
      shared.certDir = pattern;
    }
    shared.server = std::make_unique<ContentServer>(ContentServer::Options{tls, shared.certDir, std::string()});
  }
  return *shared.server;
}

}  // namespace qvtest
