// The stand-in's action and menu managers: one of each per session, on the session object (the
// application), reached as IActionManager (kActionManagerIID) and IMenuManager (kMenuManagerIID).
#pragma once

#pragma GCC visibility push(default)

namespace host {

class ObjectModel;

// Registers the two managers with a new session's object model; the session calls it.
void RegisterMenuImplementations(ObjectModel& model);

}  // namespace host

#pragma GCC visibility pop
