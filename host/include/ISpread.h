// Spreads, master spreads and pages of a document, and the page list.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

// The document's ordinary spreads, in order; on the document.
class ISpreadList : public IPMUnknown {
 public:
  enum { kDefaultIID = 1281 };  // kSpreadListIID
  virtual int32 GetSpreadCount() const = 0;
  virtual UID GetNthSpreadUID(int32 index) const = 0;  // kInvalidUID outside the list
  virtual int32 GetSpreadIndex(UID spread) const = 0;  // -1 when not in the list
};

// The document's master spreads, in order; on the document.
class IMasterSpreadList : public IPMUnknown {
 public:
  enum { kDefaultIID = 5121 };  // kMasterSpreadListIID
  virtual int32 GetMasterSpreadCount() const = 0;
  virtual UID GetNthMasterSpreadUID(int32 index) const = 0;
  // The master spread of the prefix and base name (both compared exactly); kInvalidUID when none.
  virtual UID FindMasterSpread(const PMString& prefix, const PMString& baseName) const = 0;
};

// A master spread's names: its page prefix ("A") and base name ("Master").
class IMasterSpread : public IPMUnknown {
 public:
  enum { kDefaultIID = 40002 };  // kMasterSpreadIID
  virtual PMString GetPrefix() const = 0;
  virtual PMString GetBaseName() const = 0;
  virtual void SetName(const PMString& prefix, const PMString& baseName) = 0;
};

// A spread (ordinary or master): its pages, its spread layers (the hierarchy children, one per
// document layer in layer order), its place on the pasteboard and the items on its pages.
class ISpread : public IPMUnknown {
 public:
  enum { kDefaultIID = 1282 };  // kSpreadIID
  virtual int32 GetNumPages() const = 0;
  virtual UID GetNthPageUID(int32 index) const = 0;
  virtual int32 GetPageIndex(UID page) const = 0;  // -1 when not on the spread
  // The spread layer of the document layer; kInvalidUID when none. The two further arguments
  // (guide layer, pages layer) are accepted for the host's signature; the stand-in has neither.
  virtual UID QueryLayer(UID documentLayer, int32 guideLayer = 0, int32 pagesLayer = 0) const = 0;
  // The page items that the page owns, in layer order and within a layer in hierarchy order.
  // An item belongs to the page whose bounds hold the centre of its pasteboard bounds, or else to
  // the page that it overlaps most; items on the pasteboard belong to no page. With
  // includePasteboard set, the items of no page are listed too; the other two flags are
  // accepted for the host's signature (every item is listed whole; groups are not entered).
  virtual void GetItemsOnPage(int32 pageIndex, UIDList* items, int32 includePasteboard = 0,
                              int32 includeMasterItems = 0, int32 topLevelOnly = 1) const = 0;
  // Spread coordinates to pasteboard coordinates.
  virtual PMMatrix GetInnerToPasteboardMatrix() const = 0;
  virtual bool16 IsMaster() const = 0;
};

// A page: its bounds in its spread, its master and its place in the document.
class IPage : public IPMUnknown {
 public:
  enum { kDefaultIID = 40003 };  // kPageIID
  virtual UID GetMasterSpreadUID() const = 0;  // kInvalidUID: none
  virtual PMRect GetBoundsInSpread() const = 0;
  virtual PMRect GetBoundsInPasteboard() const = 0;
};

// The document's pages in page order (the pages of the ordinary spreads, spread by spread), with
// their page-number texts; on the document.
class IPageList : public IPMUnknown {
 public:
  enum { kDefaultIID = 1324 };  // kPageListIID
  virtual int32 GetPageCount() const = 0;
  virtual UID GetNthPageUID(int32 index) const = 0;  // kInvalidUID outside the list
  virtual int32 GetPageIndex(UID page) const = 0;    // -1 when not in the list
  // The page's number text: the section prefix and number; the prefix of its master spread for a
  // master page. The option flags are accepted for the host's signature.
  virtual void GetPageString(UID page, PMString* text, bool16 includeSection = kTrue, bool16 abbreviate = kTrue,
                             bool16 wantAlternate = kFalse, bool16 translate = kTrue) const = 0;
  // Starts a section at the page: its pages are numbered from start, after the prefix.
  virtual void SetSection(UID firstPage, int32 start, const PMString& prefix) = 0;
};

#pragma GCC visibility pop
