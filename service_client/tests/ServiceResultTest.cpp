// The result every call of the service client returns: what happened to the call, the server's
// words when it refused it, and the value it answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ClientTestSupport.h"
#include "service_client/ServiceResult.h"
#include "tests/FailureConditions.h"

namespace {

PMString S(const char* text) { return PMString(text); }

TEST(ServiceResultTest, KeepsItsStatusTheServersAnswerAndItsValue) {
  const ServiceResult<PMString> done(ServiceOutcome(), S("page-1"));
  EXPECT_TRUE(done.Done());
  EXPECT_FALSE(done.Failed());
  EXPECT_EQ(done.Status(), CallStatus::kDone);
  EXPECT_EQ(done.value().GetUTF8String(), "page-1");
  EXPECT_EQ((*done).GetUTF8String(), "page-1");
  EXPECT_EQ(done.Answer().GetUTF8String(), "");

  const ServiceResult<int32> refused(ServiceOutcome(CallStatus::kRefused, S("no such item")), -1);
  EXPECT_FALSE(refused.Done());
  EXPECT_TRUE(refused.Failed());
  EXPECT_EQ(refused.Status(), CallStatus::kRefused);
  EXPECT_EQ(refused.Answer().GetUTF8String(), "no such item");
  EXPECT_EQ(refused.Outcome().Answer().GetUTF8String(), "no such item");
  EXPECT_EQ(*refused, -1);
  const ServiceResult<PMString> timedOut(ServiceOutcome(CallStatus::kTimedOut), S("moved"));
  ASSERT_TRUE(timedOut.Failed());
  EXPECT_EQ(ServiceResult<PMString>(timedOut).value().GetUTF8String(), "moved");
  EXPECT_STREQ(timedOut.Outcome().Operation(), "");
}

#ifdef QV_CHECKED_RESULTS
// A result of GetParentID that failed (or was done), its outcome not asked yet.
ServiceResult<PMString> Unasked(CallStatus status) {
  return {ServiceOutcome(status, S(""), false, "GetParentID"), S("")};
}

// Reading the value of a failed call without asking how it ended, or dropping a result nobody
// asked, stops the program with the call's operation; so does replacing one by another.
TEST(ServiceResultDeathTest, AFailureLeftUnaskedStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const unread = "GetParentID: value of a failed call read without checking its outcome";
  EXPECT_DEATH(static_cast<void>(Unasked(CallStatus::kTimedOut).value()), unread);
  EXPECT_DEATH(static_cast<void>(*Unasked(CallStatus::kRefusedByAnswer)), unread);
  EXPECT_DEATH(
      {
        const ServiceResult<PMString> parent = Unasked(CallStatus::kUnanswered);
        static_cast<void>(parent.value().IsEmpty());
      },
      unread);
  const char* const dropped = "GetParentID: result dropped unasked";
  EXPECT_DEATH(static_cast<void>(Unasked(CallStatus::kNoServer)), dropped);
  EXPECT_DEATH(static_cast<void>(Unasked(CallStatus::kDone)), dropped);
  EXPECT_DEATH(
      {
        ServiceResult<PMString> parent = Unasked(CallStatus::kDone);
        parent = Unasked(CallStatus::kDone);
        static_cast<void>(parent.Done());
      },
      dropped);
  // A copy carries the check: the copy that nobody asks stops the program.
  EXPECT_DEATH(
      {
        const ServiceResult<PMString> parent = Unasked(CallStatus::kTimedOut);
        const ServiceResult<PMString> copy(parent);
        static_cast<void>(copy);
      },
      dropped);
}

// Every way of asking how the call ended, a done call's value, the failure value taken on purpose,
// and a result moved on (its new holder asked) leave the program running.
TEST(ServiceResultDeathTest, AResultAskedOrReadOnPurposeGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    void (*use)(const ServiceResult<PMString>&);
  } cases[] = {
      {"Done", [](const ServiceResult<PMString>& r) { static_cast<void>(r.Done() || r.value().IsEmpty()); }},
      {"Failed", [](const ServiceResult<PMString>& r) { static_cast<void>(r.Failed() && r.value().IsEmpty()); }},
      {"Status", [](const ServiceResult<PMString>& r) { static_cast<void>(r.Status()); }},
      {"Outcome", [](const ServiceResult<PMString>& r) { static_cast<void>(r.Outcome().MayHaveBeenDone()); }},
      {"RefusedByAnswer", [](const ServiceResult<PMString>& r) { static_cast<void>(r.RefusedByAnswer()); }},
      {"Answer", [](const ServiceResult<PMString>& r) { static_cast<void>(r.Answer().IsEmpty()); }},
      {"Take", [](const ServiceResult<PMString>& r) { static_cast<void>(CallFailures().Take(r)); }},
      {"ValueEvenIfFailed", [](const ServiceResult<PMString>& r) { static_cast<void>(r.ValueEvenIfFailed()); }},
      {"moved on",
       [](const ServiceResult<PMString>& r) {
         ServiceResult<PMString> held(ServiceOutcome(), S(""));
         static_cast<void>(held.Done());
         held = ServiceResult<PMString>(r);
         static_cast<void>(held.Failed());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          c.use(Unasked(CallStatus::kTimedOut));
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
  EXPECT_EXIT(
      {
        static_cast<void>(Unasked(CallStatus::kDone).value());
        static_cast<void>(*Unasked(CallStatus::kDone));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

TEST(ServiceResultTest, EveryStatusHasANameOfItsOwn) {
  const CallStatus all[] = {CallStatus::kDone,           CallStatus::kRefused,        CallStatus::kSessionEnded,
                            CallStatus::kTimedOut,       CallStatus::kPastActionBound, CallStatus::kNoServer,
                            CallStatus::kCertificateRefused, CallStatus::kMalformedReply, CallStatus::kUnanswered,
                            CallStatus::kNotSent,        CallStatus::kNotDownloaded,  CallStatus::kRefusedByAnswer};
  std::set<std::string> names;
  for (CallStatus status : all) names.insert(CallStatusName(status));
  EXPECT_EQ(names.size(), sizeof all / sizeof all[0]);
  EXPECT_EQ(names.count("unknown"), 0u);
}

TEST(ServiceResultTest, CallFailuresKeepTheLatestFailureOfAStep) {
  CallFailures step;
  EXPECT_FALSE(step.Any());
  EXPECT_TRUE(step.Latest().Done());
  EXPECT_TRUE(step.Note(ServiceOutcome()));
  EXPECT_EQ(step.Take(ServiceResult<PMString>(ServiceOutcome(), S("kept"))).GetUTF8String(), "kept");
  EXPECT_FALSE(step.Any());
  EXPECT_FALSE(step.Note(ServiceOutcome(CallStatus::kRefused, S("first"))));
  EXPECT_EQ(step.Take(ServiceResult<bool16>(ServiceOutcome(CallStatus::kSessionEnded, S("second")), kFalse)), kFalse);
  EXPECT_TRUE(step.Note(ServiceOutcome()));
  EXPECT_EQ(step.Count(), 2);
  EXPECT_EQ(step.Latest().Status(), CallStatus::kSessionEnded);
  EXPECT_EQ(step.Latest().Answer().GetUTF8String(), "second");

  CallFailures whole;
  whole.Add(CallFailures());
  EXPECT_FALSE(whole.Any());
  whole.Add(step);
  EXPECT_EQ(whole.Count(), 2);
  EXPECT_EQ(whole.Latest().Status(), CallStatus::kSessionEnded);
}

// A refusal by its answer is a failure of the step, but one the answer settled: the latest failure
// that the server's answer did not settle is kept beside it.
TEST(ServiceResultTest, CallFailuresKeepTheLatestFailureTheAnswerDidNotSettle) {
  CallFailures step;
  EXPECT_FALSE(step.Note(ServiceOutcome(CallStatus::kRefusedByAnswer, S("FAILED"))));
  EXPECT_TRUE(step.Any());
  EXPECT_FALSE(step.AnyUnsettled());
  EXPECT_FALSE(step.Note(ServiceOutcome(CallStatus::kUnanswered)));
  EXPECT_FALSE(step.Note(ServiceOutcome(CallStatus::kRefusedByAnswer, S(""))));
  EXPECT_EQ(step.Latest().Status(), CallStatus::kRefusedByAnswer);
  ASSERT_TRUE(step.AnyUnsettled());
  EXPECT_EQ(step.LatestUnsettled().Status(), CallStatus::kUnanswered);

  CallFailures whole;
  whole.Note(ServiceOutcome(CallStatus::kNoServer));
  whole.Add(step);
  EXPECT_EQ(whole.LatestUnsettled().Status(), CallStatus::kUnanswered);
  CallFailures settled;
  settled.Note(ServiceOutcome(CallStatus::kRefusedByAnswer, S("false")));
  whole.Add(settled);
  EXPECT_EQ(whole.LatestUnsettled().Status(), CallStatus::kUnanswered);
  EXPECT_EQ(whole.Latest().Answer().GetUTF8String(), "false");
}

class ServiceResultCallTest : public qvtest::ClientTest {};

// Each way a call can end comes back with the call's own result, whatever calls came before it, and
// says whether the server may have done what it asked.
TEST_F(ServiceResultCallTest, ACallsResultTellsHowItEnded) {
  qvtest::SilentLoopbackServer silent;
  ASSERT_FALSE(silent.Url().empty());
  const std::string closed = qvtest::ClosedLoopbackUrl();
  ASSERT_FALSE(closed.empty());
  ServiceCallLimits limits;
  limits.receiveSeconds = 1;
  limits.callSeconds = 2;
  const struct {
    const char* what;
    std::string url;
    bool open;           // a session is open on the loopback content server
    const char* script;  // of the loopback content server, before the call
    CallStatus status;
    const char* value;
    const char* answer;
    bool mayHaveBeenDone;  // the request reached the server whole, and no answer of it was read
  } cases[] = {
      {"answered", server.Url(), true, nullptr, CallStatus::kDone, "doc-brochure-pages", "", false},
      {"refused", server.Url(), true, R"({"op": "GetParentID", "fault": {"code": "Receiver", "reason": "busy"}})",
       CallStatus::kRefused, "", "busy", false},
      {"no session", server.Url(), false, nullptr, CallStatus::kSessionEnded, "", nullptr, false},
      {"dropped", server.Url(), true, R"({"op": "GetParentID", "drop": true})", CallStatus::kUnanswered, "", "", true},
      {"cut in the status line", server.Url(), true, R"({"op": "GetParentID", "drop_after_bytes": 12})",
       CallStatus::kUnanswered, "", "", true},
      {"HTTP 500", server.Url(), true, R"({"op": "GetParentID", "http_status": 500})", CallStatus::kUnanswered, "",
       "", true},
      {"silent", silent.Url(), false, nullptr, CallStatus::kTimedOut, "", "", true},
      {"not well formed", server.Url(), true,
       R"({"op": "GetParentID", "raw": "<a><b></a>", "content_type": "application/soap+xml; charset=utf-8"})",
       CallStatus::kMalformedReply, "", "", true},
      // The server answered, but nothing of the operation: an empty Body, another element.
      {"empty Body", server.Url(), true, R"({"op": "GetParentID", "body_xml": ""})", CallStatus::kMalformedReply, "",
       "", true},
      {"another element", server.Url(), true, R"({"op": "GetParentID", "body_xml": "<ns1:Other/>"})",
       CallStatus::kMalformedReply, "", "", true},
      {"nobody listening", closed, false, nullptr, CallStatus::kNoServer, "", "", false},
      {"no usable URL", "ftp://127.0.0.1/", false, nullptr, CallStatus::kNoServer, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Reset();
    if (c.open) server.Open();
    if (c.script) server.Script(c.script);
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(c.url.c_str()), S(""), S(""));
    client->SetCallLimits(limits);
    const ServiceResult<PMString> parent = client->GetParentID(S("page-2"));
    EXPECT_EQ(CallStatusName(parent.Status()), std::string(CallStatusName(c.status)));
    EXPECT_EQ(parent.Done(), c.status == CallStatus::kDone);
    EXPECT_EQ(parent.value().GetUTF8String(), c.value);
    if (c.answer) EXPECT_EQ(parent.Answer().GetUTF8String(), c.answer);
    else EXPECT_FALSE(parent.Answer().IsEmpty());
    EXPECT_EQ(parent.Outcome().MayHaveBeenDone(), c.mayHaveBeenDone);
  }
}

// A call cut by its user action's bound, and every call of the action after it, says so.
TEST_F(ServiceResultCallTest, CallsPastTheirActionsBoundSaySo) {
  qvtest::SilentLoopbackServer silent;
  ASSERT_FALSE(silent.Url().empty());
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(silent.Url().c_str()), S(""), S(""));
  ServiceAction action(1);
  const ServiceResult<PMString> cut = client->GetParentID(S("page-2"));
  EXPECT_EQ(CallStatusName(cut.Status()), std::string(CallStatusName(CallStatus::kPastActionBound)));
  const ServiceResult<bool16> later = client->CheckIfItemExist(S("page-2"));
  EXPECT_EQ(CallStatusName(later.Status()), std::string(CallStatusName(CallStatus::kPastActionBound)));
  EXPECT_EQ(later.value(), kFalse);
}

// An upload of a file that cannot be read sends nothing and says so; a download whose call was
// answered but whose file could not be kept did not do what was asked either.
TEST_F(ServiceResultCallTest, WorkBesideTheCallThatFailsIsNoSuccess) {
  server.Open();
  ServiceClient* client = Client();
  const ServiceResult<PMString> upload =
      client->AddOrSaveMediaDocumentByteArray(S("media"), S("chair.png"), S("/nonexistent/chair.png"), kTrue);
  EXPECT_EQ(CallStatusName(upload.Status()), std::string(CallStatusName(CallStatus::kNotSent)));
  EXPECT_TRUE(server.Requests().size() == 0);

  server.Script(R"({"op": "DownloadCountryFlag", "reply": {"DownloadCountryFlagResult": ""}})");
  // The project folder "/tmp/projects" of the fixture's client is where the flag would go; the
  // server names no file.
  const ServiceResult<PMString> flag = client->DownloadCountryFlag();
  EXPECT_EQ(CallStatusName(flag.Status()), std::string(CallStatusName(CallStatus::kNotDownloaded)));
  EXPECT_EQ(flag.value().GetUTF8String(), "");
}

}  // namespace
