// The output steps of the publishing run: a document's PDF through the host's export providers
// and its SWF through the host's SWF export command, the book's PDF and print job through the
// host's book commands, and the count of a document's missing fonts. Settings come from the Book
// start tag only.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IExport.h"
#include "IK2ServiceRegistry.h"
#include "ISWFExport.h"
#include "ISpread.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingRun.h"
#include "document_helpers/StringHelpers.h"
#include "page_builder/PublishNumbers.h"
#include "plugin_frame/HostProduct.h"

namespace {

// Whether the Book tag asks for the export that the attribute names: "True" (ReadFlagText).
bool ExportAsked(const PMString& bookTag, const char* attribute) {
  return ReadFlagText(WideString(ReadPublishAttribute(bookTag, attribute, 0)), false);
}

template <class I>
I* QuerySessionWorkspace() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
  return workspace ? static_cast<I*>(workspace->QueryInterface(PMIID(I::kDefaultIID))) : nullptr;
}

// The PDF export style of that name (the first style when none has it) made current with command
// 9479. -1 when there is no style list or no style; else the command's result (kFailure when the
// command or the style's settings are missing). *used is the name of the style taken.
int32 SelectPdfStyle(const PMString& presetName, PMString* used) {
  InterfacePtr<IPDFExptStyleListMgr> styles(QuerySessionWorkspace<IPDFExptStyleListMgr>());
  if (!styles || styles->GetNumStyles() <= 0) return -1;
  int32 index = styles->GetStyleIndexByName(presetName);
  if (index < 0) index = 0;
  *used = styles->GetNthStyleName(index);
  InterfacePtr<IPDFExportPrefs> stylePrefs(static_cast<IPDFExportPrefs*>(styles->QueryNthStylePrefs(index)));
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
  InterfacePtr<IPDFExportPrefs> commandPrefs(command, kPDFExportPrefsIID);
  if (!stylePrefs || !commandPrefs) return kFailure;
  commandPrefs->CopyPrefs(stylePrefs);
  return CmdUtils::ProcessCommand(command);
}

// The SWF settings of the Book start tag, read from its first character.
class SwfSettings {
 public:
  // A number that is refused (PublishNumbers.h) gives the default, and its refusal goes into
  // refused.
  SwfSettings(const PMString& bookTag, std::vector<PMString>* refused) : fTag(bookTag), fRefused(refused) {}

  PMString Value(const char* name) const { return ReadPublishAttribute(fTag, name, 0); }
  // Off when the value holds "False", on when it holds "True" (case-sensitive); on when missing.
  bool16 OnUnlessFalse(const char* name) const { return Flag(name, true) ? kTrue : kFalse; }
  // On when the value holds "True", off when it holds "False" (case-sensitive); off when missing.
  bool16 OffUnlessTrue(const char* name) const { return Flag(name, false) ? kTrue : kFalse; }
  int32 Integer(const char* name, int32 otherwise, NumberKind kind = NumberKind::kWholeNumber) const {
    return static_cast<int32>(double(Number(name, kind, otherwise)));
  }
  PMReal Real(const char* name, PMReal otherwise) const { return Number(name, NumberKind::kPercentage, otherwise); }
  struct Choice {
    const char* text;
    int32 value;
  };
  // The value of the first choice whose text the value holds, in the order given.
  int32 FirstContained(const char* name, std::initializer_list<Choice> choices, int32 otherwise) const {
    const PMString value = Value(name);
    for (const Choice& choice : choices)
      if (value.IndexOf(NonTranslatable(choice.text)) >= 0) return choice.value;
    return otherwise;
  }

 private:
  // A switch by the run's rule for True/False attributes, as the export compares its words; a text
  // that holds neither takes the default, and its refusal goes into refused.
  bool Flag(const char* name, bool otherwise) const {
    const PMString value = Value(name);
    bool other = false;
    const bool on = ReadFlagText(WideString(value), otherwise, FlagWords::kContained, &other);
    if (other && fRefused)
      fRefused->push_back(
          FlagErrorMessage(WideString("Book"), name, WideString(value), NonTranslatable("the SWF export takes its default")));
    return on;
  }
  PMReal Number(const char* name, NumberKind kind, PMReal otherwise) const {
    const WideString text(Value(name));
    PMReal value = otherwise;
    if (ReadNumberText(text, kind, kFalse, value) == NumberRead::kRefused && fRefused)
      fRefused->push_back(RefusedNumberMessage(WideString("Book"), name, text, kind, "the SWF export takes its default"));
    return value;
  }

