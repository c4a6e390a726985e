// The publishing run against real publish files, documents, masters and books on disk.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IBook.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "IPageSetupPrefs.h"
#include "ISession.h"
#include "ISpread.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/Books.h"
#include "host/Faults.h"
#include "host/Locale.h"
#include "host/Scripts.h"
#include "document_builder/tests/PublishFixture.h"
#include "tests/InstalledScripts.h"
#include "tests/PdfReading.h"

namespace {

namespace fs = std::filesystem;

using qvtest::ErrorMessages;
using qvtest::ReadBytes;
using qvtest::U8;

class PublishingRunTest : public qvtest::PublishFixture {
 protected:
  // A publish file of the Books given as their XML.
  std::string WritePublish(const std::string& project, const std::string& books) const {
    return Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project" + project + "><Books>" + books +
                                    "</Books></Project>");
  }
  // A master document file of that many pages, closed again.
  std::string WriteMaster(const std::string& name, int32 pages) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->NewDocument(500, 700, PMRect(10, 10, 10, 10), 1, pages);
    EXPECT_EQ(utils->SaveDocument(doc, IDFile(PMString(Path(name)))), kSuccess);
    utils->CloseDocument(doc);
    return Path(name);
  }
  PMString Run(const std::string& path, PublishLog* log = nullptr) {
    PublishingRun run(log);
    return run.RunPublishingInstance(PMString(path), 0, PMString(), PMString(), 0);
  }
  // The open document of the file, or the null reference.
  static UIDRef OpenDocumentOf(const std::string& path) {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> list(app ? app->QueryDocumentList() : nullptr);
    IDocument* doc = list ? list->FindDoc(IDFile(PMString(path))) : nullptr;
    return doc ? ::GetUIDRef(doc) : UIDRef();
  }
  // Opens a saved document and answers its root element's tag and Marker attribute.
  static std::string RootOfSaved(const std::string& path) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    UIDRef doc = OpenDocumentOf(path);
    const bool opened = !doc.GetDataBase();
    if (opened) doc = utils->OpenDocument(IDFile(PMString(path)));
    if (!doc.GetDataBase()) return "(not opened)";
    InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
    InterfacePtr<IIDXMLElement> root(xml->GetRootElement(doc.GetDataBase()).Instantiate());
    const std::string text = PMString(root->GetTagString()).GetUTF8String() + " " +
                             PMString(root->GetAttributeValue(WideString("Marker"))).GetUTF8String();
    root.reset();
    if (opened) utils->CloseDocument(doc);
    return text;
  }
  static int32 PageCount(const UIDRef& doc) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    return pages ? pages->GetPageCount() : -1;
  }
  static bool HasLayer(const UIDRef& doc, const char* name) {
    InterfacePtr<ILayerList> layers(doc, kLayerListIID);
    return layers && layers->FindByName(PMString(name)) != kInvalidUID;
  }
};

TEST_F(PublishingRunTest, TwoBooksOfTwoDocumentsMakeTheirDocumentsAndBook) {
  const std::string path = WritePublish(
      "", R"(<Book CreateBook="True" BookFilename="books/first.indb" PageOrder="Even"><Documents>)"
          R"(<Document DocFilename="d1.indd" Marker="one"></Document>)"
          R"(<Document DocFilename="d2.indd" Marker="two" Type="Static"></Document>)"
          R"(</Documents></Book><Book><Documents>)"
          R"(<Document DocFilename="d3.indd" Marker="three" Type="Dynamic"></Document>)"
          R"(<Document Name="Fourth" QuorvaneID="44" Marker="four"></Document>)"
          R"(</Documents></Book>)");
  PublishLog log;
  const PMString result = Run(path, &log);
  const std::string root = FileRootPath();
  EXPECT_EQ(U8(result), root + "/first.indb;" + root + "/d1.indd;" + root + "/d2.indd;" + root + "/d3.indd;" + root +
                            "/Fourth_44.indd;");
  // The book's folder is left out, and the log says so.
  ASSERT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(U8(log.ErrorMessage(0)), "book books/first.indb is no file of the publish folder; written as " + root + "/first.indb");
  // Each document imported the file cut from its own Document element, and the files are gone.
  EXPECT_EQ(RootOfSaved(root + "/d1.indd"), "Document one");
  EXPECT_EQ(RootOfSaved(root + "/d2.indd"), "Document two");
  EXPECT_EQ(RootOfSaved(root + "/d3.indd"), "Document three");
  EXPECT_EQ(RootOfSaved(root + "/Fourth_44.indd"), "Document four");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString(Path("tmpDocXml" + std::to_string(k) + ".xml")))));
  host::BookFileContents book;
  std::string error;
  ASSERT_TRUE(host::ReadBookFile(root + "/first.indb", &book, &error)) << error;
  EXPECT_EQ(book.documents, (std::vector<std::string>{root + "/d1.indd", root + "/d2.indd"}));
  EXPECT_EQ(book.pageOrder, 2);
  EXPECT_EQ(book.repaginations, 1);
  // Without RequestSender "1" every listed document is closed, and the book too.
  EXPECT_FALSE(OpenDocumentOf(root + "/d1.indd").GetDataBase());
  InterfacePtr<IBookList> books(GetExecutionContextSession(), kBookListIID);
  EXPECT_EQ(books->GetBookCount(), 0);
}

