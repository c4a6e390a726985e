// The document file reader against hostile files: each is refused whole with its reason and
// leaves nothing open; files at the reader's bounds open; the text rule and page numbers stay
// within their types however large a file's numbers are. The writer: what it writes for numbers
// and long text, how a save opens its file, and a save that cannot be written fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorUtils.h"
#include "HostTest.h"
#include "SmallDisk.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Session.h"

#include <sys/stat.h>

namespace {

// One layer (3), one spread (4) with a page (5) and its spread layer (6) holding items, then rest.
std::string Doc(const std::string& items, const std::string& rest = "", const std::string& rootAttributes = "") {
  return R"(<HostDocument version="1")" + rootAttributes + R"(><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/>)" +
         R"(<SpreadLayer uid="6" layer="3">)" + items + "</SpreadLayer></Spread>" + rest + "</HostDocument>";
}

// A 60 x 12 text frame (item 10, frame 11) with its story 12 holding "Hello" (five characters).
std::string TextFrame(const std::string& frameAttributes = "", const std::string& itemAttributes = "") {
  return R"(<Item uid="10" kind="spline" frame="text")" + itemAttributes +
         R"(><Point anchor="-30 -6"/><Point anchor="30 -6"/><Point anchor="30 6"/><Point anchor="-30 6"/>)" +
         R"(<Item uid="11" kind="textframe" story="12")" + frameAttributes + "/></Item>";
}
std::string Story(const std::string& runs = "", const std::string& frames = "11") {
  return R"(<Story uid="12" text="Hello" frames=")" + frames + R"(">)" + runs + "</Story>";
}

// Page items nested levels deep (groups, innermost a spline), UIDs from first on.
std::string NestedItems(int levels, int first = 100) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"(<Item uid=")" + std::to_string(first + i) + R"(" kind=")" + (i + 1 < levels ? "group" : "spline") + R"(">)";
    close += "</Item>";
  }
  return open + close;
}
// XML elements nested levels deep under the structure of story 13.
std::string NestedElements(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"(<Element uid=")" + std::to_string(100 + i) + R"(" tag="e" start="0" end="0">)";
    close += "</Element>";
  }
  return R"(<Story uid="13" text="" frames="" xml="true"/><XMLStructure story="13">)" + open + close + "</XMLStructure>";
}

class DocumentFileTest : public host::HostTest {
 protected:
  std::string Write(const std::string& text) {
    const std::string path = FileRootPath() + "/doc.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  static int32 OpenCount() {
    InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
    InterfacePtr<IDocumentList> list(app->QueryDocumentList());
    return list->GetDocCount();
  }
  static InterfacePtr<IDocumentUtils> Docs() { return InterfacePtr<IDocumentUtils>(UtilsBoss::QueryUtils<IDocumentUtils>()); }
  // A document's picture without its first line (name, file, modified).
  static std::string WithoutFirstLine(const std::string& picture) {
    const size_t end = picture.find('\n');
    return end == std::string::npos ? std::string() : picture.substr(end + 1);
  }
  // Opens the text as a saved document; the caller closes it.
  UIDRef Open(const std::string& text) { return Docs()->OpenDocument(IDFile(PMString(Write(text).c_str()))); }
  // The document is saved, and the saved file opens again as the same document (closed again).
  void ExpectSavedOpensAgainTheSame(const UIDRef& doc) {
    const std::string saved = FileRootPath() + "/saved.xml";
    ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(saved.c_str()))), kSuccess);
    const UIDRef again = Docs()->OpenDocument(IDFile(PMString(saved.c_str())));
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(WithoutFirstLine(host::DescribeDocument(again)), WithoutFirstLine(host::DescribeDocument(doc)));
    EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  }
};

// A document is titled after its file; a copy of a master is untitled until it is saved, and a
// document saved under a name takes that name, as the host does. A copy saved aside keeps its title.
TEST_F(DocumentFileTest, ADocumentIsTitledAfterTheFileItWasOpenedFromOrSavedAs) {
  auto title = [](const UIDRef& doc) {
    InterfacePtr<IDocument> document(doc, kDocumentIID);
    return document ? document->GetName().GetUTF8String() : std::string("(no document)");
  };
  const UIDRef made = Docs()->NewDocument(600, 800, PMRect(36, 36, 36, 36), 1, 1);
  ASSERT_TRUE(made.IsValid());
  const std::string masterFile = FileRootPath() + "/catalogue-master.indd";
  ASSERT_EQ(Docs()->SaveDocument(made, IDFile(PMString(masterFile.c_str()))), kSuccess);
  EXPECT_EQ(title(made), "catalogue-master.indd");
  ASSERT_EQ(Docs()->CloseDocument(made), kSuccess);

  const UIDRef master = Docs()->OpenDocument(IDFile(PMString(masterFile.c_str())));
  ASSERT_TRUE(master.IsValid());
  EXPECT_EQ(title(master), "catalogue-master.indd");
  const UIDRef copy = Docs()->OpenDocumentCopy(IDFile(PMString(masterFile.c_str())));
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(title(copy), "Untitled-2");
  ASSERT_EQ(Docs()->SaveDocument(copy, IDFile(PMString((FileRootPath() + "/price-list.indd").c_str()))), kSuccess);
  EXPECT_EQ(title(copy), "price-list.indd");
  EXPECT_EQ(Docs()->CloseDocument(copy), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(master), kSuccess);
}

