// Item scripts, which run only from the scripts folder, and image files found in the session
// server's cache folder that the plug-in's options name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostIds.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Scripts.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingSteps.h"
#include "page_builder/PageContentBuilder.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/ConfigFile.h"
#include "tests/FolionetTest.h"
#include "tests/InstalledScripts.h"

namespace {

class ProjectFolderScriptTest : public FolionetTest {
 protected:
  std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // An empty publish folder, and the option "ProjectFolder" naming the project folder.
  void UseFolders(const std::string& project, const std::string& publish) {
    std::filesystem::create_directories(publish);
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    ASSERT_TRUE(facade);
    ASSERT_EQ(facade->SetValue(PMString("ProjectFolder"), PMString(project)), kSuccess);
  }
  XMLReference Element(const std::string& runScript) {
    return Import("<P><Rectangle Width='10' Height='10' RunScript='" + runScript + "'/></P>");
  }
  // A 60 x 24 point text frame whose 30 characters overflow, with the overflow script.
  XMLReference OverflowingFrame(const std::string& scriptOverflow) {
    return Import("<P><TextFrame Width='60' Height='24' ScriptOverflow='" + scriptOverflow +
                  "'><ParagraphStyle>abcdefghijklmnopqrstuvwxyz0123</ParagraphStyle></TextFrame></P>");
  }
  XMLReference Import(const std::string& fragment) {
    const std::string path = Write(FileRootPath(), "fragment.xml", fragment);
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    InterfacePtr<IIDXMLElement> root(utils->ImportFile(IDFile(PMString(path)), kInvalidXMLReference).Instantiate());
    return root->GetNthChild(0);
  }
};

// Scripts run only from the scripts folder, named by their plain file name: never from the publish
// folder or the project folder, which hold what the server sent, whatever the path says.
TEST_F(ProjectFolderScriptTest, ScriptsRunOnlyFromTheScriptsFolderByTheirPlainName) {
  const host::TestDocument doc = host::NewTestDocument("Scripts");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  int installedRuns = 0;
  const std::string installed = qvtest::InstallCountedScript("layout.jsx", installedRuns);
  const std::string inProject = Write(project, "layout.jsx", "//");
  const std::string inPublish = Write(publish, "payload.png", "//");
  Write(publish, "runme", "//");
  const std::string outside = Write(FileRootPath() + "/other", "layout.jsx", "//");
  int downloadedRuns = 0;
  for (const std::string& path : {inProject, inPublish, publish + "/runme", outside})
    host::RegisterScript(path, [&](const RunScriptParams&) { ++downloadedRuns; return ErrorCode(kSuccess); });

  const struct { std::string path; int runs; } cases[] = {
      {"layout.jsx", 1},     {installed, 0},        {inProject, 0},  {outside, 0},
      {"payload.png", 0},    {"runme", 0},          {"X:\\\\anywhere\\\\layout.jsx", 0},
      {"sub/layout.jsx", 0}, {"../layout.jsx", 0},  {"..", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    const int before = installedRuns;
    EXPECT_TRUE(builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), Element(c.path)).IsValid());
    EXPECT_EQ(installedRuns - before, c.runs);
    EXPECT_EQ(builder.PublishErrors().size(), c.runs == 1 ? 0u : 1u);
  }
  EXPECT_EQ(downloadedRuns, 0);
}

TEST_F(ProjectFolderScriptTest, OverflowScriptRunsOnlyFromTheScriptsFolder) {
  const host::TestDocument doc = host::NewTestDocument("Overflow");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  int runs = 0, downloadedRuns = 0;
  const std::string installed = qvtest::InstallCountedScript("overflow.jsx", runs);
  const std::string inProject = Write(project, "overflow.jsx", "//");
  host::RegisterScript(inProject, [&](const RunScriptParams&) { ++downloadedRuns; return ErrorCode(kSuccess); });

  // The plain name runs and the frame it ran for is deleted; a path, even of the installed
  // script, runs nothing.
  const struct { std::string path; int runs; size_t errors; bool frame; } cases[] = {
      {"overflow.jsx", 1, 0, false}, {installed, 0, 1, true}, {inProject, 0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    const int before = runs;
    const UIDRef frame = builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), OverflowingFrame(c.path));
    EXPECT_EQ(runs - before, c.runs);
    EXPECT_EQ(builder.PublishErrors().size(), c.errors);
    EXPECT_EQ(frame.IsValid(), c.frame);
  }
  EXPECT_EQ(downloadedRuns, 0);
}