// The run cuts each Document into a temporary file beside the publish file (ReadPublishFile, the
// run's first step), which goes when the run ends.
TEST_F(PublishingRunTest, TemporaryFilesAreTheDeclarationAndTheDocumentBytes) {
  const std::vector<std::string> docs = {"<Document DocFilename=\"a1.indd\">\xC3\xA9</Document>",
                                         "<Document DocFilename=\"a2.indd\"\n/>",
                                         "<Document DocFilename=\"a3.indd\"><X/></Document >",
                                         "<Document DocFilename=\"a4.indd\"></Document>"};
  const std::string decl = "<?xml version=\"1.0\"?>";
  Write("publish.xml", decl + "<Project><Books><Book><Documents>" + docs[0] + docs[1] + "</Documents></Book>\n<Book><Documents>" +
                           docs[2] + docs[3] + "</Documents></Book></Books></Project>");
  PublishLog log;
  PublishingRun run(&log);
  {
    PublishFile file;
    ASSERT_TRUE(run.ReadPublishFile(PMString(Path("publish.xml")), &file));
    ASSERT_EQ(file.temporaryFiles.size(), docs.size());
    for (size_t k = 0; k < docs.size(); ++k) {
      EXPECT_EQ(U8(file.temporaryFiles[k]), Path("tmpDocXml" + std::to_string(k + 1) + ".xml"));
      EXPECT_EQ(ReadBytes(Path("tmpDocXml" + std::to_string(k + 1) + ".xml")), decl + docs[k]) << k;
    }
  }
  EXPECT_EQ(log.ErrorCount(), 0);
  // The files go with the run's cut file.
  for (size_t k = 0; k < docs.size(); ++k) EXPECT_FALSE(fs::exists(Path("tmpDocXml" + std::to_string(k + 1) + ".xml")));
}

// Once its Documents are cut, the run keeps of the publish file only the start tags it reads on
// (the Project, the Books, the Documents) and the places of those elements, no list of every tag
// of the file.
TEST_F(PublishingRunTest, OnceCutTheRunKeepsOnlyTheStartTagsItReadsOn) {
  const std::string publish =
      "<?xml version=\"1.0\"?><Project Units=\"mm\"><Books><Book Name=\"b\"><Documents><Document DocFilename=\"a.indd\">"
      "<Pages><Page Number=\"1\"><TextFrame X=\"1\"/></Page></Pages></Document></Documents></Book></Books></Project>";
  Write("publish.xml", publish);
  PublishingRun run;
  PublishFile file;
  ASSERT_TRUE(run.ReadPublishFile(PMString(Path("publish.xml")), &file));
  EXPECT_EQ(file.text.Bytes(), "<Project Units=\"mm\"><Book Name=\"b\"><Document DocFilename=\"a.indd\">");
  EXPECT_TRUE(file.markup->AllStartTags().empty());
  const int32 book = static_cast<int32>(publish.find("<Book ")), document = static_cast<int32>(publish.find("<Document "));
  EXPECT_EQ(file.markup->StartTag("Book", 0), book);
  EXPECT_EQ(file.markup->ElementEnd(document), static_cast<int32>(publish.find("</Documents>")));
  EXPECT_EQ(U8(ReadPublishAttribute(file.text, "DocFilename", document)), "a.indd");
}

// Publish files of several sizes, holding every byte value, are cut into temporary files of exactly
// their bytes.
TEST_F(PublishingRunTest, TemporaryFilesKeepEveryByteOfThePublishFile) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  const std::string head = decl + "<Project><Books><Book><Documents>";
  const std::string tail = "</Documents></Book></Books></Project>";
  const std::string open1 = "<Document DocFilename=\"a1.indd\">", close1 = "</Document>";
  for (const size_t size : {size_t{16383}, size_t{16384}, size_t{16385}, size_t{3 * 16384 + 7}}) {
    // Every byte but "<", "&" and NUL in the element's text, over and over, to the size.
    std::string text;
    const size_t length = size - head.size() - open1.size() - close1.size() - tail.size();
    for (size_t k = 0; text.size() < length; ++k) {
      const char c = static_cast<char>(k % 256);
      if (c != '<' && c != '&' && c != '\0') text.push_back(c);
    }
    const std::string element = open1 + text + close1;
    const std::string publish = head + element + tail;
    ASSERT_EQ(publish.size(), size);
    Write("publish.xml", publish);
    PublishingRun run;
    PublishFile file;
    ASSERT_TRUE(run.ReadPublishFile(PMString(Path("publish.xml")), &file));
    EXPECT_EQ(ReadBytes(Path("tmpDocXml1.xml")), decl + element) << size;
  }
}

// Temporary files of one run on either side of the size written through one buffer of the file's
// size, a smaller after a larger one, the first empty of text: each holds exactly its bytes.
TEST_F(PublishingRunTest, TemporaryFilesOfOneRunOfSeveralSizesHoldTheirBytes) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  std::vector<std::string> docs;
  const size_t sizes[] = {0, 70000, 65536, 40000, 10, 65535 - decl.size(), 65536 - decl.size(), 100};
  for (size_t k = 0; k < std::size(sizes); ++k) {
    const std::string name = "b" + std::to_string(k + 1) + ".indd";
    const std::string open1 = "<Document DocFilename=\"" + name + "\">", close1 = "</Document>";
    std::string text;
    const size_t length = sizes[k] > open1.size() + close1.size() ? sizes[k] - open1.size() - close1.size() : 0;
    for (size_t i = 0; text.size() < length; ++i) text.push_back(static_cast<char>('a' + (i * 7 + k) % 26));
    docs.push_back(open1 + text + close1);
  }
  std::string publish = decl + "<Project><Books><Book><Documents>";
  for (const std::string& doc : docs) publish += doc;
  Write("publish.xml", publish + "</Documents></Book></Books></Project>");
  PublishingRun run;
  PublishFile file;
  ASSERT_TRUE(run.ReadPublishFile(PMString(Path("publish.xml")), &file));
  for (size_t k = 0; k < docs.size(); ++k)
    EXPECT_TRUE(ReadBytes(Path("tmpDocXml" + std::to_string(k + 1) + ".xml")) == decl + docs[k]) << k;
}

