// Hyperlinks: text sources follow their story's text, page-item sources, URL destinations and
// hyperlinks keep real state, a name in use is made unique, refused objects are not made,
// deleted objects take their hyperlinks along, and the document file keeps them all.
#include <gtest/gtest.h>

#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IHyperlinks.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace {

// Fixture for the hyperlink tests: each test starts with a fresh document holding one text frame
// whose story reads "see the site here". The tests create sources, destinations and hyperlinks
// through IHyperlinkUtils, then read them back through the document's IHyperlinkTable, so creation
// and stored state are checked by separate interfaces. Text edits go through commands, as the
// ranges in the table are expected to follow them.
class HyperlinksTest : public host::HostTest {
 protected:
  // The base SetUp runs first. A fatal assertion here ends SetUp and keeps the test body from
  // running, so tests can use frame and story unchecked.
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("Links");
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    frame = items->CreateTextFrame(made.layer, PMRect(0, 0, 200, 100));
    ASSERT_TRUE(frame.IsValid());
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    story = text->GetStory(frame);
    // The ranges in the tests count from this text: 17 characters, with "see" at 0, "the" at 4 and
    // "site" at 8 to 11. Changing it shifts those numbers.
    ASSERT_EQ(Insert(0, "see the site here"), kSuccess);
  }
  // Returns the command's result instead of asserting, so that each caller decides whether a
  // failure ends its test.
  ErrorCode Insert(int32 at, const char* text) const {
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    InterfacePtr<ICommand> command(commands->InsertCmd(at, WideString(text)));
    return CmdUtils::ProcessCommand(command);
  }
  ErrorCode Delete(int32 at, int32 length) const {
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    InterfacePtr<ICommand> command(commands->DeleteCmd(at, length));
    return CmdUtils::ProcessCommand(command);
  }
  // Takes the document as an argument because a reopened document has a table of its own, separate
  // from the one in made.document.
  InterfacePtr<IHyperlinkTable> Table(const UIDRef& document) const {
    return InterfacePtr<IHyperlinkTable>(document, kHyperlinkTableIID);
  }

  host::TestDocument made;
  UIDRef frame, story;
};

