// The publish-text operations: reading one start tag's attribute, finding the Document elements
// to cut, and making output names and paths safe.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTest.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "host/StandInPlatform.h"
#include "host/WinApi.h"

namespace {

std::string U8(const PMString& text) { return text.GetUTF8String(); }

TEST(ReadRawAttributeTest, ReadsOnlyTheStartTagAndWholeNames) {
  struct Case {
    const char* text;
    const char* name;
    int32 start;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {R"(<Document Name="A" LayerName="x">)", "Name", 0, "A"},
      {R"(<Document LayerName="L" Name="B">)", "Name", 0, "B"},
      // A Document without Name does not take a later element's attribute, nor a longer name.
      {R"(<Document QuorvaneID="7"><Rect LayerName="Default" Name="n"/></Document>)", "Name", 0, ""},
      {R"(<Document DocName="z">)", "Name", 0, ""},
      {R"(<Document Name="">)", "Name", 0, ""},
      {R"(<Document Name = 'single' >)", "Name", 0, "single"},
      {R"(<Book Title="a>b" CreateBook="True">)", "CreateBook", 0, "True"},
      {R"(<Book Flag CreateBook="True">)", "CreateBook", 0, "True"},
      {R"(<Document Name="open)", "Name", 0, ""},
      {R"(<Document Name=unquoted>)", "Name", 0, ""},
      {R"(x<Document Name="A">)", "Name", 0, ""},
      {R"(x<Document Name="A">)", "Name", 1, "A"},
      {R"(<Document Name="A">)", "Name", -1, ""},
      {R"(<Document Name="A">)", "Name", 99, ""},
      {R"(<Document/><Next Name="A">)", "Name", 0, ""},
      // A malformed tag gives nothing, so a value always lies inside a tag that StartTagEnd closes.
      {R"(<Document Name="A" x"y="1">)", "Name", 0, ""},
      {R"(<Document Name="A" Id=>)", "Name", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(ReadRawAttribute(PMString(c.text), PMString(c.name), c.start)), c.expected) << c.text;
}

// Several names read in one scan of the start tag give what each gives read alone.
TEST(ReadRawAttributeTest, SeveralNamesInOneScan) {
  const char* const names[] = {"Name", "LayerName", "CreateBook", "Missing"};
  constexpr size_t kNames = 4;
  const struct { const char* text; int32 start; std::vector<const char*> expected; } cases[] = {
      {R"(<Document Name="A" LayerName="x&amp;y">)", 0, {"A", "x&y", "", ""}},
      {R"(<Document LayerName="L" Name="B" Name="C">)", 0, {"B", "L", "", ""}},
      {R"(<Book Title="a>b" CreateBook="True" Name='n'>)", 0, {"n", "", "True", ""}},
      {R"(<Document QuorvaneID="7"><Rect LayerName="Default" Name="n"/></Document>)", 0, {"", "", "", ""}},
      {R"(x<Document Name="A" LayerName="L">)", 1, {"A", "L", "", ""}},
      {R"(<Document Name="A" LayerName="L")", 0, {"", "", "", ""}},
      {R"(<Document Name="A" x"y="1">)", 0, {"", "", "", ""}},
      {R"(<Document Name="A">)", 99, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PMString text(c.text);
    PMString values[kNames];
    ReadPublishAttributes(text, names, kNames, c.start, values);
    for (size_t k = 0; k < kNames; ++k) {
      EXPECT_EQ(U8(values[k]), c.expected[k]) << names[k];
      EXPECT_EQ(U8(values[k]), U8(ReadPublishAttribute(text, names[k], c.start))) << names[k];
    }
  }
}

TEST(ReadRawAttributeTest, StartTagEnd) {
  struct Case {
    const char* text;
    int32 end;
  };
  const std::vector<Case> cases = {{R"(<Book a="x>y">rest)", 14}, {R"(<Book/>)", 7},   {R"(<Book / >)", 9},
                                   {R"(<Book a="x)", -1},         {R"(<Book "a">)", -1}, {R"(<Book a='1' b>)", 14}};
  for (const Case& c : cases) EXPECT_EQ(StartTagEnd(PMString(c.text), 0), c.end) << c.text;
}

TEST(ReadRawAttributeTest, PublishValuesAreDecodedFromUtf8) {
  const PMString text = PublishTextFromBytes("<Document Name=\"Caf\xC3\xA9\">");
  EXPECT_EQ(text.CharCount(), 23);  // one unit per byte
  EXPECT_EQ(U8(ReadPublishAttribute(text, "Name", 0)), "Caf\xC3\xA9");
}

// The publish text holds one unit per byte of the file, the byte's value: bytes past ASCII, NUL
// and a text cut from a larger buffer alike.
TEST(ReadRawAttributeTest, PublishTextHoldsEachByteAsItsUnit) {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  bytes += bytes;
  const PMString text = PublishTextFromBytes(bytes);
  ASSERT_EQ(text.CharCount(), 512);
  for (int32 i = 0; i < 512; ++i) EXPECT_EQ(static_cast<int>(text.GetUTF16()[static_cast<size_t>(i)]), i % 256) << i;
  const PMString part = PublishTextFromBytes(std::string_view(bytes).substr(250, 10));
  EXPECT_EQ(part.GetUTF16(), (std::u16string{250, 251, 252, 253, 254, 255, 0, 1, 2, 3}));
  EXPECT_EQ(PublishTextFromBytes(std::string_view()).CharCount(), 0);
}

// Once only some start tags are kept, each reads as it read in the whole text, and nothing else
// reads as a tag; the bytes held are those of the kept tags alone.
TEST(ReadRawAttributeTest, KeptStartTagsReadAsInTheWholeText) {
  const std::string file = "<?xml version=\"1.0\"?><Project Units=\"mm\"><Books><Book Name=\"b\" Title=\"a>b\">"
                           "<Documents><Document DocFilename=\"Caf\xC3\xA9.indd\"><Pages>text</Pages></Document>"
                           "<Document Name=\"cut\" Id=></Document></Documents></Book></Books></Project>";
  const auto at = [&file](const char* part) { return static_cast<int32>(file.find(part)); };
  const std::vector<int32> kept = {at("<Book "), at("<Project"), at("<Document "), at("<Document Name"), at("<Pages")};
  const char* const names[] = {"Units", "Name", "Title", "DocFilename", "Id"};
  PublishText text(file);
  std::vector<std::string> before;
  std::vector<int32> ends;
  for (const int32 start : kept) {
    ends.push_back(StartTagEnd(text, start));
    for (const char* name : names) before.push_back(U8(ReadPublishAttribute(text, name, start)));
  }
  text.KeepStartTags({kept[1], kept[0], kept[2], kept[3], kept[0]});
  EXPECT_EQ(text.Bytes(), "<Project Units=\"mm\"><Book Name=\"b\" Title=\"a>b\"><Document DocFilename=\"Caf\xC3\xA9.indd\">");
  size_t value = 0;
  for (size_t k = 0; k < kept.size(); ++k) {
    const bool asked = k < 4;  // the malformed Document is asked for and reads as no tag, as before
    EXPECT_EQ(StartTagEnd(text, kept[k]), asked ? ends[k] : -1) << k;
    for (const char* name : names) {
      EXPECT_EQ(U8(ReadPublishAttribute(text, name, kept[k])), asked ? before[value] : "") << k << " " << name;
      ++value;
    }
  }
  EXPECT_EQ(ends[3], -1);
  EXPECT_EQ(U8(ReadPublishAttribute(text, "DocFilename", kept[2])), "Caf\xC3\xA9.indd");
  // A position inside a kept tag, or past the text, begins none.
  EXPECT_EQ(U8(ReadPublishAttribute(text, "Name", kept[0] + 1)), "");
  EXPECT_EQ(StartTagEnd(text, static_cast<int32>(file.size()) + 5), -1);
  EXPECT_EQ(StartTagEnd(text, -1), -1);
}

// A value means what an XML reader gives for it: UTF-8 decoded, references replaced, white space
// made blanks; a reference that names no character stays as written.
TEST(ReadRawAttributeTest, PublishValuesAreDecodedAsXml) {
  struct Case {
    const char* raw;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Caf&#233;", "Caf\xC3\xA9"},
      {"Caf&#xE9;&#XE9;", "Caf\xC3\xA9&#XE9;"},
      {"a&amp;b&lt;c&gt;&quot;&apos;", "a&b<c>\"'"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#0;&#xD800;&#x110000;&nbsp;&amp", "&#0;&#xD800;&#x110000;&nbsp;&amp"},
      {"&#99999999999;", "&#99999999999;"},
      {"tab\there\nand\rthere", "tab here and there"},
      {"\xC3\xA9&#233;", "\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const PMString text = PublishTextFromBytes(std::string("<Document Name=\"") + c.raw + "\">");
    EXPECT_EQ(U8(ReadPublishAttribute(text, "Name", 0)), c.expected) << c.raw;
  }
}

TEST(FindDocumentElementsTest, CutsEveryDocumentOfEveryBook) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::vector<std::string> docs = {"<Document Name=\"a\"><Pages/></Document>", "<Document Name=\"b\"/>",
                                         "<Document>x</Document>", "<Document\nName=\"d\">y</Document>"};
  const std::string file = decl + "\n<Project><Books><Book><Documents>" + docs[0] + "<DocumentX/>" + docs[1] +
                           "</Documents></Book><Book><Documents>" + docs[2] + docs[3] + "</Documents></Book></Books></Project>";
  const PublishFileLayout layout = FindDocumentElements(file);
  ASSERT_TRUE(layout.hasDeclaration);
  ASSERT_TRUE(layout.hasDocuments);
  EXPECT_EQ(file.substr(layout.declaration.first, layout.declaration.second - layout.declaration.first), decl);
  ASSERT_EQ(layout.documents.size(), docs.size());
  for (size_t i = 0; i < docs.size(); ++i)
    EXPECT_EQ(file.substr(layout.documents[i].first, layout.documents[i].second - layout.documents[i].first), docs[i]);
  // The loop over the text finds the same starts and ends.
  const PublishMarkup markup(file);
  int32 from = 0;
  for (size_t i = 0; i < docs.size(); ++i) {
    const int32 at = markup.StartTag("Document", from);
    EXPECT_EQ(at, static_cast<int32>(layout.documents[i].first));
    EXPECT_EQ(markup.ElementEnd(at), static_cast<int32>(layout.documents[i].second));
    from = at + 1;
  }
}

// Markup written inside comments, CDATA sections, processing instructions, the document type
// declaration and attribute values is no tag: the cut keeps the bytes of the real elements.
TEST(FindDocumentElementsTest, MarkupInCommentsCdataAndValuesIsNoTag) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  const std::vector<std::string> docs = {
      "<Document Name=\"one\"><Text><![CDATA[ a </Document> b <Document> ]]></Text></Document>",
      "<Document Name=\"two\" Note=\"</Document><Document Name='x'>\"><?pi </Document> ?></Document>",
      "<Document Name=\"three\"><Document Name=\"inner\"></Document></Document>",
  };
  const std::string file = decl + "<!DOCTYPE Project [<!ENTITY e \"<Document>\"> <!-- ] > -->]>" +
                           "<Project><Books><Book><!-- <Documents> --><Documents>" +
                           "<!-- <Document Name=\"ghost\"></Document> -->" + docs[0] + docs[1] +
                           "<?skip <Document>?>" + docs[2] + "</Documents></Book></Books></Project>";
  const PublishFileLayout layout = FindDocumentElements(file);
  ASSERT_TRUE(layout.hasDocuments);
  EXPECT_EQ(file.substr(layout.declaration.first, layout.declaration.second - layout.declaration.first), decl);
  ASSERT_EQ(layout.documents.size(), docs.size());
  for (size_t i = 0; i < docs.size(); ++i)
    EXPECT_EQ(file.substr(layout.documents[i].first, layout.documents[i].second - layout.documents[i].first), docs[i]);

  // The Book walk sees the same elements, and "Book" never finds "<Books".
  const PublishMarkup markup(file);
  EXPECT_EQ(markup.StartTag("Book", 0), static_cast<int32>(file.find("<Book>")));
  EXPECT_EQ(markup.StartTag("Documents", 0), static_cast<int32>(file.rfind("<Documents>")));
  EXPECT_EQ(markup.EndTag("Book", 0), static_cast<int32>(file.find("</Book>")));
  EXPECT_EQ(markup.StartTag("Project", 0), static_cast<int32>(file.find("<Project>")));
  // A comment, CDATA section or value that is not closed ends the markup where it starts.
  const std::string book = decl + "<Books><Book><Documents>";
  EXPECT_EQ(FindDocumentElements(book + "<Document></Document><!-- <Document></Document>").documents.size(), 1u);
  EXPECT_EQ(FindDocumentElements(book + "<Document a=\"</Document>").documents.size(), 0u);
  EXPECT_EQ(FindDocumentElements(book + "<![CDATA[<Document></Document>").documents.size(), 0u);
}

TEST(FindDocumentElementsTest, FilesWithoutDeclarationDocumentsOrEndTag) {
  EXPECT_FALSE(FindDocumentElements("<Project><Books><Book><Documents><Document/></Documents>").hasDeclaration);
  const PublishFileLayout noDocuments = FindDocumentElements("<?xml?><Project><Books/></Project>");
  EXPECT_TRUE(noDocuments.hasDeclaration);
  EXPECT_FALSE(noDocuments.hasDocuments);
  EXPECT_FALSE(FindDocumentElements("<?xml <Project/>").hasDeclaration);
  // A Document without its end tag is not cut, nor what lies in it; the ones before it are.
  const PublishFileLayout open =
      FindDocumentElements("<?xml?><Books><Book><Documents><Document>a</Document><Document>b<Document>c");
  EXPECT_EQ(open.documents.size(), 1u);
  // Only a Document of a Book's Documents element is cut.
  EXPECT_EQ(FindDocumentElements("<?xml?><Documents><Document>a</Document></Documents>").documents.size(), 0u);
}

// The character references XML forbids, in text and attribute values alike, and only those: an
// allowed or malformed reference, or one in a comment, CDATA section or processing instruction,
// is none.
TEST(FindForbiddenReferencesTest, FindsEveryReferenceToACharacterXmlForbids) {
  const struct {
    const char* text;
    std::vector<std::string> forbidden;
  } cases[] = {
      {"a&#0;b&#x0;c", {"&#0;", "&#x0;"}},
      {"&#1;&#8;&#11;&#x1F;&#9;&#10;&#13;&#32;", {"&#1;", "&#8;", "&#11;", "&#x1F;"}},
      {"&#xD800;&#xDFFF;&#55296;&#xD7FF;&#xE000;", {"&#xD800;", "&#xDFFF;", "&#55296;"}},
      {"&#xFFFE;&#xFFFF;&#xFFFD;&#x10FFFF;&#x110000;&#99999999999999999999;", {"&#xFFFE;", "&#xFFFF;", "&#x110000;", "&#99999999999999999999;"}},
      {"<e a=\"&#0;\" b='&#x1;'/>", {"&#0;", "&#x1;"}},
      {"&#;&#x;&#xG;&#X0;&#0&amp;&#12a;&lt;", {}},
      {"<!-- &#0; --><![CDATA[&#0;]]><?pi &#0;?>&#2;", {"&#2;"}},
      {"<![CDATA[&#0;", {}},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    std::vector<std::string> found;
    for (const auto& [begin, end] : FindForbiddenReferences(text, 0, text.size()))
      found.emplace_back(std::string(c.text).substr(begin, end - begin));
    EXPECT_EQ(found, c.forbidden) << c.text;
  }
  // Only the range given is read.
  const std::string text = "&#0;<Document>&#0;</Document>&#0;";
  const auto within = FindForbiddenReferences(text, 4, 28);
  ASSERT_EQ(within.size(), 1u);
  EXPECT_EQ(within[0], std::make_pair(size_t{14}, size_t{18}));
}

// The bytes of a UTF-8 text that are no UTF-8, in runs of the bytes that begin no character of
// their own, each with why; UTF-8 of every length, U+FFFD written as such among it, is none.
TEST(FindMalformedUtf8Test, FindsEveryRunOfBytesThatAreNoUtf8) {
  const struct {
    std::string bytes;
    std::vector<std::string> runs;  // "begin-end why"
  } cases[] = {
      {"plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF", {}},
      {"a\xED\xA0\x80" "b\xED\xBF\xBF", {"1-4 an encoded surrogate (U+D800)", "5-8 an encoded surrogate (U+DFFF)"}},
      {"\xFF\xFEx\x80", {"0-2 the byte 0xFF begins no UTF-8 character", "3-4 the byte 0x80 continues no UTF-8 character"}},
      {"\xC0\x80\xE0\x80\xAF", {"0-5 an overlong form of U+0000"}},
      {"\xF4\x90\x80\x80z\xF5\x80", {"0-4 a value beyond U+10FFFF", "5-7 the byte 0xF5 begins no UTF-8 character"}},
      {"\xE2\x82z\xF0\x9F\x98", {"0-2 a UTF-8 character cut short after 2 bytes", "3-6 a UTF-8 character cut short after 3 bytes"}},
      {"\xC3\xC3\xA9", {"0-1 a UTF-8 character cut short after 1 byte"}},
  };
  for (const auto& c : cases) {
    const std::string& text = c.bytes;
    std::vector<std::string> runs;
    size_t further = 99;
    for (const MalformedUtf8& run : FindMalformedUtf8(text, 0, text.size(), 8, &further))
      runs.push_back(std::to_string(run.begin) + "-" + std::to_string(run.end) + " " + run.why);
    EXPECT_EQ(runs, c.runs) << c.bytes;
    EXPECT_EQ(further, 0u) << c.bytes;
  }
  // Only the range given is read, a character cut at its end too; the runs past the limit are
  // counted.
  const std::string text = "\xFF\xE2\x82\xAC\xFF.\xFF.\xFF";
  size_t further = 0;
  const auto within = FindMalformedUtf8(text, 1, 3, 8, &further);
  ASSERT_EQ(within.size(), 1u);
  EXPECT_EQ(within[0].why, "a UTF-8 character cut short after 2 bytes");
  EXPECT_EQ(FindMalformedUtf8(text, 0, text.size(), 2, &further).size(), 2u);
  EXPECT_EQ(further, 2u);
}

// Each Book is its own element: an empty-element Book ends where it stands, a Book inside a Book
// keeps its own Documents; each element that is not built is listed with why.
TEST(FindPublishStructureTest, BooksAreTheirOwnElementsAndWhatIsNotBuiltIsListed) {
  const std::string file =
      "<Project><Books><Book/><Book><Documents><Document/><Book><Documents><Document/></Documents></Book>"
      "<Document><Document/></Document></Documents><Document/></Book></Books><Book/><Document x='1'>";
  const PublishMarkup markup(file);
  const PublishStructure structure = FindPublishStructure(markup, 0, static_cast<int32>(file.size()));
  const auto at = [&file](const char* part, int n = 0) {
    size_t found = file.find(part);
    while (n-- > 0) found = file.find(part, found + 1);
    return static_cast<int32>(found);
  };
  ASSERT_EQ(structure.books.size(), 3u);
  EXPECT_EQ(structure.books[0].begin, at("<Book/>"));
  EXPECT_EQ(structure.books[0].end, at("<Book/>") + 7);
  EXPECT_TRUE(structure.books[0].documents.empty());
  EXPECT_EQ(structure.books[1].begin, at("<Book>"));
  EXPECT_EQ(structure.books[1].end, at("</Books>"));
  EXPECT_EQ(structure.books[2].begin, at("<Book>", 1));
  ASSERT_EQ(structure.documents.size(), 3u);
  EXPECT_EQ(structure.books[1].documents, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(structure.books[2].documents, (std::vector<size_t>{1}));
  EXPECT_EQ(structure.documents[0].begin, at("<Document/>"));
  EXPECT_EQ(structure.documents[1].begin, at("<Document/>", 1));
  EXPECT_EQ(structure.documents[2].begin, at("<Document><Document/>"));
  using Why = UnbuiltElement::Why;
  ASSERT_EQ(structure.unbuilt.size(), 4u);
  EXPECT_EQ(structure.unbuilt[0].why, Why::kInsideDocument);
  EXPECT_EQ(structure.unbuilt[0].within, at("<Document><Document/>"));
  EXPECT_EQ(structure.unbuilt[1].why, Why::kNoDocuments);
  EXPECT_EQ(structure.unbuilt[1].begin, at("<Document/></Book>"));
  EXPECT_EQ(structure.unbuilt[2].why, Why::kNoBooks);
  EXPECT_EQ(std::string(structure.unbuilt[2].name), "Book");
  EXPECT_EQ(structure.unbuilt[3].why, Why::kNotClosed);
  EXPECT_TRUE(structure.anyDocument);
  EXPECT_EQ(U8(UnbuiltElementMessage(PublishTextFromBytes(file), markup, structure.unbuilt[3])),
            "Document 6 has no end tag and is left out.");
}

TEST(SafeFileNameTest, KeepsOnlyCharactersOfOneFileName) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Brochure 2024", "Brochure 2024"},
      {"a/b\\c", "a_b_c"},
      {"..", "._"},
      {"../../etc/passwd", ".__.__etc_passwd"},
      {"C:evil", "C_evil"},
      {"tab\there\n", "tab_here_"},
      {"Caf\xC3\xA9 {1}", "Caf\xC3\xA9 {1}"},
      {".", "_"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(SafeFileName(PMString(c.name))), c.expected) << c.name;
  EXPECT_EQ(SafeFileName(PMString(std::string(500, 'x'))).CharCount(), kMaxSafeNameLength);
}

TEST(ResolveRelativePathTest, OutputPathsStayInThePublishOrProjectFolder) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"x.indd", "/p/pub/x.indd"},
      {"sub/x.indd", "/p/pub/x.indd"},
      {"sub\\x.indd", "/p/pub/x.indd"},
      {"../../etc/x.indd", "/p/pub/x.indd"},
      {"/p/proj/out/x.indd", "/p/proj/out/x.indd"},
      {"/p/proj/./out/../x.indd", "/p/proj/x.indd"},
      {"/p/proj/../other/x.indd", "/p/pub/x.indd"},
      {"/p/projX/x.indd", "/p/pub/x.indd"},
      {"/etc/x.indd", "/p/pub/x.indd"},
      {"D:\\pub\\x.indd", "/p/pub/x.indd"},
      {"\\\\server\\share\\x.indd", "/p/pub/x.indd"},
      {"//server/share/x.indd", "/p/pub/x.indd"},
      {"a:b.indd", "/p/pub/a_b.indd"},
      {"sub/..", ""},
      {"sub/", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(ResolveRelativePath(PMString(c.path), PMString("/p/pub"), PMString("/p/proj"))), c.expected) << c.path;
  // Without a project folder no rooted path is kept.
  EXPECT_EQ(U8(ResolveRelativePath(PMString("/p/proj/x.indd"), PMString("/p/pub"))), "/p/pub/x.indd");
}