// A temporary file the disk takes only in part is traced as a write failure naming it, and goes;
// its Document gets no file, and the next one is written whole.
TEST_F(PublishingRunTest, ATemporaryFileCutShortIsTracedAsAWriteFailure) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  const std::string large = "<Document DocFilename=\"large.indd\">" + std::string(4000, 'x') + "</Document>";
  const std::string small = "<Document DocFilename=\"small.indd\"></Document>";
  Write("publish.xml", decl + "<Project><Books><Book><Documents>" + large + small + "</Documents></Book></Books></Project>");
  // Files may not grow past 1000 bytes while the publish file is cut (the signal that would end
  // the process is ignored, so that the write fails instead).
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 1000;
  void (*const handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  PublishLog log;
  PublishingRun run(&log);
  PublishFile file;
  const bool read = run.ReadPublishFile(PMString(Path("publish.xml")), &file);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  ASSERT_TRUE(read);
  ASSERT_EQ(file.temporaryFiles.size(), 2u);
  EXPECT_EQ(U8(file.temporaryFiles[0]), "");
  EXPECT_FALSE(fs::exists(Path("tmpDocXml1.xml")));
  EXPECT_EQ(U8(file.temporaryFiles[1]), Path("tmpDocXml2.xml"));
  EXPECT_EQ(ReadBytes(Path("tmpDocXml2.xml")), decl + small);
  std::vector<std::string> traces;
  for (const PMString& trace : log.Traces()) traces.push_back(U8(trace));
  const std::string written = "<Publish>Error writing temp file " + Path("tmpDocXml1.xml") + "</Publish>\n";
  EXPECT_EQ(std::count(traces.begin(), traces.end(), written), 1);
  for (const std::string& trace : traces) EXPECT_EQ(trace.find("Error opening temp file"), std::string::npos) << trace;
}

TEST_F(PublishingRunTest, FilesThatCannotBePublished) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    std::string message;  // first log entry
  };
  // A file without a declaration is read as UTF-8 and built (PublishOutputsTest); a Book without
  // Documents asks for nothing.
  const std::vector<Case> cases = {
      {"missing.xml", nullptr,
       "    <melding niveau=\"2\" functie=\"Publish\">Xml-File not found: " + Path("missing.xml") + "</melding>\n"},
      {"empty.xml", "", "<Publish>file empty</Publish>\n"},
      {"nodocs.xml", "<?xml version=\"1.0\"?><Project><Books><Book/></Books></Project>", ""},
  };
  for (const Case& c : cases) {
    if (c.content) Write(c.name, c.content);
    PublishLog log;
    EXPECT_EQ(U8(Run(Path(c.name), &log)), "") << c.name;
    const std::vector<PMString>& entries = c.content ? log.Traces() : log.Errors();
    if (!c.message.empty()) {
      ASSERT_FALSE(entries.empty()) << c.name;
      const std::string& expected = c.message;
      bool found = false;
      for (const PMString& e : entries) found = found || U8(e) == expected;
      EXPECT_TRUE(found) << c.name;
    }
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    EXPECT_EQ(app->GetFrontDocument(), nullptr) << c.name;
  }
  // Without a log nothing is logged and the run still ends quietly.
  EXPECT_EQ(U8(Run(Path("empty.xml"))), "");
}

TEST_F(PublishingRunTest, RequestSenderAndHostProductDecideWhetherDocumentsClose) {
  struct Case {
    const char* project;
    uint16 featureSet;
    bool closed;
  };
  const std::vector<Case> cases = {
      {R"( RequestSender="1")", 0x0100, false}, {"", 0x0100, true},
      {R"( RequestSender="0")", 0x0100, true},  {R"( RequestSender="1")", 0x0200, false},
      {R"( RequestSender="1")", 0x0400, true},  {R"( RequestSender="1")", 0xFF00, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    host::SetLocaleFeatureSet(c.featureSet);
    const std::string target = "doc" + std::to_string(++n) + ".indd";
    Run(WritePublish(c.project, "<Book><Documents><Document DocFilename=\"" + target + "\"></Document></Documents></Book>"));
    EXPECT_EQ(!OpenDocumentOf(Path(target)).GetDataBase(), c.closed) << c.project << " " << c.featureSet;
    EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(PMString(Path(target)))));
  }
}

