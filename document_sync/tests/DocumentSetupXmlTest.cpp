// The document setup and resource attributes of real documents: page size and left bleed in
// millimetres, the text preferences unconverted, the four resource elements inserted whole, and
// what is written when the document cannot give a part.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentPreferences.h"
#include "IPageSetupPrefs.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "document_sync/DocumentSetupXml.h"
#include "document_sync/StyleExport.h"
#include "document_sync/SwatchLayerExport.h"
#include "host/Faults.h"
#include "document_helpers/LayerHelpers.h"

namespace {

// Checks the strings exported for a freshly made test document against literal text, or against
// text put together from the neighbouring exports. SetUp keeps two references: fDoc is what the
// exporters take, and fWorkspace is the boss that holds the preference interfaces which the tests
// change or remove. Each test changes the workspace first and exports afterwards, so the expected
// text depends on that order.
class DocumentSetupXmlTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    fDoc = host::NewTestDocument("Setup").document;
    ASSERT_TRUE(fDoc.IsValid());
    fWorkspace = InterfacePtr<IDocument>(fDoc, kDocumentIID)->GetDocWorkSpace();
  }
  // Formats through PMString, so the expected text gets the host's own number formatting and not
  // that of the standard library.
  static std::string Mm(double points) { return PMString().AppendNumber(points * 25.4 / 72).GetUTF8String(); }

  UIDRef fDoc;
  UIDRef fWorkspace;
};

TEST_F(DocumentSetupXmlTest, SetupIsThePageSizeAndTheLeftBleedInMillimetres) {
  InterfacePtr<IPageSetupPrefs> setup(fWorkspace, kPageSetupPrefsIID);
  // The fraction in 595.5 and the four different bleed sides make a rounded size or a mixed-up
  // side change the text.
  ASSERT_TRUE(setup->SetPageSizePref(PMPageSize(595.5, 842)));
  ASSERT_TRUE(setup->SetBleedBox(PMRect(9, 4, 18, 27)));  // only the left side is written
  EXPECT_EQ(ExportDocumentSetup(fDoc).GetUTF8String(),
            "<attrs><attr name=\"PageWidth\" value=\"" + Mm(595.5) + "\" /><attr name=\"PageHeight\" value=\"" + Mm(842) +
                "\" /><attr name=\"Bleed\" value=\"" + Mm(9) + "\" /></attrs>");
  // Mm builds the expected text above, so one literal pins its factor: 9 * 25.4 / 72 = 3.175.
  EXPECT_EQ(Mm(9), "3.175");

  // Without the preferences the result is an empty string, not an empty attrs element; an invalid
  // document gives the same.
  host::RemoveInterface(fWorkspace, kPageSetupPrefsIID);
  EXPECT_EQ(ExportDocumentSetup(fDoc).GetUTF8String(), "");
  EXPECT_EQ(ExportDocumentSetup(kInvalidUIDRef).GetUTF8String(), "");
}

TEST_F(DocumentSetupXmlTest, TextPreferencesAreWrittenAsTheHostHoldsThem) {
  EXPECT_EQ(ExportTextPreferences(fDoc).GetUTF8String(),
            "<Preferences SuperScriptPos=\"33.3\" SuperScriptSize=\"58.3\" SubScriptPos=\"33.3\" SubScriptSize=\"58.3\" />");
  InterfacePtr<ITextPreferences> text(fWorkspace, kTextPreferencesIID);
  // Four different values reveal a swapped pair, and 60.25 and 12.5 would not survive rounding or
  // a change of unit.
  text->SetSuperscriptPosition(30);
  text->SetSuperscriptSize(60.25);
  text->SetSubscriptPosition(12.5);
  text->SetSubscriptSize(100);
  EXPECT_EQ(ExportTextPreferences(fDoc).GetUTF8String(),
            "<Preferences SuperScriptPos=\"30\" SuperScriptSize=\"60.25\" SubScriptPos=\"12.5\" SubScriptSize=\"100\" />");
}

TEST_F(DocumentSetupXmlTest, ResourcesHoldTheFourElementsWholeAndStayWellFormed) {
  // A layer whose name needs escaping: the layer export escapes it, the resources keep it as is.
  ASSERT_NE(FindOrCreateLayer(fDoc, PMString("Art & <Notes>"), kTrue, kFalse), kInvalidUID);
  const std::string xml = ExportDocumentResources(fDoc).GetUTF8String();
  const std::string colors = PMString(ExportColors(fDoc)).GetUTF8String();
  const std::string layers = PMString(ExportLayers(fDoc)).GetUTF8String();
  const std::string styles = PMString(ExportStyles(fDoc)).GetUTF8String();
  const std::string preferences = ExportTextPreferences(fDoc).GetUTF8String();
  // An empty part would let the comparison below pass without showing that anything was inserted.
  for (const std::string* part : {&colors, &layers, &styles, &preferences}) ASSERT_FALSE(part->empty());
  EXPECT_EQ(xml, "<attrs><attr name=\"Colors\" value=\"\">" + colors + "</attr><attr name=\"Layers\" value=\"\">" +
                     layers + "</attr><attr name=\"Styles\" value=\"\">" + styles +
                     "</attr><attr name=\"Preferences\" value=\"\">" + preferences + "</attr></attrs>");

  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_string(xml.c_str())) << xml;
  const char* names[] = {"Colors", "Layers", "Styles", "Preferences"};
  int index = 0;
  for (pugi::xml_node attr : parsed.child("attrs").children("attr")) {
    // Stops before names[index] could be read past its four entries.
    ASSERT_LT(index, 4);
    EXPECT_STREQ(attr.attribute("name").value(), names[index]);
    EXPECT_STREQ(attr.attribute("value").value(), "");
    EXPECT_STREQ(attr.first_child().name(), names[index]);
    ++index;
  }
  // The loop alone would also pass with fewer than four attrs.
  EXPECT_EQ(index, 4);
  bool found = false;
  // The parser undoes one level of escaping. Had the resources escaped the elements again, they
  // would be plain text here and no Layer node would be found.
  for (pugi::xml_node layer : parsed.child("attrs").find_child_by_attribute("attr", "name", "Layers").child("Layers").children("Layer"))
    found = found || std::string(layer.child_value("Name")) == "Art & <Notes>";
  EXPECT_TRUE(found) << layers;
}

TEST_F(DocumentSetupXmlTest, ADocumentWithoutTextPreferencesSendsAnEmptyPreferencesAttr) {
  host::RemoveInterface(fWorkspace, kTextPreferencesIID);
  EXPECT_EQ(ExportTextPreferences(fDoc).GetUTF8String(), "");
  const std::string xml = ExportDocumentResources(fDoc).GetUTF8String();
  // The searched text runs to the closing attrs tag, so it also proves that Preferences stays the
  // last entry.
  EXPECT_NE(xml.find("<attr name=\"Preferences\" value=\"\"></attr></attrs>"), std::string::npos) << xml;
}

}  // namespace
