// The publishing run against hostile and unusual publish files, each run through the real run on
// real files: what it writes afterwards is checked on disk. Every document it saved opens again,
// the master and the publish file keep their bytes, the result list names each file once and each
// named file is there and of its kind, and every Document of the file is built.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IPageItem.h"
#include "ISession.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "item_trees/PageItemCollections.h"
#include "document_helpers/PageItemTags.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Books.h"
#include "host/Documents.h"

namespace {

using qvtest::ReadBytes;
using qvtest::U8;

// What a file is, by its first bytes: "document", "book", "pdf", "swf", "jpeg", "missing" or
// "other".
std::string KindOf(const std::string& path) {
  if (!FileUtils::DoesFileExist(IDFile(PMString(path)))) return "missing";
  const std::string bytes = ReadBytes(path).substr(0, 64);
  if (bytes.rfind("<?xml version=\"1.0\"?>\n<HostDocument", 0) == 0) return "document";
  if (bytes.find("<HostBook") != std::string::npos) return "book";
  if (bytes.rfind("%PDF", 0) == 0) return "pdf";
  if (bytes.rfind("FWS", 0) == 0 || bytes.rfind("CWS", 0) == 0) return "swf";
  if (bytes.rfind("\xFF\xD8", 0) == 0) return "jpeg";
  return "other";
}

class PublishDataSafetyTest : public qvtest::PublishFixture {
 protected:
  // A publish file of the Books given, in the Project given (its attributes).
  std::string WritePublish(const std::string& project, const std::string& books, const std::string& name = "publish.xml") {
    return Write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project" + project + "><Books>" + books +
                           "</Books></Project>");
  }
  // A master document file of one page with a marker tag, closed again.
  std::string WriteMaster(const std::string& name) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->NewDocument(500, 700, PMRect(10, 10, 10, 10), 1, 1);
    EXPECT_EQ(utils->SaveDocument(doc, IDFile(PMString(Path(name)))), kSuccess);
    utils->CloseDocument(doc);
    return Path(name);
  }
  // Opens the saved document, answers its picture without the first line (empty when it does not
  // open) and closes it again.
  static std::string Reopen(const std::string& path) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(path)));
    if (!doc.IsValid()) return std::string();
    const std::string picture = host::PictureBody(doc);
    utils->CloseDocument(doc);
    return picture;
  }
  // Every listed path once, each a file of its kind; every document opens again.
  void CheckResults(const std::vector<std::string>& results, const std::vector<std::pair<std::string, std::string>>& expected) {
    CloseAll();
    std::vector<std::pair<std::string, std::string>> listed;
    for (const std::string& path : results) listed.emplace_back(path, KindOf(path));
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const auto& [name, kind] : expected) wanted.emplace_back(Path(name), kind);
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(std::set<std::string>(results.begin(), results.end()).size(), results.size()) << "a path listed twice";
    for (const auto& [path, kind] : listed) {
      if (kind == "document") {
        EXPECT_FALSE(Reopen(path).empty()) << path << " does not open again";
      }
    }
  }
  // Publishes the document of the target whose one page holds the items; checks the results and
  // answers the saved document's picture.
  std::string PublishPage(const std::string& target, const std::string& items, PublishLog& log) {
    const std::vector<std::string> results =
        Run(WritePublish("", "<Book><Documents><Document DocFilename=\"" + target + "\"><Pages><Page>" + items +
                                 "</Page></Pages></Document></Documents></Book>"),
            log);
    CheckResults(results, {{target, "document"}});
    return Reopen(Path(target));
  }
  // The same with a text frame whose one paragraph is "x" and the content.
  std::string PublishInParagraph(const std::string& target, const std::string& content, PublishLog& log) {
    return PublishPage(target,
                       R"(<TextFrame Z-Index="0" X="200" Y="200" Width="300" Height="300"><ParagraphStyle>x)" + content +
                           "</ParagraphStyle></TextFrame>",
                       log);
  }
  // The picture's line of the page item whose Name tag is name; "" when there is none (the
  // document's XML structure, which also shows the attribute, is not looked at).
  static std::string ItemLine(const std::string& picture, const std::string& name) {
    std::istringstream lines(picture);
    for (std::string line; std::getline(lines, line);)
      if (line.find("Name=\"" + name + "\"") != std::string::npos && line.find('<') == std::string::npos) return line;
    return std::string();
  }
};

// Numbers that are not finite, or beyond the page bounds once converted, never reach the geometry:
// each is an error naming the element and attribute, the item is built without it or, when it
// cannot be placed, not at all, and the saved document opens again.
TEST_F(PublishDataSafetyTest, GeometryOutsideFiniteNumbersAndThePageBoundsIsRefused) {
  host::WriteImageFile(Path("a.png"), host::TestImage::kPng, 40, 20);
  const std::string items =
      R"(<Rectangle Z-Index="0" X="1e307" Y="10" Width="10" Height="10" Name="r-overflow"/>)"
      R"(<Rectangle Z-Index="1" X="10" Y="10" Width="10" Height="10" Rotation="1e400" Name="r-rotation"/>)"
      R"(<Rectangle Z-Index="2" X="10" Y="40" Width="10" Height="10" HorizontalScale="0" VerticalScale="2" Skew="-1e400" Name="r-scale"/>)"
      R"(<TextFrame Z-Index="3" X="nan" Y="10" Width="10" Height="10" Name="t-nan"/>)"
      R"(<StickyNote Z-Index="4" X="10" Y="inf" Width="10" Height="10" Name="s-inf"/>)"
      R"(<ImageFrame Z-Index="5" X="60" Y="60" Width="20" Height="20" Skew="1e400" Name="i-frame">)"
      R"(<Image LowResSrc="a.png" X="1e400" Rotation="1e400"/></ImageFrame>)"
      R"(<Line Z-Index="6" Name="l-points"><LinePoint PointType="kL" LeftDirPointX="1e400" LeftDirPointY="0"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="0" LeftDirPointY="0"/><LinePoint PointType="kL" LeftDirPointX="20" LeftDirPointY="0"/></Line>)"
      R"(<TextFrame Z-Index="7" X="100" Y="100" Width="60" Height="60" Name="t-inline"><ParagraphStyle>x)"
      R"(<Inline Type="Graphic" Width="10" Height="10" XOffset="1e400" Rotation="-1e400"><Image LowResSrc="a.png" Rotation="1e400"/></Inline>)"
      R"(</ParagraphStyle></TextFrame>)"
      R"(<Rectangle Z-Index="8" X="10" Y="70" Width="4" Height="4" Rotation="-1e308" Name="r-huge-turn"/>)";
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish(R"( Units="mm")", R"(<Book><Documents><Document DocFilename="geometry.indd"><Pages><Page>)" + items +
                                         "</Page></Pages></Document></Documents></Book>"),
      log);
  CheckResults(results, {{"geometry.indd", "document"}});
  const std::string picture = Reopen(Path("geometry.indd"));
  for (const char* built : {"r-rotation", "r-scale", "i-frame", "l-points", "t-inline", "r-huge-turn"})
    EXPECT_FALSE(ItemLine(picture, built).empty()) << built << "\n" << picture;
  for (const char* refused : {"r-overflow", "t-nan", "s-inf"}) EXPECT_EQ(ItemLine(picture, refused), "") << refused;
  for (const char* error : {"X: Rectangle X=\"1e307\" is no length within the page bounds",
                            "Rotation: Rectangle Rotation=\"1e400\" is no finite angle; the rotation is left out",
                            "HorizontalScale: Rectangle HorizontalScale=\"0\" is no scale factor from 0.001 to 1000",
                            "Skew: Rectangle Skew=\"-1e400\"", "X: TextFrame X=\"nan\"", "Y: StickyNote Y=\"inf\"",
                            "Skew: ImageFrame Skew=\"1e400\"", "X: Image X=\"1e400\"", "Rotation: Image Rotation=\"1e400\"",
                            "LeftDirPointX: LinePoint LeftDirPointX=\"1e400\" is no length within the page bounds "
                            "(1000000000 points either side); the point is left out",
                            "XOffset: Inline XOffset=\"1e400\"", "Rotation: Inline Rotation=\"-1e400\""})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  // Left out, the rotation leaves its rectangle as placed, 10 mm square; the line keeps its two
  // usable points, 20 mm apart.
  const std::string square = ItemLine(picture, "r-rotation");
  double left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(square.c_str() + square.find('['), "[%lf %lf %lf %lf]", &left, &top, &right, &bottom), 4) << square;
  EXPECT_NEAR(right - left, 10 * 72 / 25.4, 0.01) << square;  // the picture shows two decimals
  EXPECT_NEAR(bottom - top, 10 * 72 / 25.4, 0.01) << square;  // the picture shows two decimals
  const std::string line = ItemLine(picture, "l-points");
  ASSERT_EQ(std::sscanf(line.c_str() + line.find('['), "[%lf %lf %lf %lf]", &left, &top, &right, &bottom), 4) << line;
  EXPECT_NEAR(right - left, 20 * 72 / 25.4, 0.01) << line;
}

