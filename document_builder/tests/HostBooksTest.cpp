// The stand-in's books, document file handler and import of a whole document's XML, through the
// plug-in's book operations.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "IBook.h"
#include "IDocFileHandler.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISectionList.h"
#include "ISession.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/BookOperations.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishingSteps.h"
#include "host/Books.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

class HostBooksTest : public host::HostTest {
 protected:
  std::string Path(const std::string& name) const { return FileRootPath() + "/" + name; }
  // Makes a one-page document and returns it open. An empty name skips the save, which gives the
  // tests a document without a file. The check is an EXPECT because a gtest ASSERT cannot be used
  // in a function that returns a value.
  UIDRef SavedDocument(const std::string& name) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->NewDocument(100, 100, PMRect(), 1, 1);
    if (!name.empty()) {
      EXPECT_EQ(utils->SaveDocument(doc, IDFile(PMString(Path(name)))), kSuccess);
    }
    return doc;
  }
  // A failed read is reported with the reader's own error text, but default contents are still
  // returned, so the caller's comparisons run and may fail as well.
  host::BookFileContents Read(const std::string& name) {
    host::BookFileContents contents;
    std::string error;
    EXPECT_TRUE(host::ReadBookFile(Path(name), &contents, &error)) << error;
    return contents;
  }
};

TEST_F(HostBooksTest, BookListsItsSavedDocumentsInOrder) {
  const IDFile file(PMString(Path("b.indb")));
  const UIDRef book = CreateBook(file);
  ASSERT_TRUE(book.GetDataBase());
  EXPECT_FALSE(CreateBook(file).GetDataBase());  // one book per file
  AddDocumentToBook(file, book, SavedDocument("one.indd"));
  AddDocumentToBook(file, book, SavedDocument(""));  // never saved: not added
  AddDocumentToBook(file, book, SavedDocument("two.indd"));
  // This is a second document saved to the first one's path, so the duplicate is recognised by
  // file and not by document reference. Four additions therefore leave two entries.
  AddDocumentToBook(file, book, SavedDocument("one.indd"));  // already in the book
  SaveBook(book);
  EXPECT_EQ(Read("b.indb").documents, (std::vector<std::string>{Path("one.indd"), Path("two.indd")}));
  // No options were applied, so this also pins the defaults: page order 1, automatic repagination
  // on and no repagination counted.
  EXPECT_EQ(host::DescribeBook(book), "book " + Path("b.indb") + " page-order=1 auto-repaginate repaginated=0\n  document " +
                                          Path("one.indd") + "\n  document " + Path("two.indd") + "\n");
  CloseBook(book);
  InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
  EXPECT_EQ(books->GetBookCount(), 0);
  EXPECT_EQ(host::DescribeBook(book), "no book\n");
}

