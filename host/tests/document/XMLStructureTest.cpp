// The XML structure: import keeps element order, attributes and mixed content; create, delete,
// attributes, iteration; the structure survives the document file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IDataBase.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IObjectModel.h"
#include "ITextModel.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Journal.h"

namespace {

class XMLStructureTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    fDoc = docs->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, "X");
    fXML.reset(UtilsBoss::QueryUtils<IXMLUtils>());
  }
  void TearDown() override {
    fXML.reset();
    HostTest::TearDown();
  }
  IDFile Write(const char* name, const char* content) {
    const std::string path = FileRootPath() + "/" + name;
    std::ofstream(path) << content;
    return IDFile(PMString(path.c_str()));
  }
  static std::string Text(const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
    return story->GetText(e->GetTextStart(), e->GetTextEnd() - e->GetTextStart()).GetUTF8String();
  }
  static std::string Tag(const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    return e ? e->GetTagString().GetUTF8String() : std::string("(none)");
  }
  // The document saved into the file of that name and opened again: the root element of the copy
  // (none when the save or the open failed).
  XMLReference SavedAndOpenedRoot(const char* name) {
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    const IDFile file(PMString((FileRootPath() + "/" + name).c_str()));
    const ErrorCode saved = docs->SaveDocument(fDoc, file);
    EXPECT_EQ(saved, kSuccess);
    if (saved != kSuccess) return XMLReference();
    const UIDRef copy = docs->OpenDocument(file);
    EXPECT_TRUE(copy.IsValid());
    return copy.IsValid() ? fXML->GetRootElement(copy.GetDataBase()) : XMLReference();
  }
  UIDRef fDoc;
  InterfacePtr<IXMLUtils> fXML;
};

TEST_F(XMLStructureTest, ImportKeepsOrderAttributesAndMixedContent) {
  const IDFile file = Write("in.xml",
                            "<Pages>\n  <Page Number=\"1\" Empty=\"\" b=\"2\" a=\"1\">Hello <b>bold</b> &amp; more</Page>\n"
                            "  <Page><![CDATA[<raw>]]></Page>\n  <Flow/>\n</Pages>");
  host::GetJournal().Clear();
  const XMLReference pages = fXML->ImportFile(file, XMLReference());
  ASSERT_TRUE(pages.IsValid());
  const XMLReference root = fXML->GetRootElement(fDoc.GetDataBase());
  InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
  ASSERT_EQ(rootElement->GetChildCount(), 1);
  EXPECT_EQ(rootElement->GetNthChild(0), pages);

  InterfacePtr<IIDXMLElement> p(pages.Instantiate());
  ASSERT_EQ(p->GetChildCount(), 3);
  EXPECT_EQ(Tag(p->GetNthChild(0)), "Page");
  EXPECT_EQ(Tag(p->GetNthChild(1)), "Page");
  EXPECT_EQ(Tag(p->GetNthChild(2)), "Flow");
  InterfacePtr<IIDXMLElement> first(p->GetNthChild(0).Instantiate());
  ASSERT_EQ(first->GetAttributeCount(), 4);
  EXPECT_EQ(first->GetAttributeNameAt(2).GetUTF8String(), "b");  // file order, not sorted
  EXPECT_EQ(first->GetAttributeValue("Number").GetUTF8String(), "1");
  EXPECT_TRUE(first->HasAttribute("Empty"));
  EXPECT_FALSE(first->HasAttribute("Missing"));
  EXPECT_EQ(first->GetAttributeValue("Empty"), first->GetAttributeValue("Missing"));

  // Mixed content: text, child, text; white space between elements is text too.
  const auto content = first->GetContent();
  ASSERT_EQ(content.size(), 3u);
  EXPECT_TRUE(content[0].isText);
  EXPECT_FALSE(content[1].isText);
  EXPECT_EQ(Tag(content[1].child), "b");
  EXPECT_TRUE(content[2].isText);
  EXPECT_EQ(Text(p->GetNthChild(0)), "Hello bold & more");
  EXPECT_EQ(Text(p->GetNthChild(1)), "<raw>");
  EXPECT_EQ(Text(pages), "\n  Hello bold & more\n  <raw>\n  \n");
  InterfacePtr<ITextModel> story(first->GetTextModelRef(), kTextModelIID);
  EXPECT_EQ(story->GetText(content[0].start, content[0].length).GetUTF8String(), "Hello ");
  EXPECT_EQ(story->GetText(content[2].start, content[2].length).GetUTF8String(), " & more");

  // Iteration in document order.
  std::vector<std::string> order;
  for (const XMLReference& e : fXML->Iterate(pages)) order.push_back(Tag(e));
  EXPECT_EQ(order, (std::vector<std::string>{"Pages", "Page", "b", "Page", "Flow"}));

  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kXMLImportCmdBoss.Get());
}