// Units "mm" (any case) reads lengths as millimetres; "pt" or none as points; any other value is
// read as points too, and is an error of the run naming it and saying so.
TEST_F(PublishingRunTest, ProjectUnitsDecideHowPageSizesAreRead) {
  struct Case {
    const char* project;
    double width;
    const char* error;  // the one error of the run; none when null
  };
  const double mm = 72.0 / 25.4;
  const char* const points = "; every length of the file is read as points";
  const std::vector<Case> cases = {{R"( Units="MM" RequestSender="1")", 210 * mm, nullptr},
                                   {R"( Units="mm" RequestSender="1")", 210 * mm, nullptr},
                                   {R"( Units="pt" RequestSender="1")", 210, nullptr},
                                   {R"( RequestSender="1")", 210, nullptr},
                                   {R"( RequestSender="1"><Other Units="mm"/)", 210, nullptr},
                                   {R"( Units="cm" RequestSender="1")", 210, "Project Units=\"cm\" is none of mm and pt"},
                                   {R"( Units="mm " RequestSender="1")", 210, "Project Units=\"mm \" is none of mm and pt"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string target = "u" + std::to_string(++n) + ".indd";
    PublishLog log;
    Run(WritePublish(c.project, "<Book><Documents><Document DocFilename=\"" + target +
                                    "\" PageWidth=\"210\"></Document></Documents></Book>"),
        &log);
    InterfacePtr<IDocument> doc(OpenDocumentOf(Path(target)), kDocumentIID);
    ASSERT_TRUE(doc) << c.project;
    InterfacePtr<IPageSetupPrefs> setup(doc->GetDocWorkSpace(), kPageSetupPrefsIID);
    EXPECT_NEAR(setup->GetPageSizePref().Width(), c.width, 1e-9) << c.project;
    ASSERT_EQ(log.ErrorCount(), c.error ? 1 : 0) << c.project << "\n" << Errors(log);
    if (c.error) {
      EXPECT_EQ(U8(log.ErrorMessage(0)), std::string(c.error) + points) << c.project;
    }
  }
}

TEST_F(PublishingRunTest, MastersOpenAsCopiesAndMissingMastersMakeDefaultDocuments) {
  const std::string master = WriteMaster("master.indd", 2);
  const std::string before = ReadBytes(master);
  Run(WritePublish(R"( RequestSender="1")",
                   R"(<Book><Documents><Document MasterFilename="master.indd" DocFilename="from-master.indd"></Document>)"
                   R"(<Document DocFilename="default.indd"></Document></Documents></Book>)"));
  EXPECT_EQ(ReadBytes(master), before);  // the master is never written
  const UIDRef copy = OpenDocumentOf(Path("from-master.indd"));
  ASSERT_TRUE(copy.GetDataBase());
  EXPECT_EQ(PageCount(copy), 2);
  InterfacePtr<IDocument> copyDoc(copy, kDocumentIID);
  EXPECT_EQ(copyDoc->GetPageWidth(), 500.0);
  const UIDRef made = OpenDocumentOf(Path("default.indd"));
  ASSERT_TRUE(made.GetDataBase());
  InterfacePtr<IDocument> doc(made, kDocumentIID);
  EXPECT_EQ(doc->GetPageWidth(), 612.0);
  EXPECT_EQ(doc->GetPageHeight(), 792.0);
  EXPECT_EQ(doc->GetMargins(), PMRect(30.6, 39.6, 30.6, 39.6));
  EXPECT_EQ(doc->GetPagesPerSpread(), 1);
  EXPECT_EQ(PageCount(made), 1);
}

// A MasterFilename that names no file (".", a folder, "a/..") is an error that names it, and its
// Document is left out rather than built on a new default document. A master in a folder of the
// publish folder is that file, never another master of the same name; one that leads outside the
// publish folder is not read.
TEST_F(PublishingRunTest, AMasterNameThatNamesNoFileIsAnErrorNamingIt) {
  WriteMaster("master.indd", 1);
  fs::create_directories(Path("masters"));
  WriteMaster("masters/master.indd", 3);
  Write("broken.indd", "no document");
  const struct {
    const char* master;
    std::string error;  // "" for none
    int32 pages;        // of the document built; 0 for none
  } cases[] = {
      {".", "MasterFilename \".\" names no file; the Document is left out.", 0},
      {"masters/", "MasterFilename \"masters/\" names no file; the Document is left out.", 0},
      {"masters\\", "MasterFilename \"masters\\\" names no file; the Document is left out.", 0},
      {"a/..", "MasterFilename \"a/..\" names no file; the Document is left out.", 0},
      {"masters/master.indd", "", 3},
      {"master.indd", "", 1},
      {"/etc/passwd",
       "MasterFilename \"/etc/passwd\" leads outside the publish folder and the server's cache folder and is not "
       "read; the Document is left out.",
       0},
      // What cannot be found or opened is named as written and as the file it gives.
      {"other/master.indd",
       "Document of MasterFilename attribute not found: \"other/master.indd\" (" + Path("other/master.indd") + ").", 0},
      {"broken.indd", "Document of MasterFilename attribute could not be opened: \"broken.indd\" (" + Path("broken.indd") + ").",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.master);
    PublishLog log;
    const std::string path = WritePublish(
        R"( RequestSender="1")", std::string(R"(<Book><Documents><Document DocFilename="built.indd" MasterFilename=")") +
                                     c.master + R"("></Document></Documents></Book>)");
    const std::string result = U8(Run(path, &log));
    if (!c.error.empty()) {
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_EQ(U8(log.Errors()[0]), std::string("    <melding niveau=\"2\" functie=\"Publish\">Document DocFilename=\"built.indd\": ") +
                                         c.error + "</melding>\n");
    } else {
      EXPECT_TRUE(log.Errors().empty());
    }
    const UIDRef built = OpenDocumentOf(Path("built.indd"));
    EXPECT_EQ(built.GetDataBase() ? PageCount(built) : 0, c.pages);
    EXPECT_EQ(result, c.pages ? Path("built.indd") + ";" : "");
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    if (built.GetDataBase()) {
      ASSERT_EQ(utils->CloseDocument(built), kSuccess);
    }
    fs::remove(Path("built.indd"));
  }
}

TEST_F(PublishingRunTest, FailuresOfOneDocumentLeaveTheNextOne) {
  WriteMaster("master.indd", 1);
  WriteMaster("open.indd", 1);
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const char* name : {"master.indd", "open.indd"})
    ASSERT_TRUE(utils->OpenDocument(IDFile(PMString(Path(name)))).GetDataBase()) << name;
  const std::string path = WritePublish(
      R"( RequestSender="1")",
      R"(<Book><Documents>)"
      R"(<Document DocFilename="open.indd" Marker="open"></Document>)"
      R"(<Document MasterFilename="none.indd" DocFilename="x1.indd"></Document>)"
      R"(<Document MasterFilename="master.indd" DocFilename="x2.indd"></Document>)"
      R"(<Document DocFilename="next.indd" Marker="next"></Document>)"
      R"(</Documents></Book>)");
  PublishLog log;
  Run(path, &log);
  const std::vector<std::string> expected = {
      "Document DocFilename=\"open.indd\": Document of DocFilename attribute is already open.",
      "Document DocFilename=\"x1.indd\": Document of MasterFilename attribute not found: \"none.indd\" (" + Path("none.indd") +
          ").",
      "Document DocFilename=\"x2.indd\": Document of MasterFilename attribute is already open: \"master.indd\" (" +
          Path("master.indd") + ")."};
  ASSERT_EQ(log.Errors().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(U8(log.Errors()[i]), "    <melding niveau=\"2\" functie=\"Publish\">" + expected[i] + "</melding>\n");
  // The fourth Document imported the fourth file.
  EXPECT_EQ(RootOfSaved(Path("next.indd")), "Document next");
}

TEST_F(PublishingRunTest, AFailingSaveAsOrImportIsLoggedAndTheRunGoesOn) {
  host::FailCommand(kSaveDocCmdBoss);
  PublishLog log;
  const std::string path = WritePublish(R"( RequestSender="1")",
                                        R"(<Book><Documents><Document DocFilename="a.indd"></Document></Documents></Book>)");
  EXPECT_EQ(U8(Run(path, &log)), "");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(U8(log.Errors()[0]).find("could not be saved"), std::string::npos);
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  EXPECT_EQ(app->GetFrontDocument(), nullptr);  // the untitled document went again
}

TEST_F(PublishingRunTest, AMalformedDocumentIsNotBuilt) {
  PublishLog log;
  const std::string path = WritePublish(R"( RequestSender="1")",
                                        R"(<Book><Documents><Document DocFilename="bad.indd"><a></Document>)"
                                        R"(<Document DocFilename="good.indd"></Document></Documents></Book>)");
  const PMString result = Run(path, &log);
  // The document saved for the malformed one holds nothing of it: it is no result.
  EXPECT_EQ(U8(result), Path("good.indd") + ";");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(U8(log.Errors()[0]).find("could not be imported"), std::string::npos);
  EXPECT_FALSE(HasLayer(OpenDocumentOf(Path("bad.indd")), "Notes"));
  EXPECT_TRUE(HasLayer(OpenDocumentOf(Path("good.indd")), "Notes"));
}

// A Document whose XML does not import builds nothing and writes nothing: the file an earlier run
// wrote under its name keeps its bytes, and the error says so.
TEST_F(PublishingRunTest, ADocumentThatDoesNotImportLeavesTheFileOfItsNameAsItWas) {
  const std::string good =
      R"(<Book><Documents><Document DocFilename="m.indd"><Pages><Page><Rectangle Z-Index="0" X="50" Y="50" )"
      R"(Width="20" Height="20"/></Page></Pages></Document></Documents></Book>)";
  ASSERT_EQ(U8(Run(WritePublish(R"( RequestSender="1")", good))), Path("m.indd") + ";");
  CloseAll();
  const std::string before = ReadBytes(Path("m.indd"));
  ASSERT_NE(before.find("rectangle"), std::string::npos) << before;
  const struct {
    std::string content;
    std::string why;  // after "could not be imported"
  } cases[] = {
      // an element closed out of order inside a story
      {R"(<Pages><Page><TextFrame Z-Index="0" X="50" Y="50" Width="50" Height="50"><ParagraphStyle><Format>a)"
       R"(</ParagraphStyle></Format></TextFrame></Page></Pages>)",
       " (it is no well-formed XML: line 2 of the publish file: the end tag </ParagraphStyle> stands where the element "
       "<Format> is to be closed)"},
      // nesting 10,000 deep
      {[] {
         std::string deep;
         for (int i = 0; i < 10000; ++i) deep += "<a>";
         for (int i = 0; i < 10000; ++i) deep += "</a>";
         return deep;
       }(),
       ""}};
  for (const auto& [content, why] : cases) {
    PublishLog log;
    const PMString result =
        Run(WritePublish(R"( RequestSender="1")",
                         R"(<Book><Documents><Document DocFilename="m.indd">)" + content + "</Document></Documents></Book>"),
            &log);
    EXPECT_EQ(U8(result), "") << content.substr(0, 80);
    EXPECT_EQ(ReadBytes(Path("m.indd")), before) << content.substr(0, 80);
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    EXPECT_EQ(U8(log.ErrorMessage(0)), "Document DocFilename=\"m.indd\": XML file of the Document could not be imported" +
                                           why + "; nothing of it is built, and " + Path("m.indd") + " is left as it was.");
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    EXPECT_EQ(app->GetFrontDocument(), nullptr) << "the untitled document went again";
  }
}

// The run expands no entity a file declares: a file that refers to one (declared or not) is
// refused whole with an error naming it, and nothing is written; one that declares an entity it
// never uses is built.
TEST_F(PublishingRunTest, AFileThatRefersToAnEntityIsRefusedNamingIt) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string laughs = R"(<!DOCTYPE Project [<!ENTITY lol "lol">)";
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k) ten += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
      return ten;
    }() + "\">";
  laughs += "]>\n";
  const std::string text = R"(<Pages><Page><TextFrame Z-Index="0" X="50" Y="50" Width="80" Height="80">)"
                           R"(<ParagraphStyle>Made by &co; today</ParagraphStyle></TextFrame></Page></Pages>)";
  struct Case {
    std::string file;
    const char* entity;  // null: built
  };
  const std::vector<Case> cases = {
      {declaration + R"(<!DOCTYPE Project [<!ENTITY co "Acme Ltd">]>)" +
           R"(<Project RequestSender="1"><Books><Book><Documents><Document Name="&co;" QuorvaneID="1">)" + text +
           "</Document></Documents></Book></Books></Project>",
       "&co;"},
      {declaration + R"(<Project RequestSender="1"><Books><Book><Documents><Document DocFilename="e.indd">)" + text +
           "</Document></Documents></Book></Books></Project>",
       "&co;"},
      {declaration + laughs +
           R"(<Project RequestSender="1"><Books><Book><Documents><Document DocFilename="l.indd"><Pages><Page>)"
           R"(<TextFrame Z-Index="0" X="50" Y="50" Width="80" Height="80"><ParagraphStyle>&lol9;</ParagraphStyle>)"
           "</TextFrame></Page></Pages></Document></Documents></Book></Books></Project>",
       "&lol9;"},
      {declaration + R"(<!DOCTYPE Project [<!ENTITY co "Acme Ltd">]>)" +
           R"(<Project RequestSender="1"><Books><Book><Documents><Document DocFilename="plain.indd" Name="a&amp;b">)"
           R"(<!-- &co; --><Pages/></Document></Documents></Book></Books></Project>)",
       nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = Write("entities.xml", c.file);
    PublishLog log;
    const std::string result = U8(Run(path, &log));
    if (!c.entity) {
      EXPECT_EQ(result, Path("plain.indd") + ";");
      EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
      continue;
    }
    EXPECT_EQ(result, "") << c.entity;
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    EXPECT_EQ(U8(log.ErrorMessage(0)), "Xml-File " + path + " refers to the entity " + c.entity +
                                           ", which the run does not expand (it reads only &amp;, &lt;, &gt;, &quot;, "
                                           "&apos; and character references); nothing is built.");
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    EXPECT_EQ(app->GetFrontDocument(), nullptr) << c.entity;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(FileRootPath()))
      if (entry.path().filename() != "entities.xml") written.push_back(entry.path().filename().string());
    EXPECT_TRUE(written.empty()) << ::testing::PrintToString(written);
  }
}

