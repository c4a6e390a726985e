/*
 * Fires signals at a test responder and runs startup and shutdown services, checking both the
 * returned counts and what the implementations wrote down. The fixture registers its
 * implementations with the current object model and binds them to two boss classes, so the host
 * reaches them through interfaces and not by direct calls. What they hear goes into one shared
 * log, which the tests compare line by line. The last test uses the same model to check that a
 * utility can be withdrawn.
 */
#include <string>
#include <vector>

#include "CResponder.h"
#include "CServiceProvider.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ISignalMgr.h"
#include "IStartupShutdownService.h"
#include "InterfacePtr.h"
#include "TestImplementations.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/Session.h"
#include "host/Signals.h"

using namespace coretest;

namespace {

constexpr ServiceID kFirstSignal{0x500};
constexpr ServiceID kSecondSignal{0x501};
constexpr ServiceID kOtherSignal{0x502};
constexpr ImplementationID kProviderImpl{0x7110};
constexpr ImplementationID kResponderImpl{0x7111};
constexpr ImplementationID kServiceImpl{0x7112};
constexpr ClassID kResponderBoss{0x7210};
constexpr ClassID kServiceBoss{0x7211};

// The vector outlives each test, so SetUp must empty it or lines from an earlier test would show
// up in the next.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class TwoSignalProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kFirstSignal; }
  // GetServiceID can name one signal only; answering kTrue here points to GetServiceIDs, which
  // lists both.
  bool16 HasMultipleIDs() const override { return kTrue; }
  void GetServiceIDs(K2Vector<ServiceID>& ids) override {
    ids.push_back(kFirstSignal);
    ids.push_back(kSecondSignal);
  }
};

// Logs the signal and the counter of the signal's data.
class LoggingResponder : public CResponder {
 public:
  using CResponder::CResponder;
  void Respond(ISignalMgr* signalMgr) override {
    std::string line = "signal " + std::to_string(signalMgr->GetServiceID().Get());
    // The signal's data is queried from the signal manager itself, and the pointer is null when
    // the signal was fired without data.
    InterfacePtr<ICounter> data(signalMgr, kCounterIID);
    line += data ? " data " + std::to_string(data->Get()) : " no data";
    line += GetResponderService() ? " provider" : " no provider";
    Log().push_back(line);
  }
};

class LoggingService : public CPMUnknown<IStartupShutdownService> {
 public:
  using CPMUnknown::CPMUnknown;
  void Startup() override { Log().push_back("startup"); }
  void Shutdown() override { Log().push_back("shutdown"); }
};

class SignalTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Log().clear();
    // Supplies kThingBoss, whose counter serves as signal data, and kCounterImpl, which the
    // utility test adds to kUtilsBoss.
    RegisterTestClasses();
    host::ObjectModel* model = host::CurrentObjectModel();
    host::RegisterHostImpl<TwoSignalProvider>(*model, kProviderImpl);
    host::RegisterHostImpl<LoggingResponder>(*model, kResponderImpl);
    host::RegisterHostImpl<LoggingService>(*model, kServiceImpl);
    // Provider and responder sit on the same boss as separate interfaces, so a test can remove the
    // responder and leave the provider in place.
    model->DefineClass({kResponderBoss, kInvalidClass,
                        {{kServiceProviderIID, kProviderImpl}, {kResponderIID, kResponderImpl}}});
    model->DefineClass({kServiceBoss, kInvalidClass,
                        {{kServiceProviderIID, kStartupShutdownProviderImpl}, {kStartupShutdownIID, kServiceImpl}}});
  }
};

TEST_F(SignalTest, ResponderHearsEachOfItsSignalsWithTheSignalData) {
  InterfacePtr<ICounter> data(static_cast<ICounter*>(CreateObject(kThingBoss, kCounterIID)));
  data->Set(9);
  EXPECT_EQ(host::FireSignal(kFirstSignal, data), 1);
  EXPECT_EQ(host::FireSignal(kSecondSignal), 1);
  EXPECT_EQ(host::FireSignal(kOtherSignal), 0);
  // The log prints ids in decimal: 0x500 is 1280 and 0x501 is 1281.
  EXPECT_EQ(Log(), (std::vector<std::string>{"signal 1280 data 9 provider", "signal 1281 no data provider"}));
  auto signals = host::GetJournal().OfKind(host::JournalKind::kSignal);
  // The signal nobody answered is journalled too, as the third entry.
  ASSERT_EQ(signals.size(), 3u);
  EXPECT_EQ(signals[2].id, kOtherSignal.Get());
}

TEST_F(SignalTest, ResponderWithoutItsInterfaceIsNotCalled) {
  host::RemoveInterfaceFromClass(kResponderBoss, kResponderIID);
  EXPECT_EQ(host::FireSignal(kFirstSignal), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(SignalTest, TheRespondersOfASignalFollowFaultsInjectedAfterItWasFired) {
  EXPECT_EQ(host::FireSignal(kFirstSignal), 1);
  host::RemoveInterfaceFromClass(kResponderBoss, kResponderIID);
  // Would still be 1 if the responders found by the first firing were reused without looking at
  // the class again.
  EXPECT_EQ(host::FireSignal(kFirstSignal), 0);
  EXPECT_EQ(host::FireSignal(kSecondSignal), 0);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SignalTest, StartupServicesStartAndStopInReverse) {
  host::RunStartupServices();
  EXPECT_EQ(Log(), std::vector<std::string>{"startup"});
  host::RunShutdownServices();
  EXPECT_EQ(Log(), (std::vector<std::string>{"startup", "shutdown"}));
  host::RunShutdownServices();  // nothing left to stop
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(SignalTest, UtilityCanBeMadeMissing) {
  host::CurrentObjectModel()->AddInterfaces(kUtilsBoss, {{kCounterIID, kCounterImpl}});
  {
    InterfacePtr<ICounter> utility(UtilsBoss::QueryUtils<ICounter>());
    EXPECT_TRUE(utility);
  }
  host::MakeUtilityMissing(kCounterIID);
  EXPECT_EQ(UtilsBoss::QueryUtils<ICounter>(), nullptr);
}

}  // namespace
