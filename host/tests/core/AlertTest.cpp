/*
 * Checks that alerts run without a person: they are recorded in the journal, and a question takes
 * its answer from the queue of scripted ones. A question with no usable answer picks button 0 and
 * records a failure, which a test expecting it removes with host::TakeFailures before the fixture
 * ends. The last tests drive the fixture by hand to show that a failure or an unused answer left
 * behind fails a test.
 */
#include <gtest/gtest-spi.h>

#include "CAlert.h"
#include "HostTest.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "host/StringTable.h"

class AlertTest : public host::HostTest {
 protected:
  // A question of two buttons, the null string standing for no third, with Cancel (2) as the
  // default. The tests expect 0 and not 2 when no answer fits: the default is not a fallback.
  static int16 AskDelete() {
    return CAlert::ModalAlert("kDeleteQuestionKey", "OK", "Cancel", kNullString, 2, CAlert::eQuestionIcon);
  }
};

TEST_F(AlertTest, SimpleAlertsAreJournaledWithKindKeyAndTranslation) {
  host::SetTranslation("kItemCheckedOutKey", "Item checked out");
  CAlert::InformationAlert("kItemCheckedOutKey");
  // kFalse marks the text as not translatable, which the second entry must show.
  PMString runtime("C:\\missing.ini", kFalse);
  CAlert::WarningAlert(runtime);
  CAlert::ErrorAlert("kFailedKey");
  const auto& entries = host::GetJournal().Entries();
  // ASSERT, since the entries are indexed below.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].what, "information");
  EXPECT_EQ(entries[0].text, "kItemCheckedOutKey");
  EXPECT_TRUE(entries[0].translatable);
  EXPECT_EQ(entries[0].details, std::vector<std::string>{"shown \"Item checked out\""});
  EXPECT_EQ(entries[1].what, "warning");
  EXPECT_FALSE(entries[1].translatable);
  EXPECT_EQ(entries[2].Line(), "alert error \"kFailedKey\" -> 0");
  EXPECT_EQ(host::QueuedAnswers(), 0u);  // no question was asked
}

TEST_F(AlertTest, ModalAlertTakesScriptedAnswersByNumberOrButtonText) {
  // Answers are taken in the order queued: first button 2 by its number, then button 1 by its
  // text.
  host::QueueAnswer("alert", "2");
  host::QueueAnswer("alert", "OK");
  EXPECT_EQ(AskDelete(), 2);
  EXPECT_EQ(AskDelete(), 1);
  auto alerts = host::GetJournal().OfKind(host::JournalKind::kAlert);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].Line(),
            "alert modal \"kDeleteQuestionKey\" | button 1 \"OK\" | button 2 \"Cancel\" | default 2 | icon 4 -> 2");
}

// The user closes the alert without pressing a button: no button is picked, and nothing fails.
TEST_F(AlertTest, AnAlertClosedWithoutAButtonAnswersNoButton) {
  host::QueueAnswer("alert", "close");
  EXPECT_EQ(AskDelete(), 0);
  // A closed alert and an unanswered one both return 0; only the empty list of failures tells them
  // apart.
  EXPECT_EQ(host::TakeFailures(), std::vector<std::string>());
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  const auto alerts = host::GetJournal().OfKind(host::JournalKind::kAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].result, 0);
}

TEST_F(AlertTest, UnansweredQuestionFailsLoudlyAndPicksNoButton) {
  EXPECT_EQ(AskDelete(), 0);
  auto failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unanswered alert"), std::string::npos);
}

TEST_F(AlertTest, AnswerForAnotherQuestionIsNotTakenByAnAlert) {
  host::QueueAnswer("folder", "/tmp/x");
  EXPECT_EQ(AskDelete(), 0);
  EXPECT_EQ(host::QueuedAnswers(), 1u);
  EXPECT_EQ(host::TakeFailures().size(), 1u);
  // Takes the folder answer out of the queue, or the fixture would report it as never asked for.
  EXPECT_EQ(host::TakeAnswer("folder", "a folder"), "/tmp/x");
}

TEST_F(AlertTest, AnswerNamingNoButtonFails) {
  host::QueueAnswer("alert", "3");  // the alert has two buttons
  EXPECT_EQ(AskDelete(), 0);
  EXPECT_EQ(host::TakeFailures().size(), 1u);
}

// The fixture itself turns the stand-in's failures into test failures.
class FixtureProbe : public host::HostTest {
 public:
  // Test declares TestBody pure virtual, so the probe needs one to be created, though only Begin
  // and End are called.
  void TestBody() override {}
  void Begin() { SetUp(); }
  void End() { TearDown(); }
};

static void RunAnUnansweredQuestion() {
  FixtureProbe probe;
  probe.Begin();
  CAlert::ModalAlert("kQuestionKey", "Yes", "No", kNullString, 1, CAlert::eQuestionIcon);
  probe.End();
}

static void LeaveAnAnswerUnused() {
  FixtureProbe probe;
  probe.Begin();
  // No alert follows, so the answer is still queued when End runs.
  host::QueueAnswer("alert", "1");
  probe.End();
}

TEST(HostFixture, UnansweredQuestionFailsTheTest) {
  // Passes only if the call yields exactly one non-fatal failure containing this text; that
  // failure is then not counted against this test.
  EXPECT_NONFATAL_FAILURE(RunAnUnansweredQuestion(), "unanswered alert: \"kQuestionKey\"");
}

TEST(HostFixture, UnusedScriptedAnswerFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(LeaveAnAnswerUnused(), "scripted answer never asked for");
}
