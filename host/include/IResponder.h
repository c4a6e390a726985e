// A responder: answers the signals that its class's service provider names.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IK2ServiceProvider;
class ISignalMgr;

class IResponder : public IPMUnknown {
 public:
  enum { kDefaultIID = 291 };  // kResponderIID
  // The service provider of the responder's object (no reference added); null without one.
  virtual IK2ServiceProvider* GetResponderService() = 0;
  virtual void Respond(ISignalMgr* signalMgr) = 0;
  // Told when a responder before it failed the signal; the stand-in never fails a signal.
  virtual void SignalFailed(ISignalMgr* signalMgr) = 0;
};

#pragma GCC visibility pop