// A file that is no well-formed XML (an attribute given twice in a tag, an end tag that closes
// another element) is refused whole with an error naming the line and what is wrong there: the
// document and the PDF an earlier run wrote keep what they held.
TEST_F(PublishingRunTest, AFileThatIsNoWellFormedXmlIsRefusedNamingTheLine) {
  const auto file = [](const std::string& book, const std::string& frame, const std::string& close) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project RequestSender=\"1\">\n<Books>\n" + book +
           "\n<Documents><Document DocFilename=\"d.indd\" Marker=\"first\">\n<Pages><Page>\n" + frame +
           "\n<ParagraphStyle>Words of the frame</ParagraphStyle>" + close +
           "\n</Page></Pages></Document></Documents></Book></Books></Project>";
  };
  const std::string book = R"(<Book ExportPDF="True" PDFFilename="out.pdf">)";
  const std::string frame = R"(<TextFrame Z-Index="0" X="150" Y="150" Width="200" Height="80">)";
  const std::string pdf = Path("out.pdf");
  {
    PublishLog log;
    EXPECT_EQ(U8(Run(Write("publish.xml", file(book, frame, "</TextFrame>")), &log)), Path("d.indd") + ";" + pdf + ";");
    EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
    CloseAll();
  }
  ASSERT_EQ(RootOfSaved(Path("d.indd")).rfind("Document first", 0), 0u);
  ASSERT_NE(pdfread::PdfText(pdf).find("Words of the frame"), std::string::npos);
  const std::string document = ReadBytes(Path("d.indd")), exported = ReadBytes(pdf);

  // Outside the Documents the whole file is refused; in a Document, that Document.
  const std::string inDocument = "Document DocFilename=\"d.indd\": XML file of the Document could not be imported (it is "
                                 "no well-formed XML: ";
  const std::string leftAsItWas = "); nothing of it is built, and " + Path("d.indd") + " is left as it was.";
  const std::string path = Path("publish.xml");
  const struct {
    std::string file;
    std::string error;
  } cases[] = {
      {file(R"(<Book ExportPDF="True" PDFFilename="out.pdf" ExportPDF="False">)", frame, "</TextFrame>"),
       "Xml-File " + path + " is no well-formed XML: line 4: the attribute ExportPDF is given twice in the tag <Book>; "
       "nothing is built."},
      {file(book + "<Extra>", frame, "</TextFrame>"),
       "Xml-File " + path + " is no well-formed XML: line 9: the end tag </Book> stands where the element <Extra> is to be "
       "closed; nothing is built."},
      {file(book, R"(<TextFrame Z-Index="0" X="150" Y="150" Width="200" Height="80" X='10'>)", "</TextFrame>"),
       inDocument + "line 7 of the publish file: the attribute X is given twice in the tag <TextFrame>" + leftAsItWas},
      {file(book, frame, "</Frame>"),
       inDocument + "line 8 of the publish file: the end tag </Frame> closes no element" +
           leftAsItWas},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Write("publish.xml", c.file);
    PublishLog log;
    EXPECT_EQ(U8(Run(path, &log)), "");
    EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{c.error});
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    EXPECT_EQ(app->GetFrontDocument(), nullptr);
    EXPECT_EQ(ReadBytes(Path("d.indd")), document);
    EXPECT_EQ(ReadBytes(pdf), exported);
  }
}

