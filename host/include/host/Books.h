// The stand-in's books and the publishing run's document facilities, for tests and the host shell.
#pragma once

#include <string>
#include <vector>

#include "UIDRef.h"

#pragma GCC visibility push(default)

namespace host {

// What a book file holds.
struct BookFileContents {
  std::vector<std::string> documents;  // document paths in book order
  int pageOrder = 1;
  bool insertBlankPage = false;
  bool autoRepaginate = true;
  int repaginations = 0;
};

// Reads a book file (.indb) written by the save-book command; false (with the reason) when the
// file is missing or not a book file.
bool ReadBookFile(const std::string& path, BookFileContents* contents, std::string* error);

// One line for the book (file and pagination), then one line per document of its content list.
std::string DescribeBook(const UIDRef& book);

// Makes one question of the document file handler answer false until the session ends:
// "can save", "can save as" or "can close". Saving and closing themselves fail through
// host::FailCommand of the save and close document commands.
void RefuseDocFileHandler(const std::string& question);

}  // namespace host

#pragma GCC visibility pop
