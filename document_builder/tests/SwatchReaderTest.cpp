// Colors elements read into a document's swatches.
#include <gtest/gtest.h>

#include <vector>

#include "CmdUtils.h"
#include "ICommand.h"
#include "ISwatchUtils.h"
#include "ReaderFixture.h"
#include "document_builder/SwatchReader.h"

namespace {

class SwatchReaderTest : public ReaderFixture {
 protected:
  InterfacePtr<ISwatchList> Swatches() const { return InterfacePtr<ISwatchList>(Workspace(), kSwatchListIID); }
  // Space and components of the named swatch; space 0 when the document lacks it.
  std::pair<int32, std::vector<double>> ColorOf(const std::string& name) const {
    const UID uid = Swatches()->FindSwatch(PMString(name));
    InterfacePtr<IColorData> color(UIDRef(DB(), uid), kColorDataIID);
    if (uid == kInvalidUID || !color) return {0, {}};
    std::vector<double> components;
    for (PMReal c : color->GetColorData()) components.push_back(c);
    return {color->GetColorSpace(), components};
  }
  void ExpectColor(const std::string& name, int32 space, const std::vector<double>& expected) const {
    const auto [actualSpace, components] = ColorOf(name);
    EXPECT_EQ(actualSpace, space) << name;
    ASSERT_EQ(components.size(), expected.size()) << name;
    for (size_t i = 0; i < components.size(); ++i) EXPECT_NEAR(components[i], expected[i], 1e-9) << name;
  }
  // The Swatch element of a name with the children.
  static std::string Swatch(const std::string& name, const std::string& children) {
    return "<Swatch Name='" + name + "'>" + children + "</Swatch>";
  }
};

struct SwatchCase {
  const char* children;  // of a Swatch element
  int32 space;           // 0: no swatch is made
  std::vector<double> components;
};

TEST_F(SwatchReaderTest, NewSwatchesTakeTheirModeAndScaledComponents) {
  const SwatchCase cases[] = {
      {"<Mode>RGB</Mode><Red>255</Red><Green>0</Green><Blue>0</Blue>", IColorData::kRGB, {1, 0, 0}},
      {"<Mode>rgb</Mode><Red>51</Red><Green>102</Green><Blue>204</Blue>", IColorData::kRGB, {0.2, 0.4, 0.8}},
      {"<Mode>Cmyk</Mode><Cyan>10</Cyan><Magenta>20</Magenta><Yellow>30</Yellow><Key>40</Key>", IColorData::kCMYK,
       {0.1, 0.2, 0.3, 0.4}},
      // A missing component reads as 0; of two, the later counts; other children are ignored.
      {"<Mode>CMYK</Mode><Cyan>50</Cyan><Cyan>60</Cyan><Note>7</Note>", IColorData::kCMYK, {0.6, 0, 0, 0}},
      // Components of the other mode are not read.
      {"<Mode>RGB</Mode><Cyan>50</Cyan><Blue>51</Blue>", IColorData::kRGB, {0, 0, 0.2}},
      {"<Mode>Lab</Mode><Red>1</Red>", 0, {}},
      {"<Red>1</Red>", 0, {}},
  };
  std::string colors = "<Colors>";
  for (size_t i = 0; i < std::size(cases); ++i) colors += Swatch("S" + std::to_string(i), cases[i].children);
  ReadColors(fDoc.document, Root(colors + "</Colors>"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].children);
    ExpectColor("S" + std::to_string(i), cases[i].space, cases[i].components);
  }
}

TEST_F(SwatchReaderTest, SwatchesAreFoundAtAnyDepthAndWithoutNameIgnored) {
  const int32 before = Swatches()->GetSwatchCount();
  // A Colors element inside other elements, a Swatch inside a further element of Colors; a Swatch
  // outside any Colors element and one without Name are not read.
  ReadColors(fDoc.document, Root("<Document><Pages><Colors><Group>" + Swatch("Deep", "<Mode>RGB</Mode><Red>255</Red>") +
                                 "</Group><Swatch><Mode>RGB</Mode></Swatch></Colors></Pages>" +
                                 Swatch("Outside", "<Mode>RGB</Mode>") + "</Document>"));
  ExpectColor("Deep", IColorData::kRGB, {1, 0, 0});
  EXPECT_EQ(Swatches()->FindSwatch(PMString("Outside")), kInvalidUID);
  EXPECT_EQ(Swatches()->GetSwatchCount(), before + 1);
}

