// Pages as a layout user arranges them: where a page lies on its spread, its own margins, ruler
// guides on a spread layer and the page transition of a spread.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

// Page queries; on the utility boss.
class IPageUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 2098 };  // kPageUtilsIID
  // Where the page lies on its spread: kLeftPage is the first of several pages (its right edge
  // at the spread's centre only on a two-page spread), kSinglePage the only page (centred),
  // kRightPage the last of several, kInsidePage any page between; -1 for what is no page of a
  // spread.
  enum PagePosition : int32 { kLeftPage = 0, kSinglePage = 1, kRightPage = 2, kInsidePage = 3 };
  virtual int32 GetPagePosition(const UIDRef& page) const = 0;
  // The page that owns a page item (the rule of ISpread::GetItemsOnPage); kInvalidUID when none.
  virtual UID GetOwnerPageUID(const UIDRef& item) const = 0;
};

// A page's own margins (left, top, right, bottom, in points); on pages. A new page takes the
// document's margins.
class IMargins : public IPMUnknown {
 public:
  enum { kDefaultIID = 11271 };  // kMarginsIID
  virtual void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const = 0;
};

// The data of the page-margins command (class 1292, the pages as its items). Every margin must be
// a finite number from 0 to 1e9 points, else the command fails and no page changes. The flag is
// kept with the data and journalled, not acted on.
class IMarginsCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1296 };  // kMarginsCmdDataIID
  virtual void SetMarginCmdData(PMReal left, PMReal top, PMReal right, PMReal bottom, int16 flag = 1) = 0;
  virtual PMRect GetMargins() const = 0;  // left, top, right, bottom
  virtual int16 GetFlag() const = 0;
};

// The data of the new-guide command (class 13059, no items): the spread layer that holds the
// guide, its direction, its position in spread coordinates (y of a horizontal guide, x of a
// vertical one) and its page. The page must lie on the spread of the spread layer and the
// position be finite (within +/-1e9), else the command fails. The four further values are kept
// with the guide and journalled, not acted on.
class INewGuideCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 13058 };  // kNewGuideCmdDataIID
  virtual void Set(const UIDRef& spreadLayer, bool16 horizontal, PMReal position, UID page, int16 value1 = 1,
                   PMReal value2 = 0.05, int32 value3 = 6, int32 value4 = 0) = 0;
  virtual UIDRef GetSpreadLayer() const = 0;
  virtual bool16 IsHorizontal() const = 0;
  virtual PMReal GetPosition() const = 0;
  virtual UID GetPage() const = 0;
};

// One ruler guide of a document.
struct GuideInfo {
  UID spreadLayer;
  UID page;
  bool16 horizontal = kTrue;
  PMReal position = 0;  // spread coordinates
  int16 value1 = 0;
  PMReal value2 = 0;
  int32 value3 = 0;
  int32 value4 = 0;
};

// The guides of a document in the order they were made; on the document. A guide goes with its
// page.
class IGuideList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40160 };  // kGuideListIID
  virtual int32 GetGuideCount() const = 0;
  virtual GuideInfo GetNthGuide(int32 index) const = 0;  // an empty GuideInfo outside the list
};

// Page transitions; on the utility boss. A transition belongs to a spread: a type (a transition
// class from 132552 to 132564, or kInvalidClass for none), a direction (0 to 16) and a speed (0
// to 1000). Setting refuses other values, or a list with anything but spreads of one document
// (kFailure, nothing changes); otherwise it sets every spread of the list directly and tells the
// spread's subject.
class IPageTransitionUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 132361 };  // kPageTransitionUtilsIID
  virtual ErrorCode SetPageTransition(const UIDList& spreads, ClassID type, int32 direction, int32 speed) = 0;
  // False when the spread has none set (or is no spread).
  virtual bool16 GetPageTransition(const UIDRef& spread, ClassID* type, int32* direction, int32* speed) const = 0;
};

#pragma GCC visibility pop
