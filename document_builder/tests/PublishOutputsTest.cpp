// What a publishing run reports against what it wrote, through the real run on real files: every
// result is a file that is there and opens again as the kind its name says, and everything the
// publish file asks for that was not built or written is an error naming it. Books are elements of
// their own, publish files are read by their encoding, names fit the file system and keep their
// kind's extension, exports and book saves are checked, and no temporary file is left behind.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "HostIds.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/Books.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "document_builder/tests/PublishFixture.h"
#include "tests/FailureConditions.h"
#include "tests/PdfReading.h"
#include "SmallDisk.h"

namespace {

namespace fs = std::filesystem;

using qvtest::ErrorMessages;
using qvtest::ReadBytes;
using qvtest::U8;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text in UTF-16, little- or big-endian, from its UTF-8.
std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string bytes;
  const std::u16string units = PMString(utf8).GetUTF16();
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// The text in ISO-8859-1, from its UTF-8 (every character of it within ISO-8859-1).
std::string Latin1(const std::string& utf8) {
  std::string bytes;
  const std::u16string units = PMString(utf8).GetUTF16();
  for (char16_t unit : units) bytes.push_back(static_cast<char>(unit));
  return bytes;
}

class PublishOutputsTest : public qvtest::PublishFixture {
 protected:
  // A publish file of the Books given, with an XML declaration.
  std::string WritePublish(const std::string& books, const std::string& name = "publish.xml") const {
    return Write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>" + books + "</Books></Project>");
  }
  // What the file at path opens again as: "document", "book", "pdf" or "swf" as a reader of that
  // kind reads it; "missing" or "other".
  static std::string OpensAs(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return "missing";
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(path)));
    if (doc.IsValid()) {
      utils->CloseDocument(doc);
      return "document";
    }
    host::BookFileContents book;
    std::string problem;
    if (host::ReadBookFile(path, &book, &problem)) return "book";
    const std::string bytes = ReadBytes(path);
    if (bytes.rfind("%PDF-", 0) == 0) return "pdf";
    if (bytes.rfind("FWS", 0) == 0 || bytes.rfind("CWS", 0) == 0) return "swf";
    return "other";
  }
  // The kind an output's name says.
  static std::string KindByName(std::string path) {
    for (char& c : path)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (EndsWith(path, ".indd")) return "document";
    if (EndsWith(path, ".indb")) return "book";
    if (EndsWith(path, ".pdf")) return "pdf";
    if (EndsWith(path, ".swf")) return "swf";
    return "unnamed";
  }
  // The results are the files named, in order, each there and opening again as the kind its name
  // says.
  void CheckResults(const std::vector<std::string>& results, const std::vector<std::string>& names) {
    CloseAll();
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(Path(name));
    EXPECT_EQ(results, expected);
    for (const std::string& path : results) EXPECT_EQ(OpensAs(path), KindByName(path)) << path;
  }
  // The files of the folder named as the run's temporary files are.
  static std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
    static const std::regex kTemporaryFile("tmpDocXml[0-9]+(-[0-9]+)?\\.xml");
    std::vector<std::string> left;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
      if (std::regex_match(entry.path().filename().string(), kTemporaryFile)) left.push_back(entry.path().string());
    return left;
  }
  // Runs the file and answers the number of results, then each error of the log, one a line.
  static std::string RunReport(const std::string& path) {
    PublishLog log;
    const std::vector<std::string> results = Run(path, log);
    std::string text = std::to_string(results.size()) + "\n";
    for (size_t i = 0; i < static_cast<size_t>(log.ErrorCount()); ++i) text += U8(log.ErrorMessage(i)) + "\n";
    return text;
  }
  void RemoveAllBut(const std::string& kept) const {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(FileRootPath(), error))
      if (entry.path().filename() != kept) fs::remove_all(entry.path(), error);
  }
};

// The longest name the file system of the test's folder takes, in bytes.
size_t NameMax(const std::string& folder) {
  const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<size_t>(most) : 255;
}

// A book, a document and a PDF whose names are longer than the file system takes (100 CJK
// characters are 300 bytes of UTF-8) are each written under a name cut on a character boundary,
// with room for a collision number, that keeps its kind's extension; each change is an error that
// names the name asked for and the one written.
TEST_F(PublishOutputsTest, NamesLongerThanTheFileSystemTakesAreShortenedOnACharacterBoundary) {
  std::string cjk;
  for (int i = 0; i < 100; ++i) cjk += "\xE5\x87\xBA";  // U+51FA
  const std::string ascii(300, 'p');
  const struct {
    const char* what;
    std::string books;
    std::vector<std::pair<std::string, std::string>> outputs;  // the name asked for, its extension
  } cases[] = {
      {"PDF of CJK characters",
       R"(<Book ExportPDF="True" PDFFilename=")" + cjk + R"(.pdf"><Documents><Document DocFilename="a.indd"/></Documents></Book>)",
       {{"a.indd", ""}, {cjk + ".pdf", ".pdf"}}},
      {"book and document of CJK characters",
       R"(<Book CreateBook="True" BookFilename=")" + cjk + R"(.indb"><Documents><Document DocFilename=")" + cjk +
           R"(.indd"/></Documents></Book>)",
       {{cjk + ".indb", ".indb"}, {cjk + ".indd", ".indd"}}},
      {"PDF of 300 characters",
       R"(<Book ExportPDF="True" PDFFilename=")" + ascii + R"(.pdf"><Documents><Document DocFilename="b.indd"/></Documents></Book>)",
       {{"b.indd", ""}, {ascii + ".pdf", ".pdf"}}},
  };
  const size_t nameMax = NameMax(FileRootPath());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    PublishLog log;
    const std::vector<std::string> results = Run(WritePublish(c.books), log);
    CloseAll();
    ASSERT_EQ(results.size(), c.outputs.size()) << Errors(log);
    size_t shortened = 0;
    for (size_t i = 0; i < results.size(); ++i) {
      const std::string& asked = c.outputs[i].first;
      const std::string& extension = c.outputs[i].second;
      const std::string name = fs::path(results[i]).filename().string();
      EXPECT_EQ(fs::path(results[i]).parent_path().string(), FileRootPath());
      EXPECT_EQ(OpensAs(results[i]), KindByName(results[i])) << results[i];
      if (extension.empty()) {
        EXPECT_EQ(name, asked);
        continue;
      }
      ++shortened;
      // Whole characters of the name asked for, then its extension, with room left for "-<n>".
      ASSERT_TRUE(EndsWith(name, extension)) << name;
      const std::string stem = name.substr(0, name.size() - extension.size());
      EXPECT_EQ(asked.compare(0, stem.size(), stem), 0) << name;
      EXPECT_EQ(PMString(stem).GetUTF8String(), stem) << "cut inside a character";
      EXPECT_EQ(stem.size() % (asked[0] == 'p' ? 1 : 3), 0u) << name;
      EXPECT_LE(name.size() + kOutputNumberRoom, nameMax) << name;
      EXPECT_GT(name.size() + kOutputNumberRoom + 3, nameMax) << "cut no shorter than the file system needs: " << name;
      EXPECT_TRUE(Logged(log, Path(asked) + " is a longer name than the file system takes; written as " + results[i]))
          << Errors(log);
    }
    EXPECT_EQ(log.ErrorCount(), static_cast<int32>(shortened)) << Errors(log);
  }
}