TEST_F(XMLStructureTest, AttributesFoundByTheirUtf8NameAndTagsCompared) {
  const IDFile file = Write("names.xml",
                            "<Gr\xC3\xB6\xC3\x9F" "e ab=\"2\" a=\"1\" Leer=\"\" H\xC3\xB6he=\"20 mm\" Name=\"\xE2\x82\xAC 5\"/>");
  const XMLReference made = fXML->ImportFile(file, XMLReference());
  InterfacePtr<IIDXMLElement> e(made.Instantiate());
  ASSERT_TRUE(e);
  struct Row {
    const char* name;
    bool present;
    const char* value;
  };
  const Row rows[] = {
      {"a", true, "1"},           {"ab", true, "2"},    {"abc", false, ""},  {"A", false, ""},
      {"Leer", true, ""},         {"H\xC3\xB6he", true, "20 mm"},          {"Hohe", false, ""},
      {"Name", true, "\xE2\x82\xAC 5"}, {"", false, ""},
  };
  for (const Row& row : rows) {
    WideString value("unchanged");
    EXPECT_EQ(e->FindAttribute(row.name, &value) != kFalse, row.present) << row.name;
    EXPECT_EQ(e->FindAttribute(row.name, nullptr) != kFalse, row.present) << row.name;
    EXPECT_EQ(value.GetUTF8String(), row.present ? row.value : "unchanged") << row.name;
    // The same answers as the look-up by the host's string.
    EXPECT_EQ(e->HasAttribute(WideString(row.name)) != kFalse, row.present) << row.name;
    if (row.present) {
      EXPECT_EQ(e->GetAttributeValue(WideString(row.name)), value) << row.name;
    }
  }
  EXPECT_TRUE(e->HasTag(u"Gr\u00F6\u00DFe"));
  EXPECT_FALSE(e->HasTag(u"Gr\u00F6\u00DF"));
  EXPECT_FALSE(e->HasTag(u"gr\u00F6\u00DFe"));
  EXPECT_FALSE(e->HasTag(u""));

  // An element made by a command and an attribute set by one are found the same way.
  const XMLReference child = fXML->CreateElement(made, WideString("Page"));
  ASSERT_EQ(fXML->SetAttribute(child, WideString("Number"), WideString("7")), kSuccess);
  InterfacePtr<IIDXMLElement> page(child.Instantiate());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->HasTag(u"Page"));
  WideString number;
  EXPECT_TRUE(page->FindAttribute("Number", &number));
  EXPECT_EQ(number.GetUTF8String(), "7");
  EXPECT_FALSE(page->FindAttribute("ab", &number));
}

TEST_F(XMLStructureTest, ImportUnderAnElementAppendsAndShiftsFollowingText) {
  const XMLReference a = fXML->ImportFile(Write("a.xml", "<A>aa<B>bb</B></A>"), XMLReference());
  const XMLReference c = fXML->ImportFile(Write("c.xml", "<C>cc</C>"), XMLReference());
  InterfacePtr<IIDXMLElement> b(InterfacePtr<IIDXMLElement>(a.Instantiate())->GetNthChild(0).Instantiate());
  const XMLReference inner = fXML->ImportFile(Write("d.xml", "<D>dd</D>"), b->GetXMLReference());
  ASSERT_TRUE(inner.IsValid());
  EXPECT_EQ(Text(a), "aabbdd");
  EXPECT_EQ(Text(c), "cc");
  EXPECT_EQ(Text(fXML->GetRootElement(fDoc.GetDataBase())), "aabbddcc");
  EXPECT_FALSE(fXML->ImportFile(Write("bad.xml", "<A><B></A>"), XMLReference()).IsValid());
  EXPECT_FALSE(fXML->ImportFile(IDFile(PMString((FileRootPath() + "/none.xml").c_str())), XMLReference()).IsValid());
}

