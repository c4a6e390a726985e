// The application's documents: the open-document list, the front document and its layout view,
// and the document object itself (the root of a document's database).
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDataBase;

// The document: the root object of its database (UID 1).
class IDocument : public IPMUnknown {
 public:
  enum { kDefaultIID = 3586 };  // kDocumentIID
  virtual void GetName(PMString& name) const = 0;
  virtual PMString GetName() const = 0;
  // The file the document was opened from or last saved to; empty when never saved.
  virtual IDFile GetDocFile() const = 0;
  virtual bool16 IsModified() const = 0;
  // The document's workspace (styles, swatches, preferences), in the document's database.
  virtual UIDRef GetDocWorkSpace() const = 0;
  virtual IDataBase* GetDocDataBase() const = 0;
  // Document setup.
  virtual PMReal GetPageWidth() const = 0;
  virtual PMReal GetPageHeight() const = 0;
  virtual PMRect GetMargins() const = 0;  // left, top, right, bottom
  virtual int32 GetPagesPerSpread() const = 0;
};

// The open documents, in the order they were opened or made; on the session.
class IDocumentList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40001 };  // kDocumentListIID
  virtual int32 GetDocCount() const = 0;
  // No reference added; null outside the list.
  virtual IDocument* GetNthDoc(int32 index) const = 0;
  // The open document of the file, null when none.
  virtual IDocument* FindDoc(const IDFile& file) const = 0;
};

// The application, on the session: the front document and the front layout view.
class IApplication : public IPMUnknown {
 public:
  enum { kDefaultIID = 40000 };  // kApplicationIID
  // With a reference added; null when no document is open.
  virtual IDocumentList* QueryDocumentList() const = 0;
  // No reference added; null when no document is open.
  virtual IDocument* GetFrontDocument() const = 0;
  virtual void SetFrontDocument(IDocument* document) = 0;
  // The front layout view (IControlView of class kLayoutViewBoss), no reference added.
  virtual IPMUnknown* GetFrontLayoutView() const = 0;
};

// The data of a document signal (kAfterNewDocSignal, kAfterOpenDocSignal, kBeforeCloseDocSignal),
// answered by the signal manager handed to responders.
class IDocumentSignalData : public IPMUnknown {
 public:
  enum { kDefaultIID = 3614 };  // kDocumentSignalDataIID
  virtual UIDRef GetDocument() const = 0;
  virtual IDFile GetFile() const = 0;
  virtual void Set(const UIDRef& document, const IDFile& file) = 0;
};

// The front layout view's state: which document and spread it shows, and its current page.
class ILayoutControlData : public IPMUnknown {
 public:
  enum { kDefaultIID = 118796 };  // kLayoutControlDataIID
  virtual IDocument* GetDocument() const = 0;  // no reference added
  virtual UIDRef GetSpreadRef() const = 0;
  virtual UID GetPage() const = 0;
  virtual UIDRef GetPageRef() const = 0;
  virtual void SetPage(UID page) = 0;  // the page's spread becomes the view's spread
};

#pragma GCC visibility pop
