// Small implementations registered the way a plug-in registers its own, for the core tests.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CObserver.h"
#include "CPMUnknown.h"
#include "Command.h"
#include "LazyNotificationData.h"
#include "IObjectModel.h"
#include "IPMStream.h"
#include "PMString.h"
#include "host/ObjectModel.h"

namespace coretest {

constexpr PMIID kCounterIID{0x7001};
constexpr PMIID kLabelIID{0x7002};
constexpr ImplementationID kCounterImpl{0x7101};
constexpr ImplementationID kLabelImpl{0x7102};
constexpr ClassID kThingBoss{0x7201};
constexpr ClassID kBigThingBoss{0x7202};
constexpr PluginID kTestPlugin{0x7300};
constexpr ImplementationID kSetCounterCmdImpl{0x7103};
constexpr ImplementationID kTestObserverImpl{0x7104};
constexpr ClassID kSetCounterCmdBoss{0x7203};     // ICommand + ICounter (the value to set)
constexpr ClassID kObservedThingBoss{0x7204};     // counter, subject and observer
constexpr PMIID kTestObserverIID{0x7003};
constexpr PMIID kCounterProtocol = kCounterIID;

class ICounter : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x7001 };
  virtual int32 Get() const = 0;
  virtual void Set(int32 value) = 0;
};

class ILabel : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x7002 };
  virtual PMString Text() const = 0;
  virtual void SetText(const PMString& text) = 0;
};

// How many implementations the test classes built and destroyed.
struct Census {
  static int& Built() {
    static int n = 0;
    return n;
  }
  static int& Destroyed() {
    static int n = 0;
    return n;
  }
};

class Counter : public CPMUnknown<ICounter> {
 public:
  explicit Counter(IPMUnknown* boss) : CPMUnknown(boss) { ++Census::Built(); }
  ~Counter() override { ++Census::Destroyed(); }
  int32 Get() const override { return fValue; }
  void Set(int32 value) override {
    PreDirty();
    fValue = value;
  }
  void ReadWrite(IPMStream* stream) { stream->XferInt32(fValue); }

 private:
  int32 fValue = 0;
};

class Label : public CPMUnknown<ILabel> {
 public:
  explicit Label(IPMUnknown* boss) : CPMUnknown(boss) { ++Census::Built(); }
  ~Label() override { ++Census::Destroyed(); }
  PMString Text() const override { return fText; }
  void SetText(const PMString& text) override { fText = text; }

 private:
  PMString fText;
};

template <class T>
IPMUnknown* Construct(void* memory, IPMUnknown* boss) {
  return memory ? new (memory) T(boss) : nullptr;
}
template <class T>
void Destroy(IPMUnknown* object) {
  static_cast<T*>(object)->~T();
}
template <class T>
int32 Size() {
  return static_cast<int32>(sizeof(T));
}
inline void CounterReadWrite(IPMUnknown* object, IPMStream* stream, ImplementationID) {
  static_cast<Counter*>(object)->ReadWrite(stream);
}

// Sets the counter of every item to the command's own counter value; notifies the first item's
// subject with protocol kCounterProtocol and the command class as added. Empty item list: error 1.
// The value kOutOfMemoryCounter throws std::bad_alloc from the do step, as an exhausted machine
// would.
constexpr int32 kOutOfMemoryCounter = -999;
class SetCounterCmd : public Command {
 public:
  explicit SetCounterCmd(IPMUnknown* boss) : Command(boss) {}

 protected:
  void Do() override;
  void DoNotify() override;
  PMString* CreateName() override { return new PMString("Set Counter"); }
};

// Records what it hears; a test may give it something to do on each regular update (Reacting).
class TestObserver : public CObserver {
 public:
  explicit TestObserver(IPMUnknown* boss) : CObserver(boss, kTestObserverIID) {}
  void Update(ClassID theChange, ISubject*, PMIID protocol, void*) override {
    Heard().push_back("update 0x" + Hex(theChange.Get()) + " on " + Hex(protocol.Get()));
    if (Reacting()) Reacting()();
  }
  static std::function<void()>& Reacting() {
    static std::function<void()> reacting;
    return reacting;
  }
  void LazyUpdate(ISubject*, PMIID protocol, const LazyNotificationData* data) override;
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  static std::string Hex(uint32 n);
};

// Registers both implementations through the session's object model, as a plug-in does, and
// defines kThingBoss (counter), kBigThingBoss (label, child of kThingBoss), kSetCounterCmdBoss
// and kObservedThingBoss.
void RegisterTestClasses();

}  // namespace coretest
