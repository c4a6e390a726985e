// Object styles of a document: the workspace's style manager finds them by name and knows the
// root style; the object-style utility applies one to page items. The stand-in records the style
// applied to an item; a style carries no attributes of its own here.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

// The object styles of a document; on the document's workspace. A new document has
// "[None]" (the root style), "[Basic Graphics Frame]" and "[Basic Text Frame]".
class IStyleGroupManager : public IPMUnknown {
 public:
  enum { kDefaultIID = 112932 };  // kObjectStyleGroupManagerIID
  virtual int32 GetStyleCount() const = 0;
  virtual UID GetNthStyleUID(int32 index) const = 0;
  // Exact, case-sensitive name; kInvalidUID when none has it.
  virtual UID FindByName(const PMString& name) const = 0;
  virtual PMString GetStyleName(UID style) const = 0;
  virtual UID GetRootStyleUID() const = 0;  // kInvalidUID when the document has no style
  // The style the document gives what names none: of object styles "[Basic Graphics Frame]"
  // while the document has it, of text styles the root style; kInvalidUID when there is none.
  virtual UID GetDefaultStyleUID() const = 0;
};

// The object style applied to a page item (kInvalidUID: none); on page items.
class IObjectStyleData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40041 };  // kObjectStyleDataIID
  virtual UID GetAppliedStyle() const = 0;
};

// Applies object styles; on the utility boss. One command per call.
class IObjectStylesUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 112908 };  // kObjectStylesUtilsIID
  // The overriding attributes (attribute classes kept from the items) and the flag are accepted
  // for the host's signature; the stand-in records the style only. kFailure (nothing changed)
  // for a style that is not one of the items' document.
  virtual ErrorCode ApplyObjectStyle(const UIDList& items, UID style, const K2Vector<ClassID>& overrides,
                                     bool16 flag) = 0;
};

#pragma GCC visibility pop
