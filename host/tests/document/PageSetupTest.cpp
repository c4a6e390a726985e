// The page-setup preferences of a document's workspace and the section list of a document:
// values new pages take, refused values, page numbers of continued sections, and both kept by the
// document file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"
#include "ISpread.h"
#include "CmdUtils.h"
#include "HostIds.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace {

// The helpers take the document reference and query their interfaces anew on each call, so they
// keep nothing between calls and work equally on a document that was closed and reopened.
class PageSetupTest : public host::HostTest {
 protected:
  // The page-setup preferences are an interface of the document's workspace, not of the document
  // itself, so a query for them has to start from this reference.
  static UIDRef Workspace(const UIDRef& doc) { return InterfacePtr<IDocument>(doc, kDocumentIID)->GetDocWorkSpace(); }
  // Gives the page's number as text with its section prefix in front, for example "A20", which
  // lets one comparison check prefix and number together.
  static PMString PageText(const UIDRef& doc, int32 index) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    PMString text;
    pages->GetPageString(pages->GetNthPageUID(index), &text);
    return text;
  }
  // Adds one page at the end of the last spread. The spread is looked up on every call, because an
  // earlier page may have begun a new one.
  static UID AppendPage(const UIDRef& doc) {
    InterfacePtr<ISpreadList> spreads(doc, kSpreadListIID);
    InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
    InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)
        ->Set(UIDRef(doc.GetDataBase(), spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1)), 1, -1);
    // The item list is read only after success, when its single entry is the new page. A failed
    // command gives kInvalidUID.
    return CmdUtils::ProcessCommand(newPage) == kSuccess ? newPage->GetItemList()->At(0) : kInvalidUID;
  }
};

TEST_F(PageSetupTest, PreferencesHoldTheSetupAndNewPagesTakeTheirSize) {
  const UIDRef doc = host::NewTestDocument("S", 1, 1, 600, 800).document;
  InterfacePtr<IPageSetupPrefs> setup(Workspace(doc), kPageSetupPrefsIID);
  ASSERT_TRUE(setup);
  // These checks fix the starting values, so that the later ones prove a change and not a default
  // that happened to match.
  EXPECT_EQ(setup->GetPageSizePref(), PMPageSize(600, 800));
  EXPECT_FALSE(setup->GetPageSizePref().IsWide());
  EXPECT_EQ(setup->GetPagesPerSpread(), 1);
  EXPECT_FALSE(setup->GetFacingPages());
  EXPECT_EQ(setup->GetBinding(), IPageSetupPrefs::kLeftToRight);
  EXPECT_EQ(setup->GetBleedBox(), PMRect(0, 0, 0, 0));

  // 900 by 500 swaps the orientation as well as the size: IsWide was false for 600 by 800 and must
  // now be true.
  EXPECT_TRUE(setup->SetPageSizePref(PMPageSize(900, 500)));
  EXPECT_TRUE(setup->GetPageSizePref().IsWide());
  EXPECT_TRUE(setup->SetBleedBox(PMRect(3, 4, 5, 6)));
  setup->SetFacingPages(kTrue);
  EXPECT_TRUE(setup->SetBinding(IPageSetupPrefs::kRightToLeft));
  EXPECT_TRUE(setup->SetPagesPerSpread(2));

  // The existing page keeps its size; a new one takes the preference.
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  // The preference already says 900 here, so a width of 600 shows that setting it did not resize
  // the existing page.
  InterfacePtr<IPage> first(doc.GetDataBase(), pages->GetNthPageUID(0), kPageIID);
  EXPECT_EQ(first->GetBoundsInSpread().Width(), 600.0);
  const UID added = AppendPage(doc);
  InterfacePtr<IPage> page(doc.GetDataBase(), added, kPageIID);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetBoundsInSpread().Width(), 900.0);
  EXPECT_EQ(page->GetBoundsInSpread().Height(), 500.0);
  // The description names facing pages, binding and bleed in one phrase, with the bleed's four
  // values in the order they were given to PMRect.
  EXPECT_NE(host::DescribeDocument(doc).find("page setup facing right-to-left bleed [3 4 5 6]"), std::string::npos);
}

