// The document builder's passes over a Document's children: swatches, then styles, then layers,
// and the Layer elements read after the pages.
#include <gtest/gtest.h>

#include "ILayer.h"
#include "ITextStyles.h"
#include "IObjectStyles.h"
#include "ReaderFixture.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_helpers/XmlHelpers.h"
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

// The passes find their elements for several tags in one walk: for each tag exactly what a walk for
// that tag alone finds, in the same order, also where the tags nest in each other.
TEST_F(DocumentPassesTest, OneWalkFindsForEachTagWhatItsOwnWalkFinds) {
  const XMLReference root = Root(
      "<R><A n='1'><B n='2'/><A n='3'/></A><C><B n='4'><A n='5'><B n='6'/></A></B></C><B n='7'><B n='8'/></B>"
      "<D n='9'><D n='10'/></D></R>");
  const auto names = [](const K2Vector<XMLReference>& elements) {
    std::string listed;
    for (const XMLReference& element : elements) {
      InterfacePtr<IIDXMLElement> xml(element.Instantiate());
      listed += PMString(xml->GetAttributeValue(WideString("n"))).GetUTF8String() + " ";
    }
    return listed;
  };
  const std::vector<WideString> tags{WideString("A"), WideString("B"), WideString("D"), WideString("E")};
  const std::vector<K2Vector<XMLReference>> found = CollectTagged(root, tags);
  ASSERT_EQ(found.size(), tags.size());
  const char* expected[] = {"1 5 ", "2 4 7 ", "9 ", ""};
  for (size_t t = 0; t < tags.size(); ++t) {
    K2Vector<XMLReference> alone;
    ForEachTagged(root, tags[t], [&](const XMLReference& element) { alone.push_back(element); });
    EXPECT_EQ(names(found[t]), names(alone)) << t;
    EXPECT_EQ(names(found[t]), expected[t]) << t;
  }
}

}  // namespace
