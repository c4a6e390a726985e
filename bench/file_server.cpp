// A file server for the download benchmark that is not its bottleneck: it answers every request
// on 127.0.0.1 with one file, its bytes handed to the socket by the kernel (sendfile), one
// connection at a time, and closes the connection after the file. It writes its port to a file
// (under a temporary name, then renamed, so that the port is never read half-written) and stops
// after a minute without a request.
//   bench_file_server FILE PORT-FILE
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE PORT-FILE\n", argv[0]);
    return 2;
  }
  const int file = open(argv[1], O_RDONLY);
  struct stat info {};
  if (file < 0 || fstat(file, &info) != 0) {
    std::fprintf(stderr, "file server: %s cannot be read\n", argv[1]);
    return 1;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "file server: no port\n");
    return 1;
  }
  const std::string portFile = argv[2];
  std::ofstream(portFile + ".tmp") << ntohs(address.sin_port);
  std::rename((portFile + ".tmp").c_str(), portFile.c_str());

  const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(info.st_size) + "\r\nConnection: close\r\n\r\n";
  for (;;) {
    pollfd wait{listener, POLLIN, 0};
    if (poll(&wait, 1, 60000) <= 0) break;
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    // The request's head, up to its blank line (a GET has no body).
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    if (request.find("\r\n\r\n") != std::string::npos &&
        write(client, header.data(), header.size()) == static_cast<ssize_t>(header.size())) {
      off_t offset = 0;
      while (offset < info.st_size)
        if (sendfile(client, file, &offset, static_cast<size_t>(info.st_size - offset)) <= 0) break;
    }
    shutdown(client, SHUT_WR);
    while (read(client, buffer, sizeof buffer) > 0) {
    }
    close(client);
  }
  close(listener);
  close(file);
  return 0;
}
