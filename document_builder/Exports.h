// The output steps of a publishing run: a document's PDF and SWF, the book's PDF and print job,
// and the count of a document's missing fonts. bookTag is the Book start tag, the only place
// their settings are read from. The log is optional; without one nothing is logged.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

class PublishLog;

// 1 when the document was written to pdfPath by the first export provider able to write PDF
// (ExportPDF "True"; the style named PDFExportSetting, else the first, made current).
int16 ExportDocumentToPdf(const UIDRef& document, const PMString& bookTag, int32 missingFonts, const PMString& pdfPath,
                          PublishLog* log = nullptr);
// 1 when the whole book was exported to pdfPath.
int16 ExportBookToPdf(const UIDRef& book, const PMString& bookTag, int32 missingFonts, const PMString& pdfPath,
                      PublishLog* log = nullptr);
int16 ExportBookPdfWithPreset(const UIDRef& book, const PMString& pdfPath, const PMString& presetName,
                              PublishLog* log = nullptr);
// Prints the book, with the print style of that name (the first when none has it) when a name
// is given, else with its current settings; 1 when the print command ran.
int16 PrintBook(const UIDRef& book, const PMString& presetName, PublishLog* log = nullptr);
// The number of the document's missing fonts; -1 for a null reference or a document without
// its font usage.
int32 ReportMissingFonts(const UIDRef& document, PublishLog* log = nullptr);
// 1 when the host's SWF export wrote the document's pages to swfPath (ExportSWF "True"; the
// settings from the Book tag); 0 also when the export command failed.
int16 ExportDocumentToSwf(const UIDRef& document, const PMString& bookTag, int32 missingFonts, const PMString& swfPath,
                          PublishLog* log = nullptr);
