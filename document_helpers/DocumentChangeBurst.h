// A burst of document changes: a publishing run or a document build, thousands of commands that
// each end with the host's lazy notifications. Work that an observer does after a change and that
// only the state after the last change needs (rebuilding the review tree) is deferred while a
// burst is open and done once when the outermost burst ends, after the host delivered the lazy
// notifications of the burst's last command. Bursts nest.
#pragma once

#include <functional>
#include <string>

class DocumentChangeBurst {
 public:
  DocumentChangeBurst();
  // The outermost burst runs the deferred actions, each once, in the order they were first
  // deferred.
  ~DocumentChangeBurst();
  DocumentChangeBurst(const DocumentChangeBurst&) = delete;
  DocumentChangeBurst& operator=(const DocumentChangeBurst&) = delete;

  // True while a burst is open.
  static bool IsOpen();
  // While a burst is open: keeps the action under its key (an action deferred again under the same
  // key replaces the earlier one, in its place) and answers true. Without a burst: false, nothing
  // kept, and the caller does the work itself.
  static bool Defer(const std::string& key, std::function<void()> action);
};