TEST_F(XMLStructureTest, CreateDeleteAndAttributesThroughCommands) {
  const XMLReference root = fXML->GetRootElement(fDoc.GetDataBase());
  const XMLReference x = fXML->CreateElement(root, "X");
  const XMLReference y = fXML->CreateElement(root, "Y", 0);
  ASSERT_TRUE(x.IsValid() && y.IsValid());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  EXPECT_EQ(r->GetNthChild(0), y);
  ASSERT_EQ(fXML->SetAttribute(x, "k", ""), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(x, "j", "1"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(x, "k", "2"), kSuccess);
  InterfacePtr<IIDXMLElement> xe(x.Instantiate());
  ASSERT_EQ(xe->GetAttributeCount(), 2);
  EXPECT_EQ(xe->GetAttributeNameAt(0).GetUTF8String(), "k");
  EXPECT_EQ(xe->GetAttributeValueAt(0).GetUTF8String(), "2");
  ASSERT_EQ(fXML->DeleteElement(y), kSuccess);
  EXPECT_FALSE(y.Instantiate());
  EXPECT_EQ(r->GetChildCount(), 1);
  EXPECT_NE(fXML->DeleteElement(root), kSuccess);
}

// Creating an element keeps the story's text where it was; deleting one takes its text (its
// children's too) out, and the own texts around it join. Ranges, content and the picture of the
// structure follow.
TEST_F(XMLStructureTest, CreateAndDeleteKeepTheTextAroundThem) {
  const XMLReference a = fXML->ImportFile(Write("a.xml", "<A>aa<B>b<D>d</D>b</B>cc<C>dd</C>ee</A>"), XMLReference());
  fXML->ImportFile(Write("z.xml", "<Z>zz</Z>"), XMLReference());
  InterfacePtr<IIDXMLElement> e(a.Instantiate());
  const XMLReference b = e->GetNthChild(0), c = e->GetNthChild(1);
  const auto pieces = [&]() {
    std::string listed;
    InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
    for (const XMLContentItem& item : e->GetContent())
      listed += item.isText ? "'" + story->GetText(item.start, item.length).GetUTF8String() + "' " : Tag(item.child) + " ";
    return listed;
  };
  const XMLReference n = fXML->CreateElement(a, "N", 1);
  ASSERT_TRUE(n.IsValid());
  EXPECT_EQ(Text(a), "aabdbccddee");
  EXPECT_EQ(pieces(), "'aa' B 'cc' N C 'ee' ");
  EXPECT_EQ(Text(n), "");
  ASSERT_EQ(fXML->DeleteElement(b), kSuccess);
  EXPECT_EQ(Text(a), "aaccddee");
  EXPECT_EQ(pieces(), "'aacc' N C 'ee' ");
  ASSERT_EQ(fXML->DeleteElement(c), kSuccess);
  EXPECT_EQ(Text(a), "aaccee");
  EXPECT_EQ(pieces(), "'aacc' N 'ee' ");
  EXPECT_EQ(Text(fXML->GetRootElement(fDoc.GetDataBase())), "aacceezz");
  InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
  EXPECT_EQ(story->GetText(0, story->TotalLength()).GetUTF8String(), "aacceezz\r");
  const std::string picture = host::DescribeDocument(fDoc);
  EXPECT_NE(picture.find("<A> \"aacc\" \"ee\"\n"), std::string::npos) << picture;
  EXPECT_NE(picture.find("<Z> \"zz\"\n"), std::string::npos) << picture;
}

TEST_F(XMLStructureTest, StructureSurvivesTheDocumentFile) {
  fXML->ImportFile(Write("in.xml", "<P a=\"\" z=\"1\">one<Q>two</Q>three<R/></P>"), XMLReference());
  // The elements' UIDs lie among those of the document's other objects (the root's before the
  // styles', the imported ones after them): each comes back with its own.
  std::vector<UID> saved;
  for (const XMLReference& e : fXML->Iterate(fXML->GetRootElement(fDoc.GetDataBase()))) saved.push_back(e.GetUID());
  ASSERT_EQ(saved.size(), 4u);
  const XMLReference root = SavedAndOpenedRoot("doc.xml");
  ASSERT_TRUE(root.IsValid());
  std::vector<UID> opened;
  for (const XMLReference& e : fXML->Iterate(root)) opened.push_back(e.GetUID());
  EXPECT_EQ(opened, saved);
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  ASSERT_EQ(r->GetChildCount(), 1);
  InterfacePtr<IIDXMLElement> p(r->GetNthChild(0).Instantiate());
  EXPECT_EQ(p->GetAttributeNameAt(0).GetUTF8String(), "a");
  EXPECT_TRUE(p->HasAttribute("a"));
  ASSERT_EQ(p->GetChildCount(), 2);
  EXPECT_EQ(Text(p->GetXMLReference()), "onetwothree");
  const auto content = p->GetContent();
  ASSERT_EQ(content.size(), 4u);  // one, Q, three, R
  EXPECT_TRUE(content[2].isText);
  EXPECT_EQ(content[2].length, 5);
}

// Values set again grow, shrink and empty in place among the others; a name another element
// has is no attribute of an element without it; the attributes keep their order through the
// document file and in the picture of the structure.
TEST_F(XMLStructureTest, AttributeValuesChangeInPlaceAndSurviveTheDocumentFile) {
  const XMLReference made = fXML->ImportFile(
      Write("values.xml", "<Item first=\"1\" second=\"a longer value than seven\" third=\"3\"><Other only=\"x\"/></Item>"),
      XMLReference());
  ASSERT_TRUE(made.IsValid());
  const auto listed = [](const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    std::string text;
    for (int32 i = 0; i < e->GetAttributeCount(); ++i)
      text += e->GetAttributeNameAt(i).GetUTF8String() + "=" + e->GetAttributeValueAt(i).GetUTF8String() + ";";
    return text;
  };
  EXPECT_EQ(listed(made), "first=1;second=a longer value than seven;third=3;");
  ASSERT_EQ(fXML->SetAttribute(made, "second", "s"), kSuccess);
  EXPECT_EQ(listed(made), "first=1;second=s;third=3;");
  ASSERT_EQ(fXML->SetAttribute(made, "first", "a first value longer than before"), kSuccess);
  EXPECT_EQ(listed(made), "first=a first value longer than before;second=s;third=3;");
  ASSERT_EQ(fXML->SetAttribute(made, "third", ""), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(made, "fourth", "4"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(made, "Fourth", "four"), kSuccess);  // names differ by case
  EXPECT_EQ(listed(made), "first=a first value longer than before;second=s;third=;fourth=4;Fourth=four;");
  InterfacePtr<IIDXMLElement> item(made.Instantiate());
  WideString value("unchanged");
  EXPECT_TRUE(item->FindAttribute("third", &value));
  EXPECT_EQ(value.GetUTF8String(), "");
  EXPECT_FALSE(item->FindAttribute("only", &value));
  EXPECT_FALSE(item->HasAttribute("only"));
  EXPECT_EQ(item->GetAttributeValue("Fourth").GetUTF8String(), "four");
  const XMLReference other = item->GetNthChild(0);
  EXPECT_EQ(listed(other), "only=x;");
  EXPECT_FALSE(InterfacePtr<IIDXMLElement>(other.Instantiate())->HasAttribute("first"));

  const std::string picture = host::DescribeDocument(fDoc);
  EXPECT_NE(picture.find("<Item first=\"a first value longer than before\" second=\"s\" third=\"\" fourth=\"4\" Fourth=\"four\">"),
            std::string::npos)
      << picture;
  const XMLReference root = SavedAndOpenedRoot("values.doc.xml");
  ASSERT_TRUE(root.IsValid());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  ASSERT_EQ(r->GetChildCount(), 1);
  EXPECT_EQ(Tag(r->GetNthChild(0)), "Item");
  EXPECT_EQ(listed(r->GetNthChild(0)), "first=a first value longer than before;second=s;third=;fourth=4;Fourth=four;");
  InterfacePtr<IIDXMLElement> copied(r->GetNthChild(0).Instantiate());
  EXPECT_EQ(listed(copied->GetNthChild(0)), "only=x;");
  EXPECT_EQ(Tag(copied->GetNthChild(0)), "Other");
}

// An element of many children, made among its own texts and deleted again at both ends and
// in the middle: the own texts between them stay where they were.
TEST_F(XMLStructureTest, ManyChildrenKeepTheOwnTextsBetweenThem) {
  std::string file = "<List>";
  for (int i = 0; i < 9; ++i) file += std::to_string(i) + "<E/>";
  file += "end</List>";
  const XMLReference list = fXML->ImportFile(Write("many.xml", file.c_str()), XMLReference());
  ASSERT_TRUE(list.IsValid());
  InterfacePtr<IIDXMLElement> e(list.Instantiate());
  const auto pieces = [&]() {
    std::string listed;
    InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
    for (const XMLContentItem& item : e->GetContent())
      listed += item.isText ? story->GetText(item.start, item.length).GetUTF8String() : Tag(item.child);
    return listed;
  };
  EXPECT_EQ(pieces(), "0E1E2E3E4E5E6E7E8Eend");
  ASSERT_TRUE(fXML->CreateElement(list, "F", 0).IsValid());
  ASSERT_TRUE(fXML->CreateElement(list, "G", 5).IsValid());
  ASSERT_TRUE(fXML->CreateElement(list, "H").IsValid());
  EXPECT_EQ(pieces(), "0FE1E2E3E4GE5E6E7E8EendH");
  ASSERT_EQ(fXML->DeleteElement(e->GetNthChild(0)), kSuccess);
  ASSERT_EQ(fXML->DeleteElement(e->GetNthChild(5)), kSuccess);
  ASSERT_EQ(fXML->DeleteElement(e->GetNthChild(e->GetChildCount() - 1)), kSuccess);
  EXPECT_EQ(pieces(), "0E1E2E3E4G5E6E7E8Eend");
  EXPECT_EQ(Text(list), "012345678end");
  const XMLReference root = SavedAndOpenedRoot("many.doc.xml");
  ASSERT_TRUE(root.IsValid());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  ASSERT_EQ(r->GetChildCount(), 1);
  e.reset(r->GetNthChild(0).Instantiate());
  EXPECT_EQ(pieces(), "0E1E2E3E4G5E6E7E8Eend");
}

TEST_F(XMLStructureTest, AFileNestedBeyondTheBoundIsRefusedAndChangesNothing) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<E>";
    for (int i = 0; i < levels; ++i) text += "</E>";
    return text;
  };
  const XMLReference root = fXML->GetRootElement(fDoc.GetDataBase());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  EXPECT_TRUE(fXML->ImportFile(Write("deep.xml", nested(256).c_str()), XMLReference()).IsValid());
  EXPECT_EQ(r->GetChildCount(), 1);
  for (int levels : {257, 60000}) {
    EXPECT_FALSE(fXML->ImportFile(Write("deeper.xml", nested(levels).c_str()), XMLReference()).IsValid()) << levels;
    EXPECT_EQ(r->GetChildCount(), 1) << levels;
  }
}

