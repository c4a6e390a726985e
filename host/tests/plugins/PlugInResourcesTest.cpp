// Reading a plug-in's resource file and putting its classes into the boss table.
#include <fstream>
#include <string>

#include "HostIds.h"
#include "HostTest.h"
#include "WResourceAccess.h"
#include "host/ObjectModel.h"
#include "host/PlugInResources.h"
#include "host/Session.h"

namespace {

// Writes small resource files, reads them into a PlugInResources value and compares its fields, or
// the error text when reading must fail. Reading and applying are separate steps: the first test
// passes what it read to the object model and looks up the resulting bindings there. The last test
// needs no file content, since it only derives the path of a resource file from the path of a
// library.
class PlugInResourcesTest : public host::HostTest {
 protected:
  // Each call overwrites the same file under the test's root, so a result must be read before the
  // next call. The malformed cases look for this file name in their error text.
  IDFile Write(const std::string& content) {
    std::string path = FileRootPath() + "/test.resources.xml";
    std::ofstream(path) << content;
    return IDFile(PMString(path));
  }
};

TEST_F(PlugInResourcesTest, ClassesAndAddInsGoIntoTheBossTable) {
  // Ids may be written in decimal or hexadecimal, and the file mixes both. The class element
  // defines a new class, while the addin element adds an interface to one that exists already.
  IDFile file = Write(
      "<resources plugin=\"0x149700\" name=\"Test\">"
      "  <!-- a class of the plug-in -->"
      "  <class id=\"0x149705\" parent=\"0\"><interface id=\"272\" impl=\"0x14970A\"/>"
      "    <interface id=\"0x149702\" impl=\"0x14970B\"/></class>"
      "  <addin class=\"2050\"><interface id=\"0x149702\" impl=\"0x14970B\"/></addin>"
      "</resources>");
  host::PlugInResources resources;
  std::string error;
  ASSERT_TRUE(host::ReadPlugInResources(file, &resources, &error)) << error;
  EXPECT_EQ(resources.plugin, PluginID(0x149700));
  EXPECT_EQ(resources.name, "Test");
  ASSERT_TRUE(host::ApplyPlugInResources(resources, *host::CurrentObjectModel(), &error)) << error;
  host::ObjectModel& model = *host::CurrentObjectModel();
  // Both interfaces of the new class are bound. The last lookup shows that class 2050 of the addin
  // is the workspace boss.
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149705), PMIID(272)), ImplementationID(0x14970A));
  EXPECT_EQ(model.ImplementationFor(ClassID(0x149705), PMIID(0x149702)), ImplementationID(0x14970B));
  EXPECT_EQ(model.ImplementationFor(kWorkspaceBoss, PMIID(0x149702)), ImplementationID(0x14970B));
  // A second plug-in defining the same class is refused.
  EXPECT_FALSE(host::ApplyPlugInResources(resources, model, &error));
  EXPECT_NE(error.find("defined already"), std::string::npos) << error;
}

TEST_F(PlugInResourcesTest, ActionsAndMenuItemsAreReadInFileOrder) {
  IDFile file = Write(
      "<resources plugin=\"0x149700\" name=\"Test\">"
      "  <action id=\"0x149703\" class=\"2051\" name=\"kAbout\" area=\"KBSCE Other\" flags=\"128\"/>"
      "  <action id=\"0x149711\" class=\"0x149705\" name=\"kSettings\"/>"
      "  <menu name=\"kPopup\"><item action=\"0x149711\" position=\"7\"/>"
      "    <item action=\"0x149703\" position=\"-0.5\"/></menu>"
      "</resources>");
  host::PlugInResources resources;
  std::string error;
  ASSERT_TRUE(host::ReadPlugInResources(file, &resources, &error)) << error;
  ASSERT_EQ(resources.actions.size(), 2u);
  EXPECT_EQ(resources.actions[0].id, ActionID(0x149703));
  // The decimal 2051 in the file is the id of the utility boss.
  EXPECT_EQ(resources.actions[0].componentClass, kUtilsBoss);
  EXPECT_EQ(resources.actions[0].name, "kAbout");
  EXPECT_EQ(resources.actions[0].area, "KBSCE Other");
  EXPECT_EQ(resources.actions[0].flags, 128u);
  EXPECT_EQ(resources.actions[1].componentClass, ClassID(0x149705));
  // The second action leaves out area and flags, which are optional and read as an empty text and
  // 0.
  EXPECT_EQ(resources.actions[1].area, "");
  EXPECT_EQ(resources.actions[1].flags, 0u);
  ASSERT_EQ(resources.menuItems.size(), 2u);
  // Items keep the order of the file and are not sorted by position: 7 stays before -0.5. A
  // position may be negative and fractional.
  EXPECT_EQ(resources.menuItems[0].menu, "kPopup");
  EXPECT_EQ(resources.menuItems[0].action, ActionID(0x149711));
  EXPECT_EQ(resources.menuItems[0].position, 7.0);
  EXPECT_EQ(resources.menuItems[1].position, -0.5);
}