// A listed document is exported: with ExportPDF each gets its own PDF, named for it, which the
// run lists in the order of the documents; a document that is not listed gets none.
TEST_F(PublishingRunTest, TypeDecidesBuildAndListing) {
  struct Case {
    const char* type;  // null: no Type
    bool built;
    bool listed;
  };
  const std::vector<Case> cases = {{nullptr, true, true}, {"", true, true},         {"dynamic", true, true},
                                   {"static", false, true}, {"Index", false, true}, {"TableOfContents", false, true},
                                   {"Brochure", false, false}};
  std::string documents;
  for (size_t i = 0; i < cases.size(); ++i)
    documents += "<Document DocFilename=\"t" + std::to_string(i) + ".indd\" Name=\"t" + std::to_string(i) +
                 "\" QuorvaneID=\"" + std::to_string(i) + "\"" +
                 (cases[i].type ? std::string(" Type=\"") + cases[i].type + "\"" : std::string()) + "></Document>";
  const std::string result =
      U8(Run(WritePublish(R"( RequestSender="1")", "<Book ExportPDF=\"True\"><Documents>" + documents + "</Documents></Book>")));
  std::vector<std::string> listed, exported;
  for (size_t i = 0; i < cases.size(); ++i) {
    const UIDRef doc = OpenDocumentOf(Path("t" + std::to_string(i) + ".indd"));
    ASSERT_TRUE(doc.GetDataBase()) << i;
    EXPECT_EQ(HasLayer(doc, "Notes"), cases[i].built) << i;
    const std::string pdf = Path("t" + std::to_string(i) + "_" + std::to_string(i) + ".pdf");
    EXPECT_EQ(fs::exists(pdf), cases[i].listed) << i;
    if (cases[i].listed) listed.push_back(pdf);
  }
  std::istringstream paths(result);
  for (std::string path; std::getline(paths, path, ';');)
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0) exported.push_back(path);
  EXPECT_EQ(exported, listed) << result;
}