// Each element as its tag, its attributes in file order and its content in order: own texts as
// they lie in the story with their length in UTF-16 units, children the same way.
std::string Dump(const XMLReference& ref) {
  InterfacePtr<IIDXMLElement> e(ref.Instantiate());
  if (!e) return "(none)";
  std::string dump = e->GetTagString().GetUTF8String() + "[";
  for (int32 i = 0; i < e->GetAttributeCount(); ++i)
    dump += (i ? " " : "") + e->GetAttributeNameAt(i).GetUTF8String() + "=" + e->GetAttributeValueAt(i).GetUTF8String();
  dump += "]{";
  InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
  for (const XMLContentItem& item : e->GetContent())
    dump += item.isText ? "'" + story->GetText(item.start, item.length).GetUTF8String() + "'" + std::to_string(item.length)
                        : Dump(item.child);
  return dump + "}";
}

// Files of every kind of content an import meets, each imported into a document of its own and
// read back through the elements: what the elements and their story hold.
TEST_F(XMLStructureTest, EveryKindOfContentIsImportedAsTheReaderGivesIt) {
  struct Case {
    const char* file;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"<a x=\"&lt;&amp;&gt;\">1 &lt; 2 &amp;&amp; &#233;&#x1F600;</a>",
       "a[x=<&>]{'1 < 2 && \xC3\xA9\xF0\x9F\x98\x80'12}"},
      {"<a>x<!-- a comment --><![CDATA[<b>&amp;</b>]]>y<?pi z?></a>", "a[]{'x<b>&amp;</b>y'14}"},
      {"<Gr\xC3\xBC\xC3\x9F" "e H\xC3\xB6he=\"\xE2\x82\xAC 5\">stra\xC3\x9F" "e</Gr\xC3\xBC\xC3\x9F" "e>",
       "Gr\xC3\xBC\xC3\x9F" "e[H\xC3\xB6he=\xE2\x82\xAC 5]{'stra\xC3\x9F" "e'6}"},
      {"<e v=\"&#x10348;\xF0\x90\x8D\x88\">\xF0\x9D\x84\x9E</e>",
       "e[v=\xF0\x90\x8D\x88\xF0\x90\x8D\x88]{'\xF0\x9D\x84\x9E'2}"},
      {"<r> <e/> <f></f>\n<g a=\"\"/><s> </s></r>", "r[]{' '1e[]{}' '1f[]{}'\n'1g[a=]{}s[]{' '1}}"},
      {"<q a=\"say &quot;hi&quot;\" b='it&apos;s \"x\"'/>", "q[a=say \"hi\" b=it's \"x\"]{}"},
      {"<m>a\xFF" "b</m>", "m[]{'a\xEF\xBF\xBD" "b'3}"},
      {"<p>one<i>two</i>three<j/>four</p>", "p[]{'one'3i[]{'two'3}'three'5j[]{}'four'4}"},
      {"<t a=\"x&#10;y\tz\">l1\r\nl2</t>", "t[a=x\ny z]{'l1\nl2'5}"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<d n=\"1\"><c>\xE4\xB8\xAD\xE6\x96\x87</c></d>\n",
       "d[n=1]{c[]{'\xE4\xB8\xAD\xE6\x96\x87'2}}"},
      {"\xEF\xBB\xBF<b>bom</b>", "b[]{'bom'3}"},
      {"<Abcdefghij\xC3\xA9 Klmnopqrstuvw\xC3\xA9x=\"1\" Abcdefghijklmnop=\"2\" Abcdefg\xC3\xA9=\"3\"/>",
       "Abcdefghij\xC3\xA9[Klmnopqrstuvw\xC3\xA9x=1 Abcdefghijklmnop=2 Abcdefg\xC3\xA9=3]{}"},
  };
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  for (const Case& c : cases) {
    const UIDRef doc = docs->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1, "X");
    const std::string path = FileRootPath() + "/content.xml";
    std::ofstream(path, std::ios::binary) << c.file;
    const XMLReference made = fXML->ImportFile(IDFile(PMString(path.c_str())), fXML->GetRootElement(doc.GetDataBase()));
    ASSERT_TRUE(made.IsValid()) << c.file;
    EXPECT_EQ(Dump(made), c.expected) << c.file;
    // The story holds the own texts in document order, then its end.
    InterfacePtr<IIDXMLElement> e(made.Instantiate());
    InterfacePtr<ITextModel> story(e->GetTextModelRef(), kTextModelIID);
    EXPECT_EQ(e->GetTextStart(), 0) << c.file;
    EXPECT_EQ(story->TotalLength(), e->GetTextEnd() + 1) << c.file;
  }
}

