// The host's progress bar for long operations: a title, a number of tasks, a text for the task
// being done, and a cancel button. A bar made while another is open is drawn inside it (nested);
// destroying the bar closes it.
//
// The stand-in journals the bar's opening (title, task count, nesting level), every task and the
// closing (cancelled, completed when every task was done, else stopped), as dialog entries of
// kind "progress". When a bar with a cancel button opens it asks the
// scripted user (question "progress") when the user presses cancel: "never", or the number of tasks done after
// which the press comes. An unanswered question is reported and the bar runs to its end.
#pragma once

#include "PMString.h"

#pragma GCC visibility push(default)

class TaskProgressBar {
 public:
  // A bar without cancel button (cancellable false) only shows progress: the user cannot cancel it
  // and it asks the scripted user nothing.
  TaskProgressBar(const PMString& title, int32 taskCount, bool16 cancellable = kTrue);
  ~TaskProgressBar();
  TaskProgressBar(const TaskProgressBar&) = delete;
  TaskProgressBar& operator=(const TaskProgressBar&) = delete;

  // Shows the text for the next task and counts it done.
  void DoTask(const PMString& text);
  // True once the user pressed cancel.
  bool16 WasCancelled() const { return fCancelled; }
  int32 GetTaskCount() const { return fTaskCount; }
  int32 GetTasksDone() const { return fTasksDone; }
  // 0 for a bar opened alone, 1 for one opened inside it, and so on.
  int32 GetNestingLevel() const { return fLevel; }

 private:
  PMString fTitle;
  int32 fTaskCount;
  int32 fTasksDone = 0;
  int32 fLevel;
  int32 fCancelAfter = -1;  // tasks done when the user presses cancel; -1 never
  bool16 fCancelled = kFalse;
};

#pragma GCC visibility pop
