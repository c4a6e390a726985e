// The numbers of the host that plug-ins use: interfaces, classes, implementations, commands,
// services (signals) and protocols, named by what they are. A protocol is named by an interface
// id, so protocols are PMIIDs.
//
// Every engineer of the stand-in adds the ids of his part here, in the section of its id space.
#pragma once

#include "IDTypes.h"

// ---- Interfaces ------------------------------------------------------------------------------
constexpr PMIID kIPMUnknownIID{306};          // the boss itself
constexpr PMIID kObjectModelIID{260};         // IObjectModel, on the session
constexpr PMIID kStartupShutdownIID{261};     // IStartupShutdownService
constexpr PMIID kSessionIID{267};             // ISession
constexpr PMIID kWorkspaceIID{270};           // IWorkspace, on the session's workspace
constexpr PMIID kActiveContextIID{271};       // IActiveContext
constexpr PMIID kCommandIID{272};             // ICommand, on every command object
constexpr PMIID kCommandSequenceIID{280};     // ICommandSequence
constexpr PMIID kSubjectIID{281};             // ISubject
constexpr PMIID kObserverIID{282};            // IObserver: the default attach id of observers
constexpr PMIID kServiceProviderIID{285};     // IK2ServiceProvider
constexpr PMIID kResponderIID{291};           // IResponder
constexpr PMIID kSignalMgrIID{292};           // ISignalMgr
constexpr PMIID kDocumentIID{3586};           // IDocument
constexpr PMIID kTagStoreIID{30467};          // key/value script-label store of page items and documents

// ---- Protocols (notification) ----------------------------------------------------------------
constexpr PMIID kDocumentHierarchyProtocol{11306};
constexpr PMIID kTagStoreProtocol = kTagStoreIID;

// ---- Classes ---------------------------------------------------------------------------------
constexpr ClassID kSessionBoss{2049};
constexpr ClassID kWorkspaceBoss{2050};       // the session's workspace
constexpr ClassID kUtilsBoss{2051};           // the utility boss (UtilsBoss::QueryUtils)
constexpr ClassID kCommandSequenceBoss{2052};  // CmdUtils::BeginCommandSequence
constexpr ClassID kSignalMgrBoss{2053};       // the signal manager handed to responders

// ---- Implementations of the host ------------------------------------------------------------
// Plug-in resources bind these to interfaces of their own classes, like plug-in implementations.
constexpr ImplementationID kSubjectImpl{8196};               // ISubject
constexpr ImplementationID kSessionImpl{8197};               // ISession
constexpr ImplementationID kObjectModelImpl{8198};           // IObjectModel
constexpr ImplementationID kWorkspaceImpl{8199};             // IWorkspace
constexpr ImplementationID kActiveContextImpl{8200};         // IActiveContext
constexpr ImplementationID kStartupShutdownProviderImpl{8201};  // IK2ServiceProvider of kStartupShutdownService
constexpr ImplementationID kCommandSequenceImpl{8202};       // ICommandSequence
constexpr ImplementationID kSignalMgrImpl{8203};             // ISignalMgr

// ---- Services and signals --------------------------------------------------------------------
// A class whose IK2ServiceProvider (kStartupShutdownProviderImpl) offers this service and that has
// an IStartupShutdownService is started by host::RunStartupServices.
constexpr ServiceID kStartupShutdownService{3101};

// ---- Plug-ins --------------------------------------------------------------------------------
constexpr PluginID kHostPluginID{1};          // the host's own implementations