// A book save or an export that fails (its file's name is taken by a folder) is an error naming
// the file, and the file is not listed; the rest of the Book is built and listed.
TEST_F(PublishOutputsTest, ABookOrExportThatCannotBeWrittenIsAnErrorAndNoResult) {
  const struct {
    const char* what;
    const char* folder;  // in the way of the output
    std::string books;
    std::vector<std::string> results;
    std::string error;
  } cases[] = {
      {"book", "sub.indb",
       R"(<Book CreateBook="True" BookFilename="sub.indb"><Documents><Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd"},
       "Book BookFilename=\"sub.indb\": the book could not be written: " + Path("sub.indb")},
      {"book PDF", "b.pdf",
       R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf"><Documents>)"
       R"(<Document DocFilename="d.indd"/></Documents></Book>)",
       {"b.indb", "d.indd"},
       "Book BookFilename=\"b.indb\": the book's PDF could not be written: " + Path("b.pdf")},
      {"document PDF", "out.pdf",
       R"(<Book ExportPDF="True" PDFFilename="out.pdf"><Documents><Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd"},
       "Document DocFilename=\"d.indd\": the PDF could not be written: " + Path("out.pdf")},
      {"document SWF", "out.swf",
       R"(<Book ExportSWF="True" SWFFilename="out.swf"><Documents><Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd"},
       "Document DocFilename=\"d.indd\": the SWF could not be written: " + Path("out.swf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    fs::create_directories(Path(c.folder));
    PublishLog log;
    const std::vector<std::string> results = Run(WritePublish(c.books), log);
    CheckResults(results, c.results);
    EXPECT_EQ(log.ErrorCount(), 1) << Errors(log);
    EXPECT_TRUE(Logged(log, c.error)) << Errors(log);
    EXPECT_TRUE(fs::is_directory(Path(c.folder))) << "the folder in the way stays as it was";
  }
}

