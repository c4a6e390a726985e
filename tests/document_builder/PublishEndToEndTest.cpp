// The publishing run end to end, as scripts/run.sh plays it: the host shell with the plug-in
// logs in to the loopback content server through the plug-in's dialog, downloads the publish XML
// of the demo project with its masters and pictures through the service client, and runs the
// publishing run on it (tools/host-shell/publish.txt). Then the files it wrote are checked: the
// documents reopen as they were built, the book lists them in publish order, the PDFs hold their
// documents' pages, no temporary file is left and the masters are as the server sent them. In
// snapshot mode the same file gives a JPEG of a first page at its resolution and no export.
#include <sys/wait.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IPlugIn.h"
#include "ISession.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "plugin/demo/PublishVerbs.h"
#include "host/Books.h"
#include "host/Documents.h"
#include "host/Images.h"
#include "host/Scripts.h"
#include "tests/InstalledScripts.h"
#include "tests/PdfReading.h"
#include "tests/document_builder/PublishShellFixture.h"
#include "tools/host-shell/HostShell.h"

extern "C" IPlugIn* GetPlugIn();

namespace {

namespace fs = std::filesystem;

using qvtest::OpenDocumentOf;
using qvtest::ReadBytes;

// The page count pdfinfo reads from a PDF; -1 when it reads none.
int PdfPageCount(const std::string& path) {
  const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const size_t at = output.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 6);
}

// The text pdftotext reads from one page of a PDF, in its layout ("" when it reads none).
std::string PdfPageText(const std::string& path, int page) {
  const std::string command =
      "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// The first line of a text that holds more than blanks, without its blanks around.
std::string FirstLine(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(" \t\f");
    if (first == std::string::npos) continue;
    return line.substr(first, line.find_last_not_of(" \t\f") - first + 1);
  }
  return "";
}

// The text of the document's text variable of that name.
std::string VariableText(const UIDRef& document, const char* name) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<ITextVariableTable> table(doc ? doc->GetDocWorkSpace() : UIDRef(), kTextVariableTableIID);
  InterfacePtr<ITextVariableText> text(document.GetDataBase(), table ? table->FindVariable(PMString(name)) : kInvalidUID,
                                       kTextVariableTextIID);
  return text ? text->GetText().GetUTF8String() : "<no variable>";
}

// The story of the document's text frame whose "Name" tag is that name.
UIDRef StoryOfFrameNamed(const UIDRef& document, const char* name) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  for (int32 p = 0; pages && text && p < pages->GetPageCount(); ++p) {
    InterfacePtr<IHierarchy> page(document.GetDataBase(), pages->GetNthPageUID(p), kHierarchyIID);
    InterfacePtr<ISpread> spread(document.GetDataBase(), page ? page->GetSpreadUID() : kInvalidUID, kSpreadIID);
    if (!spread) continue;
    UIDList items(document.GetDataBase());
    spread->GetItemsOnPage(spread->GetPageIndex(pages->GetNthPageUID(p)), &items);
    for (int32 i = 0; i < items.Length(); ++i) {
      InterfacePtr<ITagStore> tags(items.GetRef(i), kTagStoreIID);
      if (tags && tags->GetTag("Name") == PMString(name)) return text->GetStory(items.GetRef(i));
    }
  }
  return UIDRef();
}

int32 PageCount(const UIDRef& document) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  return pages ? pages->GetPageCount() : -1;
}

// A document's picture without its first line, which names the document (a document opened from
// its file takes the file's name, one built from a master kept the master's).
std::string PictureWithoutName(const UIDRef& document) {
  const std::string picture = host::DescribeDocument(document);
  const size_t end = picture.find('\n');
  return end == std::string::npos ? std::string() : picture.substr(end + 1);
}

class PublishEndToEndTest : public qvtest::PublishShellTest {
 protected:
  // The lines of the demo's publishing script up to its log-off, with the server's address.
  std::vector<std::string> ScenarioUpToLogOff() const {
    std::ifstream script(std::string(QV_SOURCE_DIR) + "/tools/host-shell/publish.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line == "logoff") break;
      const size_t server = line.find("@SERVER@");
      if (server != std::string::npos) line.replace(server, 8, fServer.Url());
      lines.push_back(line);
    }
    return lines;
  }

