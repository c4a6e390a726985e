// The state of a button or check box. A check box is unselected, mixed or selected; a button is
// pressed by the user (the stand-in: host::ui::PressButton), which tells the button's subject
// kTrueStateMessage (1896) on protocol kTriStateControlDataIID (0x602), and on protocol
// kBooleanControlDataIID (1579) as well.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ITriStateControlData : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x602 };  // kTriStateControlDataIID
  enum TriState : int32 { kUnselected = 0, kMixed = 1, kSelected = 2 };

  virtual TriState GetState() const = 0;
  // Setting with notifyOfChange tells the subject kTrueStateMessage (selected) or
  // kFalseStateMessage (unselected or mixed) on protocol kTriStateControlDataIID.
  virtual void SetState(TriState state, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
  bool16 IsSelected() const { return GetState() == kSelected ? kTrue : kFalse; }
  bool16 IsUnselected() const { return GetState() == kUnselected ? kTrue : kFalse; }
  void Select(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) { SetState(kSelected, invalidate, notifyOfChange); }
  void Deselect(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) { SetState(kUnselected, invalidate, notifyOfChange); }
};

#pragma GCC visibility pop