// Every output is written with its kind's extension: a name that lacks it gets it (an error says
// so), the collision number goes before it, and the result list names each file as what it is.
TEST_F(PublishOutputsTest, EveryOutputKeepsItsKindsExtensionWithTheCollisionNumberBeforeIt) {
  const struct {
    const char* what;
    std::string books;
    std::vector<std::string> results;
    std::vector<std::string> errors;  // the names changed, as "<kind> <asked>"
  } cases[] = {
      {"a PDF named as its document",
       R"(<Book ExportPDF="True" PDFFilename="a.indd"><Documents><Document DocFilename="a.indd"/></Documents></Book>)",
       {"a.indd", "a.indd.pdf"},
       {"PDF " + Path("a.indd") + " does not end in .pdf; written as " + Path("a.indd.pdf")}},
      {"a document named as the book's PDF",
       R"(<Book CreateBook="True" BookFilename="book.indb" ExportPDF="True" PDFFilename="book.pdf"><Documents>)"
       R"(<Document DocFilename="book.pdf"/></Documents></Book>)",
       {"book.indb", "book.pdf.indd", "book.pdf"},
       {"document " + Path("book.pdf") + " does not end in .indd; written as " + Path("book.pdf.indd")}},
      {"a document named as the book",
       R"(<Book CreateBook="True" BookFilename="book.indb"><Documents><Document DocFilename="book.indb"/></Documents></Book>)",
       {"book.indb", "book.indb.indd"},
       {"document " + Path("book.indb") + " does not end in .indd; written as " + Path("book.indb.indd")}},
      {"names without an extension, the book's a folder's name",
       R"(<Book CreateBook="True" BookFilename="sub" ExportPDF="True" PDFFilename="report"><Documents>)"
       R"(<Document DocFilename="chapter"/></Documents></Book>)",
       {"sub.indb", "chapter.indd", "report.pdf"},
       {"book " + Path("sub") + " does not end in .indb; written as " + Path("sub.indb"),
        "document " + Path("chapter") + " does not end in .indd; written as " + Path("chapter.indd"),
        "PDF " + Path("report") + " does not end in .pdf; written as " + Path("report.pdf")}},
      {"two documents of one PDF name, its extension in capitals",
       R"(<Book ExportPDF="True" PDFFilename="all.PDF"><Documents><Document DocFilename="one.indd"/>)"
       R"(<Document DocFilename="two.INDD"/></Documents></Book>)",
       {"one.indd", "two.INDD", "all.PDF", "all-2.PDF"},
       {"PDF " + Path("all.PDF") + " is written already in this run; written as " + Path("all-2.PDF")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    fs::create_directories(Path("sub"));
    PublishLog log;
    const std::vector<std::string> results = Run(WritePublish(c.books), log);
    CheckResults(results, c.results);
    EXPECT_EQ(log.ErrorCount(), static_cast<int32>(c.errors.size())) << Errors(log);
    for (const std::string& error : c.errors) EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  }
}

// Every True/False attribute of a Book reads by one rule: "True" or "False" (in any case; UpdateBook
// exactly; the SWF switches contained in the text). Any other word takes the attribute's default and
// is an error naming the attribute and what it was taken as: "yes" and "1" make no book and no PDF
// alike.
TEST_F(PublishOutputsTest, EveryTrueFalseAttributeReadsByOneRuleAndAnyOtherWordIsAnError) {
  const struct {
    const char* what;
    std::string books;
    std::vector<std::string> results;
    std::vector<std::string> errors;
  } cases[] = {
      {"yes and 1",
       R"(<Book CreateBook="yes" BookFilename="b.indb" ExportPDF="1" PDFFilename="p.pdf" ConvertVars="on"><Documents>)"
       R"(<Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd"},
       {"Book BookFilename=\"b.indb\": CreateBook=\"yes\" is neither True nor False; it is taken as False",
        "Book BookFilename=\"b.indb\": ExportPDF=\"1\" is neither True nor False; it is taken as False",
        "Book BookFilename=\"b.indb\": ConvertVars=\"on\" is neither True nor False; it is taken as False"}},
      {"the words in any case, the book's options",
       R"(<Book CreateBook="true" BookFilename="b.indb" ExportPDF="TRUE" PDFFilename="b.pdf" UpdateBook="false" )"
       R"(AutoUpdate="0" PrintBook="Yes"><Documents><Document DocFilename="d.indd"/></Documents></Book>)",
       {"b.indb", "d.indd", "b.pdf"},
       {"Book BookFilename=\"b.indb\": PrintBook=\"Yes\" is neither True nor False; it is taken as False",
        "Book BookFilename=\"b.indb\": UpdateBook=\"false\" is neither True nor False; it is taken as True",
        "Book BookFilename=\"b.indb\": AutoUpdate=\"0\" is neither True nor False; it is taken as True"}},
      {"the SWF switches",
       R"(<Book ExportSWF="True" SWFFilename="d.swf" PageCurl="false" Spreads="ja"><Documents>)"
       R"(<Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd", "d.swf"},
       {"Book PageCurl=\"false\" is neither True nor False; the SWF export takes its default",
        "Book Spreads=\"ja\" is neither True nor False; the SWF export takes its default"}},
      {"UseHighRes",
       R"(<Book UseHighRes="1"><Documents><Document DocFilename="d.indd"/></Documents></Book>)",
       {"d.indd"},
       {"Book 1: UseHighRes=\"1\" is neither True nor False; it is taken as False"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    PublishLog log;
    CheckResults(Run(WritePublish(c.books), log), c.results);
    EXPECT_EQ(ErrorMessages(log), c.errors);
    for (const char* never : {"b.indb", "p.pdf"}) {
      if (std::find(c.results.begin(), c.results.end(), never) == c.results.end()) {
        EXPECT_FALSE(fs::exists(Path(never))) << never;
      }
    }
  }
}

// An output the publish file names that is written under another name (a path that leads out of
// the publish folder or into a folder of its own, a "\\" taken for a separator, characters a file
// name does not take, two Documents asking for one name) is an error naming both names; it is
// written in the publish folder all the same. A generated name is only traced.
TEST_F(PublishOutputsTest, AnOutputWrittenUnderAnotherNameIsAnErrorNamingBoth) {
  const std::string outside = FileRootPath() + "-outside/outside.indd";
  const struct {
    std::string asked;  // DocFilename as written in the publish file
    std::string shown;  // as the log shows it
    std::string written;
    std::string why;
  } cases[] = {
      {"../escape.indd", "../escape.indd", "escape.indd", "is no file of the publish folder"},
      {outside, outside, "outside.indd", "is no file of the publish folder"},
      {"a\\b.indd", "a\\b.indd", "b.indd", "is no file of the publish folder"},
      {"sub/x.indd", "sub/x.indd", "x.indd", "is no file of the publish folder"},
      {"a&#9;b.indd", "a\tb.indd", "a_b.indd", "holds characters a file name does not take"},
      {"rep&#0;ort.indd", "rep&#0;ort.indd", "rep__0_ort.indd", "holds characters a file name does not take"},
      {"../t&#9;b.indd", "../t\tb.indd", "t_b.indd",
       "is no file of the publish folder and holds characters a file name does not take"},
      {".", ".", "itemName_q.indd", "names no file"},
  };
  std::string documents;
  std::vector<std::string> results;
  for (const auto& c : cases) {
    documents += "<Document QuorvaneID=\"q\" DocFilename=\"" + c.asked + "\"/>";
    results.push_back(c.written);
  }
  documents += R"(<Document DocFilename="same.indd"/><Document DocFilename="same.indd"/>)";
  documents += R"(<Document Name="gen" QuorvaneID="1"/><Document Name="gen" QuorvaneID="1"/>)";
  for (const char* name : {"same.indd", "same-2.indd", "gen_1.indd", "gen_1-2.indd"}) results.push_back(name);
  PublishLog log;
  const std::vector<std::string> listed =
      Run(WritePublish("<Book><Documents>" + documents + "</Documents></Book>"), log);
  CheckResults(listed, results);
  // The reference XML forbids reaches the Document's import as U+FFFD, and is named.
  std::vector<std::string> expected{"Document DocFilename=\"rep&#0;ort.indd\": the character reference \"&#0;\" names no "
                                    "character an XML file may hold; U+FFFD stands in its place"};
  for (const auto& c : cases) expected.push_back("document " + c.shown + " " + c.why + "; written as " + Path(c.written));
  expected.push_back("document " + Path("same.indd") + " is written already in this run; written as " +
                     Path("same-2.indd"));
  EXPECT_EQ(ErrorMessages(log), expected);
  bool traced = false;
  for (const PMString& trace : log.Traces())
    traced = traced || U8(trace).find(Path("gen_1.indd") + " is written already in this run; written as " +
                                      Path("gen_1-2.indd")) != std::string::npos;
  EXPECT_TRUE(traced) << "a generated name taken twice is traced";
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(FileRootPath() + "/../escape.indd"));
}

// A Book that is an empty-element tag is a Book of its own, and so is a Book inside another Book:
// each makes its own book of its own Documents and exports its own PDF; the outer Book's
// Documents after the inner Book are built.
TEST_F(PublishOutputsTest, EachBookIsItsOwnElementWithItsOwnDocumentsBookAndPdf) {
  const struct {
    const char* what;
    std::string books;
    std::vector<std::string> results;
    std::vector<std::pair<std::string, std::vector<std::string>>> bookDocuments;
  } cases[] = {
      {"an empty-element Book before a full one",
       R"(<Book CreateBook="True" BookFilename="first.indb"/>)"
       R"(<Book CreateBook="True" BookFilename="second.indb" ExportPDF="True" PDFFilename="second.pdf"><Documents>)"
       R"(<Document DocFilename="second.indd"/></Documents></Book>)",
       {"first.indb", "second.indb", "second.indd", "second.pdf"},
       {{"first.indb", {}}, {"second.indb", {"second.indd"}}}},
      {"a Book inside a Book",
       R"(<Book CreateBook="True" BookFilename="outer.indb"><Documents><Document DocFilename="o1.indd"/>)"
       R"(<Book CreateBook="True" BookFilename="inner.indb"><Documents><Document DocFilename="i1.indd"/></Documents></Book>)"
       R"(<Document DocFilename="o2.indd"/></Documents></Book>)",
       {"outer.indb", "o1.indd", "o2.indd", "inner.indb", "i1.indd"},
       {{"outer.indb", {"o1.indd", "o2.indd"}}, {"inner.indb", {"i1.indd"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    PublishLog log;
    const std::vector<std::string> results = Run(WritePublish(c.books), log);
    CheckResults(results, c.results);
    EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
    for (const auto& [book, documents] : c.bookDocuments) {
      host::BookFileContents contents;
      std::string problem;
      ASSERT_TRUE(host::ReadBookFile(Path(book), &contents, &problem)) << problem;
      std::vector<std::string> expected;
      for (const std::string& document : documents) expected.push_back(Path(document));
      EXPECT_EQ(contents.documents, expected) << book;
    }
  }
}

// A nesting the run does not build is an error naming the element and where it lies: a Document
// inside a Document, a Document in its Book but outside a Documents element, a Book in no Books
// element; what lies where it belongs is built.
TEST_F(PublishOutputsTest, ANestingTheRunDoesNotBuildIsAnErrorNamingTheElement) {
  PublishLog log;
  const std::vector<std::string> results = Run(
      Write("publish.xml",
            "<?xml version=\"1.0\"?><Project><Books><Book><Documents>"
            R"(<Document DocFilename="outer.indd"><Document DocFilename="inner.indd"/></Document>)"
            R"(</Documents><Document Name="loose"/></Book></Books>)"
            R"(<Book CreateBook="True" BookFilename="stray.indb"><Documents><Document/></Documents></Book></Project>)"),
      log);
  CheckResults(results, {"outer.indd"});
  const std::vector<std::string> expected = {
      "Document DocFilename=\"inner.indd\" lies inside Document DocFilename=\"outer.indd\" and is left out: a "
      "Document holds no Document or Book of its own.",
      "Document Name=\"loose\" lies in no Documents element of its Book and is left out.",
      "Book BookFilename=\"stray.indb\" lies in no Books element and is left out.",
      "Document 4 lies in no Book that is built and is left out."};
  ASSERT_EQ(log.ErrorCount(), static_cast<int32>(expected.size())) << Errors(log);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(U8(log.ErrorMessage(i)), expected[i]);
  for (const char* never : {"inner.indd", "stray.indb"}) EXPECT_FALSE(fs::exists(Path(never))) << never;
}

// A publish file without an XML declaration, in UTF-16 of either byte order (with or without its
// byte-order mark) or in ISO-8859-1 builds what it says: its Document with the name, marker and
// text it holds.
TEST_F(PublishOutputsTest, APublishFileBuildsByItsByteOrderMarkOrEncodingDeclaration) {
  const std::string project =
      "<Project><Books><Book><Documents><Document DocFilename=\"caf\xC3\xA9.indd\" Marker=\"Gr\xC3\xBC\xC3\x9F" "e\">"
      "<Pages><Page><TextFrame X=\"20\" Y=\"20\" Width=\"200\" Height=\"40\" Z-Index=\"0\">"
      "<ParagraphStyle>na\xC3\xAFve</ParagraphStyle></TextFrame></Page></Pages></Document></Documents></Book></Books>"
      "</Project>";
  const std::string utf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 without a declaration", project},
      {"UTF-8 with its byte-order mark, without a declaration", "\xEF\xBB\xBF" + project},
      {"UTF-16 little-endian with its byte-order mark", "\xFF\xFE" + Utf16(utf16Declaration + project, false)},
      {"UTF-16 big-endian with its byte-order mark", "\xFE\xFF" + Utf16(utf16Declaration + project, true)},
      {"UTF-16 little-endian without a byte-order mark", Utf16(utf16Declaration + project, false)},
      {"UTF-16 big-endian without a byte-order mark, no encoding named",
       Utf16("<?xml version=\"1.0\"?>" + project, true)},
      {"UTF-16 with its byte-order mark, without a declaration", "\xFF\xFE" + Utf16(project, false)},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Latin1(project)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    PublishLog log;
    const std::vector<std::string> results = Run(Write("publish.xml", c.bytes), log);
    CheckResults(results, {"caf\xC3\xA9.indd"});
    EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
    EXPECT_EQ(MarkerOf(Path("caf\xC3\xA9.indd")), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_NE(ReadBytes(Path("caf\xC3\xA9.indd")).find("na\xC3\xAFve"), std::string::npos) << "the story's text";
    EXPECT_TRUE(TemporaryFilesIn(FileRootPath()).empty());
  }
}

// A publish file the run cannot read is an error of the run naming the file and why, never an
// empty success.
TEST_F(PublishOutputsTest, APublishFileThatCannotBeReadIsAnErrorOfTheRun) {
  const std::string books = "<Project><Books><Book><Documents><Document DocFilename=\"d.indd\"/></Documents></Book></Books></Project>";
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"an empty file", "", " is empty; nothing is built."},
      {"an encoding the run does not read", "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>" + books,
       " cannot be read: it is written in \"EBCDIC-US\", which the run does not read"},
      {"UTF-16 cut in half a character", "\xFF\xFE" + Utf16(books, false) + "<",
       " cannot be read: it ends in half a UTF-16 character; nothing is built."},
      {"UTF-16 with half a surrogate pair", "\xFE\xFF" + Utf16(books, true) + std::string("\xD8\x01", 2),
       " cannot be read: it holds half a UTF-16 surrogate pair at byte"},
      {"US-ASCII holding a byte beyond it", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\xE9" + books,
       " cannot be read: byte 41 is no US-ASCII character; nothing is built."},
      {"a byte-order mark that contradicts the declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + books,
       " cannot be read: it begins with the byte-order mark of UTF-8 but declares the encoding \"ISO-8859-1\""},
      {"UTF-16 declared, eight-bit written", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + books,
       " cannot be read: it declares the encoding \"UTF-16\" but is not written in it"},
      {"a page that is no publish file", "<html><body>Service unavailable</body></html>",
       " holds no Book and no Document; nothing is built."},
      {"a text that is no XML", "Service unavailable\n\n<p>", " is no XML: it begins with \"Service unavailable <p>\", where "
       "markup belongs; nothing is built."},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       " is no XML: it begins with \"\xEF\xBF\xBDPNG IHDR\", where markup belongs; nothing is built."},
      {"a file of comments alone", "<?xml version=\"1.0\"?>\n<!-- Project -->",
       " is no XML: it holds no element; nothing is built."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("");
    PublishLog log;
    const std::vector<std::string> results = Run(Write("publish.xml", c.bytes), log);
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    EXPECT_EQ(U8(log.ErrorMessage(0)).rfind("Xml-File " + Path("publish.xml") + c.error, 0), 0u) << Errors(log);
    EXPECT_FALSE(fs::exists(Path("d.indd")));
    EXPECT_TRUE(TemporaryFilesIn(FileRootPath()).empty());
  }
}

// Whatever makes a Document fail (its document open already, its master missing, its save
// refused, its XML malformed), the run leaves no temporary file behind.
TEST_F(PublishOutputsTest, ARunLeavesNoTemporaryFileWhateverFails) {
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* document;
    const char* error;
  } cases[] = {
      {"the document open already",
       [this] {
         InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
         const UIDRef open = utils->NewDocument(100, 100, PMRect(), 1, 1);
         ASSERT_EQ(utils->SaveDocument(open, IDFile(PMString(Path("d.indd")))), kSuccess);
       },
       R"(<Document DocFilename="d.indd"/>)", "is already open"},
      {"the master missing", [] {}, R"(<Document MasterFilename="none.indd" DocFilename="d.indd"/>)", "not found"},
      {"the XML malformed", [] {}, R"(<Document DocFilename="d.indd"><a></Document>)", "could not be imported"},
      // A fault lasts for the session: this case comes last.
      {"the save refused", [] { host::FailCommand(kSaveDocCmdBoss); }, R"(<Document DocFilename="d.indd"/>)",
       "could not be saved under its DocFilename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAll();
    RemoveAllBut("");
    c.arrange();
    PublishLog log;
    Run(WritePublish(std::string("<Book><Documents>") + c.document + R"(<Document DocFilename="next.indd"/>)" +
                     "</Documents></Book>"),
        log);
    EXPECT_TRUE(Logged(log, c.error)) << Errors(log);
    EXPECT_EQ(TemporaryFilesIn(FileRootPath()), std::vector<std::string>());
  }
  CloseAll();
}

// On a disk that takes no more (a file-size limit below the temporary files' size), the temporary
// files cannot be written: none is left, not even empty, and each Document
// is an error naming it; nothing is listed.
TEST_F(PublishOutputsTest, ATemporaryFileTheDiskCannotTakeGoesAndItsDocumentIsAnError) {
  const std::string path = WritePublish(R"(<Book><Documents><Document DocFilename="d1.indd"/>)"
                                        R"(<Document DocFilename="d2.indd" Name="second"/></Documents></Book>)");
  std::string report;
  ASSERT_TRUE(qvtest::RunOnAFullDisk(64, [&path] { return RunReport(path); }, &report)) << report;
  EXPECT_EQ(report,
            "0\n"
            "Document DocFilename=\"d1.indd\": its XML could not be written to a temporary file; it is left out.\n"
            "Document DocFilename=\"d2.indd\": its XML could not be written to a temporary file; it is left out.\n");
  EXPECT_EQ(TemporaryFilesIn(FileRootPath()), std::vector<std::string>());
  for (const char* never : {"d1.indd", "d2.indd"}) EXPECT_FALSE(fs::exists(Path(never))) << never;
}

// On a disk that takes no more, a book that cannot be written leaves no file behind: none when
// there was none, and a book an earlier run wrote keeps its bytes. The log says the book could not
// be written, and why, and nothing is listed.
TEST_F(PublishOutputsTest, ABookTheDiskCannotTakeLeavesNoFileAndAnEarlierBookAsItWas) {
  const std::string publish = WritePublish(
      R"(<Book CreateBook="True" BookFilename="full.indb"><Documents><Document DocFilename="d.indd"/></Documents></Book>)"
      R"(<Book CreateBook="True" BookFilename="earlier.indb"><Documents></Documents></Book>)");
  const std::string earlier(64, 'e');  // within what the disk takes, so that it can be put back
  Write("earlier.indb", earlier);
  std::string report;
  ASSERT_TRUE(qvtest::RunOnAFullDisk(96, [&publish] { return RunReport(publish); }, &report)) << report;
  EXPECT_EQ(report.substr(0, 2), "0\n") << report;
  // Its one Document could not be written either: no book is written for no document.
  EXPECT_NE(report.find("Book BookFilename=\"full.indb\": no book " + Path("full.indb") +
                        " is written, since no Document of the Book is whole: Document DocFilename=\"d.indd\"."),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Book BookFilename=\"earlier.indb\": the book could not be written: " + Path("earlier.indb") +
                        ": cannot write: File too large"),
            std::string::npos)
      << report;
  EXPECT_FALSE(fs::exists(Path("full.indb"))) << "no empty book is left";
  EXPECT_EQ(ReadBytes(Path("earlier.indb")), earlier);
  EXPECT_EQ(TemporaryFilesIn(FileRootPath()), std::vector<std::string>());
}

// A Document whose Type is none of the four goes where every document of its Book goes (its
// book, the book's PDF) and is closed after the run as every other one is, unsaved: its file
// holds what it was saved as. The error says what the file holds and where it went.
TEST_F(PublishOutputsTest, ADocumentOfAnUnknownTypeIsClosedAndTheErrorSaysWhereItWent) {
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish(R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf"><Documents>)"
                   R"(<Document DocFilename="typo.indd" Type="Dinamic"><Pages><Page>)"
                   R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="never"/></Page></Pages></Document>)"
                   R"(<Document DocFilename="good.indd"/></Documents></Book>)"),
      log);
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> open(app->QueryDocumentList());
  EXPECT_EQ(open->GetDocCount(), 0) << "every document of the run is closed";
  CheckResults(results, {"b.indb", "typo.indd", "good.indd", "b.pdf"});
  const std::vector<std::string> expected = {
      "Document DocFilename=\"typo.indd\": Type=\"Dinamic\" is none of Dynamic, Static, TableOfContents and Index; "
      "nothing of the Document was built, and " + Path("typo.indd") + " holds the default document, one empty page. "
      "It is in the book " + Path("b.indb") + " and goes into the book's PDF " + Path("b.pdf") + "."};
  EXPECT_EQ(ErrorMessages(log), expected);
  host::BookFileContents book;
  std::string problem;
  ASSERT_TRUE(host::ReadBookFile(Path("b.indb"), &book, &problem)) << problem;
  EXPECT_EQ(book.documents, (std::vector<std::string>{Path("typo.indd"), Path("good.indd")}));
  // The file holds the default document, nothing of the Document element built.
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef typo = utils->OpenDocument(IDFile(PMString(Path("typo.indd"))));
  ASSERT_TRUE(typo.IsValid());
  const std::string picture = host::DescribeDocument(typo);
  utils->CloseDocument(typo);
  EXPECT_EQ(picture.find("on layer"), std::string::npos) << "no page item\n" << picture;
  EXPECT_EQ(picture.find("\nspread ", picture.find("\nspread ") + 1), std::string::npos) << "one spread\n" << picture;
}

