// Conditions under which a real operation fails, for tests of what the code does then: a disk
// that takes no more (a file-size limit, in a process of its own), a server nobody listens at and
// a server that takes connections but never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

// The address "http://127.0.0.1:<port>/" of a loopback port that nothing listens at (bound, then
// given up); "" when no port could be had.
inline std::string ClosedLoopbackUrl() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return std::string();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(probe);
  return bound ? "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/" : std::string();
}

// A loopback port that takes every connection and never sends a byte: it reads what comes and
// holds the connection open until the client closes it or the server ends. onAccept runs on the
// server's thread as each connection is taken, while the client waits for its answer.
class SilentLoopbackServer {
 public:
  explicit SilentLoopbackServer(std::function<void()> onAccept = {}) : fOnAccept(std::move(onAccept)) {
    fListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fListener < 0 || ::bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fListener, 8) != 0 || ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    fPort = ntohs(address.sin_port);
    fWorker = std::thread([this] { Serve(); });
  }
  ~SilentLoopbackServer() {
    fStop = true;
    if (fWorker.joinable()) fWorker.join();
    if (fListener >= 0) ::close(fListener);
  }
  SilentLoopbackServer(const SilentLoopbackServer&) = delete;
  SilentLoopbackServer& operator=(const SilentLoopbackServer&) = delete;

  // "http://127.0.0.1:<port>/", "" when no port could be had.
  std::string Url() const { return fPort ? "http://127.0.0.1:" + std::to_string(fPort) + "/" : std::string(); }
  int Accepted() const { return fAccepted; }
  // Connections the client has closed.
  int ClosedByClient() const { return fClosedByClient; }

 private:
  void Serve() {
    std::vector<pollfd> watched{{fListener, POLLIN, 0}};
    while (!fStop) {
      if (::poll(watched.data(), watched.size(), 50) <= 0) continue;
      for (size_t i = watched.size(); i-- > 1;) {
        if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        if (::recv(watched[i].fd, buffer, sizeof buffer, 0) > 0) continue;
        ::close(watched[i].fd);
        watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
        ++fClosedByClient;
      }
      if (watched[0].revents & POLLIN) {
        const int connection = ::accept(fListener, nullptr, nullptr);
        if (connection < 0) continue;
        watched.push_back({connection, POLLIN, 0});
        if (fOnAccept) fOnAccept();
        ++fAccepted;
      }
    }
    for (size_t i = 1; i < watched.size(); ++i) ::close(watched[i].fd);
  }

  std::function<void()> fOnAccept;
  int fListener = -1;
  int fPort = 0;
  std::atomic<bool> fStop{false};
  std::atomic<int> fAccepted{0};
  std::atomic<int> fClosedByClient{0};
  std::thread fWorker;
};

// Runs body in a child process in which no file can grow beyond bytes (a write beyond the limit
// fails with EFBIG, as on a full disk, rather than ending the process) and answers the text the
// body answered; false when the child did not end normally or its text did not all arrive. The
// child ends without running the parent's exit handlers.
inline bool RunOnAFullDisk(size_t bytes, const std::function<std::string()>& body, std::string* report) {
  report->clear();
  int ends[2];
  if (::pipe(ends) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(ends[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string text = body();
    const ssize_t written = ::write(ends[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(ends[1]);
  char buffer[4096];
  for (ssize_t read; (read = ::read(ends[0], buffer, sizeof buffer)) > 0;) report->append(buffer, static_cast<size_t>(read));
  ::close(ends[0]);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qvtest
