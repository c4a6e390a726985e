// Tables of contents: TOC styles and the table a story holds in the document file, the update-TOC
// command's lines and their order; and the story replace command.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ITOC.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace {

// Two pages, one per spread; the second page numbered from 7 with the prefix "p". Story 50 holds
// the table of contents (style 80) in a frame on page 1 that takes 30 characters; story 60 runs on
// page 2, story 61 on page 1 (listed after 60); story 62 is in no frame.
constexpr const char* kFile = R"(<HostDocument version="1" pageWidth="600" pageHeight="800">
  <Layer uid="3" name="L"/>
  <Spread uid="4"><Page uid="5" bounds="0 0 600 800"/><SpreadLayer uid="6" layer="3">
    <Item uid="10" kind="spline" frame="text" bounds="-250 -350 250 -300"><Item uid="11" kind="textframe" story="50" capacity="30"/></Item>
    <Item uid="12" kind="spline" frame="text" bounds="-250 0 250 100"><Item uid="13" kind="textframe" story="61"/></Item>
  </SpreadLayer></Spread>
  <Spread uid="20"><Page uid="21" bounds="0 0 600 800"/><SpreadLayer uid="22" layer="3">
    <Item uid="23" kind="spline" frame="text" bounds="-250 -350 250 250"><Item uid="24" kind="textframe" story="60"/></Item>
  </SpreadLayer></Spread>
  <Section page="21" start="7" prefix="p"/>
  <Story uid="50" text="old" frames="11" toc="80"/>
  <Story uid="60" text="Second\u000Dbody\u000DThird" frames="24">
    <ParagraphRun start="0" length="7" style="Head"/><ParagraphRun start="7" length="5" style="Body"/>
    <ParagraphRun start="12" length="5" style="Sub"/>
  </Story>
  <Story uid="61" text="First\u000D\u000D" frames="13"><ParagraphRun start="0" length="7" style="Head"/></Story>
  <Story uid="62" text="Lost" frames=""><ParagraphRun start="0" length="4" style="Head"/></Story>
  <TOCStyle uid="80" name="Contents"><Entry style="Head"/><Entry style="Sub"/></TOCStyle>
  <TOCStyle uid="81" name="Figures" bookDocuments="true"/>
</HostDocument>
)";

class TablesOfContentsTest : public host::HostTest {
 protected:
  UIDRef Open(const std::string& text, const char* name = "toc.xml") {
    const std::string path = FileRootPath() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    return utils->OpenDocument(IDFile(PMString(path)));
  }
  static std::u16string Text(const UIDRef& story) {
    InterfacePtr<ITextModel> text(story, kTextModelIID);
    return text->GetText(0, text->TotalLength() - 1).GetUTF16();
  }
  static ErrorCode Update(const UIDRef& doc, uint32 style, uint32 story) {
    InterfacePtr<IDocument> document(doc, kDocumentIID);
    InterfacePtr<ICommand> update(CmdUtils::CreateCommand(kUpdateTOCCmdBoss));
    InterfacePtr<IBoolData>(update, kBoolDataIID)->Set(kTrue);
    InterfacePtr<ITOCStyleCmdData>(update, kTOCStyleCmdDataIID)->SetTOCStyle(UIDRef(doc.GetDataBase(), UID(style)));
    InterfacePtr<IUIDData>(update, kUIDDataIID)->Set(UIDRef(doc.GetDataBase(), UID(story)));
    update->SetItemList(UIDList(document->GetDocWorkSpace()));
    return CmdUtils::ProcessCommand(update);
  }
};