TEST_F(DocumentFileTest, HostileFilesAreRefusedWholeWithTheirReason) {
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;  // a part of the reason
  };
  const std::string uidRange = "is not a UID from 1 to 1000000";
  const std::vector<Case> cases = {
      {"not XML", "<HostDocument version=\"1\"><Layer", "cannot read"},
      {"another XML file", "<Other/>", "not a document file"},
      {"UID beyond 32 bits' half", R"(<HostDocument version="1"><Layer uid="3000000000" name="L"/></HostDocument>)",
       R"(<Layer uid="3000000000">: uid="3000000000" is not a UID from 1 to 1000000)"},
      {"UID one past the largest", Doc(R"(<Item uid="1000001" kind="spline"/>)"), "uid=\"1000001\" is not a UID"},
      {"UID beyond 64 bits", Doc(R"(<Item uid="99999999999999999999999" kind="spline"/>)"), "is not a UID from 1 to"},
      {"negative UID", Doc(R"(<Item uid="-1" kind="spline"/>)"), "uid=\"-1\" is not a UID"},
      {"UID as a real number", Doc(R"(<Item uid="7.5" kind="spline"/>)"), "uid=\"7.5\" is not a UID"},
      {"UID with trailing words", Doc(R"(<Item uid="7 8" kind="spline"/>)"), "uid=\"7 8\" is not a UID"},
      {"missing UID", Doc(R"(<Item kind="spline"/>)"), "<Item>: no uid"},
      {"huge document UID", R"(<HostDocument version="1" document="3000000000"/>)", "document=\"3000000000\" is not a UID"},
      {"huge reference", Doc(R"(<Item uid="10" kind="image" link="4294967296"/>)"), "link=\"4294967296\" is not a UID"},
      {"frame list with a huge UID", Doc(TextFrame(), Story("", "11 3000000000")), "is not a list of UIDs from 1 to 1000000"},
      {"frame list with a negative UID", Doc(TextFrame(), Story("", "-11")), "frames=\"-11\" is not a list of UIDs"},
      {"frame list with a real number", Doc(TextFrame(), Story("", "11.9")), "frames=\"11.9\" is not a list of UIDs"},
      {"frame list with NaN", Doc(TextFrame(), Story("", "nan")), "frames=\"nan\" is not a list of UIDs"},
      {"page items 257 deep", Doc(NestedItems(257)), "page items nested deeper than 256 levels"},
      {"page items 60000 deep", Doc(NestedItems(60000)), "page items nested deeper than 256 levels"},
      {"anchored items 257 deep", Doc(TextFrame(), Story("<Anchor position=\"1\">" + NestedItems(257) + "</Anchor>")),
       "page items nested deeper than 256 levels"},
      {"XML elements 257 deep", Doc("", NestedElements(257)), "XML elements nested deeper than 256 levels"},
      {"XML elements 60000 deep", Doc("", NestedElements(60000)), "XML elements nested deeper than 256 levels"},
      {"run starting past the text", Doc(TextFrame(), Story(R"(<ParagraphRun start="2147483647" length="1" style="P"/>)")),
       "<ParagraphRun start=\"2147483647\" length=\"1\"> lies beyond the story's 5 characters"},
      {"run longer than the text", Doc(TextFrame(), Story(R"(<CharacterRun start="2" length="4" style="B"/>)")),
       "<CharacterRun start=\"2\" length=\"4\"> lies beyond the story's 5 characters"},
      {"run over the end-of-story character", Doc(TextFrame(), Story(R"(<AttrRun start="0" length="6"/>)")),
       "<AttrRun start=\"0\" length=\"6\"> lies beyond"},
      {"run with a negative start", Doc(TextFrame(), Story(R"(<ParagraphRun start="-1" length="2" style="P"/>)")),
       "start=\"-1\" is not a whole number from 0 to 2147483647"},
      {"run with a negative length", Doc(TextFrame(), Story(R"(<CharacterRun start="1" length="-3" style="B"/>)")),
       "length=\"-3\" is not a whole number from 0 to 2147483647"},
      {"run length beyond int32", Doc(TextFrame(), Story(R"(<AttrRun start="0" length="4294967297"/>)")),
       "length=\"4294967297\" is not a whole number"},
      {"attribute id beyond 32 bits", Doc(TextFrame(), Story(R"(<AttrRun start="0" length="1"><Attr id="-1" value="x"/></AttrRun>)")),
       "<Attr>: id=\"-1\" is not a whole number from 0 to 4294967295"},
      {"anchor beyond the text", Doc(TextFrame(), Story(R"(<Anchor position="5000000000"><Item uid="20" kind="spline"/></Anchor>)")),
       "position=\"5000000000\" is not a whole number"},
      {"anchor past the end-of-story character", Doc(TextFrame(), Story(R"(<Anchor position="6"><Item uid="20" kind="spline"/></Anchor>)")),
       "a position within the story's 5 characters"},
      {"no columns", Doc(TextFrame(R"( columns="0")"), Story()), "columns=\"0\" is not a whole number from 1 to 2147483647"},
      {"columns beyond int32", Doc(TextFrame(R"( columns="3000000000")"), Story()), "columns=\"3000000000\" is not a whole number"},
      {"capacity beyond int32", Doc(TextFrame(R"( capacity="1e10")"), Story()), "capacity=\"1e10\" is not a whole number from 0"},
      {"negative capacity", Doc(TextFrame(R"( capacity="-5")"), Story()), "capacity=\"-5\" is not a whole number from 0"},
      {"gutter not a number", Doc(TextFrame(R"( gutter="nan")"), Story()), "gutter=\"nan\" is not a finite number"},
      {"infinite insets", Doc(TextFrame(R"( insets="0 inf 0 0")"), Story()), "insets=\"0 inf 0 0\" is not 4 finite numbers"},
      {"insets of three numbers", Doc(TextFrame(R"( insets="1 2 3")"), Story()), "insets=\"1 2 3\" is not 4 finite numbers"},
      {"matrix entry beyond double", Doc(TextFrame("", R"( matrix="1 0 0 1 1e999 0")"), Story()), "matrix=\"1 0 0 1 1e999 0\" is not 6 finite numbers"},
      {"path point of words", Doc(R"(<Item uid="10" kind="spline"><Point anchor="one two"/></Item>)"), "<Point>: anchor=\"one two\" is not 2 finite numbers"},
      {"path point type out of range", Doc(R"(<Item uid="10" kind="spline"><Point type="7" anchor="0 0"/></Item>)"),
       "type=\"7\" is not a whole number from 0 to 2"},
      {"page width zero", Doc("", "", R"( pageWidth="0")"), "pageWidth=\"0\" is not a finite number from 0.001 to 1e+09"},
      {"page height beyond double", Doc("", "", R"( pageHeight="1e400")"), "pageHeight=\"1e400\" is not a finite number"},
      {"page larger than the largest", R"(<HostDocument version="1"><Spread uid="4"><Page uid="5" bounds="-1e300 0 1e300 10"/></Spread></HostDocument>)",
       "<Page uid=\"5\">: a page larger than 1e+09 points"},
      {"no UID left for the XML structure", Doc(R"(<Item uid="999999" kind="spline"/>)"),
       "no UID up to 1000000 is left for the XML structure the file lacks"},
      {"no pages per spread", Doc("", "", R"( pagesPerSpread="0")"), "pagesPerSpread=\"0\" is not a whole number from 1"},
      {"section start beyond int32", Doc("", R"(<Section page="5" start="99999999999"/>)"), "start=\"99999999999\" is not a whole number"},
      {"colour component not a number", Doc("", R"(<Swatch uid="50" name="Red" space="5" components="1 nan 0"/>)"),
       "components=\"1 nan 0\" is not a list of finite numbers"},
      {"link state beyond int32", Doc("", R"(<Link uid="24" image="0" state="2147483648"/>)"), "state=\"2147483648\" is not a whole number"},
      {"element range beyond int32", Doc("", R"(<Story uid="13" text="ab" frames="" xml="true"/><XMLStructure story="13"><Element uid="60" tag="Root" start="0" end="3000000000"/></XMLStructure>)"),
       "end=\"3000000000\" is not a whole number"},
      {"element range beyond its story", Doc("", R"(<Story uid="13" text="ab" frames="" xml="true"/><XMLStructure story="13"><Element uid="60" tag="Root" start="0" end="3"/></XMLStructure>)"),
       "the XML elements' ranges do not fit their story"},
      {"UID used twice", R"(<HostDocument version="1"><Layer uid="3" name="L"/><Layer uid="3" name="M"/></HostDocument>)", "UID 3 is used twice"},
      {"XML element of a story's UID", Doc("", R"(<Story uid="13" text="ab" frames="" xml="true"/><XMLStructure story="13"><Element uid="13" tag="Root" start="0" end="0"/></XMLStructure>)"),
       "UID 13 is used twice"},
      {"two XML elements of one UID", Doc("", R"(<Story uid="13" text="ab" frames="" xml="true"/><XMLStructure story="13"><Element uid="60" tag="Root" start="0" end="0"><Element uid="60" tag="A" start="0" end="0"/></Element></XMLStructure>)"),
       "UID 60 is used twice"},
      {"unknown item kind", Doc(R"(<Item uid="10" kind="table"/>)"), "unknown kind \"table\""},
      {"text frame its story does not list", Doc(TextFrame(), Story("", "")), "text frame 11 is not listed once by its story"},
      {"story listing a layer as frame", Doc(TextFrame(), Story("", "11 3")), "story 12 lists 3, which is no text frame of it"},
      {"spread layer of no layer", R"(<HostDocument version="1"><Spread uid="4"><SpreadLayer uid="6" layer="9"/></Spread></HostDocument>)",
       "spread layer 6 names no layer"},
      // Graphic attributes and the wrap record: each within the range its command takes.
      {"fill tint above 100", Doc(R"(<Item uid="10" kind="spline" fillTint="100.5"/>)"), "fillTint=\"100.5\" is not a finite number from 0 to 100"},
      {"negative stroke tint", Doc(R"(<Item uid="10" kind="spline" strokeTint="-1"/>)"), "strokeTint=\"-1\" is not a finite number"},
      {"line cap 3", Doc(R"(<Item uid="10" kind="spline" lineCap="3"/>)"), "lineCap=\"3\" is not a whole number from 0 to 2"},
      {"line join as a word", Doc(R"(<Item uid="10" kind="spline" lineJoin="round"/>)"), "lineJoin=\"round\" is not a whole number"},
      {"stroke alignment beyond int32", Doc(R"(<Item uid="10" kind="spline" strokeAlignment="4294967297"/>)"), "strokeAlignment=\"4294967297\" is not"},
      {"miter limit beyond", Doc(R"(<Item uid="10" kind="spline" miterLimit="501"/>)"), "miterLimit=\"501\" is not a finite number from 0 to 500"},
      {"arrowhead of no arrowhead class", Doc(R"(<Item uid="10" kind="spline" lineStart="23061"/>)"), "lineStart=\"23061\" is not an arrowhead class"},
      {"arrowhead beyond 32 bits", Doc(R"(<Item uid="10" kind="spline" lineEnd="4294967296"/>)"), "lineEnd=\"4294967296\" is not a whole number"},
      {"blend mode 18", Doc(R"(<Item uid="10" kind="spline" blendMode="18"/>)"), "blendMode=\"18\" is not a whole number from 0 to 17"},
      {"corners of three", Doc(R"(<Item uid="10" kind="spline" corners="23061 0 0"/>)"), "corners=\"23061 0 0\" is not 4 corner classes"},
      {"corner of no corner class", Doc(R"(<Item uid="10" kind="spline" corners="0 0 0 23043"/>)"), "is not 4 corner classes"},
      {"negative corner radius", Doc(R"(<Item uid="10" kind="spline" cornerRadii="0 -1 0 0"/>)"), "cornerRadii=\"0 -1 0 0\" is not 4 finite numbers from 0 to 10000"},
      {"corner radius not a number", Doc(R"(<Item uid="10" kind="spline" cornerRadii="0 0 nan 0"/>)"), "is not 4 finite numbers"},
      {"wrap mode 9", Doc(R"(<Item uid="10" kind="spline"><Wrap mode="9"/></Item>)"), "<Wrap>: mode=\"9\" is not a whole number from 0 to 8"},
      {"wrap side 6", Doc(R"(<Item uid="10" kind="spline"><Wrap side="6"/></Item>)"), "side=\"6\" is not a whole number from 0 to 5"},
      {"wrap contour -2", Doc(R"(<Item uid="10" kind="spline"><Wrap contour="-2"/></Item>)"), "contour=\"-2\" is not a whole number from -1 to 5"},
      {"wrap offset beyond", Doc(R"(<Item uid="10" kind="spline"><Wrap offsets="0 0 0 1e5"/></Item>)"), "offsets=\"0 0 0 1e5\" is not 4 finite numbers"},
      {"wrap offsets of two", Doc(R"(<Item uid="10" kind="spline"><Wrap offsets="1 2"/></Item>)"), "offsets=\"1 2\" is not 4 finite numbers"},
      {"fitting reference 9", Doc(R"(<Item uid="10" kind="spline"><Fitting reference="9"/></Item>)"), "<Fitting>: reference=\"9\" is not a whole number from 0 to 8"},
      {"fitting code 4", Doc(R"(<Item uid="10" kind="spline"><Fitting fit="4"/></Item>)"), "fit=\"4\" is not a whole number from 0 to 3"},
      {"fitting crop beyond", Doc(R"(<Item uid="10" kind="spline"><Fitting crop="0 0 0 1e5"/></Item>)"), "crop=\"0 0 0 1e5\" is not 4 finite numbers"},
      {"fill by name and by colour", Doc(R"(<Item uid="10" kind="spline" fill="Red" fillColor="50"/>)", R"(<Color uid="50" space="5" components="1 0 0"/>)"),
       "a swatch name and an unnamed colour for one colour"},
      {"fill colour that is a named swatch", Doc(R"(<Item uid="10" kind="spline" fillColor="50"/>)", R"(<Swatch uid="50" name="Red" space="5" components="1 0 0"/>)"),
       "page item 10 is filled with 50, which is no unnamed colour"},
      {"stroke colour that is a layer", Doc(R"(<Item uid="10" kind="spline" strokeColor="3"/>)"), "page item 10 is stroked with 3, which is no unnamed colour"},
      {"stroke style that is none", Doc(R"(<Item uid="10" kind="spline" strokeStyle="3"/>)"), "page item 10 names stroke style 3, which is none"},
      {"object style that is none", Doc(R"(<Item uid="10" kind="spline" objectStyle="6"/>)"), "page item 10 names object style 6, which is none"},
      {"stroke style without a type", Doc("", R"(<StrokeStyle uid="40" name="Solid"/>)"), "<StrokeStyle uid=\"40\">: no type"},
      {"stroke style of an unknown type", Doc("", R"(<StrokeStyle uid="40" name="Solid" type="23061"/>)"), "type=\"23061\" is not a stroke type class"},
      {"two stroke styles of one name", Doc("", R"(<StrokeStyle uid="40" name="S" type="40111"/><StrokeStyle uid="41" name="S" type="40112"/>)"),
       "<StrokeStyle uid=\"41\">: a second StrokeStyle named \"S\""},
      {"two object styles of one name", Doc("", R"(<ObjectStyle uid="40" name="O"/><ObjectStyle uid="41" name="O"/>)"),
       "a second ObjectStyle named \"O\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(host::ReadAndCloseDocumentFile(c.text, &reason));
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << "reason: " << reason;
    // Through the open command: refused, and nothing stays open.
    EXPECT_FALSE(Open(c.text).IsValid());
    EXPECT_EQ(OpenCount(), 0);
  }
}

