// Reading a publish file through the publishing run: its Documents cut into temporary files
// beside it, what the run keeps of its text, and the files it refuses, with the errors that
// name why.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishingRunFixture.h"
#include "tests/PdfReading.h"

namespace {

namespace fs = std::filesystem;

using qvtest::ErrorMessages;
using qvtest::ReadBytes;
using qvtest::U8;

class PublishFileReadingTest : public qvtest::PublishingRunFixture {};

// The run cuts each Document into a temporary file beside the publish file (ReadPublishFile, the
// run's first step), which goes when the run ends.
TEST_F(PublishFileReadingTest, TemporaryFilesAreTheDeclarationAndTheDocumentBytes) {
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
TEST_F(PublishFileReadingTest, OnceCutTheRunKeepsOnlyTheStartTagsItReadsOn) {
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
TEST_F(PublishFileReadingTest, TemporaryFilesKeepEveryByteOfThePublishFile) {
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
TEST_F(PublishFileReadingTest, TemporaryFilesOfOneRunOfSeveralSizesHoldTheirBytes) {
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
TEST_F(PublishFileReadingTest, ATemporaryFileCutShortIsTracedAsAWriteFailure) {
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

TEST_F(PublishFileReadingTest, FilesThatCannotBePublished) {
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

// The run expands no entity a file declares: a file that refers to one (declared or not) is
// refused whole with an error naming it, and nothing is written; one that declares an entity it
// never uses is built.
TEST_F(PublishFileReadingTest, AFileThatRefersToAnEntityIsRefusedNamingIt) {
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
TEST_F(PublishFileReadingTest, AFileThatIsNoWellFormedXmlIsRefusedNamingTheLine) {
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

}  // namespace
