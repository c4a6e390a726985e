// Colour texts resolved to document colours and swatches.
#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "IColor.h"
#include "IDocument.h"
#include "page_builder/ColorSwatches.h"

namespace {

class ColorSwatchesTest : public BuilderFixture {
 protected:
  InterfacePtr<ISwatchList> Swatches() const {
    InterfacePtr<IDocument> doc(fDoc.document, kDocumentIID);
    return InterfacePtr<ISwatchList>(doc->GetDocWorkSpace(), kSwatchListIID);
  }
};

struct ColorCase {
  const char* text;
  int32 space;                  // expected colour space, 0: kInvalidUID expected
  std::vector<double> components;
  int32 swatchGrowth;           // swatches added by one resolution
  const char* listedAs;         // the swatch name it is listed under, "" none
};

TEST_F(ColorSwatchesTest, ColourTextsGiveTheirColours) {
  const ColorCase cases[] = {
      {"c=0;m=100;y=0;k=0;", IColorData::kCMYK, {0, 1, 0, 0}, 0, ""},
      {"c=10;m=20;y=30;k=40;", IColorData::kCMYK, {0.1, 0.2, 0.3, 0.4}, 0, ""},
      {"#FF8000", IColorData::kRGB, {1, 128 / 255.0, 0}, 0, ""},
      {"#ff8000", IColorData::kRGB, {1, 128 / 255.0, 0}, 0, ""},
      {"OverFlow", IColorData::kCMYK, {0.5, 0.5, 0.5, 0.5}, 1, "OverFlow"},
      // Upper-case markers are no CMYK text: a grey swatch of that name.
      {"C=0;M=100;Y=0;K=0;", IColorData::kCMYK, {0.5, 0.5, 0.5, 0.5}, 1, "C=0;M=100;Y=0;K=0;"},
      // Malformed hexadecimal texts give red.
      {"#12", IColorData::kRGB, {1, 0, 0}, 0, ""},
      {"#", IColorData::kRGB, {1, 0, 0}, 0, ""},
      {"#GG00ZZ", IColorData::kRGB, {1, 0, 0}, 0, ""},
      {"#12345", IColorData::kRGB, {1, 0, 0}, 0, ""},
      // Bad CMYK components read as 0: missing markers, no numbers, out of range, out of order.
      {"c=50;", IColorData::kCMYK, {0, 0, 0, 0}, 0, ""},
      {"c=x;m=;y=200;k=-5;", IColorData::kCMYK, {0, 0, 0, 0}, 0, ""},
      {"k=10;y=20;m=30;c=40;", IColorData::kCMYK, {0, 0, 0, 0.1}, 0, ""},
      {"c=1;m=2;y=3;k=", IColorData::kCMYK, {0.01, 0.02, 0.03, 0}, 0, ""},
      // Without ";" the colour joins the swatch list (under the name the host gives it).
      {"c=0 m=100 y=0 k=0", IColorData::kCMYK, {0, 1, 0, 0}, 1, ""},
      {"", 0, {}, 0, ""},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    const int32 before = Swatches()->GetSwatchCount();
    const UID uid = ResolveColorSwatch(fDoc.document, WideString(c.text));
    EXPECT_EQ(Swatches()->GetSwatchCount() - before, c.swatchGrowth);
    if (c.space == 0) {
      EXPECT_EQ(uid, kInvalidUID);
      continue;
    }
    InterfacePtr<IColorData> color(UIDRef(fDoc.document.GetDataBase(), uid), kColorDataIID);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->GetColorSpace(), c.space);
    const K2Vector<PMReal> components = color->GetColorData();
    ASSERT_EQ(components.size(), c.components.size());
    for (size_t i = 0; i < components.size(); ++i) EXPECT_NEAR(components[i], c.components[i], 1e-9);
    EXPECT_EQ(Swatches()->FindSwatch(PMString(c.listedAs)), *c.listedAs ? uid : kInvalidUID);
  }
}

TEST_F(ColorSwatchesTest, AnExistingSwatchIsFoundWhateverTheForm) {
  const UID black = Swatches()->FindSwatch("Black");
  ASSERT_NE(black, kInvalidUID);
  EXPECT_EQ(ResolveColorSwatch(fDoc.document, WideString("Black")), black);
  // A named swatch whose name looks like a colour text is found by its name.
  const UID made = FindOrCreateSwatchByName(fDoc.document, WideString("Blue#1"));
  const int32 count = Swatches()->GetSwatchCount();
  EXPECT_EQ(ResolveColorSwatch(fDoc.document, WideString("Blue#1")), made);
  EXPECT_EQ(ResolveColorSwatch(fDoc.document, WideString("OverFlow")),
            ResolveColorSwatch(fDoc.document, WideString("OverFlow")));
  EXPECT_EQ(Swatches()->GetSwatchCount(), count + 1);
}

TEST_F(ColorSwatchesTest, EveryHexadecimalResolutionMakesANewUnnamedColour) {
  const UID first = ResolveColorSwatch(fDoc.document, WideString("#00FF00"));
  const UID second = ResolveColorSwatch(fDoc.document, WideString("#00FF00"));
  EXPECT_NE(first, kInvalidUID);
  EXPECT_NE(first, second);
}

TEST_F(ColorSwatchesTest, NoColourWithoutTheDocumentsSwatchList) {
  EXPECT_EQ(ResolveColorSwatch(fDoc.spread, WideString("#FF0000")), kInvalidUID);
  EXPECT_EQ(ResolveColorSwatch(kInvalidUIDRef, WideString("Black")), kInvalidUID);
}

}  // namespace
