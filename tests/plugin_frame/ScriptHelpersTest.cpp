// Running script files through the host's script runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/Faults.h"
#include "host/Scripts.h"
#include "document_helpers/ScriptHelpers.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Exercises RunScriptFile with a missing file, a script that succeeds and scripts that fail,
// checking the returned flag, the message argument and the host's log of runs. The files that
// Script writes hold only a placeholder line; what a run does comes from the callback registered
// with host::RegisterScript under the same path. A run therefore succeeds here only when the file
// exists and its path has been registered.
class ScriptHelpersTest : public FolionetTest {
 protected:
  std::string Script(const char* name) const {
    const std::string path = FileRootPath() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("// a script\n", f);
    std::fclose(f);
    return path;
  }
};

TEST_F(ScriptHelpersTest, AMissingFileIsNotRun) {
  PMString message("left over");
  EXPECT_FALSE(RunScriptFile(IDFile(PMString(FileRootPath() + "/none.jsx")), message));
  EXPECT_EQ(message, PMString("No script to execute"));
  // The empty log shows that the call gave up before the host was asked to run anything.
  EXPECT_TRUE(host::ScriptRuns().empty());
}

TEST_F(ScriptHelpersTest, ARunThatEndsWellClearsTheMessage) {
  const std::string path = Script("ok.jsx");
  int calls = 0;
  host::RegisterScript(path, [&calls](const RunScriptParams& params) {
    ++calls;
    EXPECT_FALSE(params.GetShowErrorAlert());
    return kSuccess;
  });
  PMString message("left over");
  EXPECT_TRUE(RunScriptFile(IDFile(PMString(path)), message));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(host::ScriptRuns().size(), 1u);
  EXPECT_EQ(host::ScriptRuns()[0].path, path);
}

TEST_F(ScriptHelpersTest, AFailedRunReportsThroughTheMessage) {
  const std::string path = Script("bad.jsx");
  host::RegisterScript(path, [](const RunScriptParams&) { return ErrorCode(5); });
  PMString message;
  EXPECT_FALSE(RunScriptFile(IDFile(PMString(path)), message));
  EXPECT_EQ(message, PMString("Script failed to run."));

  // A file that no script stands for, and a host without script utilities, fail the same way.
  EXPECT_FALSE(RunScriptFile(IDFile(PMString(Script("unknown.jsx"))), message));
  EXPECT_EQ(message, PMString("Script failed to run."));
  host::MakeUtilityMissing(kScriptUtilsIID);
  EXPECT_FALSE(RunScriptFile(IDFile(PMString(path)), message));
  EXPECT_EQ(message, PMString("Script failed to run."));
  // Three calls leave two logged runs: the call made after the script utilities were taken away
  // never reaches the runner.
  EXPECT_EQ(host::ScriptRuns().size(), 2u);
}

}  // namespace
