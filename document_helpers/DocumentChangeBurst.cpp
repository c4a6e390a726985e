#include "document_helpers/DocumentChangeBurst.h"

#include <utility>
#include <vector>

namespace {

int gOpenBursts = 0;
std::vector<std::pair<std::string, std::function<void()>>> gDeferred;

}  // namespace

DocumentChangeBurst::DocumentChangeBurst() { ++gOpenBursts; }

DocumentChangeBurst::~DocumentChangeBurst() {
  if (--gOpenBursts > 0) return;
  // An action may open a burst of its own and defer again: it runs in a later round.
  while (!gDeferred.empty()) {
    std::vector<std::pair<std::string, std::function<void()>>> due;
    due.swap(gDeferred);
    for (auto& entry : due) entry.second();
  }
}

bool DocumentChangeBurst::IsOpen() { return gOpenBursts > 0; }

bool DocumentChangeBurst::Defer(const std::string& key, std::function<void()> action) {
  if (gOpenBursts == 0) return false;
  for (auto& entry : gDeferred)
    if (entry.first == key) {
      entry.second = std::move(action);
      return true;
    }
  gDeferred.emplace_back(key, std::move(action));
  return true;
}
