// Sending signals to responders and running the start-up and shut-down services.
//
// Responders are found by class: every class of the boss table whose service provider
// (IK2ServiceProvider) names the service and that has an IResponder. For each signal a fresh
// object of each such class is made, in class id order; its responder gets the signal manager
// and the object goes after it answered.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

namespace host {

// Sends the signal. data (may be null) is the signal's data: the signal manager answers its
// interfaces through QueryInterface. Answers the number of responders that were called.
int32 FireSignal(ServiceID service, IPMUnknown* data = nullptr);

// Makes one object of every class that offers kStartupShutdownService and has an
// IStartupShutdownService, in class id order, and calls Startup on each. The objects stay with
// the session (they hold no reference).
void RunStartupServices();
// Calls Shutdown on the started services, in the reverse order, and lets them go.
void RunShutdownServices();

}  // namespace host

#pragma GCC visibility pop