TEST_F(HostBooksTest, BookOptionsComeFromTheStartTagOnly) {
  struct Case {
    const char* tag;
    // 0 is Previous, 1 is Odd and 2 is Even. 1 is also what a new book has, and what an unknown
    // word such as "sideways" gives.
    int pageOrder;
    bool blank;
    bool autoRepaginate;
    int repaginations;
  };
  // UpdateBook="False" in exactly that case leaves the book untouched with 0 repaginations, while
  // "false" does not stop the update: Even is taken as 2 and the count becomes 1. PageOrder,
  // BlankPage and AutoUpdate are read in either case. Attributes on the nested Documents element
  // are ignored, so the last row keeps the defaults but still repaginates once.
  const std::vector<Case> cases = {
      {R"(<Book UpdateBook="False" PageOrder="Even">)", 1, false, true, 0},
      {R"(<Book UpdateBook="false" PageOrder="Even">)", 2, false, true, 1},
      {R"(<Book PageOrder="previous" BlankPage="TRUE">)", 0, true, true, 1},
      {R"(<Book PageOrder="Odd" AutoUpdate="False">)", 1, false, false, 1},
      {R"(<Book PageOrder="sideways" AutoUpdate="false">)", 1, false, false, 1},
      {R"(<Book><Documents PageOrder="Even" UpdateBook="False">)", 1, false, true, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a file and book of its own, so neither options nor the repagination count
    // carry over from the case before.
    const std::string name = "o" + std::to_string(++n) + ".indb";
    const UIDRef book = CreateBook(IDFile(PMString(Path(name))));
    ApplyBookOptions(book, PMString(c.tag));
    SaveBook(book);
    const host::BookFileContents contents = Read(name);
    EXPECT_EQ(contents.pageOrder, c.pageOrder) << c.tag;
    EXPECT_EQ(contents.insertBlankPage, c.blank) << c.tag;
    EXPECT_EQ(contents.autoRepaginate, c.autoRepaginate) << c.tag;
    EXPECT_EQ(contents.repaginations, c.repaginations) << c.tag;
    CloseBook(book);
  }
}

// The book numbers its documents' pages on from one document to the next, as its page order
// says; a document whose first page starts a section of its own keeps its numbers, and the next
// one follows its last page. The numbers go into the documents and their files.
TEST_F(HostBooksTest, ABookNumbersThePagesOfItsDocumentsOnInBookOrder) {
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  auto saved = [&](const std::string& name, int32 pages) {
    const UIDRef doc = utils->NewDocument(100, 100, PMRect(), 1, pages);
    EXPECT_EQ(utils->SaveDocument(doc, IDFile(PMString(Path(name)))), kSuccess);
    return doc;
  };
  // Joins the page strings with single spaces, so a three-page document reads like "4 5 6".
  auto numbers = [](const UIDRef& doc) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    std::string texts;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
      PMString text;
      pages->GetPageString(pages->GetNthPageUID(i), &text);
      texts += (i ? " " : "") + text.GetUTF8String();
    }
    return texts;
  };
  // A new document's first page starts a section at 1 of its own: take it away, as a master
  // without sections has none.
  auto automatic = [](const UIDRef& doc) {
    InterfacePtr<ISectionList> sections(doc, kSectionListIID);
    sections->SetNthSectionContinuesNumbering(0, kTrue);
    return doc;
  };
  const UIDRef a = automatic(saved("a.indd", 2)), b = automatic(saved("b.indd", 1)), c = automatic(saved("c.indd", 3));
  const IDFile file(PMString(Path("n.indb")));
  const UIDRef book = CreateBook(file);
  for (const UIDRef& doc : {a, b, c}) AddDocumentToBook(file, book, doc);
  // With 2, 1 and 3 pages, Previous simply counts on from 1 to 6. Odd leaves b at 3 but moves c
  // from 4 to 5. Even starts a at 2, so b gets 4 and c moves from 5 to 6.
  const struct {
    const char* tag;
    const char* a;
    const char* b;
    const char* c;
  } cases[] = {{R"(<Book PageOrder="Previous">)", "1 2", "3", "4 5 6"},
               {R"(<Book PageOrder="Odd">)", "1 2", "3", "5 6 7"},
               {R"(<Book PageOrder="Even">)", "2 3", "4", "6 7 8"}};
  // The same book takes all three orders in turn, so each one must renumber from the start and not
  // build on the numbers of the last.
  for (const auto& order : cases) {
    SCOPED_TRACE(order.tag);
    ApplyBookOptions(book, PMString(order.tag));
    EXPECT_EQ(numbers(a), order.a);
    EXPECT_EQ(numbers(b), order.b);
    EXPECT_EQ(numbers(c), order.c);
  }
  InterfacePtr<ISectionList> own(b, kSectionListIID);
  own->SetNthSectionContinuesNumbering(0, kFalse);
  own->SetNthSectionStartNumber(0, 10);
  // The section's prefix shows in the page string, hence "B-10" below. The next document counts on
  // from the 10 but does not take the prefix.
  InterfacePtr<IPageList>(b, kPageListIID)->SetSection(InterfacePtr<IPageList>(b, kPageListIID)->GetNthPageUID(0), 10,
                                                      PMString("B-"));
  ApplyBookOptions(book, PMString(R"(<Book PageOrder="Previous">)"));
  EXPECT_EQ(numbers(a), "1 2");
  EXPECT_EQ(numbers(b), "B-10");
  EXPECT_EQ(numbers(c), "11 12 13");
  // The numbers are the document's: saved, closed and opened again it keeps them.
  ASSERT_EQ(utils->SaveDocument(c, IDFile()), kSuccess);
  // Closing comes before reopening so that the numbers read next come from the file and not from
  // the document still in memory.
  ASSERT_EQ(utils->CloseDocument(c), kSuccess);
  const UIDRef again = utils->OpenDocument(IDFile(PMString(Path("c.indd"))));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(numbers(again), "11 12 13");
  CloseBook(book);
}

