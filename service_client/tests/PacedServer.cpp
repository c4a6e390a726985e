/*
 * Runs a small HTTP server on the loopback address that sends one configured body in pieces, at a
 * set pace. The constructor opens the listener and starts a worker thread; Serve accepts
 * connections there and handles them one at a time through Answer. Answer records the request,
 * then sends the head and body until done, stopped, out of time or cut off by the peer. Other
 * threads follow progress through the locked request list and the counters.
 */
#include "PacedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "ContentServer.h"

namespace qvtest {

PacedServer::PacedServer(Body body, Pace pace, std::chrono::seconds giveUp)
    : fBody(std::move(body)), fPace(pace), fGiveUp(giveUp) {
  fListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at zero, so the system picks a free one and getsockname reads it back for
  // Url.
  if (fListener < 0 || ::bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fListener, 4) != 0 || ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fListener >= 0) ::close(fListener);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  fPort = ntohs(address.sin_port);
  // Started last, once the listener is ready, because Serve uses it at once.
  fWorker = std::thread([this] { Serve(); });
}

PacedServer::~PacedServer() {
  // The order matters: the flag ends the worker's loops, and the listener is closed only after the
  // join because Serve still polls it.
  fStop = true;
  fWorker.join();
  ::close(fListener);
}

std::string PacedServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(fPort) + "/" + path;
}

// An empty text means a filler body of fBody.total bytes.
std::size_t PacedServer::BodySize() const { return fBody.text.empty() ? fBody.total : fBody.text.size(); }

std::vector<std::string> PacedServer::Requests() const {
  std::lock_guard<std::mutex> lock(fRequestsLock);
  return fRequests;
}

bool PacedServer::WaitUntilAnswered() const {
  return WaitUntil([this] { return fAnswered.load() > 0; }, std::chrono::seconds(60));
}

void PacedServer::Serve() {
  while (!fStop) {
    pollfd waiting{fListener, POLLIN, 0};
    // The 50 ms timeout lets the loop look at fStop even when nobody connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
    // Counted after the close, so a waiter that sees it knows the connection is finished.
    ++fAnswered;
  }
}

void PacedServer::Answer(int connection) {
  // The whole request first: its head, then as many body bytes as it announces.
  std::string request;
  char buffer[4096];
  // Until the head is complete the target is npos, which keeps the loop reading.
  std::size_t wanted = std::string::npos;
  while (request.size() < wanted) {
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
    const auto end = request.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    const auto field = request.find("Content-Length: ");
    // The field counts only inside the head, not in the body; 16 is the length of "Content-Length:
    // ". With the blank line found at 96 and a length of 20, wanted is 120.
    wanted = end + 4 + (field != std::string::npos && field < end ? std::stoul(request.substr(field + 16)) : 0);
  }
  {
    std::lock_guard<std::mutex> lock(fRequestsLock);
    fRequests.push_back(request);
  }
  const std::size_t total = BodySize();
  std::string head;
  if (!fBody.raw) {
    head = "HTTP/1.1 200 OK\r\nContent-Type: " + fBody.contentType + "\r\nConnection: close\r\n";
    if (fPace.announceLength) head += "Content-Length: " + std::to_string(total) + "\r\n";
    head += "\r\n";
  }
  fSent = 0;
  // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE. For a raw body the
  // head is empty and sending zero bytes counts as success.
  bool open = ::send(connection, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
  const auto end = std::chrono::steady_clock::now() + fGiveUp;
  const std::string filler(fPace.piece, 'x');
  while (open && !fStop && fSent < total && std::chrono::steady_clock::now() < end) {
    const std::size_t sent = fSent;
    // The last piece may be shorter: a total of 10 in pieces of 4 goes out as 4, 4 and 2.
    const std::size_t n = std::min(fPace.piece, total - sent);
    const char* piece = fBody.text.empty() ? filler.data() : fBody.text.data() + sent;
    open = ::send(connection, piece, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    if (open) fSent = sent + n;
    if (fPace.pause.count() > 0) std::this_thread::sleep_for(fPace.pause);  // the pace of the peer
  }
}

}  // namespace qvtest