// config.ini's ScriptsFolder names the folder; one that lies in a download folder runs nothing,
// and a link in the scripts folder that points out of it runs nothing either.
TEST_F(ProjectFolderScriptTest, TheConfiguredScriptsFolderCountsOnlyOutsideTheDownloadFolders) {
  const host::TestDocument doc = host::NewTestDocument("Configured");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  const auto configure = [](const std::string& folder) {
    std::ofstream(ConfigFile::GetConfigFilePath().GetUTF8String())
        << "[IDFolionet]\nScriptsFolder=" << folder << "\n";
  };
  int runs = 0;
  const auto count = [&](const std::string& path) {
    host::RegisterScript(path, [&](const RunScriptParams&) { ++runs; return ErrorCode(kSuccess); });
  };
  const std::string admin = FileRootPath() + "/admin-scripts";
  count(Write(admin, "fit.jsx", "//"));
  count(Write(project + "/server/scripts", "fit.jsx", "//"));
  count(Write(publish + "/scripts", "fit.jsx", "//"));
  count(Write(FileRootPath() + "/elsewhere", "evil.jsx", "//"));
  std::filesystem::create_symlink(FileRootPath() + "/elsewhere/evil.jsx", admin + "/evil.jsx");
  std::filesystem::create_symlink(publish + "/scripts/fit.jsx", admin + "/fetched.jsx");

  const struct { std::string folder; std::string name; int runs; } cases[] = {
      {admin, "fit.jsx", 1},
      {admin + "/", "fit.jsx", 1},
      {admin, "evil.jsx", 0},                      // a link that leads out of the folder
      {admin, "fetched.jsx", 0},                   // a link into a download folder
      {project + "/server/scripts", "fit.jsx", 0},  // in the project folder's cache
      {publish + "/scripts", "fit.jsx", 0},        // in the publish folder
      {"admin-scripts", "fit.jsx", 0},             // not an absolute path
      {FileRootPath() + "/missing", "fit.jsx", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.name);
    configure(c.folder);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    const int before = runs;
    EXPECT_TRUE(builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), Element(c.name)).IsValid());
    EXPECT_EQ(runs - before, c.runs);
    EXPECT_EQ(builder.PublishErrors().size(), c.runs == 1 ? 0u : 1u);
  }
}

// A link in the publish folder that points out of it (publish/evil.jsx -> elsewhere/evil.jsx) is
// never run, whether an item's RunScript, a frame's ScriptOverflow or a Document's ScriptFilename
// names it; nor is a link in the scripts folder that points out of it. Links are resolved before
// the folder rule, as for image sources.
TEST_F(ProjectFolderScriptTest, ALinkThatLeadsOutOfItsFolderNeverRuns) {
  const host::TestDocument doc = host::NewTestDocument("Links");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  int runs = 0;
  const std::string elsewhere = Write(FileRootPath() + "/elsewhere", "evil.jsx", "//");
  host::RegisterScript(elsewhere, [&](const RunScriptParams&) { ++runs; return ErrorCode(kSuccess); });
  std::filesystem::create_symlink(elsewhere, publish + "/evil.jsx");
  std::filesystem::create_symlink(elsewhere, qvtest::ScriptsFolder() + "/out.jsx");
  for (const std::string& name : {std::string("evil.jsx"), std::string("out.jsx")}) {
    SCOPED_TRACE(name);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    EXPECT_TRUE(builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), Element(name)).IsValid());
    EXPECT_TRUE(builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), OverflowingFrame(name)).IsValid());
    EXPECT_EQ(builder.PublishErrors().size(), 2u);
    PublishLog log;
    RunDocumentScript(doc.document, Import("<P><Document ScriptFilename='" + name + "'/></P>"), PMString(publish), &log);
    EXPECT_EQ(log.ErrorCount(), 1);
  }
  EXPECT_EQ(runs, 0);
}

// Besides the publish folder, images come only from the cache folder of the session's server
// (option "ProjectFolder" / option "ServerHost"): never from the project folder around it, nor
// from the cache folder of another server, whatever path leads there.
TEST_F(ProjectFolderScriptTest, ImagesComeFromThePublishFolderOrTheSessionServersCacheFolder) {
  const host::TestDocument doc = host::NewTestDocument("Images");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/project/server/user/0/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  ASSERT_EQ(facade->SetValue(PMString("ServerHost"), PMString("server")), kSuccess);
  std::filesystem::create_directories(project + "/server/user/0/item");
  std::filesystem::create_directories(project + "/other/user/0/item");
  const std::string inProject = host::WriteImageFile(project + "/p.png", host::TestImage::kPng);
  const std::string cached = host::WriteImageFile(project + "/server/user/0/item/c.png", host::TestImage::kPng);
  const std::string otherServer = host::WriteImageFile(project + "/other/user/0/item/b.png", host::TestImage::kPng);
  std::filesystem::create_directories(FileRootPath() + "/other");
  const std::string outside = host::WriteImageFile(FileRootPath() + "/other/o.png", host::TestImage::kPng);

  const struct { std::string source; std::string shown; size_t errors; } cases[] = {
      {cached, cached, 0},
      {"../item/c.png", cached, 0},
      {inProject, "", 1},
      {otherServer, "", 1},
      {"../../../../other/user/0/item/b.png", "", 1},
      {outside, "", 1},
      // A plain name is a file of the publish folder only: found nowhere, it is noted as missing.
      {"c.png", "", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    PageContentBuilder builder(kFalse, kTrue, PMString(publish));
    const UIDRef frame = builder.BuildPageItem(
        doc.document, pages->GetNthPageUID(0),
        Import("<P><ImageFrame Width='50' Height='50'><Image HighResSrc='" + c.source + "'/></ImageFrame></P>"));
    ASSERT_TRUE(frame.IsValid());
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    InterfacePtr<IImageItem> image(hierarchy->GetChildCount() > 0
                                       ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                       : kInvalidUIDRef,
                                   kImageItemIID);
    EXPECT_EQ(image ? image->GetFile().GetSysPath() : std::string(), c.shown);
    EXPECT_EQ(builder.PublishErrors().size(), c.errors);
  }
}

}  // namespace
