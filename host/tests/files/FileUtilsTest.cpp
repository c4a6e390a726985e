// File utilities on the real file system under a test's own root.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FileUtils.h"
#include "HostTest.h"
#include "host/FileRoot.h"
#include "host/Journal.h"

namespace {

namespace fs = std::filesystem;

// The fixture gives every test a file root of its own and an empty journal.
class FileUtilsTest : public host::HostTest {
 protected:
  std::string Sub(const std::string& relative) const {
    return (fs::path(FileRootPath()) / relative).string();
  }
};

TEST_F(FileUtilsTest, CachedDataFolderLiesUnderTheRootAndIsCreatedOnRequest) {
  const IDFile folder = FileUtils::GetAppLocalCachedDataFolder("InDesignFolionet");
  EXPECT_EQ(folder.GetSysPath(), Sub("CachedData/InDesignFolionet"));
  EXPECT_FALSE(FileUtils::DoesFileExist(folder));
  // Without the recursive flag only the last level is made, so a missing parent fails.
  EXPECT_FALSE(FileUtils::CreateFolderIfNeeded(folder, kFalse));
  EXPECT_TRUE(FileUtils::CreateFolderIfNeeded(folder, kTrue));
  EXPECT_TRUE(fs::is_directory(Sub("CachedData/InDesignFolionet")));
  EXPECT_TRUE(FileUtils::CreateFolderIfNeeded(folder, kFalse));  // already there
  EXPECT_TRUE(FileUtils::IsDirectory(folder));
}

TEST_F(FileUtilsTest, AppendPathStaysInsideTheFolder) {
  IDFile file(PMString("/cache"));
  FileUtils::AppendPath(&file, "server");
  FileUtils::AppendPath(&file, "/etc/passwd");  // an absolute part does not replace the path
  EXPECT_EQ(file.GetPath(), PMString("/cache/server/etc/passwd"));
  IDFile slash(PMString("/cache/"));
  FileUtils::AppendPath(&slash, "a");
  FileUtils::AppendPath(&slash, "");
  EXPECT_EQ(slash.GetPath(), PMString("/cache/a"));
}

TEST_F(FileUtilsTest, PathParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* folderWithSeparator;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/p/s/u/0/id/id.xml", "/p/s/u/0/id", "/p/s/u/0/id/", "id.xml", "xml"},
      {"a/b/master.indd", "a/b", "a/b/", "master.indd", "indd"},
      {"a\\b\\pic.JPG", "a\\b", "a\\b\\", "pic.JPG", "JPG"},
      {"plain", "", "", "plain", ""},
      {"dir.d/noext", "dir.d", "dir.d/", "noext", ""},
      {"x/.hidden", "x", "x/", ".hidden", ""},
      {"x/a.tar.gz", "x", "x/", "a.tar.gz", "gz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileUtils::GetPathOnly(c.path), PMString(c.folder)) << c.path;
    EXPECT_EQ(FileUtils::GetPathOnly(c.path, kTrue), PMString(c.folderWithSeparator)) << c.path;
    EXPECT_EQ(FileUtils::GetFileName(c.path), PMString(c.name)) << c.path;
    EXPECT_EQ(FileUtils::GetExtension(c.path), PMString(c.extension)) << c.path;
  }
  EXPECT_EQ(FileUtils::GetVolumeName("/srv/pic.jpg"), PMString("/"));
  EXPECT_EQ(FileUtils::GetVolumeName("C:\\pics\\a.jpg"), PMString("C:"));
  EXPECT_EQ(FileUtils::GetVolumeName("pics/a.jpg"), PMString(""));
  EXPECT_TRUE(FileUtils::IsNetworkDrive("\\\\server\\share\\a.jpg"));
  EXPECT_FALSE(FileUtils::IsNetworkDrive("/srv/a.jpg"));
}

TEST_F(FileUtilsTest, OpenForWritingCreatesTheFileAndIsJournaled) {
  IDFile file(PMString(Sub("config.ini")));
  EXPECT_FALSE(AFile::Exists(file));
  EXPECT_TRUE(AFile::IsEmpty(file));
  std::FILE* f = FileUtils::OpenFile(file, "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(AFile::Exists(file));
  EXPECT_TRUE(AFile::IsEmpty(file));
  {
    std::ofstream(file.GetSysPath()) << "x";
  }
  EXPECT_FALSE(AFile::IsEmpty(file));
  f = FileUtils::OpenFile(file, "rb");  // reading is not journaled
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(FileUtils::OpenFile(IDFile(PMString(Sub("no/such/dir/f"))), "w"), nullptr);

  const auto written = host::GetJournal().OfKind(host::JournalKind::kFileWritten);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].text, file.GetSysPath());
}

