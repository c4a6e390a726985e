// Lengths between millimetres (the publish XML's "mm" unit) and points, through the host's
// measurement system.
#pragma once

#include "PMReal.h"
#include "WideString.h"

// Millimetres to points: the session's measurement system gives the millimetre unit, which
// converts units to points. 0 when the session, the measurement system or the unit is missing.
PMReal MillimetresToPoints(PMReal millimetres);
// Points to millimetres through the same unit; 0 under the same conditions.
PMReal PointsToMillimetres(PMReal points);
// The number in the text (WideStringToReal); with the millimetres flag set it is taken as
// millimetres and converted to points.
PMReal ParseMeasurement(bool16 millimetres, WideString text);
