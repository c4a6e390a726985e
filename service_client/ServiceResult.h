// What one call of the service client came to: its status, the server's own words when it
// refused the call, and (ServiceResult) the value it answered.
//
// A caller reads the outcome of each call it makes, so no failure is lost between calls: the
// value is reached only by asking for it (value() or *), never by a conversion, and both types
// must be used (a call whose result is dropped does not compile warning-free).
//
// Builds with QV_CHECKED_RESULTS (the sanitizer and Debug builds) check this as the program runs:
// reading the value of a failed result whose outcome was not asked (Done, Failed, Status, Outcome,
// RefusedByAnswer, Answer, or CallFailures::Take), or destroying a result whose outcome was never
// asked and whose value was never read, stops the program with the operation's name. A caller that
// really means the failure value says so with ValueEvenIfFailed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "PMString.h"

// How a call ended. Exactly one holds.
enum class CallStatus {
  kDone,                 // the server answered and the reply was read whole
  kRefused,              // the server answered with a fault (its reason is the outcome's Answer())
  kRefusedByAnswer,      // the server answered, with an answer by which its operation refuses what was
                         // asked (the operation catalogue's refusal row; the answer is Answer())
  kSessionEnded,         // the server's fault says the session has ended: the user must log in again
  kTimedOut,             // the server took the connection but did not answer within the call's time-outs
  kCancelled,            // the user stopped waiting for the server's answer (CallWaiting)
  kPastActionBound,      // the user action the call belongs to ran past its time bound
  kNoServer,             // no server to talk to: no usable endpoint, or no connection could be made
  kCertificateRefused,   // the server's certificate was not accepted
  kMalformedReply,       // the reply was not a well-formed, whole SOAP reply the client reads
  kUnanswered,           // any other failure of the exchange (a dropped connection, an HTTP error)
  kNotSent,              // the request could not be made locally (a file to upload not readable)
  kNotDownloaded,        // the call was answered but the file it named could not be fetched and kept
};

// The outcome of one call without a value.
class [[nodiscard]] ServiceOutcome {
 public:
  ServiceOutcome() = default;
  // requestSent: the request reached the server whole before the exchange ended; operation: the
  // name of the call's operation (the operation catalogue's), a text that lives as long as the
  // program.
  explicit ServiceOutcome(CallStatus status, PMString answer = PMString(), bool requestSent = false,
                          const char* operation = nullptr)
      : status_(status), answer_(std::move(answer)), requestSent_(requestSent), operation_(operation) {}

  CallStatus Status() const { return status_; }
  // The operation of the call; "" for an outcome that no call made.
  const char* Operation() const { return operation_ ? operation_ : ""; }
  bool Done() const { return status_ == CallStatus::kDone; }
  bool Failed() const { return status_ != CallStatus::kDone; }
  // Whether the server answered with an answer that refuses what was asked.
  bool RefusedByAnswer() const { return status_ == CallStatus::kRefusedByAnswer; }
  // The reason the server gave with its fault (kRefused, kSessionEnded), cut to the client's
  // bound; the answer that refused (kRefusedByAnswer: "FAILED", "false", "0", or empty); empty
  // otherwise.
  const PMString& Answer() const { return answer_; }
  // Whether the server may have done what the failed call asked: the request reached it whole, and
  // then its answer was lost (cut, not readable, not waited for, past the action's bound). A call
  // that changes the server is then not known not to have been done: its caller reads again what
  // it would have changed before it tells the user, so that a retry does not repeat it blindly.
  bool MayHaveBeenDone() const {
    if (!requestSent_) return false;
    switch (status_) {
      case CallStatus::kUnanswered:
      case CallStatus::kTimedOut:
      case CallStatus::kCancelled:
      case CallStatus::kMalformedReply:
      case CallStatus::kPastActionBound:
      case CallStatus::kNoServer:
        return true;
      default:
        return false;
    }
  }

 private:
  CallStatus status_ = CallStatus::kDone;
  PMString answer_;
  bool requestSent_ = false;
  const char* operation_ = nullptr;
};

#ifdef QV_CHECKED_RESULTS
// Stops the program: a result of the operation was misused as what says.
[[noreturn]] inline void ServiceResultMisused(const char* operation, const char* what) {
  std::fprintf(stderr, "%s: %s\n", *operation ? operation : "(no operation)", what);
  std::fflush(stderr);
  std::abort();
}
#endif

