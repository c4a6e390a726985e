// Books through the real run, read back from the reopened documents, the book file and the book's
// PDF: every document and page the publish file gives is in the book and its PDF where the book
// numbers it, or an error of the run names what is missing.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Books.h"
#include "tests/PdfReading.h"

namespace {

using qvtest::ErrorMessages;
using qvtest::U8;

// A master of one A-Page page of 600 x 800 points, holding nothing on it.
constexpr const char* kPageMaster = R"(<?xml version="1.0" encoding="UTF-8"?>
<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Page">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
  </MasterSpread>
  <Spread uid="20">
    <Page uid="21" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="22" layer="3"/>
  </Spread>
</HostDocument>
)";

class PublishedBookTest : public qvtest::PublishFixture {
 protected:
  // A publish file of one Book (its start tag) holding the Documents.
  std::string BookFile(const std::string& bookTag, const std::string& documents) {
    return Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>" + bookTag +
                                    "<Documents>" + documents + "</Documents></Book></Books></Project>");
  }
  // A page with one text frame of the paragraph.
  static std::string TextPage(const std::string& paragraph, const std::string& attributes = "") {
    return "<Page" + attributes + "><TextFrame X=\"300\" Y=\"100\" Width=\"400\" Height=\"100\" Z-Index=\"1\">" +
           "<ParagraphStyle>" + paragraph + "</ParagraphStyle></TextFrame></Page>";
  }
  // The PDF's pages, each its words joined by blanks.
  static std::vector<std::string> PdfPages(const std::string& pdf) {
    const std::string info = pdfread::Shell("pdfinfo '" + pdf + "' 2>/dev/null | grep '^Pages:'");
    const int count = info.empty() ? 0 : std::stoi(info.substr(info.find(':') + 1));
    std::vector<std::string> pages;
    for (int page = 1; page <= count; ++page) {
      std::string words;
      for (const pdfread::PdfWord& word : pdfread::PdfWords(pdf, page)) words += (words.empty() ? "" : " ") + word.text;
      pages.push_back(words);
    }
    return pages;
  }
  // The text of a variable of the saved document, reopened.
  std::string SavedVariable(const std::string& name, const char* variable) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path(name))));
    if (!doc.IsValid()) return "(not opened)";
    std::string text = "(no variable)";
    InterfacePtr<IDocument> document(doc, kDocumentIID);
    InterfacePtr<ITextVariableTable> table(document->GetDocWorkSpace(), kTextVariableTableIID);
    InterfacePtr<ITextVariableText> content(doc.GetDataBase(), table->FindVariable(PMString(variable)),
                                            kTextVariableTextIID);
    if (content) text = U8(content->GetText());
    utils->CloseDocument(doc);
    return text;
  }
  // The saved document reopened: its number of pages, then the text of each story shown in frames.
  std::vector<std::string> SavedPagesAndText(const std::string& name) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path(name))));
    if (!doc.IsValid()) return {"(not opened)"};
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    std::vector<std::string> saved{std::to_string(pages->GetPageCount()) + " pages"};
    InterfacePtr<IStoryList> stories(doc, kStoryListIID);
    for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
      const UIDRef story(doc.GetDataBase(), stories->GetNthStoryUID(i));
      InterfacePtr<ITextModel> model(story, kTextModelIID);
      InterfacePtr<IFrameList> frames(story, kFrameListIID);
      if (model && frames && frames->GetFrameCount() > 0 && model->TotalLength() > 1)
        saved.push_back(U8(PMString(model->GetText(0, model->TotalLength() - 1))));
    }
    utils->CloseDocument(doc);
    return saved;
  }
};