// States that share a GroupID with their item stay in the multi-state object; the object joins
// the group in the item's place, and the saved document opens again.
TEST_F(PublishDataSafetyTest, StatesSharingAGroupIdStayInTheirMultiStateObject) {
  const std::string items =
      R"(<Rectangle Z-Index="0" X="20" Y="20" Width="10" Height="10" GroupID="g" Name="base">)"
      R"(<States><Rectangle Z-Index="0" X="20" Y="20" Width="10" Height="10" GroupID="g" Name="s1"/>)"
      R"(<Ellipse Z-Index="0" X="20" Y="20" Width="10" Height="10" GroupID="g" Name="s2"/></States></Rectangle>)"
      R"(<Ellipse Z-Index="1" X="60" Y="20" Width="10" Height="10" GroupID="g" Name="e">)"
      R"(<States><Rectangle Z-Index="0" X="60" Y="20" Width="10" Height="10" GroupID="g" Name="s3"/></States></Ellipse>)"
      R"(<Rectangle Z-Index="2" X="100" Y="20" Width="10" Height="10" GroupID="g" Name="other"/>)";
  PublishLog log;
  const std::string picture = PublishPage("states.indd", items, log);
  // One group of the two objects and the other rectangle; each object keeps a state per child.
  const size_t group = picture.find("    group ");
  ASSERT_NE(group, std::string::npos) << picture;
  size_t objects = 0;
  for (size_t at = picture.find("multi-state object"); at != std::string::npos; at = picture.find("multi-state object", at + 1))
    ++objects;
  EXPECT_EQ(objects, 2u) << picture;
  EXPECT_NE(picture.find("states \"State 1\" \"State 2\" \"State 3\""), std::string::npos) << picture;
  EXPECT_NE(picture.find("states \"State 1\" \"State 2\"\n"), std::string::npos) << picture;
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// Spans are cut at the table's last row and column, each an error; a table of more than 100,000
// cells is an error and is not built; the document opens again.
TEST_F(PublishDataSafetyTest, TableSpansAreCutAndHugeTablesAreNotBuilt) {
  const std::string tables =
      R"(<Table><Row><Cell HorStradle="2147483647" VerStradle="2147483647"><ParagraphStyle>a</ParagraphStyle></Cell>)"
      R"(<Cell/><Cell/></Row><Row><Cell/><Cell/><Cell/></Row></Table>)"
      R"(<Table RowCount="10000" ColCount="10001"><Row><Cell/></Row></Table>)";
  PublishLog log;
  const std::string picture = PublishInParagraph("tables.indd", tables, log);
  EXPECT_NE(picture.find(" | a (2x3) | - | - |\n"), std::string::npos) << picture.substr(0, 2000);
  EXPECT_EQ(picture.find("10000x10001"), std::string::npos);
  // The spans cut at the table's last column and row, each an error; the huge table left out.
  ASSERT_EQ(log.ErrorCount(), 3) << Errors(log);
  EXPECT_TRUE(Logged(log, "Table: Cell HorStradle=\"2147483647\" spans beyond the table's last column; the span is cut there"))
      << Errors(log);
  EXPECT_TRUE(Logged(log, "Table: Cell VerStradle=\"2147483647\" spans beyond the table's last row")) << Errors(log);
  EXPECT_TRUE(Logged(log, "Table: Table of 10000 rows and 10001 columns has more than 100000 cells")) << Errors(log);
}

// A table has as many columns as its widest row, a cell's span counted to its end (a cell's
// column is its place in its row): no cell of a row longer than the first, nor its text, is lost.
TEST_F(PublishDataSafetyTest, ATableHasAsManyColumnsAsItsWidestRowSpansCounted) {
  const auto cell = [](const char* text, const char* attributes = "") {
    return std::string("<Cell") + attributes + "><ParagraphStyle>" + text + "</ParagraphStyle></Cell>";
  };
  const std::string tables = "<Table><Row>" + cell("a") + cell("b") + "</Row><Row>" + cell("c") + cell("d") +
                             cell("e") + "</Row></Table>" +  // the second row is the longer
                             "<Table><Row>" + cell("wide", R"( HorStradle="2")") + "</Row><Row>" + cell("f") +
                             cell("g") + cell("h") + "</Row></Table>" +  // one cell spanning three
                             "<Table><Row>" + cell("i") + cell("j", R"( HorStradle="2")") + "</Row></Table>";
  PublishLog log;
  const std::string picture = PublishInParagraph("widths.indd", tables, log);
  // Each table's grid; a column no cell sets keeps the 10 points the table was made with.
  for (const char* grid : {" 2x3 header 0 footer 0 widths 120 120 120\n   | a | b |  |\n   | c | d | e |\n",
                           " 2x3 header 0 footer 0 widths 120 120 120\n   | wide (1x3) | - | - |\n   | f | g | h |\n",
                           " 1x4 header 0 footer 0 widths 120 120 10 10\n   | i | j (1x3) | - | - |\n"})
    EXPECT_NE(picture.find(grid), std::string::npos) << grid << "\n" << picture;
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// A Line is built through each point's anchor with its two direction points, as a Path is: a
// curve point lies at its anchor, and two straight points make the host's line between them.
TEST_F(PublishDataSafetyTest, ALineIsBuiltThroughTheAnchorsOfItsPoints) {
  const std::string items =
      R"(<Line Z-Index="0" Name="curve"><LinePoint PointType="kCS" LeftDirPointX="10" LeftDirPointY="20" )"
      R"(AnchorPointX="30" AnchorPointY="40" RightDirPointX="50" RightDirPointY="60"/>)"
      R"(<LinePoint PointType="kCK" LeftDirPointX="100" LeftDirPointY="45" AnchorPointX="120" AnchorPointY="40" )"
      R"(RightDirPointX="140" RightDirPointY="35"/></Line>)"
      R"(<Line Z-Index="1" Name="straight"><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="200"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="110" LeftDirPointY="250"/></Line>)";
  PublishLog log;
  PublishPage("lines.indd", items, log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path("lines.indd"))));
  ASSERT_TRUE(doc.IsValid());
  // Each line's points, relative to its first anchor: (left, anchor, right) of each, and its kind.
  std::map<std::string, std::vector<std::vector<double>>> points;
  std::map<std::string, IPageItemKind::Kind> kinds;
  const UIDList all = CollectDocumentPageItems(doc, kTrue);
  for (int32 i = 0; i < all.Length(); ++i) {
    const std::string name = U8(GetItemTag(all.GetRef(i), PMString("Name")));
    InterfacePtr<IPathGeometry> path(all.GetRef(i), kPathGeometryIID);
    InterfacePtr<IPageItemKind> item(all.GetRef(i), kPageItemKindIID);
    if (!path || !item || path->GetNumPoints() == 0) continue;
    kinds[name] = item->GetKind();
    const PMPoint origin = path->GetNthPoint(0).anchor;
    for (int32 k = 0; k < path->GetNumPoints(); ++k) {
      const PMPathPoint p = path->GetNthPoint(k);
      std::vector<double> xy;
      for (const PMPoint& at : {p.left, p.anchor, p.right})
        for (const double v : {double(at.X() - origin.X()), double(at.Y() - origin.Y())}) xy.push_back(std::round(v * 1e6) / 1e6);
      points[name].push_back(xy);
    }
  }
  utils->CloseDocument(doc);
  EXPECT_EQ(points["curve"], (std::vector<std::vector<double>>{{-20, -20, 0, 0, 20, 20}, {70, 5, 90, 0, 110, -5}}));
  EXPECT_EQ(kinds["curve"], IPageItemKind::kPath);
  EXPECT_EQ(points["straight"], (std::vector<std::vector<double>>{{0, 0, 0, 0, 0, 0}, {100, 50, 100, 50, 100, 50}}));
  EXPECT_EQ(kinds["straight"], IPageItemKind::kLine);
}

