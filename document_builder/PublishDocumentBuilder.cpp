/*
 * Builds a host document from the XML's Document element: page setup, numbering, swatches, styles,
 * layers, flows, pages, variables and watermark. BuildDocument drives the order and the other
 * methods each turn one element or attribute into host settings. Attribute texts pass through
 * ReadNumber and ReadFlag, which report what they cannot use while the caller's fallback stays in
 * force, so one bad value does not stop the build. The log is shared by all of them and may be
 * null, in which case messages are dropped and the build is the same.
 */
#include "document_builder/PublishDocumentBuilder.h"

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IColor.h"
#include "IDocument.h"
#include "IDocumentPreferences.h"
#include "IPageSetupCmdData.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"
#include "ITextAttributes.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/LayerReader.h"
#include "document_builder/StylesReader.h"
#include "document_builder/PublishLog.h"
#include "document_builder/SwatchReader.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ColorSwatches.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/UnitHelpers.h"
#include "document_helpers/DocumentChangeBurst.h"

namespace {

// Without a document interface this is an empty reference; an interface asked of it is null, which
// the callers test for.
UIDRef Workspace(const UIDRef& document) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  return doc ? doc->GetDocWorkSpace() : UIDRef();
}

}  // namespace

// An element with another tag is only a way down to the Document elements: each of its children is
// tried in turn, so several Document elements below it are all built into the same document. Below
// a Document element this recursion stops.
void PublishDocumentBuilder::BuildDocument(const UIDRef& document, const XMLReference& element, int16 swfFlag) {
  // The build's changes refresh the review tree once, when it ends.
  const DocumentChangeBurst burst;
  if (TagOf(element) != WideString("Document")) {
    for (const XMLReference& child : ElementChildren(element)) BuildDocument(document, child, swfFlag);
    ReadWatermark(element, document);
    return;
  }
  const ElementAttribute serverId = ReadElementAttribute(element, "QuorvaneID");
  SetItemTag(document, PMString(serverId.value), NonTranslatable("QuorvaneID"));
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IPageSetupPrefs> setup(doc ? doc->GetDocWorkSpace() : UIDRef(), kPageSetupPrefsIID);
  // The id above is stored even when this ends the build; everything after it, the watermark
  // included, is then left out.
  if (!doc || !setup) return;
  const PMPageSize current = setup->GetPageSizePref();
  PMRect bleed = setup->GetBleedBox();
  // Each side the host takes as a page length, else the document keeps it; bleed is always
  // millimetres.
  PMReal width = current.Width(), height = current.Height(), bleedSide = 0.0;
  ReadNumber(element, "PageWidth", NumberKind::kPageLength, unitsMm, width, "the document keeps its page width");
  ReadNumber(element, "PageHeight", NumberKind::kPageLength, unitsMm, height, "the document keeps its page height");
  const PMPageSize size(width, height);
  // The bleed box is replaced as a whole or not at all: one number serves all four sides, and an
  // absent or refused one keeps the box read above, whose sides may differ.
  if (ReadNumber(element, "Bleed", NumberKind::kPageDistance, kTrue, bleedSide, "the document keeps its bleed") ==
      NumberRead::kRead)
    bleed = PMRect(bleedSide, bleedSide, bleedSide, bleedSide);
  ReadPagesSetup(element, document);
  ReadShuffle(element, document);
  InterfacePtr<ICommand> pageSetup(CmdUtils::CreateCommand(kPageSetupCmdBoss));
  InterfacePtr<IPageSetupCmdData> setupData(pageSetup, kPageSetupCmdDataIID);
  if (pageSetup && setupData) {
    // The command carries the complete page setup, so what the XML does not set is read from the
    // preferences and handed back unchanged. The orientation follows the new size, not the old
    // one.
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
  // These are the positions of the tags in readTags: kStylesFound is 2 and picks the list for
  // "Styles". A new tag has to go into both at the same place, or readers get elements of another
  // kind.
  enum { kPreferencesFound, kColorsFound, kStylesFound, kLayersFound, kFlowsFound, kVariablesFound, kLayerFound };
  const std::vector<WideString> readTags{WideString("Preferences"), WideString("Colors"), WideString("Styles"),
                                         WideString("Layers"),      WideString("Flows"),  WideString("Variables"),
                                         WideString("Layer")};
  std::vector<std::vector<K2Vector<XMLReference>>> found;
  // One entry for each child, even when nothing is found in it, so that found[i] belongs to
  // children[i]; the page loop below relies on that.
  for (const XMLReference& child : children) found.push_back(CollectTagged(child, readTags));
  for (const auto& child : found)
    for (const XMLReference& preferences : child[kPreferencesFound]) ReadPreferencesElement(document, preferences);
  // Messages are gathered over all children and logged afterwards, so the reader needs no log of
  // its own. Styles, layers and layer flags below follow the same pattern.
  std::vector<PMString> refusedColors;
  for (const auto& child : found)
    for (const XMLReference& colors : child[kColorsFound]) ReadColorsElement(document, colors, &refusedColors);
  if (log)
    for (const PMString& message : refusedColors) log->AddError(PMString("ReadColors", kFalse), message);
  std::vector<PMString> unresolved;
  for (const auto& child : found)
    for (const XMLReference& styles : child[kStylesFound]) ReadStylesElement(document, styles, &unresolved);
  if (log)
    for (const PMString& message : unresolved) log->AddError(PMString("ReadStyles", kFalse), message);
  std::vector<PMString> refusedLayers;
  for (const auto& child : found) {
    // A new list for each child: the Layers elements inside one child share it, those of different
    // children do not.
    LayerOrderList layers;
    for (const XMLReference& layersElement : child[kLayersFound])
      ReadLayersElement(layers, document, layersElement, &refusedLayers);
  }
  if (log)
    for (const PMString& message : refusedLayers) log->AddError(PMString("ReadLayers", kFalse), message);
  EnsureDefaultLayers(document);
  // Each child's flows, then its pages with a page-content builder of its own, so that flows,
  // z-order and groups never cross children; a page that Page elements of two children go on is
  // reported all the same.
  std::map<uint32, PMString> pagesPlaced;
  // pagesPlaced is declared outside this loop because every builder receives a pointer to it;
  // inside, it would start empty for each child and a page used by two children would go
  // unnoticed.
  for (size_t i = 0; i < children.size(); ++i) {
    const XMLReference& child = children[i];
    for (const XMLReference& flows : found[i][kFlowsFound]) ReadFlowsElement(document, flows);
    PageContentBuilder pages(unitsMm, useHighRes, publishFolder);
    pages.SharePagesPlaced(&pagesPlaced);
    pages.BuildPages(document, child);
    // Read within the same pass, since the builder and its two lists end with it.
    if (log)
      for (const auto* reports : {&pages.PublishErrors(), &pages.Substitutions()})
        for (const PMString& error : *reports) log->AddError(PMString("Publish", kFalse), error);
  }
  // Variables of each child, then the Layer elements of them all.
  for (const auto& child : found)
    for (const XMLReference& variables : child[kVariablesFound]) ReadVariablesElement(document, variables);
  std::vector<PMString> layerFlags;
  // The only use of swfFlag; the recursion above merely carries it down to here.
  for (const auto& child : found)
    for (const XMLReference& layer : child[kLayerFound]) ReadLayerSettings(document, layer, swfFlag, &layerFlags);
  if (log)
    for (const PMString& message : layerFlags) log->AddError(PMString("ReadLayers", kFalse), message);
  ReportFootnotesNotWritten(document, element);
  ReadWatermark(element, document);
}

// An absent attribute is no error and is not logged; a refused one is. Callers put their fallback
// into value before the call, and unused is the wording that tells the log's reader what happens
// instead, so it has to agree with that fallback.
NumberRead PublishDocumentBuilder::ReadNumber(const XMLReference& element, const char* name, NumberKind kind,
                                              bool16 millimetres, PMReal& value, const char* unused) {
  const ElementAttribute text = ReadElementAttribute(element, name);
  if (!text.present) return NumberRead::kAbsent;
  const NumberRead read = ReadNumberText(text.value, kind, millimetres, value);
  if (read == NumberRead::kRefused) LogRefused(element, name, text.value, kind, unused);
  return read;
}

void PublishDocumentBuilder::LogRefused(const XMLReference& element, const char* name, const WideString& text,
                                        NumberKind kind, const char* unused) {
  if (log) log->AddError(PMString(name, kFalse), RefusedNumberMessage(TagOf(element), name, text, kind, unused));
}

// Presence is not tested here, so callers for whom an absent attribute means something else, such
// as ReadFirstPageNumber and ReadShuffle, test it first. A text that is none of the accepted words
// sets other and is logged, with used saying what was assumed.
bool PublishDocumentBuilder::ReadFlag(const XMLReference& element, const char* name, bool otherwise, const char* used,
                                      FlagWords words) {
  const WideString text = ReadElementAttribute(element, name).value;
  bool other = false;
  const bool on = ReadFlagText(text, otherwise, words, &other);
  if (other && log)
    log->AddError(PMString(name, kFalse), FlagErrorMessage(TagOf(element), name, text, PMString(used, kFalse), words));
  return on;
}

// Looks only at direct children and ends at the first Pages element, even if that is empty. Of its
// children just the first counts: the Number of a later page, or of a second Pages element, does
// not affect the numbering.
void PublishDocumentBuilder::ReadPagesSetup(const XMLReference& documentElement, const UIDRef& document) {
  for (const XMLReference& child : ElementChildren(documentElement)) {
    if (TagOf(child) != WideString("Pages")) continue;
    const K2Vector<XMLReference> pages = ElementChildren(child);
    if (!pages.empty()) ReadFirstPageNumber(pages[0], document);
    return;
  }
}

void PublishDocumentBuilder::ReadFirstPageNumber(const XMLReference& firstPage, const UIDRef& document) {
  PMReal number = 0.0;
  ReadNumber(firstPage, "Number", NumberKind::kWholeNumber, kFalse, number, "the pages keep their numbers");
  // An absent or refused Number leaves 0 here, so it ends in the same return as a Number of 0 or
  // below: sections and pages are not touched.
  const int32 start = static_cast<int32>(double(number));
  if (start <= 0) return;
  InterfacePtr<ISectionList> sections(document, kSectionListIID);
  if (!sections) return;
  if (sections->GetSectionCount() > 0) {
    sections->SetNthSectionStartNumber(0, start);
    // ContNr exactly "False" stops continued numbering; absent, the Number starts the document's
    // own numbering.
    const bool continues = ReadElementAttribute(firstPage, "ContNr").present &&
                           ReadFlag(firstPage, "ContNr", true, "the numbering continues", FlagWords::kExactCase);
    // ContNr absent gives kFalse without a read, and so does "False". Any other text, "false" in
    // small letters included, continues the numbering.
    sections->SetNthSectionContinuesNumbering(0, continues ? kTrue : kFalse);
  }
  // A page added and taken away again: the host numbers its pages anew.
  const UID page = AddPage(document, -1, UIDRef());
  // Takes away exactly the page added above, so the page count is unchanged; if the adding failed
  // there is nothing to delete.
  if (page != kInvalidUID) DeletePage(page, document);
}

// Without the attribute the host's own setting stays. With an unreadable text shuffling is
// switched off and the text is logged.
void PublishDocumentBuilder::ReadShuffle(const XMLReference& documentElement, const UIDRef& document) {
  if (!ReadElementAttribute(documentElement, "Shuffle").present) return;
  InterfacePtr<IPageShufflePrefs> prefs(Workspace(document), kPageShufflePrefsIID);
  if (prefs)
    prefs->SetAllowShuffle(ReadFlag(documentElement, "Shuffle", false, "the host may not shuffle the pages") ? kTrue
                                                                                                            : kFalse);
}

// Finds the elements itself, for use with any element; BuildDocument has already collected them
// and calls ReadPreferencesElement directly. ReadVariables and ReadVariablesElement are split the
// same way.
void PublishDocumentBuilder::ReadPreferences(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Preferences"),
                [&](const XMLReference& preferences) { ReadPreferencesElement(document, preferences); });
}