// The contents of a book read the pages of the book where its documents' markers stand: the book
// numbers a new document on from the one before, as it numbers a document opened from a master,
// by its page order, with or without blank pages.
TEST_F(PublishedBookTest, ContentsReadThePagesOfTheBookWhereTheMarkersStand) {
  Write("m.indd", kPageMaster);
  const struct {
    const char* what;
    const char* options;
    bool master;
    const char* contents;  // the contents line as the book fills it
  } cases[] = {
      {"new documents, odd pages", "", false, "A[4] B[7] C[9]"},
      {"new documents, previous", " PageOrder=\"Previous\"", false, "A[3] B[6] C[7]"},
      {"new documents, odd with blank pages", " PageOrder=\"Odd\" BlankPage=\"True\"", false, "A[4] B[7] C[9]"},
      {"masters, odd pages", "", true, "A[4] B[7] C[9]"},
      {"masters, previous", " PageOrder=\"Previous\"", true, "A[3] B[6] C[7]"},
      {"masters, odd with blank pages", " PageOrder=\"Odd\" BlankPage=\"True\"", true, "A[4] B[7] C[9]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string master = c.master ? " MasterFilename=\"m.indd\"" : "";
    const std::string on = c.master ? " MasterPrefix=\"A\" MasterBase=\"Page\"" : "";
    // A of two pages, its marker on its second; B of three, its marker on its third; C of one.
    const auto document = [&](const char* name, int pages, int marked) {
      std::string xml = "<Document DocFilename=\"" + std::string(name) + ".indd\"" + master + "><Pages>";
      for (int page = 1; page <= pages; ++page)
        xml += TextPage(std::string(name) + std::to_string(page) +
                            (page == marked ? "<InsertVar Name=\"TTOC_" + std::string(name) + "\" Value=\"\"/>" : ""),
                        on);
      return xml + "</Pages></Document>";
    };
    const std::string contents =
        "<Document DocFilename=\"contents.indd\"" + master + "><Pages>" +
        TextPage("A[<InsertVar Name=\"TOC_A\" Value=\"\"/>] B[<InsertVar Name=\"TOC_B\" Value=\"\"/>] "
                 "C[<InsertVar Name=\"TOC_C\" Value=\"\"/>]",
                 on) +
        "</Pages></Document>";
    PublishLog log;
    const std::vector<std::string> results =
        Run(BookFile("<Book CreateBook=\"True\" BookFilename=\"cat.indb\" ExportPDF=\"True\" PDFFilename=\"cat.pdf\"" +
                         std::string(c.options) + ">",
                     contents + document("A", 2, 2) + document("B", 3, 3) + document("C", 1, 1)),
            log);
    CloseAll();
    EXPECT_EQ(ErrorMessages(log), std::vector<std::string>());
    EXPECT_EQ(results, (std::vector<std::string>{Path("cat.indb"), Path("contents.indd"), Path("A.indd"), Path("B.indd"),
                                                 Path("C.indd"), Path("cat.pdf")}));
    // The contents document reopened holds the pages, and its page of the PDF shows them.
    const std::string filled = c.contents;
    EXPECT_EQ("A[" + SavedVariable("contents.indd", "TOC_A") + "] B[" + SavedVariable("contents.indd", "TOC_B") +
                  "] C[" + SavedVariable("contents.indd", "TOC_C") + "]",
              filled);
    // The book's PDF shows the contents, then every page of the documents in order (a blank page
    // the book puts between them shows nothing).
    std::vector<std::string> shown = PdfPages(Path("cat.pdf"));
    shown.erase(std::remove(shown.begin(), shown.end(), std::string()), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{filled, "A1", "A2", "B1", "B2", "B3", "C1"}));
  }
}