// Each Page element's items go on the page its Number names; a Number no page shows gets a new
// page at the document's end (pages are taken in file order), and the run says so. A Number given
// twice, or two elements that come to one page otherwise, is an error naming the element and the
// page its items are on.
TEST_F(PublishDataSafetyTest, PagesGoWhereTheirNumberSaysOrTheRunSaysWhereTheyWent) {
  const auto page = [](const char* number, const char* name) {
    return std::string("<Page") + (*number ? std::string(" Number=\"") + number + "\"" : std::string()) +
           "><Rectangle Z-Index=\"0\" X=\"50\" Y=\"50\" Width=\"10\" Height=\"10\" Name=\"" + name +
           "\"/></Page>";
  };
  struct Case {
    std::string content;  // of the Document
    std::vector<std::pair<std::string, std::string>> placed;  // item, text of its page, in page order
    std::vector<std::string> errors;
  };
  const std::string added = "the document has no page of that Number, and a page is added at its end";
  const std::vector<Case> cases = {
      // The first Page's Number starts the document's numbering: the pages are 2 and up, and 1
      // names none of them.
      {"<Pages>" + page("2", "two") + page("1", "one") + page("3", "three") + "</Pages>",
       {{"two", "2"}, {"one", "3"}, {"three", "3"}},
       {"Page: Page Number=\"1\": " + added + "; its items are on page 3",
        "Page: Page Number=\"3\": the page is that of Page Number=\"1\" too, whose items it already holds; its items "
        "are on page 3"}},
      {"<Pages>" + page("1", "one") + page("2", "two") + page("3", "three") + "</Pages>",
       {{"one", "1"}, {"two", "2"}, {"three", "3"}},
       {}},
      {"<Pages>" + page("1", "one") + page("3", "three") + "</Pages>",
       {{"one", "1"}, {"three", "2"}},
       {"Page: Page Number=\"3\": " + added + "; its items are on page 2"}},
      {"<Pages>" + page("0", "zero") + "</Pages>",
       {{"zero", "2"}},
       {"Page: Page Number=\"0\": page numbers start at 1, and a Number below that names no page: a page is added at "
        "the document's end; its items are on page 2"}},
      {"<Pages>" + page("2", "first") + page("2", "second") + "</Pages>",
       {{"first", "2"}, {"second", "2"}},
       {"Page: Page Number=\"2\": the page is that of Page Number=\"2\" too, whose items it already holds; its items "
        "are on page 2"}},
      {"<Pages>" + page("", "plain") + page("1", "one") + "</Pages>",
       {{"plain", "1"}, {"one", "1"}},
       {"Page: Page Number=\"1\": the page is that of Page too, whose items it already holds; its items are on page 1"}},
      {"<Pages>" + page("", "a") + "</Pages><Pages>" + page("", "b") + "</Pages>",
       {{"a", "1"}, {"b", "1"}},
       {"Page: Page: the page is that of Page too, whose items it already holds; its items are on page 1"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string target = "pages" + std::to_string(++n) + ".indd";
    PublishLog log;
    const std::vector<std::string> results =
        Run(WritePublish("", "<Book><Documents><Document DocFilename=\"" + target + "\">" + c.content +
                                 "</Document></Documents></Book>"),
            log);
    CheckResults(results, {{target, "document"}});
    // The picture lists each spread's pages, then its items: one page a spread here.
    std::vector<std::pair<std::string, std::string>> placed;
    std::istringstream lines(Reopen(Path(target)));
    std::string pageText;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  page ", 0) == 0) pageText = line.substr(line.find('"') + 1, line.find('"', line.find('"') + 1) - line.find('"') - 1);
      const size_t name = line.find(" Name=\"");
      if (name != std::string::npos && line.find('<') == std::string::npos)
        placed.emplace_back(line.substr(name + 7, line.find('"', name + 7) - name - 7), pageText);
    }
    EXPECT_EQ(placed, c.placed);
    std::vector<std::string> errors;
    for (int32 i = 0; i < log.ErrorCount(); ++i) errors.push_back(U8(log.ErrorMessage(static_cast<size_t>(i))));
    EXPECT_EQ(errors, c.errors);
  }
}

// No output overwrites another output or an input of the run: a later one gets the next free
// "-2", "-3" name and the log says so; the masters and the publish file keep their bytes, every
// Document is built from its own temporary file, and each listed file is there once, of its kind.
TEST_F(PublishDataSafetyTest, OutputsNeverOverwriteEachOtherOrTheRunsInputs) {
  struct Case {
    const char* what;
    std::string books;
    std::vector<std::pair<std::string, std::string>> results;
    std::vector<std::pair<std::string, std::string>> markers;  // document, Marker of its imported root
    // An input taken as an output, a name without its kind's extension, or a name the publish file
    // asked for that another output took, is an error; a generated name taken twice is traced.
    std::vector<std::string> errors;
    std::string traced;  // the path renamed, as the log names it
  };
  const std::string pdf = R"(ExportPDF="True")";
  const std::string overwrites = " would overwrite an input of the run; written as ";
  const std::vector<Case> cases = {
      {"document over its master",
       R"(<Book><Documents><Document MasterFilename="master.indd" DocFilename="master.indd" Marker="m"/></Documents></Book>)",
       {{"master-2.indd", "document"}},
       {{"master-2.indd", "m"}},
       {"document " + Path("master.indd") + overwrites + Path("master-2.indd")},
       ""},
      // Outputs of other kinds, and the run's inputs of other kinds, never share a name: each output
      // keeps its kind's extension.
      {"document named as the Book's PDF",
       R"(<Book CreateBook="True" BookFilename="b.indb" )" + pdf + R"( PDFFilename="out.pdf"><Documents>)"
       R"(<Document DocFilename="out.pdf" Marker="d"/></Documents></Book>)",
       {{"b.indb", "book"}, {"out.pdf.indd", "document"}, {"out.pdf", "pdf"}},
       {{"out.pdf.indd", "d"}},
       {"document " + Path("out.pdf") + " does not end in .indd; written as " + Path("out.pdf.indd")},
       ""},
      {"document named as a later Document's temporary file",
       R"(<Book><Documents><Document DocFilename="tmpDocXml4.xml" Marker="1"/><Document DocFilename="d2.indd" Marker="2"/>)"
       R"(<Document DocFilename="d3.indd" Marker="3"/><Document DocFilename="d4.indd" Marker="4"/></Documents></Book>)",
       {{"tmpDocXml4.xml.indd", "document"}, {"d2.indd", "document"}, {"d3.indd", "document"}, {"d4.indd", "document"}},
       {{"tmpDocXml4.xml.indd", "1"}, {"d4.indd", "4"}},
       {"document " + Path("tmpDocXml4.xml") + " does not end in .indd; written as " + Path("tmpDocXml4.xml.indd")},
       ""},
      {"document named as the publish file",
       R"(<Book><Documents><Document DocFilename="publish.xml" Marker="p"/></Documents></Book>)",
       {{"publish.xml.indd", "document"}},
       {{"publish.xml.indd", "p"}},
       {"document " + Path("publish.xml") + " does not end in .indd; written as " + Path("publish.xml.indd")},
       ""},
      {"two Books of one book and PDF name",
       R"(<Book CreateBook="True" BookFilename="same.indb" )" + pdf + R"( PDFFilename="same.pdf"><Documents>)"
       R"(<Document DocFilename="one.indd" Marker="1"/></Documents></Book>)"
       R"(<Book CreateBook="True" BookFilename="same.indb" )" + pdf + R"( PDFFilename="same.pdf"><Documents>)"
       R"(<Document DocFilename="two.indd" Marker="2"/></Documents></Book>)",
       {{"same.indb", "book"}, {"one.indd", "document"}, {"same.pdf", "pdf"},
        {"same-2.indb", "book"}, {"two.indd", "document"}, {"same-2.pdf", "pdf"}},
       {{"one.indd", "1"}, {"two.indd", "2"}},
       {"book " + Path("same.indb") + " is written already in this run; written as " + Path("same-2.indb"),
        "book PDF " + Path("same.pdf") + " is written already in this run; written as " + Path("same-2.pdf")},
       ""},
      {"book, document and PDF of one name",
       R"(<Book CreateBook="True" BookFilename="x.indd" )" + pdf + R"( PDFFilename="x.indd"><Documents>)"
       R"(<Document DocFilename="x.indd" Marker="x"/></Documents></Book>)",
       {{"x.indd.indb", "book"}, {"x.indd", "document"}, {"x.indd.pdf", "pdf"}},
       {{"x.indd", "x"}},
       {"book " + Path("x.indd") + " does not end in .indb; written as " + Path("x.indd.indb"),
        "PDF " + Path("x.indd") + " does not end in .pdf; written as " + Path("x.indd.pdf")},
       ""},
      {"a later Book's document over an earlier Book's",
       R"(<Book><Documents><Document DocFilename="d.indd" Marker="first"/></Documents></Book>)"
       R"(<Book><Documents><Document DocFilename="d.indd" Marker="second"/></Documents></Book>)",
       {{"d.indd", "document"}, {"d-2.indd", "document"}},
       {{"d.indd", "first"}, {"d-2.indd", "second"}},
       {"document " + Path("d.indd") + " is written already in this run; written as " + Path("d-2.indd")},
       ""},
      {"two Documents of one generated name",
       R"(<Book><Documents><Document Name="n" QuorvaneID="q" Marker="first"/>)"
       R"(<Document Name="n" QuorvaneID="q" Marker="second"/></Documents></Book>)",
       {{"n_q.indd", "document"}, {"n_q-2.indd", "document"}},
       {{"n_q.indd", "first"}, {"n_q-2.indd", "second"}},
       {},
       "document n_q.indd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string master = ReadBytes(WriteMaster("master.indd"));
    const std::string publish = ReadBytes(WritePublish("", c.books));
    PublishLog log;
    const std::vector<std::string> results = Run(Path("publish.xml"), log);
    CheckResults(results, c.results);
    EXPECT_EQ(ReadBytes(Path("master.indd")), master) << "the master is never written";
    EXPECT_EQ(ReadBytes(Path("publish.xml")), publish) << "the publish file is never written";
    for (const auto& [document, marker] : c.markers) EXPECT_EQ(MarkerOf(Path(document)), marker) << document;
    EXPECT_EQ(log.ErrorCount(), static_cast<int32>(c.errors.size())) << Errors(log);
    for (const std::string& error : c.errors) EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
    if (!c.traced.empty()) {
      const std::string renamed = c.traced.substr(0, c.traced.find(' ') + 1) + Path(c.traced.substr(c.traced.find(' ') + 1));
      bool traced = false;
      for (const PMString& trace : log.Traces())
        traced = traced || U8(trace).find(renamed + " is written already in this run; written as ") != std::string::npos;
      EXPECT_TRUE(traced) << renamed;
    }
    EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(PMString(Path("tmpDocXml1.xml"))))) << "no temporary file is left";
  }
}

// A temporary file's name that is taken is claimed as any output's name is: one that is a link to
// the publish file, or a picture's source, is an input, so that Document's file is written under
// the "-2" name and the log says so; a file an earlier run left there is written over. Every
// Document is built from its own element, and the publish file and the link keep what they are.
TEST_F(PublishDataSafetyTest, ATemporaryFileWhoseNameIsTakenIsClaimedAsAnyOutput) {
  std::filesystem::create_symlink(Path("publish.xml"), Path("tmpDocXml1.xml"));
  Write("tmpDocXml3.xml", "left by an earlier run");
  const std::string publish = ReadBytes(WritePublish(
      "", R"(<Book><Documents><Document DocFilename="d1.indd" Marker="1"/>)"
          R"(<Document DocFilename="d2.indd" Marker="2"><Pages><Page><ImageFrame X="10" Y="10" Width="20" Height="20">)"
          R"(<Image LowResSrc="tmpDocXml2.xml"/></ImageFrame></Page></Pages></Document>)"
          R"(<Document DocFilename="d3.indd" Marker="3"/><Document DocFilename="d4.indd" Marker="4"/></Documents></Book>)"));
  PublishLog log;
  const std::vector<std::string> results = Run(Path("publish.xml"), log);
  CheckResults(results, {{"d1.indd", "document"}, {"d2.indd", "document"}, {"d3.indd", "document"}, {"d4.indd", "document"}});
  for (const char* k : {"1", "2", "3", "4"}) EXPECT_EQ(MarkerOf(Path(std::string("d") + k + ".indd")), k);
  EXPECT_TRUE(Logged(log, "temporary file " + Path("tmpDocXml1.xml") + " would overwrite an input of the run; written as " +
                              Path("tmpDocXml1-2.xml")))
      << Errors(log);
  EXPECT_TRUE(Logged(log, "temporary file " + Path("tmpDocXml2.xml") + " would overwrite an input of the run; written as " +
                              Path("tmpDocXml2-2.xml")))
      << Errors(log);
  EXPECT_FALSE(Logged(log, "temporary file " + Path("tmpDocXml3.xml"))) << Errors(log);
  EXPECT_FALSE(Logged(log, "temporary file " + Path("tmpDocXml4.xml"))) << Errors(log);
  EXPECT_EQ(ReadBytes(Path("publish.xml")), publish) << "the publish file is never written";
  EXPECT_TRUE(std::filesystem::is_symlink(Path("tmpDocXml1.xml")));
}

