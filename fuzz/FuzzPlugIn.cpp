/*
 * Prepares the host for targets that need the plug-in: one call starts the session and registers
 * it, the other stores login options through the plug-in's facade. That second call contacts no
 * server; it only sets values and makes a folder, and it stops the target if no facade is found.
 */
#include "FuzzPlugIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "IDFile.h"
#include "IPlugIn.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "host/FileRoot.h"
#include "host/PlugInLoader.h"
#include "host/PlugInResources.h"
#include "host/Session.h"

extern "C" IPlugIn *GetPlugIn();

namespace qv::fuzz {

namespace {

// A port of 127.0.0.1 on which nothing listens.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads it
  // back. Without a listen call, and with the socket closed, connections are refused unless
  // another process takes the port.
  QV_FUZZ_CHECK(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0);
  ::close(fd);
  return ntohs(address.sin_port);
}

void SetOption(const char *key, const std::string &value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  QV_FUZZ_CHECK(facade);
  facade->SetValue(PMString(key), PMString(value));
}

}  // namespace

void StartSessionWithPlugIn() {
  host::SetFileRoot(PMString(TemporaryFolder()));
  host::StartSession();
  IDFile resources(PMString(QV_PLUGIN_RESOURCES));
  std::string error;
  host::PlugInResources read;
  if (!host::RegisterPlugIn(GetPlugIn(), &error, &resources, &read)) {
    std::fprintf(stderr, "plug-in not registered: %s\n", error.c_str());
    QV_FUZZ_CHECK(false);
  }
}

std::string LogInToClosedServer() {
  SetOption(kUsernameOptionKey, "demo");
  SetOption(kURLOptionKey, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  SetOption(kProjectFolderOptionKey, TemporaryFolder() + "/projects");
  SetOption(kServerHostOptionKey, "127.0.0.1");
  const std::string cache = TemporaryFolder() + "/projects/127.0.0.1/ImageViewer";
  // Creates the missing parents too; WriteFile needs this folder in place before a target can put
  // images there.
  std::filesystem::create_directories(cache);
  return cache;
}

}  // namespace qv::fuzz