void PublishDocumentBuilder::ReadPreferencesElement(const UIDRef& document, const XMLReference& element) {
  static const char* const kNames[4] = {"SuperScriptPos", "SuperScriptSize", "SubScriptPos", "SubScriptSize"};
  // One missing attribute of the four ends the reading without a message, even when the other
  // three are there.
  for (const char* name : kNames)
    if (!ReadElementAttribute(element, name).present) return;
  // All four as numbers, or the preferences stay as they are.
  PMReal values[4] = {0.0, 0.0, 0.0, 0.0};
  bool usable = true;
  // The read stands before "&& usable" on purpose: the other way round, the first refused number
  // would stop the later reads, and their errors would not be logged.
  for (int i = 0; i < 4; ++i)
    usable = ReadNumber(element, kNames[i], NumberKind::kReal, kFalse, values[i],
                        "the text preferences are left as they are") != NumberRead::kRefused &&
             usable;
  if (!usable) return;
  InterfacePtr<ITextPreferences> prefs(Workspace(document), kTextPreferencesIID);
  if (!prefs) return;
  // Holds all four settings in one transaction, opened only after every value has proved usable.
  DatabaseTransaction transaction(document.GetDataBase());
  prefs->SetSuperscriptPosition(values[0]);
  prefs->SetSuperscriptSize(values[1]);
  prefs->SetSubscriptPosition(values[2]);
  prefs->SetSubscriptSize(values[3]);
}

