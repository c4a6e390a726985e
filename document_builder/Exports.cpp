// The output steps of the publishing run: a document's PDF through the host's export providers,
// the book's PDF and print job through the host's book commands, and the count of a document's
// missing fonts. Settings come from the Book start tag only.
#include <string>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IBook.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IExport.h"
#include "IK2ServiceRegistry.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingRun.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

bool IsFalseOrEmpty(const PMString& value) { return value.IsEmpty() || value.IsEqual(Plain("False"), kFalse); }

template <class I>
I* QuerySessionWorkspace() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
  return workspace ? static_cast<I*>(workspace->QueryInterface(PMIID(I::kDefaultIID))) : nullptr;
}

// The PDF export style of that name (the first style when none has it) made current with command
// 9479. -1 when there is no style list or no style; else the command's result (kFailure when the
// command or the style's settings are missing).
int32 SelectPdfStyle(const PMString& presetName) {
  InterfacePtr<IPDFExptStyleListMgr> styles(QuerySessionWorkspace<IPDFExptStyleListMgr>());
  if (!styles || styles->GetNumStyles() <= 0) return -1;
  int32 index = styles->GetStyleIndexByName(presetName);
  if (index < 0) index = 0;
  InterfacePtr<IPDFExportPrefs> stylePrefs(static_cast<IPDFExportPrefs*>(styles->QueryNthStylePrefs(index)));
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
  InterfacePtr<IPDFExportPrefs> commandPrefs(command, kPDFExportPrefsIID);
  if (!stylePrefs || !commandPrefs) return kFailure;
  commandPrefs->CopyPrefs(stylePrefs);
  return CmdUtils::ProcessCommand(command);
}

}  // namespace

int16 PublishingRun::ExportDocumentToPdf(const UIDRef& document, const PMString& bookTag, int32 missingFonts,
                                         const PMString& pdfPath) {
  const PMString exportPdf = ReadPublishAttribute(bookTag, "ExportPDF", 0);
  if (IsFalseOrEmpty(exportPdf)) return 0;
  Trace(Plain("exporting document to PDF: ") + exportPdf);
  const PMString presetName = ReadPublishAttribute(bookTag, "PDFExportSetting", 0);
  if (missingFonts > 0 && fLog) fLog->AddError(Plain("Publish"), Plain("Missing fonts, filename ") + pdfPath);
  if (SelectPdfStyle(presetName) < 0) return 0;  // the command's own result is not what decides

  InterfacePtr<IDocument> doc(document, kDocumentIID);
  InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), kK2ServiceRegistryIID);
  if (!doc || !registry) return 0;
  int16 result = 0;
  const PMString format = Plain("Adobe PDF");
  const int32 count = registry->GetServiceProviderCount(kExportProviderService);
  for (int32 n = 0; n < count && result == 0; ++n) {
    InterfacePtr<IPMUnknown> provider(registry->QueryNthServiceProvider(kExportProviderService, n));
    InterfacePtr<IExportProvider> exporter(provider, kExportProviderIID);
    if (!exporter || !exporter->CanExportThisFormat(doc, format)) continue;
    const IDFile file(pdfPath);
    if (exporter->ExportToFile(file, doc, format, 1) != kSuccess) break;  // the provider able to do it failed
    result = 1;
    Trace(Plain("Outputfile: ") + file.GetPath());
  }
  Trace(Plain("end of exporting document to PDF"));
  return result;
}

int16 PublishingRun::ExportBookToPdf(const UIDRef& book, const PMString& bookTag, int32 missingFonts,
                                     const PMString& pdfPath) {
  const PMString presetName = ReadPublishAttribute(bookTag, "PDFExportSetting", 0);
  if (pdfPath.IsEmpty()) return 0;
  if (missingFonts > 0 && fLog)
    fLog->AddError(Plain("ExportBookToPDF"), Plain("Missing fonts filename ") + pdfPath + Plain("."));
  return ExportBookPdfWithPreset(book, pdfPath, presetName);
}

int16 PublishingRun::ExportBookPdfWithPreset(const UIDRef& book, const PMString& pdfPath, const PMString& presetName) {
  const int32 selected = SelectPdfStyle(presetName);
  if (selected < 0) return 0;
  if (selected != kSuccess) {
    if (fLog) fLog->AddError(Plain("ExportBookToPDF"), Plain("PDF export setting not found."));
    return 0;
  }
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

void PublishingRun::PrintBook(const UIDRef& book, const PMString& presetName) {
  InterfacePtr<IBook> bookData(book, kBookIID);
  if (!bookData) return;
  const IDFile bookFile = bookData->GetBookFile();
  if (bookFile.IsEmpty()) return;
  if (!presetName.IsEmpty()) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBookPrintPresetCmdBoss));
    InterfacePtr<IBookPrintPresetData> data(command, kBookPrintPresetDataIID);
    InterfacePtr<IPrStStyleListMgr> styles(QuerySessionWorkspace<IPrStStyleListMgr>());
    if (!data || !styles || styles->GetNumStyles() <= 0) return;
    int32 index = styles->GetStyleIndexByName(presetName);
    if (index < 0) index = 0;
    InterfacePtr<IPrintData> printData(static_cast<IPrintData*>(styles->QueryNthStylePrintData(index)));
    if (!printData) return;
    data->Set(bookFile, printData);
    CmdUtils::ProcessCommand(command);
  }
  InterfacePtr<IBookContentMgr> content(book, kBookContentMgrIID);
  if (!content) return;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBookPrintCmdBoss));
  InterfacePtr<IBookOutputData> data(command, kBookOutputDataIID);
  if (!data) return;
  data->SetBookFile(bookFile);
  data->SetDocuments(K2Vector<IDFile>(), 1);
  data->SetRemainingSetting(0xff);
  if (CmdUtils::ProcessCommand(command) == kSuccess) Trace(presetName, "PrinterOutput");
}

int32 PublishingRun::ReportMissingFonts(const UIDRef& document) {
  Trace(Plain("Trying to report missing fonts"));
  int32 count = -1;
  InterfacePtr<IUsedFontList> fonts(document, kUsedFontListIID);
  if (document.GetDataBase() && fonts) count = fonts->GetMissingFontCount(1);
  if (count > 0) {
    Trace(Plain("MissingFonts"), "MissingFonts");
    InterfacePtr<IDocFontList> list(document, kDocFontListIID);
    if (list && IsHostProduct(0x04)) {
      // Each missing font with its name and face after the labels.
      for (int32 i = 0; i < list->GetFontCount(); ++i)
        if (list->IsNthFontMissing(i))
          Trace(Plain("Font name ") + list->GetNthFontName(i) + Plain(", Font face ") + list->GetNthFontFace(i),
                "MissingFont");
    }
  }
  Trace(Plain("end of missing fonts reporting"));
  return count;
}