TEST_F(PublishingRunTest, PageCountParityAppendsOnePageWithTheLastMaster) {
  WriteMaster("four.indd", 4);
  struct Case {
    const char* parity;
    int32 pages;
  };
  // Any value but Odd and Even (any case) is an error naming it; the count is made even.
  const std::vector<Case> cases = {{"odd", 5}, {"Even", 4},  {"EVEN", 4}, {"", 4},
                                   {"anything", 4}, {"3", 4}, {"odd ", 4}, {"0", 4}};
  std::string documents;
  for (size_t i = 0; i < cases.size(); ++i)
    documents += "<Document MasterFilename=\"four.indd\" DocFilename=\"p" + std::to_string(i) + ".indd\" PageCount=\"" +
                 cases[i].parity + "\"></Document>";
  PublishLog log;
  Run(WritePublish(R"( RequestSender="1")", "<Book><Documents>" + documents + "</Documents></Book>"), &log);
  std::vector<std::string> errors;
  for (int32 i = 0; i < log.ErrorCount(); ++i) errors.push_back(U8(log.ErrorMessage(static_cast<size_t>(i))));
  std::vector<std::string> expected;
  for (const auto& unknown : std::vector<std::pair<int, const char*>>{{4, "anything"}, {5, "3"}, {6, "odd "}, {7, "0"}})
    expected.push_back("Document DocFilename=\"p" + std::to_string(unknown.first) + ".indd\": PageCount=\"" +
                       unknown.second + "\" is none of Odd and Even; the document's page count is made even");
  EXPECT_EQ(errors, expected);
  for (size_t i = 0; i < cases.size(); ++i) {
    const UIDRef doc = OpenDocumentOf(Path("p" + std::to_string(i) + ".indd"));
    EXPECT_EQ(PageCount(doc), cases[i].pages) << cases[i].parity;
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    InterfacePtr<IPage> last(doc.GetDataBase(), pages->GetNthPageUID(pages->GetPageCount() - 1), kPageIID);
    InterfacePtr<IPage> fourth(doc.GetDataBase(), pages->GetNthPageUID(3), kPageIID);
    EXPECT_EQ(last->GetMasterSpreadUID(), fourth->GetMasterSpreadUID());
    EXPECT_NE(last->GetMasterSpreadUID(), kInvalidUID);
  }
}

