// Lengths between millimetres (the publish XML's "mm" unit) and points, through the host's
// measurement system.
#pragma once

#include "PMReal.h"
#include "WideString.h"

class IUnitOfMeasure;

// Millimetres to points: the session's measurement system gives the millimetre unit, which
// converts units to points. 0 when the session, the measurement system or the unit is missing.
PMReal MillimetresToPoints(PMReal millimetres);

// The millimetre unit asked for once, at the first conversion, for lengths read together (the
// sides of one item): each converts as MillimetresToPoints converted it at that first conversion.
class MillimetreUnit {
 public:
  MillimetreUnit() = default;
  ~MillimetreUnit();
  MillimetreUnit(const MillimetreUnit&) = delete;
  MillimetreUnit& operator=(const MillimetreUnit&) = delete;
  PMReal ToPoints(PMReal millimetres) const;

 private:
  mutable bool fAsked = false;
  mutable IUnitOfMeasure* fUnit = nullptr;  // with a reference; null without one
};
// Points to millimetres through the same unit; 0 under the same conditions.
PMReal PointsToMillimetres(PMReal points);
// The number in the text (WideStringToReal); with the millimetres flag set it is taken as
// millimetres and converted to points.
PMReal ParseMeasurement(bool16 millimetres, WideString text);
// The same with the millimetre unit at hand: millimetres through it, points without one.
PMReal ParseMeasurement(const MillimetreUnit* millimetres, const WideString& text);