void PublishDocumentBuilder::ReadVariables(const UIDRef& document, const XMLReference& element) {
  ForEachTagged(element, WideString("Variables"),
                [&](const XMLReference& variables) { ReadVariablesElement(document, variables); });
}

// The tag of a variable's own element does not matter, only its Find and Replace children. If one
// of them occurs twice the last one counts, and an entry lacking either is passed over.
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
  // A name the document does not have is passed over without a message; no variable is created for
  // it.
  if (variable == kInvalidUID) return;
  InterfacePtr<ITextVariableText> contents(document.GetDataBase(), variable, kTextVariableTextIID);
  if (!contents) return;
  DatabaseTransaction transaction(document.GetDataBase());
  contents->SetText(text);
}

// The record is completed before the host's interfaces are asked for, so refused numbers and flags
// are logged even if no watermark can be set. It is sent also when visible is kFalse, so an
// element without WaterMark switches an existing mark off.
void PublishDocumentBuilder::ReadWatermark(const XMLReference& element, const UIDRef& document) {
  constexpr int32 kDefaultFontSize = 58;
  const ElementAttribute text = ReadElementAttribute(element, "MarkText");
  // Kept beside the read by ReadNumber because the range check below needs the original text for
  // its message.
  const ElementAttribute size = ReadElementAttribute(element, "MarkFontSize");
  const ElementAttribute colour = ReadElementAttribute(element, "MarkFontColor");
  WatermarkRecord record;
  record.visible = ReadFlag(element, "WaterMark", false, "no watermark is shown") ? kTrue : kFalse;
  record.setting1 = 1;
  record.setting2 = 0;
  // An absent and an empty MarkText are treated alike: the default comes from the string table and
  // is translated, whereas a text from the XML is used as it stands.
  if (text.value.empty()) {
    record.text = PMString(kFolionetStringPrefix "kDefaultWatermarkText");
    record.text.Translate();
  } else {
    record.text = PMString(text.value);
  }
  record.fontFamily = NonTranslatable("Arial");
  record.fontStyle = PMString();
  PMReal fontSize = kDefaultFontSize;
  ReadNumber(element, "MarkFontSize", NumberKind::kWholeNumber, kFalse, fontSize, "the watermark's size is 58 points");
  record.fontSize = static_cast<int32>(double(fontSize));
  // A second check, for range: ReadNumber only makes sure of a whole number. A text it refuses
  // leaves 58 in place, while a whole number too small or too large gets this far and is logged
  // and replaced here.
  if (record.fontSize < kMinPointSize || record.fontSize > kMaxPointSize) {
    LogRefused(element, "MarkFontSize", size.value, NumberKind::kPointSize, "the watermark's size is 58 points");
    record.fontSize = kDefaultFontSize;
  }
  // Opacity, rotation and position are the same for every watermark; like the font, they come from
  // no attribute.
  record.opacity = 100;
  record.rotation = -15;
  record.horizontalPosition = 1;
  record.horizontalOffset = 0.0;
  record.verticalPosition = 1;
  record.verticalOffset = 0.0;

  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return;
  InterfacePtr<IWatermarkPrefs> prefs(doc->GetDocWorkSpace(), kWatermarkPrefsIID);
  // Only tests that the workspace can hold a watermark; the values themselves go through the
  // command below.
  if (!prefs) return;
  const WideString colourText = colour.value.empty() ? WideString("#555555") : colour.value;
  InterfacePtr<ISwatchList> swatches(doc->GetDocWorkSpace(), kSwatchListIID);
  // Asked before ResolveColorSwatch runs, so that named tells whether the swatch was there
  // beforehand, whatever that call does to the list.
  const bool16 named = swatches && swatches->FindSwatch(PMString(colourText)) != kInvalidUID;
  record.colour = ResolveColorSwatch(document, colourText);
  const PMString colourError = ColorTextError(TagOf(element), "MarkFontColor", colourText, named, record.colour);
  if (log && !colourError.IsEmpty()) log->AddError(NonTranslatable("ReadWatermark"), colourError);
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kWatermarkCmdBoss));
  if (!command) return;
  InterfacePtr<IWatermarkCmdData> data(command, kWatermarkCmdDataIID);
  if (!data) return;
  data->Set(record);
  // The command acts on the workspace, which is where the watermark preferences tested above live.
  command->SetItemList(UIDList(doc->GetDocWorkSpace()));
  CmdUtils::ProcessCommand(command);
}
