// The selection of a drop-down list: one entry index, or -1 for none. Selecting with
// notifyOfChange tells the subject kPopupChangeStateMessage on protocol
// kDropDownListControllerIID; the shown text (ITextControlData) follows the selection.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDropDownListController : public IPMUnknown {
 public:
  enum { kDefaultIID = 1590 };  // kDropDownListControllerIID
  enum { kNoSelection = -1 };
  // Selects the entry; an index outside the entries selects nothing (-1).
  virtual void Select(int32 index, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  virtual int32 GetSelected() const = 0;
};

#pragma GCC visibility pop
