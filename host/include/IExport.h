// Exports of documents and books: the session's PDF export styles and the settings a style
// carries, the export providers of the service registry, and the data of the book commands that
// export and print a whole book.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDocument;

// The PDF export styles (presets) of the session, on the session's workspace, in list order.
class IPDFExptStyleListMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 9491 };  // kPDFExportStyleListMgrIID
  virtual int32 GetNumStyles() const = 0;
  virtual int32 GetStyleIndexByName(const PMString& name) const = 0;  // -1 when no style has the name
  virtual PMString GetNthStyleName(int32 index) const = 0;            // "" outside the list
  // The settings of the nth style, a new object with a reference; null outside the list.
  virtual IPMUnknown* QueryNthStylePrefs(int32 index) const = 0;
};

// PDF export settings: those of a style, and the data of the command (9479) that makes them the
// current settings of the session. A style is known by its name here; the export writes the name
// into the PDF's metadata.
class IPDFExportPrefs : public IPMUnknown {
 public:
  enum { kDefaultIID = 9479 };  // kPDFExportPrefsIID
  virtual PMString GetStyleName() const = 0;
  virtual void CopyPrefs(const IPDFExportPrefs* other) = 0;
};

// An export provider (service 90883 of the service registry).
class IExportProvider : public IPMUnknown {
 public:
  enum { kDefaultIID = 90903 };  // kExportProviderIID
  virtual bool16 CanExportThisFormat(IDocument* document, const PMString& formatName) = 0;
  // uiFlags 1: no user interface. kSuccess when the file was written.
  virtual ErrorCode ExportToFile(const IDFile& file, IDocument* document, const PMString& formatName,
                                 int32 uiFlags) = 0;
};

// The data of the book export (65563) and book print (65562) commands: the book's file and the
// documents of it to output (empty: the whole book), the output file, and three settings the
// host takes as given.
class IBookOutputData : public IPMUnknown {
 public:
  enum { kDefaultIID = 65554 };  // kBookOutputDataIID
  virtual void SetBookFile(const IDFile& bookFile) = 0;
  virtual IDFile GetBookFile() const = 0;
  virtual void SetDocuments(const K2Vector<IDFile>& documents, int32 flag) = 0;
  virtual K2Vector<IDFile> GetDocuments() const = 0;
  virtual void SetOutputFile(const IDFile& file, int32 flag) = 0;
  virtual IDFile GetOutputFile() const = 0;
  virtual void SetOutputUIID(int32 id) = 0;
  virtual void SetRemainingSetting(int32 value) = 0;
};

// The session's print styles (presets), on the session's workspace, in list order.
class IPrStStyleListMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 48385 };  // kPrStStyleListMgrIID
  virtual int32 GetNumStyles() const = 0;
  virtual int32 GetStyleIndexByName(const PMString& name) const = 0;  // -1 when no style has the name
  // The print data of the nth style, a new object with a reference; null outside the list.
  virtual IPMUnknown* QueryNthStylePrintData(int32 index) const = 0;
};

// Print settings: those of a print style; a print job prints with the book's current ones.
class IPrintData : public IPMUnknown {
 public:
  enum { kDefaultIID = 2581 };  // kPrintDataIID
  virtual PMString GetStyleName() const = 0;
};

// The data of the command (65564) that gives a book the print settings of a style.
class IBookPrintPresetData : public IPMUnknown {
 public:
  enum { kDefaultIID = 65555 };  // kBookPrintPresetDataIID
  virtual void Set(const IDFile& bookFile, const IPrintData* printData) = 0;
  virtual IDFile GetBookFile() const = 0;
  virtual PMString GetStyleName() const = 0;
};

// The fonts a document uses, on the document; which of them are missing.
class IUsedFontList : public IPMUnknown {
 public:
  enum { kDefaultIID = 15874 };  // kUsedFontListIID
  virtual int32 GetMissingFontCount(int32 flag) const = 0;
};

// The document's font list (44804): its fonts by name and face with their missing flag.
class IDocFontList : public IPMUnknown {
 public:
  enum { kDefaultIID = 44804 };  // kDocFontListIID
  virtual int32 GetFontCount() const = 0;
  virtual PMString GetNthFontName(int32 index) const = 0;
  virtual PMString GetNthFontFace(int32 index) const = 0;
  virtual bool16 IsNthFontMissing(int32 index) const = 0;
};

#pragma GCC visibility pop