  const PMString& fTag;
  std::vector<PMString>* fRefused;
};

// The Book tag's settings set on the command's preferences, in the order the export takes them.
void SetSwfPreferences(ISWFExportPreferences* prefs, const SwfSettings& tag) {
  prefs->SetPageCurlOptions(tag.OnUnlessFalse("PageCurl"), tag.OnUnlessFalse("SpineGradient"),
                            tag.OnUnlessFalse("ShowCornerTease"), tag.Real("EdgePercentage", 50.0));
  prefs->SetCurveQuality(tag.Integer("CurveQuality", 80));
  prefs->SetMediaHandling(tag.FirstContained("MediaHandling", {{"IncludeAll", 0}, {"AppearanceOnly", 1}}, 0));
  prefs->SetFrameRate(tag.Integer("FrameRate", 24, NumberKind::kFrameRate));
  prefs->SetGenerateHTML(tag.OnUnlessFalse("GenerateHTML"));
  prefs->SetTransparentBackground(tag.OffUnlessTrue("TranspBack"));
  prefs->SetIncludePreloader(tag.OnUnlessFalse("IncludePreloader"));
  prefs->SetJPEGQuality(tag.FirstContained(
      "JpegQuality", {{"Minimum", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}, {"Maximum", 4}}, 2));
  prefs->SetExportUIID(9710);
  prefs->SetCompression(tag.FirstContained("Compression", {{"Automatic", 2}, {"Lossless", 1}, {"JPEG", 0}}, 2));
  prefs->SetRemainingSetting(0);
  prefs->SetResolution(tag.Integer("Resolution", 72));
  prefs->SetSpreads(tag.OffUnlessTrue("Spreads"));
  prefs->SetThreshold(tag.Integer("Threshold", 72));
  prefs->SetResamplingType(
      tag.FirstContained("ResamplingType", {{"None", 0}, {"Average", 1}, {"Subsample", 2}, {"Bicubic", 3}}, 1));
  const int32 sizing = tag.FirstContained("Sizing", {{"Scale", 2}, {"Size", 1}, {"FitTo", 0}}, 2);
  // No size answers 1.
  const int32 fitTo = tag.FirstContained("FitToValue",
                                         {{"1280 x 800", 0}, {"1024 x 768", 2}, {"984 x 588", 3}, {"800 x 600", 4},
                                          {"760 x 420", 5}, {"640 x 480", 6}, {"600 x 300", 7}},
                                         0);
  prefs->SetSizingOptions(sizing, fitTo, tag.Integer("Width", 100), tag.Integer("Height", 100),
                          PMReal(tag.Integer("ScaleValue", 100)));
  prefs->SetTextExport(
      tag.FirstContained("TextExport", {{"Vectorize", 2}, {"Live", 0}, {"Rasterize", 1}, {"Vellum", 3}}, 2));
  prefs->SetTransparencyHandling(tag.FirstContained("Transparency", {{"Ignore", 0}, {"Flatten", 1}, {"Native", 2}}, 0));
  prefs->SetUseNetwork(tag.OnUnlessFalse("UseNetwork"));
  prefs->SetViewAfterExport(tag.OffUnlessTrue("ViewAfterExport"));
}

}  // namespace

