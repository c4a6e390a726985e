// Layers elements read into a document's layers; Layer elements setting visibility and lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ILayer.h"
#include "ReaderFixture.h"
#include "document_builder/LayerReader.h"
#include "host/Locale.h"

namespace {

class LayerReaderTest : public ReaderFixture {
 protected:
  InterfacePtr<ILayerList> Layers() const { return InterfacePtr<ILayerList>(fDoc.document, kLayerListIID); }
  InterfacePtr<IDocumentLayer> Layer(const char* name) const {
    const UID uid = Layers()->FindByName(PMString(name));
    return InterfacePtr<IDocumentLayer>(UIDRef(DB(), uid), kDocumentLayerIID);
  }
  // Layer names top first.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32 i = 0; i < Layers()->GetCount(); ++i) {
      InterfacePtr<IDocumentLayer> layer(UIDRef(DB(), Layers()->GetNthLayerUID(i)), kDocumentLayerIID);
      names.push_back(layer->GetName().GetUTF8String());
    }
    return names;
  }
  // "v" visible, "l" locked, "p" printable, in that order.
  std::string State(const char* name) const {
    InterfacePtr<IDocumentLayer> layer = Layer(name);
    if (!layer) return "none";
    return std::string(layer->IsVisible() ? "v" : "") + (layer->IsLocked() ? "l" : "") + (layer->IsPrintable() ? "p" : "");
  }
  void ReadLayersOf(const std::string& xml) {
    LayerOrderList list;
    ReadLayers(list, fDoc.document, Root(xml));
  }
  static std::string LayerXml(const std::string& children) { return "<Layer>" + children + "</Layer>"; }
};

TEST_F(LayerReaderTest, LayersAreMadeFromTheHighestZIndexDown) {
  const std::vector<std::string> before = Names();
  ReadLayersOf("<Document><Layers>" + LayerXml("<Name>One</Name><Z-Index>1</Z-Index>") +
               LayerXml("<Name>Three</Name><Z-Index>3</Z-Index>") + LayerXml("<Name>Two</Name><Z-Index>2</Z-Index>") +
               // Only the first Z-Index counts; a negative one or none leaves the layer out.
               LayerXml("<Name>Minus</Name><Z-Index>-1</Z-Index><Z-Index>4</Z-Index>") +
               LayerXml("<Name>NoIndex</Name>") + LayerXml("<Name></Name><Z-Index>5</Z-Index>") +
               "</Layers></Document>");
  // A new layer goes on top: made 3, 2, 1, so 1 is the topmost.
  std::vector<std::string> expected = {"One", "Two", "Three"};
  expected.insert(expected.end(), before.begin(), before.end());
  EXPECT_EQ(Names(), expected);
}

struct LayerCase {
  const char* children;  // of a Layer named "L" with Z-Index 0
  const char* made;      // its state after ReadLayers
  const char* after;     // after ReadLayerElement as well
};

TEST_F(LayerReaderTest, VisibleLockedAndPrintableFollowTheirRules) {
  const LayerCase cases[] = {
      {"", "vp", "p"},  // visible when made, hidden by the Layer element
      {"<Visible>False</Visible>", "p", "p"},
      {"<Visible>false</Visible>", "p", "p"},
      {"<Visible>TRUE</Visible>", "vp", "vp"},
      {"<Visible>yes</Visible>", "vp", "p"},
      {"<Locked>True</Locked>", "vlp", "lp"},
      {"<Locked>no</Locked><Visible>True</Visible>", "vp", "vp"},
      {"<Printable>False</Printable><Visible>True</Visible>", "v", "v"},
      {"<Printable>other</Printable><Visible>True</Visible>", "v", "v"},
      {"<Printable>true</Printable><Visible>True</Visible>", "vp", "vp"},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.children);
    fDoc = host::NewTestDocument("Layers", 1, 1);
    const std::string layer = LayerXml(std::string("<Name>L</Name><Z-Index>0</Z-Index>") + c.children);
    ReadLayersOf("<Layers>" + layer + "</Layers>");
    EXPECT_EQ(State("L"), c.made);
    ReadLayerElement(fDoc.document, Root("<Layers>" + layer + "</Layers>"), 0);
    EXPECT_EQ(State("L"), c.after);
  }
}

