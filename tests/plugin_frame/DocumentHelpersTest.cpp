// Helpers that read the host's documents and session: millimetres, XML element text and
// attributes, colours as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "IColor.h"
#include "IDocument.h"
#include "IXMLElement.h"
#include "host/Faults.h"
#include "document_helpers/ColorHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

class DocumentHelpersTest : public TagsFixture {
 protected:
  // A colour of the document's workspace made by the host's new-colour command.
  UIDRef NewColor(const char* name, int32 space, std::initializer_list<double> components) {
    InterfacePtr<IDocument> doc(fDoc, kDocumentIID);
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<IUIDData> where(cmd, kUIDDataIID);
    InterfacePtr<IStringData> swatchName(cmd, kStringDataIID);
    InterfacePtr<IColorData> color(cmd, kColorDataIID);
    where->Set(doc->GetDocWorkSpace());
    swatchName->Set(name);
    K2Vector<PMReal> values;
    for (double c : components) values.push_back(c);
    color->SetColorData(space, values);
    EXPECT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    return cmd->GetItemList()->GetRef(0);
  }
  // Imports an XML text as the last child of the structure's root; the imported element.
  XMLReference Import(const char* xml) {
    const std::string path = FileRootPath() + "/import.xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(xml, f);
    std::fclose(f);
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    return utils->ImportFile(IDFile(PMString(path)), kInvalidXMLReference);
  }
};

TEST_F(DocumentHelpersTest, MillimetresBothWays) {
  struct Row {
    double millimetres;
    double points;
  };
  const Row rows[] = {{10, 28.346456692913385}, {25.4, 72}, {0, 0}, {-5, -14.173228346456693}};
  for (const Row& row : rows) {
    EXPECT_NEAR(MillimetresToPoints(row.millimetres), row.points, 1e-9) << row.millimetres;
    EXPECT_NEAR(PointsToMillimetres(row.points), row.millimetres, 1e-9) << row.points;
  }
  EXPECT_NEAR(PointsToMillimetres(28.3465), 10.0, 1e-4);
  EXPECT_NEAR(ParseMeasurement(kTrue, "10"), 28.346456692913385, 1e-9);
  EXPECT_DOUBLE_EQ(ParseMeasurement(kFalse, "10"), 10.0);
  EXPECT_DOUBLE_EQ(ParseMeasurement(kTrue, "ten"), 0.0);
}

TEST_F(DocumentHelpersTest, MillimetresAreZeroWithoutTheMeasurementSystem) {
  host::RemoveInterfaceFromClass(kMillimetreUnitBoss, kUnitOfMeasureIID);
  EXPECT_DOUBLE_EQ(MillimetresToPoints(10), 0.0);
  EXPECT_DOUBLE_EQ(PointsToMillimetres(10), 0.0);
}

// A unit asked for once converts every length exactly as MillimetresToPoints does, and so does the
// measurement read through it; without a unit a measurement is in points.
TEST_F(DocumentHelpersTest, AMillimetreUnitAskedForOnceConvertsAsEachConversion) {
  const MillimetreUnit unit;
  for (double mm : {0.0, -0.0, 1.0, 10.0, 25.4, -3.75, 1.0 / 3, 1e-9, 123456.789, 1e300}) {
    EXPECT_EQ(double(unit.ToPoints(mm)), double(MillimetresToPoints(mm))) << mm;
    EXPECT_EQ(std::signbit(double(unit.ToPoints(mm))), std::signbit(double(MillimetresToPoints(mm)))) << mm;
  }
  for (const char* text : {"10", "-2.5", "ten", "", "1e3"}) {
    EXPECT_EQ(double(ParseMeasurement(&unit, WideString(text))), double(ParseMeasurement(kTrue, WideString(text))))
        << text;
    EXPECT_EQ(double(ParseMeasurement(static_cast<const MillimetreUnit*>(nullptr), WideString(text))),
              double(ParseMeasurement(kFalse, WideString(text))))
        << text;
  }
}

// A unit holds the unit it was given at its first conversion: one made before the unit's class
// lost its interface but first converting after it converts to 0, as every conversion from then on
// does, while one that converted before still converts.
TEST_F(DocumentHelpersTest, AMillimetreUnitIsTheUnitOfItsFirstConversion) {
  const MillimetreUnit before;
  const MillimetreUnit madeBeforeAskedAfter;
  EXPECT_NEAR(before.ToPoints(1), 2.834645669291339, 1e-9);
  host::RemoveInterfaceFromClass(kMillimetreUnitBoss, kUnitOfMeasureIID);
  const MillimetreUnit after;
  EXPECT_DOUBLE_EQ(after.ToPoints(10), 0.0);
  EXPECT_DOUBLE_EQ(madeBeforeAskedAfter.ToPoints(10), 0.0);
  EXPECT_DOUBLE_EQ(MillimetresToPoints(10), 0.0);
  EXPECT_DOUBLE_EQ(ParseMeasurement(&after, WideString("10")), 0.0);
  EXPECT_NEAR(before.ToPoints(10), 28.346456692913385, 1e-9);
}