TEST_F(DocumentFileTest, FilesAtTheBoundsOpen) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"page items 256 deep", Doc(NestedItems(256))},
      {"anchored items 256 deep", Doc(TextFrame(), Story("<Anchor position=\"5\">" + NestedItems(256) + "</Anchor>"))},
      {"XML elements 256 deep", Doc("", NestedElements(256))},
      {"runs up to the end of the text", Doc(TextFrame(R"( capacity="2147483647")"),
                                             Story(R"(<ParagraphRun start="0" length="5" style="P"/><CharacterRun start="5" length="0" style="B"/>)"
                                                   R"(<AttrRun start="4" length="1"><Attr id="4294967295" value="x"/></AttrRun>)"))},
      {"reals of any finite size", Doc(TextFrame(R"( gutter="-1e300" insets="1e300 -1e300 0 0")", R"( matrix="1e300 0 0 -1e300 1.7e308 -1e-300")"),
                                       Story(), R"( pageWidth="1e9" pageHeight="0.001")")},
      {"the largest page", R"(<HostDocument version="1"><Spread uid="4"><Page uid="5" bounds="-5e8 0 5e8 1e9"/><Page uid="6" bounds="0 0 1e9 1e9"/></Spread></HostDocument>)"},
      {"graphic attributes at their bounds",
       Doc(R"(<Item uid="10" kind="spline" fillColor="50" fillTint="0" strokeTint="100" lineCap="2" lineJoin="2" miterLimit="500")"
           R"( strokeAlignment="2" lineStart="23053" lineEnd="0" blendMode="17" corners="23065 0 23061 0")"
           R"( cornerRadii="10000 0 0 0" strokeStyle="40" objectStyle="42" noManualPositioning="true">)"
           R"(<Wrap mode="8" invert="true" offsets="-10000 10000 0 0" ignore="true" side="5" contour="-1"/></Item>)",
           R"(<Color uid="50" space="5" components="1 0 0"/><StrokeStyle uid="40" name="Solid" type="40111"/>)"
           R"(<StrokeStyle uid="41" name="" type="40114"/><ObjectStyle uid="42" name=""/><ObjectStyle uid="43" name="[None]"/>)")},
      {"a shape given by its bounds alone", R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="7"><Page uid="9"/>)"
                                            R"(<SpreadLayer uid="8" layer="3"><Item uid="25" kind="spline" matrix="1 0 0 1 5 5" bounds="0 0 100 80"/>)"
                                            R"(</SpreadLayer></Spread></HostDocument>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_TRUE(host::ReadAndCloseDocumentFile(c.text, &reason)) << reason;
    const UIDRef doc = Open(c.text);
    ASSERT_TRUE(doc.IsValid());
    // What opens is saved, and the saved file opens again as the same document.
    ExpectSavedOpensAgainTheSame(doc);
    EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
    EXPECT_EQ(OpenCount(), 0);
  }
  // What the deepest and the largest-UID files hold is what they say. (The largest UID is read
  // once only: the database makes and deletes every gap below it.)
  const UIDRef deep = Open(Doc(NestedItems(256)));
  ASSERT_TRUE(deep.IsValid());
  EXPECT_TRUE(deep.GetDataBase()->IsValidUID(UID(355)));
  InterfacePtr<IHierarchy> innermost(deep.GetDataBase(), UID(355), kHierarchyIID);
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(innermost->GetParentUID(), UID(354));
  EXPECT_EQ(Docs()->CloseDocument(deep), kSuccess);
  // The largest UID opens when the file brings its own XML structure, root styles and standard
  // swatches (a document gets what it lacks of them as new objects); a document grown past it is
  // not saved, so that no file is written that would not open again.
  const UIDRef wide = Open(Doc("", R"(<Story uid="13" text="" frames="" xml="true"/><XMLStructure story="13">)"
                                   R"(<Element uid="1000000" tag="Root" start="0" end="0"/></XMLStructure>)"
                                   R"(<ObjectStyle uid="20" name="[None]"/>)"
                                   R"(<TextResource uid="21" kind="ParagraphStyle" name="[No Paragraph Style]"/>)"
                                   R"(<TextResource uid="22" kind="CharacterStyle" name="[None]"/>)"
                                   R"(<TextResource uid="23" kind="TableStyle" name="[Basic Table]"/>)"
                                   R"(<TextResource uid="24" kind="CellStyle" name="[None]"/>)"
                                   R"(<Swatch uid="25" name="None" space="0" components=""/>)"
                                   R"(<Swatch uid="26" name="Paper" space="6" components="0 0 0 0"/>)"
                                   R"(<Swatch uid="27" name="Black" space="6" components="0 0 0 1"/>)"
                                   R"(<Swatch uid="28" name="Registration" space="6" components="1 1 1 1"/>)"));
  ASSERT_TRUE(wide.IsValid());
  IDataBase* db = wide.GetDataBase();
  EXPECT_TRUE(db->IsValidUID(UID(1000000)));
  EXPECT_FALSE(db->IsValidUID(UID(999999)));  // the gap is not kept
  const std::string saved = FileRootPath() + "/saved.xml";
  ASSERT_EQ(Docs()->SaveDocument(wide, IDFile(PMString(saved.c_str()))), kSuccess);
  const UIDRef more = InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>())->CreateRectangle(UIDRef(db, UID(6)), PMRect(0, 0, 5, 5));
  EXPECT_EQ(more.GetUID(), UID(1000001));
  const std::string beyond = FileRootPath() + "/beyond.xml";
  EXPECT_NE(Docs()->SaveDocument(wide, IDFile(PMString(beyond.c_str()))), kSuccess);
  EXPECT_FALSE(std::ifstream(beyond).good());
  EXPECT_EQ(Docs()->CloseDocument(wide), kSuccess);
}

