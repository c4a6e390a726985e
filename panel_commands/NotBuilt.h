// Commands of the panels that this build does not have yet. A button, menu action or session step
// that would run one reports it here: one "not built: <command>" line on the standard error and
// one entry in the list below, so a missing command is visible instead of silently doing nothing.
#pragma once

#include <string>
#include <vector>

void ReportNotBuilt(const char* command);
// The commands reported since the last clear, in order.
const std::vector<std::string>& NotBuiltReports();
void ClearNotBuiltReports();