int16 PublishingRun::ExportDocumentToSwf(const UIDRef& document, const PMString& bookTag, int32 /*missingFonts*/,
                                         const PMString& swfPath) {
  Trace(NonTranslatable("exporting document to swf"));
  if (!ExportAsked(bookTag, "ExportSWF")) return 0;
  Trace(NonTranslatable("SWF filename: ") + swfPath);
  std::unique_ptr<IPMStream> stream(StreamUtil::CreateFileStreamWriteLazy(IDFile(swfPath), 1, 0x535746));
  if (!stream) return 0;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSWFExportCmdBoss));
  if (!command) {
    Trace(NonTranslatable("Unable to create ICommand"));
    return 0;
  }
  Trace(NonTranslatable("ICommand created"));
  InterfacePtr<IPageList> pages(document, kPageListIID);
  UIDList items(document.GetDataBase());
  for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) items.Append(pages->GetNthPageUID(i));
  command->SetItemList(items);
  Trace(NonTranslatable("Setting cmd data"));
  InterfacePtr<IExportStreamData> data(command, kExportStreamDataIID);
  InterfacePtr<ISWFExportPreferences> prefs(command, kSWFExportPrefsIID);
  InterfacePtr<ISWFExportPreferences> current(QuerySessionWorkspace<ISWFExportPreferences>());
  if (!data || !prefs) return 0;
  data->Set(stream.get(), 0);
  Trace(NonTranslatable("setting preferences"));
  if (current) prefs->CopyPrefs(current);
  std::vector<PMString> refused;
  SetSwfPreferences(prefs, SwfSettings(bookTag, &refused));
  for (const PMString& message : refused) Error(message);
  Trace(NonTranslatable("processing command"));
  // A SWF the command could not write is no export: the caller lists only a written file.
  const ErrorCode result = CmdUtils::ProcessCommand(command);
  Trace(NonTranslatable("end of exporting document to swf"));
  return result == kSuccess ? 1 : 0;
}

int16 PublishingRun::ExportDocumentToPdf(const UIDRef& document, const PMString& bookTag, int32 missingFonts,
                                         const PMString& pdfPath) {
  if (!ExportAsked(bookTag, "ExportPDF")) return 0;
  Trace(NonTranslatable("exporting document to PDF: ") + ReadPublishAttribute(bookTag, "ExportPDF", 0));
  const PMString presetName = ReadPublishAttribute(bookTag, "PDFExportSetting", 0);
  if (missingFonts > 0 && fLog) fLog->AddError(NonTranslatable("Publish"), NonTranslatable("Missing fonts, filename ") + pdfPath);
  PMString used;
  if (SelectPdfStyle(presetName, &used) < 0) return 0;  // the command's own result is not what decides
  ReportPresetUsed("PDFExportSetting", presetName, "PDF export", used, pdfPath + NonTranslatable(" is exported"));

  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
  if (!doc || !registry) return 0;
  int16 result = 0;
  const PMString format = NonTranslatable("Adobe PDF");
  const int32 count = registry->GetServiceProviderCount(kExportProviderService);
  for (int32 n = 0; n < count && result == 0; ++n) {
    InterfacePtr<IPMUnknown> provider(registry->QueryNthServiceProvider(kExportProviderService, n));
    InterfacePtr<IExportProvider> exporter(provider, kExportProviderIID);
    if (!exporter || !exporter->CanExportThisFormat(doc, format)) continue;
    const IDFile file(pdfPath);
    // A provider that fails says why in the global error string (HostFailureCause), not in what
    // an earlier call left there.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (exporter->ExportToFile(file, doc, format, 1) != kSuccess) break;  // the provider able to do it failed
    result = 1;
    Trace(NonTranslatable("Outputfile: ") + file.GetPath());
  }
  Trace(NonTranslatable("end of exporting document to PDF"));
  return result;
}

int16 PublishingRun::ExportBookToPdf(const UIDRef& book, const PMString& bookTag, int32 missingFonts,
                                     const PMString& pdfPath) {
  const PMString presetName = ReadPublishAttribute(bookTag, "PDFExportSetting", 0);
  if (pdfPath.IsEmpty()) return 0;
  if (missingFonts > 0 && fLog)
    fLog->AddError(NonTranslatable("ExportBookToPDF"), NonTranslatable("Missing fonts filename ") + pdfPath + NonTranslatable("."));
  return ExportBookPdfWithPreset(book, pdfPath, presetName);
}