TEST_F(HyperlinksTest, ATextSourceJoinedToAURLDestinationIsAHyperlink) {
  InterfacePtr<IHyperlinkUtils> utils(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  PMString sourceName, destinationName, linkName;
  const UIDRef source = utils->CreateTextSource(story, 8, 4, "site", kInvalidUID, kTrue, &sourceName);
  const UIDRef destination =
      utils->CreateURLDestination(story.GetDataBase(), "https://example.org/", "", kTrue, 0, &destinationName);
  const UIDRef link = utils->CreateHyperlink(source, destination, "site", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0,
                                             &linkName);
  ASSERT_TRUE(source.IsValid() && destination.IsValid() && link.IsValid());
  EXPECT_EQ(sourceName, PMString("site"));
  EXPECT_EQ(destinationName, PMString("https://example.org/")) << "an empty name is the URL";
  EXPECT_EQ(linkName, PMString("site"));

  InterfacePtr<IHyperlinkTable> table(Table(made.document));
  ASSERT_EQ(table->GetSourceCount(), 1);
  // This is a copy taken before the edits below; the later checks ask the table again to see the
  // moved range.
  const HyperlinkSourceInfo s = table->GetNthSource(0);
  EXPECT_TRUE(s.isText);
  EXPECT_EQ(s.target, story.GetUID());
  EXPECT_EQ(s.start, 8);
  EXPECT_EQ(s.length, 4);
  EXPECT_EQ(table->GetNthDestination(0).url, PMString("https://example.org/"));
  const HyperlinkInfo h = table->GetNthHyperlink(0);
  EXPECT_EQ(h.source, source.GetUID());
  EXPECT_EQ(h.destination, destination.GetUID());

  // The range follows the text: before it, inside it, then deleted over its start.
  ASSERT_EQ(Insert(0, ">> "), kSuccess);
  // Three characters inserted before the range move its start from 8 to 11 and leave its length at
  // 4.
  EXPECT_EQ(table->GetNthSource(0).start, 11);
  ASSERT_EQ(Insert(13, "XY"), kSuccess);
  // Position 13 lies between "si" and "te", so the range grows from 4 to 6 and covers "siXYte".
  EXPECT_EQ(table->GetNthSource(0).length, 6);
  // Removes 9 to 12: two characters before the range and "si", its first two. The start falls back
  // to 9 and 4 of the 6 characters remain.
  ASSERT_EQ(Delete(9, 4), kSuccess);
  EXPECT_EQ(table->GetNthSource(0).start, 9);
  EXPECT_EQ(table->GetNthSource(0).length, 4);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  EXPECT_EQ(model->GetText(9, 4), WideString("XYte"));
}

TEST_F(HyperlinksTest, NamesInUseAreMadeUniqueAndRefusedObjectsAreNotMade) {
  InterfacePtr<IHyperlinkUtils> utils(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  PMString second;
  ASSERT_TRUE(utils->CreateTextSource(story, 0, 3, "a", kInvalidUID, kTrue).IsValid());
  ASSERT_TRUE(utils->CreateTextSource(story, 4, 3, "a", kInvalidUID, kTrue, &second).IsValid());
  // Only the second source asks for its name back, since the first one found "a" free.
  EXPECT_EQ(second, PMString("a 2"));
  // A range reaching the end-of-story character, a page item as a story, a story as a page item.
  EXPECT_FALSE(utils->CreateTextSource(story, 10, 8, "x", kInvalidUID, kTrue).IsValid());
  EXPECT_FALSE(utils->CreateTextSource(story, -1, 2, "x", kInvalidUID, kTrue).IsValid());
  EXPECT_FALSE(utils->CreateTextSource(frame, 0, 1, "x", kInvalidUID, kTrue).IsValid());
  EXPECT_FALSE(utils->CreatePageItemSource(story, 1).IsValid());
  const UIDRef destination = utils->CreateURLDestination(story.GetDataBase(), "u", "d", kTrue, 0);
  // A destination stands where the source belongs, so no hyperlink is made even though the object
  // itself is valid.
  EXPECT_FALSE(utils->CreateHyperlink(destination, destination, "", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
  // Only the two sources named from "a" remain, so the refused calls left nothing behind in the
  // table.
  EXPECT_EQ(Table(made.document)->GetSourceCount(), 2);
  EXPECT_EQ(Table(made.document)->GetHyperlinkCount(), 0);
}

TEST_F(HyperlinksTest, ADeletedPageItemTakesItsSourceAndHyperlinkAlong) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef box = items->CreateRectangle(made.layer, PMRect(0, 200, 50, 250));
  InterfacePtr<IHyperlinkUtils> utils(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  const UIDRef source = utils->CreatePageItemSource(box, 1);
  const UIDRef destination = utils->CreateURLDestination(box.GetDataBase(), "https://example.org/", "", kTrue, 0);
  ASSERT_TRUE(utils->CreateHyperlink(source, destination, "", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
  InterfacePtr<IHyperlinkTable> table(Table(made.document));
  EXPECT_FALSE(table->GetNthSource(0).isText);
  EXPECT_EQ(table->GetNthSource(0).target, box.GetUID());
  // The hyperlink was created with an empty name and gets this default; an unnamed URL destination
  // takes its URL instead.
  EXPECT_EQ(table->GetNthHyperlink(0).name, PMString("Hyperlink"));

  // Only the rectangle is in the item list; its source and hyperlink must go without being named.
  InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
  remove->SetItemList(UIDList(box));
  ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
  EXPECT_EQ(table->GetSourceCount(), 0);
  EXPECT_EQ(table->GetHyperlinkCount(), 0);
  EXPECT_EQ(table->GetDestinationCount(), 1) << "a destination stands on its own";
}

TEST_F(HyperlinksTest, TheDocumentFileKeepsHyperlinks) {
  InterfacePtr<IHyperlinkUtils> utils(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  const UIDRef text = utils->CreateTextSource(story, 8, 4, "site", kInvalidUID, kTrue);
  const UIDRef item = utils->CreatePageItemSource(frame, 1);
  // The characters & and < > have a meaning of their own in XML, so this URL comes back intact
  // only if the file escapes them.
  const UIDRef destination = utils->CreateURLDestination(story.GetDataBase(), "https://example.org/?a=1&b=<2>", "home", kTrue, 0);
  ASSERT_TRUE(utils->CreateHyperlink(text, destination, "one", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
  ASSERT_TRUE(utils->CreateHyperlink(item, destination, "two", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
  // Taken before the save, because the document is closed by the time there is something to
  // compare it with.
  const std::string before = host::DescribeDocument(made.document);
  // The text source is described by its story's UID and by its range as start+length, here 8+4.
  EXPECT_NE(before.find("hyperlink source " + std::to_string(text.GetUID().Get()) + " \"site\" story " +
                        std::to_string(story.GetUID().Get()) + " 8+4"),
            std::string::npos)
      << before;

  const UIDRef reopened = host::SaveCloseAndReopen(made.document, FileRootPath() + "/links.xml");
  ASSERT_TRUE(reopened.IsValid());
  // The description is compared from its first line break on, leaving its first line out.
  EXPECT_EQ(host::PictureBody(reopened), before.substr(before.find('\n')));
  EXPECT_EQ(Table(reopened)->GetNthDestination(0).url, PMString("https://example.org/?a=1&b=<2>"));
  // The reopened document is not the one the fixture made, so the test closes it itself.
  EXPECT_EQ(InterfacePtr<IDocumentUtils>(UtilsBoss::QueryUtils<IDocumentUtils>())->CloseDocument(reopened), kSuccess);
}

}  // namespace
