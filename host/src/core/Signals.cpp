// Signals, responders and the start-up and shut-down services.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "CServiceProvider.h"
#include "HostIds.h"
#include "IResponder.h"
#include "ISignalMgr.h"
#include "IStartupShutdownService.h"
#include "InterfacePtr.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/Signals.h"

namespace {

class SignalMgrImpl : public CPMUnknown<ISignalMgr> {
 public:
  using CPMUnknown::CPMUnknown;
  // Interfaces of the signal manager's own object first, then those of the signal's data.
  IPMUnknown* QueryInterface(PMIID interfaceID) const override {
    IPMUnknown* own = CPMUnknown::QueryInterface(interfaceID);
    if (own || !fData || interfaceID == kIPMUnknownIID) return own;
    return fData->QueryInterface(interfaceID);
  }
  ServiceID GetServiceID() const override { return fService; }
  void Set(ServiceID service, IPMUnknown* data) {
    fService = service;
    fData = data;
  }

 private:
  ServiceID fService;
  IPMUnknown* fData = nullptr;
};

class StartupShutdownProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kStartupShutdownService; }
};

bool Offers(IK2ServiceProvider* provider, ServiceID service) {
  K2Vector<ServiceID> ids;
  if (provider->HasMultipleIDs())
    provider->GetServiceIDs(ids);
  else
    ids.push_back(provider->GetServiceID());
  return std::find(ids.begin(), ids.end(), service) != ids.end();
}

// Classes whose provider offers the service and that have the interface; found once for a service
// and interface while the object model stays the same, as the application builds its service
// registry once. The list answered stays as it is while it is held, whatever the model becomes
// meanwhile, so that a signal goes through it without a copy made for every signal.
using ClassList = std::shared_ptr<const std::vector<ClassID>>;

ClassList ClassesServing(host::ObjectModel& model, ServiceID service, PMIID interfaceID) {
  struct Known {
    uint64_t generation = 0;
    std::map<std::pair<uint32, uint32>, ClassList> classes;
  };
  static Known known;
  if (known.generation != model.Generation()) known = Known{model.Generation(), {}};
  const auto key = std::make_pair(service.Get(), interfaceID.Get());
  const auto found = known.classes.find(key);
  if (found != known.classes.end()) return found->second;
  std::vector<ClassID> result;
  for (ClassID classID : model.ClassesWith(kServiceProviderIID)) {
    if (model.ImplementationFor(classID, interfaceID) == kInvalidImpl) continue;
    InterfacePtr<IK2ServiceProvider> provider(
        static_cast<IK2ServiceProvider*>(model.CreateObject(classID, kServiceProviderIID)));
    if (provider && Offers(provider, service)) result.push_back(classID);
  }
  // Making the providers may have changed the model (a class defined on first use): then the
  // answer is kept for the model as it is now.
  if (known.generation != model.Generation()) known = Known{model.Generation(), {}};
  auto list = std::make_shared<const std::vector<ClassID>>(std::move(result));
  known.classes.emplace(key, list);
  return list;
}

std::vector<host::Boss*>& StartedServices() {
  static std::vector<host::Boss*> services;
  return services;
}

}  // namespace

namespace host {

std::vector<ClassID> ServiceProviderClasses(ObjectModel& model, ServiceID service, PMIID interfaceID) {
  return *ClassesServing(model, service, interfaceID);
}

int32 FireSignal(ServiceID service, IPMUnknown* data) {
  ObjectModel* model = CurrentObjectModel();
  if (!model) return 0;
  if (GetJournal().IsRecording(JournalKind::kSignal)) {
    JournalEntry entry;
    entry.kind = JournalKind::kSignal;
    entry.id = service.Get();
    if (data) entry.items.push_back(::GetUIDRef(data));
    GetJournal().Add(std::move(entry));
  }

  InterfacePtr<ISignalMgr> signalMgr(static_cast<ISignalMgr*>(model->CreateObject(kSignalMgrBoss, kSignalMgrIID)));
  if (!signalMgr) return 0;
  static_cast<SignalMgrImpl*>(signalMgr.get())->Set(service, data);
  int32 called = 0;
  const ClassList responders = ClassesServing(*model, service, kResponderIID);
  for (ClassID classID : *responders) {
    InterfacePtr<IResponder> responder(static_cast<IResponder*>(model->CreateObject(classID, kResponderIID)));
    if (!responder) continue;
    responder->Respond(signalMgr);
    ++called;
  }
  return called;
}

void RunStartupServices() {
  ObjectModel* model = CurrentObjectModel();
  if (!model) return;
  const ClassList services = ClassesServing(*model, kStartupShutdownService, kStartupShutdownIID);
  for (ClassID classID : *services) {
    Boss* boss = model->NewOwnedBoss(classID);
    IPMUnknown* service = boss ? boss->QueryInterface(kStartupShutdownIID) : nullptr;
    if (!service) {
      if (boss) boss->Discard();
      continue;
    }
    StartedServices().push_back(boss);
    static_cast<IStartupShutdownService*>(service)->Startup();
    service->Release();
  }
}

void RunShutdownServices() {
  auto& started = StartedServices();
  while (!started.empty()) {
    Boss* boss = started.back();
    started.pop_back();
    if (IPMUnknown* service = boss->QueryInterface(kStartupShutdownIID)) {
      static_cast<IStartupShutdownService*>(service)->Shutdown();
      service->Release();
    }
    boss->Discard();
  }
}

// The session ends: started services go without being told.
void DiscardStartedServices() {
  for (Boss* boss : StartedServices()) boss->Discard();
  StartedServices().clear();
}

void RegisterSignalImplementations(ObjectModel& model) {
  RegisterHostImpl<SignalMgrImpl>(model, kSignalMgrImpl);
  RegisterHostImpl<StartupShutdownProvider>(model, kStartupShutdownProviderImpl);
  model.DefineClass({kSignalMgrBoss, kInvalidClass, {{kSignalMgrIID, kSignalMgrImpl}}});
}

}  // namespace host