// A document read from a file has the standard swatches a new document has: those the file does
// not list are made at the front of its list in their order, and one it lists keeps its colour.
TEST_F(DocumentFileTest, ADocumentReadFromAFileHasTheStandardSwatches) {
  const struct {
    const char* what;
    std::string swatches;
    std::string listed;
  } cases[] = {
      {"none listed", "",
       "swatch \"None\" space none\nswatch \"Paper\" space CMYK 0 0 0 0\nswatch \"Black\" space CMYK 0 0 0 1\n"
       "swatch \"Registration\" space CMYK 1 1 1 1\n"},
      {"its own black and another",
       R"(<Swatch uid="50" name="Brand" space="5" components="1 0 0"/><Swatch uid="51" name="Black" space="6" components="0.1 0.1 0.1 0.9"/>)",
       "swatch \"None\" space none\nswatch \"Paper\" space CMYK 0 0 0 0\nswatch \"Registration\" space CMYK 1 1 1 1\n"
       "swatch \"Brand\" space RGB 1 0 0\nswatch \"Black\" space CMYK 0.1 0.1 0.1 0.9\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef doc = Open(Doc("", c.swatches));
    ASSERT_TRUE(doc.IsValid());
    std::string listed;
    std::istringstream lines(host::DescribeDocument(doc));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("swatch ", 0) == 0) listed += line + "\n";
    EXPECT_EQ(listed, c.listed);
    // Saved, the document opens again with the same list.
    ExpectSavedOpensAgainTheSame(doc);
    EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
  }
}