// A symbolic link standing under an output's name (a document, a book, a PDF, a temporary file) is
// replaced by the file written, never written through: the files the links lead to outside the
// publish folder keep their bytes, and each output is a file of its kind under its own name.
TEST_F(PublishDataSafetyTest, AnOutputIsNeverWrittenThroughALinkUnderItsName) {
  namespace fs = std::filesystem;
  const std::string outside = FileRootPath() + "-elsewhere";
  fs::create_directories(outside);
  const char* const names[] = {"d.indd", "b.indb", "b.pdf", "tmpDocXml1.xml", "e.indd", "e.pdf"};
  for (const char* name : names) {
    std::ofstream(outside + "/" + name, std::ios::binary) << "kept " << name;
    fs::create_symlink(outside + "/" + name, Path(name));
  }
  fs::create_symlink(outside + "/nothing-there.indd", Path("dangling.indd"));
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="b.pdf"><Documents>)"
                       R"(<Document DocFilename="d.indd" Marker="d"/><Document DocFilename="dangling.indd" Marker="x"/>)"
                       R"(</Documents></Book><Book ExportPDF="True" PDFFilename="e.pdf"><Documents>)"
                       R"(<Document DocFilename="e.indd" Marker="e"/></Documents></Book>)"),
      log);
  CheckResults(results, {{"b.indb", "book"}, {"d.indd", "document"}, {"dangling.indd", "document"}, {"b.pdf", "pdf"},
                         {"e.indd", "document"}, {"e.pdf", "pdf"}});
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  for (const char* name : names) {
    EXPECT_EQ(ReadBytes(outside + "/" + name), std::string("kept ") + name) << name;
    EXPECT_FALSE(fs::is_symlink(Path(name))) << name;
  }
  EXPECT_FALSE(fs::exists(outside + "/nothing-there.indd"));
  EXPECT_EQ(MarkerOf(Path("d.indd")), "d");
  EXPECT_EQ(MarkerOf(Path("dangling.indd")), "x");
  EXPECT_FALSE(fs::exists(Path("tmpDocXml1.xml"))) << "the temporary file goes when the run ends";
  bool traced = false;
  for (const PMString& trace : log.Traces())
    traced = traced || U8(trace).find("document " + Path("d.indd") + " was a symbolic link to " + outside +
                                      "/d.indd; the link is replaced by the file written") != std::string::npos;
  EXPECT_TRUE(traced);
  fs::remove_all(outside);
}