// The documents of a Book that names its PDF take that name, numbered after the first; those of a
// Book that names none take names of their own. Each export is written to its own file, listed in
// the documents' order.
TEST_F(PublishingRunTest, ExportNamesNeverServeTwoDocuments) {
  const std::string result =
      U8(Run(WritePublish(R"( RequestSender="1")",
                          R"(<Book PDFFilename="out/all.pdf" ExportPDF="True"><Documents>)"
                          R"(<Document DocFilename="a.indd"></Document><Document DocFilename="b.indd"></Document>)"
                          R"(<Document DocFilename="c.indd"></Document></Documents></Book>)"
                          R"(<Book ExportPDF="True" ExportSWF="True"><Documents><Document Name="x" QuorvaneID="1"></Document>)"
                          R"(<Document Name="y" QuorvaneID="2"></Document></Documents></Book>)")));
  std::vector<std::string> pdfs, swfs;
  std::istringstream paths(result);
  for (std::string path; std::getline(paths, path, ';');) {
    const std::string extension = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
    if (extension == ".pdf") pdfs.push_back(path);
    if (extension == ".swf") swfs.push_back(path);
  }
  EXPECT_EQ(pdfs, (std::vector<std::string>{Path("all.pdf"), Path("all-2.pdf"), Path("all-3.pdf"), Path("x_1.pdf"),
                                            Path("y_2.pdf")}))
      << result;
  EXPECT_EQ(swfs, (std::vector<std::string>{Path("x_1.swf"), Path("y_2.swf")})) << result;
  for (const std::vector<std::string>* written : {&pdfs, &swfs})
    for (const std::string& path : *written) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(PublishingRunTest, UnsafeNamesAndPathsStayInThePublishFolder) {
  const std::string result = U8(Run(WritePublish(
      R"( RequestSender="1")",
      R"(<Book CreateBook="True" BookFilename="/etc/evil.indb"><Documents>)"
      R"(<Document Name="../../up" QuorvaneID="a/b"></Document>)"
      R"(<Document DocFilename="C:\Windows\x.indd"></Document>)"
      R"(<Document DocFilename="/tmp/elsewhere.indd"></Document>)"
      R"(</Documents></Book>)")));
  EXPECT_EQ(result, Path("evil.indb") + ";" + Path(".__.__up_a_b.indd") + ";" + Path("x.indd") + ";" +
                        Path("elsewhere.indd") + ";");
  for (const char* name : {"evil.indb", ".__.__up_a_b.indd", "x.indd", "elsewhere.indd"})
    EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(PMString(Path(name))))) << name;
}

TEST_F(PublishingRunTest, DocumentScriptsRunOnlyFromTheScriptsFolder) {
  // The publish file in a folder of its own, with files the server could have put beside it.
  fs::create_directories(Path("pub"));
  std::vector<std::string> ran;
  for (const char* name : {"pub/fix.jsx", "pub/runme", "pub/payload.png", "pub/publish.xml"})
    host::RegisterScript(Write(name, "// script"), [&ran, name](const RunScriptParams&) {
      ran.push_back(name);
      return kSuccess;
    });
  int installedRuns = 0;
  qvtest::InstallCountedScript("fix.jsx", installedRuns);
  PublishLog log;
  const std::string publish =
      WritePublish(R"( RequestSender="1")",
                   R"(<Book><Documents><Document DocFilename="a.indd" ScriptFilename="fix.jsx"></Document>)"
                   R"(<Document DocFilename="b.indd" ScriptFilename="sub/fix.jsx"></Document>)"
                   R"(<Document DocFilename="c.indd" ScriptFilename="/etc/fix.jsx"></Document>)"
                   R"(<Document DocFilename="d.indd" ScriptFilename="runme"></Document>)"
                   R"(<Document DocFilename="e.indd" ScriptFilename="payload.png"></Document>)"
                   R"(<Document DocFilename="f.indd" ScriptFilename="publish.xml"></Document></Documents></Book>)");
  fs::rename(publish, Path("pub/publish.xml"));
  Run(Path("pub/publish.xml"), &log);
  EXPECT_EQ(installedRuns, 1);
  EXPECT_EQ(ran, std::vector<std::string>{});
  ASSERT_EQ(log.Errors().size(), 5u);
  EXPECT_NE(U8(log.Errors()[0]).find("not a plain file name, not run: sub/fix.jsx"), std::string::npos);
  EXPECT_NE(U8(log.Errors()[1]).find("not a plain file name, not run: /etc/fix.jsx"), std::string::npos);
  EXPECT_NE(U8(log.Errors()[2]).find("not in the scripts folder, not run: runme"), std::string::npos);
  EXPECT_NE(U8(log.Errors()[3]).find("not in the scripts folder, not run: payload.png"), std::string::npos);
  EXPECT_NE(U8(log.Errors()[4]).find("not in the scripts folder, not run: publish.xml"), std::string::npos);
}

TEST_F(PublishingRunTest, RefusedItemScriptsAndImagesReachThePublishLog) {
  // Registered so that a run of the refused script would show; it lies outside every allowed folder.
  bool outsideRan = false;
  host::RegisterScript("/etc/a&b.jsx", [&](const RunScriptParams&) {
    outsideRan = true;
    return kSuccess;
  });
  PublishLog log;
  const std::string path = WritePublish(
      R"( RequestSender="1")",
      R"(<Book><Documents><Document DocFilename="items.indd"><Pages><Page Number="1">)"
      R"(<Rectangle Z-Index="0" X="10" Y="10" Width="20" Height="20" RunScript="/etc/a&amp;b.jsx"/>)"
      R"(<ImageFrame Z-Index="1" X="40" Y="10" Width="20" Height="20"><Image LowResSrc="../elsewhere/only.png"/></ImageFrame>)"
      R"(</Page></Pages></Document></Documents></Book>)");
  EXPECT_EQ(U8(Run(path, &log)), Path("items.indd") + ";");
  EXPECT_FALSE(outsideRan);
  // The written log holds both refusals in the order the items were built, the texts escaped.
  EXPECT_EQ(U8(log.WriteErrorsXml()),
            "<meldingen>\n"
            "    <melding niveau=\"2\" functie=\"Publish\">RunScript: Script name is not a plain file name, "
            "not run: /etc/a&amp;b.jsx</melding>\n"
            "    <melding niveau=\"2\" functie=\"Publish\">LowResSrc: Image LowResSrc=&quot;../elsewhere/only.png&quot; "
            "leads outside the publish folder and the server's cache folder and is not read; its frame stays "
            "empty</melding>\n"
            "</meldingen>\n");
  EXPECT_EQ(log.ErrorCount(), 2);
}

}  // namespace
