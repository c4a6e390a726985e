// The data of the page-setup command (1298): the document, its new page size, pages per spread,
// facing pages, the wide flag of the size, the binding and a further flag, and the bleed box.
#pragma once

#include "IPMUnknown.h"
#include "IPageSetupPrefs.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IPageSetupCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1294 };  // kPageSetupCmdDataIID
  // The wide flag is taken as given (the size decides the pages' shape); the last flag is accepted
  // for the host's signature.
  virtual void Set(const UIDRef& document, const PMPageSize& size, int32 pagesPerSpread, bool16 facingPages,
                   bool16 wide, int32 binding, bool16 further) = 0;
  virtual void SetBleedBox(const PMRect& bleed) = 0;
  virtual UIDRef GetDocument() const = 0;
  virtual PMPageSize GetPageSize() const = 0;
  virtual int32 GetPagesPerSpread() const = 0;
  virtual bool16 GetFacingPages() const = 0;
  virtual bool16 GetWide() const = 0;
  virtual int32 GetBinding() const = 0;
  virtual bool16 HasBleedBox() const = 0;
  virtual PMRect GetBleedBox() const = 0;
};

#pragma GCC visibility pop