// Paths are compared as the files they name: a picture named through a link in the publish folder
// is the file the link leads to, so a document of that file's name is written beside it.
TEST_F(PublishDataSafetyTest, APictureNamedThroughALinkIsTheFileItLeadsTo) {
  const std::string kept = Write("d.indd", "not a picture");
  std::filesystem::create_symlink(kept, Path("alias.png"));
  WritePublish("", R"(<Book><Documents><Document DocFilename="d.indd" Marker="d"><Pages><Page>)"
                   R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc="alias.png"/></ImageFrame>)"
                   R"(</Page></Pages></Document></Documents></Book>)");
  PublishLog log;
  const std::vector<std::string> results = Run(Path("publish.xml"), log);
  CheckResults(results, {{"d-2.indd", "document"}});
  EXPECT_EQ(MarkerOf(Path("d-2.indd")), "d");
  EXPECT_EQ(ReadBytes(kept), "not a picture") << "the file the picture's link leads to is never written";
  EXPECT_TRUE(Logged(log, "document " + Path("d.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
}

// A folder that holds many of the run's pictures is read once for them: a link among them is
// still the file it leads to, and a picture that is missing is still the name no output takes.
TEST_F(PublishDataSafetyTest, AmongManyPicturesOfAFolderALinkAndAMissingOneAreStillInputs) {
  const std::string kept = Write("d.indd", "not a picture");
  std::filesystem::create_symlink(kept, Path("alias.png"));
  std::string frames;
  for (int k = 0; k < 24; ++k) {
    const std::string name = "p" + std::to_string(k) + ".png";
    host::WriteImageFile(Path(name), host::TestImage::kPng, 8, 8);
    frames += R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc=")" + name + R"("/></ImageFrame>)";
  }
  frames += R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc="alias.png"/></ImageFrame>)";
  frames += R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc="gone.indd"/></ImageFrame>)";
  WritePublish("", R"(<Book><Documents><Document DocFilename="d.indd" Marker="d"><Pages><Page>)" + frames +
                       R"(</Page></Pages></Document><Document DocFilename="gone.indd" Marker="g"/></Documents></Book>)");
  PublishLog log;
  const std::vector<std::string> results = Run(Path("publish.xml"), log);
  CheckResults(results, {{"d-2.indd", "document"}, {"gone-2.indd", "document"}});
  EXPECT_EQ(ReadBytes(kept), "not a picture") << "the file the picture's link leads to is never written";
  EXPECT_TRUE(Logged(log, "document " + Path("d.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
  EXPECT_TRUE(Logged(log, "document " + Path("gone.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
}

// Pictures in two folders that each hold many of them: each folder is read for its own names, so a
// link among the pictures of the one is still the file it leads to, a picture's name looked for in
// the other (where it is missing) is still a name no output takes, and a name that is neither
// stays free.
TEST_F(PublishDataSafetyTest, PicturesOfTwoFoldersAreEachTheInputsOfTheirOwnFolder) {
  const std::string kept = Write("d.indd", "not a picture");
  std::filesystem::create_directories(Path("sub"));
  std::filesystem::create_symlink(kept, Path("sub/alias.png"));
  std::string frames;
  for (int k = 0; k < 20; ++k) {
    // Pictures named as documents are (a server names its files as it likes): a document of such a
    // name would take them.
    const std::string inSub = "sub/p" + std::to_string(k) + ".indd", here = "q" + std::to_string(k) + ".indd";
    host::WriteImageFile(Path(inSub), host::TestImage::kPng, 8, 8);
    host::WriteImageFile(Path(here), host::TestImage::kPng, 8, 8);
    for (const std::string& name : {inSub, here})
      frames += R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc=")" + name + R"("/></ImageFrame>)";
  }
  frames += R"(<ImageFrame X="10" Y="10" Width="20" Height="20"><Image LowResSrc="sub/alias.png"/></ImageFrame>)";
  WritePublish("", R"(<Book><Documents><Document DocFilename="d.indd" Marker="d"><Pages><Page>)" + frames +
                       R"(</Page></Pages></Document><Document DocFilename="p3.indd" Marker="p"/>)"
                       R"(<Document DocFilename="r3.indd" Marker="r"/></Documents></Book>)");
  PublishLog log;
  const std::vector<std::string> results = Run(Path("publish.xml"), log);
  CheckResults(results, {{"d-2.indd", "document"}, {"p3-2.indd", "document"}, {"r3.indd", "document"}});
  EXPECT_EQ(MarkerOf(Path("d-2.indd")), "d");
  EXPECT_EQ(MarkerOf(Path("p3-2.indd")), "p");
  EXPECT_EQ(MarkerOf(Path("r3.indd")), "r");
  EXPECT_EQ(ReadBytes(kept), "not a picture") << "the file the picture's link leads to is never written";
  EXPECT_TRUE(Logged(log, "document " + Path("d.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
  EXPECT_TRUE(Logged(log, "document " + Path("p3.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
  EXPECT_FALSE(Logged(log, "document " + Path("r3.indd") + " would overwrite")) << Errors(log);
}

// A picture's source is an input wherever its attribute stands in the tag, after values that
// hold markup characters or the attribute's name; the name written in a value or in text names
// no input.
TEST_F(PublishDataSafetyTest, APictureSourceAfterValuesHoldingMarkupIsAnInputAndTextNamesNone) {
  WritePublish("", R"(<Book><Documents><Document DocFilename="d.indd" Marker="d"><Pages><Page>)"
                   R"(<ImageFrame X="10" Y="10" Width="20" Height="20">)"
                   R"(<Image Note="a > b < c ResSrc" HighResSrc="hi.indd"/></ImageFrame>)"
                   R"(<ImageFrame X="10" Y="10" Width="20" Height="20">)"
                   R"(<Image Note='LowResSrc="no.indd"' LowResSrc="lo.indd"/></ImageFrame>)"
                   R"(<TextFrame X="10" Y="40" Width="20" Height="20"><ParagraphStyle>LowResSrc="text.indd"</ParagraphStyle></TextFrame>)"
                   R"(</Page></Pages></Document>)"
                   R"(<Document DocFilename="hi.indd" Marker="h"/><Document DocFilename="lo.indd" Marker="l"/>)"
                   R"(<Document DocFilename="no.indd" Marker="n"/><Document DocFilename="text.indd" Marker="t"/>)"
                   R"(</Documents></Book>)");
  PublishLog log;
  const std::vector<std::string> results = Run(Path("publish.xml"), log);
  CheckResults(results, {{"d.indd", "document"},
                         {"hi-2.indd", "document"},
                         {"lo-2.indd", "document"},
                         {"no.indd", "document"},
                         {"text.indd", "document"}});
  EXPECT_EQ(MarkerOf(Path("hi-2.indd")), "h");
  EXPECT_EQ(MarkerOf(Path("lo-2.indd")), "l");
  EXPECT_EQ(MarkerOf(Path("no.indd")), "n");
  EXPECT_EQ(MarkerOf(Path("text.indd")), "t");
  EXPECT_TRUE(Logged(log, "document " + Path("hi.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
  EXPECT_TRUE(Logged(log, "document " + Path("lo.indd") + " would overwrite an input of the run; written as ")) << Errors(log);
  EXPECT_FALSE(Logged(log, "document " + Path("no.indd") + " would overwrite")) << Errors(log);
  EXPECT_FALSE(Logged(log, "document " + Path("text.indd") + " would overwrite")) << Errors(log);
}

// A comment, a CDATA section, a processing instruction or an attribute value holding Document
// markup changes nothing: exactly the real Documents are built, each from its own element.
TEST_F(PublishDataSafetyTest, MarkupInCommentsAndCdataNeitherAddsNorLosesDocuments) {
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", R"(<Book><Documents>)"
                       R"(<!-- <Document DocFilename="ghost.indd" Marker="ghost"> -->)"
                       R"(<Document DocFilename="real.indd" Marker="real"/>)"
                       R"(<Document DocFilename="text.indd" Marker="text"><Pages><Page>)"
                       R"(<TextFrame Z-Index="0" X="50" Y="50" Width="90" Height="40"><ParagraphStyle><![CDATA[a </Document> b]]></ParagraphStyle></TextFrame>)"
                       R"(</Page></Pages></Document>)"
                       R"(<?note <Document DocFilename="pi.indd"> ?>)"
                       R"(<Document DocFilename="last.indd" Marker="last" Note="</Document><Document DocFilename='value.indd'>"></Document>)"
                       R"(</Documents></Book>)"),
      log);
  CheckResults(results, {{"real.indd", "document"}, {"text.indd", "document"}, {"last.indd", "document"}});
  EXPECT_EQ(MarkerOf(Path("real.indd")), "real");
  EXPECT_EQ(MarkerOf(Path("text.indd")), "text");
  EXPECT_EQ(MarkerOf(Path("last.indd")), "last");
  EXPECT_NE(Reopen(Path("text.indd")).find("a </Document> b"), std::string::npos) << Reopen(Path("text.indd"));
  for (const char* never : {"ghost.indd", "pi.indd", "value.indd"}) EXPECT_EQ(KindOf(Path(never)), "missing") << never;
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// Generated names come from the decoded attribute: a character reference and UTF-8 give one name,
// with its letters beyond ASCII kept.
TEST_F(PublishDataSafetyTest, GeneratedNamesAreMadeFromDecodedText) {
  PublishLog log;
  const std::vector<std::string> results =
      Run(WritePublish("", "<Book><Documents><Document Name=\"Caf&#233;\" QuorvaneID=\"\xC3\x9C" "1\"/>"
                           "<Document Name=\"Caf\xC3\xA9 &amp; Co\" QuorvaneID=\"&#x2116;2\"/></Documents></Book>"),
          log);
  CheckResults(results, {{"Caf\xC3\xA9_\xC3\x9C" "1.indd", "document"}, {"Caf\xC3\xA9 _ Co_\xE2\x84\x96" "2.indd", "document"}});
}

// ---- What the run does not build as the publish file asks is an error naming it ----------------

// A master document file that lists no swatch and no style of its own: master "A-Body" holds a text
// frame on layer "Text", master "B-Flow" one on layer "flow"; its one page shows "A-Body".
constexpr const char* kBareMaster = R"(<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Text" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="flow" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3">
      <Item uid="13" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="14" kind="textframe" story="100" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="15" layer="4"/>
  </MasterSpread>
  <MasterSpread uid="20" prefix="B" name="Flow">
    <Page uid="21" bounds="0 0 600 800"/>
    <SpreadLayer uid="22" layer="3"/>
    <SpreadLayer uid="23" layer="4">
      <Item uid="24" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="25" kind="textframe" story="101" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="30">
    <Page uid="31" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="32" layer="3"/>
    <SpreadLayer uid="33" layer="4"/>
  </Spread>
  <Story uid="100" text="" frames="14"/>
  <Story uid="101" text="" frames="25"/>
</HostDocument>
)";

// The lines of a picture that start with the text (after their indentation).
std::vector<std::string> LinesStarting(const std::string& picture, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream lines(picture);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '),
                     start.size(), start) == 0)
      found.push_back(line);
  return found;
}

// The picture's lines of the items below the item whose Name tag is name (its frame's content).
std::vector<std::string> ContentOf(const std::string& picture, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(picture);
  size_t depth = std::string::npos;
  for (std::string line; std::getline(in, line);) {
    const size_t indent = line.find_first_not_of(' ');
    if (depth != std::string::npos) {
      if (indent == std::string::npos || indent <= depth) break;
      lines.push_back(line);
    } else if (line.find("Name=\"" + name + "\"") != std::string::npos && line.find('<') == std::string::npos) {
      depth = indent;
    }
  }
  return lines;
}

// A Flow whose master the document lacks, or whose master has no frame on layer "flow", or that
// names no master, places its text on no page: each is an error naming the flow and the master,
// while a Flow whose master has the frame is poured and names nothing.
TEST_F(PublishDataSafetyTest, FlowTextPlacedOnNoPageIsAnErrorNamingTheFlowAndItsMaster) {
  Write("master.indd", kBareMaster);
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", R"(<Book><Documents><Document MasterFilename="master.indd" DocFilename="flows.indd"><Flows>)"
                       R"(<Flow MasterPrefix="B" MasterBase="Flow"><ParagraphStyle>poured text</ParagraphStyle></Flow>)"
                       R"(<Flow MasterPrefix="A" MasterBase="Body"><ParagraphStyle>body text</ParagraphStyle></Flow>)"
                       R"(<Flow MasterPrefix="Z" MasterBase="Missing" QuorvaneID="f-3"><ParagraphStyle>lost text</ParagraphStyle></Flow>)"
                       R"(<Flow><ParagraphStyle>no master text</ParagraphStyle></Flow>)"
                       R"(</Flows></Document></Documents></Book>)"),
      log);
  CheckResults(results, {{"flows.indd", "document"}});
  const std::string picture = Reopen(Path("flows.indd"));
  std::string stories;
  for (const std::string& line : LinesStarting(picture, "story ")) stories += line + "\n";
  EXPECT_NE(stories.find("poured text"), std::string::npos) << picture;
  for (const char* lost : {"body text", "lost text", "no master text"}) EXPECT_EQ(stories.find(lost), std::string::npos) << lost;
  for (const char* error : {"Flow 2 names the master \"A-Body\", which has no frame on layer \"flow\"; its text is placed on no page.",
                            "Flow 3 QuorvaneID=\"f-3\" names the master \"Z-Missing\", which the document lacks; its text is "
                            "placed on no page.",
                            "Flow 4 names no master (it needs MasterPrefix and MasterBase); its text is placed on no page."})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  EXPECT_FALSE(Logged(log, "Flow 1")) << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 3) << Errors(log);
}

// A picture file that is no picture (text, a PNG or JPEG cut short, one larger than the host reads,
// an empty file, a folder, a missing file) leaves its frame empty, but the frame is built with its
// attributes and tags, and the run names the file and why it was not placed, as the host's reader
// found it. A whole picture beside them is placed.
TEST_F(PublishDataSafetyTest, APictureThatIsNoPictureLeavesItsFrameBuiltEmptyAndIsAnErrorSayingWhy) {
  host::WriteImageFile(Path("whole.png"), host::TestImage::kPng, 40, 20);
  const std::string png = ReadBytes(host::WriteImageFile(Path("source.png"), host::TestImage::kPng, 300, 200));
  const std::string jpeg = ReadBytes(host::WriteImageFile(Path("source.jpg"), host::TestImage::kJpeg, 300, 200));
  Write("cut.png", png.substr(0, png.size() / 2));
  Write("cut.jpg", jpeg.substr(0, 24));
  host::WriteBytes(Path("huge.png"), host::EncodePngClaiming(9000, 9000));
  Write("text.png", "this is no picture");
  Write("empty.png", "");
  std::filesystem::create_directory(Path("folder.png"));
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"text.png", "it is no image the host reads (PNG or JPEG)"},
      {"cut.png", "its PNG data is damaged or cut short ("},
      {"cut.jpg", "its JPEG data is damaged or cut short ("},
      {"huge.png", "it is 9000 x 9000 pixels, more than the host reads (at most 30000 a side and 40 million pixels)"},
      {"empty.png", "it is empty (0 bytes)"},
      {"folder.png", "it is a folder"},
      {"gone.png", "it does not exist"},
  };
  std::string items = R"(<ImageFrame Z-Index="0" X="30" Y="30" Width="20" Height="20" Name="f-whole" QuorvaneMediaID="m-whole">)"
                      R"(<Image LowResSrc="whole.png"/></ImageFrame>)";
  int z = 0;
  for (const auto& c : cases) {
    ++z;
    items += "<ImageFrame Z-Index=\"" + std::to_string(z) + "\" X=\"" + std::to_string(30 * (z + 1)) +
             "\" Y=\"30\" Width=\"20\" Height=\"20\" Stroke=\"Black\" Name=\"f-" + c.name + "\" QuorvaneMediaID=\"m-" +
             c.name + "\"><Image LowResSrc=\"" + c.name + "\"/></ImageFrame>";
  }
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", "<Book><Documents><Document DocFilename=\"pictures.indd\"><Pages><Page>" + items +
                           "</Page></Pages></Document></Documents></Book>"),
      log);
  CheckResults(results, {{"pictures.indd", "document"}});
  const std::string picture = Reopen(Path("pictures.indd"));
  ASSERT_EQ(ContentOf(picture, "f-whole").size(), 1u) << picture;
  EXPECT_NE(ContentOf(picture, "f-whole")[0].find("image "), std::string::npos) << picture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string frame = ItemLine(picture, std::string("f-") + c.name);
    EXPECT_NE(frame.find(std::string("QuorvaneMediaID=\"m-") + c.name + "\""), std::string::npos) << picture;
    EXPECT_NE(frame.find("stroke=Black"), std::string::npos) << frame;
    EXPECT_TRUE(ContentOf(picture, std::string("f-") + c.name).empty()) << picture;
    EXPECT_TRUE(Logged(log, std::string("Image LowResSrc=\"") + c.name + "\"")) << Errors(log);
    EXPECT_TRUE(Logged(log, std::string(" not placed: ") + c.why)) << Errors(log);
  }
  EXPECT_EQ(log.ErrorCount(), static_cast<int32>(std::size(cases))) << Errors(log);
}

// A picture is found wherever its Image element stands among the frame's children: after a caption
// in an ImageFrame, late in a graphic Inline. With UseHighRes and no HighResSrc the LowResSrc is
// placed, with an error saying so. A frame left empty (its Image names no source, a graphic Inline
// has no Image) is an error saying why; an empty source asks for an empty frame.
TEST_F(PublishDataSafetyTest, APictureIsPlacedWhereverItsImageStandsAndAFrameLeftEmptyIsAnError) {
  host::WriteImageFile(Path("a.png"), host::TestImage::kPng, 40, 20);
  const std::string items =
      R"(<ImageFrame Z-Index="0" X="30" Y="30" Width="20" Height="20" Name="f-captioned">)"
      R"(<Caption>Chair</Caption><Image LowResSrc="a.png"/></ImageFrame>)"
      R"(<ImageFrame Z-Index="1" X="60" Y="30" Width="20" Height="20" Name="f-no-source"><Image Name="x"/></ImageFrame>)"
      R"(<ImageFrame Z-Index="2" X="90" Y="30" Width="20" Height="20" Name="f-asked-empty"><Image LowResSrc=""/></ImageFrame>)"
      R"(<TextFrame Z-Index="3" X="30" Y="100" Width="100" Height="60" Name="t-inline"><ParagraphStyle>x)"
      R"(<Inline Type="Graphic" Width="10" Height="10" Name="g-late"><Caption>c</Caption><Image LowResSrc="a.png"/></Inline>)"
      R"(<Inline Type="Graphic" Width="10" Height="10" Name="g-none"><Caption>c</Caption></Inline>)"
      R"(</ParagraphStyle></TextFrame>)";
  const std::string highRes =
      R"(<ImageFrame Z-Index="0" X="30" Y="30" Width="20" Height="20" Name="f-low-only"><Image LowResSrc="a.png"/></ImageFrame>)";
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", "<Book><Documents><Document DocFilename=\"low.indd\"><Pages><Page>" + items +
                           "</Page></Pages></Document></Documents></Book>"
                           "<Book UseHighRes=\"True\"><Documents><Document DocFilename=\"high.indd\"><Pages><Page>" +
                           highRes + "</Page></Pages></Document></Documents></Book>"),
      log);
  CheckResults(results, {{"low.indd", "document"}, {"high.indd", "document"}});
  const std::string low = Reopen(Path("low.indd"));
  const std::string high = Reopen(Path("high.indd"));
  const auto placed = [](const std::string& picture, const char* name) {
    const std::vector<std::string> content = ContentOf(picture, name);
    return !content.empty() && content[0].find("image ") != std::string::npos;
  };
  EXPECT_TRUE(placed(low, "f-captioned")) << low;
  EXPECT_TRUE(placed(low, "g-late")) << low;
  EXPECT_TRUE(placed(high, "f-low-only")) << high;
  for (const char* empty : {"f-no-source", "f-asked-empty", "g-none"}) {
    EXPECT_NE(ItemLine(low, empty), "") << empty << "\n" << low;
    EXPECT_FALSE(placed(low, empty)) << empty << "\n" << low;
  }
  const std::vector<std::string> expected = {
      "LowResSrc: Image has no LowResSrc; its frame stays empty",
      "Image: Inline Name=\"g-none\" of Type \"Graphic\" has no Image element; its frame stays empty",
      "HighResSrc: Image has no HighResSrc; LowResSrc=\"a.png\" is placed in its stead",
  };
  ASSERT_EQ(log.ErrorCount(), static_cast<int32>(expected.size())) << Errors(log);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(U8(log.ErrorMessage(i)), expected[i]) << Errors(log);
}

