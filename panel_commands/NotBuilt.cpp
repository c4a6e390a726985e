/*
 * Prints each reported command to the standard error and keeps a copy in one process-wide list,
 * created on first use.
 */
#include "panel_commands/NotBuilt.h"

#include <cstdio>

namespace {
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}
}  // namespace

void ReportNotBuilt(const char* command) {
  std::fprintf(stderr, "not built: %s\n", command);
  Reports().emplace_back(command);
}

// The reference shows the live list, so later reports and a clear change what the caller sees.
const std::vector<std::string>& NotBuiltReports() { return Reports(); }
void ClearNotBuiltReports() { Reports().clear(); }