TEST_F(TablesOfContentsTest, TheStylesAndTheTableOfAStoryAreReadAndKept) {
  const UIDRef doc = Open(kFile);
  ASSERT_TRUE(doc.IsValid());
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  InterfacePtr<ITOCStyleList> styles(document->GetDocWorkSpace(), kTOCStyleListIID);
  ASSERT_EQ(styles->GetTOCStyleCount(), 2);
  EXPECT_EQ(styles->GetNthTOCStyle(0), UID(80));
  EXPECT_EQ(styles->FindTOCStyle(PMString("Figures")), UID(81));
  EXPECT_EQ(styles->FindTOCStyle(PMString("figures")), kInvalidUID);
  InterfacePtr<ITOCStyleInfo> contents(doc.GetDataBase(), UID(80), kTOCStyleInfoIID);
  ASSERT_EQ(contents->GetEntryStyleCount(), 2);
  EXPECT_EQ(contents->GetNthEntryStyle(1).GetUTF16(), u"Sub");
  EXPECT_FALSE(contents->GetIncludeBookDocuments());
  contents->SetIncludeBookDocuments(kTrue);
  EXPECT_TRUE(document->IsModified());
  // A story holding a table is its own entry; others have none.
  InterfacePtr<IStoryTOCEntries> entries(doc, kStoryTOCEntriesIID);
  UIDList list(doc.GetDataBase());
  EXPECT_FALSE(entries->GetTOCEntries(UID(60), &list));
  ASSERT_TRUE(entries->GetTOCEntries(UID(50), &list));
  ASSERT_EQ(list.Length(), 1);
  InterfacePtr<ITOCData> data(list.GetRef(0), kTOCDataIID);
  EXPECT_EQ(data->GetTOCStyle(), UID(80));

  // Saved and opened again, the document holds the same styles and table.
  const std::string picture = host::DescribeDocument(doc);
  EXPECT_NE(picture.find("toc style 80 \"Contents\" entries \"Head\" \"Sub\" book-documents\n"), std::string::npos) << picture;
  EXPECT_NE(picture.find("toc style 81 \"Figures\" entries book-documents\n"), std::string::npos) << picture;
  EXPECT_NE(picture.find("frames 11 toc 80\n"), std::string::npos) << picture;
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile saved(PMString((FileRootPath() + "/saved.xml").c_str()));
  ASSERT_EQ(utils->SaveDocument(doc, saved), kSuccess);
  ASSERT_EQ(utils->CloseDocument(doc), kSuccess);
  const UIDRef again = utils->OpenDocument(saved);
  ASSERT_TRUE(again.IsValid());
  auto body = [](const std::string& text) { return text.substr(text.find('\n')); };  // without name and file
  EXPECT_EQ(body(host::DescribeDocument(again)), body(picture));
}

TEST_F(TablesOfContentsTest, FilesThatNameNoTOCStyleAreRefused) {
  const std::string base = kFile;
  const struct {
    const char* what;
    std::string from, to;
    const char* refusal;
  } cases[] = {
      {"a story naming a text frame", "toc=\"80\"", "toc=\"11\"", "story 50 names TOC style 11, which is none"},
      {"two styles of one name", "name=\"Figures\"", "name=\"Contents\"", "a second TOCStyle named \"Contents\""},
  };
  for (const auto& c : cases) {
    std::string text = base;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::string reason;
    EXPECT_FALSE(host::ReadAndCloseDocumentFile(text, &reason)) << c.what;
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.what << ": " << reason;
  }
}

TEST_F(TablesOfContentsTest, UpdatingListsTheParagraphsOfTheStyleByPageWithTheirNumbers) {
  const UIDRef doc = Open(kFile);
  ASSERT_TRUE(doc.IsValid());
  // Page 1 before page 2 whatever the story order; Body, empty and unframed paragraphs left out.
  ASSERT_EQ(Update(doc, 80, 50), kSuccess);
  EXPECT_EQ(Text(UIDRef(doc.GetDataBase(), UID(50))), u"First\t1\rSecond\tp7\rThird\tp7");
  // Another style lists nothing here; the story now holds that style's table.
  ASSERT_EQ(Update(doc, 81, 50), kSuccess);
  EXPECT_EQ(Text(UIDRef(doc.GetDataBase(), UID(50))), u"");
  InterfacePtr<ITOCData> data(UIDRef(doc.GetDataBase(), UID(50)), kTOCDataIID);
  EXPECT_EQ(data->GetTOCStyle(), UID(81));
  // Another document's style or story is refused.
  const UIDRef other = Open(kFile, "other.xml");
  EXPECT_EQ(Update(other, 80, 60), kFailure);
}

TEST_F(TablesOfContentsTest, ReplaceDeletesTheRangeAndInsertsTheText) {
  const UIDRef doc = Open(kFile);
  ASSERT_TRUE(doc.IsValid());
  const UIDRef story(doc.GetDataBase(), UID(60));
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  const struct {
    int32 start, length;
    const char16_t* text;
    ErrorCode result;
    const char16_t* after;
  } cases[] = {
      {0, 1, u"Se", kSuccess, u"Seecond\rbody\rThird"},    // longer than what it replaces
      {1, 2, u"", kSuccess, u"Scond\rbody\rThird"},         // an empty text deletes
      {14, 5, u"!", kSuccess, u"Scond\rbody\rThi!"},        // the end-of-story character stays
      {15, 0, u"?", kSuccess, u"Scond\rbody\rThi!?"},        // before the end-of-story character: an insertion
      {19, 0, u"x", kFailure, u"Scond\rbody\rThi!?"},        // beyond the story
      {-1, 1, u"x", kFailure, u"Scond\rbody\rThi!?"},
  };
  for (const auto& c : cases) {
    InterfacePtr<ICommand> replace(commands->ReplaceCmd(c.start, c.length, WideString(std::u16string(c.text))));
    EXPECT_EQ(CmdUtils::ProcessCommand(replace), c.result) << c.start;
    EXPECT_EQ(Text(story), c.after) << c.start;
  }
}

}  // namespace