class MakeOutputFileNameTest : public host::HostTest {};

TEST_F(MakeOutputFileNameTest, NameAndIdOfTheStartTagMadeSafe) {
  host::SetGuidSource([](host::GUID& guid) {
    guid = host::GUID{};
    guid.Data1 = 0x12345678;
    return true;
  });
  PublishLog log;
  const PMString text(R"(<Book Name="Year/Book" QuorvaneID="42"><Document QuorvaneID="7"><Rect LayerName="Default"/>)");
  EXPECT_EQ(U8(MakeOutputFileName(text, PMString("/pub"), 0, PMString(".indb"), &log)), "/pub/Year_Book_42.indb");
  const int32 document = text.IndexOf(PMString("<Document"));
  EXPECT_EQ(U8(MakeOutputFileName(text, PMString("/pub"), document, PMString(".indd"))), "/pub/itemName_7.indd");
  EXPECT_EQ(U8(MakeOutputFileName(PMString("<Document>"), PMString("/pub"), 0, PMString(".pdf"))),
            "/pub/itemName_{12345678-0000-0000-0000-000000000000}.pdf");
  ASSERT_EQ(log.Traces().size(), 1u);
  EXPECT_EQ(U8(log.Traces()[0]), "<Publish>compiled filename: /pub/Year_Book_42.indb</Publish>\n");
  host::SetGuidSource([](host::GUID&) { return false; });
  EXPECT_EQ(U8(MakeOutputFileName(PMString("<Document>"), PMString("/pub"), 0, PMString(".pdf"))), "/pub/itemName_.pdf");
  // Names are decoded before the safe-name rule, which keeps the letters beyond ASCII.
  for (const char* tag : {"<Document Name=\"Caf&#233;\" QuorvaneID=\"\xC3\x9C" "1\">",
                          "<Document Name=\"Caf\xC3\xA9\" QuorvaneID=\"&#220;1\">"})
    EXPECT_EQ(U8(MakeOutputFileName(PublishTextFromBytes(tag), PMString("/pub"), 0, PMString(".indd"))),
              "/pub/Caf\xC3\xA9_\xC3\x9C" "1.indd")
        << tag;
}

TEST(NumberedOutputPathTest, NumberGoesBeforeTheExtension) {
  EXPECT_EQ(U8(NumberedOutputPath(PMString("/a/b.pdf"), 2)), "/a/b-2.pdf");
  EXPECT_EQ(U8(NumberedOutputPath(PMString("/a.b/c"), 3)), "/a.b/c-3");
  EXPECT_EQ(U8(NumberedOutputPath(PMString("/a/x.y.swf"), 10)), "/a/x.y-10.swf");
}

}  // namespace