TEST_F(HostBooksTest, BookFilesThatAreNotBooks) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(Path("x.indb")) << "<Other/>";
  host::BookFileContents contents;
  std::string error;
  EXPECT_FALSE(host::ReadBookFile(Path("x.indb"), &contents, &error));
  EXPECT_FALSE(host::ReadBookFile(Path("none.indb"), &contents, &error));
  // A book whose folder does not exist is not saved.
  const UIDRef book = CreateBook(IDFile(PMString(Path("no/folder/b.indb"))));
  SaveBook(book);
  // The result is taken from the journal: the save command is expected to run and be recorded even
  // though it fails.
  EXPECT_EQ(host::GetJournal().OfClass(kSaveBookCmdBoss).back().result, kFailure);
}

TEST_F(HostBooksTest, FileHandlerQuestionsAndFaults) {
  InterfacePtr<IDocFileHandler> handler(UtilsBoss::QueryUtils<IDocFileHandler>());
  const UIDRef untitled = SavedDocument("");
  EXPECT_FALSE(handler->CanSave(untitled));
  EXPECT_TRUE(handler->CanSaveAs(untitled));
  EXPECT_EQ(handler->SaveAs(untitled, IDFile(PMString(Path("s.indd")))), kSuccess);
  EXPECT_TRUE(handler->CanSave(untitled));
  // Each refusal is matched to one question by its text, so CanSaveAs below still answers yes.
  host::RefuseDocFileHandler("can save");
  host::RefuseDocFileHandler("can close");
  EXPECT_FALSE(handler->CanSave(untitled));
  EXPECT_FALSE(handler->CanClose(untitled));
  EXPECT_TRUE(handler->CanSaveAs(untitled));
  host::FailCommand(kSaveDocCmdBoss);
  EXPECT_NE(handler->SaveAs(untitled, IDFile(PMString(Path("t.indd")))), kSuccess);
  // CanClose is still refused here, yet Close succeeds: the refusal changes the answer to the
  // question, not the operation.
  EXPECT_EQ(handler->Close(untitled), kSuccess);
}

TEST_F(HostBooksTest, ImportedDocumentXmlBecomesTheRootAndTheFileGoes) {
  const UIDRef doc = SavedDocument("");
  const std::string path = Path("tmpDocXml1.xml");
  std::ofstream(path) << "<?xml version=\"1.0\"?><Document Type=\"Static\"><Pages/></Document>";
  ImportXmlFileIntoDocument(IDFile(PMString(path)), doc);
  std::ifstream gone(path);
  EXPECT_FALSE(gone.good());
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  InterfacePtr<IIDXMLElement> root(xml->GetRootElement(doc.GetDataBase()).Instantiate());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetTagString(), WideString("Document"));
  EXPECT_EQ(root->GetAttributeValue(WideString("Type")), WideString("Static"));
  EXPECT_EQ(root->GetChildCount(), 1);
  // A file that is not there imports nothing; without the import command the file stays.
  ImportXmlFileIntoDocument(IDFile(PMString(Path("none.xml"))), doc);
  // The first import removed the file, so it is written again for the failing case.
  std::ofstream(path) << "<Document/>";
  // The command cannot even be created, so nothing is imported and the file must survive.
  host::FailCommandCreation(kXMLImportCmdBoss);
  ImportXmlFileIntoDocument(IDFile(PMString(path)), doc);
  std::ifstream kept(path);
  EXPECT_TRUE(kept.good());
}

}  // namespace
