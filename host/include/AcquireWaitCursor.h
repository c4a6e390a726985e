// Holds the wait cursor while it lives. The stand-in counts the acquisitions and knows whether the
// cursor is held (host/UI.h: host::ui::WaitCursorAcquisitions, WaitCursorHeld).
#pragma once

#pragma GCC visibility push(default)

class AcquireWaitCursor {
 public:
  AcquireWaitCursor();
  ~AcquireWaitCursor();
  AcquireWaitCursor(const AcquireWaitCursor&) = delete;
  AcquireWaitCursor& operator=(const AcquireWaitCursor&) = delete;
};

#pragma GCC visibility pop
