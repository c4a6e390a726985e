// A small HTTP peer on 127.0.0.1 for tests of slow and endless transfers and of replies no server
// of the service would send: it answers every request with a 200 and a body, or with bytes given
// whole (status line and headers included), sent piece by piece, pausing after each piece, until
// the answer is out, the client hangs up or it gives up, and then closes the connection. The
// loopback content server answers at full speed and in good form; this one plays a server that
// trickles or a hostile one.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

class PacedServer {
 public:
  struct Pace {
    std::size_t piece;                // bytes sent at once
    std::chrono::milliseconds pause;  // pause after each piece
    bool announceLength = true;       // whether the head says Content-Length
  };
  // The body: text as it is, or when text is empty, total bytes of 'x'.
  struct Body {
    std::string text;
    std::size_t total = 0;
    std::string contentType = "application/octet-stream";
    // The text is the whole answer, status line and headers included; nothing is added to it.
    bool raw = false;
  };

  PacedServer(Body body, Pace pace, std::chrono::seconds giveUp = std::chrono::seconds(20));
  ~PacedServer();
  PacedServer(const PacedServer&) = delete;
  PacedServer& operator=(const PacedServer&) = delete;

  // "http://127.0.0.1:PORT/" followed by path; every path gets the same answer.
  std::string Url(const std::string& path = "file") const;
  std::size_t BodySize() const;
  // Body bytes of the last answer that went out.
  std::size_t BodyBytesSent() const { return fSent; }
  // Waits, up to a deadline, until at least one answer has ended (sent whole or broken off).
  bool WaitUntilAnswered() const;
  // The requests answered so far, head and body as received.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(int connection);

  Body fBody;
  Pace fPace;
  std::chrono::seconds fGiveUp;
  int fListener = -1;
  int fPort = 0;
  std::atomic<bool> fStop{false};
  std::atomic<std::size_t> fSent{0};
  std::atomic<int> fAnswered{0};
  mutable std::mutex fRequestsLock;
  std::vector<std::string> fRequests;
  std::thread fWorker;
};

}  // namespace qvtest
