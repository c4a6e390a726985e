#include "document_builder/PublishDocumentBuilder.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentPreferences.h"
#include "IPageSetupCmdData.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/LayerReader.h"
#include "document_builder/StylesReader.h"
#include "document_builder/PublishLog.h"
#include "document_builder/SwatchReader.h"
#include "base/XmlHelpers.h"
#include "page_builder/ColorSwatches.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "base/LayerHelpers.h"
#include "base/StringHelpers.h"
#include "base/UnitHelpers.h"
#include "base/DocumentChangeBurst.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

UIDRef Workspace(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

}  // namespace

void PublishDocumentBuilder::BuildDocument(const UIDRef& document, const XMLReference& element, int16 swfFlag) {
  // The build's changes refresh the review tree once, when it ends.
  const DocumentChangeBurst burst;
  if (TagOf(element) != WideString("Document")) {
    for (const XMLReference& child : ElementChildren(element)) BuildDocument(document, child, swfFlag);
    ReadWatermark(element, document);
    return;
  }
  const ElementAttribute serverId = ReadElementAttribute(element, "QuorvaneID");
  SetItemTag(document, PMString(serverId.value), Plain("QuorvaneID"));
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IPageSetupPrefs> setup(doc ? doc->GetDocWorkSpace() : UIDRef(), kPageSetupPrefsIID);
  if (!doc || !setup) return;
  const PMPageSize current = setup->GetPageSizePref();
  PMRect bleed = setup->GetBleedBox();
  const ElementAttribute width = ReadElementAttribute(element, "PageWidth");
  const ElementAttribute height = ReadElementAttribute(element, "PageHeight");
  const ElementAttribute bleedText = ReadElementAttribute(element, "Bleed");
  const PMPageSize size(width.value.empty() ? current.Width() : ParseMeasurement(unitsMm, width.value),
                        height.value.empty() ? current.Height() : ParseMeasurement(unitsMm, height.value));
  if (!bleedText.value.empty()) {
    // Bleed is always millimetres.
    const PMReal points = MillimetresToPoints(WideStringToReal(bleedText.value));
    bleed = PMRect(points, points, points, points);
  }
  ReadPagesSetup(element, document);
  ReadShuffle(element, document);
  InterfacePtr<ICommand> pageSetup(CmdUtils::CreateCommand(kPageSetupCmdBoss));
  InterfacePtr<IPageSetupCmdData> setupData(pageSetup, kPageSetupCmdDataIID);
  if (pageSetup && setupData) {
    setupData->Set(document, size, setup->GetPagesPerSpread(), setup->GetFacingPages(), size.IsWide(),
                   setup->GetBinding(), kFalse);
    setupData->SetBleedBox(bleed);
    CmdUtils::ProcessCommand(pageSetup);
  }
  // Every reader finds its elements in one walk of each child: none of them, nor the pages and
  // flows built, changes the document's XML structure. Preferences first (the Document element is
  // none), then swatches before styles, which name them; layers made before the pages that go on
  // them; the flows and pages of each child; variables and Layer elements once the pages stand.
  const K2Vector<XMLReference> children = ElementChildren(element);
  enum { kPreferencesFound, kColorsFound, kStylesFound, kLayersFound, kFlowsFound, kVariablesFound, kLayerFound };
  const std::vector<WideString> readTags{WideString("Preferences"), WideString("Colors"), WideString("Styles"),
                                         WideString("Layers"),      WideString("Flows"),  WideString("Variables"),
                                         WideString("Layer")};
  std::vector<std::vector<K2Vector<XMLReference>>> found;
  for (const XMLReference& child : children) found.push_back(CollectTagged(child, readTags));
  for (const auto& child : found)
    for (const XMLReference& preferences : child[kPreferencesFound]) ReadPreferencesElement(document, preferences);
  for (const auto& child : found)
    for (const XMLReference& colors : child[kColorsFound]) ReadColorsElement(document, colors);
  std::vector<PMString> unresolved;
  for (const auto& child : found)
    for (const XMLReference& styles : child[kStylesFound]) ReadStylesElement(document, styles, &unresolved);
  if (log)
    for (const PMString& message : unresolved) log->AddError(PMString("ReadStyles", kFalse), message);
  for (const auto& child : found) {
    LayerOrderList layers;
    for (const XMLReference& layersElement : child[kLayersFound]) ReadLayersElement(layers, document, layersElement);
  }
  EnsureDefaultLayers(document);
  // Each child's flows, then its pages with a page-content builder of its own, so that flows,
  // z-order and groups never cross children.
  for (size_t i = 0; i < children.size(); ++i) {
    const XMLReference& child = children[i];
    for (const XMLReference& flows : found[i][kFlowsFound]) ReadFlowsElement(document, flows);
    PageContentBuilder pages(unitsMm, useHighRes, publishFolder);
    pages.BuildPages(document, child);
    if (log)
      for (const PMString& error : pages.PublishErrors()) log->AddError(PMString("Publish", kFalse), error);
  }
  // Variables of each child, then the Layer elements of them all.
  for (const auto& child : found)
    for (const XMLReference& variables : child[kVariablesFound]) ReadVariablesElement(document, variables);
  for (const auto& child : found)
    for (const XMLReference& layer : child[kLayerFound]) ReadLayerSettings(document, layer, swfFlag);
  ReadWatermark(element, document);
}

