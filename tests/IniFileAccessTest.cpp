// IniFileAccess: reading and writing keys, the error log's texts and numbering, the read buffer.
#include <fstream>
#include <sstream>
#include <string>

#include "FolionetTest.h"
#include "plugin_frame/IniFileAccess.h"

namespace {

// Exercises IniFileAccess against a real config.ini written below the fixture's file root. Each
// test prepares a path, hands it to SetFile, then reads or writes keys and compares the returned
// values, the error log or the bytes on disk. SetFile has to succeed first, since a read or write
// without a file only adds a log entry. The log grows over the life of one object, so the expected
// entry numbers depend on the order of the calls made on it.
class IniFileAccessTest : public FolionetTest {
 protected:
  // The temporary stream is destroyed at the end of its statement, so the content is flushed and
  // closed before the path is returned. A second call in the same test would overwrite the file.
  std::string MakeFile(const std::string& content) {
    std::string path = FileRootPath() + "/config.ini";
    std::ofstream(path) << content;
    return path;
  }
};

TEST_F(IniFileAccessTest, ReadsAndWritesKeysOfASection) {
  std::string path = MakeFile("[IDFolionet]\nProjectFolder=/cache\n");
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(PMString(path)));
  EXPECT_EQ(ini.Read(PMString("IDFolionet"), PMString("ProjectFolder")), PMString("/cache"));
  EXPECT_TRUE(ini.Write(PMString("IDFolionet"), PMString("WebHosts"), PMString("localhost|example.org")));
  EXPECT_EQ(ini.Read(PMString("IDFolionet"), PMString("WebHosts")), PMString("localhost|example.org"));
  EXPECT_TRUE(ini.GetErrorLog().IsEmpty());
}

TEST_F(IniFileAccessTest, EmptyKeyReadsTheKeyNamesOnePerLine) {
  std::string path = MakeFile("[IDFolionet]\nProjectFolder=/cache\nWebHosts=localhost\n[Other]\nx=1\n");
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(PMString(path)));
  // The last name also ends with a line feed, and x from the section Other must not appear.
  EXPECT_EQ(ini.Read(PMString("IDFolionet"), PMString("")), PMString("ProjectFolder\nWebHosts\n"));
}

TEST_F(IniFileAccessTest, LongValuesComeBackCutTo2619Characters) {
  std::string value(3000, 'h');
  std::string path = MakeFile("[IDFolionet]\nWebHosts=" + value + "\n");
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(PMString(path)));
  PMString read = ini.Read(PMString("IDFolionet"), PMString("WebHosts"));
  EXPECT_EQ(read.CharCount(), 2619);
  // Of the 3000 characters written, the last 381 are dropped; this comparison shows that the start
  // of the value is kept.
  EXPECT_EQ(read, PMString(value.substr(0, 2619)));
}

// Each failure is one numbered entry; entries after the first stand after a line feed.
TEST_F(IniFileAccessTest, ErrorLogTexts) {
  // The key Empty exists but has no value, and the last row expects the same message for it as for
  // a missing key.
  std::string path = MakeFile("[IDFolionet]\nEmpty=\n");
  const std::string file = "\"" + path + "\"";
  struct Row {
    const char* what;
    bool withFile;
    // A plain function pointer, so the lambdas in the rows cannot capture anything.
    void (*act)(IniFileAccess&);
    std::string message;
  };
  const Row rows[] = {
      {"read without a file", false, [](IniFileAccess& ini) { ini.Read(PMString("IDFolionet"), PMString("k")); },
       "Unable to open config file: filename is empty"},
      {"write without a file", false,
       [](IniFileAccess& ini) { ini.Write(PMString("IDFolionet"), PMString("k"), PMString("v")); },
       "Unable to open config file: filename is empty"},
      {"read with an empty section", true, [](IniFileAccess& ini) { ini.Read(PMString(""), PMString("k")); },
       "Section not filled in, unable to open " + file},
      {"write with an empty section", true,
       [](IniFileAccess& ini) { ini.Write(PMString(""), PMString("k"), PMString("v")); },
       "Section not filled in, unable to open " + file},
      {"write with an empty key", true,
       [](IniFileAccess& ini) { ini.Write(PMString("IDFolionet"), PMString(""), PMString("v")); },
       "KeyName not filled in, unable to open " + file},
      {"key names of a missing section", true, [](IniFileAccess& ini) { ini.Read(PMString("Nowhere"), PMString("")); },
       "Section \"Nowhere\" not found (" + file + ")"},
      {"missing key", true, [](IniFileAccess& ini) { ini.Read(PMString("IDFolionet"), PMString("WebHosts")); },
       "Section \"IDFolionet\" or key \"WebHosts\" not found (" + file + ")"},
      {"key with an empty value", true, [](IniFileAccess& ini) { ini.Read(PMString("IDFolionet"), PMString("Empty")); },
       "Section \"IDFolionet\" or key \"Empty\" not found (" + file + ")"},
  };
  for (const Row& row : rows) {
    // A new object for each row restarts the numbering, which is why every expected text begins
    // with "1: ".
    IniFileAccess ini;
    if (row.withFile) {
      ASSERT_TRUE(ini.SetFile(PMString(path)));
    }
    row.act(ini);
    EXPECT_EQ(ini.GetErrorLog().GetUTF8String(), "1: " + row.message) << row.what;
  }
}

TEST_F(IniFileAccessTest, FailuresAreNumberedOneLinePerEntryAndWriteNothing) {
  std::string path = MakeFile("[IDFolionet]\nProjectFolder=/cache\n");
  IniFileAccess ini;
  ASSERT_TRUE(ini.SetFile(PMString(path)));
  // The empty key comes first and the empty section second; the numbers checked below follow this
  // order.
  EXPECT_FALSE(ini.Write(PMString("IDFolionet"), PMString(""), PMString("x")));
  EXPECT_FALSE(ini.Write(PMString(""), PMString("ProjectFolder"), PMString("x")));
  std::string log = ini.GetErrorLog().GetUTF8String();
  // Searching backwards from position 0 can match only at the very start of the log.
  EXPECT_EQ(log.rfind("1: KeyName not filled in", 0), 0u) << log;
  EXPECT_NE(log.find("\n2: Section not filled in"), std::string::npos) << log;
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  EXPECT_EQ(content.str(), "[IDFolionet]\nProjectFolder=/cache\n");
}

TEST_F(IniFileAccessTest, MissingFileIsLoggedAndLaterReadsHaveNoFile) {
  std::string missing = FileRootPath() + "/none.ini";
  IniFileAccess ini;
  EXPECT_FALSE(ini.SetFile(PMString(missing)));
  EXPECT_TRUE(ini.GetFileName().IsEmpty());
  EXPECT_TRUE(ini.Read(PMString("IDFolionet"), PMString("ProjectFolder")).IsEmpty());
  // Entry 1 comes from SetFile and entry 2 from Read, which finds no file name after the failed
  // SetFile. The path stands here without quotes, unlike in the other messages.
  EXPECT_EQ(ini.GetErrorLog().GetUTF8String(),
            "1: " + missing + " not found\n2: Unable to open config file: filename is empty");
}

}  // namespace