// The outcome of one call and the value it answered. After a failed call, a refusing answer among
// them, the value is the call's failure value ("", false, 0, or -1 where the method says so).
template <class T>
class [[nodiscard]] ServiceResult {
 public:
  ServiceResult(ServiceOutcome outcome, T value) : outcome_(std::move(outcome)), value_(std::move(value)) {}
#ifdef QV_CHECKED_RESULTS
  // A copy takes over the check: the copy is asked or read where the original would have been.
  ServiceResult(const ServiceResult& other)
      : outcome_(other.outcome_), value_(other.value_), asked_(other.asked_), read_(other.read_), live_(other.live_) {
    other.live_ = false;
  }
  ServiceResult(ServiceResult&& other) noexcept
      : outcome_(std::move(other.outcome_)), value_(std::move(other.value_)), asked_(other.asked_), read_(other.read_),
        live_(other.live_) {
    other.live_ = false;
  }
  ServiceResult& operator=(const ServiceResult& other) {
    if (this == &other) return *this;
    CheckHandled();
    outcome_ = other.outcome_;
    value_ = other.value_;
    asked_ = other.asked_;
    read_ = other.read_;
    live_ = other.live_;
    other.live_ = false;
    return *this;
  }
  ServiceResult& operator=(ServiceResult&& other) noexcept {
    if (this == &other) return *this;
    CheckHandled();
    outcome_ = std::move(other.outcome_);
    value_ = std::move(other.value_);
    asked_ = other.asked_;
    read_ = other.read_;
    live_ = other.live_;
    other.live_ = false;
    return *this;
  }
  ~ServiceResult() { CheckHandled(); }
#endif

  const ServiceOutcome& Outcome() const { return Asked(); }
  CallStatus Status() const { return Asked().Status(); }
  bool Done() const { return Asked().Done(); }
  bool Failed() const { return Asked().Failed(); }
  bool RefusedByAnswer() const { return Asked().RefusedByAnswer(); }
  const PMString& Answer() const { return Asked().Answer(); }

  // The value: the call's answer, or after a failed call its failure value, which only a caller
  // that asked how the call ended reads.
  const T& value() const& { return Read(); }
  T value() && { return std::move(Read()); }
  const T& operator*() const& { return Read(); }
  T operator*() && { return std::move(Read()); }
  // The value whether or not the call was done, for a caller to whom the failure value ("", false,
  // 0) is the right one. Rare: each use says why.
  const T& ValueEvenIfFailed() const& { return ReadEvenIfFailed(); }
  T ValueEvenIfFailed() && { return std::move(ReadEvenIfFailed()); }

 private:
#ifdef QV_CHECKED_RESULTS
  const ServiceOutcome& Asked() const {
    asked_ = true;
    return outcome_;
  }
  const T& Read() const {
    if (!asked_ && outcome_.Failed())
      ServiceResultMisused(outcome_.Operation(), "value of a failed call read without checking its outcome");
    return ReadEvenIfFailed();
  }
  T& Read() { return const_cast<T&>(static_cast<const ServiceResult&>(*this).Read()); }
  const T& ReadEvenIfFailed() const {
    read_ = true;
    return value_;
  }
  T& ReadEvenIfFailed() { return const_cast<T&>(static_cast<const ServiceResult&>(*this).ReadEvenIfFailed()); }
  void CheckHandled() const {
    if (live_ && !asked_ && !read_) ServiceResultMisused(outcome_.Operation(), "result dropped unasked");
  }
#else
  const ServiceOutcome& Asked() const { return outcome_; }
  const T& Read() const { return value_; }
  T& Read() { return value_; }
  const T& ReadEvenIfFailed() const { return value_; }
  T& ReadEvenIfFailed() { return value_; }
#endif

  ServiceOutcome outcome_;
  T value_;
#ifdef QV_CHECKED_RESULTS
  mutable bool asked_ = false;  // how the call ended was asked
  mutable bool read_ = false;   // the value was read
  mutable bool live_ = true;    // the check is this one's: it was neither moved nor copied on
#endif
};

// The failures among the calls of one step: a step that makes several calls notes the outcome of
// each, goes on where it may, and tells the user once why it was not all done, by the latest
// failure (the one nearest to what the user sees).
class CallFailures {
 public:
  // Notes the outcome; answers whether the call was done.
  bool Note(const ServiceOutcome& outcome) {
    if (outcome.Done()) return true;
    latest_ = outcome;
    ++count_;
    if (!outcome.RefusedByAnswer()) latestUnsettled_ = outcome;
    return false;
  }
  // Notes the result's outcome and answers its value.
  template <class T>
  T Take(ServiceResult<T> result) {
    Note(result.Outcome());
    return std::move(result).value();
  }
  // Takes in the failures of another step that this one made.
  void Add(const CallFailures& other) {
    if (!other.Any()) return;
    latest_ = other.latest_;
    count_ += other.count_;
    if (other.AnyUnsettled()) latestUnsettled_ = other.latestUnsettled_;
  }
  bool Any() const { return count_ > 0; }
  int Count() const { return count_; }
  // The latest failure noted; a done outcome while none was.
  const ServiceOutcome& Latest() const { return latest_; }
  // Whether a failure was noted that the server's answer did not settle (any failure but a refusal
  // by its answer, which says what the server did: nothing), and the latest of them.
  bool AnyUnsettled() const { return latestUnsettled_.Failed(); }
  const ServiceOutcome& LatestUnsettled() const { return latestUnsettled_; }

 private:
  ServiceOutcome latest_;
  ServiceOutcome latestUnsettled_;
  int count_ = 0;
};

// A text of the status for logs and tests ("done", "refused", ...); not shown to users.
const char* CallStatusName(CallStatus status);