TEST_F(DocumentHelpersTest, ElementTextIsOneLineWithoutTheLeftOutCharacters) {
  const XMLReference story = Import(
      "<Story>Line 1\nLine 2\tend\r<B>bold&#x16;</B>&#xFEFF;after&#x17; &#x1F600;</Story>");
  ASSERT_TRUE(story.IsValid());
  EXPECT_EQ(GetXmlElementText(story), PMString(u"Line 1Line 2endboldafter \U0001F600"));
  InterfacePtr<IIDXMLElement> element(story.Instantiate());
  EXPECT_EQ(GetXmlElementText(element->GetNthChild(0)), PMString("bold"));
  EXPECT_EQ(GetXmlElementText(kInvalidXMLReference), PMString(""));
  EXPECT_EQ(GetXmlElementText(Import("<Empty/>")), PMString(""));
}

TEST_F(DocumentHelpersTest, AttributeValueOrTheDefault) {
  const XMLReference frame = Import("<Frame Width=\"12.5\" Name=\"\"/>");
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(GetXmlAttributeValue(frame, "Width", "0"), WideString("12.5"));
  EXPECT_EQ(GetXmlAttributeValue(frame, "Name", "none"), WideString(""));
  EXPECT_EQ(GetXmlAttributeValue(frame, "Height", "none"), WideString("none"));
  EXPECT_EQ(GetXmlAttributeValue(frame, "width", "none"), WideString("none"));
  EXPECT_EQ(GetXmlAttributeValue(kInvalidXMLReference, "Width", "d"), WideString("d"));
  EXPECT_EQ(GetXmlAttributeValue(XMLReference(fDoc.GetDataBase(), UID(999999)), "Width", "d"), WideString("d"));
}

// The element helpers over an element that cannot be instantiated (the invalid reference and one
// that names no element), an element without children and a tree of nested elements.
TEST_F(DocumentHelpersTest, ElementTagsChildrenAndPlaces) {
  const XMLReference root = Import("<Table Style=\"\" Name=\"T\"><Row><Cell/><Cell><Row/></Cell></Row><Row/></Table>");
  ASSERT_TRUE(root.IsValid());
  const XMLReference firstRow = Child(root, 0);
  const XMLReference secondCell = Child(firstRow, 1);
  const XMLReference empty = Child(firstRow, 0);
  EXPECT_EQ(TagOf(root), WideString("Table"));
  EXPECT_TRUE(Tagged(secondCell, u"Cell"));
  EXPECT_FALSE(Tagged(secondCell, u"cell"));
  EXPECT_EQ(ChildCount(root), 2);
  EXPECT_EQ(ElementChildren(firstRow).size(), 2);
  EXPECT_EQ(IndexInParent(secondCell), 1);
  EXPECT_EQ(IndexInParent(Child(root, 1)), 1);

  // No children: none counted or listed, no child at any index.
  EXPECT_EQ(ChildCount(empty), 0);
  EXPECT_TRUE(ElementChildren(empty).empty());
  EXPECT_FALSE(Child(empty, 0).IsValid());
  EXPECT_FALSE(Child(root, 2).IsValid());
  EXPECT_FALSE(Child(root, -1).IsValid());
  int32 visited = 0;
  ForEachChild(empty, [&](const XMLReference&) { ++visited; });
  EXPECT_EQ(visited, 0);

  // An absent or empty attribute gives the fallback, a present one its value.
  EXPECT_EQ(ValueOr(root, "Name", "x"), WideString("T"));
  EXPECT_EQ(ValueOr(root, "Style", "x"), WideString("x"));
  EXPECT_EQ(ValueOr(root, "Width", "x"), WideString("x"));

  const XMLReference unresolved[] = {kInvalidXMLReference, XMLReference(fDoc.GetDataBase(), UID(999999))};
  for (const XMLReference& element : unresolved) {
    EXPECT_EQ(TagOf(element), WideString());
    EXPECT_FALSE(Tagged(element, u""));
    EXPECT_EQ(ChildCount(element), 0);
    EXPECT_FALSE(Child(element, 0).IsValid());
    EXPECT_TRUE(ElementChildren(element).empty());
    EXPECT_EQ(IndexInParent(element), -1);
    EXPECT_EQ(ValueOr(element, "Name", "x"), WideString("x"));
    ForEachChild(element, [&](const XMLReference&) { ++visited; });
    ForEachTagged(element, WideString("Row"), [&](const XMLReference&) { ++visited; });
    EXPECT_EQ(visited, 0);
    const std::vector<K2Vector<XMLReference>> found = CollectTagged(element, {WideString("Row")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].empty());
  }

  // A tag searched below nested elements: found at any depth, in document order, but not inside
  // an element already found.
  K2Vector<XMLReference> rows;
  ForEachTagged(root, WideString("Row"), [&](const XMLReference& element) { rows.push_back(element); });
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], firstRow);
  EXPECT_EQ(rows[1], Child(root, 1));
  const std::vector<K2Vector<XMLReference>> found =
      CollectTagged(root, {WideString("Cell"), WideString("Row"), WideString("Missing")});
  ASSERT_EQ(found.size(), 3u);
  ASSERT_EQ(found[0].size(), 2);
  EXPECT_EQ(found[0][0], empty);
  EXPECT_EQ(found[0][1], secondCell);
  EXPECT_EQ(found[1].size(), rows.size());
  EXPECT_TRUE(found[2].empty());
  // Below a Cell found for the first tag, a Row is still looked for by the second.
  const std::vector<K2Vector<XMLReference>> inCell = CollectTagged(secondCell, {WideString("Cell"), WideString("Row")});
  ASSERT_EQ(inCell[1].size(), 1);
  EXPECT_EQ(inCell[1][0], Child(secondCell, 0));
}

