/*
 * Collects failure messages in one process-wide list, which TakeFailures hands over whole and
 * leaves empty.
 */
#include "host/Failures.h"

#include <utility>

namespace host {
namespace {
std::vector<std::string>& Pending() {
  static std::vector<std::string> failures;
  return failures;
}
}  // namespace

void ReportFailure(std::string message) { Pending().push_back(std::move(message)); }

std::vector<std::string> TakeFailures() { return std::exchange(Pending(), {}); }

}  // namespace host