void PublishDocumentBuilder::ReadPagesSetup(const XMLReference& documentElement, const UIDRef& document) {
  for (const XMLReference& child : ElementChildren(documentElement)) {
    if (TagOf(child) != WideString("Pages")) continue;
    const K2Vector<XMLReference> pages = ElementChildren(child);
    if (!pages.empty()) ReadFirstPageNumber(pages[0], document);
    return;
  }
}

void PublishDocumentBuilder::ReadFirstPageNumber(const XMLReference& firstPage, const UIDRef& document) {
  const ElementAttribute number = ReadElementAttribute(firstPage, "Number");
  const ElementAttribute continues = ReadElementAttribute(firstPage, "ContNr");
  const int32 start = number.value.empty() ? 0 : WideStringToInt(number.value);
  if (start <= 0) return;
  InterfacePtr<ISectionList> sections(document, kSectionListIID);
  if (!sections) return;
  if (sections->GetSectionCount() > 0) {
    sections->SetNthSectionStartNumber(0, start);
    if (continues.present) sections->SetNthSectionContinuesNumbering(0, continues.value != WideString("False"));
  }
  // A page added and taken away again: the host numbers its pages anew.
  const UID page = AddPage(document, -1, UIDRef());
  if (page != kInvalidUID) DeletePage(page, document);
}

void PublishDocumentBuilder::ReadShuffle(const XMLReference& documentElement, const UIDRef& document) {
  const ElementAttribute shuffle = ReadElementAttribute(documentElement, "Shuffle");
  if (!shuffle.present) return;
  InterfacePtr<IPageShufflePrefs> prefs(Workspace(document), kPageShufflePrefsIID);
  if (prefs) prefs->SetAllowShuffle(EqualWideStrings(shuffle.value, WideString("True"), kFalse));
}

void PublishDocumentBuilder::ReadPreferences(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Preferences"),
                [&](const XMLReference& preferences) { ReadPreferencesElement(document, preferences); });
}

