// GUIDs, the recorded browser and the module's own file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "FileUtils.h"
#include "WLocaleSetting.h"
#include "host/Locale.h"
#include "host/StandInPlatform.h"
#include "host/WinApi.h"

namespace {

class Guids : public ::testing::Test {
 protected:
  // An empty function takes the place of whatever source a test installed. The setting outlives
  // the fixture, and the injected lambda holds a reference to a local of its test, so it must be
  // gone before another test asks for a GUID.
  void TearDown() override { host::SetGuidSource({}); }
};

TEST_F(Guids, TextFormIsBracedUpperCaseRegistryForm) {
  host::GUID g;
  g.Data1 = 0x1a2b3c4d;
  g.Data2 = 0x00ef;
  g.Data3 = 0x4a01;
  // The first two bytes form the fourth group (8F00) and the other six the last one; the zero
  // bytes here and in Data2 check that leading zeros are kept.
  const uint8 tail[8] = {0x8f, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab};
  std::copy(tail, tail + 8, g.Data4);
  EXPECT_EQ(host::GuidToString(g), PMString("{1A2B3C4D-00EF-4A01-8F00-0123456789AB}"));
}

TEST_F(Guids, RandomGuidsAreDistinctVersionFour) {
  // The fixed 4 is the version digit, and 8, 9, A or B carries the variant bits.
  const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    host::GUID g;
    ASSERT_EQ(host::CoCreateGuid(&g), 0);
    const std::string text = host::GuidToString(g).GetUTF8String();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST_F(Guids, InjectedSourceGivesItsGuidsAndCanFail) {
  uint32 next = 1;
  // Calls one and two succeed with Data1 of 1 and 2. The third writes 3 and then returns false, so
  // the 77 below survives only if a failed result is not passed on to the caller.
  host::SetGuidSource([&next](host::GUID& g) {
    g = host::GUID();
    g.Data1 = next++;
    return g.Data1 < 3;
  });
  host::GUID g;
  ASSERT_EQ(host::CoCreateGuid(&g), 0);
  EXPECT_EQ(host::GuidToString(g), PMString("{00000001-0000-0000-0000-000000000000}"));
  ASSERT_EQ(host::CoCreateGuid(&g), 0);
  EXPECT_EQ(g.Data1, 2u);
  g.Data1 = 77;
  EXPECT_NE(host::CoCreateGuid(&g), 0);  // the source failed: the caller's GUID is untouched
  EXPECT_EQ(g.Data1, 77u);
}

TEST(Browser, OpeningIsRecordedNotLaunched) {
  // The record is shared by the whole process, so it is emptied first for the count of 1 to hold,
  // and again at the end.
  host::ClearOpenedDocuments();
  EXPECT_TRUE(host::ShellExecuteW("open", "http://127.0.0.1/quorvane/login/changepassword.aspx", 5));
  // An empty target is refused and adds no entry, which the size check below confirms.
  EXPECT_FALSE(host::ShellExecuteW("open", "", 5));
  ASSERT_EQ(host::OpenedDocuments().size(), 1u);
  EXPECT_EQ(host::OpenedDocuments()[0].verb, PMString("open"));
  EXPECT_EQ(host::OpenedDocuments()[0].target,
            PMString("http://127.0.0.1/quorvane/login/changepassword.aspx"));
  EXPECT_EQ(host::OpenedDocuments()[0].showCommand, 5);
  host::ClearOpenedDocuments();
}

TEST(ModuleFileName, IsTheLoadedHostLibrary) {
  // An address inside the host library names the library's file.
  const PMString path = host::GetModuleFileName(reinterpret_cast<const void*>(&host::CoCreateGuid));
  const std::filesystem::path file(path.GetUTF8String());
  EXPECT_TRUE(file.is_absolute()) << file;
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(file.extension(), ".so");
  EXPECT_EQ(host::GetModuleFileName(nullptr), PMString(""));
}

TEST(Locale, FeatureSetIsSettable) {
  EXPECT_EQ(WLocaleSetting::GetLocale().GetFeatureSetId(), host::kLayoutHostFeatureSet);
  // The feature set is global. The checks are EXPECT, not ASSERT, so a mismatch still reaches the
  // line that puts the default back.
  host::SetLocaleFeatureSet(0x0203);
  EXPECT_EQ(WLocaleSetting::GetLocale().GetFeatureSetId(), 0x0203);
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
}

}  // namespace