// Every number the builders read is refused, with an error naming the element, the attribute and
// the text, when it is no number or one the host does not take; the document is built without it.
TEST_F(PublishDataSafetyTest, NumbersTheHostDoesNotTakeAreRefusedWithAnErrorNamingThem) {
  PublishLog log;
  std::string documents;
  const char* const sizes[] = {"1e308", "0", "-50", "0x10", "2,5e2"};
  for (size_t i = 0; i < std::size(sizes); ++i)
    documents += "<Document DocFilename=\"size-" + std::to_string(i) + ".indd\" PageWidth=\"" + sizes[i] +
                 "\" PageHeight=\"500\"/>";
  documents +=
      R"(<Document DocFilename="items.indd"><Palette><Colors>)"
      R"(<Swatch Name="Hot"><Mode>RGB</Mode><Red>300</Red><Green>0</Green><Blue>0</Blue></Swatch></Colors></Palette>)"
      R"(<Layers><Layer><Name>Art</Name><Z-Index>top</Z-Index></Layer></Layers>)"
      R"(<Styles><ParagraphStyles><Style Stylename="Tabbed"><Tabs><Tab LeaderCount="1" Position="wide" Alignment="0" )"
      R"(AlignToChar="46"/><Tab Alignment="1"/></Tabs><Bullets BulletChar="dot">Bulleted</Bullets></Style></ParagraphStyles></Styles><Pages><Page>)"
      R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="r" Background="Black" FillTint="1e308" )"
      R"(Stroke="Black" StrokeTint="-5" StrokeThickness="1e308" CornerRadius="1e308" Opacity="150"/>)"
      R"(<TextFrame Z-Index="1" X="200" Y="200" Width="200" Height="100" Name="t"><ParagraphStyle>big )"
      R"(<Format FontSize="1e308">text</Format><Table><Row RowMin="1e308"><Cell ColWidth="-3"/></Row></Table>)"
      R"(</ParagraphStyle></TextFrame></Page>)"
      R"(<Page Width="abc" Height="300" Margin="10|-4|10|10"/>)"
      R"(</Pages></Document>)";
  const std::vector<std::string> results = Run(WritePublish("", "<Book><Documents>" + documents + "</Documents></Book>"), log);
  std::vector<std::pair<std::string, std::string>> expected;
  for (size_t i = 0; i < std::size(sizes); ++i) expected.emplace_back("size-" + std::to_string(i) + ".indd", "document");
  expected.emplace_back("items.indd", "document");
  CheckResults(results, expected);
  for (const char* size : sizes) {
    const std::string error = std::string("Document PageWidth=\"") + size +
                              "\" is no page length from 0.001 to 1000000000 points; the document keeps its page width";
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  }
  // The height the file gives is taken, the refused width is the document's own (612 points).
  EXPECT_NE(Reopen(Path("size-0.indd")).find("[-306 0 306 500]"), std::string::npos) << Reopen(Path("size-0.indd"));
  for (const char* error :
       {"FillTint: Rectangle FillTint=\"1e308\" is no tint from 0 to 100 percent; the tint is left as it is",
        "StrokeTint: Rectangle StrokeTint=\"-5\" is no tint from 0 to 100 percent",
        "StrokeThickness: Rectangle StrokeThickness=\"1e308\" is no stroke weight from 0 to 1000 points",
        "CornerRadius: Rectangle CornerRadius=\"1e308\" is no corner radius from 0 to 10000 points",
        "Opacity: Rectangle Opacity=\"150\" is no tint from 0 to 100 percent",
        "FontSize: Format FontSize=\"1e308\" is none of a size above 0 and at most 1296 points; the run keeps its size",
        "Width: Page Width=\"abc\" is no page length from 0.001 to 1000000000 points",
        "Margin: Page Margin=\"10|-4|10|10\": \"-4\" is no distance from 0 to 1000000000 points",
        "Swatch \"Hot\" Red=\"300\" is no RGB component from 0 to 255; the swatch is not made",
        "Layer \"Art\" Z-Index=\"top\" is no whole number; the layer is ordered at Z-Index 0",
        "Table: Row RowMin=\"1e308\" is no distance from 0 to 1000000000 points; the row takes its default",
        "Table: Cell ColWidth=\"-3\" is no distance from 0 to 1000000000 points; the column is 120 points wide",
        "Style \"Tabbed\": Position=\"wide\" is no finite number; it is not set.",
        "Style \"Tabbed\": BulletChar=\"dot\" is no whole number; it is not set.",
        "Style \"Tabbed\": a Tab without Position is left out."})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), static_cast<int32>(std::size(sizes)) + 15) << Errors(log);
  // The item keeps what a new item has where its numbers were refused.
  const std::string rectangle = ItemLine(Reopen(Path("items.indd")), "r");
  EXPECT_EQ(rectangle.find("opacity="), std::string::npos) << rectangle;
  EXPECT_EQ(rectangle.find("weight="), std::string::npos) << rectangle;
}