TEST_F(LayerReaderTest, ExistingLayersKeepVisibilityAndLockAndTakePrinting) {
  ReadLayersOf("<Layers>" + LayerXml("<Name>Art</Name><Z-Index>0</Z-Index>") + "</Layers>");
  ReadLayersOf("<Layers>" +
               LayerXml("<Name>Art</Name><Z-Index>0</Z-Index><Visible>False</Visible><Locked>True</Locked>"
                        "<Printable>False</Printable>") +
               "</Layers>");
  EXPECT_EQ(State("Art"), "v");
  // The printing command runs only for a layer whose setting differs.
  const size_t printing = host::GetJournal().OfClass(kLayerPrintableCmdBoss).size();
  ReadLayersOf("<Layers>" + LayerXml("<Name>Art</Name><Z-Index>0</Z-Index><Printable>False</Printable>") + "</Layers>");
  EXPECT_EQ(host::GetJournal().OfClass(kLayerPrintableCmdBoss).size(), printing);
  ReadLayersOf("<Layers>" + LayerXml("<Name>Art</Name><Z-Index>0</Z-Index>") + "</Layers>");
  EXPECT_EQ(State("Art"), "vp");
}

TEST_F(LayerReaderTest, LayerElementsSetOnlyLayersTheDocumentHas) {
  ReadLayersOf("<Layers>" + LayerXml("<Name>Kept</Name><Z-Index>0</Z-Index>") + "</Layers>");
  const size_t count = Names().size();
  // Without a Z-Index the layer is not made, but an existing one is set; a layer the document
  // lacks is not made here either.
  ReadLayerElement(fDoc.document,
                   Root("<Document><Pages><Layers>" + LayerXml("<Name>Kept</Name><Locked>True</Locked><Visible>True</Visible>") +
                        LayerXml("<Name>Absent</Name><Visible>True</Visible>") + "</Layers></Pages></Document>"),
                   0);
  EXPECT_EQ(State("Kept"), "vlp");
  EXPECT_EQ(State("Absent"), "none");
  EXPECT_EQ(Names().size(), count);
}

struct InteractiveCase {
  uint16 featureSet;
  int16 swf;
  const char* visible;  // the Visible text
  const char* state;
};

TEST_F(LayerReaderTest, InteractiveLayersFollowTheSwfExportOnSomeHosts) {
  const InteractiveCase cases[] = {
      {0xFF00, 1, "False", "vp"}, {0xFF00, 0, "True", "p"}, {0x0400, 1, "False", "vp"},
      {0x0400, 0, "True", "p"},   {0x0100, 1, "False", "p"}, {0x0100, 0, "True", "vp"},
      {0x0200, 1, "False", "p"},
  };
  for (const InteractiveCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.featureSet) + " swf " + std::to_string(c.swf) + " " + c.visible);
    host::SetLocaleFeatureSet(c.featureSet);
    fDoc = host::NewTestDocument("Interactive", 1, 1);
    const std::string layer =
        LayerXml(std::string("<Name>IA: Buttons</Name><Z-Index>0</Z-Index><Visible>") + c.visible + "</Visible>");
    ReadLayersOf("<Layers>" + layer + "</Layers>");
    ReadLayerElement(fDoc.document, Root("<Layers>" + layer + "</Layers>"), c.swf);
    EXPECT_EQ(State("IA: Buttons"), c.state);
  }
  // "IA:" is case-sensitive.
  host::SetLocaleFeatureSet(0xFF00);
  const std::string lower = LayerXml("<Name>ia: x</Name><Z-Index>0</Z-Index><Visible>False</Visible>");
  ReadLayersOf("<Layers>" + lower + "</Layers>");
  ReadLayerElement(fDoc.document, Root("<Layers>" + lower + "</Layers>"), 1);
  EXPECT_EQ(State("ia: x"), "p");
}

TEST_F(LayerReaderTest, TheOrderListKeepsEarlierLayersElements) {
  // Two Layers elements under one child: the second reads the first one's entries again.
  LayerOrderList list;
  ReadLayers(list, fDoc.document,
             Root("<Document><Layers>" + LayerXml("<Name>A</Name><Z-Index>2</Z-Index>") + "</Layers><Layers>" +
                  LayerXml("<Name>B</Name><Z-Index>1</Z-Index>") + "</Layers></Document>"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].first, 1);
  EXPECT_EQ(list[1].first, 2);
  EXPECT_EQ(Names()[0], "B");
  EXPECT_EQ(Names()[1], "A");
}

}  // namespace
