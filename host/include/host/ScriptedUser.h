// The scripted user: the answers to the host's questions (modal alerts, modal dialogs, the folder
// chooser, the progress bar's cancel), queued in order by a test or by the host shell.
//
// Every answer names the question it is for ("alert" for CAlert::ModalAlert; the other parts of
// the host name theirs) and carries a text. A question takes the answer at the head of the
// queue. When the queue is empty, or its head is for another question, the question fails
// loudly: a failure is reported (the test fixture turns it into a test failure), the head stays
// queued, and the asking part answers as it documents (never a default of its own choosing).
#pragma once

#include <optional>
#include <string>

#pragma GCC visibility push(default)

namespace host {

void QueueAnswer(const std::string& question, const std::string& answer);
// The answer for the question, taken from the queue; nullopt (and a failure reported, naming
// what was asked) when there is none.
std::optional<std::string> TakeAnswer(const std::string& question, const std::string& asked);
size_t QueuedAnswers();
void ClearAnswers();
// Reports every answer still queued as a failure (an expected question never came) and clears
// the queue. The fixture calls this after each test.
void ReportUnusedAnswers();

}  // namespace host

#pragma GCC visibility pop
