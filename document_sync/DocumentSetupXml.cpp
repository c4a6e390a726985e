/*
 * Builds the XML by joining strings, with no state kept between calls. Page size, bleed and text
 * preferences are read from interfaces on the document's workspace, while colours, layers and
 * styles come ready-made from their own exporters. The resource export wraps those parts and the
 * text preferences in one attribute list; the setup export stands alone.
 */
#include "document_sync/DocumentSetupXml.h"

#include "HostIds.h"
#include "IDocument.h"
#include "IDocumentPreferences.h"
#include "IPageSetupPrefs.h"
#include "InterfacePtr.h"
#include "document_sync/StyleExport.h"
#include "document_sync/SwatchLayerExport.h"
#include "document_helpers/UnitHelpers.h"

namespace {

PMString Number(PMReal value) {
  PMString text;
  text.AppendNumber(value, -1, kFalse, kFalse);
  return text;
}

// A document without IDocument yields kInvalidUIDRef, so the callers' single nil test on the
// interface they want covers a missing document as well.
UIDRef Workspace(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : kInvalidUIDRef;
}

// The element is appended as markup, unescaped, because it is the content of the attr and not its
// value. An empty element still leaves a well-formed, empty attr.
void AppendResource(PMString& xml, const char* name, const PMString& element) {
  xml.Append(PMString("<attr name=\"")).Append(PMString(name)).Append(PMString("\" value=\"\">"));
  xml.Append(element);
  xml.Append(PMString("</attr>"));
}

}  // namespace

PMString ExportDocumentSetup(const UIDRef& document) {
  InterfacePtr<IPageSetupPrefs> setup(Workspace(document), kPageSetupPrefsIID);
  if (!setup) return PMString();
  const PMPageSize size = setup->GetPageSizePref();
  PMString xml("<attrs><attr name=\"PageWidth\" value=\"");
  // The page setup counts in points: a width of 612 points goes out as about 215.9 millimetres.
  xml.Append(Number(PointsToMillimetres(size.Width())));
  xml.Append(PMString("\" /><attr name=\"PageHeight\" value=\""));
  xml.Append(Number(PointsToMillimetres(size.Height())));
  xml.Append(PMString("\" /><attr name=\"Bleed\" value=\""));
  xml.Append(Number(PointsToMillimetres(setup->GetBleedBox().Left())));
  xml.Append(PMString("\" /></attrs>"));
  return xml;
}

PMString ExportTextPreferences(const UIDRef& document) {
  InterfacePtr<ITextPreferences> text(Workspace(document), kTextPreferencesIID);
  if (!text) return PMString();
  PMString xml("<Preferences SuperScriptPos=\"");
  xml.Append(Number(text->GetSuperscriptPosition()));
  xml.Append(PMString("\" SuperScriptSize=\""));
  xml.Append(Number(text->GetSuperscriptSize()));
  xml.Append(PMString("\" SubScriptPos=\""));
  xml.Append(Number(text->GetSubscriptPosition()));
  xml.Append(PMString("\" SubScriptSize=\""));
  xml.Append(Number(text->GetSubscriptSize()));
  xml.Append(PMString("\" />"));
  return xml;
}

// No part ends the export early: when the text preferences cannot be had, the other three are
// still written and the root is closed.
PMString ExportDocumentResources(const UIDRef& document) {
  PMString xml("<attrs>");
  AppendResource(xml, "Colors", PMString(ExportColors(document)));
  AppendResource(xml, "Layers", PMString(ExportLayers(document)));
  AppendResource(xml, "Styles", PMString(ExportStyles(document)));
  AppendResource(xml, "Preferences", ExportTextPreferences(document));
  xml.Append(PMString("</attrs>"));
  return xml;
}
