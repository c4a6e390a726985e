// Item scripts and image files found in the project folder that the plug-in's options name.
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
#include "page_builder/PageContentBuilder.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "tests/FolionetTest.h"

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

TEST_F(ProjectFolderScriptTest, TheProjectFolderIsSearchedAfterThePublishFolder) {
  const host::TestDocument doc = host::NewTestDocument("Scripts");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  int projectRuns = 0, outsideRuns = 0;
  const std::string inProject = Write(project, "layout.jsx", "//");
  const std::string outside = Write(FileRootPath() + "/other", "layout.jsx", "//");
  host::RegisterScript(inProject, [&](const RunScriptParams&) { ++projectRuns; return ErrorCode(kSuccess); });
  host::RegisterScript(outside, [&](const RunScriptParams&) { ++outsideRuns; return ErrorCode(kSuccess); });

  const struct { std::string path; int runs; size_t errors; } cases[] = {
      {"layout.jsx", 1, 0}, {"X:\\\\anywhere\\\\layout.jsx", 0, 1}, {inProject, 1, 0}, {outside, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    const int before = projectRuns;
    EXPECT_TRUE(builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), Element(c.path)).IsValid());
    EXPECT_EQ(projectRuns - before, c.runs);
    EXPECT_EQ(builder.PublishErrors().size(), c.errors);
  }
  EXPECT_EQ(outsideRuns, 0);
}

TEST_F(ProjectFolderScriptTest, OverflowScriptRunsFromItsPathInTheProjectFolderOnly) {
  const host::TestDocument doc = host::NewTestDocument("Overflow");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  int runs = 0;
  const std::string inProject = Write(project, "overflow.jsx", "//");
  host::RegisterScript(inProject, [&](const RunScriptParams&) { ++runs; return ErrorCode(kSuccess); });

  // The file name alone is not looked for (a relative path is refused); the rooted path runs and
  // the frame it ran for is deleted.
  const struct { std::string path; int runs; size_t errors; bool frame; } cases[] = {
      {"overflow.jsx", 0, 1, true}, {inProject, 1, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PageContentBuilder builder(kFalse, kFalse, PMString(publish));
    const int before = runs;
    const UIDRef frame = builder.BuildPageItem(doc.document, pages->GetNthPageUID(0), OverflowingFrame(c.path));
    EXPECT_EQ(runs - before, c.runs);
    EXPECT_EQ(builder.PublishErrors().size(), c.errors);
    EXPECT_EQ(frame.IsValid(), c.frame);
  }
}

TEST_F(ProjectFolderScriptTest, ImagesComeFromThePublishFolderTheProjectFolderOrItsCache) {
  const host::TestDocument doc = host::NewTestDocument("Images");
  InterfacePtr<IPageList> pages(doc.document, kPageListIID);
  const std::string project = FileRootPath() + "/project";
  const std::string publish = FileRootPath() + "/publish";
  ASSERT_NO_FATAL_FAILURE(UseFolders(project, publish));
  std::filesystem::create_directories(project + "/server/user/0/item");
  const std::string inProject = host::WriteImageFile(project + "/p.png", host::TestImage::kPng);
  const std::string cached = host::WriteImageFile(project + "/server/user/0/item/c.png", host::TestImage::kPng);
  std::filesystem::create_directories(FileRootPath() + "/other");
  const std::string outside = host::WriteImageFile(FileRootPath() + "/other/o.png", host::TestImage::kPng);

  const struct { std::string source; std::string shown; size_t errors; } cases[] = {
      {inProject, inProject, 0}, {cached, cached, 0}, {outside, "", 1}, {"p.png", "", 0}};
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