// A Static document is what it was opened as, and a table of contents is made from the book: the
// pages either gives are not built, and an error names them; the Flows of the table are its own.
TEST_F(PublishedBookTest, PagesOfAStaticDocumentOrATableOfContentsAreErrorsNamingThem) {
  PublishLog log;
  const std::vector<std::string> results = Run(
      BookFile("<Book CreateBook=\"True\" BookFilename=\"cat.indb\" ExportPDF=\"True\" PDFFilename=\"cat.pdf\">",
               "<Document DocFilename=\"toc.indd\" Type=\"TableOfContents\"><Flows><Flow/></Flows><Pages>" +
                   TextPage("contents words") + "</Pages></Document>"
                   "<Document DocFilename=\"static.indd\" Type=\"Static\"><Pages>" + TextPage("static one") +
                   TextPage("static two") + "</Pages><Layers/></Document>"
                   "<Document DocFilename=\"body.indd\"><Pages>" + TextPage("body words") + "</Pages></Document>"),
      log);
  CloseAll();
  EXPECT_EQ(results, (std::vector<std::string>{Path("cat.indb"), Path("toc.indd"), Path("static.indd"), Path("body.indd"),
                                               Path("cat.pdf")}));
  EXPECT_EQ(ErrorMessages(log),
            (std::vector<std::string>{
                "Document DocFilename=\"toc.indd\": Type=\"TableOfContents\" builds none of the Document's own content: "
                "its table is made from the book's documents and goes on as its Flows say; left out: Pages (1 page).",
                "Document DocFilename=\"static.indd\": Type=\"Static\" builds none of the Document's own content: the "
                "document is what it was opened as; left out: Pages (2 pages), Layers."}));
  // What the documents hold, and the book's PDF page by page: nothing of the pages left out.
  EXPECT_EQ(SavedPagesAndText("toc.indd"), std::vector<std::string>{"1 pages"});
  EXPECT_EQ(SavedPagesAndText("static.indd"), std::vector<std::string>{"1 pages"});
  EXPECT_EQ(SavedPagesAndText("body.indd"), (std::vector<std::string>{"1 pages", "body words"}));
  EXPECT_EQ(PdfPages(Path("cat.pdf")), (std::vector<std::string>{"", "", "body words"}));
}

// A book lists only the Documents that are whole: the book of a Book none of whose Documents is
// whole is not written (nor its PDF) and not listed, and a book that lacks some says which.
TEST_F(PublishedBookTest, ABookSaysWhichDocumentsItLacksAndIsNotWrittenWithoutAny) {
  const std::string good = "<Document DocFilename=\"good.indd\"><Pages>" + TextPage("good words") + "</Pages></Document>";
  const auto failing = [](const char* name) {
    return "<Document DocFilename=\"" + std::string(name) + "\" MasterFilename=\"gone.indd\"><Pages>" +
           TextPage("lost words") + "</Pages></Document>";
  };
  const auto notFound = [this](const char* name) {
    return "Document DocFilename=\"" + std::string(name) +
           "\": Document of MasterFilename attribute not found: \"gone.indd\" (" + Path("gone.indd") + ").";
  };
  const struct {
    const char* what;
    std::string documents;
    std::vector<std::string> results;
    std::vector<std::string> errors;
    std::vector<std::string> pdf;  // the book PDF's pages; none when it is not written
  } cases[] = {
      {"none whole",
       failing("one.indd") + failing("two.indd"),
       {},
       {notFound("one.indd"), notFound("two.indd"),
        "Book BookFilename=\"cat.indb\": no book " + Path("cat.indb") +
            " and no book PDF are written, since no Document of the Book is whole: Document DocFilename=\"one.indd\", "
            "Document DocFilename=\"two.indd\"."},
       {}},
      {"one of two whole",
       failing("one.indd") + good,
       {Path("cat.indb"), Path("good.indd"), Path("cat.pdf")},
       {notFound("one.indd"), "Book BookFilename=\"cat.indb\": the book " + Path("cat.indb") +
                                  " and its PDF hold only the Documents that are whole; left out: Document "
                                  "DocFilename=\"one.indd\"."},
       {"good words"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"cat.indb", "cat.pdf", "good.indd"}) std::remove(Path(name).c_str());
    PublishLog log;
    const std::vector<std::string> results = Run(
        BookFile("<Book CreateBook=\"True\" BookFilename=\"cat.indb\" ExportPDF=\"True\" PDFFilename=\"cat.pdf\">",
                 c.documents),
        log);
    CloseAll();
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(ErrorMessages(log), c.errors);
    EXPECT_FALSE(qvtest::ReadBytes(Path("one.indd")).size()) << "a Document that fails leaves no file";
    host::BookFileContents book;
    std::string problem;
    EXPECT_EQ(host::ReadBookFile(Path("cat.indb"), &book, &problem), !c.results.empty()) << problem;
    if (c.results.empty()) {
      EXPECT_FALSE(std::ifstream(Path("cat.pdf")).good()) << "no book PDF";
      continue;
    }
    EXPECT_EQ(book.documents, std::vector<std::string>{Path("good.indd")});
    EXPECT_EQ(SavedPagesAndText("good.indd"), (std::vector<std::string>{"1 pages", "good words"}));
    EXPECT_EQ(PdfPages(Path("cat.pdf")), c.pdf);
  }
}

