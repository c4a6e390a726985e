// The test fixture of the host stand-in. Every test gets a fresh session (empty object model,
// new workspace and utility boss), an empty journal, a temporary file root of its own and an
// empty scripted-user queue; every process-wide hook of the host is at its default before the
// test and again after it (ResetHostState). After the test body the fixture fails the test when
//   - the stand-in reported a failure (a question without a scripted answer, an answer left
//     unused, a reference released too often ...);
//   - references to objects are still held (unless the test calls AllowHeldReferences()).
// A derived fixture that holds references or databases in members lets them go in its own
// TearDown before it calls HostTest::TearDown.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace host {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test's own file root (a new, empty folder, removed after the test).
  const std::string& FileRootPath() const { return fFileRoot; }
  // For tests that keep references on purpose past their end.
  void AllowHeldReferences() { fCheckReferences = false; }

  // Puts every process-wide hook of the host back to how the process starts: ends the session
  // (and with it the plug-ins, faults, script callbacks and view resources registered in it),
  // forgets reported failures and queued answers, and clears the journal, the string table, the
  // GUID source, the locale, the opened documents and the file root. SetUp and TearDown call it.
  static void ResetHostState();

 private:
  std::string fFileRoot;
  bool fCheckReferences = true;
  int fReferencesBefore = 0;  // held before the test (left by an earlier test that failed for it)
};

}  // namespace host
