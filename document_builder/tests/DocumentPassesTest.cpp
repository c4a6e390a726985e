// The document builder's passes over a Document's children: swatches, then styles, then layers,
// and the Layer elements read after the pages.
#include <gtest/gtest.h>

#include "ILayer.h"
#include "ITextStyles.h"
#include "IObjectStyles.h"
#include "ReaderFixture.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "host/Locale.h"

namespace {

class DocumentPassesTest : public ReaderFixture {
 protected:
  void Build(const std::string& xml, int16 swfFlag) {
    PublishDocumentBuilder builder(0, 0, PMString(FileRootPath()));
    builder.BuildDocument(fDoc.document, Root(xml), swfFlag);
  }
  InterfacePtr<IDocumentLayer> Layer(const char* name) const {
    InterfacePtr<ILayerList> layers(fDoc.document, kLayerListIID);
    return InterfacePtr<IDocumentLayer>(UIDRef(DB(), layers->FindByName(PMString(name))), kDocumentLayerIID);
  }
};

TEST_F(DocumentPassesTest, StylesSeeEverySwatchAndLayerElementsComeLast) {
  host::SetLocaleFeatureSet(0xFF00);
  Build(
      "<Document>"
      "<Resources><Styles><ParagraphStyles><Style Stylename='Title'><FontColor>Brand</FontColor></Style>"
      "</ParagraphStyles></Styles></Resources>"
      "<Palette><Colors><Swatch Name='Brand'><Mode>RGB</Mode><Red>255</Red></Swatch></Colors></Palette>"
      "<Layers><Layer><Name>Art</Name><Z-Index>1</Z-Index></Layer>"
      "<Layer><Name>IA: Buttons</Name><Z-Index>0</Z-Index><Visible>False</Visible></Layer></Layers>"
      "</Document>",
      1);
  // The colour was read in the colours pass, before the styles pass of an earlier child: the
  // style names the RGB swatch, not a grey one made for an unknown name.
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  const UID brand = swatches->FindSwatch(PMString("Brand"));
  InterfacePtr<IColorData> color(UIDRef(DB(), brand), kColorDataIID);
  EXPECT_EQ(color->GetColorSpace(), IColorData::kRGB);
  InterfacePtr<IStyleGroupManager> paragraphs(Workspace(), kParaStyleGroupManagerIID);
  const auto title = StyleAttributeValues(UIDRef(DB(), paragraphs->FindByName(PMString("Title"))), kTextStyleAttributesIID);
  EXPECT_EQ(title, (std::map<uint32, std::string>{{0x1B01, "1B01:uid " + std::to_string(brand.Get())}}));
  // Made visible, then hidden by its Layer element; the interactive layer follows the SWF flag.
  ASSERT_TRUE(Layer("Art"));
  EXPECT_FALSE(Layer("Art")->IsVisible());
  EXPECT_TRUE(Layer("IA: Buttons")->IsVisible());
  EXPECT_TRUE(Layer("Default"));
  EXPECT_TRUE(Layer("Notes"));
}

}  // namespace
