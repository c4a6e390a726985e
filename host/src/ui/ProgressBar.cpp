// The progress bar: its journal entries and the scripted user's cancel.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TaskProgressBar.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "host/UI.h"

namespace {

std::function<void()>& ProgressShown() {
  static std::function<void()> shown;
  return shown;
}

void Shown() {
  if (ProgressShown()) ProgressShown()();
}

int32& OpenBars() {
  static int32 open = 0;
  return open;
}

void Journal(const std::string& what, const PMString& text, std::vector<std::string> details) {
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kDialog;
  entry.what = what;
  entry.text = text.GetUTF8String();
  entry.details = std::move(details);
  host::GetJournal().Add(entry);
}

// The scripted user's answer to when cancel is pressed: the number of tasks done, or nothing for
// "never", no answer or a wrong one (reported).
std::optional<int32> CancelAfter(const PMString& title) {
  const std::optional<std::string> answer = host::TakeAnswer("progress", "cancel of \"" + title.GetUTF8String() + "\"");
  if (!answer || *answer == "never") return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(answer->c_str(), &end, 10);
  if (!answer->empty() && end && *end == '\0' && value >= 0 && value <= 1000000) return static_cast<int32>(value);
  host::ReportFailure("progress answer is neither \"never\" nor a task count: \"" + *answer + "\"");
  return std::nullopt;
}

}  // namespace

void host::ui::SetProgressShownHandler(std::function<void()> handler) { ProgressShown() = std::move(handler); }

TaskProgressBar::TaskProgressBar(const PMString& title, int32 taskCount, bool16 cancellable)
    : fTitle(title), fTaskCount(taskCount < 0 ? 0 : taskCount), fLevel(OpenBars()++) {
  std::vector<std::string> details{"tasks " + std::to_string(fTaskCount), "level " + std::to_string(fLevel)};
  if (!cancellable) details.push_back("no cancel button");
  Journal("progress", fTitle, std::move(details));
  if (cancellable) {
    const std::optional<int32> after = CancelAfter(fTitle);
    if (after) {
      fCancelAfter = *after;
      fCancelled = fCancelAfter == 0 ? kTrue : kFalse;
    }
  }
  Shown();
}

TaskProgressBar::~TaskProgressBar() {
  --OpenBars();
  // A bar closed before its last task, not by the user's cancel, stopped: it never reads as
  // completed.
  const char* end = fCancelled ? "cancelled" : fTasksDone >= fTaskCount ? "completed" : "stopped";
  Journal("progress end", fTitle, {"done " + std::to_string(fTasksDone), end});
}

void TaskProgressBar::DoTask(const PMString& text) {
  ++fTasksDone;
  Journal("progress task", text, {std::to_string(fTasksDone) + "/" + std::to_string(fTaskCount)});
  if (fCancelAfter >= 0 && fTasksDone >= fCancelAfter) fCancelled = kTrue;
  Shown();
}