TEST_F(PlugInResourcesTest, MalformedFilesAreRefusedWithTheirFault) {
  // Each row pairs a file with a part of the error it must give. Numbers are strict: "12x" and
  // "2.0x" fail for the trailing letter, "-1" for its sign, 0x1FFFFFFFF because it needs 33 bits,
  // and "nan" although it parses as a floating-point value. A missing position is reported as not
  // a number, whereas other missing attributes are reported as lacking.
  const std::pair<const char*, const char*> rows[] = {
      {"<resources plugin=\"0x149700\"><class id=\"5\"/>", "cannot be read"},
      {"<other plugin=\"1\"/>", "root element"},
      {"<resources/>", "lacks \"plugin\""},
      {"<resources plugin=\"12x\"/>", "is not a number"},
      {"<resources plugin=\"-1\"/>", "is not a number"},
      {"<resources plugin=\"0x1FFFFFFFF\"/>", "is not a number"},
      {"<resources plugin=\"1\"><panel/></resources>", "unexpected <panel>"},
      {"<resources plugin=\"1\"><class id=\"0\"/></resources>", "class id 0"},
      {"<resources plugin=\"1\"><class id=\"7\"/><class id=\"7\"/></resources>", "defined twice"},
      {"<resources plugin=\"1\"><class id=\"7\"><interface id=\"3\" impl=\"4\"/><interface id=\"3\" impl=\"5\"/>"
       "</class></resources>",
       "bound twice"},
      {"<resources plugin=\"1\"><class id=\"7\"><interface id=\"3\"/></class></resources>", "lacks \"impl\""},
      {"<resources plugin=\"1\"><addin class=\"7\"><item/></addin></resources>", "unexpected <item>"},
      {"<resources plugin=\"1\"><action id=\"5\" name=\"k\"/></resources>", "lacks \"class\""},
      {"<resources plugin=\"1\"><action id=\"5\" class=\"2051\"/></resources>", "lacks \"name\""},
      {"<resources plugin=\"1\"><action id=\"0\" class=\"2051\" name=\"k\"/></resources>", "action id 0"},
      {"<resources plugin=\"1\"><action id=\"5\" class=\"2051\" name=\"k\" flags=\"x\"/></resources>",
       "is not a number"},
      {"<resources plugin=\"1\"><action id=\"5\" class=\"2051\" name=\"k\"/>"
       "<action id=\"5\" class=\"2051\" name=\"j\"/></resources>",
       "declared twice"},
      {"<resources plugin=\"1\"><menu><item action=\"5\" position=\"1\"/></menu></resources>", "<menu> lacks"},
      {"<resources plugin=\"1\"><menu name=\"m\"><entry/></menu></resources>", "unexpected <entry>"},
      {"<resources plugin=\"1\"><menu name=\"m\"><item position=\"1\"/></menu></resources>", "lacks \"action\""},
      {"<resources plugin=\"1\"><menu name=\"m\"><item action=\"5\"/></menu></resources>", "is not a number"},
      {"<resources plugin=\"1\"><menu name=\"m\"><item action=\"5\" position=\"2.0x\"/></menu></resources>",
       "is not a number"},
      {"<resources plugin=\"1\"><menu name=\"m\"><item action=\"5\" position=\"nan\"/></menu></resources>",
       "is not a number"},
  };
  for (const auto& row : rows) {
    // Fresh values for each row keep an earlier error from satisfying a later check.
    host::PlugInResources resources;
    std::string error;
    EXPECT_FALSE(host::ReadPlugInResources(Write(row.first), &resources, &error)) << row.first;
    EXPECT_NE(error.find(row.second), std::string::npos) << row.first << ": " << error;
    // Whatever the fault, the message must also name the file it was found in.
    EXPECT_NE(error.find("test.resources.xml"), std::string::npos) << error;
  }
  std::string error;
  host::PlugInResources resources;
  // A file that does not exist is refused as well; only the result is checked here, not the text.
  EXPECT_FALSE(host::ReadPlugInResources(IDFile(PMString(FileRootPath() + "/none.xml")), &resources, &error));
}

TEST_F(PlugInResourcesTest, TheResourceFileLiesBesideTheLibrary) {
  // The folder is kept, a leading "lib" is dropped, and everything from ".so" on gives way to
  // ".resources.xml". So libfolionet.so and folionet.so.1 lead to the same file, a bare libx.so
  // gives a bare name, and an empty path stays empty.
  const std::pair<const char*, const char*> rows[] = {
      {"/opt/host/plugins/libfolionet.so", "/opt/host/plugins/folionet.resources.xml"},
      {"/opt/host/plugins/folionet.so.1", "/opt/host/plugins/folionet.resources.xml"},
      {"libx.so", "x.resources.xml"},
      {"", ""},
  };
  for (const auto& row : rows) {
    WBaseResourceAccess::ResourceFileInfo info;
    info.file = IDFile(PMString(row.first));
    EXPECT_EQ(WResourceAccess(info).GetResourceFile().GetSysPath(), row.second) << row.first;
  }
}

}  // namespace