TEST_F(PageSetupTest, ValuesASavedDocumentCouldNotHoldAreRefused) {
  const UIDRef doc = host::NewTestDocument("S").document;
  InterfacePtr<IPageSetupPrefs> setup(Workspace(doc), kPageSetupPrefsIID);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each size has one bad side and one valid side of 100, so a check of only width or only height
  // would let some through. NaN needs care: it compares false with everything, so a test for
  // "below zero or above the limit" alone would accept it.
  for (const PMPageSize& size : {PMPageSize(0, 100), PMPageSize(100, -1), PMPageSize(2e9, 100), PMPageSize(nan, 100),
                                 PMPageSize(100, inf)})
    EXPECT_FALSE(setup->SetPageSizePref(size)) << size.Width() << " x " << size.Height();
  // Each rectangle has one bad value among zeros, and together they cover all four positions. Zero
  // itself is allowed, as it is the value a new document starts with.
  for (const PMRect& bleed : {PMRect(-1, 0, 0, 0), PMRect(0, 0, 0, 2e9), PMRect(0, nan, 0, 0), PMRect(0, 0, inf, 0)})
    EXPECT_FALSE(setup->SetBleedBox(bleed));
  EXPECT_FALSE(setup->SetPagesPerSpread(0));
  EXPECT_FALSE(setup->SetBinding(2));
  // A refused value must also leave the earlier one in place, so the getters still give what the
  // new document began with.
  EXPECT_EQ(setup->GetPageSizePref(), PMPageSize(600, 800));
  EXPECT_EQ(setup->GetBleedBox(), PMRect(0, 0, 0, 0));
  EXPECT_EQ(setup->GetPagesPerSpread(), 1);
  EXPECT_EQ(setup->GetBinding(), 0);
}

TEST_F(PageSetupTest, SectionsStartOrContinueTheNumbering) {
  const UIDRef doc = host::NewTestDocument("S", 4).document;
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  InterfacePtr<ISectionList> sections(doc, kSectionListIID);
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->GetSectionCount(), 1);
  EXPECT_EQ(sections->GetNthSectionFirstPage(0), pages->GetNthPageUID(0));
  EXPECT_EQ(sections->GetNthSectionStartNumber(0), 1);
  EXPECT_FALSE(sections->GetNthSectionContinuesNumbering(0));

  // With a single section starting at 7, the four pages read 7, 8, 9 and 10.
  sections->SetNthSectionStartNumber(0, 7);
  EXPECT_EQ(PageText(doc, 0), PMString("7"));
  EXPECT_EQ(PageText(doc, 3), PMString("10"));

  // A section made later at an earlier page than another is listed in page order.
  pages->SetSection(pages->GetNthPageUID(3), 50, "B");
  // The section of page index 3 was made first, yet this one at page index 2 becomes section 1 and
  // the other becomes section 2. Section indexes can therefore shift when a section is added.
  pages->SetSection(pages->GetNthPageUID(2), 20, "A");
  ASSERT_EQ(sections->GetSectionCount(), 3);
  EXPECT_EQ(sections->GetNthSectionPrefix(1), PMString("A"));
  EXPECT_EQ(sections->GetNthSectionStartNumber(2), 50);
  EXPECT_EQ(PageText(doc, 2), PMString("A20"));
  EXPECT_EQ(PageText(doc, 3), PMString("B50"));

  // Continuing sections number on from the page before them, through each other.
  sections->SetNthSectionContinuesNumbering(1, kTrue);
  // The first section still starts at 7, so its two pages are 7 and 8, section 1 goes on with A9
  // and section 2 with B10. The start numbers 20 and 50 have no effect while the sections
  // continue.
  sections->SetNthSectionContinuesNumbering(2, kTrue);
  EXPECT_TRUE(sections->GetNthSectionContinuesNumbering(1));
  EXPECT_EQ(PageText(doc, 2), PMString("A9"));
  EXPECT_EQ(PageText(doc, 3), PMString("B10"));
  // The first section continues from nothing: 1.
  sections->SetNthSectionContinuesNumbering(0, kTrue);
  // The first section's start of 7 no longer counts. The pages now number 1, 2, 3 and 4, and the
  // change reaches the last page through both continuing sections, giving B4.
  EXPECT_EQ(PageText(doc, 0), PMString("1"));
  EXPECT_EQ(PageText(doc, 3), PMString("B4"));

  // Indexes outside the list answer nothing and change nothing.
  for (int32 index : {-1, 3}) {
    EXPECT_EQ(sections->GetNthSectionFirstPage(index), kInvalidUID);
    EXPECT_EQ(sections->GetNthSectionStartNumber(index), 0);
    sections->SetNthSectionStartNumber(index, 99);
  }
  EXPECT_EQ(PageText(doc, 3), PMString("B4"));
}

