// What a caller is told while a call of the service client waits for the server's answer, so that
// a server that took the connection and stays silent holds the user only as long as the user wants.
#pragma once

class CallWaiting {
 public:
  virtual ~CallWaiting() = default;
  // The call has waited this many whole seconds for the server's next bytes, of the most its read
  // may wait (boundSeconds); told about once a second while nothing arrives. False stops the wait:
  // the call ends at once as cancelled (CallStatus::kCancelled).
  virtual bool Waited(int seconds, int boundSeconds) = 0;
  // The call that Waited was told of has ended, whichever way.
  virtual void Ended() = 0;
};

// The one that every call of the service client tells while it waits; null (the default) waits
// silently up to the call's time-outs.
void SetCallWaiting(CallWaiting* waiting);
CallWaiting* GetCallWaiting();
