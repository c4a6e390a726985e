// Alerts and the scripted user.
#include <deque>
#include <utility>

#include "CAlert.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"

namespace host {
namespace {
// One queue serves every kind of question, so answers must be queued in the order the questions
// will come. Each pair holds the kind of question first, then the answer.
std::deque<std::pair<std::string, std::string>>& Queue() {
  static std::deque<std::pair<std::string, std::string>> queue;
  return queue;
}
}  // namespace

void QueueAnswer(const std::string& question, const std::string& answer) { Queue().emplace_back(question, answer); }

// Only the front of the queue is looked at. On a mismatch the answer stays there, so it blocks
// later questions of other kinds until its own kind is asked or the queue is cleared. The asked
// text serves the failure message only.
std::optional<std::string> TakeAnswer(const std::string& question, const std::string& asked) {
  auto& queue = Queue();
  if (queue.empty()) {
    ReportFailure("unanswered " + question + ": " + asked + " (no scripted answer queued)");
    return std::nullopt;
  }
  if (queue.front().first != question) {
    ReportFailure("unanswered " + question + ": " + asked + " (the next scripted answer is for " +
                  queue.front().first + ": \"" + queue.front().second + "\")");
    return std::nullopt;
  }
  // Moved out before the pop, which destroys the element.
  std::string answer = std::move(queue.front().second);
  queue.pop_front();
  return answer;
}

size_t QueuedAnswers() { return Queue().size(); }
void ClearAnswers() { Queue().clear(); }

// Emptying the queue afterwards keeps leftovers from answering later questions, and a second call
// reports nothing.
void ReportUnusedAnswers() {
  for (const auto& answer : Queue())
    ReportFailure("scripted answer never asked for: " + answer.first + ": \"" + answer.second + "\"");
  Queue().clear();
}

}  // namespace host

namespace {

// What the user reads: the translation of a translatable message.
std::string Shown(const PMString& message) {
  // Translated on a copy, so that AlertEntry can still record the caller's text beside the shown
  // one.
  PMString shown = message;
  shown.Translate();
  return shown.GetUTF8String();
}

host::JournalEntry AlertEntry(const char* kind, const PMString& message) {
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kAlert;
  entry.what = kind;
  entry.text = message.GetUTF8String();
  entry.translatable = message.IsTranslatable() != kFalse;
  std::string shown = Shown(message);
  if (shown != entry.text) entry.details.push_back("shown \"" + shown + "\"");
  return entry;
}

void SimpleAlert(const char* kind, const PMString& message) { host::GetJournal().Add(AlertEntry(kind, message)); }

}  // namespace

void CAlert::ErrorAlert(const PMString& message) { SimpleAlert("error", message); }
void CAlert::WarningAlert(const PMString& message) { SimpleAlert("warning", message); }
void CAlert::InformationAlert(const PMString& message) { SimpleAlert("information", message); }

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, int16 iconType) {
  host::JournalEntry entry = AlertEntry("modal", message);
  const PMString* buttons[3] = {&button1, &button2, &button3};
  for (int i = 0; i < 3; ++i)
    if (!buttons[i]->IsEmpty()) entry.details.push_back("button " + std::to_string(i + 1) + " \"" + Shown(*buttons[i]) + "\"");
  // The default button is only recorded: without a usable answer the result is 0, not this number.
  entry.details.push_back("default " + std::to_string(defaultButton));
  entry.details.push_back("icon " + std::to_string(iconType));

  int16 pressed = 0;
  std::optional<std::string> answer = host::TakeAnswer("alert", "\"" + Shown(message) + "\"");
  // "close": the user closes the alert without pressing any of its buttons, which answers 0.
  if (answer && *answer != "close") {
    // The first button that matches wins, by number, raw text or shown text. With button 1
    // labelled "2", the answer "2" presses button 1. An empty button can't be pressed, so "3" with
    // an empty third button and no other match is reported and gives 0.
    for (int i = 0; i < 3 && pressed == 0; ++i) {
      if (buttons[i]->IsEmpty()) continue;
      if (*answer == std::to_string(i + 1) || *answer == buttons[i]->GetUTF8String() || *answer == Shown(*buttons[i]))
        pressed = static_cast<int16>(i + 1);
    }
    if (pressed == 0)
      host::ReportFailure("scripted answer \"" + *answer + "\" names no button of the alert \"" + Shown(message) + "\"");
  }
  entry.result = pressed;
  // Added only now, so that the entry carries the result; a failure over the answer is therefore
  // reported before the alert is journaled.
  host::GetJournal().Add(std::move(entry));
  return pressed;
}