// ---- Whole files or none ------------------------------------------------------------------------

// A Document of pages each showing the marker in a text frame, with enough text beside it that its
// file takes some kilobytes.
std::string MarkedDocument(const std::string& file, const std::string& marker, int pages) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += " word" + std::to_string(i);
  std::string text = R"(<Document DocFilename=")" + file + R"("><Pages>)";
  for (int page = 1; page <= pages; ++page)
    text += R"(<Page Number=")" + std::to_string(page) +
            R"("><TextFrame X="300" Y="400" Width="400" Height="600" Z-Index="0"><ParagraphStyle>)" + marker + words +
            "</ParagraphStyle></TextFrame></Page>";
  return text + "</Pages></Document>";
}

// The names in the folder (hidden ones too), in order.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What qpdf --check says of the PDF, and "clean" when it passes without a warning.
std::string QpdfCheck(const std::string& pdf) {
  const std::string out = pdfread::Shell("qpdf --check '" + pdf + "' 2>&1; echo \"status $?\"");
  return out.find("status 0\n") != std::string::npos && out.find("WARNING") == std::string::npos ? "clean" : out;
}

// The text of the saved document (its picture, stories included); "(not opened)" when it does not
// open.
std::string SavedPicture(const std::string& path) {
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef doc = utils->OpenDocument(IDFile(PMString(path)));
  if (!doc.IsValid()) return "(not opened)";
  const std::string picture = host::DescribeDocument(doc);
  utils->CloseDocument(doc);
  return picture;
}

