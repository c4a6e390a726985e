// Colors and Layers of real documents: component rounding, the swatches left out, layer order and
// Z-Index, and hostile swatch and layer names parsed back with pugixml.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "CmdUtils.h"
#include "HostTest.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "document_sync/SwatchLayerExport.h"
#include "document_helpers/LayerHelpers.h"

namespace {

// Makes swatches and layers in a new document through host commands and layer helpers, exports
// them, and checks the XML as exact text or through a parser. SetUp gives each test its own
// document, so what one test adds does not show in another's lists. Swatches go in through
// NewColor and have to be there before the export call. Parse fails the running test with the
// parser's message and the XML when the text is not well formed.
class SwatchLayerExportTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    fDoc = host::NewTestDocument("Resources").document;
  }
  // Components are fractions from 0 to 1 in the order of the colour space. The check is an EXPECT
  // because the ASSERT macros cannot be used in a function that returns a value.
  UID NewColor(const char* name, int32 space, K2Vector<PMReal> components) {
    InterfacePtr<IDocument> document(fDoc, kDocumentIID);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(document->GetDocWorkSpace());
    InterfacePtr<IStringData>(command, kStringDataIID)->Set(PMString(name));
    InterfacePtr<IColorData>(command, kColorDataIID)->SetColorData(space, components);
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess) << name;
    // The command's item list is read only after processing, when its first entry is the new
    // colour.
    return command->GetItemList()->At(0);
  }
  // A failed ASSERT leaves only this function and the caller runs on; its lookups in the unparsed
  // document then come back empty.
  static void Parse(const WideString& xml, pugi::xml_document& document) {
    const pugi::xml_parse_result parsed = document.load_string(xml.GetUTF8String().c_str());
    ASSERT_TRUE(parsed) << parsed.description() << "\n" << xml.GetUTF8String();
  }
  UIDRef fDoc;
};

// Components are written with their fractions, which the swatch reader reads back.
TEST_F(SwatchLayerExportTest, ColorsWriteComponentsWithTheirFractionsAndLeaveOutTheProcessNames) {
  // RGB is scaled by 255 and CMYK by 100, with fractions kept: 0.5 becomes 127.5 and 0.004 becomes
  // 0.4, where whole numbers would give 128 and 0.
  NewColor("Half", IColorData::kRGB, {1.0, 0.5, 0.0});
  NewColor("Near", IColorData::kCMYK, {0.004, 0.005, 0.994, 1.0});
  // All three get the same components, so Magenta and Yellow can be left out only by their names,
  // not by their values.
  for (const char* name : {"Cyan", "Magenta", "Yellow"}) NewColor(name, IColorData::kCMYK, {1.0, 0, 0, 0});
  // The comparison with the process names minds case, so this lower-case one is written.
  NewColor("cyan", IColorData::kCMYK, {1.0, 0, 0, 0});
  const std::string xml = ExportColors(fDoc).GetUTF8String();
  // The new document's own swatches come first, in list order.
  const std::string ours =
      R"(<Swatch Name="Half"><Mode>RGB</Mode><Red>255</Red><Green>127.5</Green><Blue>0</Blue></Swatch>)"
      R"(<Swatch Name="Near"><Mode>CMYK</Mode><Cyan>0.4</Cyan><Magenta>0.5</Magenta><Yellow>99.4</Yellow><Key>100</Key></Swatch>)"
      R"(<Swatch Name="cyan"><Mode>CMYK</Mode><Cyan>100</Cyan><Magenta>0</Magenta><Yellow>0</Yellow><Key>0</Key></Swatch></Colors>)";
  // Guards the subtraction below: with a shorter export the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(xml.size(), ours.size()) << xml;
  EXPECT_EQ(xml.substr(xml.size() - ours.size()), ours) << xml;
  EXPECT_EQ(xml.rfind("<Colors>", 0), 0u);
  // Black is a process colour too, yet it is not among the names left out.
  EXPECT_NE(xml.find(R"(<Swatch Name="Black"><Mode>CMYK</Mode><Cyan>0</Cyan><Magenta>0</Magenta><Yellow>0</Yellow><Key>100</Key>)"),
            std::string::npos) << xml;
  // The quoted attribute form is searched for because each CMYK swatch has elements named Cyan,
  // Magenta and Yellow.
  for (const char* left : {R"(Name="Cyan")", R"(Name="Magenta")", R"(Name="Yellow")"}) EXPECT_EQ(xml.find(left), std::string::npos);
}

TEST_F(SwatchLayerExportTest, HostileNamesParseBack) {
  // The one difference from kept is the control character 0x01, which XML does not allow and the
  // export drops.
  const std::string hostile = "A&B<C>\"D'E]]>\x01\xF0\x9F\x98\x80";
  const std::string kept = "A&B<C>\"D'E]]>\xF0\x9F\x98\x80";
  NewColor(hostile.c_str(), IColorData::kRGB, {0.2, 0.4, 0.6});
  FindOrCreateLayer(fDoc, PMString(hostile.c_str()), kTrue, kFalse);
  pugi::xml_document colours, layers;
  Parse(ExportColors(fDoc), colours);
  Parse(ExportLayers(fDoc), layers);
  // The swatch is looked up by its cleaned name, and 0.4 of 255 is 102. If the name did not
  // survive, the lookup would give an empty text and fail.
  EXPECT_STREQ(colours.child("Colors").find_child_by_attribute("Swatch", "Name", kept.c_str()).child_value("Green"), "102");
  // The name's "]]>" splits it over two CDATA sections; together they are the name.
  std::string name;
  // The layer made last is on top and therefore written last.
  for (pugi::xml_node section : layers.child("Layers").last_child().child("Name").children()) name += section.value();
  EXPECT_EQ(name, kept);
}

TEST_F(SwatchLayerExportTest, LayersBottomFirstWithTheirListIndex) {
  InterfacePtr<ILayerList> list(fDoc, kLayerListIID);
  // The indexes expected below count on exactly one layer being there at the start.
  ASSERT_EQ(list->GetCount(), 1);
  const PMString bottom = InterfacePtr<IDocumentLayer>(UIDRef(fDoc.GetDataBase(), list->GetNthLayerUID(0)), kDocumentLayerIID)->GetName();
  FindOrCreateLayer(fDoc, PMString("Middle"), kFalse, kTrue);
  FindOrCreateLayer(fDoc, PMString("Top"), kTrue, kFalse);
  // Z-Index counts down from the top while the list runs up from the bottom: of three layers, list
  // index 0 gets 2 and the top one gets 0.
  const auto layer = [](const std::string& name, int z, const char* visible, const char* locked) {
    return "<Layer><Name><![CDATA[" + name + "]]></Name><Z-Index>" + std::to_string(z) + "</Z-Index><Visible>" +
           visible + "</Visible><Locked>" + locked + "</Locked><Printable>True</Printable></Layer>";
  };
  EXPECT_EQ(ExportLayers(fDoc).GetUTF8String(), "<Layers>" + layer(bottom.GetUTF8String(), 2, "True", "False") +
                                                   layer("Middle", 1, "False", "True") + layer("Top", 0, "True", "False") +
                                                   "</Layers>");
  // Without a layer list the result is an empty string, not an empty Layers element.
  EXPECT_EQ(ExportLayers(UIDRef(fDoc.GetDataBase(), UID(2))).GetUTF8String(), "");  // the workspace has no layer list
}

}  // namespace
