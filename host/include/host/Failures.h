// Failures the stand-in finds in how it is used: a question asked with no scripted answer, a
// reference released once too often, a scripted answer left over ... They are collected here; the
// test fixture turns each one into a test failure, the host shell prints them.
#pragma once

#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace host {

void ReportFailure(std::string message);
// The failures reported since the last call, and forgets them.
std::vector<std::string> TakeFailures();

}  // namespace host

#pragma GCC visibility pop