TEST_F(DocumentFileTest, CapacityRuleAndPageNumbersStayWithinTheirTypes) {
  // A frame scaled a billion times, and one whose columns with a negative gutter are wider than a
  // count of characters can say, hold the most characters a count can say, not a count that wrapped.
  const UIDRef doc = Open(Doc(TextFrame("", R"( matrix="1e9 0 0 1e9 0 0")") +
                                  R"(<Item uid="20" kind="spline" frame="text"><Point anchor="-30 -6"/><Point anchor="30 30"/>)"
                                  R"(<Item uid="21" kind="textframe" story="22" columns="1000" gutter="-1e9"/></Item>)",
                              R"(<Spread uid="30"><Page uid="31"/></Spread>)" + Story() +
                                  R"(<Story uid="22" text="x" frames="21"/><Section page="5" start="2147483647"/>)"));
  ASSERT_TRUE(doc.IsValid());
  IDataBase* db = doc.GetDataBase();
  EXPECT_EQ(InterfacePtr<ITextFrameColumn>(db, UID(11), kTextFrameColumnIID)->GetCapacity(), 2147483647);
  EXPECT_EQ(InterfacePtr<ITextFrameColumn>(db, UID(21), kTextFrameColumnIID)->GetCapacity(), 2147483647);
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  EXPECT_EQ(text->GetOversetCount(UIDRef(db, UID(10))), 0);
  // Fitting the wide frame to its one character gives it one line; the top edge stays.
  InterfacePtr<IFrameContentUtils> fit(UtilsBoss::QueryUtils<IFrameContentUtils>());
  ASSERT_EQ(fit->FitFrameToContent(UIDList(UIDRef(db, UID(20)))), kSuccess);
  InterfacePtr<IGeometry> geometry(db, UID(20), kGeometryIID);
  EXPECT_EQ(geometry->GetPathBoundingBox(), PMRect(-30, -6, 30, 6));
  // A section that starts at the largest int32 numbers its pages on from there.
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  PMString first, second;
  pages->GetPageString(UID(5), &first);
  pages->GetPageString(UID(31), &second);
  EXPECT_EQ(first, PMString("2147483647"));
  EXPECT_EQ(second, PMString("2147483648"));
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// The writer never writes a file its reader refuses: a document that holds a number that is not
// finite is not saved (a write error), and the file it would have replaced keeps its bytes.
TEST_F(DocumentFileTest, ANumberThatIsNotFiniteIsAWriteError) {
  const UIDRef doc = Open(Doc(R"(<Item uid="10" kind="spline" bounds="0 0 10 10"/>)"));
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/saved.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path))), kSuccess);
  std::ifstream before(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(doc.GetDataBase(), UID(10))), kPasteboardSpace, PMPoint(0, 0),
                                        PMMatrix(bad, 0, 0, 1, 0, 0)),
              kSuccess);
    EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(path))), kSuccess);
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), saved);
    EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(FileRootPath() + "/other.indd"))), kSuccess);
    EXPECT_FALSE(std::ifstream(FileRootPath() + "/other.indd").good()) << "no file is left behind";
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Text with markup characters, quotation marks, backslashes, control characters and characters
// beyond the basic plane, in every kind of place the file holds text: written as entities and
// escapes, read back as it was, and written again to the same bytes.
TEST_F(DocumentFileTest, TextWithMarkupAndControlCharactersIsWrittenEscapedAndReadBack) {
  const std::string read = R"(a &amp; b &lt;c&gt; &quot;q&quot; 'x' \u0001\u0009 back\u005Cslash)" "\xF0\x9F\x98\x80";
  const std::string written = R"(a &amp; b &lt;c> &quot;q&quot; 'x' \u0001\u0009 back\u005Cslash)" "\xF0\x9F\x98\x80";
  const UIDRef doc = Open(R"(<HostDocument version="1" label=")" + read + R"("><Layer uid="3" name=")" + read +
                          R"("/><Spread uid="4"><Page uid="5" label=")" + read + R"("><Tag key=")" + read +
                          R"(" value=")" + read + R"("/></Page><SpreadLayer uid="6" layer="3">)" + TextFrame() +
                          R"(</SpreadLayer></Spread><Story uid="12" text=")" + read + R"(" frames="11"/></HostDocument>)");
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/escaped.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  auto bytesOf = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string saved = bytesOf(path);
  int places = 0;
  for (size_t at = saved.find("=\"" + written + "\""); at != std::string::npos; at = saved.find("=\"" + written + "\"", at + 1))
    ++places;
  EXPECT_EQ(places, 6) << saved;  // the document's and the page's label, the layer, the tag's key and value, the story

  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(WithoutFirstLine(host::DescribeDocument(again)), WithoutFirstLine(host::DescribeDocument(doc)));
  const std::string second = FileRootPath() + "/escaped-again.indd";
  ASSERT_EQ(Docs()->SaveDocument(again, IDFile(PMString(second.c_str()))), kSuccess);
  EXPECT_EQ(bytesOf(second), saved);
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Runs of a file may overlap: they are taken in order, a later run over an earlier one, and the
// document is written back as runs that do not.
TEST_F(DocumentFileTest, OverlappingRunsApplyInTheirOrderAndAreWrittenApart) {
  const UIDRef doc = Open(Doc(TextFrame(), Story(R"(<ParagraphRun start="0" length="5" style="P"/><ParagraphRun start="1" length="2" style="Q"/>)"
                                                 R"(<CharacterRun start="3" length="2" style="B"/><CharacterRun start="0" length="4" style="C"/>)"
                                                 R"(<AttrRun start="4" length="1"><Attr id="7" value="x"/></AttrRun>)"
                                                 R"(<AttrRun start="0" length="2"><Attr id="7" value="y"/></AttrRun>)"
                                                 R"(<AttrRun start="1" length="1"><Attr id="7" value="x"/></AttrRun>)")));
  ASSERT_TRUE(doc.IsValid());
  // Per character of "Hello" and the end-of-story character: paragraph style, character style and
  // the value of attribute 7.
  const std::vector<std::string> expected = {"P C y", "Q C x", "Q C ", "P C ", "P B x", "  "};
  auto records = [](const UIDRef& document) {
    InterfacePtr<ITextModel> model(document.GetDataBase(), UID(12), kTextModelIID);
    std::vector<std::string> got;
    for (int32 at = 0; at < model->TotalLength(); ++at) {
      const auto attributes = model->GetAttributesAt(at);
      got.push_back(model->GetParagraphStyleAt(at).GetUTF8String() + " " + model->GetCharacterStyleAt(at).GetUTF8String() +
                    " " + (attributes.count(7) ? attributes.at(7).GetUTF8String() : ""));
    }
    return got;
  };
  EXPECT_EQ(records(doc), expected);
  const std::string path = FileRootPath() + "/runs.xml";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* run : {R"(<ParagraphRun start="0" length="1" style="P" />)", R"(<ParagraphRun start="1" length="2" style="Q" />)",
                          R"(<ParagraphRun start="3" length="2" style="P" />)", R"(<CharacterRun start="0" length="4" style="C" />)",
                          R"(<CharacterRun start="4" length="1" style="B" />)"})
    EXPECT_NE(saved.find(run), std::string::npos) << run << "\n" << saved;
  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(records(again), expected);
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

std::string BytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every real number is written with 17 significant digits as "%.17g" writes them: integers as
// their digits, no exponent from 1e-4 to below 1e17, the last digit rounded to the nearest (a tie
// to the even), no trailing zeros after the point.
TEST_F(DocumentFileTest, RealNumbersAreWrittenWithSeventeenSignificantDigits) {
  const struct {
    const char* read;
    const char* written;
  } numbers[] = {{"0", "0"},
                 {"-0", "-0"},
                 {"-306", "-306"},
                 {"0.1", "0.10000000000000001"},
                 {"30.6", "30.600000000000001"},
                 {"-240.94488188976382", "-240.94488188976382"},
                 {"0.30000000000000004", "0.30000000000000004"},
                 {"1e-4", "0.0001"},
                 {"0.00012345678901234567", "0.00012345678901234567"},
                 {"-9.9999999999999991e-05", "-9.9999999999999991e-05"},
                 {"1e-5", "1.0000000000000001e-05"},
                 {"999999999999999.9", "999999999999999.88"},
                 {"1e15", "1000000000000000"},
                 {"-1e16", "-10000000000000000"},
                 {"12345678901234567", "12345678901234568"},
                 {"1e17", "1e+17"},
                 {"2.5e300", "2.5000000000000001e+300"},
                 {"2.2250738585072014e-308", "2.2250738585072014e-308"},
                 {"1.7976931348623157e308", "1.7976931348623157e+308"},
                 {"123456789012345.125", "123456789012345.12"},
                 {"123456789012345.375", "123456789012345.38"},
                 {"1234567890123456.25", "1234567890123456.2"},
                 {"1234567890123456.75", "1234567890123456.8"},
                 {"4503599627370495.5", "4503599627370495.5"},
                 {"-2.5", "-2.5"},
                 {"99999.999999999999", "100000"},
                 {"0.099999999999999999", "0.10000000000000001"}};
  std::string items;
  for (size_t i = 0; i < std::size(numbers); ++i)
    items += R"(<Item uid=")" + std::to_string(100 + i) + R"(" kind="spline" matrix="1 0 0 1 )" + numbers[i].read + R"( 0"/>)";
  const UIDRef doc = Open(Doc(items));
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/numbers.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  for (size_t i = 0; i < std::size(numbers); ++i) {
    SCOPED_TRACE(numbers[i].read);
    const std::string item = R"(<Item uid=")" + std::to_string(100 + i) + R"(" matrix="1 0 0 1 )";
    const size_t at = saved.find(item);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(saved.substr(at + item.size(), saved.find('"', at + item.size()) - at - item.size()), std::string(numbers[i].written) + " 0");
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Integers are written as their digits, whatever their count of digits: real numbers that are
// integers below 10^15, and the integers a document holds (a frame's capacity, an attribute's
// class, a wrap's contour), at the bounds of each count and of their types.
TEST_F(DocumentFileTest, IntegersAreWrittenAsTheirDigits) {
  std::vector<std::string> numbers = {"0", "999999999999999", "-999999999999999"};
  for (long long power = 10; power < 1000000000000000LL; power *= 10)
    for (const long long n : {power - 1, power, power + 1})
      for (const long long signed_n : {n, -n}) numbers.push_back(std::to_string(signed_n));
  std::string items;
  for (size_t i = 0; i < numbers.size(); ++i)
    items += R"(<Item uid=")" + std::to_string(100 + i) + R"(" kind="spline" matrix="1 0 0 1 )" + numbers[i] + R"( 0"/>)";
  items += R"(<Item uid="90" kind="spline"><Wrap mode="8" contour="-1"/></Item>)";
  const UIDRef doc = Open(Doc(TextFrame(R"( capacity="2147483647")") + items,
                              Story(R"(<AttrRun start="0" length="5"><Attr id="4294967295" value="x"/></AttrRun>)")));
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/integers.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    const std::string item = R"(<Item uid=")" + std::to_string(100 + i) + R"(" matrix="1 0 0 1 )";
    const size_t at = saved.find(item);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(saved.substr(at + item.size(), saved.find('"', at + item.size()) - at - item.size()), numbers[i] + " 0");
  }
  EXPECT_NE(saved.find(R"( capacity="2147483647")"), std::string::npos);
  EXPECT_NE(saved.find(R"(<Attr id="4294967295" value="x" />)"), std::string::npos);
  EXPECT_NE(saved.find(R"( contour="-1")"), std::string::npos);
  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(WithoutFirstLine(host::DescribeDocument(again)), WithoutFirstLine(host::DescribeDocument(doc)));
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Numbers a document repeats, among many others, are written each time as the first time: the
// text "%.17g" gives, whatever was written between.
TEST_F(DocumentFileTest, RepeatedRealNumbersAreWrittenTheSameEachTime) {
  constexpr int kValues = 400;
  const auto value = [](int k) { return (k % kValues) / 7.0 - 20.3; };  // each value twice
  const auto text = [](double v) {
    char out[32];
    return std::string(out, std::to_chars(out, out + sizeof out, v, std::chars_format::general, 17).ptr);
  };
  std::string items;
  for (int k = 0; k < 2 * kValues; ++k)
    items += R"(<Item uid=")" + std::to_string(100 + k) + R"(" kind="spline" matrix="1 0 0 1 )" + text(value(k)) + " " +
             text(value(3 * k + 1)) + R"("/>)";
  const UIDRef doc = Open(Doc(items));
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/repeated.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  for (int k = 0; k < 2 * kValues; ++k) {
    SCOPED_TRACE(k);
    const std::string item = R"(<Item uid=")" + std::to_string(100 + k) + R"(" matrix="1 0 0 1 )";
    const size_t at = saved.find(item);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(saved.substr(at + item.size(), saved.find('"', at + item.size()) - at - item.size()),
              text(value(k)) + " " + text(value(3 * k + 1)));
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A story's text longer than the writer's pieces, with every kind of character (markup and
// control characters, backslashes, two- to four-byte UTF-8) at every offset, and one of the
// characters that take the most bytes only: written escaped as it was read, and read back to the
// same text.
TEST_F(DocumentFileTest, LongTextIsWrittenWholeAndReadBack) {
  // The same characters as read from the file and as the writer writes them.
  const std::string parts[][2] = {{"a", "a"},         {"&amp;", "&amp;"},       {"&lt;", "&lt;"},         {"&gt;", ">"},
                                  {"&quot;", "&quot;"}, {"\\u0001", "\\u0001"},  {"\\u005C", "\\u005C"},   {"\xC3\xA9", "\xC3\xA9"},
                                  {"\xE2\x82\xAC", "\xE2\x82\xAC"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"z", "z"}};
  // A pattern of 14 code units, so that surrogate pairs and escapes fall on every kind of position
  // of the pieces; then quotation marks and control characters only.
  const std::vector<std::vector<size_t>> patterns = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}, {4, 5}};
  for (const std::vector<size_t>& pattern : patterns) {
    std::string read, written;
    for (size_t i = 0; written.size() < 200000; i = (i + 1) % pattern.size()) {
      read += parts[pattern[i]][0];
      written += parts[pattern[i]][1];
    }
    SCOPED_TRACE(written.substr(0, 20));
    const UIDRef doc = Open(Doc(TextFrame(), R"(<Story uid="12" text=")" + read + R"(" frames="11"/>)"));
    ASSERT_TRUE(doc.IsValid());
    const std::string path = FileRootPath() + "/long.indd";
    ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
    EXPECT_NE(BytesOf(path).find(R"( text=")" + written + R"(" frames="11")"), std::string::npos);
    const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
    ASSERT_TRUE(again.IsValid());
    EXPECT_TRUE(WithoutFirstLine(host::DescribeDocument(again)) == WithoutFirstLine(host::DescribeDocument(doc)))
        << "the text read back differs";
    EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
    EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
  }
}