// Names that come again and again among others that begin alike, or that are the beginnings of
// others, and attribute values of every length, ASCII or not: every element holds its tag, its
// attributes and its texts as the file has them, whatever came before it.
TEST_F(XMLStructureTest, NamesComingAgainAndValuesOfEveryLengthAreThoseOfTheFile) {
  const std::vector<std::string> names = {
      "S",     "St",  "Sty",       "Style",        "Styles", "Stylename", "Width", "Widow", "Widen", "Wid",
      "W\xC3\xA9", "W\xC3\xA9x", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "er", "a",      "ab"};
  struct Value {
    std::string file;
    std::string held;
  };
  const std::vector<Value> values = {
      {"", ""},
      {"1", "1"},
      {"mm", "mm"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"x \xE2\x82\xAC y", "x \xE2\x82\xAC y"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {std::string(3000, 'v'), std::string(3000, 'v')},
      {"&lt;\xF0\x9F\x98\x80&gt;", "<\xF0\x9F\x98\x80>"},
      {std::string(21, 'l') + "\xC3\xA9" + std::string(40, 'r'), std::string(21, 'l') + "\xC3\xA9" + std::string(40, 'r')},
  };
  std::string file = "<List>";
  std::string expected = "List[]{";
  for (size_t i = 0; i < 80; ++i) {
    const std::string& tag = names[(i * 7) % names.size()];
    file += "<" + tag;
    expected += tag + "[";
    for (size_t k = 0; k < i % 6; ++k) {
      const std::string& name = names[(i + 3 * k) % names.size()];  // apart within the element
      const Value& value = values[(i + k) % values.size()];
      file += " " + name + "=\"" + value.file + "\"";
      expected += (k ? " " : "") + name + "=" + value.held;
    }
    file += ">";
    expected += "]{";
    if (i % 3 == 0) {
      file += "x<!-- between -->y";
      expected += "'xy'2";
    } else if (i % 3 == 1) {
      file += "<" + tag + "/>z";
      expected += tag + "[]{}'z'1";
    } else {
      const std::string text = std::string(37, 't') + "\xE2\x82\xAC" + std::string(17, 'u');
      file += text;
      expected += "'" + text + "'55";
    }
    file += "</" + tag + ">";
    expected += "}";
  }
  file += "</List>";
  expected += "}";
  const std::string path = FileRootPath() + "/names.xml";
  std::ofstream(path, std::ios::binary) << file;
  const XMLReference made = fXML->ImportFile(IDFile(PMString(path.c_str())), XMLReference());
  ASSERT_TRUE(made.IsValid());
  EXPECT_EQ(Dump(made), expected);
  // Each name is held once, whether a tag or an attribute's: found by its UTF-8 bytes.
  InterfacePtr<IIDXMLElement> list(made.Instantiate());
  ASSERT_EQ(list->GetChildCount(), 80);
  InterfacePtr<IIDXMLElement> fifth(list->GetNthChild(4).Instantiate());
  ASSERT_TRUE(fifth);
  EXPECT_TRUE(fifth->HasTag(u"Gr\u00F6\u00DFe"));
  WideString value;
  EXPECT_TRUE(fifth->FindAttribute(names[10].c_str(), &value));
  EXPECT_EQ(value.GetUTF8String(), values[6].held);
  EXPECT_TRUE(fifth->FindAttribute(names[7].c_str(), &value));
  EXPECT_EQ(value.GetUTF8String(), values[5].held);
  EXPECT_FALSE(fifth->FindAttribute("Wid", &value));
}

// A file in another encoding is read as the XML reader reads it. What is no regular file (a
// folder, a pipe no one writes to) is refused at once, as are an empty file and one that is no
// XML, and the structure stays as it was.
TEST_F(XMLStructureTest, FilesInOtherEncodingsAreReadAndOtherKindsOfFileRefused) {
  const auto write = [this](const char* name, const std::string& bytes) {
    const std::string path = FileRootPath() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return IDFile(PMString(path.c_str()));
  };
  const auto utf16 = [](const std::u16string& text, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += big ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  const XMLReference little = fXML->ImportFile(write("le.xml", utf16(u"<a v=\"\u00E9\">x\u4E2Dy</a>", false)), XMLReference());
  ASSERT_TRUE(little.IsValid());
  EXPECT_EQ(Dump(little), "a[v=\xC3\xA9]{'x\xE4\xB8\xADy'3}");
  const XMLReference big = fXML->ImportFile(write("be.xml", utf16(u"<b>\u00FC</b>", true)), XMLReference());
  ASSERT_TRUE(big.IsValid());
  EXPECT_EQ(Dump(big), "b[]{'\xC3\xBC'1}");

  InterfacePtr<IIDXMLElement> root(fXML->GetRootElement(fDoc.GetDataBase()).Instantiate());
  const std::string before = Text(root->GetXMLReference());
  ASSERT_EQ(root->GetChildCount(), 2);
  const std::string folder = FileRootPath() + "/folder.xml";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string pipe = FileRootPath() + "/pipe.xml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (const IDFile& refused : {IDFile(PMString(folder.c_str())), IDFile(PMString(pipe.c_str())), write("empty.xml", ""),
                                write("text.xml", "no XML here")}) {
    EXPECT_FALSE(fXML->ImportFile(refused, XMLReference()).IsValid()) << refused.GetSysPath();
    EXPECT_EQ(root->GetChildCount(), 2) << refused.GetSysPath();
    EXPECT_EQ(Text(root->GetXMLReference()), before) << refused.GetSysPath();
  }
}