TEST_F(SwatchReaderTest, AnExistingSwatchTakesTheColourAndStaysOne) {
  ReadColors(fDoc.document, Root("<Colors>" + Swatch("Brand", "<Mode>RGB</Mode><Red>255</Red>") + "</Colors>"));
  const UID brand = Swatches()->FindSwatch(PMString("Brand"));
  const int32 count = Swatches()->GetSwatchCount();
  ReadColors(fDoc.document,
             Root("<Colors>" + Swatch("Brand", "<Mode>CMYK</Mode><Cyan>100</Cyan><Key>50</Key>") + "</Colors>"));
  EXPECT_EQ(Swatches()->FindSwatch(PMString("Brand")), brand);
  EXPECT_EQ(Swatches()->GetSwatchCount(), count);
  ExpectColor("Brand", IColorData::kCMYK, {1, 0, 0, 0.5});
  // The edit command carried the swatch list, the name and the colour.
  const auto edits = host::GetJournal().OfClass(kEditSwatchCmdBoss);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].result, kSuccess);
}

TEST_F(SwatchReaderTest, AnExistingSwatchWithoutAKnownModeKeepsItsColour) {
  // Without a mode the host would be handed an RGB colour with no components: nothing is edited.
  ReadColors(fDoc.document, Root("<Colors>" + Swatch("Keep", "<Mode>RGB</Mode><Green>255</Green>") + "</Colors>"));
  for (const char* children : {"<Red>10</Red>", "<Mode>HSB</Mode><Red>10</Red>", "<Mode></Mode>"})
    ReadColors(fDoc.document, Root("<Colors>" + Swatch("Keep", children) + "</Colors>"));
  ExpectColor("Keep", IColorData::kRGB, {0, 1, 0});
  EXPECT_TRUE(host::GetJournal().OfClass(kEditSwatchCmdBoss).empty());
}

TEST_F(SwatchReaderTest, SwatchesTheHostDoesNotEditAreLeftAlone) {
  const auto before = ColorOf("Registration");
  ReadColors(fDoc.document, Root("<Colors>" + Swatch("Registration", "<Mode>RGB</Mode><Red>255</Red>") + "</Colors>"));
  EXPECT_EQ(ColorOf("Registration"), before);
  EXPECT_TRUE(host::GetJournal().OfClass(kEditSwatchCmdBoss).empty());
}

TEST_F(SwatchReaderTest, TheEditCarriesTheSwatchSettingOver) {
  ReadColors(fDoc.document, Root("<Colors>" + Swatch("Set", "<Mode>RGB</Mode>") + "</Colors>"));
  const UIDRef swatch(DB(), Swatches()->FindSwatch(PMString("Set")));
  // A swatch's setting changes through the edit command only.
  {
    InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
    InterfacePtr<ISwatchRenderingData> data(edit, kSwatchRenderingDataIID);
    InterfacePtr<IColorData> color(edit, kColorDataIID);
    data->SetSetting(3);
    color->SetColorData(IColorData::kRGB, {0, 0, 0});
    edit->SetItemList(UIDList(swatch));
    ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
  }
  ReadColors(fDoc.document, Root("<Colors>" + Swatch("Set", "<Mode>RGB</Mode><Blue>255</Blue>") + "</Colors>"));
  InterfacePtr<ISwatchRenderingData> rendering(swatch, kSwatchRenderingDataIID);
  EXPECT_EQ(rendering->GetSetting(), 3);
  ExpectColor("Set", IColorData::kRGB, {0, 0, 1});
}

}  // namespace