// Every character a story's text may hold, each at every position of the writer's runs of eight
// code units: the characters that need it escaped (markup characters, quotation marks, the
// backslash, every control character), every other ASCII character as it is, and characters
// beyond ASCII (at the bounds of their UTF-8 lengths, and pairs of surrogates) as UTF-8; read back
// to the same text, and written again to the same bytes.
TEST_F(DocumentFileTest, EveryCharacterAtEveryPositionOfARunIsWrittenAsItMustBeAndReadBack) {
  struct Character {
    std::u16string text;  // one character: one code unit or a surrogate pair
    std::string written;  // its bytes in the file
  };
  std::vector<Character> characters;
  for (char16_t c = 0; c < 0x80; ++c) {
    std::string written(1, static_cast<char>(c));
    if (c == '&') written = "&amp;";
    if (c == '<') written = "&lt;";
    if (c == '"') written = "&quot;";
    if (c < 0x20 || c == '\\') {
      static const char kHex[] = "0123456789ABCDEF";
      written = std::string("\\u00") + kHex[c >> 4] + kHex[c & 0xF];
    }
    characters.push_back({std::u16string(1, c), written});
  }
  characters.push_back({u"\u0080", "\xC2\x80"});
  characters.push_back({u"\u00E9", "\xC3\xA9"});
  characters.push_back({u"\u00FF", "\xC3\xBF"});
  characters.push_back({u"\u0100", "\xC4\x80"});
  characters.push_back({u"\u07FF", "\xDF\xBF"});
  characters.push_back({u"\u0800", "\xE0\xA0\x80"});
  characters.push_back({u"\u20AC", "\xE2\x82\xAC"});
  characters.push_back({u"\u7FFF", "\xE7\xBF\xBF"});
  characters.push_back({u"\u8000", "\xE8\x80\x80"});
  characters.push_back({u"\uD7FF", "\xED\x9F\xBF"});
  characters.push_back({u"\uE000", "\xEE\x80\x80"});
  characters.push_back({u"\uFFFD", "\xEF\xBF\xBD"});
  characters.push_back({u"\U00010000", "\xF0\x90\x80\x80"});
  characters.push_back({u"\U0001F600", "\xF0\x9F\x98\x80"});
  characters.push_back({u"\U0010FFFF", "\xF4\x8F\xBF\xBF"});
  // Each character after 0 to 8 plain letters, then nine more: over the text it falls on every
  // position of a run of eight, and a run may end anywhere around it.
  std::u16string text;
  std::string written;
  for (const Character& c : characters)
    for (size_t before = 0; before <= 8; ++before) {
      text += std::u16string(before, u'a') + c.text + u"bcdefghij";
      written += std::string(before, 'a') + c.written + "bcdefghij";
    }
  // The file read holds the text as the writer writes it ("\uXXXX" for control characters,
  // which an attribute's value could not hold as they are).
  const UIDRef doc = Open(Doc(TextFrame(), R"(<Story uid="12" text=")" + written + R"(" frames="11"/>)"));
  ASSERT_TRUE(doc.IsValid());
  auto storyText = [](const UIDRef& document) {
    InterfacePtr<ITextModel> model(document.GetDataBase(), UID(12), kTextModelIID);
    return model->GetText(0, model->TotalLength() - 1).GetUTF16();
  };
  ASSERT_TRUE(storyText(doc) == text) << "the text as read";
  const std::string path = FileRootPath() + "/characters.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  const size_t at = saved.find(R"( text=")");
  ASSERT_NE(at, std::string::npos);
  const std::string value = saved.substr(at + 7, saved.find('"', at + 7) - at - 7);
  ASSERT_EQ(value.size(), written.size());
  for (size_t i = 0; i < written.size(); i += 64)
    ASSERT_EQ(value.substr(i, 64), written.substr(i, 64)) << "at byte " << i;
  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(again.IsValid());
  EXPECT_TRUE(storyText(again) == text) << "the text read back differs";
  const std::string second = FileRootPath() + "/characters-again.indd";
  ASSERT_EQ(Docs()->SaveDocument(again, IDFile(PMString(second.c_str()))), kSuccess);
  EXPECT_EQ(BytesOf(second), saved);
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Short texts (of 1 to 17 code units, as most labels, tags and names are) with a character that
// needs escaping or takes more than a byte at each of their places, the last eight units above
// all: written as they must be, read back as they were, and written again to the same bytes.
TEST_F(DocumentFileTest, ShortTextsWithACharacterAtEveryPlaceAreWrittenAsTheyMustBeAndReadBack) {
  struct Character {
    std::string read;     // as a file holds it
    std::string written;  // as the writer writes it
  };
  const Character characters[] = {{"&amp;", "&amp;"},   {"&lt;", "&lt;"},         {"&quot;", "&quot;"},
                                  {"\\u005C", "\\u005C"}, {"\\u0001", "\\u0001"},   {"\xC3\xA9", "\xC3\xA9"},
                                  {"\xE2\x82\xAC", "\xE2\x82\xAC"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"&gt;", ">"}};
  std::string tags;
  std::vector<std::string> values;
  int count = 0;
  for (size_t length = 1; length <= 17; ++length)
    for (size_t at = 0; at < length; ++at)
      for (const Character& c : characters) {
        const std::string before = std::string("abcdefghijklmnopq").substr(0, at);
        const std::string after = std::string("ABCDEFGHIJKLMNOPQ").substr(0, length - at - 1);
        const std::string key = "t" + std::to_string(1000 + count++);
        tags += R"(<Tag key=")" + key + R"(" value=")" + before + c.read + after + R"("/>)";
        values.push_back(R"(<Tag key=")" + key + R"(" value=")" + before + c.written + after + R"(" />)");
      }
  const UIDRef doc = Open(R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5">)" + tags +
                          R"(</Page><SpreadLayer uid="6" layer="3"/></Spread></HostDocument>)");
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/short.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  for (const std::string& value : values) EXPECT_NE(saved.find(value), std::string::npos) << value;
  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(WithoutFirstLine(host::DescribeDocument(again)), WithoutFirstLine(host::DescribeDocument(doc)));
  const std::string second = FileRootPath() + "/short-again.indd";
  ASSERT_EQ(Docs()->SaveDocument(again, IDFile(PMString(second.c_str()))), kSuccess);
  EXPECT_EQ(BytesOf(second), saved);
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A document whose file is larger than what the writer holds before it opens the file (over a
// megabyte of text): saved whole and read back; with a number that is not finite it is not saved,
// the file it would have replaced keeps its bytes and no new file is left behind.
TEST_F(DocumentFileTest, ALargeDocumentIsSavedWholeOrNotAtAll) {
  std::string text;
  for (int i = 0; text.size() < 1500000; ++i) text += "line " + std::to_string(i) + " &amp; more\\u0009";
  const UIDRef doc = Open(Doc(TextFrame(), R"(<Story uid="12" text=")" + text + R"(" frames="11"/>)"));
  ASSERT_TRUE(doc.IsValid());
  const std::string path = FileRootPath() + "/large.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  const std::string saved = BytesOf(path);
  EXPECT_GT(saved.size(), text.size());
  EXPECT_NE(saved.find(R"( text=")" + text + R"(" frames="11")"), std::string::npos);
  EXPECT_EQ(saved.substr(saved.size() - 16), "</HostDocument>\n");
  {
    const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
    ASSERT_TRUE(again.IsValid());
    EXPECT_TRUE(WithoutFirstLine(host::DescribeDocument(again)) == WithoutFirstLine(host::DescribeDocument(doc)))
        << "the document read back differs";
    EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  }
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(doc.GetDataBase(), UID(10))), kPasteboardSpace, PMPoint(0, 0),
                                      PMMatrix(std::numeric_limits<double>::infinity(), 0, 0, 1, 0, 0)),
            kSuccess);
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
  EXPECT_TRUE(BytesOf(path) == saved) << "the file keeps its bytes";
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(FileRootPath() + "/other.indd"))), kSuccess);
  EXPECT_FALSE(std::ifstream(FileRootPath() + "/other.indd").good()) << "no file is left behind";
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A large document whose number that is not finite comes after the first megabyte of its file:
// over a small file (the file a new document was first saved as), an empty one or a new path it
// is written as it is walked, and the refusal found later leaves each as it was: the small
// file its bytes and mode, the empty one empty, the new path no file. Without the number it is
// saved whole over the small file and opens again.
TEST_F(DocumentFileTest, ALargeDocumentRefusedLateLeavesTheFileItWasWritingAsItWas) {
  std::string items;
  constexpr int kFirst = 100, kItems = 10000;  // some 150 bytes each as written
  for (int uid = kFirst; uid < kFirst + kItems; ++uid)
    items += R"(<Item uid=")" + std::to_string(uid) + R"(" kind="spline" bounds="0 0 10 10"/>)";
  const UIDRef doc = Open(Doc(items));
  ASSERT_TRUE(doc.IsValid());
  const std::string root = FileRootPath();
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString((root + "/reference.indd").c_str()))), kSuccess);
  const std::string reference = BytesOf(root + "/reference.indd");
  ASSERT_GT(reference.size(), size_t{1200000}) << "more than the writer holds before it opens the file";
  std::ofstream(root + "/small.indd", std::ios::binary) << "old bytes";
  ASSERT_EQ(::chmod((root + "/small.indd").c_str(), 0604), 0);
  std::ofstream(root + "/empty.indd", std::ios::binary).close();
  std::ofstream(root + "/saved.indd", std::ios::binary) << "old bytes";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString((root + "/saved.indd").c_str()))), kSuccess);
  EXPECT_TRUE(BytesOf(root + "/saved.indd") == reference) << "saved whole over a small file";
  {
    const UIDRef again = Docs()->OpenDocument(IDFile(PMString((root + "/saved.indd").c_str())));
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  }

  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(doc.GetDataBase(), UID(kFirst + kItems - 1))), kPasteboardSpace,
                                      PMPoint(0, 0), PMMatrix(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0)),
            kSuccess);
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString((root + "/small.indd").c_str()))), kSuccess);
  EXPECT_EQ(BytesOf(root + "/small.indd"), "old bytes");
  struct stat status {};
  ASSERT_EQ(::stat((root + "/small.indd").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString((root + "/empty.indd").c_str()))), kSuccess);
  EXPECT_EQ(BytesOf(root + "/empty.indd"), "");
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString((root + "/new.indd").c_str()))), kSuccess);
  EXPECT_FALSE(std::filesystem::exists(root + "/new.indd")) << "no file is left behind";
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString((root + "/saved.indd").c_str()))), kSuccess);
  EXPECT_TRUE(BytesOf(root + "/saved.indd") == reference) << "a large file keeps its bytes";
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// Save opens the path as it is: through a link (the link stays, its target takes the bytes, made
// when it is missing), a file keeps its mode, a new file gets the mode any new file gets.
TEST_F(DocumentFileTest, SaveWritesThroughALinkAndKeepsTheFilesMode) {
  const UIDRef doc = Open(Doc(R"(<Item uid="10" kind="spline" bounds="0 0 10 10"/>)"));
  ASSERT_TRUE(doc.IsValid());
  const std::string root = FileRootPath();
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString((root + "/reference.indd").c_str()))), kSuccess);
  const std::string bytes = BytesOf(root + "/reference.indd");
  auto modeOf = [](const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
  };
  std::FILE* made = std::fopen((root + "/made-by-fopen").c_str(), "wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  const mode_t newMode = modeOf(root + "/made-by-fopen");

  std::ofstream(root + "/old.indd") << "old bytes";
  ASSERT_EQ(::chmod((root + "/old.indd").c_str(), 0604), 0);
  std::ofstream(root + "/target.indd") << "old bytes";
  std::filesystem::create_symlink(root + "/target.indd", root + "/link.indd");
  std::filesystem::create_symlink(root + "/missing.indd", root + "/dangling.indd");
  const struct {
    const char* saved;   // the path saved to
    const char* holder;  // the file that holds the bytes after
    mode_t mode;
  } cases[] = {{"/new.indd", "/new.indd", newMode},
               {"/old.indd", "/old.indd", 0604},
               {"/link.indd", "/target.indd", newMode},
               {"/dangling.indd", "/missing.indd", newMode}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString((root + c.saved).c_str()))), kSuccess);
    EXPECT_EQ(BytesOf(root + c.holder), bytes);
    EXPECT_EQ(modeOf(root + c.holder), c.mode);
    EXPECT_EQ(std::filesystem::is_symlink(root + c.saved), std::string(c.saved) != c.holder);
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A document saved again to its own file deals with whatever is there by then as a save to any path
// deals with it: nothing there is made again
// (and left no file when the save is refused late), a link takes the bytes in its target (a
// dangling one makes its target), a folder stays a folder and the save fails.
TEST_F(DocumentFileTest, ASaveToTheDocumentsOwnFileDealsWithWhatIsThereNow) {
  std::string items;
  constexpr int kFirst = 100, kItems = 10000;  // beyond what the writer holds before it opens the file
  for (int uid = kFirst; uid < kFirst + kItems; ++uid)
    items += R"(<Item uid=")" + std::to_string(uid) + R"(" kind="spline" bounds="0 0 10 10"/>)";
  const UIDRef doc = Open(Doc(items));
  ASSERT_TRUE(doc.IsValid());
  const std::string root = FileRootPath();
  const std::string own = root + "/own.indd";
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(own.c_str()))), kSuccess);
  const std::string bytes = BytesOf(own);
  ASSERT_GT(bytes.size(), size_t{1200000});
  auto modeOf = [](const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
  };
  const mode_t newMode = modeOf(own);
  const IDFile ownFile;  // the document's own file

  ASSERT_EQ(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_TRUE(BytesOf(own) == bytes) << "saved again";
  ASSERT_EQ(::chmod(own.c_str(), 0604), 0);
  ASSERT_EQ(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_EQ(modeOf(own), 0604u) << "the file keeps its mode";

  std::filesystem::remove(own);
  ASSERT_EQ(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_TRUE(BytesOf(own) == bytes) << "made again";
  EXPECT_EQ(modeOf(own), newMode);

  std::filesystem::remove(own);
  std::ofstream(root + "/target.indd") << "old bytes";
  std::filesystem::create_symlink(root + "/target.indd", own);
  ASSERT_EQ(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_TRUE(std::filesystem::is_symlink(own));
  EXPECT_TRUE(BytesOf(root + "/target.indd") == bytes) << "written through the link";

  std::filesystem::remove(own);
  std::filesystem::create_symlink(root + "/missing.indd", own);
  ASSERT_EQ(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_TRUE(std::filesystem::is_symlink(own));
  EXPECT_TRUE(BytesOf(root + "/missing.indd") == bytes) << "the dangling link's target made";

  std::filesystem::remove(own);
  std::filesystem::create_directory(own);
  EXPECT_NE(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(own));
  std::filesystem::remove(own);

  // Refused once its first megabyte is written: the file the save made goes again.
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(doc.GetDataBase(), UID(kFirst + kItems - 1))), kPasteboardSpace,
                                      PMPoint(0, 0), PMMatrix(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0)),
            kSuccess);
  EXPECT_NE(Docs()->SaveDocument(doc, ownFile), kSuccess);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(own))) << "no file is left behind";
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A save over another file leaves the document's bytes alone there, whether the file held more or
// fewer bytes than the document's, so that a document saved again (shorter or longer) holds
// exactly its own bytes and opens again.
TEST_F(DocumentFileTest, ASaveOverAnotherFileLeavesOnlyTheDocumentsBytes) {
  const UIDRef doc = Open(Doc(R"(<Item uid="10" kind="spline" bounds="0 0 10 10"/>)"));
  ASSERT_TRUE(doc.IsValid());
  const std::string root = FileRootPath();
  ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString((root + "/reference.indd").c_str()))), kSuccess);
  const std::string bytes = BytesOf(root + "/reference.indd");
  for (const size_t held : {size_t{0}, size_t{5}, bytes.size(), bytes.size() + 1, size_t{300000}}) {
    SCOPED_TRACE(held);
    const std::string path = root + "/over.indd";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(held, 'x');
    ASSERT_EQ(Docs()->SaveDocument(doc, IDFile(PMString(path.c_str()))), kSuccess);
    EXPECT_EQ(BytesOf(path), bytes);
    const UIDRef again = Docs()->OpenDocument(IDFile(PMString(path.c_str())));
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// A save whose file cannot be opened or does not take every byte fails: a folder stays a folder,
// a full device refuses the bytes.
TEST_F(DocumentFileTest, ASaveThatCannotWriteItsFileFails) {
  const UIDRef doc = Open(Doc(R"(<Item uid="10" kind="spline" bounds="0 0 10 10"/>)"));
  ASSERT_TRUE(doc.IsValid());
  const std::string folder = FileRootPath() + "/folder.indd";
  std::filesystem::create_directory(folder);
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(folder.c_str()))), kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString(FileRootPath() + "/no such folder/doc.indd"))), kSuccess);
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_NE(Docs()->SaveDocument(doc, IDFile(PMString("/dev/full"))), kSuccess);
  }
  EXPECT_EQ(Docs()->CloseDocument(doc), kSuccess);
}

