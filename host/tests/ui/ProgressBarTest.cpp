// The progress bar: tasks counted and journaled, nesting, and the scripted user's cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "TaskProgressBar.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "host/UI.h"

namespace {

class ProgressBarTest : public host::HostTest {
 protected:
  static std::vector<std::string> ProgressLines(size_t from) {
    std::vector<std::string> lines;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].what.rfind("progress", 0) == 0) lines.push_back(entries[i].what + " " + entries[i].text + " " +
                                                                         (entries[i].details.empty() ? "" : entries[i].details[0]));
    return lines;
  }
};

TEST_F(ProgressBarTest, NestedBarsCountTheirTasksAndCloseInnerFirst) {
  const size_t from = host::GetJournal().Size();
  host::QueueAnswer("progress", "never");
  host::QueueAnswer("progress", "never");
  {
    TaskProgressBar outer(PMString("Saving"), 2);
    outer.DoTask(PMString("page 1"));
    {
      TaskProgressBar inner(PMString(""), 1);
      EXPECT_EQ(inner.GetNestingLevel(), 1);
      inner.DoTask(PMString("item"));
      EXPECT_EQ(inner.GetTasksDone(), 1);
    }
    outer.DoTask(PMString("page 2"));
    EXPECT_EQ(outer.GetNestingLevel(), 0);
    EXPECT_FALSE(outer.WasCancelled());
  }
  EXPECT_EQ(ProgressLines(from),
            (std::vector<std::string>{"progress Saving tasks 2", "progress task page 1 1/2", "progress  tasks 1",
                                      "progress task item 1/1", "progress end  done 1", "progress task page 2 2/2",
                                      "progress end Saving done 2"}));
}

TEST_F(ProgressBarTest, TheScriptedUserCancelsAfterTheGivenTaskCount) {
  const struct {
    const char* answer;
    std::vector<bool> cancelledAfterEachTask;  // the first before any task
  } cases[] = {
      {"never", {false, false, false}},
      {"0", {true, true, true}},
      {"2", {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    host::QueueAnswer("progress", c.answer);
    TaskProgressBar bar(PMString("Run"), 2);
    std::vector<bool> seen{bar.WasCancelled() != kFalse};
    for (int i = 0; i < 2; ++i) {
      bar.DoTask(PMString("step"));
      seen.push_back(bar.WasCancelled() != kFalse);
    }
    EXPECT_EQ(seen, c.cancelledAfterEachTask);
  }
}

TEST_F(ProgressBarTest, AMissingOrMalformedAnswerIsReportedAndTheBarRunsOn) {
  for (const char* answer : {"", "soon", "-1"}) {
    SCOPED_TRACE(answer);
    if (*answer) host::QueueAnswer("progress", answer);
    TaskProgressBar bar(PMString("Run"), 1);
    bar.DoTask(PMString("step"));
    EXPECT_FALSE(bar.WasCancelled());
    EXPECT_EQ(host::TakeFailures().size(), 1u);
  }
}

// A bar without cancel button asks the scripted user nothing: no answer is taken from the queue,
// none is missed, and it is never cancelled.
TEST_F(ProgressBarTest, ABarWithoutCancelButtonAsksNothing) {
  const size_t from = host::GetJournal().Size();
  host::QueueAnswer("progress", "0");
  {
    TaskProgressBar bar(PMString("Publishing"), 1, kFalse);
    bar.DoTask(PMString("step"));
    EXPECT_FALSE(bar.WasCancelled());
  }
  EXPECT_TRUE(host::TakeFailures().empty());
  EXPECT_EQ(host::GetJournal().Entries()[from].details,
            (std::vector<std::string>{"tasks 1", "level 0", "no cancel button"}));
  // The queued answer is left for the next bar that asks.
  TaskProgressBar next(PMString("Run"), 1);
  EXPECT_TRUE(next.WasCancelled());
}

// The closing says how the bar ended: cancelled by the user, completed when every task was done,
// stopped when it closed before its last task without a cancel.
TEST_F(ProgressBarTest, TheClosingSaysCompletedOnlyWhenEveryTaskWasDone) {
  const struct {
    const char* answer;
    int tasks;
    std::vector<std::string> end;
  } cases[] = {
      {"never", 3, {"done 3", "completed"}},
      {"never", 1, {"done 1", "stopped"}},
      {"never", 0, {"done 0", "stopped"}},
      {"1", 1, {"done 1", "cancelled"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.tasks));
    host::QueueAnswer("progress", c.answer);
    {
      TaskProgressBar bar(PMString("Loading"), 3);
      for (int i = 0; i < c.tasks; ++i) bar.DoTask(PMString("item"));
    }
    const host::JournalEntry& last = host::GetJournal().Entries().back();
    EXPECT_EQ(last.what, "progress end");
    EXPECT_EQ(last.details, c.end);
  }
}

}  // namespace

// The handler runs once the bar has opened and after each task, with its entries already in the
// journal, so that what the user sees is shown while the work goes on; none runs at the closing.
TEST_F(ProgressBarTest, TheShownHandlerRunsAsTheBarOpensAndAtEachTask) {
  std::vector<std::string> seen;
  host::ui::SetProgressShownHandler([&] { seen.push_back(host::GetJournal().Entries().back().what); });
  host::QueueAnswer("progress", "never");
  {
    TaskProgressBar bar(PMString("Saving"), 2);
    bar.DoTask(PMString("page 1"));
    TaskProgressBar plain(PMString("Waiting"), 1, kFalse);
    plain.DoTask(PMString("server"));
  }
  host::ui::SetProgressShownHandler(nullptr);
  { TaskProgressBar after(PMString("After"), 0, kFalse); }
  EXPECT_EQ(seen, (std::vector<std::string>{"progress", "progress task", "progress", "progress task"}));
}