int16 PublishingRun::ExportBookPdfWithPreset(const UIDRef& book, const PMString& pdfPath, const PMString& presetName) {
  PMString used;
  const int32 selected = SelectPdfStyle(presetName, &used);
  if (selected < 0) return 0;
  if (selected != kSuccess) {
    if (fLog) fLog->AddError(NonTranslatable("ExportBookToPDF"), NonTranslatable("PDF export setting not found."));
    return 0;
  }
  ReportPresetUsed("PDFExportSetting", presetName, "PDF export", used, pdfPath + NonTranslatable(" is exported"));
  InterfacePtr<IBook> bookData(book, kBookIID);
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBookExportCmdBoss));
  InterfacePtr<IBookOutputData> data(command, kBookOutputDataIID);
  if (!bookData || !data) return 0;
  data->SetBookFile(bookData->GetBookFile());
  data->SetDocuments(K2Vector<IDFile>(), 1);
  const IDFile output(pdfPath);
  data->SetOutputFile(output, 1);
  data->SetOutputUIID(9640);
  data->SetRemainingSetting(0xff);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return 0;
  Trace(output.GetPath(), "OutputFile");
  return 1;
}

int16 PublishingRun::PrintBook(const UIDRef& book, const PMString& presetName) {
  InterfacePtr<IBook> bookData(book, kBookIID);
  if (!bookData) return 0;
  const IDFile bookFile = bookData->GetBookFile();
  if (bookFile.IsEmpty()) return 0;
  if (!presetName.IsEmpty()) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBookPrintPresetCmdBoss));
    InterfacePtr<IBookPrintPresetData> data(command, kBookPrintPresetDataIID);
    InterfacePtr<IPrStStyleListMgr> styles(QuerySessionWorkspace<IPrStStyleListMgr>());
    if (!data || !styles || styles->GetNumStyles() <= 0) return 0;
    int32 index = styles->GetStyleIndexByName(presetName);
    if (index < 0) index = 0;
    InterfacePtr<IPrintData> printData(static_cast<IPrintData*>(styles->QueryNthStylePrintData(index)));
    if (!printData) return 0;
    ReportPresetUsed("PrintPreset", presetName, "print", printData->GetStyleName(),
                     NonTranslatable("the book ") + bookFile.GetPath() + NonTranslatable(" is printed"));
    data->Set(bookFile, printData);
    CmdUtils::ProcessCommand(command);
  }
  InterfacePtr<IBookContentMgr> content(book, kBookContentMgrIID);
  if (!content) return 0;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBookPrintCmdBoss));
  InterfacePtr<IBookOutputData> data(command, kBookOutputDataIID);
  if (!data) return 0;
  data->SetBookFile(bookFile);
  data->SetDocuments(K2Vector<IDFile>(), 1);
  data->SetRemainingSetting(0xff);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return 0;
  Trace(presetName, "PrinterOutput");
  return 1;
}

void PublishingRun::ReportPresetUsed(const char* attribute, const PMString& asked, const char* kind, const PMString& used,
                                     const PMString& done) {
  if (asked.IsEmpty() || asked == used) return;
  PMString message = AttributeText(WideString("Book"), attribute, WideString(asked));
  message.Append(NonTranslatable(" names no "));
  message.Append(NonTranslatable(kind));
  message.Append(NonTranslatable(" preset of the host; "));
  message.Append(done);
  message.Append(NonTranslatable(" with the preset \""));
  message.Append(used);
  message.Append(NonTranslatable("\""));
  Error(message);
}

int32 PublishingRun::ReportMissingFonts(const UIDRef& document) {
  Trace(NonTranslatable("Trying to report missing fonts"));
  int32 count = -1;
  InterfacePtr<IUsedFontList> fonts(document, kUsedFontListIID);
  if (document.GetDataBase() && fonts) count = fonts->GetMissingFontCount(1);
  if (count > 0) {
    Trace(NonTranslatable("MissingFonts"), "MissingFonts");
    InterfacePtr<IDocFontList> list(document, kDocFontListIID);
    if (list && IsHostProduct(HostProduct::kThirdProduct)) {
      // Each missing font with its name and face after the labels.
      for (int32 i = 0; i < list->GetFontCount(); ++i)
        if (list->IsNthFontMissing(i))
          Trace(NonTranslatable("Font name ") + list->GetNthFontName(i) + NonTranslatable(", Font face ") + list->GetNthFontFace(i),
                "MissingFont");
    }
  }
  Trace(NonTranslatable("end of missing fonts reporting"));
  return count;
}
