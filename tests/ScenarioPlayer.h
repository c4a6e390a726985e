// Playing the host shell's scenario scripts (tools/host-shell) in a test: the server's replies the
// demo data lacks scripted first, then the script's verbs with the server's address in place.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "tools/host-shell/HostShell.h"

namespace scenario {

inline std::string SourceFile(const std::string& file) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/tools/host-shell/" + file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The script with the server's URL in place of "@SERVER@" and its port in place of "@PORT@" (for
// the same server under another name, such as "localhost:@PORT@").
inline std::string WithServer(std::string text, const std::string& url) {
  for (size_t at = text.find("@SERVER@"); at != std::string::npos; at = text.find("@SERVER@", at))
    text.replace(at, 8, url);
  const size_t colon = url.rfind(':');
  const std::string port = colon == std::string::npos ? std::string() : url.substr(colon + 1, url.find('/', colon) - colon - 1);
  for (size_t at = text.find("@PORT@"); at != std::string::npos; at = text.find("@PORT@", at))
    text.replace(at, 6, port);
  return text;
}

// Queues the scenario's scripted replies (scenario-server.json) on the server.
inline void ScriptReplies(qvtest::ContentServer& server) {
  server.Script(WithServer(SourceFile("scenario-server.json"), server.Url()));
}

// Runs the script's verb lines up to (without) the first line that reads stopAt, stopping at the
// first verb that fails; answers whether all ran. With startAfter, the lines up to the first that
// reads it are passed over. Either line may be a comment, which marks a place in the script where
// the test does what the user does not (another session's change).
inline bool Play(HostShell& shell, const std::string& script, const std::string& url,
                 const std::string& stopAt = std::string(), const std::string& startAfter = std::string()) {
  std::istringstream lines(WithServer(SourceFile(script), url));
  bool started = startAfter.empty();
  for (std::string line; std::getline(lines, line);) {
    if (!started) {
      started = line == startAfter;
      continue;
    }
    if (!stopAt.empty() && line == stopAt) break;
    if (line.empty() || line[0] == '#') continue;
    if (!shell.Run(line)) return false;
  }
  return started;
}

// The same, with lines "server script <entries>" handled by the player: the entries (one JSON object
// or an array) are queued on the loopback server, so that a scenario scripts the server's next
// replies where it needs them, as a second session or a failing server would answer.
inline bool Play(HostShell& shell, const std::string& script, qvtest::ContentServer& server,
                 const std::string& stopAt = std::string()) {
  const std::string prefix = "server script ";
  std::istringstream lines(WithServer(SourceFile(script), server.Url()));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (!stopAt.empty() && line == stopAt) break;
    if (line.rfind(prefix, 0) == 0) {
      shell.Out() << "> " << line << "\n";
      server.Script(line.substr(prefix.size()));
      continue;
    }
    if (!shell.Run(line)) return false;
  }
  return true;
}

}  // namespace scenario