// How often the text occurs in the log's errors.
size_t TimesLogged(const PublishLog& log, const std::string& text) {
  size_t times = 0;
  for (const std::string& message : ErrorMessages(log))
    for (size_t at = message.find(text); at != std::string::npos; at = message.find(text, at + 1)) ++times;
  return times;
}

// Twelve documents of a book published onto a disk that fills up part way: each document the disk
// could not take is an error naming it once, with why, and leaves no file; each listed document is
// whole and holds its text; the book lists exactly the whole documents, and its PDF, when listed,
// passes qpdf and shows each of them. Nothing else is left in the folder.
TEST_F(PublishOutputsTest, OnADiskThatFillsUpTheBookListsOnlyWholeDocumentsAndNoPartFileIsLeft) {
  host::SmallDisk disk(Path("disk"), 160 * 1024);
  if (!disk.Refused().empty()) GTEST_SKIP() << disk.Refused();
  ASSERT_TRUE(disk.Mounted());
  std::string documents;
  for (int i = 1; i <= 12; ++i) documents += MarkedDocument("d" + std::to_string(i) + ".indd", "MARK" + std::to_string(i), 3);
  const std::string publish = WritePublish(
      R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf"><Documents>)" + documents +
          "</Documents></Book>",
      "disk/publish.xml");
  PublishLog log;
  const std::vector<std::string> results = Run(publish, log);
  CloseAll();
  std::vector<std::string> listed, expectedNames{"publish.xml"};
  for (const std::string& path : results) expectedNames.push_back(fs::path(path).filename().string());
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "d" + std::to_string(i) + ".indd", path = Path("disk/" + name);
    SCOPED_TRACE(name);
    if (std::find(results.begin(), results.end(), path) != results.end()) {
      listed.push_back(path);
      EXPECT_NE(SavedPicture(path).find("MARK" + std::to_string(i) + " word"), std::string::npos);
    } else {
      EXPECT_FALSE(fs::exists(path)) << "a document that is not whole leaves no file";
      EXPECT_EQ(TimesLogged(log, "Document DocFilename=\"" + name + "\": Document could not be saved"), 1u)
          << Errors(log);
    }
  }
  EXPECT_FALSE(listed.empty()) << "the disk took some of the documents";
  EXPECT_LT(listed.size(), 12u) << "the disk did not take every document";
  EXPECT_GE(TimesLogged(log, "No space left on device"), 12u - listed.size()) << Errors(log);
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(NamesIn(disk.Folder()), expectedNames) << "no temporary or partial file is left";
  if (std::find(results.begin(), results.end(), Path("disk/b.indb")) != results.end()) {
    host::BookFileContents book;
    std::string problem;
    ASSERT_TRUE(host::ReadBookFile(Path("disk/b.indb"), &book, &problem)) << problem;
    EXPECT_EQ(book.documents, listed);
  }
  if (std::find(results.begin(), results.end(), Path("disk/b.pdf")) == results.end()) {
    EXPECT_EQ(TimesLogged(log, "Book BookFilename=\"b.indb\": the book's PDF could not be written: " + Path("disk/b.pdf") +
                                   ": cannot write: No space left on device"),
              1u)
        << Errors(log);
  } else {
    EXPECT_EQ(QpdfCheck(Path("disk/b.pdf")), "clean");
    const std::string text = pdfread::Shell("pdftotext '" + Path("disk/b.pdf") + "' - 2>/dev/null");
    for (const std::string& path : listed) {
      const std::string name = fs::path(path).stem().string();
      EXPECT_NE(text.find("MARK" + name.substr(1) + " word"), std::string::npos) << name;
    }
  }
}

