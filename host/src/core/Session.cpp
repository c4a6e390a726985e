// The session, its workspace, the utility boss and the active context.
#include "host/Session.h"

#include <malloc.h>

#include <memory>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IObjectModel.h"
#include "ISession.h"
#include "ISubject.h"
#include "host/Menus.h"
#include "UtilsBoss.h"
#include "host/ObjectModel.h"

namespace host {
// The other core parts, in their files.
void RegisterCoreImplementations(ObjectModel& model);
// These registration functions are declared by hand here and are called by StartSession, which
// hands each of them the model it is still building.
void RegisterCommandImplementations(ObjectModel& model);
void RegisterSignalImplementations(ObjectModel& model);
void RegisterDocumentModelImplementations(ObjectModel& model);  // host/src/document
void RegisterPublishingImplementations(ObjectModel& model);     // host/src/publish
void RegisterExportImplementations(ObjectModel& model);         // host/src/export
void RegisterUserInterfaceImplementations(ObjectModel& model);  // host/src/ui
void RegisterScriptImplementations(ObjectModel& model);         // host/src/scripting
void RegisterDragDropImplementations(ObjectModel& model);       // host/src/dragdrop
void EndUserInterface();  // host/src/ui: dialogs, panels, views
namespace ui {
void RegisterViewingImplementations(ObjectModel& model);   // host/src/viewing
void RegisterDrawingImplementations(ObjectModel& model);   // host/src/viewing
}  // namespace ui
namespace images {
void RegisterImageImplementations(ObjectModel& model);     // host/src/viewing
}  // namespace images
void ResetCommandState();
void DiscardStartedServices();
}

namespace {

// What one session holds. The model and the database are owned by smart pointers, while the two
// bosses are raw pointers that EndSession must Discard itself. The front document and view are
// borrowed: this code takes no reference to them and releases none.
struct SessionState {
  // Declared before db, so that plain destruction of the struct would also let the database go
  // before the model it points into.
  std::unique_ptr<host::ObjectModel> model;
  std::unique_ptr<IDataBase> db;
  host::Boss* session = nullptr;
  host::Boss* utils = nullptr;
  // The workspace is kept as a UID of db and looked up at each request, so it means nothing once
  // db is gone.
  UID workspace = kInvalidUID;
  IDocument* frontDocument = nullptr;
  IControlView* frontView = nullptr;
};

// Null outside a session. StartSession sets it only after registration is finished, and EndSession
// clears it as its last step.
SessionState* gSession = nullptr;

class SessionImpl : public CPMUnknown<ISession> {
 public:
  using CPMUnknown::CPMUnknown;
  // The database is tested as well as the session, because EndSession drops db while the session
  // object can still be reached.
  IWorkspace* QueryWorkspace() const override {
    if (!gSession || !gSession->db) return nullptr;
    return static_cast<IWorkspace*>(gSession->db->Instantiate(gSession->workspace, kWorkspaceIID));
  }
  // QueryInterface takes a reference and it is given back here, so the caller gets a borrowed
  // pointer and must not release it.
  IActiveContext* GetActiveContext() const override {
    IPMUnknown* context = QueryInterface(kActiveContextIID);
    if (!context) return nullptr;
    context->Release();  // lives as long as the session
    return static_cast<IActiveContext*>(context);
  }
};

class ObjectModelImpl : public CPMUnknown<IObjectModel> {
 public:
  using CPMUnknown::CPMUnknown;
  // Packs the arguments into one record for the current session's model. While StartSession
  // registers the built-in parts gSession is still null, so a call through this interface then
  // answers kFalse; those parts go to the model directly.
  bool16 RegisterImplementation(PluginID plugin, ImplementationID implementation, ConstructImplFunc construct,
                                DestructImplFunc destroy, SizeImplFunc size, ReadWriteImplFunc readWrite,
                                void* reserved1, void* reserved2) override {
    if (!gSession) return kFalse;
    host::RegistrationRecord record;
    record.plugin = plugin;
    record.implementation = implementation;
    record.construct = construct;
    record.destroy = destroy;
    record.size = size;
    record.readWrite = readWrite;
    record.reserved1 = reserved1;
    record.reserved2 = reserved2;
    return gSession->model->Register(record) ? kTrue : kFalse;
  }
  IPMUnknown* CreateObject(ClassID classID, PMIID interfaceID) override {
    return gSession ? gSession->model->CreateObject(classID, interfaceID) : nullptr;
  }
};

// Adds no behaviour of its own; it lets the workspace boss answer for kWorkspaceIID.
class WorkspaceImpl : public CPMUnknown<IWorkspace> {
 public:
  using CPMUnknown::CPMUnknown;
};

// Keeps no state: both answers are read from gSession at the time of the call, so they follow
// SetActiveContext at once.
class ActiveContextImpl : public CPMUnknown<IActiveContext> {
 public:
  using CPMUnknown::CPMUnknown;
  IDocument* GetContextDocument() const override { return gSession ? gSession->frontDocument : nullptr; }
  IControlView* GetContextView() const override { return gSession ? gSession->frontView : nullptr; }
};

}  // namespace

