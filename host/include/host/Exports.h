// The stand-in's export state for tests and the host shell: the session's PDF export styles and
// print styles, the print jobs of books (there is no printer: a job is recorded).
#pragma once

#include <string>
#include <vector>

#include "UIDRef.h"

#pragma GCC visibility push(default)

namespace host {

// Replaces the session's PDF export styles (a new session has "[High Quality Print]",
// "[Press Quality]" and "[Smallest File Size]"); an empty list leaves none.
void SetPDFExportStyles(const std::vector<std::string>& names);
// The name of the style whose settings are current ("" before any was made current).
std::string CurrentPDFExportStyle();

// Replaces the session's print styles (a new session has "[Default]").
void SetPrintStyles(const std::vector<std::string>& names);

// A printed book: its file, the print style the book had been given ("" its current settings),
// its documents and their pages in total.
struct PrintJob {
  std::string book;
  std::string style;
  std::vector<std::string> documents;
  int32 pages = 0;
};
const std::vector<PrintJob>& PrintJobs();

}  // namespace host

#pragma GCC visibility pop