  // The scenario's lines before its first line that starts with the verb given.
  std::vector<std::string> ScenarioBefore(const std::string& verb) const {
    std::vector<std::string> lines = ScenarioUpToLogOff();
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(verb, 0) == 0; });
    lines.erase(at, lines.end());
    return lines;
  }
};

TEST_F(PublishEndToEndTest, TheDemoProjectBecomesDocumentsABookAndPdfsThatReopenAsBuilt) {
  std::ostringstream out;
  HostShell shell(out, fRoot);
  ASSERT_TRUE(shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) << out.str();
  PublishVerbs verbs(shell);
  verbs.AddTo(shell);
  const std::vector<std::string> scenario = ScenarioUpToLogOff();
  ASSERT_FALSE(scenario.empty());
  for (const std::string& line : scenario) ASSERT_TRUE(shell.Run(line)) << out.str();

  // The publish file came through the client into the cache, with what it names beside it.
  ASSERT_FALSE(verbs.Downloaded().empty()) << out.str();
  const fs::path folder = fs::path(verbs.Downloaded()).parent_path();
  EXPECT_EQ(ReadBytes(verbs.Downloaded()),
            ReadBytes(std::string(QV_SOURCE_DIR) + "/tools/content-server/demo-data/files/publish/spring-catalogue.xml"));
  EXPECT_TRUE(verbs.LogErrors().empty()) << out.str();
  // The download lists the files beside the publish file: what it names, not itself.
  {
    const std::string shown = out.str();
    const std::string head = ", beside it:\n";
    const size_t from = shown.find(head);
    ASSERT_NE(from, std::string::npos) << shown;
    const std::string beside = shown.substr(from + head.size(), shown.find("\n> ", from) - from - head.size());
    std::vector<std::string> names;
    std::istringstream lines(beside);
    for (std::string line; std::getline(lines, line);) {
      const size_t name = line.find("/prj-spring/");
      names.push_back(name == std::string::npos ? line : line.substr(name + 12, line.find(" (") - name - 12));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"masters/catalogue-master.indd", "masters/contents-master.indd",
                                                "masters/flow-master.indd", "pictures/chair.png", "pictures/lamp.jpg"}))
        << beside;
  }

  const std::string f = folder.string() + "/";
  // Each PDF is named by its Book for what it holds: the catalogue, the price list, the order form.
  const std::vector<std::string> expected = {
      f + "spring-catalogue.indb", f + "contents.indd",        f + "chairs.indd",     f + "lamps.indd",
      f + "workshop.indd",         f + "spring-catalogue.pdf", f + "price-list.indd", f + "price-list.pdf",
      f + "order-form.indd",       f + "order-form.pdf"};
  EXPECT_EQ(verbs.Results(), expected) << out.str();
  // The run showed its progress under the host's bar, one task per document and export, in the
  // order they were done; the bar offers no cancel and asked the user nothing.
  const std::string seen = out.str();
  const std::string progress =
      "  dialog progress \"Publishing\" | tasks 9 | level 0 | no cancel button\n"
      "  dialog progress task \"Building contents.indd\" | 1/9\n"
      "  dialog progress task \"Building chairs.indd\" | 2/9\n"
      "  dialog progress task \"Building lamps.indd\" | 3/9\n"
      "  dialog progress task \"Building workshop.indd\" | 4/9\n"
      "  dialog progress task \"Exporting the book's PDF spring-catalogue.pdf\" | 5/9\n"
      "  dialog progress task \"Building price-list.indd\" | 6/9\n"
      "  dialog progress task \"Exporting the PDF price-list.pdf\" | 7/9\n"
      "  dialog progress task \"Building order-form.indd\" | 8/9\n"
      "  dialog progress task \"Exporting the PDF order-form.pdf\" | 9/9\n"
      "  dialog progress end \"Publishing\" | done 9 | completed\n";
  EXPECT_NE(seen.find("> publish\n" + progress), std::string::npos) << seen;
  EXPECT_EQ(seen.find("host: "), std::string::npos) << seen;

  // The book holds the first Book's documents in publish order; the other Books made none.
  host::BookFileContents book;
  std::string error;
  ASSERT_TRUE(host::ReadBookFile(f + "spring-catalogue.indb", &book, &error)) << error;
  const std::vector<std::string> bookDocuments = {f + "contents.indd", f + "chairs.indd", f + "lamps.indd",
                                                  f + "workshop.indd"};
  EXPECT_EQ(book.documents, bookDocuments);
  EXPECT_EQ(book.pageOrder, 0);  // PageOrder="Previous": continue from the document before

  // Every document is left open (RequestSender="1"); each reopens from its file as it was built.
  const std::map<std::string, int32> pages = {{"contents.indd", 1}, {"chairs.indd", 2},     {"lamps.indd", 1},
                                              {"workshop.indd", 2}, {"price-list.indd", 1}, {"order-form.indd", 1}};
  std::map<std::string, std::string> built;
  for (const auto& [name, count] : pages) {
    const UIDRef document = OpenDocumentOf(f + name);
    ASSERT_TRUE(document.IsValid()) << name;
    EXPECT_EQ(PageCount(document), count) << name << "\n" << host::DescribeDocument(document);
    built[name] = PictureWithoutName(document);
  }

  // The styles are based as the publish file says: it names no based-on style, so every style the
  // chairs' Styles element made is based on the root style of its kind, which the document has
  // although its master lists none; its text outside CharacterStyle runs carries the root
  // character style (none), the "oak" of its run "Emphasis".
  const UIDRef chairs = OpenDocumentOf(f + "chairs.indd");
  InterfacePtr<IDocument> chairsDocument(chairs, kDocumentIID);
  ASSERT_TRUE(chairsDocument);
  const struct {
    PMIID manager;
    const char* root;
    std::vector<const char*> styles;
  } kinds[] = {{kParaStyleGroupManagerIID, "[No Paragraph Style]", {"Heading", "Body"}},
               {kCharStyleGroupManagerIID, "[None]", {"Emphasis"}},
               {kTableStyleGroupManagerIID, "[Basic Table]", {"Price table"}},
               {kCellStyleGroupManagerIID, "[None]", {"Head cell"}}};
  for (const auto& kind : kinds) {
    InterfacePtr<IStyleGroupManager> styles(chairsDocument->GetDocWorkSpace(), kind.manager);
    ASSERT_TRUE(styles);
    const UID root = styles->GetRootStyleUID();
    EXPECT_EQ(styles->GetStyleName(root).GetUTF8String(), kind.root);
    for (const char* name : kind.styles) {
      InterfacePtr<IStyleInfo> info(chairs.GetDataBase(), styles->FindByName(PMString(name)), kStyleInfoIID);
      ASSERT_TRUE(info) << name;
      EXPECT_EQ(info->GetBasedOn(), root) << name;
    }
  }
  InterfacePtr<ITextModel> chairText(StoryOfFrameNamed(chairs, "Lounge chair text"), kTextModelIID);
  ASSERT_TRUE(chairText);
  const std::u16string lounge = chairText->GetText(0, chairText->TotalLength()).GetUTF16();
  const int32 oak = static_cast<int32>(lounge.find(u"oak"));
  ASSERT_GT(oak, 0);
  EXPECT_EQ(chairText->GetCharacterStyleAt(0).GetUTF8String(), "[None]");
  EXPECT_EQ(chairText->GetCharacterStyleAt(oak).GetUTF8String(), "Emphasis");

  // The book numbers its pages on across its documents (PageOrder "Previous"): the contents take
  // page 1, the chairs 2 and 3, the lamps 4, the workshop 5 and 6. The table of contents' variables
  // name the pages of the book PDF that show the chairs' and the lamps' headings, and the contents
  // page of the PDF shows them.
  const UIDRef contents = OpenDocumentOf(f + "contents.indd");
  const std::string chairsPage = VariableText(contents, "TOC_Chairs"), lampsPage = VariableText(contents, "TOC_Lamps");
  EXPECT_EQ(chairsPage, "2");
  EXPECT_EQ(lampsPage, "4");
  const std::string bookPdf = f + "spring-catalogue.pdf";
  EXPECT_EQ(FirstLine(PdfPageText(bookPdf, std::atoi(chairsPage.c_str()))), "Chairs");
  EXPECT_EQ(FirstLine(PdfPageText(bookPdf, std::atoi(lampsPage.c_str()))), "Lamps");
  const std::string contentsPage = PdfPageText(bookPdf, 1);
  EXPECT_NE(contentsPage.find("Chairs, page " + chairsPage + "\n"), std::string::npos) << contentsPage;
  EXPECT_NE(contentsPage.find("Lamps, page " + lampsPage + "\n"), std::string::npos) << contentsPage;

  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const auto& entry : pages) ASSERT_EQ(documents->CloseDocument(OpenDocumentOf(f + entry.first)), kSuccess);
  for (const auto& [name, count] : pages) {
    const UIDRef document = documents->OpenDocument(IDFile(PMString(f + name)));
    ASSERT_TRUE(document.IsValid()) << name;
    EXPECT_EQ(PictureWithoutName(document), built[name]) << name;
    EXPECT_EQ(documents->CloseDocument(document), kSuccess);
  }

  // What the documents hold: both pictures from the server placed, the story of the flow
  // continued on a second page of its master with each footnote on the page of its reference,
  // and the tables of the price list.
  EXPECT_NE(built["chairs.indd"].find("image "), std::string::npos);
  EXPECT_NE(built["chairs.indd"].find("file " + f + "pictures/chair.png"), std::string::npos) << built["chairs.indd"];
  EXPECT_NE(built["lamps.indd"].find("file " + f + "pictures/lamp.jpg"), std::string::npos) << built["lamps.indd"];
  EXPECT_NE(built["chairs.indd"].find("table "), std::string::npos);
  EXPECT_NE(built["price-list.indd"].find("table "), std::string::npos);
  EXPECT_NE(built["workshop.indd"].find("page 21 \"5\""), std::string::npos) << built["workshop.indd"];
  // One page a spread: the second page on a spread of its own below the first.
  EXPECT_NE(built["workshop.indd"].find("\"6\" [-210 631 210 1226] master 10"), std::string::npos)
      << built["workshop.indd"];
  EXPECT_NE(built["workshop.indd"].find("\"1. Oak from forests within a day's drive.\\r"), std::string::npos);
  EXPECT_NE(built["workshop.indd"].find("\"1. Ask for a sample of the lot.\\r"), std::string::npos);

  // The PDFs hold the pages of what they export: the book's documents in one, the price list and
  // the order form each in its own.
  int32 bookPages = 0;
  for (const std::string& path : bookDocuments) bookPages += pages.at(fs::path(path).filename().string());
  EXPECT_EQ(PdfPageCount(f + "spring-catalogue.pdf"), bookPages);
  EXPECT_EQ(PdfPageCount(f + "price-list.pdf"), pages.at("price-list.indd"));
  EXPECT_EQ(PdfPageCount(f + "order-form.pdf"), pages.at("order-form.indd"));
  // Each PDF is whole: qpdf finds neither an error nor a warning in it.
  for (const char* pdf : {"spring-catalogue.pdf", "price-list.pdf", "order-form.pdf"})
    EXPECT_EQ(pdfread::QpdfProblems(f + pdf), "") << pdf;
  EXPECT_FALSE(fs::exists(f + "price-list-2.pdf"));

  // The workshop's first page in the book's PDF (page 5): the footnote reference after "joined."
  // is set in the character style "Footnote reference" (superscript), so it is drawn smaller than
  // the text and raised above its baseline; the footnote's text keeps the 4-point inset of its
  // frame (the frame's left edge at 60 points on the page).
  const std::vector<pdfread::PdfWord> workshop = pdfread::PdfWords(bookPdf, 5);
  const auto joined = std::find_if(workshop.begin(), workshop.end(), [](const pdfread::PdfWord& word) { return word.text == "joined."; });
  ASSERT_NE(joined, workshop.end());
  ASSERT_NE(joined + 1, workshop.end());
  const pdfread::PdfWord& reference = *(joined + 1);
  EXPECT_EQ(reference.text, "1");
  EXPECT_LT(reference.bottom - reference.top, 0.7 * (joined->bottom - joined->top));
  EXPECT_LT(reference.bottom, joined->bottom - 2);
  const auto marker = std::find_if(workshop.begin(), workshop.end(), [](const pdfread::PdfWord& word) { return word.text == "1."; });
  ASSERT_NE(marker, workshop.end());
  EXPECT_GE(marker->left, 60 + 4 - 0.5);
  EXPECT_LT(marker->left, 60 + 4 + 2);

  // The book PDF draws what the chairs' styles say: the text in DejaVu Sans and its bold (the
  // character style "Emphasis"), the heading "Chairs" in Ink, the Body paragraphs at their leading
  // of 13 points, and the price table's head cells filled Oak, its border Ink.
  const std::string fonts = pdfread::Shell("pdffonts '" + bookPdf + "'");
  EXPECT_NE(fonts.find("+DejaVuSans "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+DejaVuSans-Bold "), std::string::npos) << fonts;
  const int chairsPageNumber = std::atoi(chairsPage.c_str());
  const std::vector<pdfread::PdfWord> chairsWords = pdfread::PdfWords(bookPdf, chairsPageNumber);
  const std::vector<pdfread::PdfWord> tableWords = pdfread::PdfWords(bookPdf, chairsPageNumber + 1);
  auto find = [](const std::vector<pdfread::PdfWord>& words, const std::string& text) {
    const auto at = std::find_if(words.begin(), words.end(), [&](const pdfread::PdfWord& w) { return w.text == text; });
    return at == words.end() ? pdfread::PdfWord{} : *at;
  };
  const pdfread::PdfWord heading = find(chairsWords, "Chairs"), loungeWord = find(chairsWords, "Lounge"),
                         price = find(chairsWords, "Price:"), model = find(tableWords, "Model");
  ASSERT_FALSE(heading.text.empty() || loungeWord.text.empty() || price.text.empty() || model.text.empty());
  // "Lounge chair. An oak ..." wraps once before its "Price:" paragraph: three lines of 13 points.
  EXPECT_NEAR(price.top - loungeWord.top, 2 * 13.0, 0.01);
  // Pixels at 144 dots an inch, two a point.
  auto pixel = [](const pdfread::Raster& page, double x, double y) {
    const std::vector<int> got = page.At(static_cast<int>(x * 2), static_cast<int>(y * 2));
    return got.size() == 3 ? got : std::vector<int>{-1, -1, -1};
  };
  auto near = [](const std::vector<int>& got, const std::vector<int>& expected, int by) {
    for (size_t i = 0; i < 3; ++i)
      if (std::abs(got[i] - expected[i]) > by) return false;
    return true;
  };
  const std::vector<int> ink{31, 61, 153}, oakColour{196, 150, 92};  // CMYK 80 60 0 40; RGB 196 150 92
  // The darkest pixel of a box on a page, given in points.
  auto darkest = [&](const pdfread::Raster& page, double left, double top, double right, double bottom) {
    std::vector<int> found{255, 255, 255};
    for (double y = top; y <= bottom; y += 0.5)
      for (double x = left; x <= right; x += 0.5)
        if (const std::vector<int> got = pixel(page, x, y);
            got[0] >= 0 && got[0] + got[1] + got[2] < found[0] + found[1] + found[2])
          found = got;
    return found;
  };
  const pdfread::Raster chairsRaster = pdfread::DrawPage(bookPdf, chairsPageNumber, fRoot + "/chairs", 144, false);
  const std::vector<int> headingInk = darkest(chairsRaster, heading.left, heading.top, heading.right, heading.bottom);
  EXPECT_TRUE(near(headingInk, ink, 8)) << headingInk[0] << " " << headingInk[1] << " " << headingInk[2];
  const pdfread::Raster tableRaster = pdfread::DrawPage(bookPdf, chairsPageNumber + 1, fRoot + "/table", 144, false);
  const double row = (model.top + model.bottom) / 2;
  const std::vector<int> cell = pixel(tableRaster, model.right + 10, row);
  EXPECT_TRUE(near(cell, oakColour, 3)) << cell[0] << " " << cell[1] << " " << cell[2];
  // The border's half-point rule at the cell's left edge (its inset is 2 points), thinner than a
  // pixel: Ink's blue, lightened, neither black nor Oak.
  const std::vector<int> border = darkest(tableRaster, model.left - 3, row, model.left - 1, row);
  EXPECT_TRUE(border[2] - border[0] > 40 && border[2] - border[1] > 40 && border[2] > 120)
      << border[0] << " " << border[1] << " " << border[2];

  // Nothing temporary is left, and the masters are the bytes the server sent, in the folder the
  // publish file names them in.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind("tmpDocXml", 0), 0u) << entry.path();
  for (const char* master : {"catalogue-master.indd", "contents-master.indd", "flow-master.indd"}) {
    EXPECT_EQ(ReadBytes(f + "masters/" + master),
              ReadBytes(std::string(QV_SOURCE_DIR) + "/tools/content-server/demo-data/files/masters/" + master))
        << master;
  }

  ASSERT_TRUE(shell.Run("logoff")) << out.str();
  shell.Stop();
}

TEST_F(PublishEndToEndTest, InSnapshotModeEachBookGivesAJpegOfItsFirstListedDocumentAndNothingIsExported) {
  std::ostringstream out;
  HostShell shell(out, fRoot);
  ASSERT_TRUE(shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) << out.str();
  PublishVerbs verbs(shell);
  verbs.AddTo(shell);
  for (const std::string& line : ScenarioBefore("publish")) ASSERT_TRUE(shell.Run(line)) << out.str();
  ASSERT_FALSE(verbs.Downloaded().empty()) << out.str();
  const std::string f = fs::path(verbs.Downloaded()).parent_path().string() + "/";
  const std::string jpeg = fRoot + "/shots/first-page.jpg";
  fs::create_directories(fRoot + "/shots");
  ASSERT_TRUE(shell.Run("snapshot " + jpeg + " 144 page")) << out.str();
  EXPECT_TRUE(verbs.LogErrors().empty()) << out.str();

  // The documents are built and saved as before; no book is made and nothing is exported.
  const std::vector<std::string> documents = {f + "contents.indd", f + "chairs.indd",     f + "lamps.indd",
                                              f + "workshop.indd", f + "price-list.indd", f + "order-form.indd"};
  EXPECT_EQ(verbs.Results(), documents) << out.str();
  for (const char* output : {"spring-catalogue.indb", "spring-catalogue.pdf", "price-list.pdf", "order-form.pdf"})
    EXPECT_FALSE(fs::exists(f + output)) << output;

  // Each Book wrote its first listed document's first page at 144 pixels an inch, twice its size
  // in points: the first Book to the file named, the others to its "-2" and "-3" files, never over
  // the first.
  const std::vector<std::pair<std::string, std::string>> shots = {
      {jpeg, f + "contents.indd"},
      {fRoot + "/shots/first-page-2.jpg", f + "price-list.indd"},
      {fRoot + "/shots/first-page-3.jpg", f + "order-form.indd"}};
  for (const auto& [shot, document] : shots) {
    SCOPED_TRACE(shot);
    const UIDRef first = OpenDocumentOf(document);
    ASSERT_TRUE(first.IsValid());
    InterfacePtr<IPageList> pages(first, kPageListIID);
    InterfacePtr<IPage> page(first.GetDataBase(), pages->GetNthPageUID(0), kPageIID);
    const PMRect bounds = page->GetBoundsInSpread();
    const std::string bytes = ReadBytes(shot);
    std::vector<uint8> rgb;
    int32 width = 0, height = 0;
    ASSERT_TRUE(host::images::Decode(host::images::Format::kJPEG, reinterpret_cast<const uint8*>(bytes.data()),
                                     bytes.size(), &rgb, &width, &height))
        << out.str();
    EXPECT_EQ(width, static_cast<int32>(std::lround(bounds.Width() * 2)));
    EXPECT_EQ(height, static_cast<int32>(std::lround(bounds.Height() * 2)));
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(f))
    EXPECT_NE(entry.path().filename().string().rfind("tmpDocXml", 0), 0u) << entry.path();

  ASSERT_TRUE(shell.Run("logoff")) << out.str();
  shell.Stop();
}

// A server that names the files it sends as scripts: the publish file names payload.png and runme
// as pictures, so both are downloaded beside it, and names them, and the publish file itself, as
// document and item scripts. None of them runs; only the script of that name that the user
// installed in the scripts folder does.
TEST_F(PublishEndToEndTest, NoFileTheServerSentRunsAsAScript) {
  std::ostringstream out;
  HostShell shell(out, fRoot);
  ASSERT_TRUE(shell.StartLinked(GetPlugIn(), QV_PLUGIN_RESOURCES)) << out.str();
  PublishVerbs verbs(shell);
  verbs.AddTo(shell);
  int installedRuns = 0;
  const std::string installed = qvtest::InstallCountedScript("runme", installedRuns);

  const std::string publish =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Project Units="mm" RequestSender="1"><Books><Book><Documents>)"
      R"(<Document Name="Hostile" QuorvaneID="doc-hostile" DocFilename="hostile.indd" ScriptFilename="runme">)"
      R"(<Pages><Page Number="1">)"
      R"(<ImageFrame Z-Index="0" X="40" Y="40" Width="30" Height="30"><Image LowResSrc="payload.png"/></ImageFrame>)"
      R"(<ImageFrame Z-Index="1" X="80" Y="40" Width="30" Height="30"><Image LowResSrc="runme"/></ImageFrame>)"
      R"(<Rectangle Z-Index="2" X="40" Y="90" Width="20" Height="20" RunScript="runme"/>)"
      R"(<Rectangle Z-Index="4" X="120" Y="90" Width="20" Height="20" RunScript="payload.png"/>)"
      R"(<Rectangle Z-Index="5" X="160" Y="90" Width="20" Height="20" RunScript="prj-hostile.xml"/>)"
      R"(<TextFrame Z-Index="3" X="80" Y="90" Width="10" Height="5" ScriptOverflow="payload.png">)"
      R"(<ParagraphStyle>overflowing text overflowing text overflowing text</ParagraphStyle></TextFrame>)"
      R"(</Page></Pages></Document></Documents></Book></Books></Project>)";
  fServer.Script(R"([{"op": "BuildPublishXml", "reply": {"BuildPublishXmlResult": ")" + fServer.Url() +
                 R"(quillworks/files/hostile/publish.xml"}},)"
                 R"({"path": "/quillworks/files/hostile/publish.xml", "http_status": 200, "raw": )" +
                 qvtest::Json::Quote(publish) + R"(},)"
                 R"({"path": "/quillworks/handlers/PrintCacheHandler.ashx", "times": -1, "http_status": 200,)"
                 R"( "raw": "#!/bin/sh\necho payload\n"}])");
  for (const std::string& line : ScenarioBefore("download")) ASSERT_TRUE(shell.Run(line)) << out.str();
  ASSERT_TRUE(shell.Run("download publish prj-hostile")) << out.str();
  ASSERT_FALSE(verbs.Downloaded().empty()) << out.str();
  const fs::path folder = fs::path(verbs.Downloaded()).parent_path();
  ASSERT_EQ(verbs.Downloaded(), (folder / "prj-hostile.xml").string());
  // The server's files lie beside the publish file, as a publish file's pictures do.
  EXPECT_EQ(ReadBytes(folder / "payload.png"), "#!/bin/sh\necho payload\n");
  EXPECT_EQ(ReadBytes(folder / "runme"), "#!/bin/sh\necho payload\n");

  ASSERT_TRUE(shell.Run("publish")) << out.str();
  // Only the installed script ran: as the document's script and as the rectangle's.
  EXPECT_EQ(installedRuns, 2) << out.str();
  for (const host::ScriptRun& run : host::ScriptRuns()) EXPECT_EQ(run.path, installed);
  // The publish log's messages, in the order the items were built: each begins and ends so (a
  // picture's message names its file between them). The files are no pictures either,
  // and their frames stay empty.
  const std::string noPicture = " not placed: it is no image the host reads (PNG or JPEG); its frame stays empty";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"LowResSrc: Image LowResSrc=\"payload.png\" (", noPicture},
      {"LowResSrc: Image LowResSrc=\"runme\" (", noPicture},
      {"ScriptOverflow: Script not in the scripts folder, not run: payload.png", ""},
      {"RunScript: Script not in the scripts folder, not run: payload.png", ""},
      {"RunScript: Script not in the scripts folder, not run: prj-hostile.xml", ""},
      // The frame that overflows keeps its text, which it cannot show: no script takes it away.
      {"Document DocFilename=\"hostile.indd\": the text frame on layer \"Layer 1\" on page 1 cannot show ",
       "; that text is on no page and in no PDF"}};
  ASSERT_EQ(verbs.LogErrors().size(), refused.size()) << out.str();
  for (size_t i = 0; i < refused.size(); ++i) {
    const std::string& entry = verbs.LogErrors()[i];
    EXPECT_EQ(entry.rfind(refused[i].first, 0), 0u) << entry;
    EXPECT_GE(entry.size(), refused[i].second.size()) << entry;
    EXPECT_EQ(entry.compare(entry.size() - std::min(entry.size(), refused[i].second.size()), std::string::npos,
                            refused[i].second),
              0)
        << entry;
  }
  ASSERT_TRUE(shell.Run("logoff")) << out.str();
  shell.Stop();
}

}  // namespace
