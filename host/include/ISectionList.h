// The sections of a document's page numbering, on the document. A section starts at a page; its
// pages are numbered from its start number after its prefix, or, when it continues the numbering,
// from the number after the page before it.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class ISectionList : public IPMUnknown {
 public:
  enum { kDefaultIID = 19458 };  // kSectionListIID
  // Sections in page order; a section whose first page was deleted is not listed. Every index
  // outside 0 .. count - 1 gives kInvalidUID, 0, kFalse or "" and changes nothing.
  virtual int32 GetSectionCount() const = 0;
  virtual UID GetNthSectionFirstPage(int32 index) const = 0;
  virtual int32 GetNthSectionStartNumber(int32 index) const = 0;
  virtual bool16 GetNthSectionContinuesNumbering(int32 index) const = 0;
  virtual PMString GetNthSectionPrefix(int32 index) const = 0;
  // Set directly; the document's page texts follow at once.
  virtual void SetNthSectionStartNumber(int32 index, int32 start) = 0;
  virtual void SetNthSectionContinuesNumbering(int32 index, bool16 continues) = 0;
};

#pragma GCC visibility pop