// A document published into a file system that cannot hold it, first with no file of its name
// there, then over a small earlier file: the save fails once, saying why and what its name holds;
// no part of a document is left, an earlier file keeps its bytes, and nothing is listed.
TEST_F(PublishOutputsTest, ADocumentTheDiskCannotHoldIsOneErrorSayingWhyAndLeavesItsNameAsItWas) {
  const std::string books = "<Book><Documents>" + MarkedDocument("d.indd", "LARGE", 40) + "</Documents></Book>";
  // Room for the publish file and the Document's temporary copy of it, not for the document, which
  // holds its text twice and its frames.
  host::SmallDisk disk(Path("disk"), 2 * books.size() + 16 * 1024);
  if (!disk.Refused().empty()) GTEST_SKIP() << disk.Refused();
  ASSERT_TRUE(disk.Mounted());
  const std::string publish = WritePublish(books, "disk/publish.xml");
  const std::string path = Path("disk/d.indd");
  const struct {
    const char* what;
    const char* earlier;  // the bytes of a file of that name before the run; nullptr for none
    std::string holds;
  } cases[] = {
      {"no earlier file", nullptr, "no file " + path + " is left."},
      {"an earlier file", "earlier bytes", path + " is left as it was before the run."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.earlier) std::ofstream(path, std::ios::binary) << c.earlier;
    PublishLog log;
    EXPECT_EQ(Run(publish, log), std::vector<std::string>());
    CloseAll();
    EXPECT_EQ(ErrorMessages(log),
              std::vector<std::string>{"Document DocFilename=\"d.indd\": Document could not be saved under its "
                                       "DocFilename: " + path + ": cannot write: No space left on device; " + c.holds});
    if (c.earlier)
      EXPECT_EQ(ReadBytes(path), c.earlier);
    else
      EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(NamesIn(disk.Folder()), c.earlier ? (std::vector<std::string>{"d.indd", "publish.xml"})
                                                : std::vector<std::string>{"publish.xml"});
  }
}

// A document whose file grows past what the disk takes (no file may grow past a size, as on a disk
// that fills up), first at its save under its DocFilename (the untitled document with the
// Document's XML imported), then at its save after the build: either save fails once, in one error
// that says why ("File too large") and what its name holds, and nothing is listed. A file of that
// name from an earlier run keeps its bytes; without one, no file is left.
TEST_F(PublishOutputsTest, ADocumentTooLargeForTheDiskIsOneErrorSayingWhyAtEitherSave) {
  const std::string path = Path("d.indd");
  const auto publish = [this](const char* type) {
    return WritePublish("<Book><Documents>" + MarkedDocument("d.indd", "LARGE", 20).insert(sizeof "<Document" - 1, type) +
                        "</Documents></Book>");
  };
  const auto report = [](const std::string& publishFile) {
    return [publishFile] { return RunReport(publishFile); };
  };
  // The sizes the disk is set between: the temporary file (the Document's XML), the document as
  // saved under its name before the build (a Static one is not built), and the built document.
  const size_t xml = MarkedDocument("d.indd", "LARGE", 20).size() + 64;
  ASSERT_EQ(RunReport(publish(R"( Type="Static")")),
            "1\nDocument DocFilename=\"d.indd\": Type=\"Static\" builds none of the Document's own content: the "
            "document is what it was opened as; left out: Pages (20 pages).\n");
  const size_t imported = ReadBytes(path).size();
  ASSERT_EQ(RunReport(publish("")), "1\n");
  const size_t built = ReadBytes(path).size();
  ASSERT_LT(xml + 1024, imported);
  ASSERT_LT(imported + 1024, built);
  const struct {
    const char* what;
    size_t limit;
    const char* failed;
  } cases[] = {
      {"at the save under its name", (xml + imported) / 2, "Document could not be saved under its DocFilename: "},
      {"at the save after the build", (imported + built) / 2, "Document could not be saved: "},
  };
  for (const auto& c : cases) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlier ? ", over an earlier file" : ""));
      RemoveAllBut("CachedData");
      if (earlier) Write("d.indd", "earlier bytes");
      const std::string publishFile = publish("");
      const std::vector<std::string> before = NamesIn(FileRootPath());
      std::string text;
      ASSERT_TRUE(qvtest::RunOnAFullDisk(c.limit, report(publishFile), &text)) << text;
      EXPECT_EQ(text, "0\nDocument DocFilename=\"d.indd\": " + std::string(c.failed) + path +
                          ": cannot write: File too large; " +
                          (earlier ? path + " is left as it was before the run." : "no file " + path + " is left.") +
                          "\n");
      if (earlier)
        EXPECT_EQ(ReadBytes(path), "earlier bytes");
      else
        EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(NamesIn(FileRootPath()), before) << "no temporary, kept or partial file is left";
    }
  }
}

// A document that would hold more objects than a document file takes (its master already holds the
// largest UID a file holds) cannot be saved: the one error says why, naming the UID, and no file is
// left under its name.
TEST_F(PublishOutputsTest, ADocumentPastTheLargestUidAFileHoldsIsOneErrorSayingWhy) {
  Write("master.indd",
        R"(<?xml version="1.0"?><HostDocument version="1" document="1" workspace="2" pageWidth="595" pageHeight="842" )"
        R"(margins="36 36 36 36" pagesPerSpread="1" activeLayer="3"><Layer uid="3" name="Layer 1"/>)"
        R"(<MasterSpread uid="10" prefix="A" name="Master"><Page uid="11" bounds="0 0 595 842"/>)"
        R"(<SpreadLayer uid="12" layer="3"/></MasterSpread><Spread uid="20"><Page uid="21" bounds="0 0 595 842" master="10"/>)"
        R"(<SpreadLayer uid="22" layer="3"/></Spread><Story uid="13" text="" frames="" xml="true"/>)"
        R"(<XMLStructure story="13"><Element uid="1000000" tag="Root" start="0" end="0"/></XMLStructure>)"
        R"(<ObjectStyle uid="30" name="[None]"/><TextResource uid="31" kind="ParagraphStyle" name="[No Paragraph Style]"/>)"
        R"(<TextResource uid="32" kind="CharacterStyle" name="[None]"/><TextResource uid="33" kind="TableStyle" name="[Basic Table]"/>)"
        R"(<TextResource uid="34" kind="CellStyle" name="[None]"/><Swatch uid="35" name="None" space="0" components=""/>)"
        R"(<Swatch uid="36" name="Paper" space="6" components="0 0 0 0"/><Swatch uid="37" name="Black" space="6" components="0 0 0 1"/>)"
        R"(<Swatch uid="38" name="Registration" space="6" components="1 1 1 1"/></HostDocument>)");
  PublishLog log;
  EXPECT_EQ(Run(WritePublish(R"(<Book><Documents><Document DocFilename="d.indd" MasterFilename="master.indd"><Pages>)"
                             R"(<Page Number="1"><TextFrame X="200" Y="100" Width="300" Height="100" Z-Index="0">)"
                             "<ParagraphStyle>TEXT</ParagraphStyle></TextFrame></Page></Pages></Document></Documents></Book>"),
                log),
            std::vector<std::string>());
  const std::vector<std::string> errors = ErrorMessages(log);
  ASSERT_EQ(errors.size(), 1u) << Errors(log);
  const std::string path = Path("d.indd");
  const std::string said = "Document DocFilename=\"d.indd\": Document could not be saved under its DocFilename: " +
                           path + ": UID ";
  EXPECT_EQ(errors[0].substr(0, said.size()), said);
  std::smatch uid;
  const std::string rest = errors[0].substr(std::min(said.size(), errors[0].size()));
  ASSERT_TRUE(std::regex_match(rest, uid, std::regex("([0-9]+) is beyond the largest a document file holds \\(1000000\\); "
                                                     "no file (.*) is left\\.")))
      << errors[0];
  EXPECT_GT(std::stoll(uid[1].str()), 1000000);
  EXPECT_EQ(uid[2].str(), path);
  EXPECT_FALSE(fs::exists(path));
}