TEST_F(FileUtilsTest, DeleteFileAndFolders) {
  fs::create_directories(Sub("cache/server/user"));
  std::ofstream(Sub("cache/server/user/a.xml")) << "<a/>";
  const IDFile cache(PMString(Sub("cache")));
  const IDFile file(PMString(Sub("cache/server/user/a.xml")));

  EXPECT_FALSE(FileUtils::DeleteFile(cache));  // a folder is no file
  EXPECT_FALSE(FileUtils::DeleteDirectory(cache, kFalse));  // not empty
  EXPECT_TRUE(fs::exists(file.GetSysPath()));
  EXPECT_TRUE(FileUtils::DeleteFile(file));
  EXPECT_FALSE(fs::exists(file.GetSysPath()));
  EXPECT_FALSE(FileUtils::DeleteFile(file));  // already gone

  std::ofstream(Sub("cache/server/b.jpg")) << "jpg";
  EXPECT_TRUE(CoreFileUtils::DeleteDirectory(cache, kTrue));
  EXPECT_FALSE(fs::exists(Sub("cache")));
  EXPECT_FALSE(FileUtils::DeleteDirectory(cache, kTrue));  // nothing there
  EXPECT_TRUE(fs::exists(fs::path(FileRootPath())));
}

// Links are followed as the file they name: one to a file is that file (deleting it takes the link
// and leaves the file it names), a dangling one is no file, one to a folder is a folder.
TEST_F(FileUtilsTest, LinksCountAsWhatTheyName) {
  fs::create_directories(Sub("links/folder"));
  std::ofstream(Sub("links/file.xml")) << "<a/>";
  fs::create_symlink(Sub("links/file.xml"), Sub("links/to-file"));
  fs::create_symlink(Sub("links/missing.xml"), Sub("links/dangling"));
  fs::create_symlink(Sub("links/folder"), Sub("links/to-folder"));
  const IDFile toFile(PMString(Sub("links/to-file")));
  const IDFile dangling(PMString(Sub("links/dangling")));
  const IDFile toFolder(PMString(Sub("links/to-folder")));

  EXPECT_TRUE(FileUtils::DoesFileExist(toFile));
  EXPECT_FALSE(FileUtils::IsDirectory(toFile));
  EXPECT_FALSE(FileUtils::DoesFileExist(dangling));
  EXPECT_FALSE(FileUtils::IsDirectory(dangling));
  EXPECT_TRUE(FileUtils::DoesFileExist(toFolder));
  EXPECT_TRUE(FileUtils::IsDirectory(toFolder));
  EXPECT_FALSE(FileUtils::DoesFileExist(IDFile()));
  EXPECT_FALSE(FileUtils::IsDirectory(IDFile()));

  EXPECT_FALSE(FileUtils::DeleteFile(dangling));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Sub("links/dangling"))));
  EXPECT_FALSE(FileUtils::DeleteFile(toFolder));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Sub("links/to-folder"))));
  EXPECT_TRUE(fs::is_directory(Sub("links/folder")));
  EXPECT_TRUE(FileUtils::DeleteFile(toFile));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Sub("links/to-file"))));
  EXPECT_TRUE(fs::exists(Sub("links/file.xml")));
  EXPECT_FALSE(FileUtils::DeleteFile(IDFile()));
}

// A path too long for the system is refused, as the system refuses it.
TEST_F(FileUtilsTest, APathTooLongIsNoFile) {
  const IDFile longer(PMString(Sub(std::string(5000, 'a'))));
  EXPECT_FALSE(FileUtils::DoesFileExist(longer));
  EXPECT_FALSE(FileUtils::IsDirectory(longer));
  EXPECT_FALSE(FileUtils::DeleteFile(longer));
  EXPECT_EQ(FileUtils::OpenFile(longer, "w"), nullptr);
}

}  // namespace
