// Starting and ending the stand-in's session, and what only the stand-in sees of it.
//
// A session owns the object model (implementations and boss table), the session database with
// the workspace, the utility boss and the active context. Ending it destroys all of them; a new
// session starts empty, so a plug-in registers again in every session.
#pragma once

#include "IDataBase.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDocument;
class IControlView;

namespace host {

class ObjectModel;
class Boss;

// Starts a session (ending the one that runs).
void StartSession();
void EndSession();
bool HasSession();

// Of the running session; null without one.
ObjectModel* CurrentObjectModel();
IDataBase* SessionDataBase();  // where the workspace lives
Boss* SessionBoss();
Boss* WorkspaceBoss();
Boss* UtilsBossObject();

// Sets the active context's front document and front view (either may be null). The document
// model calls this when documents open, close or come to the front. When the document changes,
// the session's subject is told at once (see IActiveContext).
void SetActiveContext(IDocument* document, IControlView* view);

}  // namespace host

#pragma GCC visibility pop
