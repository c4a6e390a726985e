// Private-profile files: the semantics the configuration file's reader relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostTest.h"
#include "host/Journal.h"
#include "host/WinApi.h"

namespace {

class PrivateProfile : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    fPath = Sub("config.ini");
    fName = std::u16string(fPath.begin(), fPath.end());  // the temporary path is ASCII
  }
  std::string Sub(const std::string& relative) const {
    return (std::filesystem::path(FileRootPath()) / relative).string();
  }

  void WriteText(const std::string& text) { std::ofstream(fPath, std::ios::binary) << text; }
  std::string ReadText() const {
    std::ifstream in(fPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The value of a key read with a buffer of the given size, and the returned count.
  std::u16string Get(const char16_t* section, const char16_t* key, uint32 size,
                     uint32* count = nullptr, const char16_t* fallback = u"dflt") const {
    std::u16string buffer(size + 1, u'#');
    const uint32 n =
        host::GetPrivateProfileStringW(section, key, fallback, buffer.data(), size, fName.c_str());
    if (count) *count = n;
    return buffer.substr(0, n);
  }

  std::string fPath;
  std::u16string fName;
};

TEST_F(PrivateProfile, ValueIsCutAtBufferSizeMinusOne) {
  WriteText("[IDFolionet]\nWebHosts=localhost|server2\n");
  uint32 count = 0;
  EXPECT_EQ(Get(u"IDFolionet", u"WebHosts", 100, &count), u"localhost|server2");
  EXPECT_EQ(count, 17u);

  std::u16string buffer(10, u'#');
  count = host::GetPrivateProfileStringW(u"IDFolionet", u"WebHosts", u"", buffer.data(), 5,
                                         fName.c_str());
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(buffer.substr(0, 6), std::u16string(u"loca\0#", 6));  // NUL in the last place

  // The same rule for a value longer than the configuration reader's buffer of 2620.
  const std::string longValue(3000, 'x');
  WriteText("[S]\nK=" + longValue + "\n");
  EXPECT_EQ(Get(u"S", u"K", 2620, &count), std::u16string(2619, u'x'));
  EXPECT_EQ(count, 2619u);
}

TEST_F(PrivateProfile, CutNeverSplitsASurrogatePair) {
  WriteText("[S]\nK=ab\xF0\x9D\x84\x9E\n\xF0\x9D\x84\x9E=1\n");
  uint32 count = 0;
  EXPECT_EQ(Get(u"S", u"K", 4, &count), u"ab");  // room for 3 units: "ab" and half the clef
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(Get(u"S", u"K", 5, &count), u"ab\U0001D11E");
  // Key names "K\0<clef>\0": with size 5 the cut at 3 units would split the clef.
  std::u16string buffer(8, u'#');
  count = host::GetPrivateProfileStringW(u"S", nullptr, u"", buffer.data(), 5, fName.c_str());
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(buffer.substr(0, 5), std::u16string(u"K\0\0\0#", 5));
}

TEST_F(PrivateProfile, MissingFileSectionOrKeyGivesTheDefault) {
  uint32 count = 0;
  EXPECT_EQ(Get(u"IDFolionet", u"ProjectFolder", 50, &count), u"dflt");  // no file
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(Get(u"IDFolionet", nullptr, 50), u"dflt");
  WriteText("[Other]\nProjectFolder=/x\n[IDFolionet]\nWebHosts=h\n");
  EXPECT_EQ(Get(u"IDFolionet", u"ProjectFolder", 50), u"dflt");  // key in another section only
  EXPECT_EQ(Get(u"Missing", u"WebHosts", 50), u"dflt");
  EXPECT_EQ(Get(u"IDFolionet", u"ProjectFolder", 50, &count, u""), u"");
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Get(u"IDFolionet", u"ProjectFolder", 3, &count, u"default  "), u"de");
}