TEST_F(PageSetupTest, TheDocumentFileKeepsSetupAndSections) {
  const UIDRef doc = host::NewTestDocument("S", 2).document;
  {
    // The interface pointers live in this inner block so that they are released before the
    // document is closed below.
    InterfacePtr<IPageSetupPrefs> setup(Workspace(doc), kPageSetupPrefsIID);
    // The fraction in 4.5 would be lost if the file kept whole numbers only.
    setup->SetBleedBox(PMRect(1, 2, 3, 4.5));
    setup->SetFacingPages(kTrue);
    setup->SetBinding(1);
    InterfacePtr<ISectionList> sections(doc, kSectionListIID);
    sections->SetNthSectionStartNumber(0, 5);
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    pages->SetSection(pages->GetNthPageUID(1), 40, "X");
    InterfacePtr<ISectionList>(doc, kSectionListIID)->SetNthSectionContinuesNumbering(1, kTrue);
  }
  // The document is closed here, so everything after this line goes through the reopened reference
  // and queries its interfaces again.
  const UIDRef opened = host::SaveCloseAndReopen(doc, FileRootPath() + "/setup.xml");
  ASSERT_TRUE(opened.IsValid());
  InterfacePtr<IPageSetupPrefs> setup(Workspace(opened), kPageSetupPrefsIID);
  EXPECT_EQ(setup->GetBleedBox(), PMRect(1, 2, 3, 4.5));
  EXPECT_TRUE(setup->GetFacingPages());
  EXPECT_EQ(setup->GetBinding(), 1);
  InterfacePtr<ISectionList> sections(opened, kSectionListIID);
  ASSERT_EQ(sections->GetSectionCount(), 2);
  EXPECT_TRUE(sections->GetNthSectionContinuesNumbering(1));
  // The first page is 5 and the second continues from it, giving X6. Had the continue flag been
  // lost in the file, the start number 40 would show as X40.
  EXPECT_EQ(PageText(opened, 1), PMString("X6"));
}

TEST_F(PageSetupTest, FilesWithSetupOutOfRangeAreRefused) {
  // Each pair holds the attribute text put into the root element, with the leading space that
  // separates it from the version attribute, and a part of the error message expected for it. The
  // value 1e10 is finite, so it is refused for its range alone.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"( bleed="-1 0 0 0")", R"(bleed="-1 0 0 0" is not 4 finite numbers from 0 to)"},
      {R"( bleed="0 0 0")", R"(bleed="0 0 0" is not 4 finite numbers)"},
      {R"( bleed="0 0 0 1e10")", R"(bleed="0 0 0 1e10" is not 4 finite numbers)"},
      {R"( binding="2")", R"(binding="2" is not a whole number from 0 to 1)"},
  };
  for (const auto& c : cases) {
    const std::string path = FileRootPath() + "/bad.xml";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before it is read back. Truncating matters because every case writes to the
    // same path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "<HostDocument version=\"1\"" << c.first << "><Layer uid=\"3\" name=\"L\"/></HostDocument>";
    std::string error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this a variable definition; without
    // them it would declare a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(host::ReadAndCloseDocumentFile(bytes, &error)) << c.first;
    // The message must quote the offending attribute and its value, so a file refused for some
    // other reason does not pass.
    EXPECT_NE(error.find(c.second), std::string::npos) << error;
  }
}

}  // namespace