// A file imported as the structure's root: each element's range is where its text lies in the
// story, and the elements change as any others do afterwards.
TEST_F(XMLStructureTest, AFileImportedAsTheRootHoldsItsElementsAtTheirTexts) {
  const IDFile file = Write("root.xml", "<p>one<i>two</i>three<j/>four<k>x<l>yz</l></k></p>");
  ICommand* command = CmdUtils::CreateCommand(kXMLImportCmdBoss);
  ASSERT_NE(command, nullptr);
  InterfacePtr<IXMLImportData> import(static_cast<IXMLImportData*>(::CreateObject(kXMLImportDataBoss, kXMLImportDataIID)));
  ASSERT_TRUE(import);
  import->Set(fDoc.GetDataBase(), file, kInvalidXMLReference, 0);
  InterfacePtr<IXMLImportOptions> options(import, kXMLImportOptionsIID);
  ASSERT_TRUE(options);
  options->SetOption(IXMLImportOptions::kImportAsRoot, 1);
  InterfacePtr<IPointerData> pointer(command, kPointerDataIID);
  ASSERT_TRUE(pointer);
  pointer->Set(import);
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  command->Release();
  const XMLReference root = fXML->GetRootElement(fDoc.GetDataBase());
  EXPECT_EQ(Tag(root), "p");
  EXPECT_EQ(Text(root), "onetwothreefourxyz");
  InterfacePtr<IIDXMLElement> p(root.Instantiate());
  ASSERT_EQ(p->GetChildCount(), 3);
  const auto range = [](const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    return std::make_pair(e->GetTextStart(), e->GetTextEnd());
  };
  EXPECT_EQ(range(root), std::make_pair(0, 18));
  EXPECT_EQ(range(p->GetNthChild(0)), std::make_pair(3, 6));
  EXPECT_EQ(range(p->GetNthChild(1)), std::make_pair(11, 11));
  EXPECT_EQ(range(p->GetNthChild(2)), std::make_pair(15, 18));
  InterfacePtr<IIDXMLElement> k(p->GetNthChild(2).Instantiate());
  EXPECT_EQ(range(k->GetNthChild(0)), std::make_pair(16, 18));
  InterfacePtr<ITextModel> story(p->GetTextModelRef(), kTextModelIID);
  EXPECT_EQ(story->TotalLength(), 19);
  // Deleting the first child takes its text out; the others move up by it.
  EXPECT_EQ(fXML->DeleteElement(p->GetNthChild(0)), kSuccess);
  EXPECT_EQ(Text(root), "onethreefourxyz");
  EXPECT_EQ(range(p->GetNthChild(0)), std::make_pair(8, 8));
  EXPECT_EQ(Text(p->GetNthChild(1)), "xyz");
  EXPECT_EQ(range(p->GetNthChild(1)), std::make_pair(12, 15));
}