// A page-item element the builders skip is an error naming it: one of a page-item kind without a
// Z-Index (or with an empty or negative one), one with a Z-Index of no kind the builders build
// (also as a state of a multi-state object), a line of one point and an image frame without its
// Image element; a Layer the document lacks without a Z-Index, or with a negative one, is not made.
// An element of another kind without a Z-Index is no page item and says nothing; the items beside
// them are built.
TEST_F(PublishDataSafetyTest, APageItemTheBuildersSkipIsAnErrorNamingIt) {
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", R"(<Book><Documents><Document DocFilename="skipped.indd"><Layers>)"
                       R"(<Layer><Name>Loose</Name></Layer><Layer><Name>Under</Name><Z-Index>-2</Z-Index></Layer>)"
                       R"(<Layer><Name>Made</Name><Z-Index>1</Z-Index></Layer></Layers><Pages><Page>)"
                       R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="built"/>)"
                       R"(<Rectangle X="50" Y="150" Width="40" Height="40" Name="no-z"/>)"
                       R"(<Ellipse Z-Index="" X="150" Y="150" Width="40" Height="40" QuorvaneID="q-empty"/>)"
                       R"(<Grid><TextFrame Z-Index="-1" X="250" Y="150" Width="40" Height="40"/></Grid>)"
                       R"(<Circle Z-Index="1" X="50" Y="250" Width="40" Height="40" Name="round"/>)"
                       R"(<Line Z-Index="2" Name="dot"><LinePoint PointType="kL" LeftDirPointX="5" LeftDirPointY="5"/></Line>)"
                       R"(<ImageFrame Z-Index="3" X="150" Y="250" Width="40" Height="40" Name="no-image"/>)"
                       R"(<Rectangle Z-Index="4" X="250" Y="250" Width="40" Height="40" Name="multi"><States>)"
                       R"(<Ellipse X="250" Y="250" Width="40" Height="40" Name="state"/><Star Name="star"/></States></Rectangle>)"
                       R"(<Note>no page item</Note>)"
                       R"(</Page></Pages></Document></Documents></Book>)"),
      log);
  CheckResults(results, {{"skipped.indd", "document"}});
  const std::string picture = Reopen(Path("skipped.indd"));
  for (const char* built : {"built", "state"}) EXPECT_NE(ItemLine(picture, built), "") << built << "\n" << picture;
  for (const char* skipped : {"no-z", "round", "dot", "no-image", "star"}) EXPECT_EQ(ItemLine(picture, skipped), "") << skipped;
  for (const char* error :
       {"PageItem: Rectangle Name=\"no-z\" is left out: it has no Z-Index",
        "PageItem: Ellipse QuorvaneID=\"q-empty\" is left out: its Z-Index is empty",
        "PageItem: TextFrame is left out: its Z-Index \"-1\" is negative",
        "PageItem: Circle Name=\"round\" is left out: it is no kind of page item the builders build (Path, Ellipse, "
        "Rectangle, TextFrame, StickyNote, Line, Polygon or ImageFrame)",
        "PageItem: Line Name=\"dot\" is left out: it has fewer than two usable LinePoint elements",
        "PageItem: ImageFrame Name=\"no-image\" is left out: it has no Image element",
        "PageItem: Star Name=\"star\" is left out: it is no kind of page item",
        "Layer \"Loose\" has no Z-Index; the document lacks the layer, and its Layers element does not make it",
        "Layer \"Under\" has a negative Z-Index; the document lacks the layer, and its Layers element does not make it"})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  EXPECT_FALSE(Logged(log, "PageItem: Note")) << Errors(log);
  EXPECT_FALSE(Logged(log, "Made")) << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 9) << Errors(log);
}

// A text that names none of its attribute's values, compared as its reader compares it, is an
// error naming the element, the attribute and the text, the values it may take and what the item
// has instead; the item is built. The same values spelt right (also in another case where the
// reader ignores case) say nothing.
TEST_F(PublishDataSafetyTest, AValueThatNamesNoneOfItsAttributesValuesIsAnErrorSayingWhatIsUsed) {
  host::WriteImageFile(Path("a.png"), host::TestImage::kPng, 40, 20);
  const std::string wrong =
      R"(<Page Transition="Spin" Speed="warp"><Rectangle Z-Index="0" X="20" Y="20" Width="20" Height="20" Name="r" Transparency="Multiplyy" )"
      R"(CornerType="Round" LEnd="Arrow" WMode="9"/>)"
      R"(<ImageFrame Z-Index="1" X="60" Y="20" Width="20" Height="20" Name="i" Scaling="Fit"><Image LowResSrc="a.png"/></ImageFrame>)"
      R"(<Path Z-Index="2" Name="p"><LinePoint PointType="kL" LeftDirPointX="0" LeftDirPointY="0"/>)"
      R"(<LinePoint PointType="kX" LeftDirPointX="5" LeftDirPointY="5"/><LinePoint PointType="kL" LeftDirPointX="9" LeftDirPointY="0"/></Path>)"
      R"(<TextFrame Z-Index="3" X="100" Y="100" Width="80" Height="80" Name="t" VerticalAlignment="Center"><ParagraphStyle>x)"
      R"(<Inline Type="Rectangle" Position="Floating" Width="5" Height="5"/>)"
      R"(<Table RepeatHeader="Always"><Row StartRow="Later" RowHeight="Tall"><Cell/></Row></Table></ParagraphStyle></TextFrame></Page>)";
  const std::string right =
      R"(<Page Transition="fade" Speed="FAST"><Rectangle Z-Index="0" X="20" Y="20" Width="20" Height="20" Name="r2" Transparency="Multiply" )"
      R"(CornerType="Rounded|None|Inset|None" LEnd="triangle" WMode="2"/>)"
      R"(<ImageFrame Z-Index="1" X="60" Y="20" Width="20" Height="20" Name="i2" Scaling="fit content to frame"><Image LowResSrc="a.png"/></ImageFrame>)"
      R"(<TextFrame Z-Index="3" X="100" Y="100" Width="80" Height="80" Name="t2" VerticalAlignment="Bottom"><ParagraphStyle>x)"
      R"(<Inline Type="Rectangle" Position="AboveLine" Width="5" Height="5"/>)"
      R"(<Table RepeatHeader="EveryTextColumn"><Row StartRow="AnyWhere" RowHeight="Exactly"><Cell/></Row></Table></ParagraphStyle></TextFrame></Page>)";
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", "<Book><Documents><Document DocFilename=\"values.indd\"><Styles><ParagraphStyles>"
                       "<Style Stylename='Body'><HorizontalAlignment>middle</HorizontalAlignment><Case>Caps</Case></Style>"
                       "<Style Stylename='Fine'><HorizontalAlignment>center</HorizontalAlignment><Case>All</Case></Style>"
                       "</ParagraphStyles></Styles><Pages>" + wrong + right + "</Pages></Document></Documents></Book>"),
      log);
  CheckResults(results, {{"values.indd", "document"}});
  const std::string picture = Reopen(Path("values.indd"));
  for (const char* built : {"r", "i", "p", "t", "r2", "i2", "t2"}) EXPECT_NE(ItemLine(picture, built), "") << built;
  for (const char* error :
       {"Transition: Page Transition=\"Spin\" is none of None, Blinds, Box, Comb, Cover, Dissolve, Fade, PageTurn, Push, "
        "Split, Uncover, Wipe, ZoomIn and ZoomOut; the page has no transition",
        "Speed: Page Speed=\"warp\" is none of Slow, Medium and Fast; the transition is medium fast",
        "Transparency: Rectangle Transparency=\"Multiplyy\" is none of the host's blend modes",
        "CornerType: Rectangle CornerType=\"Round\" is none of None, Rounded, Inverse Rounded, Inset, Bevel and Fancy",
        "LEnd: Rectangle LEnd=\"Arrow\" is none of None, Simple, SimpleWide, Triangle, TriangleWide, Barbed, Curved, "
        "Circle, CircleSolid, Square, SquareSolid and Bar; that end has no arrowhead",
        "WMode: Rectangle WMode=\"9\" is none of the codes 0 to 8; the wrap mode is 0",
        "Scaling: ImageFrame Scaling=\"Fit\" is none of AsIs, None, Center Content",
        "PointType: LinePoint PointType=\"kX\" is none of kL, kCS and kCK; the point is left out",
        "VerticalAlignment: TextFrame VerticalAlignment=\"Center\" is none of Top, Middle, Bottom and Justify; the frame "
        "keeps its vertical justification",
        "Position: Inline Position=\"Floating\" is none of Inline, Custom and AboveLine; the object is inline",
        "Table: Table RepeatHeader=\"Always\" is none of EveryTextColumn, OncePerFrame and OncePerPage",
        "Table: Row StartRow=\"Later\" is none of Anywhere, NextColumn",
        "Table: Row RowHeight=\"Tall\" is none of AtLeast and Exactly",
        "Style \"Body\": HorizontalAlignment=\"middle\" is none of left, center, right, justify full",
        "Style \"Body\": Case=\"Caps\" is none of Normal, SmallLowerCase, All and SmallEverything; the first is set."})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 15) << Errors(log);
}