// The files of the folder with their bytes.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : NamesIn(folder)) files[name] = ReadBytes(folder + "/" + name);
  return files;
}

// A rerun on a disk that has room for little more than one document: each document it cannot write
// whole is an error naming it once, with why, and its file keeps the bytes of the earlier run; a
// document it writes holds the new text. The earlier book and its PDF stay as they were, as a
// Document is not in the Book, and the errors say so. Nothing else is left in the folder.
TEST_F(PublishOutputsTest, ARerunOnAFullDiskLeavesEveryFileItCannotWriteWholeAsItWas) {
  host::SmallDisk disk(Path("disk"), 1024 * 1024);
  if (!disk.Refused().empty()) GTEST_SKIP() << disk.Refused();
  ASSERT_TRUE(disk.Mounted());
  ASSERT_TRUE(fs::create_directory(Path("disk/pub")));
  const auto books = [](const std::string& marker) {
    std::string documents;
    for (int i = 1; i <= 4; ++i)
      documents += MarkedDocument("d" + std::to_string(i) + ".indd", marker + std::to_string(i), 3);
    return R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf"><Documents>)" +
           documents + "</Documents></Book>";
  };
  PublishLog first;
  const std::string publish = WritePublish(books("FIRST"), "disk/pub/publish.xml");
  ASSERT_EQ(Run(publish, first).size(), 6u) << Errors(first);
  ASSERT_EQ(first.ErrorCount(), 0) << Errors(first);
  CloseAll();
  WritePublish(books("SECOND"), "disk/pub/publish.xml");
  const std::map<std::string, std::string> before = FilesOf(Path("disk/pub"));
  // Room for the Documents' temporary files (a page each) and one document and a half, the earlier
  // file it replaces taking its room until the Book is done.
  const size_t room = 4 * 4096 + before.at("d1.indd").size() * 3 / 2;
  ASSERT_GT(disk.FreeBytes(), room);
  std::ofstream(Path("disk/filler"), std::ios::binary) << std::string(disk.FreeBytes() - room, 'f');

  PublishLog second;
  const std::vector<std::string> results = Run(publish, second);
  CloseAll();
  size_t written = 0;
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "d" + std::to_string(i) + ".indd", path = Path("disk/pub/" + name);
    SCOPED_TRACE(name);
    if (std::find(results.begin(), results.end(), path) != results.end()) {
      ++written;
      EXPECT_NE(SavedPicture(path).find("SECOND" + std::to_string(i) + " word"), std::string::npos);
    } else {
      EXPECT_TRUE(ReadBytes(path) == before.at(name)) << "the earlier file keeps its bytes";
      EXPECT_EQ(TimesLogged(second, "Document DocFilename=\"" + name + "\": "), 1u) << Errors(second);
    }
  }
  EXPECT_GE(written, 1u) << Errors(second);
  EXPECT_LT(written, 4u) << Errors(second);
  for (const std::string& message : ErrorMessages(second)) {
    if (message.find("could not be saved") != std::string::npos) {
      EXPECT_NE(message.find(": cannot write: No space left on device; "), std::string::npos) << message;
    }
  }
  EXPECT_EQ(std::count(results.begin(), results.end(), Path("disk/pub/b.indb")), 0) << "the book is not listed";
  EXPECT_EQ(std::count(results.begin(), results.end(), Path("disk/pub/b.pdf")), 0) << "nor its PDF";
  EXPECT_TRUE(ReadBytes(Path("disk/pub/b.indb")) == before.at("b.indb"));
  EXPECT_TRUE(ReadBytes(Path("disk/pub/b.pdf")) == before.at("b.pdf"));
  EXPECT_EQ(TimesLogged(second, "Book BookFilename=\"b.indb\": the book " + Path("disk/pub/b.indb") +
                                    " is left as it was before the run, since not every Document of the Book is in it "
                                    "whole: "),
            1u)
      << Errors(second);
  EXPECT_EQ(TimesLogged(second, "Book BookFilename=\"b.indb\": the book's PDF " + Path("disk/pub/b.pdf") +
                                    " is left as it was before the run"),
            1u)
      << Errors(second);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) names.push_back(name);
  EXPECT_EQ(NamesIn(Path("disk/pub")), names) << "no temporary, kept or partial file is left";
}

// A SWF or a snapshot the disk cannot take whole: a rerun in which no file may grow past a size
// between the document's and the export's (as on a disk that fills up while the export is
// written). The export is an error naming it and saying why, nothing of it is left, and the file of
// its name keeps what it held: the earlier run's export, or no file when there was none. The
// document, which fits, is written and listed.
TEST_F(PublishOutputsTest, ASwfOrSnapshotTheDiskCannotTakeWholeLeavesTheFileOfItsNameAsItWas) {
  const std::string publish = WritePublish(R"(<Book ExportSWF="True" SWFFilename="d.swf"><Documents>)" +
                                           MarkedDocument("d.indd", "EXPORTED", 3) + "</Documents></Book>");
  const std::string document = Path("d.indd");
  struct {
    const char* what;
    std::string file;  // the export's path
    int16 snapshotMode;
    const char* error;
  } const cases[] = {
      {"SWF", Path("d.swf"), 0, "the SWF could not be written: "},
      {"snapshot", Path("d.jpg"), 1, "the snapshot could not be written: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&] {
      PublishLog log;
      PublishingRun publishing(&log);
      std::string text = U8(publishing.RunPublishingInstance(PMString(publish), c.snapshotMode, PMString(c.file),
                                                             PMString("288"), 1)) +
                         "\n";
      for (const std::string& message : ErrorMessages(log)) text += message + "\n";
      return text;
    };
    const std::string whole = document + ";\n";
    ASSERT_EQ(run(), c.snapshotMode ? whole : document + ";" + c.file + ";\n");
    CloseAll();
    const std::string earlier = ReadBytes(c.file);
    ASSERT_LT(ReadBytes(document).size() + 4096, earlier.size()) << "the export is the larger file";
    const size_t limit = ReadBytes(document).size() + 4096;
    for (const bool earlierThere : {true, false}) {
      SCOPED_TRACE(earlierThere ? "over the earlier run's file" : "with no file of its name");
      if (!earlierThere) fs::remove(c.file);
      const std::vector<std::string> before = NamesIn(FileRootPath());
      std::string report;
      ASSERT_TRUE(qvtest::RunOnAFullDisk(limit, run, &report)) << report;
      EXPECT_EQ(report, whole + "Document DocFilename=\"d.indd\": " + c.error + c.file + ": cannot write: File too large\n");
      if (earlierThere) {
        EXPECT_TRUE(ReadBytes(c.file) == earlier) << "the earlier file keeps its bytes";
      }
      EXPECT_EQ(NamesIn(FileRootPath()), before) << "no part of a file is left";
      EXPECT_NE(SavedPicture(document).find("EXPORTED word"), std::string::npos);
    }
    fs::remove(c.file);
  }
}