// On a disk that runs out of room part way through the file, a save fails and says why, and the
// name holds what it held: an earlier file its bytes and mode, a new name no file; nothing else is
// left in the folder. A document the disk takes is saved over the earlier file whole.
TEST_F(DocumentFileTest, ASaveTheDiskCannotTakeLeavesTheNameAsItWasAndSaysWhy) {
  std::string items;
  for (int uid = 100; uid < 1100; ++uid)  // some 150 KB as written
    items += R"(<Item uid=")" + std::to_string(uid) + R"(" kind="spline" bounds="0 0 10 10"/>)";
  const UIDRef large = Open(Doc(items));
  const UIDRef small = Open(Doc(R"(<Item uid="10" kind="spline" bounds="0 0 10 10"/>)"));
  ASSERT_TRUE(large.IsValid() && small.IsValid());
  host::SmallDisk disk(FileRootPath() + "/disk", 64 * 1024);
  if (!disk.Refused().empty()) GTEST_SKIP() << disk.Refused();
  ASSERT_TRUE(disk.Mounted());
  const std::string earlier = disk.Folder() + "/earlier.indd", fresh = disk.Folder() + "/new.indd";
  std::ofstream(earlier, std::ios::binary) << "old bytes";
  ASSERT_EQ(::chmod(earlier.c_str(), 0604), 0);
  const auto names = [&disk] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Folder()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };

  for (const std::string& path : {earlier, fresh}) {
    SCOPED_TRACE(path);
    EXPECT_NE(Docs()->SaveDocument(large, IDFile(PMString(path))), kSuccess);
    const PMString* why = ErrorUtils::PMGetGlobalErrorString();
    EXPECT_EQ(why ? why->GetUTF8String() : "(none)", "cannot write: No space left on device");
    EXPECT_EQ(names(), std::vector<std::string>{"earlier.indd"});
  }
  EXPECT_TRUE(BytesOf(earlier) == "old bytes") << BytesOf(earlier).size() << " bytes";
  struct stat status {};
  ASSERT_EQ(::stat(earlier.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);

  ASSERT_EQ(Docs()->SaveDocument(small, IDFile(PMString(earlier))), kSuccess);
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString(), nullptr);
  EXPECT_EQ(names(), std::vector<std::string>{"earlier.indd"});
  ASSERT_EQ(::stat(earlier.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u) << "the file keeps its mode";
  const UIDRef again = Docs()->OpenDocument(IDFile(PMString(earlier)));
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(WithoutFirstLine(host::DescribeDocument(again)), WithoutFirstLine(host::DescribeDocument(small)));
  EXPECT_EQ(Docs()->CloseDocument(again), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(small), kSuccess);
  EXPECT_EQ(Docs()->CloseDocument(large), kSuccess);
}

TEST_F(DocumentFileTest, ReadingBytesNeedsASession) {
  host::EndSession();
  std::string reason;
  EXPECT_FALSE(host::ReadAndCloseDocumentFile(Doc(""), &reason));
  EXPECT_EQ(reason, "no session");
  host::StartSession();
}

}  // namespace
