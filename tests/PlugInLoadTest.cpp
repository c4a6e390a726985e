// The built plug-in library, loaded as the host loads it.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostIds.h"
#include "HostTest.h"
#include "MenuIds.h"
#include "WidgetBaseIds.h"
#include "host/ObjectModel.h"
#include "host/PlugInLoader.h"
#include "host/Failures.h"
#include "host/PlugInResources.h"
#include "host/Session.h"
#include "host/UI.h"
#include "plugin_frame/FolionetID.h"

namespace {

const std::string kLibraryPath = std::string(QV_BINARY_DIR) + "/plugin/libfolionet.so";
const std::string kResourcePath = std::string(QV_BINARY_DIR) + "/plugin/folionet.resources.xml";

constexpr size_t kTableSize = sizeof kFolionetImplementationIDs / sizeof kFolionetImplementationIDs[0];
// The persistent implementations.
const std::set<ImplementationID> kPersistent = {kMTOptionsImpl, kMTPreviewHandlerImpl, kMTPanelControlViewImpl,
                                                kIVGenericPanelControlViewImpl, kMTObjectDataPersistImpl};

// Ids of the plug-in's own number range.
bool IsFolionetNumber(uint32 id) { return (id & ~0xFFu) == kFolionetPrefix; }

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

TEST_F(PlugInLoadTest, RegistersEveryImplementationOnceInTheReverseOfTheTableOrder) {
  IPlugIn* plugIn = LoadedPlugIn();
  ASSERT_NE(plugIn, nullptr);
  const std::vector<host::RegistrationRecord>& log = host::CurrentObjectModel()->RegistrationLog();
  ASSERT_EQ(log.size(), kTableSize);
  std::set<uint32> seen;
  for (size_t i = 0; i < log.size(); ++i) {
    const host::RegistrationRecord& record = log[i];
    EXPECT_EQ(record.implementation, kFolionetImplementationIDs[kTableSize - 1 - i]) << "call " << i;
    EXPECT_TRUE(seen.insert(record.implementation.Get()).second) << std::hex << record.implementation.Get();
    EXPECT_EQ(record.plugin, kFolionetPluginID);
    EXPECT_TRUE(record.accepted);
    EXPECT_EQ(record.readWrite != nullptr, kPersistent.count(record.implementation) == 1)
        << std::hex << record.implementation.Get();
    EXPECT_EQ(record.reserved1, nullptr);
    EXPECT_EQ(record.reserved2, nullptr);
    EXPECT_GT(record.size(), 0);
  }
  EXPECT_EQ(plugIn->GetPluginID(), kFolionetPluginID);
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
  EXPECT_EQ(model.ImplementationFor(kWorkspaceBoss, IID_IMTOPTIONS), kMTOptionsImpl);
  EXPECT_EQ(model.ImplementationFor(kUtilsBoss, IID_IMTFACADE), kMTFacadeImpl);
  EXPECT_EQ(model.ImplementationFor(kMTChangeOptionsCmdBoss, kCommandIID), kMTChangeOptionsCmdImpl);
  EXPECT_EQ(model.ImplementationFor(kMTChangeOptionsCmdBoss, IID_IMTOPTIONS), kMTOptionsImpl);
  EXPECT_EQ(model.ImplementationFor(kMTSetScriptTagCmdBoss, kCommandIID), kMTSetScriptTagCmdImpl);
  EXPECT_EQ(model.ImplementationFor(kMTStartupShutdownBoss, kStartupShutdownIID), kMTStartupShutdownImpl);
  EXPECT_EQ(model.ImplementationFor(kRVTreeViewBoss, IID_IPROJECTTVDATAMODEL), kRVDataModelImpl);
}

// Every row of the implementation table is bound by the resource file on the boss and under the
// interface the row names.
TEST_F(PlugInLoadTest, TheResourceFileBindsEveryImplementationAsTheTableSays) {
  ASSERT_NE(LoadedPlugIn(), nullptr);
  const host::ObjectModel& model = *host::CurrentObjectModel();
  struct Row {
    const char* name;
    ImplementationID implementation;
    ClassID boss;
    PMIID interface;
  };
  const Row rows[] = {
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) \
  {#Class, ImplementationID(id), ClassID(boss), PMIID(interface)},
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION
  };
  ASSERT_EQ(sizeof rows / sizeof rows[0], kTableSize);
  for (const Row& row : rows)
    EXPECT_EQ(model.ImplementationFor(row.boss, row.interface), row.implementation) << row.name;
}

// Every binding of the resource file names an implementation that is registered (the plug-in's
// own range by the plug-in itself), and every interface and class id of the plug-in's range it
// names is one the plug-in defines.
TEST_F(PlugInLoadTest, EveryBindingOfTheResourceFileNamesARegisteredImplementationAndAKnownId) {
  ASSERT_NE(LoadedPlugIn(), nullptr);
  host::PlugInResources resources;
  std::string error;
  ASSERT_TRUE(host::ReadPlugInResources(IDFile(PMString(kResourcePath)), &resources, &error)) << error;
  const host::ObjectModel& model = *host::CurrentObjectModel();
  const std::set<PMIID> interfaces(std::begin(kFolionetInterfaceIDs), std::end(kFolionetInterfaceIDs));
  const std::set<ClassID> classes(std::begin(kFolionetClassIDs), std::end(kFolionetClassIDs));
  auto checkClass = [&](ClassID id) {
    if (IsFolionetNumber(id.Get())) {
      EXPECT_EQ(classes.count(id), 1u) << "class 0x" << std::hex << id.Get();
    }
  };
  size_t bindings = 0;
  std::vector<host::ClassDefinition> all = resources.classes;
  all.insert(all.end(), resources.addIns.begin(), resources.addIns.end());
  for (const host::ClassDefinition& definition : all) {
    checkClass(definition.id);
    checkClass(definition.parent);
    for (const host::InterfaceBinding& binding : definition.interfaces) {
      ++bindings;
      const host::RegistrationRecord* record = model.FindImplementation(binding.implementation);
      EXPECT_TRUE(record) << "implementation 0x" << std::hex << binding.implementation.Get();
      if (record && IsFolionetNumber(binding.implementation.Get())) {
        EXPECT_EQ(record->plugin, kFolionetPluginID) << std::hex << binding.implementation.Get();
      }
      if (IsFolionetNumber(binding.interfaceID.Get())) {
        EXPECT_EQ(interfaces.count(binding.interfaceID), 1u) << "interface 0x" << std::hex << binding.interfaceID.Get();
      }
    }
  }
  EXPECT_GT(bindings, 0u);
  // The classes the views give their widgets.
  std::vector<host::ViewResource> views;
  ASSERT_TRUE(host::ReadViewResources(IDFile(PMString(kResourcePath)), kFolionetPluginID, &views, &error)) << error;
  for (const host::ViewResource& view : views) {
    checkClass(view.classID);
    for (const host::WidgetResource& widget : view.widgets) checkClass(widget.classID);
  }
}

// A resource file that binds an interface to an implementation nobody registered is refused
// when the plug-in registers, before any of its classes is defined, and the binding is reported
// with the host's failures.
TEST_F(PlugInLoadTest, ABindingToAnImplementationNobodyRegisteredIsRefusedAndReported) {
  IPlugIn* plugIn = LoadedPlugIn();
  ASSERT_NE(plugIn, nullptr);
  host::EndSession();  // a session the plug-in has not registered with yet
  host::StartSession();
  const std::string path = FileRootPath() + "/faulty.resources.xml";
  {
    std::ofstream out(path);
    out << "<resources plugin=\"0x149700\" name=\"Folionet\">\n"
           "  <class id=\"0x149705\"><interface id=\"272\" impl=\"0x14970A\"/></class>\n"
           "  <class id=\"0x1497E0\"><interface id=\"0x149702\" impl=\"0x1497EE\"/></class>\n"
           "</resources>\n";
  }
  const IDFile file{PMString(path)};
  std::string error;
  EXPECT_FALSE(host::RegisterPlugIn(plugIn, &error, &file));
  EXPECT_NE(error.find("class 0x1497E0 binds interface 0x149702 to implementation 0x1497EE, which nobody registered"),
            std::string::npos)
      << error;
  const std::vector<std::string> failures = host::TakeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("implementation 0x1497EE"), std::string::npos) << failures[0];
  // Nothing of the file was applied, not even its sound class.
  const host::ObjectModel& model = *host::CurrentObjectModel();
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149705), kCommandIID), kInvalidImpl);
  EXPECT_EQ(model.ImplementationFor(ClassID(0x1497E0), IID_IMTOPTIONS), kInvalidImpl);
}

TEST_F(PlugInLoadTest, ALibraryThatCannotBeOpenedIsReported) {
  std::string error;
  EXPECT_EQ(host::PlugInLibrary::Load(FileRootPath() + "/missing.so", &error), nullptr);
  EXPECT_NE(error.find("missing.so"), std::string::npos) << error;
}

}  // namespace
