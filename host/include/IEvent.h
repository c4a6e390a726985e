// A mouse event as the host hands it to event handlers: where it happened (in the widget's own
// coordinates), the modifier key and, for a wheel turn, the vertical amount in wheel units
// (positive: away from the user).
#pragma once

#include "PMPoint.h"

#pragma GCC visibility push(default)

class IEvent {
 public:
  IEvent(const PMPoint& where, bool16 shiftKeyDown, int32 wheelDeltaY)
      : fWhere(where), fShift(shiftKeyDown), fWheelDeltaY(wheelDeltaY) {}
  PMPoint GlobalWhere() const { return fWhere; }
  bool16 ShiftKeyDown() const { return fShift; }
  int32 GetVerticalWheelDelta() const { return fWheelDeltaY; }

 private:
  PMPoint fWhere;
  bool16 fShift;
  int32 fWheelDeltaY;
};

#pragma GCC visibility pop
