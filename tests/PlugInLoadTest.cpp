// The built plug-in library, loaded as the host loads it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostTest.h"
#include "host/ObjectModel.h"
#include "host/PlugInLoader.h"
#include "host/Session.h"

namespace {

const std::string kLibraryPath = std::string(QV_BINARY_DIR) + "/plugin/libfolionet.so";

// The registration table in the order the plug-in's initialisers push it; the host receives it
// from the list's head, the last row first.
const uint32 kTableOrder[] = {
    0x149700, 0x149701, 0x149702, 0x149703, 0x149704, 0x149705, 0x149706, 0x149707, 0x149708, 0x149709,
    0x14970A, 0x14970B, 0x14970C, 0x14970D, 0x14970F, 0x149710, 0x149711, 0x149712, 0x149713, 0x149714,
    0x149715, 0x149716, 0x149719, 0x14971A, 0x14971B, 0x14971C, 0x14971D, 0x14971E, 0x14971F, 0x149720,
    0x149721, 0x149723, 0x149724, 0x149728, 0x149729, 0x14972A, 0x14972B, 0x14972C, 0x14972D, 0x14972E,
    0x14972F, 0x149730, 0x149734, 0x149735, 0x149736, 0x149737, 0x149738, 0x149739, 0x14973A, 0x14973B,
    0x14973C, 0x14973D, 0x14973E, 0x14973F, 0x149740, 0x149741, 0x149743, 0x149744,
};
// MTOptions, MTPreviewHandler, MTPanelControlView, IVGenericPanelControlView, MTObjectDataPersist.
const std::set<uint32> kPersistent = {0x14970B, 0x149710, 0x149719, 0x14971D, 0x14973A};

class PlugInLoadTest : public host::HostTest {
 protected:
  // The library stays loaded for the whole test program, as the host keeps its plug-ins; each
  // test registers it with its own session.
  // (never unloaded: the library's globals go with the process).
  static IPlugIn* LoadedPlugIn() {
    static host::PlugInLibrary* library = nullptr;
    std::string error;
    if (!library) {
      library = host::PlugInLibrary::Load(kLibraryPath, &error).release();
      EXPECT_NE(library, nullptr) << error;
    } else if (host::CurrentObjectModel()->RegistrationLog().empty()) {
      EXPECT_TRUE(host::RegisterPlugIn(library->GetPlugIn(), &error)) << error;
    }
    return library ? library->GetPlugIn() : nullptr;
  }
};

TEST_F(PlugInLoadTest, RegistersAll58ImplementationsOnceInTheReverseOfTheTableOrder) {
  IPlugIn* plugIn = LoadedPlugIn();
  ASSERT_NE(plugIn, nullptr);
  const std::vector<host::RegistrationRecord>& log = host::CurrentObjectModel()->RegistrationLog();
  ASSERT_EQ(log.size(), 58u);
  std::set<uint32> seen;
  for (size_t i = 0; i < log.size(); ++i) {
    const host::RegistrationRecord& record = log[i];
    EXPECT_EQ(record.implementation.Get(), kTableOrder[57 - i]) << "call " << i;
    EXPECT_TRUE(seen.insert(record.implementation.Get()).second) << std::hex << record.implementation.Get();
    EXPECT_EQ(record.plugin, PluginID(0x149700));
    EXPECT_TRUE(record.accepted);
    EXPECT_EQ(record.readWrite != nullptr, kPersistent.count(record.implementation.Get()) == 1)
        << std::hex << record.implementation.Get();
    EXPECT_EQ(record.reserved1, nullptr);
    EXPECT_EQ(record.reserved2, nullptr);
    EXPECT_GT(record.size(), 0);
  }
  EXPECT_EQ(plugIn->GetPluginID(), PluginID(0x149700));
}

TEST_F(PlugInLoadTest, ConstructWithNullMemoryBuildsNothing) {
  ASSERT_NE(LoadedPlugIn(), nullptr);
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog())
    EXPECT_EQ(record.construct(nullptr, nullptr), nullptr) << std::hex << record.implementation.Get();
}

// Every class builds inside memory the host supplies and its destroy function leaves that
// memory to the host (a destroy that freed it would be caught freeing it twice).
TEST_F(PlugInLoadTest, EveryClassBuildsInHostMemoryAndIsDestroyedWithoutFreeingIt) {
  ASSERT_NE(LoadedPlugIn(), nullptr);
  IPMUnknown* boss = host::UtilsBossObject();
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog()) {
    const size_t size = static_cast<size_t>(record.size());
    void* memory = ::operator new(size);
    IPMUnknown* object = record.construct(memory, boss);
    ASSERT_NE(object, nullptr) << std::hex << record.implementation.Get();
    const char* at = static_cast<const char*>(static_cast<const void*>(object));
    EXPECT_TRUE(at >= static_cast<char*>(memory) && at < static_cast<char*>(memory) + size)
        << std::hex << record.implementation.Get();
    record.destroy(object);
    ::operator delete(memory);
  }
}

TEST_F(PlugInLoadTest, GetPlugInAnswersOneObjectThatAnswersTrue) {
  IPlugIn* plugIn = LoadedPlugIn();
  ASSERT_NE(plugIn, nullptr);
  EXPECT_TRUE(plugIn->Initialize());
  EXPECT_TRUE(plugIn->IsCompatible());
  EXPECT_TRUE(plugIn->LoadsAtStartup());
  EXPECT_TRUE(plugIn->CanUnload());
  plugIn->SetPluginID(PluginID(77));
  EXPECT_EQ(plugIn->GetPluginID(), PluginID(77));
  EXPECT_EQ(plugIn->GetResourceFile().GetSysPath(), std::string(QV_BINARY_DIR) + "/plugin/folionet.resources.xml");
  EXPECT_EQ(LoadedPlugIn(), plugIn);  // the same object again
}

TEST_F(PlugInLoadTest, TheResourceFileBindsTheStoreTheFacadeAndTheCommands) {
  ASSERT_NE(LoadedPlugIn(), nullptr);
  host::ObjectModel& model = *host::CurrentObjectModel();
  EXPECT_EQ(model.ImplementationFor(kWorkspaceBoss, PMIID(0x149702)), ImplementationID(0x14970B));
  EXPECT_EQ(model.ImplementationFor(kUtilsBoss, PMIID(0x149703)), ImplementationID(0x14970C));
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149705), kCommandIID), ImplementationID(0x14970A));
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149705), PMIID(0x149702)), ImplementationID(0x14970B));
  EXPECT_EQ(model.ImplementationFor(ClassID(0x14970F), kCommandIID), ImplementationID(0x14971F));
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149700), kStartupShutdownIID), ImplementationID(0x149707));
}

TEST_F(PlugInLoadTest, ALibraryThatCannotBeOpenedIsReported) {
  std::string error;
  EXPECT_EQ(host::PlugInLibrary::Load(FileRootPath() + "/missing.so", &error), nullptr);
  EXPECT_NE(error.find("missing.so"), std::string::npos) << error;
}

}  // namespace