// A publish file cut short ends inside its last Book: the run says so, naming every element it
// ends inside and each Document of that Book, and writes nothing of the Book (no book, no PDF, no
// document) that would look whole; the Books before it are built as ever.
TEST_F(PublishedBookTest, AFileCutShortIsAnErrorNamingWhatItEndsInsideAndWritesNothingOfThatBook) {
  const std::string whole =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>"
      "<Book ExportPDF=\"True\" PDFFilename=\"prices.pdf\"><Documents><Document DocFilename=\"prices.indd\"><Pages>" +
      TextPage("price list") +
      "</Pages></Document></Documents></Book>"
      "<Book CreateBook=\"True\" BookFilename=\"cat.indb\" ExportPDF=\"True\" PDFFilename=\"cat.pdf\"><Documents>"
      "<Document DocFilename=\"contents.indd\"><Pages>" +
      TextPage("Chairs, page <InsertVar Name=\"TOC_Chairs\" Value=\"\"/> Lamps, page <InsertVar Name=\"TOC_Lamps\" Value=\"\"/>") +
      "</Pages></Document><Document DocFilename=\"chairs.indd\"><Pages>" +
      TextPage("Chairs<InsertVar Name=\"TTOC_Chairs\" Value=\"\"/>") +
      "</Pages></Document><Document Name=\"Lamps\"><Pages>" + TextPage("Lamps<InsertVar Name=\"TTOC_Lamps\" Value=\"\"/>") +
      "</Pages></Document></Documents></Book></Books></Project>";
  const std::string inside = "Project, Books, Book BookFilename=\"cat.indb\", Documents";
  const std::string left = "Document DocFilename=\"contents.indd\", Document DocFilename=\"chairs.indd\"";
  const struct {
    const char* what;
    size_t end;  // where the file is cut
    std::string error;
  } cases[] = {
      {"inside the last Document", whole.find("Lamps<InsertVar"),
       inside + ", Document Name=\"Lamps\": it is cut short, and whatever followed is not in it. Nothing of Book "
                "BookFilename=\"cat.indb\" is built or written; left out: " + left + ", Document Name=\"Lamps\"."},
      {"between two Documents", whole.find("<Document Name=\"Lamps\""),
       inside + ": it is cut short, and whatever followed is not in it. Nothing of Book BookFilename=\"cat.indb\" is "
                "built or written; left out: " + left + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"prices.indd", "prices.pdf"}) std::remove(Path(name).c_str());
    const std::string path = Write("publish.xml", whole.substr(0, c.end));
    PublishLog log;
    const std::vector<std::string> results = Run(path, log);
    CloseAll();
    EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{"Xml-File " + path + " ends early, inside " + c.error});
    EXPECT_EQ(results, (std::vector<std::string>{Path("prices.indd"), Path("prices.pdf")}));
    for (const char* never : {"cat.indb", "cat.pdf", "contents.indd", "chairs.indd", "Lamps.indd"})
      EXPECT_FALSE(std::ifstream(Path(never)).good()) << never;
    EXPECT_EQ(SavedPagesAndText("prices.indd"), (std::vector<std::string>{"1 pages", "price list"}));
    EXPECT_EQ(PdfPages(Path("prices.pdf")), std::vector<std::string>{"price list"});
  }
}

}  // namespace