// Every True/False attribute of a page item, a story, a table row, an inline object, a style, a
// layer and the Document reads by one rule: its two words ("True"/"False"; "Yes"/"No" for the
// anchoring flags, "1"/"0" for the wrap flags) as its reader compares them. Any other word takes
// the default and is an error naming the element, the attribute, the text and what was used
// instead; the words themselves read without a word.
TEST_F(PublishDataSafetyTest, ATrueFalseAttributeOfAnItemOrTheDocumentReadsByOneRule) {
  // Each case: the attribute as the wrong half writes it, as the right half writes it, and the error of the
  // wrong one. The fragments below place them.
  struct Case {
    const char* wrong;
    const char* right;
    const char* error;
  };
  const Case cases[] = {
      {"Shuffle=\"yes\"", "Shuffle=\"true\"",
       "Document Shuffle=\"yes\" is neither True nor False; the host may not shuffle the pages"},
      {"WaterMark=\"yes\"", "", "Document WaterMark=\"yes\" is neither True nor False; no watermark is shown"},
      {"ContNr=\"no\"", "ContNr=\"False\"", "Page ContNr=\"no\" is neither True nor False; the numbering continues"},
      {"<Visible>yes</Visible>", "<Visible>TRUE</Visible>",
       "Layer \"Art\" Visible=\"yes\" is neither True nor False; the layer is hidden"},
      {"<Printable>no</Printable>", "<Printable>false</Printable>",
       "Layer \"Art\" Printable=\"no\" is neither True nor False; the layer does not print"},
      {"<BalanceLines>yes</BalanceLines>", "<BalanceLines>TRUE</BalanceLines>",
       "Style \"Body\": BalanceLines=\"yes\" is neither True nor False; it is set to False."},
      {"Lock=\"yes\"", "Lock=\"True\"", "Lock: Rectangle Lock=\"yes\" is neither True nor False; the item is not locked"},
      {"CtoBtn=\"1\"", "CtoBtn=\"false\"",
       "CtoBtn: Rectangle CtoBtn=\"1\" is neither True nor False; no button is made; the States make a multi-state object"},
      {"WMode=\"1\" WInvert=\"yes\"", "WMode=\"1\" WInvert=\"1\"",
       "WInvert: Rectangle WInvert=\"yes\" is neither 1 nor 0; the wrap is not inverted"},
      {"Closed=\"1\"", "Closed=\"true\"", "Closed: Path Closed=\"1\" is neither True nor False; the path is open"},
      {"BalCols=\"on\" HLink=\"ja\" WIgnore=\"True\"", "BalCols=\"FALSE\" HLink=\"true\" WIgnore=\"0\"",
       "BalCols: TextFrame BalCols=\"on\" is neither True nor False; the frame's columns stay as they are"},
      {"", "", "HLink: TextFrame HLink=\"ja\" is neither True nor False; the item is no hyperlink source"},
      {"", "", "WIgnore: TextFrame WIgnore=\"True\" is neither 1 nor 0; the frame's text wraps around other items"},
      {"Bold=\"yes\"", "Bold=\"True\"", "Bold: Format Bold=\"yes\" is neither True nor False; the text's style decides"},
      {"PreventManualPositioning=\"True\"", "PreventManualPositioning=\"yES\"",
       "PreventManualPositioning: Inline PreventManualPositioning=\"True\" is neither Yes nor No; the object may be "
       "moved by hand"},
      {"KeepWithNext=\"maybe\"", "KeepWithNext=\"True\"",
       "Table: Row KeepWithNext=\"maybe\" is neither True nor False; the row is not kept with the next"},
  };
  const auto document = [&cases](bool wrong) {
    const auto at = [&](size_t i) { return std::string(wrong ? cases[i].wrong : cases[i].right); };
    const std::string name = wrong ? "wrong" : "right";
    return "<Document DocFilename=\"" + name + ".indd\" " + at(0) + " " + at(1) +
           "><Styles><ParagraphStyles><Style Stylename=\"Body\">" + at(5) +
           "</Style></ParagraphStyles></Styles><Layers><Layer><Name>Art</Name><Z-Index>1</Z-Index>" + at(3) + at(4) +
           "</Layer></Layers><Pages><Page Number=\"1\" " + at(2) + ">" +
           "<Rectangle Z-Index=\"0\" X=\"20\" Y=\"20\" Width=\"20\" Height=\"20\" Name=\"r\" " + at(6) + " " + at(7) +
           " " + at(8) + "/>" +
           "<Path Z-Index=\"1\" Name=\"p\" " + at(9) +
           "><LinePoint PointType=\"kL\" LeftDirPointX=\"0\" LeftDirPointY=\"0\"/><LinePoint PointType=\"kL\" "
           "LeftDirPointX=\"9\" LeftDirPointY=\"0\"/><LinePoint PointType=\"kL\" LeftDirPointX=\"9\" "
           "LeftDirPointY=\"9\"/></Path>" +
           "<TextFrame Z-Index=\"2\" X=\"100\" Y=\"100\" Width=\"80\" Height=\"80\" Name=\"t\" " + at(10) +
           "><ParagraphStyle>x<Format " + at(13) + ">y</Format><Inline Type=\"Rectangle\" Width=\"5\" Height=\"5\" " +
           at(14) + "/><Table><Row " + at(15) +
           "><Cell/></Row></Table></ParagraphStyle></TextFrame></Page></Pages></Document>";
  };
  PublishLog log;
  const std::vector<std::string> results =
      Run(WritePublish("", "<Book><Documents>" + document(true) + document(false) + "</Documents></Book>"), log);
  CheckResults(results, {{"wrong.indd", "document"}, {"right.indd", "document"}});
  // What the words ask for is done; what the other texts ask for is the default.
  EXPECT_EQ(ItemLine(Reopen(Path("wrong.indd")), "r").find("position-locked"), std::string::npos);
  EXPECT_NE(ItemLine(Reopen(Path("right.indd")), "r").find("position-locked"), std::string::npos);
  for (const Case& c : cases) EXPECT_TRUE(Logged(log, c.error)) << c.error << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), static_cast<int32>(std::size(cases))) << Errors(log);
}

// A Type that is none of the four (a blank after "dynamic") builds nothing of the Document: the run
// says so, naming the attribute and its text and what the listed file holds instead.
TEST_F(PublishDataSafetyTest, ATypeThatIsNoneOfTheFourIsAnErrorSayingWhatWasBuiltInstead) {
  Write("master.indd", kBareMaster);
  PublishLog log;
  const std::vector<std::string> results =
      Run(WritePublish("", R"(<Book><Documents>)"
                           R"(<Document DocFilename="typo.indd" Type="dynamic "><Pages><Page>)"
                           R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="never"/></Page></Pages></Document>)"
                           R"(<Document Name="mastered" MasterFilename="master.indd" Type="Dinamic"/>)"
                           R"(<Document DocFilename="built.indd" Type="dynamic"><Pages><Page>)"
                           R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="built"/></Page></Pages></Document>)"
                           R"(</Documents></Book>)"),
          log);
  ASSERT_EQ(results.size(), 3u);
  CheckResults(results, {{"typo.indd", "document"}, {results[1].substr(results[1].rfind('/') + 1), "document"},
                         {"built.indd", "document"}});
  EXPECT_EQ(ItemLine(Reopen(Path("typo.indd")), "never"), "");
  EXPECT_NE(ItemLine(Reopen(Path("built.indd")), "built"), "");
  const std::string typo = "Document DocFilename=\"typo.indd\": Type=\"dynamic \" is none of Dynamic, Static, "
                           "TableOfContents and Index; nothing of the Document was built, and " +
                           Path("typo.indd") + " holds the default document, one empty page.";
  EXPECT_TRUE(Logged(log, typo)) << typo << "\n" << Errors(log);
  const std::string mastered = "Document Name=\"mastered\": Type=\"Dinamic\" is none of Dynamic, Static, TableOfContents "
                               "and Index; nothing of the Document was built, and " +
                               results[1] + " holds its master as it was opened.";
  EXPECT_TRUE(Logged(log, mastered)) << mastered << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 2) << Errors(log);
}

// A document made from a master file that lists no swatch has the host's standard swatches, so
// Stroke="Black" is black; a swatch or style name the document lacks is an error saying what is
// used instead.
TEST_F(PublishDataSafetyTest, StandardSwatchesAreThereAndANameTheDocumentLacksIsAnError) {
  Write("master.indd", kBareMaster);
  PublishLog log;
  const std::vector<std::string> results = Run(
      WritePublish("", R"(<Book><Documents><Document MasterFilename="master.indd" DocFilename="form.indd"><Pages><Page>)"
                       R"(<Rectangle Z-Index="0" X="50" Y="50" Width="40" Height="40" Name="box" Stroke="Black" Background="Paper"/>)"
                       R"(<Rectangle Z-Index="1" X="150" Y="50" Width="40" Height="40" Name="typo" Stroke="Blak" ObjectStyle="Boxes" )"
                       R"(Animation="Spin Wildly"/>)"
                       R"(<TextFrame Z-Index="2" X="200" Y="300" Width="200" Height="100" Name="t">)"
                       R"(<ParagraphStyle Style="Heading">Order form<CharacterStyle Style="Strong">now</CharacterStyle>)"
                       R"(<Inline Type="Text" Width="30" Height="10" ParagraphStyle="Caption"><ParagraphStyle>note</ParagraphStyle>)"
                       R"(</Inline></ParagraphStyle>)"
                       R"(<ParagraphStyle>plain</ParagraphStyle></TextFrame>)"
                       R"(</Page></Pages></Document></Documents></Book>)"),
      log);
  CheckResults(results, {{"form.indd", "document"}});
  const std::string picture = Reopen(Path("form.indd"));
  for (const char* swatch : {"swatch \"None\" space none", "swatch \"Paper\" space CMYK 0 0 0 0", "swatch \"Black\" space CMYK 0 0 0 1",
                             "swatch \"Registration\" space CMYK 1 1 1 1"})
    EXPECT_EQ(LinesStarting(picture, swatch).size(), 1u) << swatch << "\n" << picture;
  const std::string box = ItemLine(picture, "box");
  EXPECT_NE(box.find("stroke=Black"), std::string::npos) << box;
  EXPECT_NE(box.find("fill=Paper"), std::string::npos) << box;
  for (const char* error :
       {"Stroke: Rectangle Stroke=\"Blak\": the document has no swatch \"Blak\"; a new swatch of that name, CMYK "
        "50/50/50/50, is used",
        "ObjectStyle: Rectangle ObjectStyle=\"Boxes\": the document has no object style of that name; the item keeps the "
        "style it has",
        "Style: ParagraphStyle Style=\"Heading\": the document has no paragraph style of that name; a new one with no "
        "attributes of its own, looking as the root style does, is used",
        "Style: CharacterStyle Style=\"Strong\": the document has no character style of that name; a new one with no "
        "attributes of its own, looking as the root style does, is used",
        "ParagraphStyle: Inline ParagraphStyle=\"Caption\": the document has no paragraph style of that name; the frame "
        "is made with the root paragraph style",
        "Animation: Rectangle Animation=\"Spin Wildly\": the host has no motion preset of that name; the item is not "
        "animated",
        // Ten points high, the inline frame takes no line of its text.
        "Document DocFilename=\"form.indd\": the inline text frame in the text of the text frame Name=\"t\" on page 1 "
        "cannot show 4 characters of its story, from \"note\"; that text is on no page and in no PDF"})
    EXPECT_TRUE(Logged(log, error)) << error << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 7) << Errors(log);
}

}  // namespace
