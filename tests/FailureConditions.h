// Conditions under which a real operation fails, for tests of what the code does then: a disk
// that takes no more (a file-size limit, in a process of its own) and a server nobody listens at.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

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
