/*
 * Implements the command and observer that the core tests share, and registers them with the
 * object model. SetCounterCmd copies its value to its items and then notifies a subject, and
 * TestObserver turns the lazy data from that notification into a line of text that tests compare.
 * RegisterTestClasses must run before a test creates any of these bosses.
 */
#include "TestImplementations.h"

#include <cstdio>
#include <new>

#include "ErrorUtils.h"
#include "HostIds.h"
#include "ISession.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "host/Session.h"

namespace coretest {

void SetCounterCmd::Do() {
  InterfacePtr<ICounter> value(this, kCounterIID);
  // Comes before the item check, so this value throws even when the item list is empty.
  if (value && value->Get() == kOutOfMemoryCounter) throw std::bad_alloc();
  const UIDList* items = GetItemList();
  if (!value || !items || items->IsEmpty()) {
    // Do returns nothing, so failure is reported through the global error code.
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return;
  }
  for (int32 i = 0; i < items->Length(); ++i) {
    InterfacePtr<ICounter> target(items->GetRef(i), kCounterIID);
    // Items without a counter are skipped and raise no error.
    if (target) target->Set(value->Get());
  }
}

// Tells only the first item's subject: a command on three items still gives one notification.
void SetCounterCmd::DoNotify() {
  InterfacePtr<ISubject> subject(GetItemList()->GetRef(0), kSubjectIID);
  if (!subject) return;
  auto* data = new ListLazyNotificationData<ClassID>;
  data->ItemAdded(kSetCounterCmdBoss);
  subject->ModelChange(kSetCounterCmdBoss, kCounterProtocol, this, data);
}

void TestObserver::LazyUpdate(ISubject*, PMIID protocol, const LazyNotificationData* data) {
  std::string line = "lazy on " + Hex(protocol.Get());
  // Data of another type adds nothing, so the line then ends after the protocol; null data is
  // marked as such.
  if (const auto* list = dynamic_cast<const ListLazyNotificationData<ClassID>*>(data)) {
    K2Vector<ClassID> added, changed, deleted;
    list->BreakoutChanges(&added, &changed, &deleted);
    line += " added";
    for (ClassID id : added) line += " 0x" + Hex(id.Get());
    line += " changed";
    for (ClassID id : changed) line += " 0x" + Hex(id.Get());
  } else if (!data) {
    line += " no data";
  }
  Heard().push_back(line);
}

std::string TestObserver::Hex(uint32 n) {
  // A uint32 needs at most 8 hex digits and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%X", n);
  return text;
}

void RegisterTestClasses() {
  InterfacePtr<IObjectModel> model(GetExecutionContextSession(), kObjectModelIID);
  // Counter is the only one given a read-write function, so it alone is streamed.
  model->RegisterImplementation(kTestPlugin, kCounterImpl, &Construct<Counter>, &Destroy<Counter>, &Size<Counter>,
                                &CounterReadWrite, nullptr, nullptr);
  model->RegisterImplementation(kTestPlugin, kLabelImpl, &Construct<Label>, &Destroy<Label>, &Size<Label>, nullptr,
                                nullptr, nullptr);
  model->RegisterImplementation(kTestPlugin, kSetCounterCmdImpl, &Construct<SetCounterCmd>,
                                &Destroy<SetCounterCmd>, &Size<SetCounterCmd>, nullptr, nullptr, nullptr);
  model->RegisterImplementation(kTestPlugin, kTestObserverImpl, &Construct<TestObserver>, &Destroy<TestObserver>,
                                &Size<TestObserver>, nullptr, nullptr, nullptr);
  host::ObjectModel* om = host::CurrentObjectModel();
  om->DefineClass({kThingBoss, kInvalidClass, {{kCounterIID, kCounterImpl}}});
  // The counter comes from the parent kThingBoss, so only the label is listed.
  om->DefineClass({kBigThingBoss, kThingBoss, {{kLabelIID, kLabelImpl}}});
  om->DefineClass({kSetCounterCmdBoss, kInvalidClass, {{kCommandIID, kSetCounterCmdImpl}, {kCounterIID, kCounterImpl}}});
  om->DefineClass({kObservedThingBoss, kThingBoss,
                   {{kSubjectIID, kSubjectImpl}, {kTestObserverIID, kTestObserverImpl}}});
}

}  // namespace coretest
