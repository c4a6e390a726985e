// The document's page setup: page size, pages per spread, facing pages, binding and bleed. On the
// document's workspace. New pages take this size; a page may be given its own size through its
// geometry (IGeometry's bounds setters).
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

// A page size in points; wide when it is wider than high.
class PMPageSize {
 public:
  PMPageSize() = default;
  PMPageSize(PMReal width, PMReal height) : fWidth(width), fHeight(height) {}
  PMReal Width() const { return fWidth; }
  PMReal Height() const { return fHeight; }
  bool16 IsWide() const { return fWidth > fHeight ? kTrue : kFalse; }
  bool operator==(const PMPageSize& other) const { return fWidth == other.fWidth && fHeight == other.fHeight; }

 private:
  PMReal fWidth = 0;
  PMReal fHeight = 0;
};

class IPageSetupPrefs : public IPMUnknown {
 public:
  enum { kDefaultIID = 1301 };  // kPageSetupPrefsIID
  enum Binding : int32 { kLeftToRight = 0, kRightToLeft = 1 };
  virtual PMPageSize GetPageSizePref() const = 0;
  virtual int32 GetPagesPerSpread() const = 0;
  virtual bool16 GetFacingPages() const = 0;
  virtual int32 GetBinding() const = 0;
  // Bleed beyond each page edge, in points: left, top, right and bottom of the rectangle.
  virtual PMRect GetBleedBox() const = 0;
  // Set directly. A size whose sides are not finite numbers from 0.001 to 1e9 points, a count
  // below 1, a binding other than the two above, or a bleed that is negative, not finite or above
  // 1e9 points is refused (false, nothing changes), so that every saved document opens again.
  // Existing pages keep their size.
  virtual bool16 SetPageSizePref(const PMPageSize& size) = 0;
  virtual bool16 SetPagesPerSpread(int32 count) = 0;
  virtual void SetFacingPages(bool16 facing) = 0;
  virtual bool16 SetBinding(int32 binding) = 0;
  virtual bool16 SetBleedBox(const PMRect& bleed) = 0;
};

#pragma GCC visibility pop