TEST_F(DocumentHelpersTest, ColorToText) {
  struct Row {
    const char* name;
    int32 space;
    std::initializer_list<double> components;
    const char* text;
  };
  const Row rows[] = {
      {"Orange", IColorData::kRGB, {1, 0.5, 0}, "#FF7F00"},
      {"Teal", IColorData::kRGB, {0, 0.2, 0.999}, "#0033FE"},
      {"Process", IColorData::kCMYK, {0, 0.5, 1, 0.25}, "c=0;m=50;y=100;k=25;"},
      {"Fine", IColorData::kCMYK, {0.125, 0, 0, 1}, "c=12.5;m=0;y=0;k=100;"},
      {"Beyond", IColorData::kRGB, {1.5, -0.2, 0}, "#FF0000"},  // kept to two digits each
      // Far beyond any integer: kept within 00 to FF before the conversion; not a number is 00.
      {"Huge", IColorData::kRGB, {1e10, -1e10, 0.5}, "#FF007F"},
      {"NotANumber", IColorData::kRGB, {std::nan(""), 1, 0}, "#00FF00"},
      {"Lab", IColorData::kLab, {0.5, 0.1, 0.1}, ""},
      {"Gray", IColorData::kGray, {0.5}, ""},
  };
  for (const Row& row : rows) {
    const UIDRef color = NewColor(row.name, row.space, row.components);
    ASSERT_TRUE(color.IsValid()) << row.name;
    EXPECT_EQ(ColorToText(fDoc, color).GetUTF8String(), row.text) << row.name;
  }
  const UIDRef orange = NewColor("Orange 2", IColorData::kRGB, {1, 0.5, 0});
  EXPECT_EQ(ColorToText(fPage, orange), PMString(""));    // not a document
  EXPECT_EQ(ColorToText(fDoc, fPage), PMString(""));      // not a colour
}

// A swatch goes by the name the host gave it only when a colour without a name joined the list
// ("Colour <its UID>"); a name someone gave, even of that form, is the swatch's own.
TEST_F(DocumentHelpersTest, HostNamedSwatch) {
  InterfacePtr<IDocument> doc(fDoc, kDocumentIID);
  const UIDRef unnamed = NewColor("", IColorData::kCMYK, {0.1, 0.2, 0.3, 0.4});
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddSwatchesCmdBoss));
  InterfacePtr<IUIDData>(add, kUIDDataIID)->Set(doc->GetDocWorkSpace());
  add->SetItemList(UIDList(unnamed));
  ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
  const std::string hostName = "Colour " + std::to_string(unnamed.GetUID().Get());
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  ASSERT_EQ(swatches->GetSwatchName(unnamed.GetUID()).GetUTF8String(), hostName);
  EXPECT_EQ(HostNamedSwatch(fDoc, PMString(hostName.c_str())), unnamed.GetUID());
  const UIDRef lookalike = NewColor("Colour 1", IColorData::kRGB, {1, 0, 0});
  ASSERT_NE(lookalike.GetUID(), UID(1));
  EXPECT_EQ(HostNamedSwatch(fDoc, PMString("Colour 1")), kInvalidUID);
  NewColor("Brand", IColorData::kRGB, {1, 0.5, 0});
  EXPECT_EQ(HostNamedSwatch(fDoc, PMString("Brand")), kInvalidUID);
  EXPECT_EQ(HostNamedSwatch(fDoc, PMString("Colour 999999")), kInvalidUID);  // no such swatch
  EXPECT_EQ(HostNamedSwatch(fDoc, PMString("")), kInvalidUID);
  EXPECT_EQ(HostNamedSwatch(fPage, PMString(hostName.c_str())), kInvalidUID);  // not a document
}

}  // namespace