TEST_F(PrivateProfile, KeyNamesModeReturnsEachNameFollowedByANul) {
  WriteText("[IDFolionet]\r\n; a comment\r\nProjectFolder = /cache \r\nWebHosts=a|b\r\n[Next]\r\nX=1\r\n");
  uint32 count = 0;
  const std::u16string names = Get(u"idfolionet", nullptr, 100, &count);  // any case
  EXPECT_EQ(names, std::u16string(u"ProjectFolder\0WebHosts\0", 23));
  EXPECT_EQ(count, 23u);
  // Too small: cut and ended by two NULs, size - 2 returned.
  std::u16string buffer(20, u'#');
  count = host::GetPrivateProfileStringW(u"IDFolionet", nullptr, u"", buffer.data(), 10,
                                         fName.c_str());
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(buffer.substr(0, 11), std::u16string(u"ProjectF\0\0#", 11));
  // Empty section: nothing but the final NUL.
  WriteText("[Empty]\n[IDFolionet]\nA=1\n");
  EXPECT_EQ(Get(u"Empty", nullptr, 10, &count), u"");
  EXPECT_EQ(count, 0u);
}

TEST_F(PrivateProfile, ReadingTrimsBlanksAndOneQuotePairAndFirstKeyWins) {
  WriteText("\xEF\xBB\xBF[S]\n  a  =  spaced value  \nq=\"quoted \"\nq2='x\"\nK=first\nk=second\n");
  EXPECT_EQ(Get(u"S", u"a", 50), u"spaced value");
  EXPECT_EQ(Get(u"S", u"q", 50), u"quoted ");
  EXPECT_EQ(Get(u"S", u"q2", 50), u"'x\"");
  EXPECT_EQ(Get(u"S", u"K", 50), u"first");
}

TEST_F(PrivateProfile, WritingCreatesTheFileAndSectionAndReplacesKeys) {
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"IDFolionet", u"ProjectFolder", u"/p",
                                               fName.c_str()));
  EXPECT_EQ(ReadText(), "[IDFolionet]\nProjectFolder=/p\n");
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"IDFolionet", u"WebHosts", u"h1|h2",
                                               fName.c_str()));
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"Second", u"K", u"", fName.c_str()));
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"idfolionet", u"projectfolder", u"/q",
                                               fName.c_str()));
  EXPECT_EQ(ReadText(), "[IDFolionet]\nprojectfolder=/q\nWebHosts=h1|h2\n[Second]\nK=\n");
  EXPECT_EQ(Get(u"IDFolionet", u"ProjectFolder", 50), u"/q");
  EXPECT_EQ(Get(u"Second", u"K", 50, nullptr, u"d"), u"");  // an empty value is a value

  // Non-ASCII text survives the round trip.
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"Second", u"K", u"Grüße \U0001D11E",
                                               fName.c_str()));
  EXPECT_EQ(Get(u"Second", u"K", 50), u"Grüße \U0001D11E");

  const auto written = host::GetJournal().OfKind(host::JournalKind::kFileWritten);
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(written[0].text, fPath);
  EXPECT_EQ(written[0].details, (std::vector<std::string>{"IDFolionet", "ProjectFolder", "/p"}));
}

TEST_F(PrivateProfile, NullValueRemovesTheKeyAndNullKeyTheSection) {
  WriteText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"A", u"x", nullptr, fName.c_str()));
  EXPECT_EQ(ReadText(), "[A]\ny=2\n[B]\nz=3\n");
  ASSERT_TRUE(host::WritePrivateProfileStringW(u"A", nullptr, nullptr, fName.c_str()));
  EXPECT_EQ(ReadText(), "[B]\nz=3\n");
}

// A line break or "=" would let a value or key write other entries of the file; such writes are
// refused and leave the file as it was.
TEST_F(PrivateProfile, TextThatWouldChangeOtherEntriesIsRefused) {
  WriteText("[IDFolionet]\nProjectFolder=/p\n");
  EXPECT_FALSE(host::WritePrivateProfileStringW(u"IDFolionet", u"WebHosts",
                                                u"x\nProjectFolder=/etc", fName.c_str()));
  EXPECT_FALSE(host::WritePrivateProfileStringW(u"IDFolionet", u"Web=Hosts", u"x", fName.c_str()));
  EXPECT_FALSE(host::WritePrivateProfileStringW(u"IDFolionet", u"", u"x", fName.c_str()));
  EXPECT_FALSE(host::WritePrivateProfileStringW(u"ID]\n[X", u"K", u"x", fName.c_str()));
  EXPECT_EQ(ReadText(), "[IDFolionet]\nProjectFolder=/p\n");
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kFileWritten).empty());
}

TEST_F(PrivateProfile, WritingIntoAMissingFolderFails) {
  const std::string path = Sub("missing/config.ini");
  const std::u16string name(path.begin(), path.end());
  EXPECT_FALSE(host::WritePrivateProfileStringW(u"S", u"K", u"v", name.c_str()));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