void PublishDocumentBuilder::ReadPreferencesElement(const UIDRef& document, const XMLReference& element) {
  const ElementAttribute superPosition = ReadElementAttribute(element, "SuperScriptPos");
  const ElementAttribute superSize = ReadElementAttribute(element, "SuperScriptSize");
  const ElementAttribute subPosition = ReadElementAttribute(element, "SubScriptPos");
  const ElementAttribute subSize = ReadElementAttribute(element, "SubScriptSize");
  if (!superPosition.present || !superSize.present || !subPosition.present || !subSize.present) return;
  InterfacePtr<ITextPreferences> prefs(Workspace(document), kTextPreferencesIID);
  if (!prefs) return;
  DatabaseTransaction transaction(document.GetDataBase());
  prefs->SetSuperscriptPosition(WideStringToReal(superPosition.value));
  prefs->SetSuperscriptSize(WideStringToReal(superSize.value));
  prefs->SetSubscriptPosition(WideStringToReal(subPosition.value));
  prefs->SetSubscriptSize(WideStringToReal(subSize.value));
}

void PublishDocumentBuilder::ReadVariables(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Variables"),
                [&](const XMLReference& variables) { ReadVariablesElement(document, variables); });
}

void PublishDocumentBuilder::ReadVariablesElement(const UIDRef& document, const XMLReference& element) {
  for (const XMLReference& variable : ElementChildren(element)) {
    XMLReference find;
    XMLReference replace;
    for (const XMLReference& part : ElementChildren(variable)) {
      const WideString tag = TagOf(part);
      if (tag == WideString("Find")) find = part;
      if (tag == WideString("Replace")) replace = part;
    }
    if (find.IsValid() && replace.IsValid())
      SetTextVariableText(document, GetXmlElementText(find), GetXmlElementText(replace));
  }
}

void PublishDocumentBuilder::SetTextVariableText(const UIDRef& document, const PMString& name, const PMString& text) {
  InterfacePtr<ITextVariableTable> variables(Workspace(document), kTextVariableTableIID);
  if (!variables) return;
  const UID variable = variables->FindVariable(name);
  if (variable == kInvalidUID) return;
  InterfacePtr<ITextVariableText> contents(document.GetDataBase(), variable, kTextVariableTextIID);
  if (!contents) return;
  DatabaseTransaction transaction(document.GetDataBase());
  contents->SetText(text);
}

void PublishDocumentBuilder::ReadWatermark(const XMLReference& element, const UIDRef& document) {
  constexpr int32 kDefaultFontSize = 58;
  const ElementAttribute shown = ReadElementAttribute(element, "WaterMark");
  const ElementAttribute text = ReadElementAttribute(element, "MarkText");
  const ElementAttribute size = ReadElementAttribute(element, "MarkFontSize");
  const ElementAttribute colour = ReadElementAttribute(element, "MarkFontColor");
  WatermarkRecord record;
  record.visible = shown.present && EqualWideStrings(shown.value, WideString("True"), kFalse) ? kTrue : kFalse;
  record.setting1 = 1;
  record.setting2 = 0;
  if (text.value.empty()) {
    record.text = PMString("0x149700kDefaultWatermarkText");
    record.text.Translate();
  } else {
    record.text = PMString(text.value);
  }
  record.fontFamily = Plain("Arial");
  record.fontStyle = PMString();
  record.fontSize = size.present ? WideStringToInt(size.value) : kDefaultFontSize;
  if (record.fontSize < 1) record.fontSize = kDefaultFontSize;
  record.opacity = 100;
  record.rotation = -15;
  record.horizontalPosition = 1;
  record.horizontalOffset = 0.0;
  record.verticalPosition = 1;
  record.verticalOffset = 0.0;

  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  InterfacePtr<IWatermarkPrefs> prefs(doc->GetDocWorkSpace(), kWatermarkPrefsIID);
  if (!prefs) return;
  record.colour = ResolveColorSwatch(document, colour.value.empty() ? WideString("#555555") : colour.value);
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kWatermarkCmdBoss));
  if (!command) return;
  InterfacePtr<IWatermarkCmdData> data(command, kWatermarkCmdDataIID);
  if (!data) return;
  data->Set(record);
  command->SetItemList(UIDList(doc->GetDocWorkSpace()));
  CmdUtils::ProcessCommand(command);
}