namespace host {

// A running session is ended first, so two never overlap. Implementations are registered before
// the classes that bind them are defined, and objects are made only after that.
void StartSession() {
  EndSession();
  mallopt(M_TOP_PAD, 1 << 20);  // the heap keeps a megabyte free at its top rather than giving it back at once
  auto state = std::make_unique<SessionState>();
  state->model = std::make_unique<ObjectModel>();
  ObjectModel& model = *state->model;
  RegisterHostImpl<SessionImpl>(model, kSessionImpl);
  RegisterHostImpl<ObjectModelImpl>(model, kObjectModelImpl);
  RegisterHostImpl<WorkspaceImpl>(model, kWorkspaceImpl);
  RegisterHostImpl<ActiveContextImpl>(model, kActiveContextImpl);
  RegisterCoreImplementations(model);
  RegisterCommandImplementations(model);
  RegisterSignalImplementations(model);
  RegisterMenuImplementations(model);
  RegisterDocumentModelImplementations(model);
  RegisterPublishingImplementations(model);
  RegisterExportImplementations(model);
  RegisterUserInterfaceImplementations(model);
  ui::RegisterViewingImplementations(model);
  ui::RegisterDrawingImplementations(model);
  images::RegisterImageImplementations(model);
  RegisterScriptImplementations(model);
  RegisterDragDropImplementations(model);
  // Four interfaces share the one session object. That is why SessionImpl can find the active
  // context by querying itself, and why SetActiveContext finds the subject to notify on the
  // session boss.
  model.DefineClass({kSessionBoss, kInvalidClass,
                     {{kSessionIID, kSessionImpl}, {kObjectModelIID, kObjectModelImpl},
                      {kActiveContextIID, kActiveContextImpl}, {kSubjectIID, kSubjectImpl}}});
  model.DefineClass({kWorkspaceBoss, kInvalidClass, {{kWorkspaceIID, kWorkspaceImpl}, {kSubjectIID, kSubjectImpl}}});
  // The class starts with an empty interface list here.
  model.DefineClass({kUtilsBoss, kInvalidClass, {}});

  ResetCommandState();
  // Published before the first object is made, so constructors that ask for the current model find
  // it. The local reference stays good, since the model itself does not move when the state is
  // released.
  gSession = state.release();
  // The database receives a bare pointer to the model, so the model has to outlive it. The
  // workspace UID below in turn needs the database.
  gSession->db = std::make_unique<IDataBase>(gSession->model.get(), "session");
  gSession->session = model.NewOwnedBoss(kSessionBoss);
  gSession->utils = model.NewOwnedBoss(kUtilsBoss);
  gSession->workspace = gSession->db->NewUID(kWorkspaceBoss);
}

// Does nothing without a session, which lets StartSession call it unconditionally. The model goes
// last, after the objects made from it.
void EndSession() {
  if (!gSession) return;
  // The session stays reachable while the objects go, for destructors that look at it. The action
  // manager lets its components go first: a component held past the utility object's discard
  // would otherwise go only inside the session object's own destruction.
  ReleaseMenuActions();
  EndUserInterface();
  ResetCommandState();
  // Started services still in the list are discarded without a Shutdown call. For them to be told,
  // RunShutdownServices must have run before this function.
  DiscardStartedServices();
  gSession->utils->Discard();
  gSession->utils = nullptr;
  // reset clears the pointer before it deletes the database, so destructors running inside see
  // SessionDataBase and WorkspaceBoss answer null rather than a half-destroyed database.
  gSession->db.reset();
  gSession->session->Discard();
  gSession->session = nullptr;
  gSession->model.reset();
  delete gSession;
  gSession = nullptr;
}

bool HasSession() { return gSession != nullptr; }
ObjectModel* CurrentObjectModel() { return gSession ? gSession->model.get() : nullptr; }
IDataBase* SessionDataBase() { return gSession ? gSession->db.get() : nullptr; }
Boss* SessionBoss() { return gSession ? gSession->session : nullptr; }
Boss* WorkspaceBoss() { return gSession && gSession->db ? gSession->db->GetBoss(gSession->workspace) : nullptr; }
Boss* UtilsBossObject() { return gSession ? gSession->utils : nullptr; }

// Stores both pointers before telling anyone, so an observer that asks for the context sees the
// new one. Only a change of document is announced: going from view 1 to view 2 of the same
// document is silent, while going from a document to null is announced.
void SetActiveContext(IDocument* document, IControlView* view) {
  if (!gSession) return;
  bool documentChanged = gSession->frontDocument != document;
  gSession->frontDocument = document;
  gSession->frontView = view;
  if (!documentChanged || !gSession->session) return;
  IPMUnknown* subject = gSession->session->QueryInterface(kSubjectIID);
  if (!subject) return;
  // A local is enough here: regular observers get its address during the ModelChange call, and
  // lazy ones are never handed it.
  PMIID changed = kDocumentIID;
  static_cast<ISubject*>(subject)->ModelChange(kActiveContextChange, kActiveContextProtocol, &changed);
  subject->Release();
}

}  // namespace host

// Unlike GetExecutionContextSession, this passes the reference on, so the caller has to release
// what it gets.
IPMUnknown* host::QueryUtilsInterface(PMIID interfaceID) {
  Boss* utils = UtilsBossObject();
  return utils ? utils->QueryInterface(interfaceID) : nullptr;
}

// The reference is dropped before returning: the session boss keeps the object alive, and the
// pointer must not be used after EndSession.
ISession* GetExecutionContextSession() {
  if (!gSession || !gSession->session) return nullptr;
  IPMUnknown* session = gSession->session->QueryInterface(kSessionIID);
  if (!session) return nullptr;
  session->Release();
  return static_cast<ISession*>(session);
}
