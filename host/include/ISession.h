// The session: the running host. It carries the object model (kObjectModelIID), its workspace
// (the application-wide settings, persistent), the active context and, beside it, the utility
// boss.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IWorkspace;
class IActiveContext;
class IDocument;
class IControlView;

class ISession : public IPMUnknown {
 public:
  enum { kDefaultIID = 267 };  // kSessionIID
  // The session's workspace with a reference; null when it has none.
  virtual IWorkspace* QueryWorkspace() const = 0;
  // The active context (no reference added; it lives as long as the session).
  virtual IActiveContext* GetActiveContext() const = 0;
};

// The workspace of the session. Plug-ins add their own persistent interfaces to its class
// (kWorkspaceBoss); it lives in the session's database.
class IWorkspace : public IPMUnknown {
 public:
  enum { kDefaultIID = 270 };  // kWorkspaceIID
};

// What the user works on: the front document and its front view. Both are null without an open
// document. No reference is added to either. It sits on the session's object, whose subject
// (kSubjectIID) tells observers of kActiveContextProtocol when the front document changes:
// the change kActiveContextChange, changedBy pointing to the PMIID kDocumentIID.
class IActiveContext : public IPMUnknown {
 public:
  enum { kDefaultIID = 271 };  // kActiveContextIID
  virtual IDocument* GetContextDocument() const = 0;
  virtual IControlView* GetContextView() const = 0;
};

// The running session (no reference added); null when no session runs.
ISession* GetExecutionContextSession();

#pragma GCC visibility pop