// Every way of asking an element for an attribute answers as a walk over its attributes does:
// names the element has, names it lacks that share its names' first units, length or a prefix,
// names of other elements, names with units beyond ASCII at each of the first places and later,
// and bytes that are no UTF-8. The answers hold after attributes are set on the element and on
// others, after elements around it come and go, and in the document read back from its file.
TEST_F(XMLStructureTest, EveryLookupAnswersAsAWalkOverTheAttributes) {
  const XMLReference list = fXML->ImportFile(
      Write("lookup.xml",
            "<List><Item Col=\"1\" ColWidth=\"2\" Co=\"3\" C=\"4\" X=\"5\" Height=\"6\" Leer=\"\" H\xC3\xB6he=\"7\" "
            "\xC3\xA9t\xC3\xA9=\"8\" a\xC3\xA9=\"9\" ab\xC3\xA9=\"10\" abcd\xC3\xA9=\"11\" WSide=\"12\"/>"
            "<Other Y=\"y\" ColCount=\"c\" HeaderRows=\"h\" WMode=\"m\" Cox=\"x\" Widht=\"w\"/></List>"),
      XMLReference());
  ASSERT_TRUE(list.IsValid());
  // The names to ask for: a fixed list, then each name of the elements and variants of it.
  std::vector<std::string> asked = {
      "", "C", "Co", "Col", "Colu", "ColW", "ColWidth", "ColWidtH", "ColWidthX", "colWidth", "ColCount", "ColGutter",
      "Cox", "Coy", "X", "Y", "x", "XRelativeTo", "Height", "Heighs", "Heigh", "HeaderRows", "Header", "Leer", "LeerX",
      "Lee", "H\xC3\xB6he", "H\xC3\xB6h", "Hohe", "H\xC3\xB6hf", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t", "\xC3\xA9", "a\xC3\xA9",
      "a\xC3\xA8", "ab\xC3\xA9", "ab\xC3\xA8", "abc", "abcd\xC3\xA9", "abcd\xC3\xA8", "abcde", "WSide", "WMode", "WSidf",
      "Width", "Widht", "a\xFF", "\xFF", "ab\xFF", "Co\xC3\xA9", "New", "Newer", "Ne",
  };
  const auto variants = [&](const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    for (int32 i = 0; e && i < e->GetAttributeCount(); ++i) {
      const std::string name = e->GetAttributeNameAt(i).GetUTF8String();
      asked.push_back(name);
      asked.push_back(name + "s");
      if (!name.empty()) {
        asked.push_back(name.substr(0, name.size() - 1));
        std::string last = name, first = name;
        last.back() = static_cast<char>(last.back() ^ 1);
        first.front() = static_cast<char>(first.front() ^ 0x20);
        asked.push_back(last);
        asked.push_back(first);
      }
    }
  };
  // Each answer against the walk over the element's attributes by index.
  const auto check = [&](const XMLReference& ref, const char* when) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    ASSERT_TRUE(e) << when;
    for (const std::string& name : asked) {
      const WideString wide(name.c_str());
      bool present = false;
      WideString expected;
      for (int32 i = 0; i < e->GetAttributeCount(); ++i)
        if (e->GetAttributeNameAt(i) == wide) {
          present = true;
          expected = e->GetAttributeValueAt(i);
          break;
        }
      WideString value("unchanged");
      EXPECT_EQ(e->FindAttribute(name.c_str(), &value) != kFalse, present) << when << ": " << name;
      EXPECT_EQ(e->FindAttribute(name.c_str(), nullptr) != kFalse, present) << when << ": " << name;
      EXPECT_EQ(value, present ? expected : WideString("unchanged")) << when << ": " << name;
      EXPECT_EQ(e->HasAttribute(wide) != kFalse, present) << when << ": " << name;
      EXPECT_EQ(e->GetAttributeValue(wide), present ? expected : WideString()) << when << ": " << name;
    }
  };
  InterfacePtr<IIDXMLElement> l(list.Instantiate());
  ASSERT_EQ(l->GetChildCount(), 2);
  const XMLReference item = l->GetNthChild(0), other = l->GetNthChild(1);
  variants(item);
  variants(other);
  // Some answers written out, so that a walk that went wrong the same way is caught too.
  {
    InterfacePtr<IIDXMLElement> e(item.Instantiate());
    WideString value;
    EXPECT_TRUE(e->FindAttribute("ColWidth", &value));
    EXPECT_EQ(value.GetUTF8String(), "2");
    EXPECT_TRUE(e->FindAttribute("Co", &value));
    EXPECT_EQ(value.GetUTF8String(), "3");
    EXPECT_TRUE(e->FindAttribute("ab\xC3\xA9", &value));
    EXPECT_EQ(value.GetUTF8String(), "10");
    EXPECT_TRUE(e->FindAttribute("Leer", &value));
    EXPECT_EQ(value.GetUTF8String(), "");
    EXPECT_FALSE(e->FindAttribute("ColCount", nullptr));
    EXPECT_FALSE(e->FindAttribute("Cox", nullptr));
    EXPECT_FALSE(e->FindAttribute("Col ", nullptr));
    EXPECT_FALSE(e->FindAttribute("Y", nullptr));
    EXPECT_FALSE(e->FindAttribute("WMode", nullptr));
    EXPECT_FALSE(e->HasAttribute(WideString("HeaderRows")));
  }
  check(item, "imported");
  check(other, "imported");

  // Names set after the import: new to the element (some new to the document, some another
  // element has), and values of names it had.
  ASSERT_EQ(fXML->SetAttribute(item, "ColCount", "cc"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(item, "New", "n"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(item, "Co\xC3\xA9", "e"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(item, "Col", "changed"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(other, "Newer", "nn"), kSuccess);
  {
    InterfacePtr<IIDXMLElement> e(item.Instantiate());
    WideString value;
    EXPECT_TRUE(e->FindAttribute("ColCount", &value));
    EXPECT_EQ(value.GetUTF8String(), "cc");
    EXPECT_TRUE(e->FindAttribute("New", &value));
    EXPECT_EQ(value.GetUTF8String(), "n");
    EXPECT_TRUE(e->FindAttribute("Col", &value));
    EXPECT_EQ(value.GetUTF8String(), "changed");
    EXPECT_FALSE(e->FindAttribute("Newer", nullptr));
  }
  check(item, "set");
  check(other, "set");

  // Elements around them made and deleted, and a file imported under the list.
  const XMLReference made = fXML->CreateElement(list, "Made", 0);
  ASSERT_TRUE(made.IsValid());
  ASSERT_EQ(fXML->SetAttribute(made, "Height", "mh"), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(made, "Cox", "mc"), kSuccess);
  const XMLReference added = fXML->ImportFile(Write("added.xml", "<Added ColWidth=\"a\" Heighs=\"b\"/>"), list);
  ASSERT_TRUE(added.IsValid());
  variants(added);
  check(item, "made");
  check(other, "made");
  check(made, "made");
  check(added, "made");
  ASSERT_EQ(fXML->DeleteElement(made), kSuccess);
  ASSERT_EQ(fXML->DeleteElement(other), kSuccess);
  check(item, "deleted");
  check(added, "deleted");

  // The document read back from its file.
  const XMLReference root = SavedAndOpenedRoot("lookup.doc.xml");
  ASSERT_TRUE(root.IsValid());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  ASSERT_EQ(r->GetChildCount(), 1);
  InterfacePtr<IIDXMLElement> copy(r->GetNthChild(0).Instantiate());
  ASSERT_EQ(copy->GetChildCount(), 2);
  check(copy->GetNthChild(0), "read");
  check(copy->GetNthChild(1), "read");
  {
    InterfacePtr<IIDXMLElement> e(copy->GetNthChild(0).Instantiate());
    WideString value;
    EXPECT_TRUE(e->FindAttribute("Co\xC3\xA9", &value));
    EXPECT_EQ(value.GetUTF8String(), "e");
    EXPECT_FALSE(e->FindAttribute("Cox", nullptr));
  }
}

// Attributes set one after another until their values outgrow any small block, values changed
// to longer and shorter ones among them, on an imported element and on one made by a command: the
// element lists what was set, in order, through the document file too, and goes when deleted.
TEST_F(XMLStructureTest, ManyAttributesGrowAndChangeAmongEachOther) {
  const XMLReference list = fXML->ImportFile(Write("grow.xml", "<List><Imported a=\"1\" b=\"2\"/></List>"), XMLReference());
  ASSERT_TRUE(list.IsValid());
  InterfacePtr<IIDXMLElement> l(list.Instantiate());
  const XMLReference imported = l->GetNthChild(0);
  const XMLReference made = fXML->CreateElement(list, "Made");
  ASSERT_TRUE(made.IsValid());
  const auto listed = [](const XMLReference& ref) {
    InterfacePtr<IIDXMLElement> e(ref.Instantiate());
    std::vector<std::pair<std::string, std::string>> attributes;
    for (int32 i = 0; e && i < e->GetAttributeCount(); ++i)
      attributes.emplace_back(e->GetAttributeNameAt(i).GetUTF8String(), e->GetAttributeValueAt(i).GetUTF8String());
    return attributes;
  };
  std::vector<std::pair<std::string, std::string>> expected[2] = {{{"a", "1"}, {"b", "2"}}, {}};
  const XMLReference elements[2] = {imported, made};
  const auto set = [&](int which, const std::string& name, const std::string& value) {
    ASSERT_EQ(fXML->SetAttribute(elements[which], WideString(name.c_str()), WideString(value.c_str())), kSuccess);
    auto& attributes = expected[which];
    auto at = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
    if (at != attributes.end())
      at->second = value;
    else
      attributes.emplace_back(name, value);
  };
  for (int i = 0; i < 60; ++i) {
    const std::string name = "Name" + std::to_string(i);
    set(i % 2, name, std::string(static_cast<size_t>(i % 7) * 9, static_cast<char>('a' + i % 26)));
    set(1 - i % 2, name, std::to_string(i));
    if (i % 5 == 0) set(0, "a", std::string(static_cast<size_t>(i) * 3, 'x'));    // longer, then shorter below
    if (i % 5 == 3) set(0, "a", "s");
    if (i % 4 == 0) set(1, "Name0", std::string(static_cast<size_t>(60 - i), 'y'));
  }
  EXPECT_EQ(listed(imported), expected[0]);
  EXPECT_EQ(listed(made), expected[1]);
  {
    InterfacePtr<IIDXMLElement> e(made.Instantiate());
    WideString value;
    EXPECT_TRUE(e->FindAttribute("Name59", &value));
    EXPECT_EQ(value.GetUTF8String(), std::string(3 * 9, 'h'));
    EXPECT_TRUE(e->FindAttribute("Name0", &value));
    EXPECT_EQ(value.GetUTF8String(), std::string(4, 'y'));
    EXPECT_FALSE(e->FindAttribute("Name60", &value));
  }
  const XMLReference root = SavedAndOpenedRoot("grow.doc.xml");
  ASSERT_TRUE(root.IsValid());
  InterfacePtr<IIDXMLElement> r(root.Instantiate());
  ASSERT_EQ(r->GetChildCount(), 1);
  InterfacePtr<IIDXMLElement> copy(r->GetNthChild(0).Instantiate());
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(listed(copy->GetNthChild(0)), expected[0]);
  EXPECT_EQ(listed(copy->GetNthChild(1)), expected[1]);
  // Set again in the copy, which was read from the file.
  ASSERT_EQ(fXML->SetAttribute(copy->GetNthChild(1), WideString("Name1"), WideString("read and set")), kSuccess);
  ASSERT_EQ(fXML->SetAttribute(copy->GetNthChild(1), WideString("Last"), WideString("l")), kSuccess);
  auto changed = expected[1];
  for (auto& a : changed)
    if (a.first == "Name1") a.second = "read and set";
  changed.emplace_back("Last", "l");
  EXPECT_EQ(listed(copy->GetNthChild(1)), changed);
  ASSERT_EQ(fXML->DeleteElement(imported), kSuccess);
  EXPECT_FALSE(imported.Instantiate());
  EXPECT_EQ(listed(made), expected[1]);
}

}  // namespace