// A rerun while the document the earlier run left open is open still cannot build it ("already
// open"): the earlier book, document and PDF stay as they were, nothing is listed, and the errors say
// why each is left.
TEST_F(PublishOutputsTest, ARerunWhileItsDocumentIsOpenLeavesTheBookDocumentAndPdfAsTheyWere) {
  // RequestSender 1 leaves the documents open after the run.
  const std::string publish =
      Write("publish.xml", "<?xml version=\"1.0\"?><Project RequestSender=\"1\"><Books>"
                           R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf">)"
                           "<Documents>" + MarkedDocument("d.indd", "FIRSTRUN", 2) + "</Documents></Book></Books></Project>");
  PublishLog first;
  ASSERT_EQ(Run(publish, first), (std::vector<std::string>{Path("b.indb"), Path("d.indd"), Path("b.pdf")}))
      << Errors(first);
  ASSERT_EQ(first.ErrorCount(), 0) << Errors(first);
  const std::map<std::string, std::string> before = FilesOf(FileRootPath());

  PublishLog second;
  EXPECT_EQ(Run(publish, second), std::vector<std::string>());
  const std::string because = " is left as it was before the run, since not every Document of the Book is in it whole: "
                              "Document DocFilename=\"d.indd\".";
  EXPECT_EQ(ErrorMessages(second),
            (std::vector<std::string>{
                "Document DocFilename=\"d.indd\": Document of DocFilename attribute is already open.",
                "Book BookFilename=\"b.indb\": the book " + Path("b.indb") + because,
                "Book BookFilename=\"b.indb\": the book's PDF " + Path("b.pdf") + because}));
  CloseAll();
  EXPECT_EQ(FilesOf(FileRootPath()), before);
  host::BookFileContents book;
  std::string problem;
  ASSERT_TRUE(host::ReadBookFile(Path("b.indb"), &book, &problem)) << problem;
  EXPECT_EQ(book.documents, std::vector<std::string>{Path("d.indd")});
  EXPECT_EQ(QpdfCheck(Path("b.pdf")), "clean");
  EXPECT_NE(pdfread::Shell("pdftotext '" + Path("b.pdf") + "' - 2>/dev/null").find("FIRSTRUN word"), std::string::npos);
}

// A master that an earlier run built (the DocFilename of that run named as the MasterFilename of
// this one) gives its master pages only, whether that run took a master of its own or the default
// one: the new document and its PDF hold their own text once and nothing of the earlier run's, on
// their own page, with the master's master page applied; the one error names the master and what
// of it is left out, and no error blames a page the publish file does not repeat.
TEST_F(PublishOutputsTest, AMasterAnEarlierRunBuiltGivesOnlyItsMasterPages) {
  Write("master.indd",
        R"(<?xml version="1.0"?><HostDocument version="1" document="1" workspace="2" pageWidth="595" pageHeight="842" )"
        R"(margins="36 36 36 36" pagesPerSpread="1" activeLayer="3"><Layer uid="3" name="Layer 1"/>)"
        R"(<MasterSpread uid="10" prefix="B" name="Band"><Page uid="11" bounds="0 0 595 842"/><SpreadLayer uid="12" layer="3">)"
        R"(<Item uid="13" kind="spline" shape="rectangle" frame="none" matrix="1 0 0 1 0 0" bounds="-297.5 -421 297.5 -397"/>)"
        R"(</SpreadLayer></MasterSpread><Spread uid="20"><Page uid="21" bounds="0 0 595 842" master="10"/>)"
        R"(<SpreadLayer uid="22" layer="3"/></Spread></HostDocument>)");
  struct {
    const char* what;
    const char* firstMaster;  // the first run's MasterFilename attribute
    const char* pageMaster;   // the master attributes of each Page
    const char* masterSpread;  // the master spread the second run's page shows
  } const cases[] = {
      {"a master of its own", R"( MasterFilename="master.indd")", R"( MasterPrefix="B" MasterBase="Band")", "B-Band"},
      {"the default master", "", "", "A-Master"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllBut("master.indd");
    const auto page = [&c](int number, const std::string& text) {
      return R"(<Page Number=")" + std::to_string(number) + "\"" + c.pageMaster +
             R"(><TextFrame X="200" Y="100" Width="300" Height="100" Z-Index="0">)"
             "<ParagraphStyle>" + text + "</ParagraphStyle></TextFrame></Page>";
    };
    PublishLog first;
    ASSERT_EQ(Run(WritePublish(std::string(R"(<Book><Documents><Document DocFilename="x.indd")") + c.firstMaster +
                                   "><Pages>" + page(1, "FIRSTRUN") + page(2, "FIRSTRUN") +
                                   "</Pages></Document></Documents></Book>",
                               "first.xml"),
                  first),
              std::vector<std::string>{Path("x.indd")});
    ASSERT_EQ(first.ErrorCount(), 0) << Errors(first);

    PublishLog second;
    EXPECT_EQ(Run(WritePublish(R"(<Book ExportPDF="True" PDFFilename="y.pdf"><Documents>)"
                               R"(<Document DocFilename="y.indd" MasterFilename="x.indd"><Pages>)" +
                                   page(1, "SECONDRUN") + "</Pages></Document></Documents></Book>",
                               "second.xml"),
                  second),
              (std::vector<std::string>{Path("y.indd"), Path("y.pdf")}));
    EXPECT_EQ(ErrorMessages(second),
              std::vector<std::string>{"Document DocFilename=\"y.indd\": MasterFilename \"x.indd\" (" + Path("x.indd") +
                                       ") is a document a publishing run built: only its master pages are taken, and "
                                       "the content of its 2 pages and its XML structure are left out."});
    const std::string picture = SavedPicture(Path("y.indd"));
    EXPECT_EQ(picture.find("FIRSTRUN"), std::string::npos) << picture;
    // One story, on the one page, which shows the master's master page.
    const std::regex story("\nstory [0-9]+ \"SECONDRUN\\\\r\""), pageLine("\n  page [0-9]+ \"[^\"]*\" ");
    EXPECT_EQ(std::distance(std::sregex_iterator(picture.begin(), picture.end(), story), std::sregex_iterator()), 1)
        << picture;
    EXPECT_EQ(std::distance(std::sregex_iterator(picture.begin(), picture.end(), pageLine), std::sregex_iterator()), 2)
        << "the master page and one page\n" << picture;
    EXPECT_TRUE(std::regex_search(picture, std::regex(std::string("\nmaster spread ([0-9]+) ") + c.masterSpread +
                                                      "\n[\\s\\S]*\n  page [0-9]+ \"1\" .* master \\1\n")))
        << picture;
    // The PDF shows the one page with the new text once and nothing of the earlier run.
    EXPECT_EQ(pdfread::QpdfProblems(Path("y.pdf")), "");
    EXPECT_EQ(pdfread::Shell("pdfinfo '" + Path("y.pdf") + "' | sed -n 's/^Pages: *//p'"), "1\n");
    const std::string text = pdfread::PdfText(Path("y.pdf"));
    EXPECT_EQ(text.find("FIRSTRUN"), std::string::npos) << text;
    const size_t shown = text.find("SECONDRUN");
    EXPECT_NE(shown, std::string::npos) << text;
    EXPECT_EQ(text.find("SECONDRUN", shown + 1), std::string::npos) << text;
  }
}

}  // namespace
